// The window that supervises a worker thread, as the worker sees it. The main window
// implements it; tests use a fake. A worker never touches a window: the host copies the
// request into the worker before it runs, and the worker then talks to its host only
// through the calls below, from its own thread.
//
// How a worker runs and ends (ExtractThread, GridPFDThread and DownloadThread alike):
//
//   wxThread::ExitCode ExtractThread::Entry()
//   {
//       ThreadLogBuffer log;   // first: every message raised on this thread lands there
//       ...
//       // while working, between rows, grid points and stages:
//       Host->SetThreadMessage(text, percent);         // percent clamped to 1..99
//       if (Host->IsCancelled() || TestDestroy()) ...  // stop and summarise
//       ...
//       const wxString report = log.FinalReport(summary, "Errors during Extraction");
//       Host->FinishWork(report, ID_EXTRACT_THREAD, RunEnd::Completed);   // the last act
//       return 0;
//   }
//
// FinishWork hands the final report over with the percentage 100 and then queues to the
// host's event target a wxThreadEvent(wxEVT_THREAD, threadId) whose integer (SetInt) is -1
// and whose extra long (SetExtraLong) is how the run ended (RunEnd). After that the worker
// must not touch its host again: the host may tear the run down as soon as the event
// arrives. The final report is the summary alone, or the summary (or the worker's "Errors
// during ..." text when the summary is empty), an empty line and the messages raised on
// the thread, one per line; the host shows the part before the first empty line as the
// result and the later lines under it, as errors of a run that failed and as warnings of
// one that did its work.
//
// Thread safety: every call may be made from any thread; implementations guard their state.
#pragma once

#include "workers/MainFrameIds.h"

#include <wx/string.h>

class wxEvtHandler;

// Which worker the main window's progress dialog belongs to.
enum class WorkerMode : int {
    None = 0,       // no worker runs
    Extraction = 1, // ExtractThread, the register search
    GridPFD = 2,    // GridPFDThread, the grid PFD calculation
    Download = 3,   // DownloadThread, the register download
};

// How a worker's run ended, as the worker states it with its final report.
enum class RunEnd : long {
    Failed = 0,    // the run could not do its work, or stopped on an error
    Completed = 1, // the run did its work, whole or as far as the user let it
    Warned = 2,    // the run did its work, and its summary warns of what it could not do
};

class WorkerHost {
public:
    virtual ~WorkerHost() = default;

    // Hands over the latest progress text and percentage (1..99 while running, 100 with
    // the final report). Both are stored unchanged; the host shows them on its next refresh.
    virtual void SetThreadMessage(wxString text, int percent) = 0;
    // True once the user asked to stop; workers poll it between rows, points and stages.
    virtual bool IsCancelled() const = 0;
    // The handler that receives the worker's end event.
    virtual wxEvtHandler* GetWorkerEventTarget() = 0;

    // Queues the end event: wxEVT_THREAD with the worker's id, the integer -1 and the extra
    // long end.
    void QueueEndEvent(int threadId, RunEnd end);
    // SetThreadMessage(report, 100), then QueueEndEvent(threadId, end): a worker's last act.
    // Never throws: a step refused memory is tried again until it succeeds.
    void FinishWork(const wxString& report, int threadId, RunEnd end) noexcept;
};
