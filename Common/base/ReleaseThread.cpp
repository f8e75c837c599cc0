#include "base/ReleaseThread.h"

#include "base/Platform.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

// The thread and what it is yet to free.
class ReleaseThread::Releaser {
public:
    ~Releaser()
    {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_ending = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

    void Hand(std::unique_ptr<Holder> held)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (!m_thread.joinable())
            m_thread = std::thread([this] { Loop(); });
        m_queue.push_back(std::move(held));
        m_wake.notify_all();
    }

    void WaitUntilIdle()
    {
        std::unique_lock<std::mutex> guard(m_lock);
        m_idle.wait(guard, [this] { return m_queue.empty() && !m_busy; });
    }

private:
    void Loop()
    {
        std::unique_lock<std::mutex> guard(m_lock);
        for (;;) {
            m_wake.wait(guard, [this] { return m_ending || !m_queue.empty(); });
            // What is still held at the program's end is freed before the thread ends.
            if (m_queue.empty())
                return;
            std::unique_ptr<Holder> next = std::move(m_queue.front());
            m_queue.pop_front();
            m_busy = true;
            guard.unlock();
            next.reset();
            guard.lock();
            if (m_queue.empty()) {
                // Once for all that came in a row, not after each piece.
                guard.unlock();
                Platform::ReturnFreedMemory();
                guard.lock();
                m_busy = !m_queue.empty();
                if (!m_busy)
                    m_idle.notify_all();
            }
        }
    }

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<std::unique_ptr<Holder>> m_queue;
    // Freeing, or giving the memory back, outside the lock.
    bool m_busy = false;
    bool m_ending = false;
    std::thread m_thread;
};

ReleaseThread::Releaser& ReleaseThread::TheReleaser()
{
    static Releaser releaser;
    return releaser;
}

void ReleaseThread::Hand(std::unique_ptr<Holder> held)
{
    TheReleaser().Hand(std::move(held));
}

void ReleaseThread::WaitUntilIdle()
{
    TheReleaser().WaitUntilIdle();
}
