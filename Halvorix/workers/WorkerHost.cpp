#include "workers/WorkerHost.h"

#include "base/OutOfMemoryText.h"

#include <chrono>
#include <new>
#include <thread>

void WorkerHost::FinishWork(const wxString& report, int threadId, RunEnd end) noexcept
{
    // A run that ran out of memory ends while memory may still be short: the report is
    // waited for a while, since what the run held has just been freed, but never for ever.
    bool given = false;
    for (int tried = 0; tried < ReportTries && !given; ++tried) {
        try {
            SetThreadMessage(report, 100);
            given = true;
        } catch (const std::bad_alloc&) {
            MarkWaitingForMemory();
            std::this_thread::sleep_for(std::chrono::milliseconds(ReportRetryMs));
        }
    }
    MarkEnd(threadId, end, given);
    WaitForMemory();
}

void WorkerHost::WaitForMemory() noexcept
{
    // The toolkit's own end of a thread allocates, and a refusal there ends the program:
    // the thread ends once memory is back. The run has ended meanwhile; nothing of the
    // host is touched here.
    for (;;) {
        try {
            // Called as a function, not a new-expression, so that it cannot be left out.
            ::operator delete(::operator new(MemoryProbeBytes));
            return;
        } catch (const std::bad_alloc&) {
            std::this_thread::sleep_for(std::chrono::milliseconds(MemoryProbeMs));
        }
    }
}

wxString WorkerHost::FailureReport(const std::exception_ptr& failure, const wxString& errorsTitle,
                                   const wxString& run) noexcept
{
    wxString report;
    try {
        const wxString cause = FailureText(failure, run);
        if (!cause.empty())
            report = errorsTitle + "\n\n" + cause;
    } catch (...) {
        report.clear();
    }
    return report;
}
