// The time left of a long job from the percentages it reports, for a progress dialog.
// The program's long jobs run in stages (the register search reads one table after
// another, then writes its file), and each stage reports its own 1..99 %: a percentage
// that falls starts a new stage. A percentage of the whole job says little about the time
// left then: 5 s of reading followed by 1 % of writing gave an estimate of minutes for a
// job that ended a second later. So the estimate is the current stage's alone, from the
// stage's own rate, and there is none until that rate is known and steady:
//   - the stage's percentage has moved MinPercent points since it first moved (the time
//     before that, opening files, says nothing of the rate), over MinSeconds;
//   - the rates of the last two quarters of that progress agree within SteadyTolerance
//     (once shown, within LooseTolerance, so that an estimate does not come and go with
//     the jitter of whole percentages): a stage whose rate changed is known again once
//     its new rate fills both;
//   - the next percent is not overdue by more than StallFactor times its expected time.
// The time left is then (100 - percent) / the rate of the last quarter, counted down from
// the moment the percentage last moved; once that has run out with the stage short of
// 100 %, it is not known either: it is never 0 while the stage has work left.
//
// Thread safety: one thread only.
#pragma once

#include <optional>
#include <vector>

class StageTimeEstimate {
public:
    static constexpr double MinSeconds = 3.0;
    static constexpr int MinPercent = 4;
    static constexpr double SteadyTolerance = 0.25;
    static constexpr double LooseTolerance = 0.5;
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
    // Whether this stage has shown an estimate since it was last unknown.
    bool m_shown = false;
};
