// One computing thread's part of a PFD run at receive points (the points of a grid, or one
// site): the PFD of the pieces of transmitters that the run's queue hands it
// (GridPointQueue), each piece combined by the run's type (largest or power sum) and
// handed back. What a calculation changes is its own: a profile on the run's elevation
// model (PathProfile::ShareModelOf) and a copy of the run's warnings so far, when it has
// any. The transmitters are the run's, read only, unless the run is at one point and keeps
// each transmitter's results: each is then written by the one thread that computes it.
//
// The messages raised while it computes a piece are kept with that piece, with their level
// and their own text, so that the run can raise them in list order, as a run on one thread
// raises them: the calculator takes the log of the thread that computes, for the piece,
// and defers the activity log's lines of that thread (ComLog::Deferral) to the Raise of
// the thread that merges them.
// A piece of hundreds of transmitters takes a fraction of a second: a stop is looked for
// after every transmitter, and a piece stopped part-way is given up. A piece whose
// calculation throws (std::bad_alloc) keeps what it raised before, as a run on one thread
// would have raised it.
//
// Thread safety: made on the thread that owns the model, then used by one computing thread
// at a time; what it writes (results of its transmitters, its messages) is its own until
// that thread has finished. Messages is read once that thread has finished.
#pragma once

#include "pfd/GridPointQueue.h"
#include "pfd/PFDCalcs.h"
#include "propagation/PathProfile.h"
#include "base/RunWarnings.h"

#include <wx/log.h>
#include <wx/string.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

struct Assignment;

class GridPointCalculator {
public:
    // A message raised during the calculation of a piece.
    struct PieceMessage {
        int point = 0;
        size_t first = 0; // the piece's first transmitter
        wxLogLevel level = wxLOG_Error;
        wxString text;
        bool toActivityLog = false; // its line of the activity log is still to be appended
    };
    // A receive point: degrees, and its ground height in m (-9999: from the model).
    struct Place {
        double lat = 0.0;
        double lon = 0.0;
        double altitude = HeightNoData;
    };
    using PlaceOf = std::function<Place(int point)>;

    // settings: the run's calculator, whose profile is the model and whose warnings (when
    // set) are the run's so far; transmitters: the run's list in list order, sorted by
    // location; place: where each point lies. transmitters and queue are the run's and must
    // outlive the calculator. values, when given (a run at one point), receives the PFD of
    // each transmitter at its index, and each transmitter's record its results (CalcPFD).
    GridPointCalculator(const PFDCalcs& settings, const std::vector<Assignment*>& transmitters, PfdResultType type,
                        PlaceOf place, GridPointQueue& queue, double* values = nullptr);
    ~GridPointCalculator();
    GridPointCalculator(const GridPointCalculator&) = delete;
    GridPointCalculator& operator=(const GridPointCalculator&) = delete;

    // Asked after each transmitter of a piece but the last, with the piece's transmitters
    // done: whether to go on with it.
    using GoOn = std::function<bool(size_t done)>;

    // Computes one piece and hands it back to the queue; or, when goOn says to stop, gives
    // it up. Keeps what the calling thread raised meanwhile as the piece's messages. True
    // when the piece was computed.
    bool Compute(const GridPointQueue::Piece& piece, const GoOn& goOn);
    // Computes the pieces the queue hands out until it hands out none, each until the queue
    // is stopped.
    void ComputeAll();

    // The messages of the pieces computed, in the order raised (so in list order).
    const std::vector<PieceMessage>& Messages() const { return m_messages; }
    // Hands over those messages, none kept; allocates nothing.
    std::vector<PieceMessage> TakeMessages() noexcept { return std::move(m_messages); }
    // The messages of several calculators of one run in list order, point by point: as one
    // thread raises them.
    static std::vector<PieceMessage> InRunOrder(const std::vector<std::unique_ptr<GridPointCalculator>>& calculators);
    // The same of the messages each calculator handed over (TakeMessages), one list each.
    static std::vector<PieceMessage> InRunOrder(std::vector<std::vector<PieceMessage>> byCalculator);
    // Raises a message on the calling thread as the thread that computed its piece raised
    // it outside a run: appended to the activity log too when it was meant for it.
    static void Raise(const PieceMessage& message);

private:
    class Capture;

    // Keeps what the calling thread raised while it computed the piece as its messages.
    void KeepHeld(const GridPointQueue::Piece& piece);

    PathProfile m_profile;
    const std::vector<Assignment*>& m_transmitters;
    RunWarnings m_warnings;
    PFDCalcs m_calcs;
    PfdResultType m_type;
    PlaceOf m_place;
    GridPointQueue& m_queue;
    double* m_values;
    std::unique_ptr<Capture> m_capture;
    std::vector<PieceMessage> m_messages;
};
