#include "FakeWorkerHost.h"

#include <chrono>
#include <memory>

namespace TestSupport {

FakeWorkerHost::FakeWorkerHost() : m_target(*this)
{
}

FakeWorkerHost::~FakeWorkerHost() = default;

void FakeWorkerHost::SetThreadMessage(wxString text, int percent)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_messages.push_back({text, percent});
    if (!m_cancelOnMessage.empty() && text == m_cancelOnMessage)
        m_cancelled = true;
}

bool FakeWorkerHost::IsCancelled() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    ++m_polls;
    if (m_cancelAtPoll >= 0 && m_polls >= m_cancelAtPoll)
        m_cancelled = true;
    return m_cancelled;
}

wxEvtHandler* FakeWorkerHost::GetWorkerEventTarget()
{
    return &m_target;
}

void FakeWorkerHost::Cancel()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_cancelled = true;
}

void FakeWorkerHost::CancelAfterPolls(int polls)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_cancelAtPoll = m_polls + polls;
}

void FakeWorkerHost::CancelOnMessage(const wxString& text)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_cancelOnMessage = text;
}

void FakeWorkerHost::ReserveMessages(size_t count)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_messages.reserve(count);
}

int FakeWorkerHost::PollCount() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_polls;
}

std::vector<FakeWorkerHost::Message> FakeWorkerHost::Messages() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_messages;
}

wxString FakeWorkerHost::FinalReport() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    for (auto it = m_messages.rbegin(); it != m_messages.rend(); ++it) {
        if (it->percent == 100)
            return it->text;
    }
    return wxString();
}

std::vector<FakeWorkerHost::EndEvent> FakeWorkerHost::EndEvents() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_events;
}

bool FakeWorkerHost::WaitForEnd(int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_lock);
    return m_ended.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return !m_events.empty(); });
}

void FakeWorkerHost::Target::QueueEvent(wxEvent* event)
{
    // The queue owns the event; nothing here dispatches it, so it is recorded and freed.
    std::unique_ptr<wxEvent> owned(event);
    EndEvent record;
    record.type = owned->GetEventType();
    record.id = owned->GetId();
    if (auto* threadEvent = dynamic_cast<wxThreadEvent*>(owned.get())) {
        record.isThreadEvent = true;
        record.value = threadEvent->GetInt();
        record.end = static_cast<RunEnd>(threadEvent->GetExtraLong());
    }
    // Woken under the lock: a test that lets the host go once the event is there must not
    // destroy it under the wake-up.
    std::lock_guard<std::mutex> guard(m_host.m_lock);
    record.messagesBefore = m_host.m_messages.size();
    m_host.m_events.push_back(record);
    m_host.m_ended.notify_all();
}

} // namespace TestSupport
