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
// FinishWork hands the final report over with the percentage 100 and then marks the run's
// end (MarkEnd): the worker's id and how the run ended (RunEnd), kept beside the report.
// The host's own poll (the main window's progress refresh and idle time) finds the mark
// and ends the run on the host's thread, as the thread event wxEVT_THREAD with the
// worker's id and the integer -1 does, so that a worker's end needs no allocation of the
// toolkit's: memory refused there once left the toolkit's queue locked and froze the
// window. After that the worker must not touch its host again: the host may tear the run
// down as soon as the mark is found. The final report is the summary alone, or the summary
// (or the worker's "Errors during ..." text when the summary is empty), an empty line and
// the messages raised on the thread, one per line; the host shows the part before the
// first empty line as the result and the later lines under it, as errors of a run that
// failed and as warnings of one that did its work. A report that memory too short keeps
// from being handed over is given up after a few tries, never the end: the host then ends
// the run with an empty report and says itself that memory ran out.
//
// Thread safety: every call may be made from any thread; implementations guard their state.
#pragma once

#include "workers/MainFrameIds.h"

#include <wx/string.h>

#include <cstddef>
#include <exception>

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
    // Marks the run's end, and how it ended, beside the report last handed over; the host's
    // poll ends the run on its own thread. reportGiven false: the report could not be
    // handed over, and the last progress text, which is no report, is dropped. Allocates
    // nothing.
    virtual void MarkEnd(int threadId, RunEnd end, bool reportGiven) noexcept = 0;
    // Tells the host that the worker waits for memory to come back before it can hand
    // over its report, so that the progress shown is not taken for work going on.
    // Allocates nothing.
    virtual void MarkWaitingForMemory() noexcept = 0;

    // SetThreadMessage(report, 100), then MarkEnd(threadId, end, true): a worker's last
    // act. When memory is refused on the way the report is tried again, ReportTries times
    // at most, ReportRetryMs apart, then given up; the end is always marked. The worker then
    // waits here until memory is there for its thread's end (WaitForMemory).
    void FinishWork(const wxString& report, int threadId, RunEnd end) noexcept;
    // Returns once a small block can be allocated again, trying every MemoryProbeMs: the
    // toolkit's own end of the thread allocates, and a refusal there ends the program.
    static void WaitForMemory() noexcept;

    // The report of a worker whose work threw what reached its entry: errorsTitle and,
    // after an empty line, the cause (FailureText). Empty
    // for std::bad_alloc, or when memory is too short for the text: the host then tells
    // its own out-of-memory report.
    static wxString FailureReport(const std::exception_ptr& failure, const wxString& errorsTitle,
                                  const wxString& run) noexcept;

    static constexpr int ReportTries = 10;
    static constexpr int ReportRetryMs = 100;
    static constexpr int MemoryProbeMs = 10;
    static constexpr size_t MemoryProbeBytes = 256;
};
