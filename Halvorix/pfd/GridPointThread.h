// A computing thread of a grid PFD run besides the worker's own: runs one
// GridPointCalculator until the run's queue hands out no more points, with a log of its
// own, then counts itself out of the queue. Joinable: the grid worker that starts it waits
// for it and deletes it.
// Thread safety: the worker hands the calculator over at Run and reads it again only after
// the queue has counted the thread out.
#pragma once

#include <wx/thread.h>

class GridPointCalculator;
class GridPointQueue;

class GridPointThread : public wxThread {
public:
    // Neither is owned; both outlive the thread.
    GridPointThread(GridPointCalculator& calculator, GridPointQueue& queue);

protected:
    ExitCode Entry() override;

private:
    GridPointCalculator& m_calculator;
    GridPointQueue& m_queue;
};
