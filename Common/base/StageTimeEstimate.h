// The time left of a long job from the percentages it reports, for a progress dialog.
// The program's long jobs run in stages (the register search reads one table after
// another, then writes its file), and each stage reports its own 1..99 %: a percentage
// that falls starts a new stage. A percentage of the whole job says little about the time
// left then: 5 s of reading followed by 1 % of writing gave an estimate of minutes for a
// job that ended a second later. So the estimate is the current stage's alone, from the
// stage's own rate.
//
// The rate is measured from the stage's first move (the time before it, opening files,
// says nothing of the rate) over the last half of the progress since, and the time left
// is (100 - percent) / that rate, counted down from the moment the percentage last moved.
// A stage shows its first estimate once its rate is known and steady:
//   - the percentage has moved MinPercent points since the first move, over MinSeconds;
//   - the rates of the last two quarters of that progress agree within SteadyTolerance.
// From then on the stage keeps an estimate, whatever the jitter of its rate, while its
// rate holds: a single-site PFD whose rate changed by half showed "unknown" for 1.5 of its
// 4 minutes, and on one processor the estimate came and went. It is not known while:
//   - the stage stalls: the next percent is overdue by more than StallFactor times the
//     longer of its expected time and the longest wait between two moves in that last
//     half (a stage that moves in bursts stalls only beyond its usual pauses). Its rate is
//     then measured afresh from its next move, as from a first one, and the estimate
//     comes back once MinPercent points over MinSeconds have given it;
//   - the countdown has run out with the stage short of 100 %: it is never 0 while the
//     stage has work left.
//
// Thread safety: one thread only.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

class StageTimeEstimate {
public:
    static constexpr double MinSeconds = 3.0;
    static constexpr int MinPercent = 4;
    static constexpr double SteadyTolerance = 0.25;
    static constexpr double StallFactor = 2.0;

    // Takes the percentage (0..100) reported at the given time (seconds from any fixed
    // start, never decreasing) and returns the seconds left in the current stage, or none
    // while they are not known: above 0 below 100 %, 0 at 100 %.
    std::optional<double> Add(double seconds, int percent);

    // How many stages the job has started so far.
    int Stages() const { return m_stages; }

private:
    // When a percentage was first seen in this stage.
    struct Reached {
        double seconds = 0.0;
        int percent = 0;
    };

    std::optional<double> Estimate(double now);

    int m_stages = 0;
    // The stage's first percentage and each later one as it was first seen, ascending.
    std::vector<Reached> m_reached;
    // The move the rate is measured from: the stage's first, or the first after a stall.
    size_t m_from = 1;
    // The stage stalled: its rate is measured again from its next move.
    bool m_stalled = false;
    // Whether this stage has shown an estimate.
    bool m_shown = false;
};
