#include "pfd/GridPointThread.h"

#include "pfd/GridPointCalculator.h"
#include "pfd/GridPointQueue.h"

#include <system_error>

GridPointThread::GridPointThread(GridPointCalculator& calculator, GridPointQueue& queue)
    : m_calculator(calculator), m_queue(queue), m_thread([this] { Compute(); })
{
}

GridPointThread::~GridPointThread()
{
    Join();
}

std::exception_ptr GridPointThread::Join()
{
    if (m_thread.joinable())
        m_thread.join();
    return m_error;
}

void GridPointThread::Compute()
{
    try {
        m_calculator.ComputeAll();
    } catch (...) {
        // Left to the supervisor, which stops the run: the other threads end at their next
        // transmitter.
        m_error = std::current_exception();
        m_queue.Stop();
    }
    m_queue.ThreadEnds();
}

GridPointThread::Team::Team(const std::vector<std::unique_ptr<GridPointCalculator>>& calculators,
                            GridPointQueue& queue)
    : m_queue(queue)
{
    if (calculators.size() < 2)
        return;
    try {
        // Room for them all before any starts: keeping a thread started never fails.
        m_threads.reserve(calculators.size() - 1);
        for (size_t t = 1; t < calculators.size(); ++t) {
            // Counted in before it starts, so that no wait misses it.
            queue.ThreadStarts();
            try {
                m_threads.push_back(std::make_unique<GridPointThread>(*calculators[t], queue));
            } catch (...) {
                // It never started.
                queue.ThreadEnds();
                throw;
            }
        }
    } catch (const std::system_error&) {
        // The system refuses more threads: those running share the work.
    } catch (...) {
        // No memory for a thread: those started compute with calculators the caller frees
        // as the exception leaves, so they stop and are joined first.
        queue.Stop();
        Wait();
        throw;
    }
}

GridPointThread::Team::~Team()
{
    // A running thread must not lose its calculator, nor its object.
    if (!m_joined) {
        m_queue.Stop();
        Wait();
    }
}

std::exception_ptr GridPointThread::Team::Wait()
{
    std::exception_ptr first;
    for (const auto& thread : m_threads) {
        const std::exception_ptr error = thread->Join();
        if (!first)
            first = error;
    }
    m_joined = true;
    return first;
}

void GridPointThread::Team::Join()
{
    if (const std::exception_ptr error = Wait())
        std::rethrow_exception(error);
}
