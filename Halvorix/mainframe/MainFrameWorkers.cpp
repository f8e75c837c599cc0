// The main window's supervision of the worker threads: start, progress refresh, cancel,
// end event and the final report.
#include "mainframe/MainFrame.h"

#include "widgets/AppResources.h"
#include "widgets/StagedProgressDialog.h"
#include "base/ComLog.h"
#include "base/OutOfMemoryText.h"
#include "base/PartFile.h"
#include "base/Platform.h"
#include "propagation/PathProfile.h"
#include "workers/MainFrameIds.h"
#include "workers/WorkerReport.h"

#include <wx/evtloop.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <algorithm>
#include <new>

namespace {

// Shown in the progress dialog while a run that has stopped waits for memory to hand over
// its report.
const char* const WaitingForMemoryText = "Out of memory: the run has stopped and waits for memory to be freed "
                                         "so that it can report.";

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

void MainFrame::MarkEnd(int threadId, RunEnd end, bool reportGiven) noexcept
{
    wxCriticalSectionLocker message(MessageLock);
    WorkerEnd.Marked = true;
    WorkerEnd.ThreadId = threadId;
    WorkerEnd.End = end;
    WorkerEnd.ReportGiven = reportGiven;
}

void MainFrame::MarkWaitingForMemory() noexcept
{
    wxCriticalSectionLocker message(MessageLock);
    WorkerEnd.WaitingForMemory = true;
}

bool MainFrame::PollWorkerEnd()
{
    EndMark mark;
    {
        wxCriticalSectionLocker message(MessageLock);
        if (!WorkerEnd.Marked)
            return false;
        mark = WorkerEnd;
        WorkerEnd = EndMark();
        // The last progress text is no report; the window tells its own, as of a run that
        // failed, whatever the run did before its report was lost.
        if (!mark.ReportGiven) {
            ThreadMessage.clear();
            mark.End = RunEnd::Failed;
        }
    }
    wxThreadEvent event(wxEVT_THREAD, mark.ThreadId);
    event.SetInt(-1);
    event.SetExtraLong(static_cast<long>(mark.End));
    // Through the event tables, as the event it stands for would be.
    ProcessWindowEvent(event);
    return true;
}

void MainFrame::PrepareLostReports(const WorkerLaunch& launch)
{
    WorkerOutputPath = launch.OutputFile.empty() ? wxString() : Platform::ResolveLinks(launch.OutputFile);
    WorkerOutputStamp = FileStamp::Of(WorkerOutputPath);
    const wxString title = launch.ErrorsTitle.empty() ? wxString("Errors during processing.") : launch.ErrorsTitle;
    const wxString run = launch.RunName.empty() ? wxString("run") : launch.RunName;
    LostReportKept = title + "\n\n"
                     + OutOfMemoryText(run, launch.OutputFile,
                                       launch.OutputFile.empty() ? wxString() : PartFile::KeptLine(launch.OutputFile));
    LostReportWritten = title + "\n\n" + OutOfMemoryText(run, launch.OutputFile, WrittenFileLine);
}

wxString MainFrame::LostReport() const
{
    return FileStamp::Of(WorkerOutputPath) != WorkerOutputStamp ? LostReportWritten : LostReportKept;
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
    WorkerEnd = EndMark();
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
    try {
        RefreshProgress();
    } catch (...) {
        // Memory refused in the refresh left the run without its next one, and its end was
        // never seen: the timer goes on, and the failure is reported as any handler's.
        if (ProgressDialog && !ProgressTimer.IsRunning())
            ProgressTimer.StartOnce(ProgressIntervalMs);
        throw;
    }
}

void MainFrame::RefreshProgress()
{
    if (PollWorkerEnd() || !ProgressDialog)
        return;
    wxString workerText;
    int percent = 0;
    {
        wxCriticalSectionLocker message(MessageLock);
        // The run has stopped: the last stage's progress is no longer going on.
        workerText = WorkerEnd.WaitingForMemory ? wxString(WaitingForMemoryText) : ThreadMessage;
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
    if (ReportEnd == RunEnd::Failed) {
        // Memory was too short for the worker's report: the window tells what it knows.
        // Chosen before anything here allocates, the reports having been made at the start.
        bool lost = false;
        {
            wxCriticalSectionLocker message(MessageLock);
            lost = ThreadMessage.empty();
        }
        if (lost) {
            wxString report;
            try {
                report = LostReport();
            } catch (const std::bad_alloc&) {
                report.swap(LostReportKept);
            }
            wxCriticalSectionLocker message(MessageLock);
            ThreadMessage.swap(report);
        }
    }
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
    PollWorkerEnd();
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
