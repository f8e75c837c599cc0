#include "workers/WorkerThread.h"

#include "base/Platform.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

std::mutex& CountLock()
{
    static std::mutex lock;
    return lock;
}

std::condition_variable& CountChanged()
{
    static std::condition_variable changed;
    return changed;
}

int& Live()
{
    static int live = 0;
    return live;
}

} // namespace

WorkerThread::WorkerThread()
    : wxThread(wxTHREAD_DETACHED)
{
    std::lock_guard<std::mutex> guard(CountLock());
    ++Live();
}

WorkerThread::~WorkerThread()
{
    // The job ends here: the worker's own members have been freed, and the memory they
    // held goes back to the system, not to the next run. On this thread, which the
    // window no longer waits for.
    Platform::ReturnFreedMemory();
    std::lock_guard<std::mutex> guard(CountLock());
    --Live();
    CountChanged().notify_all();
}

int WorkerThread::LiveCount()
{
    std::lock_guard<std::mutex> guard(CountLock());
    return Live();
}

bool WorkerThread::WaitForAllToExit(int timeoutMs)
{
    bool none;
    {
        std::unique_lock<std::mutex> guard(CountLock());
        none = CountChanged().wait_for(guard, std::chrono::milliseconds(timeoutMs), [] { return Live() == 0; });
    }
    // The toolkit's own part of the thread's destruction follows ours; give it a moment.
    if (none)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return none;
}
