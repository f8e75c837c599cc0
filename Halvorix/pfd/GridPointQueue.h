// The points of one grid PFD run on their way through its computing threads: handed out
// one at a time in grid order, and handed back once computed to the thread that supervises
// the run (progress, cancel, the file). Points are numbered row by row from the north-west
// corner: point = row x columns + column.
//
// A point whose calculation is given up after a stop comes back as abandoned: its cell
// holds no value.
//
// The supervisor counts each computing thread in (ThreadStarts) before starting it, and
// the thread counts itself out (ThreadEnds) when Take hands it nothing more, so that the
// supervisor knows when every point handed out has come back.
//
// Thread safety: every member may be called from any thread at once.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

class GridPointQueue {
public:
    // points: the number of grid points, at least 0.
    explicit GridPointQueue(int points);
    GridPointQueue(const GridPointQueue&) = delete;
    GridPointQueue& operator=(const GridPointQueue&) = delete;

    // The next point to compute, in grid order; -1 once every point is handed out or the
    // run is stopped.
    int Take();
    // Whether a point is left to hand out, and whether it starts a row of columns points;
    // while other threads take points too, only an indication.
    bool PointsLeft() const;
    bool NextStartsRow(int columns) const;
    // Hands out no further point; points being computed still come back, computed or
    // abandoned.
    void Stop();
    bool Stopped() const;
    // Hands back a computed point and wakes the supervisor.
    void Done(int point);
    // Hands back a point given up after a stop.
    void Abandon(int point);
    // The first point in grid order that was abandoned; -1 when none was.
    int FirstAbandoned() const;
    // The points handed back since the last call, in the order they came.
    std::vector<int> TakeDone();

    // A computing thread is about to start; the run counts it as computing.
    void ThreadStarts();
    // A computing thread has stopped taking points; wakes the supervisor.
    void ThreadEnds();
    // Waits until a point comes back, no thread is computing, or timeoutMs pass. True while
    // some thread is still computing.
    bool WaitWhileComputing(int timeoutMs);

private:
    const int m_points;
    std::atomic<int> m_next{0};
    std::atomic<bool> m_stopped{false};
    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    // Guarded by m_lock.
    std::vector<int> m_done;
    int m_firstAbandoned = -1;
    int m_computing = 0;
};
