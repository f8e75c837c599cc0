/*
 * Checks the ITU-R climate maps loaded from Climate2018.dat and WVapour2017.dat. It covers the
 * fixed answers before any load, which file sizes a load accepts and what it logs, and how each
 * lookup turns a latitude and longitude into a grid position and blends the stored samples. The
 * fixtures write each map from a linear field. The expected value is that field at the computed
 * row and column divided by its storage scale, and bilinear blending must reproduce it. The vapour
 * lookup is also checked for blending over the logarithm of the percentage, and
 * AtmosphericPressure for its latitude bands and its warning above 10 km.
 */
#include "earth/ITURClimate.h"

#include "base/Platform.h"
#include "base/RunWarnings.h"
#include "TerrainFixtures.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using TerrainFixtures::LinearField;
using TerrainFixtures::ScopedProgramFolder;
using TestSupport::CapturingLog;
using TestSupport::TempDir;

namespace {

using Lookup = double (ITURClimate::*)(double, double) const;

// Passed in as latitude or percentage to check that each lookup answers NaN.
const double NaN = std::numeric_limits<double>::quiet_NaN();

// Bilinear blending of a linear field is exact up to rounding: 1e-9 of a kelvin, mm/h,
// N-unit or g/m3 is far below any stored resolution (a tenth of a kelvin, a thousandth).
const double Tolerance = 1e-9;

} // namespace

// Before a load, every map answers a fixed default at any point, poles and 360 included: 0 for
// temperature, rain and vapour, 330 for N0 and 50 for its gradient.
TEST(ITURClimate, NotLoadedDefaults)
{
    ITURClimate climate;
    EXPECT_FALSE(climate.IsClimateLoaded());
    EXPECT_FALSE(climate.IsVapourLoaded());
    const double points[][2] = {{-33.5, 151.2}, {90, 0}, {-90, 0}, {0, 360}};
    for (const auto& p : points) {
        SCOPED_TRACE(testing::Message() << p[0] << ", " << p[1]);
        EXPECT_EQ(climate.TemperatureAt(p[0], p[1]), 0.0);
        EXPECT_EQ(climate.RainRateAt(p[0], p[1]), 0.0);
        EXPECT_EQ(climate.RefractivityN0At(p[0], p[1]), 330.0);
        EXPECT_EQ(climate.RefractivityGradientAt(p[0], p[1]), 50.0);
        EXPECT_EQ(climate.VapourAt(p[0], p[1], 50.0), 0.0);
    }
}

// Each file is refused when one byte short and accepted with one byte to spare. The missing-file
// message lists both folders' paths, and the short-file message lists only the path found. A load
// raises only its own flag: loading vapour leaves the climate flag down, and the reverse.
TEST(ITURClimate, LoadRefusesShortFilesOnly)
{
    TempDir dir;
    ScopedProgramFolder program(dir.Path());
    const std::string climateBytes = TerrainFixtures::ClimateBytes();
    const std::string vapourBytes = TerrainFixtures::VapourBytes();
    const struct {
        bool vapour;
        const char* fileName;
        std::string bytes; // empty: no file
        bool loaded;
        const char* message; // %s is the full path (the paths, one per folder searched)
    } cases[] = {
        {false, "Climate2018.dat", "", false, "Error - File not found:\n%s"},
        {false, "Climate2018.dat", climateBytes.substr(0, climateBytes.size() - 1), false, "Error: incompatible file size\n%s\n"},
        {false, "Climate2018.dat", climateBytes + '\0', true, ""},
        {true, "WVapour2017.dat", "", false, "Error - File not found:\n%s"},
        {true, "WVapour2017.dat", vapourBytes.substr(0, vapourBytes.size() - 1), false, "Error: incompatible file size\n%s\n"},
        {true, "WVapour2017.dat", vapourBytes + '\0', true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fileName + std::to_string(c.bytes.size()));
        const wxString path = dir.File(c.fileName);
        // The previous case's file is removed so that a case with empty bytes really finds no
        // file.
        if (wxFileExists(path))
            wxRemoveFile(path);
        if (!c.bytes.empty())
            TerrainFixtures::WriteFixtureFile(dir.Path(), c.fileName, c.bytes);
        CapturingLog log;
        ITURClimate climate;
        EXPECT_EQ(c.vapour ? climate.LoadVapour() : climate.LoadClimate(), c.loaded);
        EXPECT_EQ(climate.IsVapourLoaded(), c.vapour && c.loaded);
        EXPECT_EQ(climate.IsClimateLoaded(), !c.vapour && c.loaded);
        // A missing file is looked for in the program folder, then in the per-user data folder.
        const wxString paths = c.bytes.empty() ? path + "\n" + Platform::GetUserDataFolder() + "/" + c.fileName : path;
        if (*c.message)
            EXPECT_EQ(log.Errors(), std::vector<wxString>{wxString::Format(c.message, paths)});
        else
            EXPECT_TRUE(log.Messages().empty());
    }

    // A failed reload drops the block loaded before.
    ITURClimate climate;
    TerrainFixtures::WriteFixtureFile(dir.Path(), "Climate2018.dat", climateBytes);
    ASSERT_TRUE(climate.LoadClimate());
    wxRemoveFile(dir.File("Climate2018.dat"));
    CapturingLog log;
    // With the file gone, the reload fails and N0 falls back to the default 330, not the value of
    // the block loaded before.
    EXPECT_FALSE(climate.LoadClimate());
    EXPECT_EQ(climate.RefractivityN0At(-33.5, 151.2), 330.0);
}

