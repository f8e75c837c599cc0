// The main window's supervision of the worker threads: start, progress refresh, cancel,
// end event and the final report.
#include "mainframe/MainFrame.h"

#include "widgets/AppResources.h"
#include "widgets/StagedProgressDialog.h"
#include "base/ComLog.h"
#include "propagation/PathProfile.h"
#include "workers/MainFrameIds.h"
#include "workers/WorkerReport.h"

#include <wx/evtloop.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <algorithm>

namespace {

wxString FirstProgressLine(WorkerMode mode)
{
    return mode == WorkerMode::Download ? "Downloading...\n" : "Processing...\n";
}

} // namespace

wxString MainFrame::InitialProgressMessage(WorkerMode mode)
{
    // The empty lines size the dialog for the worker's multi-line texts to come.
    return FirstProgressLine(mode) + "\n\n\n\nPlease wait or press [Cancel]\n";
}

wxString MainFrame::ProgressMessage(WorkerMode mode, const wxString& workerText)
{
    return FirstProgressLine(mode) + workerText + "\nPlease wait or press [Cancel]\n";
}

void MainFrame::SetThreadMessage(wxString text, int percent)
{
    wxCriticalSectionLocker message(MessageLock);
    ThreadMessage = std::move(text);
    wxCriticalSectionLocker progress(ProgressLock);
    ThreadPercent = percent;
}

bool MainFrame::IsCancelled() const
{
    wxCriticalSectionLocker cancel(CancelLock);
    return CancelFlag;
}

wxEvtHandler* MainFrame::GetWorkerEventTarget()
{
    return this;
}

bool MainFrame::PrepareWorkerStart(const wxString& openingLogLine, bool inputsGiven)
{
    if (!openingLogLine.empty())
        ComLog().LogMessage(openingLogLine);
    SetStatus(wxString());
    if (!inputsGiven) {
        EndBusyCursor();
        return false;
    }
    return true;
}

void MainFrame::EndBusyCursor()
{
    if (wxIsBusy())
        wxEndBusyCursor();
}

void MainFrame::AbandonStart(const WorkerLaunch& launch)
{
    // The progress dialog may have written the run's status already.
    SetStatus(wxString());
    ComLog().LogError(launch.CreateFailedText);
    EndBusyCursor();
}

void MainFrame::OpenProgress(const WorkerLaunch& launch)
{
    // The workers report each stage from 1 to 99 %: the times to come are the stage's.
    ProgressDialog = new StagedProgressDialog(launch.Title, InitialProgressMessage(launch.Mode), 100, this,
                                              wxPD_CAN_ABORT | wxPD_APP_MODAL | wxPD_ELAPSED_TIME
                                                  | wxPD_ESTIMATED_TIME | wxPD_REMAINING_TIME);
    ProgressDialog->SetIcon(AppResources::ProgramIcon());
    SetStatus(launch.StatusText);
    ComLog().LogMessage(launch.LogLine);
    // The worker's thread does not run yet, but the locks cost nothing here.
    wxCriticalSectionLocker message(MessageLock);
    ThreadMessage.clear();
    wxCriticalSectionLocker progress(ProgressLock);
    ThreadPercent = 0;
    wxCriticalSectionLocker cancel(CancelLock);
    CancelFlag = false;
}

void MainFrame::CloseProgress()
{
    ProgressTimer.Stop();
    if (ProgressDialog) {
        // Destroy defers the deletion to idle time, so a handler that runs inside one of
        // the dialog's own calls never deletes it under that call.
        ProgressDialog->Destroy();
        ProgressDialog = nullptr;
        wxWakeUpIdle();
    }
}

void MainFrame::BeginSupervision(WorkerMode mode)
{
    ActiveWorker = mode;
    ProgressTimer.StartOnce(ProgressIntervalMs);
}

void MainFrame::OnTimer(wxTimerEvent&)
{
    if (!ProgressDialog)
        return;
    wxString workerText;
    int percent = 0;
    {
        wxCriticalSectionLocker message(MessageLock);
        workerText = ThreadMessage;
        wxCriticalSectionLocker progress(ProgressLock);
        percent = ThreadPercent;
    }
    const wxString text = ProgressMessage(ActiveWorker, workerText);
    // Never 100: at its maximum the generic dialog waits in a modal loop of its own, in
    // which the end event would destroy the dialog under this update.
    const bool goOn = ProgressDialog->Update(std::clamp(percent, 0, 99), text);
    if (!goOn) {
        wxCriticalSectionLocker cancel(CancelLock);
        CancelFlag = true;
    }
    // Re-armed only now: the update yields to the toolkit, which also runs due timers, so
    // a timer armed before it ticked inside it, again and again, until the stack ran out.
    // And only while the dialog still exists.
    if (ProgressDialog)
        ProgressTimer.StartOnce(ProgressIntervalMs);
}

void MainFrame::OnWorkerEvent(wxThreadEvent& event)
{
    if (event.GetInt() != -1) {
        wxCriticalSectionLocker progress(ProgressLock);
        ThreadPercent = event.GetInt();
        return;
    }
    ActiveWorker = WorkerMode::None;
    ReportEnd = static_cast<RunEnd>(event.GetExtraLong());
    CloseProgress();
    // The grid worker ran on this window's profile and no longer touches it: its model is
    // cleared however the run ended, a failed preparation included.
    if (event.GetId() == ID_GRIDPFD_THREAD && Profile)
        Profile->ClearDEM();
    ComLog().LogMessage("Thread ends.");
    SetStatus(wxString());
    EndBusyCursor();
    wxLog::FlushActive();
    // Last: the flush may show a message box, whose own loop ends before this one. Not
    // Exit(): the event may have been handled inside another loop nested in this one.
    if (WorkerEndLoop)
        WorkerEndLoop->ScheduleExit();
}

void MainFrame::WaitForWorkerEnd()
{
    wxGUIEventLoop loop;
    WorkerEndLoop = &loop;
    while (ActiveWorker != WorkerMode::None)
        loop.Run();
    WorkerEndLoop = nullptr;
}

void MainFrame::OnIdle(wxIdleEvent& event)
{
    event.Skip();
    if (ProgressDialog)
        return;
    bool reportWaiting = false;
    {
        wxCriticalSectionLocker message(MessageLock);
        reportWaiting = !ThreadMessage.empty();
    }
    if (reportWaiting) {
        wxLog::FlushActive();
        QueueEvent(new wxCommandEvent(wxEVT_MENU, ID_MESSAGE));
    }
}

void MainFrame::OnMessage(wxCommandEvent&)
{
    SetStatus(wxString());
    if (ProgressDialog)
        return;
    ActiveWorker = WorkerMode::None;
    // Taken and emptied first: the idle handler may have queued this command several
    // times, and the report is shown once.
    wxString report;
    {
        wxCriticalSectionLocker message(MessageLock);
        report.swap(ThreadMessage);
    }
    if (report.empty())
        return;
    const WorkerReport shown = WorkerReport::Classify(report, ReportEnd);
    ComLog().LogMessage(shown.Summary);
    // One message, alone, with the summary whole and the run's messages under it: several
    // went to the toolkit's list, which cut each line at its edge and took a completed run
    // with warnings for a failed one.
    wxLog::FlushActive();
    switch (shown.Level) {
    case WorkerReport::Severity::Information:
        wxLogMessage("%s", shown.Text());
        break;
    case WorkerReport::Severity::Warning:
        wxLogWarning("%s", shown.Text());
        break;
    case WorkerReport::Severity::Error:
        wxLogError("%s", shown.Text());
        break;
    }
    wxLog::FlushActive();
}
