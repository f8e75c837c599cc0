// The time left of a long job from the percentages it reports, for a progress dialog.
// The program's long jobs run in stages (the register search reads one table after
// another, then writes its file), and each stage reports its own 0..100 %: a percentage
// that falls starts a new stage. A percentage of the whole job says little about the time
// left then: 5 s of reading followed by 1 % of writing gave an estimate of minutes for a
// job that ended a second later. So the estimate is the current stage's alone, from the
// stage's own rate. The percentage may be finer than whole points where the caller knows
// done of total.
//
// The rate is measured from the stage's first move (the time before it, opening files,
// says nothing of the rate) over the last half of the progress since, and the time left
// is (100 - percent) / that rate, counted down from the moment the percentage last moved.
// A stage shows its first estimate:
//   - as soon as its rate is known and steady: the percentage has moved MinPercent points
//     since the first move, over MinSeconds, and the rates of the last two quarters of that
//     progress agree within SteadyTolerance;
//   - at the latest once it has run DueSeconds and moved DuePercent points since its first
//     report, steady or not: a grid whose pieces finish out of order moves in irregular
//     bursts, and showed "unknown" for its first 27 s while its bar went from 8 to 19 %.
// From then on the stage shows an estimate at every report until it ends: a grid showed
// "unknown" at a third of its reports after its first estimate, and a single site, the map
// conversion's second stage and the search's writing went back to it for seconds at 99 %.
//   - The countdown runs until the next move is due (the longer of a point's time at the
//     rate and the longest wait between two moves in that last half: a stage that moves in
//     bursts waits between them longer than its rate says), then holds while the
//     percentage stands still: a stall stops the time left from falling.
//   - It never shows below LeastSecondsLeft while the stage is short of 100 %: a
//     countdown at 0:00:00 read as done to the user, 14 s before the end.
//   - A stall is a wait of more than StallFactor times the time the next move was due:
//     the rate is then measured afresh from the next move, as from a first one, the rate
//     before the stall standing in until MinPercent points over MinSeconds have given it.
// A rate that changes between stalls is followed over the last half of the progress.
//
// Thread safety: one thread only.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

class StageTimeEstimate {
public:
    static constexpr double MinSeconds = 3.0;
    static constexpr double MinPercent = 4.0;
    static constexpr double SteadyTolerance = 0.25;
    static constexpr double DueSeconds = 10.0;
    static constexpr double DuePercent = 5.0;
    static constexpr double StallFactor = 2.0;
    static constexpr double LeastSecondsLeft = 1.0;

    // Takes the percentage (0..100) reported at the given time (seconds from any fixed
    // start, never decreasing) and returns the seconds left in the current stage, or none
    // while they are not known: at least LeastSecondsLeft below 100 %, 0 at 100 %.
    std::optional<double> Add(double seconds, double percent);

    // How many stages the job has started so far.
    int Stages() const { return m_stages; }

private:
    // When a percentage was first seen in this stage.
    struct Reached {
        double seconds = 0.0;
        double percent = 0.0;
    };

    // A stage's rate, measured over the last half of the progress since a move.
    struct Rate {
        double percentPerSecond = 0.0;
        // How long after a move the next one is due.
        double dueSeconds = 0.0;
        // The progress measured from spans MinPercent over MinSeconds.
        bool established = false;
        // Established, and the rates of the last two quarters agree.
        bool steady = false;
    };

    std::optional<double> Estimate(double now);
    // The rate over the last half of the progress since m_reached[from]; none when that
    // progress took no time.
    std::optional<Rate> RateSince(size_t from) const;

    int m_stages = 0;
    // The stage's first percentage and each later one as it was first seen, ascending.
    std::vector<Reached> m_reached;
    // The move the rate is measured from: the stage's first, or the first after a stall.
    size_t m_from = 1;
    // The stage stalled: its rate is measured again from its next move.
    bool m_stalled = false;
    // Whether this stage has shown an estimate.
    bool m_shown = false;
    // The rate of the estimate shown last, which stands in while the rate is measured again.
    Rate m_kept;
};
