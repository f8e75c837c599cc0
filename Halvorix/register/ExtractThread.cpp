#include "register/ExtractThread.h"

#include "register/RegisterSearch.h"

ExtractThread::ExtractThread(WorkerHost* frame)
    : Frame(frame)
{
}

wxThread::ExitCode ExtractThread::Entry()
{
    RegisterSearch search(Request, *Frame, [this] { return TestDestroy(); });
    search.Run();
    return 0;
}
