/*
 * Keeps, per stage, an ascending list of first-seen percentages and derives the time left from it
 * at every Add. Add restarts the list when the percentage falls, records a rise, then calls
 * Estimate. Estimate picks the measured rate from RateSince, the kept rate or a fallback, and
 * remembers its choice in m_kept. RateSince finds its measuring points by binary search on the
 * ascending percentages.
 */
#include "base/StageTimeEstimate.h"

#include <algorithm>
#include <cmath>

std::optional<double> StageTimeEstimate::Add(double seconds, double percent)
{
    percent = std::clamp(percent, 0.0, 100.0);
    // m_from = 1 skips the setup entry at index 0.
    if (m_reached.empty() || percent < m_reached.back().percent) {
        ++m_stages;
        m_reached.clear();
        m_from = 1;
        m_stalled = false;
        m_shown = false;
    }
    // A repeated percentage adds nothing, so each entry keeps the time its percentage was first
    // seen.
    if (m_reached.empty() || percent > m_reached.back().percent) {
        m_reached.push_back({seconds, percent});
        // The move that ends a stall starts the new measure, as a stage's first move does.
        if (m_stalled && m_reached.size() > 1) {
            m_from = m_reached.size() - 1;
            m_stalled = false;
        }
    }
    const std::optional<double> left = Estimate(seconds);
    m_shown = m_shown || left.has_value();
    return left;
}

std::optional<double> StageTimeEstimate::Estimate(double now)
{
    // Never empty here: Add has just pushed onto an empty list.
    const Reached& first = m_reached.front();
    const Reached& last = m_reached.back();
    if (last.percent >= 100)
        return 0.0;
    // m_reached[0] is where the stage stood while it set itself up.
    const std::optional<Rate> measured = RateSince(m_from);
    const bool established = measured && measured->established;
    std::optional<Rate> rate;
    // Once shown, any established rate is used; before that, only a steady one. A shown stage
    // otherwise keeps its last rate, so its estimate never disappears.
    if (established && (m_shown || measured->steady))
        rate = measured;
    else if (m_shown)
        rate = m_kept;
    else if (now - first.seconds >= DueSeconds && last.percent - first.percent >= DuePercent)
        // A stage that has moved only once since it set itself up has only that to go by.
        rate = measured ? measured : RateSince(0);
    // Only before a first estimate, while the stage is neither steady nor past DueSeconds and
    // DuePercent.
    if (!rate)
        return std::nullopt;
    m_kept = *rate;

    const double sinceMove = now - last.seconds;
    // Only an established rate declares a stall; Add then measures from the next move.
    if (established && sinceMove > StallFactor * rate->dueSeconds)
        m_stalled = true;
    // At 40 % with 2 %/s and dueSeconds 3: one second after the move, 30 - 1 = 29 s. From three
    // seconds on it holds at 27 s, and past 6 s an established stage stalls.
    const double left = (100 - last.percent) / rate->percentPerSecond - std::min(sinceMove, rate->dueSeconds);
    return std::max(left, LeastSecondsLeft);
}

std::optional<StageTimeEstimate::Rate> StageTimeEstimate::RateSince(size_t from) const
{
    // With only the setup entry and one move, from 1 gives none, so the fallback uses 0.
    if (from + 1 >= m_reached.size())
        return std::nullopt;
    const auto start = m_reached.begin() + static_cast<std::ptrdiff_t>(from);
    const Reached& first = *start;
    const Reached& last = m_reached.back();
    // The last entry at or below a percentage, from start on.
    const auto atOrBelow = [start, this](double percent) {
        const auto above = std::upper_bound(start, m_reached.end(), percent,
                                            [](double p, const Reached& r) { return p < r.percent; });
        // When every entry lies above percent, start itself is taken.
        return above == start ? start : above - 1;
    };
    // The last two quarters of the progress since start.
    const double quarter = std::max(2.0, (last.percent - first.percent) / 4);
    const auto early = atOrBelow(std::max(first.percent, last.percent - 2 * quarter));
    const auto middle = std::max(early, atOrBelow(last.percent - quarter));
    // Guards the division: the moves since early came at the same reported time.
    if (last.seconds <= early->seconds)
        return std::nullopt;

    Rate rate;
    rate.percentPerSecond = (last.percent - early->percent) / (last.seconds - early->seconds);
    double longestWait = 0;
    for (auto r = early + 1; r != m_reached.end(); ++r)
        longestWait = std::max(longestWait, r->seconds - (r - 1)->seconds);
    // The next move is due after one point at this rate, or after the longest gap since early when
    // bursts wait longer.
    rate.dueSeconds = std::max(1 / rate.percentPerSecond, longestWait);
    rate.established = last.percent - first.percent >= MinPercent && last.seconds - first.seconds >= MinSeconds;
    if (rate.established && middle->seconds > early->seconds && last.seconds > middle->seconds) {
        const double earlyRate = (middle->percent - early->percent) / (middle->seconds - early->seconds);
        const double lateRate = (last.percent - middle->percent) / (last.seconds - middle->seconds);
        // The later quarter's rate must lie within 25 % of the earlier one's.
        rate.steady = std::fabs(lateRate - earlyRate) <= SteadyTolerance * earlyRate;
    }
    return rate;
}
