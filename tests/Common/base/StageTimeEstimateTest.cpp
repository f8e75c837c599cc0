#include "base/StageTimeEstimate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

// A stretch of a job's progress: the percentage moves linearly from `from` to `to` over
// `seconds`; a stage ends at 100. A stretch that starts below where the one before ended starts a new stage.
struct Stretch {
    double seconds;
    double from;
    double to;
};

// What a progress dialog sees at one of its ticks.
struct Tick {
    double seconds;
    int percent;
    int stage;
    double trueLeft; // until the stage ends
    std::optional<double> estimate;
};

// The job reported every 0.2 s, as whole percentages (rounded down, as the workers do),
// with each tick's estimate.
std::vector<Tick> RunJob(const std::vector<Stretch>& job)
{
    constexpr double tickSeconds = 0.2;
    // Where each stretch starts, which stage it belongs to and when that stage ends.
    std::vector<double> starts;
    std::vector<int> stages;
    double start = 0;
    int stage = 0;
    for (size_t i = 0; i < job.size(); ++i) {
        if (i == 0 || job[i].from < job[i - 1].to)
            ++stage;
        starts.push_back(start);
        stages.push_back(stage);
        start += job[i].seconds;
    }
    const double end = start;
    const auto stageEnd = [&](int s) {
        for (size_t i = 0; i < job.size(); ++i) {
            if (stages[i] > s)
                return starts[i];
        }
        return end;
    };

    StageTimeEstimate estimate;
    std::vector<Tick> ticks;
    size_t at = 0;
    for (int n = 0; n * tickSeconds < end; ++n) {
        const double t = n * tickSeconds;
        while (at + 1 < job.size() && t >= starts[at + 1])
            ++at;
        const Stretch& s = job[at];
        const double share = s.seconds > 0 ? (t - starts[at]) / s.seconds : 1.0;
        // The workers report at most 99 before their end.
        const int percent = std::min(99, static_cast<int>(std::floor(s.from + (s.to - s.from) * share)));
        ticks.push_back({t, percent, stages[at], stageEnd(stages[at]) - t, estimate.Add(t, percent)});
        EXPECT_EQ(estimate.Stages(), stages[at]) << "at " << t << " s";
    }
    return ticks;
}

} // namespace

