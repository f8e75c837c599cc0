// One computing thread's part of a grid PFD run: the PFD of the transmitters
// (PFDCalcs::CalcListPFD, receive ground from the elevation model) at the grid points the
// run's queue hands it, each written into its cell of the grid. What a calculation changes
// is its own: a profile on the run's elevation model (PathProfile::ShareModelOf), the
// record each transmitter is computed on (the run's list is shared, read-only: a copy of
// it for each thread took longer than the points of a short run) and a copy of the run's
// warnings so far. The messages raised while it computes a point are kept with that point, so the
// run can list them in grid order, as a run on one thread raises them. A point with
// hundreds of thousands of transmitters takes most of a minute: a stop is looked for after
// every transmitter, and a point stopped part-way is abandoned, its cell left without a
// value.
//
// Thread safety: made on the thread that owns the model, then used by one computing thread
// at a time; the grid cells it writes are its points' alone, and the transmitters are only
// read while the run computes. Messages is read once that thread has finished.
#pragma once

#include "assignments/AssignList.h"
#include "assignments/Assignment.h"
#include "base/RunWarnings.h"
#include "pfd/PFDCalcs.h"
#include "propagation/PathProfile.h"

#include <wx/string.h>

#include <cstddef>
#include <functional>
#include <vector>

class GridPointQueue;
class MapArray;
class ThreadLogBuffer;

class GridPointCalculator {
public:
    // A message raised during the calculation of a point.
    struct PointMessage {
        int point = 0;
        wxString text;
    };

    // settings: the run's calculator, whose profile is the model and whose warnings (when
    // set) are the run's so far; transmitters sorted by location. transmitters, grid and
    // queue are the run's and must outlive the calculator.
    GridPointCalculator(const PFDCalcs& settings, const AssignList& transmitters, PfdResultType type, MapArray& grid,
                        GridPointQueue& queue);
    GridPointCalculator(const GridPointCalculator&) = delete;
    GridPointCalculator& operator=(const GridPointCalculator&) = delete;

    // Asked after each transmitter but the last, with the transmitters done: whether to go
    // on with the point.
    using GoOn = std::function<bool(size_t done)>;

    // Computes one point into its cell and hands it back to the queue as done; or, when
    // goOn says to stop, leaves the cell as it is and hands the point back as abandoned.
    // Keeps what log collected meanwhile as that point's messages; log is the calling
    // thread's. True when the point was computed.
    bool Compute(int point, ThreadLogBuffer& log, const GoOn& goOn);
    // Computes the points the queue hands out until it hands out none, each until the
    // queue is stopped.
    void ComputeAll(ThreadLogBuffer& log);

    // The messages of the points computed, in the order raised (so in point order).
    const std::vector<PointMessage>& Messages() const { return m_messages; }

private:
    PathProfile m_profile;
    const AssignList& m_transmitters;
    Assignment m_scratch;
    RunWarnings m_warnings;
    PFDCalcs m_calcs;
    PfdResultType m_type;
    MapArray& m_grid;
    GridPointQueue& m_queue;
    std::vector<PointMessage> m_messages;
};
