// The axes of the profile picture: rounded tops, user limits, tick steps and the
// curved-earth placement, computed without drawing.
#include "pathwindow/ProfileScales.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Placement checks: km to a micrometre and metres to a micrometre are far below a pixel.
constexpr double KmTolerance = 1e-9;
constexpr double MetreTolerance = 1e-6;

} // namespace

TEST(ProfileScales, RoundedTopsAndUserLimits)
{
    const struct {
        const char* name;
        double highestM;
        double limitM;
        double rounded;
        double top;
    } cases[] = {
        {"612 m goes to the next 100 m", 612, 0, 700, 700},
        {"exactly 1000 m still goes up one 100 m step", 1000, 0, 1100, 1100},
        {"above 1000 m goes to the next 1000 m", 1000.5, 0, 2000, 2000},
        {"a whole 1000 m step goes up one step", 2000, 0, 3000, 3000},
        {"a larger user limit stays", 1500, 5000, 2000, 5000},
        {"a smaller user limit gives way to the terrain", 1500, 1500, 2000, 2000},
        {"flat ground at sea level", 0, 0, 100, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProfileScales scales(CurvatureMode::Flat, 37, c.highestM, c.limitM);
        EXPECT_EQ(scales.RoundedTop, c.rounded);
        EXPECT_EQ(scales.AltitudeMax, c.top);
        EXPECT_EQ(scales.AltitudeMin, 0);
        EXPECT_EQ(scales.DistanceMin, 0);
        EXPECT_EQ(scales.DistanceMax, 37);
    }
}

TEST(ProfileScales, TickStepsFollowTheSpans)
{
    // A flat 37 km path with its highest point at 612 m: ticks every 2 km, labels every
    // 20 km; top 700 m, ticks every 10 m, labels every 100 m.
    const ProfileScales path(CurvatureMode::Flat, 37, 612, 0);
    EXPECT_EQ(path.DistanceTicks().Major, 20);
    EXPECT_EQ(path.DistanceTicks().Minor, 2);
    EXPECT_EQ(path.AltitudeTicks().Major, 100);
    EXPECT_EQ(path.AltitudeTicks().Minor, 10);

    // Each boundary belongs to the finer steps.
    const struct {
        double span;
        double major;
        double minor;
    } distances[] = {{1000.5, 500, 50}, {1000, 100, 10}, {200.5, 100, 10}, {200, 20, 2},
                     {20.5, 20, 2},     {20, 2, 0.2},    {2.5, 2, 0.2},     {2, 0.1, 0.01}, {0.3, 0.1, 0.01}};
    for (const auto& c : distances) {
        SCOPED_TRACE(c.span);
        ProfileScales scales;
        scales.DistanceMax = c.span;
        EXPECT_EQ(scales.DistanceTicks().Major, c.major);
        EXPECT_EQ(scales.DistanceTicks().Minor, c.minor);
    }
    const struct {
        double span;
        double major;
        double minor;
    } altitudes[] = {{2000, 500, 50}, {1100, 500, 50}, {1000, 100, 10}, {300, 100, 10}, {200, 20, 2}, {100, 20, 2}};
    for (const auto& c : altitudes) {
        SCOPED_TRACE(c.span);
        ProfileScales scales;
        scales.AltitudeMax = c.span;
        EXPECT_EQ(scales.AltitudeTicks().Major, c.major);
        EXPECT_EQ(scales.AltitudeTicks().Minor, c.minor);
    }
}

TEST(ProfileScales, CurvedEarthRaisesTheTopByTheBulge)
{
    // 4/3 earth over 100 km: chord 2 x 8500 x sin(100 / 17000) km, sea level at mid-path
    // 1000 x 8500 - D = 147.06 m above the chord.
    const ProfileScales scales(CurvatureMode::FourThirds, 100, 0, 0);
    const double chord = 2 * 8500 * std::sin(100.0 / 17000);
    EXPECT_EQ(scales.EarthRadius, 8500);
    EXPECT_NEAR(scales.PathAngle, 100.0 / 8500, 1e-15);
    EXPECT_NEAR(scales.Chord, chord, KmTolerance);
    EXPECT_EQ(scales.DistanceMax, scales.Chord);
    const double bulge = 1000 * 8500 - scales.EarthDepth;
    EXPECT_NEAR(bulge, 147.06, 0.01);
    EXPECT_NEAR(scales.SeaLevelAt(chord / 2), bulge, MetreTolerance);
    EXPECT_EQ(scales.AltitudeMax, 200);

    // The bulge and the highest point add up: 147 + 612 = 759 rounds to 800.
    EXPECT_EQ(ProfileScales(CurvatureMode::FourThirds, 100, 612, 0).AltitudeMax, 800);
    // The true earth radius bends more: about 196 m at mid-path.
    const ProfileScales earth(CurvatureMode::EarthRadius, 100, 0, 0);
    EXPECT_EQ(earth.EarthRadius, 6378.137);
    EXPECT_NEAR(1000 * 6378.137 - earth.EarthDepth, 196.0, 0.1);
}

TEST(ProfileScales, EarthTransformPutsSeaLevelAtBothEndsOnTheAxis)
{
    for (CurvatureMode mode : {CurvatureMode::EarthRadius, CurvatureMode::FourThirds}) {
        SCOPED_TRACE(static_cast<int>(mode));
        const double length = 150;
        const ProfileScales scales(mode, length, 500, 0);
        double x;
        double y;
        scales.EarthTransform(0, 0, x, y);
        EXPECT_NEAR(x, 0, KmTolerance);
        EXPECT_NEAR(y, 0, MetreTolerance);
        scales.EarthTransform(length, 0, x, y);
        EXPECT_NEAR(x, scales.Chord, KmTolerance);
        EXPECT_NEAR(y, 0, MetreTolerance);
        scales.EarthTransform(length / 2, 0, x, y);
        EXPECT_NEAR(x, scales.Chord / 2, KmTolerance);
        EXPECT_NEAR(y, 1000 * scales.EarthRadius - scales.EarthDepth, MetreTolerance);
        EXPECT_NEAR(scales.SeaLevelAt(0), 0, MetreTolerance);
        EXPECT_NEAR(scales.SeaLevelAt(scales.Chord), 0, MetreTolerance);

        // Heights point away from the earth's centre, which lies D metres below the
        // middle of the chord: a point 1000 m up at 30 km is R + 1 km from it.
        scales.EarthTransform(30, 1000, x, y);
        const double fromCentre = std::hypot(x - scales.Chord / 2, (y + scales.EarthDepth) / 1000);
        EXPECT_NEAR(fromCentre, scales.EarthRadius + 1, KmTolerance);
    }
}

TEST(ProfileScales, FlatEarthPlacesPointsAsMeasured)
{
    const ProfileScales scales(CurvatureMode::Flat, 37, 612, 0);
    EXPECT_FALSE(scales.Curved());
    EXPECT_EQ(scales.EarthDepth, 0);
    double x;
    double y;
    scales.EarthTransform(12.5, 433, x, y);
    EXPECT_EQ(x, 12.5);
    EXPECT_EQ(y, 433);
}
