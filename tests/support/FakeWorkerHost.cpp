#include "FakeWorkerHost.h"

#include <chrono>

namespace TestSupport {

FakeWorkerHost::FakeWorkerHost()
{
    // Room for more ends than a run marks, so that a second one shows in the record.
    m_events.reserve(8);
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

void FakeWorkerHost::MarkEnd(int threadId, RunEnd end, bool reportGiven) noexcept
{
    // Noted without allocating, as the window does: the record's room is reserved.
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_events.size() == m_events.capacity())
        return;
    m_events.push_back({threadId, end, reportGiven, m_messages.size()});
    // Woken under the lock: a test that lets the host go once the end is there must not
    // destroy it under the wake-up.
    m_ended.notify_all();
}

void FakeWorkerHost::MarkWaitingForMemory() noexcept
{
    std::lock_guard<std::mutex> guard(m_lock);
    ++m_waitsForMemory;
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

int FakeWorkerHost::WaitsForMemory() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_waitsForMemory;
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

} // namespace TestSupport
