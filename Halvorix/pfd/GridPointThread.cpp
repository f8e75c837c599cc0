#include "pfd/GridPointThread.h"

#include "pfd/GridPointCalculator.h"
#include "pfd/GridPointQueue.h"
#include "workers/ThreadLogBuffer.h"

GridPointThread::GridPointThread(GridPointCalculator& calculator, GridPointQueue& queue)
    : wxThread(wxTHREAD_JOINABLE), m_calculator(calculator), m_queue(queue)
{
}

wxThread::ExitCode GridPointThread::Entry()
{
    {
        // The messages of this thread's points, handed to the calculator point by point.
        ThreadLogBuffer log;
        m_calculator.ComputeAll(log);
    }
    m_queue.ThreadEnds();
    return 0;
}
