#include "geo/MagneticDeclination.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Field {
    double declination = 0.0;
    double inclination = 0.0;
    double totalIntensity = 0.0;
    double gridVariation = 0.0;

    bool operator==(const Field& other) const
    {
        return declination == other.declination && inclination == other.inclination &&
               totalIntensity == other.totalIntensity && gridVariation == other.gridVariation;
    }
};

struct Point {
    double altitudeKm;
    double lat;
    double lon;
    double year;
};

Field Evaluate(const Point& p)
{
    Field f;
    CMagneticDeclination::E0000(1, 12, p.altitudeKm, p.lat, p.lon, p.year, f.declination, f.inclination,
                                f.totalIntensity, f.gridVariation);
    return f;
}

// What a model that has evaluated nothing yet gives.
Field FreshlyLoaded(const Point& p)
{
    CMagneticDeclination model;
    return Evaluate(p);
}

std::vector<std::string> SplitLines(const std::string& bytes)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos)
            end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

} // namespace

TEST(MagneticDeclination, BuiltInLinesEqualThePublishedCoefficientFile)
{
    const char* root = std::getenv("HALVORIX_SOURCE_DIR");
    ASSERT_NE(root, nullptr) << "HALVORIX_SOURCE_DIR is not set";
    const std::string bytes = TestSupport::ReadBytes(wxString(root) + "/tests/data/WMM2020.COF");
    const std::vector<std::string> published = SplitLines(bytes);
    ASSERT_EQ(published.size(), static_cast<size_t>(WmmCoefficientLineCount));
    for (int i = 0; i < WmmCoefficientLineCount; ++i) {
        SCOPED_TRACE("line " + std::to_string(i + 1));
        EXPECT_EQ(std::string(WmmCoefficientLines[i]), published[i]);
        EXPECT_EQ(std::string(WmmCoefficientLines[i]).size(), 48u);
    }
}

namespace {

// NOAA/NCEI, WMM2020 test values (height above the WGS84 ellipsoid); declinations are
// published to 0.01 degree.
const struct {
    Point point;
    double declination;
} PublishedDeclinations[] = {
    {{28.0, 89.0, -121.0, 2020.0}, -112.41},
    {{48.0, 80.0, -96.0, 2020.0}, -37.40},
    {{54.0, 82.0, 87.0, 2020.0}, 51.30},
    {{65.0, 43.0, 93.0, 2020.0}, 0.71},
    {{51.0, -33.0, 109.0, 2020.0}, -5.78},
    {{39.0, -59.0, -8.0, 2020.0}, -15.79},
    {{3.0, -50.0, -103.0, 2020.0}, 28.10},
    {{94.0, -29.0, -110.0, 2020.0}, 15.82},
    {{66.0, 14.0, 143.0, 2020.0}, 0.12},
    {{18.0, 0.0, 21.0, 2020.0}, 1.05},
    {{0.0, -13.0, -59.0, 2022.5}, -16.65},
    {{77.0, -18.0, 138.0, 2024.5}, 4.63},
};

} // namespace

TEST(MagneticDeclination, PublishedTestValues)
{
    CMagneticDeclination model;
    for (const auto& c : PublishedDeclinations) {
        SCOPED_TRACE(std::to_string(c.point.lat) + " " + std::to_string(c.point.lon) + " " + std::to_string(c.point.year));
        EXPECT_NEAR(model.GetDeclination(c.point.altitudeKm, c.point.lat, c.point.lon, c.point.year), c.declination,
                    0.005 + 1e-9);
    }
}

TEST(MagneticDeclination, ModelReadsItsNumbersInTheCLocaleWhateverTheUserLocale)
{
    const Point sydney = {0.0, -33.8688, 151.2093, 2024.0};
    const Field expected = FreshlyLoaded(sydney);
    const char* previous = std::setlocale(LC_ALL, nullptr);
    const std::string saved = previous ? previous : "C";
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "locale de_DE.UTF-8 is not installed";
    // A decimal comma would read -29404.5 as -29404 and then take ".5" for h.
    const Field underComma = FreshlyLoaded(sydney);
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_TRUE(underComma == expected);
    EXPECT_NEAR(expected.declination, 12.8, 0.5); // Sydney, about 12.8 degrees east
}

