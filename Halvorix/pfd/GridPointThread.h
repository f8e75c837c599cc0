// A computing thread of a PFD run besides the thread that supervises it: runs one
// GridPointCalculator until the run's queue hands out no more pieces, then counts itself
// out of the queue. What it raises meanwhile the calculator keeps. An exception that
// leaves the calculation (std::bad_alloc on a machine short of memory) is kept: the thread
// stops the queue and counts itself out all the same, and the supervisor meets the
// exception again in Team::Join, on its own thread.
//
// A thread of the standard library rather than of the toolkit: the toolkit's start of a
// thread allocates after the thread exists, and a refusal there left a thread that never
// ran, or ran unseen, with no way to stop or join it.
//
// Thread safety: made, joined and destroyed on the supervisor's thread; the calculator and
// the exception kept are the thread's own until it is joined.
#pragma once

#include <exception>
#include <memory>
#include <thread>
#include <vector>

class GridPointCalculator;
class GridPointQueue;

class GridPointThread {
public:
    // Starts the thread, which the queue must have counted in (ThreadStarts). Neither
    // argument is owned; both outlive the thread. Throws std::bad_alloc, or
    // std::system_error when the system refuses a thread, with nothing started.
    GridPointThread(GridPointCalculator& calculator, GridPointQueue& queue);
    // Waits for the thread when Join was not called.
    ~GridPointThread();
    GridPointThread(const GridPointThread&) = delete;
    GridPointThread& operator=(const GridPointThread&) = delete;

    // Waits for the thread; then the exception that ended its calculation, or null.
    std::exception_ptr Join();

    // The threads of a run: one for every calculator but the first, which is the
    // supervisor's own; a thread the system refuses leaves its share to the others. Made,
    // joined and destroyed on the supervisor's thread, before the calculators and the
    // queue are destroyed.
    class Team {
    public:
        // Throws what making a thread threw (std::bad_alloc) once the queue is stopped,
        // the thread being made counted out and those running joined.
        Team(const std::vector<std::unique_ptr<GridPointCalculator>>& calculators, GridPointQueue& queue);
        // Stops the queue and waits for the threads when Join was not called: the
        // supervisor's own share ended by an exception (memory ran out).
        ~Team();
        Team(const Team&) = delete;
        Team& operator=(const Team&) = delete;

        // Waits for every thread, then throws what a thread's calculation threw (that of
        // the first thread made, when several failed).
        void Join();

    private:
        // Waits for every thread; the first exception kept, or null.
        std::exception_ptr Wait();

        GridPointQueue& m_queue;
        std::vector<std::unique_ptr<GridPointThread>> m_threads;
        bool m_joined = false;
    };

private:
    // The thread's body.
    void Compute();

    GridPointCalculator& m_calculator;
    GridPointQueue& m_queue;
    std::exception_ptr m_error;
    // Last: the thread starts once the members it uses are made.
    std::thread m_thread;
};
