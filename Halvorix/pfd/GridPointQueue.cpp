#include "pfd/GridPointQueue.h"

#include <chrono>
#include <utility>

GridPointQueue::GridPointQueue(int points) : m_points(points)
{
}

int GridPointQueue::Take()
{
    if (m_stopped.load())
        return -1;
    // Past the end the counter grows by at most one per thread, far from overflowing.
    const int point = m_next.fetch_add(1);
    return point < m_points ? point : -1;
}

bool GridPointQueue::PointsLeft() const
{
    return !m_stopped.load() && m_next.load() < m_points;
}

bool GridPointQueue::NextStartsRow(int columns) const
{
    return m_next.load() % columns == 0;
}

void GridPointQueue::Stop()
{
    m_stopped.store(true);
}

bool GridPointQueue::Stopped() const
{
    return m_stopped.load();
}

void GridPointQueue::Abandon(int point)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_firstAbandoned < 0 || point < m_firstAbandoned)
        m_firstAbandoned = point;
}

int GridPointQueue::FirstAbandoned() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_firstAbandoned;
}

void GridPointQueue::Done(int point)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_done.push_back(point);
    }
    m_changed.notify_all();
}

std::vector<int> GridPointQueue::TakeDone()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return std::exchange(m_done, {});
}

void GridPointQueue::ThreadStarts()
{
    std::lock_guard<std::mutex> lock(m_lock);
    ++m_computing;
}

void GridPointQueue::ThreadEnds()
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        --m_computing;
    }
    m_changed.notify_all();
}

bool GridPointQueue::WaitWhileComputing(int timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_lock);
    m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                       [this] { return !m_done.empty() || m_computing == 0; });
    return m_computing > 0;
}
