#include "base/StageTimeEstimate.h"

#include <algorithm>
#include <cmath>

std::optional<double> StageTimeEstimate::Add(double seconds, int percent)
{
    percent = std::clamp(percent, 0, 100);
    if (m_reached.empty() || percent < m_reached.back().percent) {
        ++m_stages;
        m_reached.clear();
        m_from = 1;
        m_stalled = false;
        m_shown = false;
    }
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
    // m_reached[0] is where the stage stood while it set itself up.
    if (m_reached.size() < m_from + 2)
        return std::nullopt;
    const auto from = m_reached.begin() + static_cast<std::ptrdiff_t>(m_from);
    const Reached& first = *from;
    const Reached& last = m_reached.back();
    if (last.percent - first.percent < MinPercent || last.seconds - first.seconds < MinSeconds)
        return std::nullopt;

    // The last two quarters of the progress since the move measured from.
    const int quarter = std::max(2, (last.percent - first.percent) / 4);
    const auto reaching = [from, this](int percent) {
        return std::find_if(from, m_reached.end(), [percent](const Reached& r) { return r.percent >= percent; });
    };
    const auto early = reaching(std::max(first.percent, last.percent - 2 * quarter));
    const auto middle = reaching(last.percent - quarter);
    if (middle->seconds <= early->seconds || last.seconds <= middle->seconds)
        return std::nullopt;
    if (!m_shown) {
        const double earlyRate = (middle->percent - early->percent) / (middle->seconds - early->seconds);
        const double lateRate = (last.percent - middle->percent) / (last.seconds - middle->seconds);
        if (std::fabs(lateRate - earlyRate) > SteadyTolerance * earlyRate)
            return std::nullopt;
    }
    const double rate = (last.percent - early->percent) / (last.seconds - early->seconds);

    // Overdue beyond the usual: a stage whose moves come in bursts (one processor shared
    // with the window) waits between them longer than its rate says.
    double longestWait = 0;
    for (auto r = early + 1; r != m_reached.end(); ++r)
        longestWait = std::max(longestWait, r->seconds - (r - 1)->seconds);
    const double sinceMove = now - last.seconds;
    if (sinceMove > StallFactor * std::max(1 / rate, longestWait)) {
        m_stalled = true;
        return std::nullopt;
    }
    if (last.percent >= 100)
        return 0.0;
    // The time the rate gave has run out with work still to do: how long it will take is
    // not known. A countdown at 0:00:00 for the last percent's worth of time read as done
    // to the user, 14 s before the end.
    const double left = (100 - last.percent) / rate - sinceMove;
    if (left <= 0)
        return std::nullopt;
    return left;
}
