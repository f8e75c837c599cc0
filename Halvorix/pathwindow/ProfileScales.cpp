/*
 * The constructor derives every field once, in this order: radius, angle, chord, then depth and
 * top. EarthTransform and SeaLevelAt only read these fields, and the tick steps come from the
 * finished spans.
 */
#include "pathwindow/ProfileScales.h"

#include <cmath>

namespace {

constexpr double EquatorialRadiusKm = 6378.137;
constexpr double FourThirdsRadiusKm = 8500.0;

// The next whole step above value; a whole step goes up one more.
double NextStepAbove(double value, double step)
{
    return (std::trunc(value / step) + 1.0) * step;
}

} // namespace

ProfileScales::ProfileScales(CurvatureMode curvature, double pathLengthKm, double highestM, double altitudeLimitM)
    : Curvature(curvature), PathLength(pathLengthKm)
{
    EarthRadius = curvature == CurvatureMode::FourThirds ? FourThirdsRadiusKm : EquatorialRadiusKm;
    PathAngle = pathLengthKm / EarthRadius;
    Chord = 2.0 * EarthRadius * std::sin(PathAngle / 2.0);
    if (Curved()) {
        DistanceMax = Chord;
        // The chord's depth below the centre is in km inside the root and in metres outside it.
        // 1000 R - D is the bulge at mid-path, about 49 m for a 50 km path at the equatorial
        // radius.
        EarthDepth = 1000.0 * std::sqrt(EarthRadius * EarthRadius - (Chord / 2.0) * (Chord / 2.0));
        RoundedTop = 1000.0 * EarthRadius - EarthDepth + highestM;
    } else {
        DistanceMax = pathLengthKm;
        RoundedTop = highestM;
    }
    // Example: on that path, a 300 m highest point becomes 349 m, then 400 m.
    RoundedTop = RoundedTop > 1000.0 ? NextStepAbove(RoundedTop, 1000.0) : NextStepAbove(RoundedTop, 100.0);
    AltitudeMax = RoundedTop > altitudeLimitM ? RoundedTop : altitudeLimitM;
}

void ProfileScales::EarthTransform(double distanceKm, double heightM, double& x, double& y) const
{
    if (!Curved()) {
        x = distanceKm;
        y = heightM;
        return;
    }
    const double r = EarthRadius + heightM / 1000.0;
    // This is the signed offset from mid-path, so a point above sea level at the Tx end lands at
    // an x just below 0.
    const double u = r * std::sin((PathLength / 2.0 - distanceKm) / EarthRadius);
    x = Chord / 2.0 - u;
    y = 1000.0 * std::sqrt(r * r - u * u) - EarthDepth;
}

double ProfileScales::SeaLevelAt(double x) const
{
    const double fromMiddle = x - Chord / 2.0;
    return 1000.0 * std::sqrt(EarthRadius * EarthRadius - fromMiddle * fromMiddle) - EarthDepth;
}

TickSteps ProfileScales::DistanceTicks() const
{
    const double span = DistanceMax - DistanceMin;
    // The tests are strict, so a span of exactly 200 km takes 20/2.
    if (span > 1000)
        return {500, 50};
    if (span > 200)
        return {100, 10};
    if (span > 20)
        return {20, 2};
    if (span > 2)
        return {2, 0.2};
    return {0.1, 0.01};
}

TickSteps ProfileScales::AltitudeTicks() const
{
    const double span = AltitudeMax - AltitudeMin;
    if (span > 1000)
        return {500, 50};
    if (span > 200)
        return {100, 10};
    return {20, 2};
}
