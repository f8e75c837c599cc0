// PFDCalcs::CalcListPFD: one receive point's list, computed on the threads of a run
// (GridPointCalculator, GridPointQueue, GridPointThread) when it is long enough to share.
// Beside that machinery rather than in PFDCalcs.cpp, so that the calculator of one record
// stands below the threads that use it.
#include "pfd/PFDCalcs.h"

#include "assignments/AssignList.h"
#include "assignments/Assignment.h"
#include "base/RunWarnings.h"
#include "base/ThreadsOrProcessors.h"
#include "pfd/GridPointCalculator.h"
#include "pfd/GridPointQueue.h"
#include "pfd/GridPointThread.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

// The longest a list on several threads leaves its progress untold, ms.
constexpr int ProgressMs = 100;

} // namespace

double PFDCalcs::CalcListPFD(AssignList& list, PfdResultType type, double rxAltitude, double rxLat,
                             double rxLon, const std::function<bool(size_t done, size_t total)>& progress) const
{
    const int wanted = ThreadsOrProcessors(Threads);
    const int threads = static_cast<int>(std::min(static_cast<size_t>(wanted), GridPointQueue::PiecesOf(list.size())));
    if (threads > 1 && Profile)
        return CalcListOnThreads(list, threads, type, rxAltitude, rxLat, rxLon, progress);

    double result = NoPFD;
    const size_t total = list.size();
    size_t done = 0;
    for (Assignment& a : list) {
        result = Combined(result, CalcPFD(a, rxLat, rxLon, rxAltitude), type);
        if (progress && !progress(++done, total))
            break;
    }
    return result;
}

double PFDCalcs::CalcListOnThreads(AssignList& list, int threads, PfdResultType type, double rxAltitude,
                                   double rxLat, double rxLon,
                                   const std::function<bool(size_t done, size_t total)>& progress) const
{
    const size_t total = list.size();
    std::vector<Assignment*> entries;
    entries.reserve(total);
    for (Assignment& a : list)
        entries.push_back(&a);
    // NaN marks an entry not computed: a PFD is never NaN.
    std::vector<double> values(total, std::numeric_limits<double>::quiet_NaN());
    GridPointQueue queue(1, total);
    const GridPointCalculator::PlaceOf site = [&](int) { return GridPointCalculator::Place{rxLat, rxLon, rxAltitude}; };
    std::vector<std::unique_ptr<GridPointCalculator>> calculators;
    for (int t = 0; t < threads; ++t)
        calculators.push_back(std::make_unique<GridPointCalculator>(*this, entries, type, site, queue, values.data()));
    const auto raiseMessages = [&] {
        for (const GridPointCalculator::PieceMessage& message : GridPointCalculator::InRunOrder(calculators)) {
            // Each thread raised a text the first time it met it; the first in list order
            // stands for all, as on one thread.
            if (!Warnings || Warnings->FirstTime(message.text))
                GridPointCalculator::Raise(message);
        }
    };
    try {
        GridPointThread::Team helpers(calculators, queue);

        // The calling thread computes too, and tells the progress between its entries and
        // while it waits for the others.
        size_t told = 0;
        const auto tell = [&](size_t) {
            if (progress && !queue.Stopped()) {
                told = static_cast<size_t>(queue.TransmittersDone());
                if (!progress(told, total))
                    queue.Stop();
            }
            return !queue.Stopped();
        };
        GridPointQueue::Piece piece;
        while (queue.Take(piece)) {
            calculators.front()->Compute(piece, tell);
            tell(0);
        }
        while (queue.WaitWhileComputing(ProgressMs)) {
            queue.TakeDone();
            tell(0);
        }
        // A thread's failure reaches the caller here, once every thread has stopped.
        helpers.Join();
        if (told < total)
            tell(0);
    } catch (...) {
        // Every thread has stopped: what was raised before the failure is raised, as on one
        // thread, when memory lets; the failure goes on as it came.
        try {
            raiseMessages();
        } catch (...) {
        }
        throw;
    }
    raiseMessages();
    double result = NoPFD;
    for (const double v : values) {
        if (!std::isnan(v))
            result = Combined(result, v, type);
    }
    return result;
}
