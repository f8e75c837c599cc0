#include "workers/OrderedTasks.h"

#include <algorithm>
#include <chrono>
#include <system_error>

OrderedTasks::OrderedTasks(int threads, size_t count, size_t ahead, std::function<void(size_t task)> work)
    : m_count(count), m_ahead(ahead < 1 ? 1 : ahead), m_work(std::move(work)), m_done(count, false)
{
    if (threads < 2 || count < 2)
        return;
    // No more threads than tasks.
    const size_t wanted = std::min(static_cast<size_t>(threads), count);
    // Room for them all before any starts: a failure here leaves nothing to stop.
    m_threads.reserve(wanted);
    try {
        for (size_t t = 0; t < wanted; ++t) {
            try {
                m_threads.emplace_back([this] { RunTasks(); });
            } catch (const std::system_error&) {
                // A thread the system refuses leaves its share to the others, or to the
                // waiting thread when none started.
                break;
            }
        }
    } catch (...) {
        // No memory for a thread's state (std::bad_alloc): the threads started are
        // running tasks, and a thread still running as its object goes ends the program.
        // They stop and are joined before the caller meets the failure.
        Stop();
        JoinThreads();
        throw;
    }
}

OrderedTasks::~OrderedTasks()
{
    Stop();
    JoinThreads();
}

void OrderedTasks::JoinThreads()
{
    for (std::thread& thread : m_threads)
        thread.join();
    m_threads.clear();
}

void OrderedTasks::Stop()
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_stopped = true;
    }
    m_roomAhead.notify_all();
}

bool OrderedTasks::Stopped() const
{
    return m_stopped.load(std::memory_order_relaxed);
}

void OrderedTasks::RunTasks()
{
    std::unique_lock<std::mutex> hold(m_lock);
    for (;;) {
        m_roomAhead.wait(hold, [this] {
            return m_stopped || m_nextToRun >= m_count || m_nextToRun < m_nextToHand + m_ahead;
        });
        if (m_stopped || m_nextToRun >= m_count)
            break;
        const size_t task = m_nextToRun++;
        hold.unlock();
        std::exception_ptr error;
        try {
            m_work(task);
        } catch (...) {
            error = std::current_exception();
        }
        hold.lock();
        if (error) {
            // The first failure is the one the waiting thread meets; the run ends.
            if (!m_stopped)
                m_error = error;
            m_stopped = true;
            m_roomAhead.notify_all();
            m_taskDone.notify_all();
            break;
        }
        m_done[task] = true;
        m_taskDone.notify_one();
    }
}

bool OrderedTasks::Next(size_t& task, const std::function<bool()>& keepGoing)
{
    std::unique_lock<std::mutex> hold(m_lock);
    for (;;) {
        if (m_error) {
            const std::exception_ptr error = m_error;
            m_error = nullptr;
            hold.unlock();
            std::rethrow_exception(error);
        }
        if (m_stopped || m_nextToHand >= m_count)
            return false;
        hold.unlock();
        const bool going = keepGoing();
        hold.lock();
        if (!going) {
            m_stopped = true;
            m_roomAhead.notify_all();
            return false;
        }
        if (m_threads.empty()) {
            // No task thread: the task runs here.
            task = m_nextToHand++;
            m_nextToRun = m_nextToHand;
            hold.unlock();
            try {
                m_work(task);
            } catch (...) {
                Stop();
                throw;
            }
            return true;
        }
        if (m_done[m_nextToHand]) {
            task = m_nextToHand++;
            // One more task may run ahead.
            m_roomAhead.notify_all();
            return true;
        }
        m_taskDone.wait_for(hold, std::chrono::milliseconds(PollMs),
                            [this] { return m_done[m_nextToHand] || m_error; });
    }
}
