// A computing thread of a PFD run besides the thread that supervises it: runs one
// GridPointCalculator until the run's queue hands out no more pieces, then counts itself
// out of the queue. What it raises meanwhile the calculator keeps. Joinable: the
// supervisor starts and waits for the threads of its run through a Team.
// Thread safety: the supervisor hands the calculator over at Run and reads it again only
// after the queue has counted the thread out.
#pragma once

#include <wx/thread.h>

#include <memory>
#include <vector>

class GridPointCalculator;
class GridPointQueue;

class GridPointThread : public wxThread {
public:
    // Neither is owned; both outlive the thread.
    GridPointThread(GridPointCalculator& calculator, GridPointQueue& queue);

    // The threads of a run: one for every calculator but the first, which is the
    // supervisor's own; a thread the system refuses (reported) leaves its share to the
    // others. Made, joined and destroyed on the supervisor's thread, before the calculators
    // and the queue are destroyed.
    class Team {
    public:
        Team(const std::vector<std::unique_ptr<GridPointCalculator>>& calculators, GridPointQueue& queue);
        // Stops the queue and waits for the threads when Join was not called: the
        // supervisor's own share ended by an exception (memory ran out).
        ~Team();
        Team(const Team&) = delete;
        Team& operator=(const Team&) = delete;

        // Waits for every thread.
        void Join();

    private:
        GridPointQueue& m_queue;
        std::vector<std::unique_ptr<GridPointThread>> m_threads;
        bool m_joined = false;
    };

protected:
    ExitCode Entry() override;

private:
    GridPointCalculator& m_calculator;
    GridPointQueue& m_queue;
};
