#include "base/StageTimeEstimate.h"

#include <algorithm>
#include <cmath>

std::optional<double> StageTimeEstimate::Add(double seconds, int percent)
{
    percent = std::clamp(percent, 0, 100);
    if (m_reached.empty() || percent < m_reached.back().percent) {
        ++m_stages;
        m_reached.clear();
        m_shown = false;
    }
    if (m_reached.empty() || percent > m_reached.back().percent)
        m_reached.push_back({seconds, percent});
    const std::optional<double> left = Estimate(seconds);
    m_shown = left.has_value();
    return left;
}

std::optional<double> StageTimeEstimate::Estimate(double now)
{
    // The rate is measured from the first move: m_reached[0] is where the stage stood
    // while it set itself up.
    if (m_reached.size() < 3)
        return std::nullopt;
    const Reached& first = m_reached[1];
    const Reached& last = m_reached.back();
    if (last.percent - first.percent < MinPercent || last.seconds - first.seconds < MinSeconds)
        return std::nullopt;

    // The last two quarters of the progress since the first move.
    const int quarter = std::max(2, (last.percent - first.percent) / 4);
    const auto reaching = [this](int percent) {
        return *std::find_if(m_reached.begin() + 1, m_reached.end(),
                             [percent](const Reached& r) { return r.percent >= percent; });
    };
    const Reached early = reaching(std::max(first.percent, last.percent - 2 * quarter));
    const Reached middle = reaching(last.percent - quarter);
    if (middle.seconds <= early.seconds || last.seconds <= middle.seconds)
        return std::nullopt;
    const double earlyRate = (middle.percent - early.percent) / (middle.seconds - early.seconds);
    const double lateRate = (last.percent - middle.percent) / (last.seconds - middle.seconds);
    const double tolerance = m_shown ? LooseTolerance : SteadyTolerance;
    if (std::fabs(lateRate - earlyRate) > tolerance * earlyRate)
        return std::nullopt;

    const double sinceMove = now - last.seconds;
    if (sinceMove > StallFactor / lateRate)
        return std::nullopt;
    if (last.percent >= 100)
        return 0.0;
    // The time the rate gave has run out with work still to do: how long it will take is
    // not known. A countdown at 0:00:00 for the last percent's worth of time read as done
    // to the user, 14 s before the end.
    const double left = (100 - last.percent) / lateRate - sinceMove;
    if (left <= 0)
        return std::nullopt;
    return left;
}