TEST(StageTimeEstimate, EstimatesOnlyASteadyStageAndNeverMinutesForSeconds)
{
    const struct {
        const char* name;
        std::vector<Stretch> job;
        // Estimates shown must lie within this share of the true time left, plus a second,
        // from this time on (no estimate foresees a change of rate).
        double tolerance;
        double checkedFrom;
        // Whether an estimate is shown at these times.
        std::vector<std::pair<double, bool>> shown;
    } cases[] = {
        {"steady minute", {{60, 1, 100}}, 0.1, 0, {{1, false}, {2.9, false}, {4, true}, {30, true}, {59.8, true}}},
        // The search of the whole register that showed "0:03:18" as its writing began: the
        // reading stage is steady long enough; the writing stage is too short to say.
        {"reading then a short writing",
         {{4.7, 1, 100}, {1.2, 1, 100}},
         0.1,
         0,
         {{3.0, false}, {4.2, true}, {4.8, false}, {5.6, false}}},
        // Opening the files takes 5 s at 1 %: the rate is measured from the first move.
        {"slow start", {{5, 1, 1.9}, {20, 2, 100}}, 0.15, 0, {{4.9, false}, {9.5, true}, {20, true}}},
        // Too short to know the rate: no estimate at all.
        {"short stages",
         {{2.5, 1, 100}, {2.5, 1, 100}, {2.5, 1, 100}},
         0.0,
         0,
         {{2.4, false}, {4.9, false}, {7.4, false}}},
        // The rate falls to a ninth half way: the next percent is overdue, unknown until the
        // new rate is measured from the move after the stall.
        {"slows down",
         {{10, 1, 50}, {90, 50, 100}},
         0.3,
         10.9,
         {{9.8, true}, {11, false}, {14, false}, {30, true}, {80, true}}},
        // No progress for a while: the countdown stops at unknown, not at 0:00:00, once the
        // pause is twice the longest the stage has made (two ticks: the percentage moves
        // by less than one a tick), and the stage is known again once its rate is, from
        // its next move.
        {"stalls",
         {{10, 1, 40}, {40, 40, 40.5}, {10, 41, 100}},
         0.1,
         10.9,
         {{9.5, true}, {11, false}, {40, false}, {51, false}, {54, true}}},
        // A percentage that stays at 0 before the first report is no stage of its own.
        {"zero before the first report", {{1, 0, 0.5}, {30, 1, 100}}, 0.15, 0, {{0.8, false}, {10, true}}},
        // Many stages, each long enough: each estimated on its own.
        {"three stages",
         {{12, 1, 100}, {20, 1, 100}, {8, 1, 100}},
         0.15,
         0,
         {{11, true}, {12.5, false}, {16, true}, {32.4, false}, {37, true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Tick> ticks = RunJob(c.job);
        for (const Tick& tick : ticks) {
            if (!tick.estimate || tick.seconds < c.checkedFrom)
                continue;
            SCOPED_TRACE(testing::Message() << "at " << tick.seconds << " s, " << tick.percent << " %");
            EXPECT_GE(*tick.estimate, 0.0);
            // Above all never more than the stage has left (minutes for seconds).
            EXPECT_LE(*tick.estimate, tick.trueLeft * (1 + c.tolerance) + 1.0);
            EXPECT_GE(*tick.estimate, tick.trueLeft * (1 - c.tolerance) - 1.0);
        }
        for (const auto& [seconds, shown] : c.shown) {
            const Tick* at = nullptr;
            for (const Tick& tick : ticks) {
                if (std::fabs(tick.seconds - seconds) < 0.1)
                    at = &tick;
            }
            ASSERT_NE(at, nullptr) << "no tick at " << seconds << " s";
            EXPECT_EQ(at->estimate.has_value(), shown) << "at " << seconds << " s";
        }
    }
}

TEST(StageTimeEstimate, AFallingPercentageStartsAStage)
{
    StageTimeEstimate estimate;
    EXPECT_EQ(estimate.Stages(), 0);
    const struct {
        int percent;
        int stages;
    } reports[] = {{0, 1}, {1, 1}, {1, 1}, {40, 1}, {99, 1}, {1, 2}, {5, 2}, {4, 3}, {100, 3}, {100, 3}, {0, 4}};
    double seconds = 0;
    for (const auto& r : reports) {
        SCOPED_TRACE(testing::Message() << r.percent << " %");
        estimate.Add(seconds += 0.2, r.percent);
        EXPECT_EQ(estimate.Stages(), r.stages);
    }
}

// With one processor the search showed "Remaining 0:00:00" some 14 s before the end: the
// countdown of its last percent had run out while the stage went on. Before 100 % the time
// left is above 0 or not known; at 100 % it is 0.
TEST(StageTimeEstimate, NeverZeroWhileTheStageHasWorkLeft)
{
    const struct {
        const char* name;
        double secondsPerPercent;
        double lastPercentSeconds; // how long the stage stays at 99 %
    } cases[] = {
        {"a stage of ten seconds whose last percent takes as long as the others", 0.1, 0.1},
        {"a stage of ten seconds whose last percent takes a minute", 0.1, 60},
        {"a stage of 23 minutes whose last percent takes 14 s more than the others", 14, 28},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StageTimeEstimate estimate;
        double seconds = 0;
        bool shown = false;
        for (int percent = 1; percent <= 99; ++percent) {
            const double reached = seconds;
            const double next = reached + (percent < 99 ? c.secondsPerPercent : c.lastPercentSeconds);
            // Reported every 0.2 s, as the window asks.
            for (; seconds < next; seconds += 0.2) {
                const std::optional<double> left = estimate.Add(seconds, percent);
                shown = shown || left.has_value();
                if (left) {
                    EXPECT_GT(*left, 0.0) << percent << " % at " << seconds << " s";
                }
            }
        }
        // Each stage is steady long enough to be estimated at some point.
        EXPECT_TRUE(shown);
        const std::optional<double> end = estimate.Add(seconds, 100);
        if (end) {
            EXPECT_EQ(*end, 0.0);
        }
    }
}

// Once a stage has shown an estimate it keeps one while its rate holds, through changes of
// rate short of a stall and through the pauses of a stage that moves in bursts. A
// single-site PFD of 3 min 50 s, whose rate changed, showed "unknown" from 43 % to 77 %;
// on one processor, shared between the worker and the window, the estimate came and went.
TEST(StageTimeEstimate, KeepsItsEstimateWhileTheRateHolds)
{
    // Bursts: the percentage stands still for pause seconds, then moves by step points in
    // a tenth of a second, from 1 to 99 %.
    const auto bursts = [](double pause, double step) {
        std::vector<Stretch> job;
        for (double p = 1; p + step <= 99; p += step) {
            job.push_back({pause, p, p});
            job.push_back({0.1, p, p + step});
        }
        return job;
    };
    const struct {
        const char* name;
        std::vector<Stretch> job;
    } cases[] = {
        {"a rate that falls by 40 % at 43 %", {{60, 1, 43}, {136, 43, 100}}},
        {"a rate that doubles at 43 %", {{150, 1, 43}, {102, 43, 100}}},
        {"a rate that drifts by half and back", {{40, 1, 30}, {60, 30, 60}, {40, 60, 100}}},
        {"bursts of 3 points every 0.9 s", bursts(0.8, 3)},
        {"bursts of 1 point every 1.5 s", bursts(1.4, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Tick> ticks = RunJob(c.job);
        const auto shown = std::find_if(ticks.begin(), ticks.end(), [](const Tick& t) { return t.estimate; });
        ASSERT_NE(shown, ticks.end());
        // Shown once it is steady: within the first fifth of the stage.
        EXPECT_LT(shown->seconds, ticks.back().seconds / 5);
        for (auto tick = shown; tick != ticks.end(); ++tick) {
            // The last percent's countdown may run out (NeverZeroWhileTheStageHasWorkLeft).
            if (tick->trueLeft < 2)
                break;
            SCOPED_TRACE(testing::Message() << "at " << tick->seconds << " s, " << tick->percent << " %");
            ASSERT_TRUE(tick->estimate.has_value());
            // Of the right size, though no estimate foresees a change of rate: the time
            // left at the rate so far, which halves or doubles here.
            EXPECT_LE(*tick->estimate, tick->trueLeft * 2.5 + 1.0);
            EXPECT_GE(*tick->estimate, tick->trueLeft / 2.5 - 1.0);
        }
    }
}
