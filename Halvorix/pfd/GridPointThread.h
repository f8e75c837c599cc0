// A computing thread of a PFD run besides the thread that supervises it: runs one
// GridPointCalculator until the run's queue hands out no more pieces, then counts itself
// out of the queue. What it raises meanwhile the calculator keeps. Joinable: the thread
// that starts it waits for it and deletes it.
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

    // Starts a thread for every calculator but the first, which is the supervisor's own; a
    // thread the system refuses (reported) leaves its share to the others.
    static std::vector<std::unique_ptr<GridPointThread>>
    StartAll(const std::vector<std::unique_ptr<GridPointCalculator>>& calculators, GridPointQueue& queue);
    // Waits for every thread StartAll started.
    static void WaitAll(const std::vector<std::unique_ptr<GridPointThread>>& threads);

protected:
    ExitCode Entry() override;

private:
    GridPointCalculator& m_calculator;
    GridPointQueue& m_queue;
};
