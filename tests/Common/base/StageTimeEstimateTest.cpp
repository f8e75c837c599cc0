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
        // The rate falls to a ninth half way: the next percent is overdue, a stall; the
        // estimate stays, and the new rate is measured from the move after the stall.
        {"slows down",
         {{10, 1, 50}, {90, 50, 100}},
         0.3,
         20,
         {{9.8, true}, {11, true}, {14, true}, {30, true}, {80, true}}},
        // No progress for a while: the countdown holds, never at 0:00:00, and the rate is
        // measured afresh from the next move, the rate before the stall standing in until
        // it is known.
        {"stalls",
         {{10, 1, 40}, {40, 40, 40.5}, {10, 41, 100}},
         0.1,
         54,
         {{9.5, true}, {11, true}, {40, true}, {51, true}, {54, true}}},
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
// left is a second or more, or not known; at 100 % it is 0.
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
                    EXPECT_GE(*left, 1.0) << percent << " % at " << seconds << " s";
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
            SCOPED_TRACE(testing::Message() << "at " << tick->seconds << " s, " << tick->percent << " %");
            ASSERT_TRUE(tick->estimate.has_value());
            // The last percent's countdown holds at a second (NeverZeroWhileTheStageHasWorkLeft).
            if (tick->trueLeft < 2)
                continue;
            // Of the right size, though no estimate foresees a change of rate: the time
            // left at the rate so far, which halves or doubles here.
            EXPECT_LE(*tick->estimate, tick->trueLeft * 2.5 + 1.0);
            EXPECT_GE(*tick->estimate, tick->trueLeft / 2.5 - 1.0);
        }
    }
}

namespace {

// How a recorded stage's percentage goes between the rows of its table.
enum class Shape {
    Steps, // each row's percentage holds until the next row: a stage that moves in bursts
    Lines, // straight from row to row, told in whole points as the workers tell it
    Fine,  // straight from row to row, told as done of total as the conversions' dialogs tell it
};

// A percentage reported at a time, seconds from the stage's start.
struct Report {
    double seconds;
    double percent;
};

// One stage of a run as the progress dialog saw it.
struct Recorded {
    const char* name;
    Shape shape;
    double tickSeconds; // how often the dialog asked
    std::vector<Report> rows;
    double until;      // the last time asked
    double endSeconds; // when the stage ended
    // The later of about 10 s and 5 % of the stage's work: its first estimate shows by then.
    double firstBy;
    // Stalls: from the first time to the second the time left stands still.
    std::vector<std::pair<double, double>> holds;
};

double PercentAt(const Recorded& stage, double seconds)
{
    const auto next = std::upper_bound(stage.rows.begin(), stage.rows.end(), seconds,
                                       [](double s, const Report& r) { return s < r.seconds; });
    if (next == stage.rows.begin())
        return stage.rows.front().percent;
    const Report& at = *(next - 1);
    if (stage.shape == Shape::Steps || next == stage.rows.end())
        return stage.shape == Shape::Fine ? at.percent : std::floor(at.percent);
    const double share = (seconds - at.seconds) / (next->seconds - at.seconds);
    const double percent = at.percent + (next->percent - at.percent) * share;
    return stage.shape == Shape::Fine ? percent : std::floor(percent + 1e-9);
}

} // namespace

