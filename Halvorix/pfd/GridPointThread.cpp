#include "pfd/GridPointThread.h"

#include "pfd/GridPointCalculator.h"
#include "pfd/GridPointQueue.h"

GridPointThread::GridPointThread(GridPointCalculator& calculator, GridPointQueue& queue)
    : wxThread(wxTHREAD_JOINABLE), m_calculator(calculator), m_queue(queue)
{
}

wxThread::ExitCode GridPointThread::Entry()
{
    m_calculator.ComputeAll();
    m_queue.ThreadEnds();
    return 0;
}

GridPointThread::Team::Team(const std::vector<std::unique_ptr<GridPointCalculator>>& calculators,
                            GridPointQueue& queue)
    : m_queue(queue)
{
    for (size_t t = 1; t < calculators.size(); ++t) {
        queue.ThreadStarts();
        auto thread = std::make_unique<GridPointThread>(*calculators[t], queue);
        if (thread->Create() != wxTHREAD_NO_ERROR || thread->Run() != wxTHREAD_NO_ERROR) {
            queue.ThreadEnds();
            continue;
        }
        m_threads.push_back(std::move(thread));
    }
}

GridPointThread::Team::~Team()
{
    // A running thread must not lose its calculator, nor its object.
    if (!m_joined) {
        m_queue.Stop();
        Join();
    }
}

void GridPointThread::Team::Join()
{
    for (const auto& thread : m_threads)
        thread->Wait();
    m_joined = true;
}