// Worked positions: the temperature node -33.75, 151.5 is row 56.25 / 0.75 = 75 and column 331.5 /
// 0.75 = 442; rain at -33.5 is row 56.5 / 0.125 = 452; N0 at -33, 150 is row 123 / 1.5 = 82,
// column 100. Whole turns bring longitudes into range, so 331.2 and -28.8 share a temperature
// column and 871.2 has the rain column of 151.2. Temperature and rain rows run from the south, so
// the north pole takes the pole constant; N0 and dN run from the north, so their south pole does.
TEST(ITURClimate, ClimateMapsReproduceTheLinearFields)
{
    TempDir dir;
    TerrainFixtures::WriteClimateFile(dir.Path());
    ScopedProgramFolder program(dir.Path());
    ITURClimate climate;
    ASSERT_TRUE(climate.LoadClimate());
    const TerrainFixtures::ClimateFields fields = TerrainFixtures::DefaultClimateFields();

    // Rows and columns by the file's layout: temperature row (lat + 90) / 0.75, column
    // (lon + 180) / 0.75; rain rate the same with 0.125; N0 and dN row (90 - lat) / 1.5,
    // column lon / 1.5 with lon in 0..360. A row of -1 expects the map's pole value.
    const struct {
        const char* map;
        Lookup lookup;
        const LinearField& field;
        // Divisor from the stored unit to the answer: tenths give 10, thousandths 1000.
        double scale;
        // The answer expected on the pole row, used where row is -1.
        double pole;
        double lat;
        double lon;
        double row;
        double column;
    } cases[] = {
        {"temperature node", &ITURClimate::TemperatureAt, fields.temperatureTenthsK, 10, 257.915, -33.75, 151.5, 75, 442},
        {"temperature", &ITURClimate::TemperatureAt, fields.temperatureTenthsK, 10, 257.915, -33.5, 151.2, 56.5 / 0.75, 331.2 / 0.75},
        {"temperature 0..360", &ITURClimate::TemperatureAt, fields.temperatureTenthsK, 10, 257.915, -33.5, 331.2, 56.5 / 0.75, 151.2 / 0.75},
        {"temperature west", &ITURClimate::TemperatureAt, fields.temperatureTenthsK, 10, 257.915, -33.5, -28.8, 56.5 / 0.75, 151.2 / 0.75},
        {"temperature last column", &ITURClimate::TemperatureAt, fields.temperatureTenthsK, 10, 257.915, 10.0, 179.9, 100 / 0.75, 359.9 / 0.75},
        {"temperature at 180: column 0", &ITURClimate::TemperatureAt, fields.temperatureTenthsK, 10, 257.915, 10.0, 180.0, 100 / 0.75, 0},
        {"temperature south pole", &ITURClimate::TemperatureAt, fields.temperatureTenthsK, 10, 257.915, -90.0, -180.0, 0, 0},
        {"temperature past -90", &ITURClimate::TemperatureAt, fields.temperatureTenthsK, 10, 257.915, -95.0, -180.0, 0, 0},
        {"temperature north pole", &ITURClimate::TemperatureAt, fields.temperatureTenthsK, 10, 257.915, 90.0, 10.0, -1, 0},
        {"temperature past +90", &ITURClimate::TemperatureAt, fields.temperatureTenthsK, 10, 257.915, 1e300, 10.0, -1, 0},
        {"rain node", &ITURClimate::RainRateAt, fields.rainRateThousandthsMmH, 1000, 6.066, -33.75, 151.5, 450, 2652},
        {"rain", &ITURClimate::RainRateAt, fields.rainRateThousandthsMmH, 1000, 6.066, -33.5, 151.2, 452, 331.2 / 0.125},
        {"rain negative corner", &ITURClimate::RainRateAt, fields.rainRateThousandthsMmH, 1000, 6.066, -90.0, -180.0, 0, 0},
        {"rain past a turn", &ITURClimate::RainRateAt, fields.rainRateThousandthsMmH, 1000, 6.066, -33.5, 871.2, 452, 331.2 / 0.125},
        {"rain north pole", &ITURClimate::RainRateAt, fields.rainRateThousandthsMmH, 1000, 6.066, 90.0, 0.0, -1, 0},
        {"N0 node", &ITURClimate::RefractivityN0At, fields.n0ThousandthsN, 1000, 324.058, -33.0, 150.0, 82, 100},
        {"N0", &ITURClimate::RefractivityN0At, fields.n0ThousandthsN, 1000, 324.058, -33.5, 151.2, 123.5 / 1.5, 151.2 / 1.5},
        {"N0 west", &ITURClimate::RefractivityN0At, fields.n0ThousandthsN, 1000, 324.058, -33.5, -28.8, 123.5 / 1.5, 331.2 / 1.5},
        {"N0 last column", &ITURClimate::RefractivityN0At, fields.n0ThousandthsN, 1000, 324.058, -33.5, 359.9, 123.5 / 1.5, 359.9 / 1.5},
        {"N0 north pole", &ITURClimate::RefractivityN0At, fields.n0ThousandthsN, 1000, 324.058, 90.0, 0.0, 0, 0},
        {"N0 past +90", &ITURClimate::RefractivityN0At, fields.n0ThousandthsN, 1000, 324.058, 95.0, 0.0, 0, 0},
        {"N0 south pole", &ITURClimate::RefractivityN0At, fields.n0ThousandthsN, 1000, 324.058, -90.0, 0.0, -1, 0},
        {"N0 past -90", &ITURClimate::RefractivityN0At, fields.n0ThousandthsN, 1000, 324.058, -95.0, 0.0, -1, 0},
        {"dN", &ITURClimate::RefractivityGradientAt, fields.dNThousandthsN, 1000, 38.45, -33.5, 151.2, 123.5 / 1.5, 151.2 / 1.5},
        {"dN south pole", &ITURClimate::RefractivityGradientAt, fields.dNThousandthsN, 1000, 38.45, -90.0, 0.0, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.map);
        // Row -1 marks a case answered by the pole constant rather than by the field.
        const double expected = c.row < 0 ? c.pole : c.field.At(c.row, c.column) / c.scale;
        EXPECT_NEAR((climate.*c.lookup)(c.lat, c.lon), expected, Tolerance);
        // Every map answers NaN for a NaN latitude and for an infinite longitude.
        EXPECT_TRUE(std::isnan((climate.*c.lookup)(NaN, c.lon)));
        EXPECT_TRUE(std::isnan((climate.*c.lookup)(c.lat, std::numeric_limits<double>::infinity())));
    }
}

