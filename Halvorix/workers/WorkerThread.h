// Base of the program's worker threads (register search, grid PFD, register download):
// a detached toolkit thread that deletes itself when it ends. It counts the workers
// still alive, so that shutting down (the application's exit, a test program's end) can
// wait for a worker that has handed over its report but is still unwinding; the toolkit's
// own clean-up would otherwise race with that thread's last steps. Once a worker's data
// are freed, the memory they held is handed back to the system
// (Platform::ReturnFreedMemory).
// Thread safety: the count is atomic; WaitForAllToExit may be called from any thread.
#pragma once

#include <wx/thread.h>

class WorkerThread : public wxThread {
public:
    WorkerThread();
    ~WorkerThread() override;
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Workers constructed and not yet destroyed.
    static int LiveCount();
    // Waits until no worker is alive or the time is up; true when none is left.
    static bool WaitForAllToExit(int timeoutMs);
};
