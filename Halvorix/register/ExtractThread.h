// The extraction worker: runs one register search (RegisterSearch) on a detached thread
// behind the main window's progress dialog. The host fills Request after creating the
// thread and before running it; the thread then reads it alone, reports through the
// host, and deletes itself after marking its end (WorkerHost::FinishWork).
// Thread safety: Request belongs to the host until Run, to the worker afterwards.
#pragma once

#include "register/ExtractRequest.h"
#include "workers/WorkerThread.h"

class WorkerHost;

class ExtractThread : public WorkerThread {
public:
    // frame: the window that supervises the run; not owned.
    explicit ExtractThread(WorkerHost* frame);

    ExtractRequest Request;

protected:
    ExitCode Entry() override;

private:
    WorkerHost* Frame;
};
