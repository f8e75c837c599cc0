/*
 * Hands out every piece of every point from one atomic counter, so Take turns a counter value into
 * a point and a piece by division and needs no lock. Computed pieces come back under m_lock into a
 * per-point vector; a point moves to m_done once its last piece is back, and m_firstIncomplete
 * moves past every point completed in order. m_changed wakes the supervisor in WaitWhileComputing
 * on each completed point and on each thread's end.
 */
#include "pfd/GridPointQueue.h"

#include <algorithm>
#include <chrono>
#include <utility>

// A negative count of points becomes 0, so Pieces and Work are 0 and Take hands out nothing; the
// products are taken in 64 bits so that many points times many transmitters do not overflow.
GridPointQueue::GridPointQueue(int points, size_t transmitters)
    : m_points(std::max(points, 0)),
      m_transmitters(transmitters),
      m_piecesPerPoint(PiecesOf(transmitters)),
      m_pieces(static_cast<uint64_t>(m_points) * m_piecesPerPoint),
      m_work(static_cast<uint64_t>(m_points) * transmitters)
{
}

size_t GridPointQueue::PiecesOf(size_t transmitters)
{
    // Ceiling division with at least one piece: 256 transmitters give 1, 257 give 2, and 0 give 1,
    // an empty piece.
    return std::max<size_t>(1, (transmitters + PieceTransmitters - 1) / PieceTransmitters);
}

bool GridPointQueue::Take(Piece& piece)
{
    // Checked before the counter grows, so that after a stop m_next stays where it was.
    if (m_stopped.load())
        return false;
    // Past the end the counter grows by at most one per thread, far from overflowing.
    const uint64_t next = m_next.fetch_add(1);
    if (next >= m_pieces)
        return false;
    // Example: 600 transmitters give 3 pieces per point; next = 4 is point 1, index 1, first = 600
    // x 1 / 3 = 200, end = 400.
    piece.point = static_cast<int>(next / m_piecesPerPoint);
    piece.index = static_cast<size_t>(next % m_piecesPerPoint);
    // Pieces of one point differ by one transmitter at most: a short last piece would leave
    // the other threads idle at the end of a run of few points.
    piece.first = static_cast<size_t>(static_cast<uint64_t>(m_transmitters) * piece.index / m_piecesPerPoint);
    piece.end = static_cast<size_t>(static_cast<uint64_t>(m_transmitters) * (piece.index + 1) / m_piecesPerPoint);
    return true;
}

bool GridPointQueue::PiecesLeft() const
{
    return !m_stopped.load() && m_next.load() < m_pieces;
}

bool GridPointQueue::NextStartsRow(int columns) const
{
    const uint64_t next = m_next.load();
    // True when the next piece is a point's first and that point's number is a multiple of
    // columns; columns must be above 0, as it divides.
    return next % m_piecesPerPoint == 0 && next / m_piecesPerPoint % static_cast<uint64_t>(columns) == 0;
}

void GridPointQueue::Stop()
{
    m_stopped.store(true);
}

bool GridPointQueue::Stopped() const
{
    return m_stopped.load();
}

void GridPointQueue::Done(const Piece& piece, double combined)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // The point's entry is made by its first piece back, which also sizes its vector.
        Partial& partial = m_partial[piece.point];
        if (partial.pieces.empty())
            partial.pieces.resize(m_piecesPerPoint);
        partial.pieces[piece.index] = combined;
        // Returns with pieces still out, so no wake-up is sent until a point completes.
        if (++partial.back < m_piecesPerPoint)
            return;
        m_done.push_back({piece.point, std::move(partial.pieces)});
        m_partial.erase(piece.point);
        // Points completed out of order wait in m_completeAhead; example: points 1 and 2 complete,
        // then 0 does, and m_firstIncomplete goes from 0 to 3.
        if (piece.point != m_firstIncomplete) {
            m_completeAhead.insert(piece.point);
        } else {
            ++m_firstIncomplete;
            while (m_completeAhead.erase(m_firstIncomplete) != 0)
                ++m_firstIncomplete;
        }
    }
    // Notified once the lock is released, so a woken waiter can take it at once.
    m_changed.notify_all();
}

std::vector<GridPointQueue::Point> GridPointQueue::TakeDone()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return std::exchange(m_done, {});
}

int GridPointQueue::FirstIncomplete() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_firstIncomplete;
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
    // The predicate covers spurious wake-ups; completed points not yet taken by TakeDone end the
    // wait at once.
    m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                       [this] { return !m_done.empty() || m_computing == 0; });
    return m_computing > 0;
}
