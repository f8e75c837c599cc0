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

std::vector<std::unique_ptr<GridPointThread>>
GridPointThread::StartAll(const std::vector<std::unique_ptr<GridPointCalculator>>& calculators,
                          GridPointQueue& queue)
{
    std::vector<std::unique_ptr<GridPointThread>> threads;
    for (size_t t = 1; t < calculators.size(); ++t) {
        queue.ThreadStarts();
        auto thread = std::make_unique<GridPointThread>(*calculators[t], queue);
        if (thread->Create() != wxTHREAD_NO_ERROR || thread->Run() != wxTHREAD_NO_ERROR) {
            queue.ThreadEnds();
            continue;
        }
        threads.push_back(std::move(thread));
    }
    return threads;
}

void GridPointThread::WaitAll(const std::vector<std::unique_ptr<GridPointThread>>& threads)
{
    for (const auto& thread : threads)
        thread->Wait();
}