// Each plane k holds the linear field plus k times perPlane. The cases take VapourLevels' index 0
// as 0.1 %, 4 as 1 %, 5 as 2 %, 10 as 30 %, 11 as 50 %, 16 as 95 % and 17 as 99 %, with
// percentages clamped into 0.1..99.
TEST(ITURClimate, VapourIsLinearInTheLogarithmOfThePercentage)
{
    TempDir dir;
    TerrainFixtures::WriteVapourFile(dir.Path());
    ScopedProgramFolder program(dir.Path());
    ITURClimate climate;
    ASSERT_TRUE(climate.LoadVapour());
    // Loading vapour leaves the climate maps unloaded.
    EXPECT_FALSE(climate.IsClimateLoaded());
    const TerrainFixtures::VapourField vapour = TerrainFixtures::DefaultVapourField();
    // Plane k at a grid position (row (90 - lat) / 1.125, column lon / 1.125, lon 0..360).
    auto plane = [&](int k, double row, double column) { return vapour.gramsPerCubicMetre.At(row, column) + k * vapour.perPlane; };
    // Between levels L(i) and L(i + 1): V(i) + (ln p - ln L(i)) (V(i+1) - V(i)) / (ln L(i+1) - ln L(i)).
    auto between = [&](int k, double p, double row, double column) {
        const double low = VapourLevels[k];
        const double high = VapourLevels[k + 1];
        // The blend is linear in ln p: at 40 %, between 30 and 50, it lies (ln 40 - ln 30) / (ln
        // 50 - ln 30), about 0.563 of perPlane, above plane 10.
        return plane(k, row, column) + (std::log(p) - std::log(low)) * vapour.perPlane / (std::log(high) - std::log(low));
    };
    const double nodeRow = 123.75 / 1.125;  // latitude -33.75: row 110
    const double nodeColumn = 151.875 / 1.125; // column 135
    const double row = 123.5 / 1.125;       // latitude -33.5
    const double column = 151.2 / 1.125;
    const struct {
        const char* why;
        double lat;
        double lon;
        double p;
        double expected;
    } cases[] = {
        {"level 50 %: plane 11 alone", -33.75, 151.875, 50.0, plane(11, nodeRow, nodeColumn)},
        {"level 1 %: plane 4 alone", -33.5, 151.2, 1.0, plane(4, row, column)},
        {"99 %: plane 17", -33.5, 151.2, 99.0, plane(17, row, column)},
        {"150 % is taken as 99 %", -33.5, 151.2, 150.0, plane(17, row, column)},
        {"40 % between 30 and 50", -33.5, 151.2, 40.0, between(10, 40.0, row, column)},
        {"2.5 % between 2 and 3", -33.75, 151.875, 2.5, between(5, 2.5, nodeRow, nodeColumn)},
        {"96 % between 95 and 99", -33.5, 151.2, 96.0, between(16, 96.0, row, column)},
        {"0.1 % lies a hair below the single-precision level", -33.5, 151.2, 0.1, between(0, 0.1, row, column)},
        {"0.05 % is taken as 0.1 %", -33.5, 151.2, 0.05, between(0, 0.1, row, column)},
        {"longitude west of 0", -33.5, 151.2 - 360.0, 40.0, between(10, 40.0, row, column)},
        {"north pole row", 90.0, 151.2, 50.0, plane(11, 0, column)},
        {"past +90: the north row", 95.0, 151.2, 50.0, plane(11, 0, column)},
        {"south pole row: the sample, no column blend", -90.0, 151.2, 50.0, plane(11, 160, 134)},
        {"past -90: nothing", -90.5, 151.2, 50.0, 0.0},
        {"last column", -33.5, 359.9, 50.0, plane(11, row, 359.9 / 1.125)},
    };
    // The south pole is row 180 / 1.125 = 160 at column 134, the whole part of 151.2 / 1.125 =
    // 134.4, with no blend across columns. Past -90 the answer is 0, while past +90 the north row
    // 0 is used.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_NEAR(climate.VapourAt(c.lat, c.lon, c.p), c.expected, Tolerance);
    }
    // A NaN latitude or a NaN percentage gives NaN.
    EXPECT_TRUE(std::isnan(climate.VapourAt(NaN, 151.2, 50.0)));
    EXPECT_TRUE(std::isnan(climate.VapourAt(-33.5, 151.2, NaN)));
}

