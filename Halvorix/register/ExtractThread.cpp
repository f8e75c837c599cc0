#include "register/ExtractThread.h"

#include "register/RegisterSearch.h"
#include "workers/MainFrameIds.h"
#include "workers/WorkerHost.h"

ExtractThread::ExtractThread(WorkerHost* frame)
    : Frame(frame)
{
}

wxThread::ExitCode ExtractThread::Entry()
{
    try {
        RegisterSearch search(Request, *Frame, [this] { return TestDestroy(); });
        search.Run();
    } catch (...) {
        // What the search could not report itself: its start was refused memory. The
        // window waits for the end whatever happened.
        Frame->FinishWork(WorkerHost::FailureReport(std::current_exception(), RegisterSearch::ErrorsTitle,
                                                      RegisterSearch::RunName),
                          ID_EXTRACT_THREAD, RunEnd::Failed);
    }
    return 0;
}