TEST(MagneticDeclination, ReusedResultsEqualAFreshModelExactly)
{
    // A grid row keeps altitude and latitude and moves in longitude; then the same point
    // comes again, then another year, another altitude and another latitude. Every
    // evaluation must equal what a freshly loaded model gives.
    const Point sequence[] = {
        {0.0, -33.5, 150.0, 2024.0},  // A
        {0.0, -33.5, 151.0, 2024.0},  // B: longitude only
        {0.0, -33.5, 150.0, 2024.0},  // A again
        {0.0, -33.5, 150.0, 2021.0},  // A in another year
        {1.2, -33.5, 150.0, 2021.0},  // another altitude only
        {1.2, -20.0, 150.0, 2021.0},  // another latitude only
        {1.2, -20.0, 150.0, 2021.0},  // nothing changed
        {0.0, -33.5, 151.0, 2024.0},  // B again, everything changed
    };
    CMagneticDeclination model;
    std::vector<Field> sequential;
    for (const Point& p : sequence)
        sequential.push_back(Evaluate(p));
    for (size_t i = 0; i < sequential.size(); ++i) {
        SCOPED_TRACE("evaluation " + std::to_string(i + 1));
        EXPECT_TRUE(sequential[i] == FreshlyLoaded(sequence[i]));
    }
    EXPECT_TRUE(sequential[0] == sequential[2]);
    EXPECT_FALSE(sequential[0] == sequential[1]);
    EXPECT_FALSE(sequential[2] == sequential[3]);
}

TEST(MagneticDeclination, WorkerAndMainThreadEvaluateAtOnce)
{
    // A data grid on the main thread while a worker evaluates elsewhere: each keeps
    // getting its own exact values, and reloads in between change nothing.
    const Point gridPoints[] = {{0.0, -35.0, 149.0, 2024.0}, {0.0, -35.0, 149.1, 2024.0}, {0.0, -35.1, 149.0, 2024.0}};
    const Point workerPoints[] = {{0.3, -12.4, 130.8, 2023.0}, {0.3, -42.9, 147.3, 2023.0}};
    std::vector<Field> gridExpected;
    for (const Point& p : gridPoints)
        gridExpected.push_back(FreshlyLoaded(p));
    std::vector<Field> workerExpected;
    for (const Point& p : workerPoints)
        workerExpected.push_back(FreshlyLoaded(p));

    std::atomic<int> workerMismatches{0};
    std::thread worker([&] {
        for (int i = 0; i < 4000; ++i) {
            if (i % 500 == 0)
                CMagneticDeclination::LoadModel();
            const size_t k = static_cast<size_t>(i) % 2;
            if (!(Evaluate(workerPoints[k]) == workerExpected[k]))
                ++workerMismatches;
        }
    });
    int gridMismatches = 0;
    CMagneticDeclination model;
    for (int i = 0; i < 4000; ++i) {
        const size_t k = static_cast<size_t>(i) % 3;
        if (!(Evaluate(gridPoints[k]) == gridExpected[k]))
            ++gridMismatches;
    }
    worker.join();
    EXPECT_EQ(gridMismatches, 0);
    EXPECT_EQ(workerMismatches.load(), 0);
}

TEST(MagneticDeclination, GeographicPolesGiveFiniteValues)
{
    // At the poles the longitude component divides 0 by 0 unless its special recursion
    // is used.
    const Point poles[] = {{0.0, 90.0, 0.0, 2022.0}, {0.0, -90.0, 0.0, 2022.0}, {10.0, 90.0, -45.0, 2024.0}};
    CMagneticDeclination model;
    for (const Point& p : poles) {
        SCOPED_TRACE(std::to_string(p.lat) + " " + std::to_string(p.lon));
        const Field f = Evaluate(p);
        EXPECT_TRUE(std::isfinite(f.declination));
        EXPECT_TRUE(std::isfinite(f.inclination));
        EXPECT_GT(f.totalIntensity, 50000.0);
        EXPECT_NE(f.gridVariation, -999.0);
    }
}

TEST(MagneticDeclination, YearsBeforeTheEpochExtrapolateBackwards)
{
    // The secular variation is linear in time, so each coefficient, and with it the
    // field at a fixed place, moves by equal steps: the middle year's field vector lies
    // halfway between those of the years around it.
    const Point place = {0.0, -33.8688, 151.2093, 0.0};
    CMagneticDeclination model;
    auto north = [&](double year) {
        Field f = Evaluate({place.altitudeKm, place.lat, place.lon, year});
        const double h = f.totalIntensity * std::cos(f.inclination * 3.14159265359 / 180.0);
        return h * std::cos(f.declination * 3.14159265359 / 180.0);
    };
    EXPECT_NEAR(north(2018.0), (north(2016.0) + north(2020.0)) / 2.0, 1e-6);
    EXPECT_NE(north(2018.0), north(2020.0));
}