// Exactly latitude 0 gives 1013.25 hPa, while 0.001 already gets the low-band polynomial. Bands go
// by the latitude's size, each edge in the lower band: 22 is low, -33 and -45 are mid, -50 and -89
// are high. At sea level the mid band gives (1018.8627 + 1012.8186) / 2 = 1015.84065 and the high
// band (1010.8828 + 1008.0278) / 2 = 1009.4553.
TEST(ITURClimate, AtmosphericPressureBands)
{
    // ITU-R P.835 reference atmospheres: low latitude 1012.0306 - 109.0338 h + 3.6316 h^2;
    // mid and high latitude the mean of their winter and summer profiles.
    auto low = [](double h) { return 1012.0306 - 109.0338 * h + 3.6316 * h * h; };
    auto mid = [](double h) {
        return (1018.8627 - 124.2954 * h + 4.8307 * h * h + 1012.8186 - 111.5569 * h + 3.8646 * h * h) / 2;
    };
    auto high = [](double h) {
        return (1010.8828 - 122.2411 * h + 4.554 * h * h + 1008.0278 - 113.2494 * h + 3.9408 * h * h) / 2;
    };
    const struct {
        double lat;
        double hKm;
        double expected;
    } cases[] = {
        {0.0, 0.0, 1013.25},      // the standard sea-level pressure, not the formula's 1012.0306
        {-0.0, 0.0, 1013.25},
        {0.001, 0.0, 1012.0306},
        {0.0, 1e-9, low(1e-9)},
        {22.0, 0.0, 1012.0306},   // band edges belong to the lower band
        {22.0001, 0.0, 1015.84065},
        {-45.0, 0.0, 1015.84065},
        {45.0001, 0.0, 1009.4553},
        {-89.0, 0.0, 1009.4553},
        {0.0, 5.0, low(5.0)},
        {-33.0, 5.0, mid(5.0)},
        {60.0, 10.0, high(10.0)},
    };
    CapturingLog log;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lat << ", " << c.hKm);
        EXPECT_NEAR(ITURClimate::AtmosphericPressure(c.lat, c.hKm), c.expected, 1e-9); // hPa
    }
    EXPECT_TRUE(log.Messages().empty()) << "10 km is still valid";

    // Above 10 km: the warning, and still the band's polynomial.
    EXPECT_NEAR(ITURClimate::AtmosphericPressure(0.0, 12.0), low(12.0), 1e-9);
    // 10.04 km still warns; the message shows the altitude to one decimal as 10.0.
    EXPECT_NEAR(ITURClimate::AtmosphericPressure(-50.0, 10.04), high(10.04), 1e-9);
    EXPECT_EQ(log.Errors(),
              (std::vector<wxString>{"Warning:\nCurrent AtmosphericPressure function only valid for altitudes<10km.\n"
                                     "Function was called for altitude 12.0 km",
                                     "Warning:\nCurrent AtmosphericPressure function only valid for altitudes<10km.\n"
                                     "Function was called for altitude 10.0 km"}));
    // A NaN latitude gives NaN.
    EXPECT_TRUE(std::isnan(ITURClimate::AtmosphericPressure(NaN, 0.0)));

    // Within one run the same warning is raised once.
    log.Clear();
    // A RunWarnings keeps one copy of each warning text: the two 12 km calls share one message and
    // 11 km has its own, so two errors are logged.
    RunWarnings run;
    ITURClimate::AtmosphericPressure(0.0, 12.0, &run);
    ITURClimate::AtmosphericPressure(30.0, 12.0, &run);
    ITURClimate::AtmosphericPressure(30.0, 11.0, &run);
    EXPECT_EQ(log.Errors().size(), 2u);
}