// Stages as the runs reported them, the dialog asking every 0.2 s (the workers' window) or
// 0.1 s (the conversions' dialog). The first estimate shows by the later of about 10 s and
// 5 % of the stage's work; once shown, one shows at every later update until the stage
// ends, never below a second; while the percentage stands still it never rises, and over a
// stall it stands still; it is of the size of the time the stage had left, or of what the
// stage's rate so far gave when it changed.
TEST(StageTimeEstimate, RecordedRunsShowAnEstimateEarlyAndKeepIt)
{
    const Recorded stages[] = {
        // A 4-point grid over 127 000 transmitters on 8 processors: its pieces finish out of
        // order, the bar moving in irregular bursts. It showed "unknown" for its first 27 s
        // while the bar went from 8 to 19 %, and at a third of its updates after.
        {"grid on 8 processors",
         Shape::Steps,
         0.2,
         {{0, 1},      {1.4, 8},     {4.8, 9},     {6, 12},      {12.4, 13},   {13, 14},     {19.8, 17},
          {25.4, 18},  {26.6, 19},   {27, 21},     {32.4, 24},   {33, 25},     {39.6, 26},   {40.2, 27},
          {46.8, 30},  {47, 31},     {47.2, 34},   {53.8, 35},   {54.4, 38},   {63.6, 39},   {75.2, 40},
          {75.8, 42},  {84.6, 43},   {91.4, 44},   {101, 47},    {101.4, 50},  {102, 53},    {112.4, 54},
          {113, 55},   {123.2, 57},  {123.8, 60},  {124.2, 61},  {135.6, 63},  {135.8, 66},  {140.8, 68},
          {146.6, 71}, {146.8, 72},  {147.2, 75},  {154.2, 77},  {160.6, 80},  {161.2, 82},  {167.2, 83},
          {167.8, 84}, {172.8, 86},  {173, 87},    {184.6, 88},  {184.8, 91},  {185.2, 93},  {196.6, 96},
          {197, 99}},
         204.8,
         205,
         10,
         {}},
        // The same grid started on one processor with eight computing threads, which shared
        // it and finished their pieces together: the bar jumped three points every 25 s.
        // It showed no estimate in 1 min 18 s.
        {"grid of eight threads on one processor",
         Shape::Steps,
         0.2,
         {{0, 1}, {24.6, 4}, {49.8, 7}, {75.2, 10}, {99.6, 13}, {125, 16}, {150.2, 19}, {174.8, 22}, {200.4, 25}},
         210,
         830,
         49.8,
         {}},
        // A single site of 3 min 50 s whose rate grows by half at 40 %, reaching 99 % and
        // pausing there 8 s before its writing: it went back to "unknown" at 99 %. Its
        // first 5 % take 13 s.
        {"single site pausing at 99 %",
         Shape::Lines,
         0.2,
         {{0, 0}, {0.8, 1}, {120, 40}, {225, 99}, {233, 99}},
         232.8,
         233,
         13.2,
         {{226, 232.8}}},
        // The map conversion's second stage, told as a share, pausing 1.6 s at 99 %.
        {"map conversion's second stage", Shape::Fine, 0.1, {{0, 0}, {18, 99}, {19.6, 99}}, 19.5, 19.6, 10, {{18.3, 19.5}}},
        // The search's writing, told in rows written, pausing 5 s at 99 % as it closes its file.
        {"search's writing", Shape::Lines, 0.2, {{0, 1}, {44, 99}, {49, 99}}, 48.8, 49, 10, {{45, 48.8}}},
        // A stage that stalls for 40 s at 40 % and then goes on at its rate before.
        {"stall mid-stage", Shape::Lines, 0.2, {{0, 1}, {30, 40}, {70, 40}, {100, 79}, {116, 99}},
         115.8, 116, 10, {{35, 70}}},
    };
    for (const Recorded& stage : stages) {
        SCOPED_TRACE(stage.name);
        StageTimeEstimate estimate;
        std::optional<double> shownAt;
        std::optional<double> before;
        double percentBefore = -1;
        for (int n = 0; n * stage.tickSeconds <= stage.until + 1e-9; ++n) {
            const double seconds = n * stage.tickSeconds;
            const double percent = PercentAt(stage, seconds);
            const std::optional<double> left = estimate.Add(seconds, percent);
            SCOPED_TRACE(testing::Message() << "at " << seconds << " s, " << percent << " %");
            ASSERT_EQ(estimate.Stages(), 1);
            if (!shownAt && left)
                shownAt = seconds;
            if (!shownAt) {
                ASSERT_LT(seconds, stage.firstBy + 1e-9) << "no estimate yet";
                continue;
            }
            ASSERT_TRUE(left.has_value()) << "the estimate shown at " << *shownAt << " s is gone";
            EXPECT_GE(*left, 1.0);
            if (before && percent == percentBefore) {
                EXPECT_LE(*left, *before + 1e-9) << "rose while the stage stood still";
            }
            for (const auto& [from, to] : stage.holds) {
                if (seconds > from + 1e-9 && seconds <= to + 1e-9) {
                    EXPECT_DOUBLE_EQ(*left, *before) << "fell during the stall";
                }
            }
            const double trueLeft = stage.endSeconds - seconds;
            EXPECT_LE(*left, 2 * trueLeft + 5);
            EXPECT_GE(*left, trueLeft / 2 - 5);
            before = left;
            percentBefore = percent;
        }
        EXPECT_TRUE(shownAt.has_value());
    }
}
