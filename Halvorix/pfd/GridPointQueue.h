// The work of a PFD run at its receive points (the points of a grid, or one site) on its
// way through the run's computing threads. Each point's transmitters are handed out in
// pieces of at most PieceTransmitters, all of nearly one size, in list order, point after
// point, so that every thread has work however few the points are. Points are numbered row
// by row from the north-west corner: point = row x columns + column.
//
// A piece comes back computed with the PFD of its transmitters combined (largest or power
// sum); once every piece of a point is back, the point is handed to the supervisor with
// those values in list order, for it to combine them into the point's PFD. How a point is
// cut into pieces depends on the number of transmitters alone, never on the threads, so a
// run gives the same values on any number of threads. A piece given up after a stop does
// not come back, and its point is never complete.
//
// The supervisor counts each computing thread in (ThreadStarts) before starting it, and
// the thread counts itself out (ThreadEnds) when Take hands it nothing more, so that the
// supervisor knows when every piece handed out has come back.
//
// Thread safety: every member may be called from any thread at once.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <vector>

class GridPointQueue {
public:
    // The most transmitters of a piece: a fraction of a second of work, a few profiles more
    // per point (a piece builds its first profile anew), and enough pieces for every
    // processor of a run of four points over 40,000 transmitters.
    static constexpr size_t PieceTransmitters = 256;

    // Some of a point's transmitters, by their index in the run's list.
    struct Piece {
        int point = -1;
        size_t index = 0; // the piece's place among its point's pieces
        size_t first = 0; // its transmitters: first to end - 1
        size_t end = 0;
    };
    // A point whose pieces have all come back.
    struct Point {
        int point = -1;
        std::vector<double> pieces; // the combined PFD of each piece, in list order
    };

    // points: the number of receive points, at least 0; transmitters: the length of the
    // run's list.
    GridPointQueue(int points, size_t transmitters);
    GridPointQueue(const GridPointQueue&) = delete;
    GridPointQueue& operator=(const GridPointQueue&) = delete;

    // How many pieces a point of transmitters is cut into: 1 for up to PieceTransmitters.
    static size_t PiecesOf(size_t transmitters);
    // The pieces of this run's points in all.
    uint64_t Pieces() const { return m_pieces; }
    // Points x transmitters: the run's whole work.
    uint64_t Work() const { return m_work; }

    // The next piece, in order; false once every piece is handed out or the run is stopped.
    bool Take(Piece& piece);
    // Whether a piece is left to hand out, and whether it begins a row of columns points;
    // while other threads take pieces too, only an indication.
    bool PiecesLeft() const;
    bool NextStartsRow(int columns) const;
    // Hands out no further piece; pieces being computed still come back, or are given up.
    void Stop();
    bool Stopped() const;
    // Hands back a piece computed, with the PFD of its transmitters combined; wakes the
    // supervisor when it completes its point.
    void Done(const Piece& piece, double combined);
    // The points completed since the last call, in the order they came.
    std::vector<Point> TakeDone();
    // Counts a transmitter computed at a point, on any thread.
    void TransmitterDone() { m_transmittersDone.fetch_add(1, std::memory_order_relaxed); }
    // The transmitters computed so far, points x transmitters once every piece is back.
    uint64_t TransmittersDone() const { return m_transmittersDone.load(std::memory_order_relaxed); }
    // The first point in order that is not complete, every point before it being complete;
    // the number of points once all are.
    int FirstIncomplete() const;

    // A computing thread is about to start; the run counts it as computing.
    void ThreadStarts();
    // A computing thread has stopped taking pieces; wakes the supervisor.
    void ThreadEnds();
    // Waits until a point is completed, no thread is computing, or timeoutMs pass. True
    // while some thread is still computing.
    bool WaitWhileComputing(int timeoutMs);

private:
    // A point with some of its pieces back.
    struct Partial {
        std::vector<double> pieces;
        size_t back = 0;
    };

    const int m_points;
    const size_t m_transmitters;
    const size_t m_piecesPerPoint;
    const uint64_t m_pieces;
    const uint64_t m_work;
    std::atomic<uint64_t> m_next{0};
    std::atomic<bool> m_stopped{false};
    std::atomic<uint64_t> m_transmittersDone{0};
    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    // Guarded by m_lock: the points with some pieces back, the points completed and not
    // yet taken, those completed beyond the first incomplete one, and how many threads
    // compute.
    std::map<int, Partial> m_partial;
    std::vector<Point> m_done;
    std::set<int> m_completeAhead;
    int m_firstIncomplete = 0;
    int m_computing = 0;
};
