#include "workers/WorkerHost.h"

#include <wx/event.h>

#include <chrono>
#include <new>
#include <thread>

void WorkerHost::QueueEndEvent(int threadId, RunEnd end)
{
    wxThreadEvent event(wxEVT_THREAD, threadId);
    event.SetInt(-1);
    event.SetExtraLong(static_cast<long>(end));
    // A clone, so the queued event owns deep copies of its strings.
    wxQueueEvent(GetWorkerEventTarget(), event.Clone());
}

void WorkerHost::FinishWork(const wxString& report, int threadId, RunEnd end) noexcept
{
    // The window waits for the end event whatever happened: memory refused on the way,
    // when a run that ran out of it has just ended, is waited for rather than lost.
    bool told = false;
    for (;;) {
        try {
            if (!told) {
                SetThreadMessage(report, 100);
                told = true;
            }
            QueueEndEvent(threadId, end);
            return;
        } catch (const std::bad_alloc&) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
}
