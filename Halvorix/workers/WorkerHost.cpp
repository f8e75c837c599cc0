#include "workers/WorkerHost.h"

#include <wx/event.h>

void WorkerHost::QueueEndEvent(int threadId, RunEnd end)
{
    wxThreadEvent event(wxEVT_THREAD, threadId);
    event.SetInt(-1);
    event.SetExtraLong(static_cast<long>(end));
    // A clone, so the queued event owns deep copies of its strings.
    wxQueueEvent(GetWorkerEventTarget(), event.Clone());
}

void WorkerHost::FinishWork(const wxString& report, int threadId, RunEnd end)
{
    SetThreadMessage(report, 100);
    QueueEndEvent(threadId, end);
}
