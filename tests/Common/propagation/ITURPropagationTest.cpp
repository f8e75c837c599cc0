// Gaseous attenuation is checked against the published line tables (tests/data, copied
// from Recommendation ITU-R P.676-13 Annex 1 Tables 1 and 2), against an independent
// long-double transcription of the Annex 1 equations that takes the Recommendation's own
// inputs (dry pressure p and vapour pressure e), and against the older approximate
// formulas of P.676. The antenna pattern is checked region by region against the laws of
// Recommendation ITU-R F.699.
#include "propagation/ITURPropagation.h"
#include "base/NumberText.h"
#include "base/RunWarnings.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

using TestSupport::CapturingLog;

namespace {

using LineRow = std::array<double, 7>;

std::string DataFile(const char* name)
{
    const char* root = std::getenv("HALVORIX_SOURCE_DIR");
    return std::string(root ? root : ".") + "/tests/data/" + name;
}

// Rows of a published line table (header line dropped); every field must parse.
std::vector<LineRow> LoadLineTable(const char* name)
{
    std::vector<LineRow> rows;
    std::ifstream in(DataFile(name));
    EXPECT_TRUE(in.good()) << "cannot open " << DataFile(name) << " (is HALVORIX_SOURCE_DIR set?)";
    std::string line;
    std::getline(in, line);
    int lineNumber = 1;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        LineRow row{};
        size_t start = 0;
        for (size_t column = 0; column < row.size(); ++column) {
            const size_t comma = line.find(',', start);
            const std::string field = line.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            EXPECT_TRUE(ParseDecimal(std::string_view(field), row[column]))
                << name << " line " << lineNumber << " field " << column + 1 << ": '" << field << "'";
            EXPECT_EQ(comma == std::string::npos, column + 1 == row.size()) << name << " line " << lineNumber;
            start = comma == std::string::npos ? line.size() : comma + 1;
        }
        rows.push_back(row);
    }
    return rows;
}

const std::vector<LineRow>& PublishedOxygen()
{
    static const std::vector<LineRow> rows = LoadLineTable("P676-13-oxygen-lines.csv");
    return rows;
}

const std::vector<LineRow>& PublishedWaterVapour()
{
    static const std::vector<LineRow> rows = LoadLineTable("P676-13-water-vapour-lines.csv");
    return rows;
}

using Real = long double;

Real LineShape(Real f, Real f0, Real width, Real delta)
{
    return f / f0
           * ((width - delta * (f0 - f)) / ((f0 - f) * (f0 - f) + width * width)
              + (width - delta * (f0 + f)) / ((f0 + f) * (f0 + f) + width * width));
}

// P.676-13 Annex 1 §1 transcribed term by term from the published tables, with the
// Recommendation's inputs: dry pressure p and water-vapour pressure e (hPa). With
// fullWidths the Zeeman (oxygen) and Doppler (water vapour) widening terms are included.
Real ReferenceOxygen(Real f, Real p, Real e, Real tempK, bool fullWidths = false)
{
    const Real theta = 300.0L / tempK;
    Real sum = 0;
    for (const LineRow& r : PublishedOxygen()) {
        const Real s = r[1] * 1e-7L * p * std::pow(theta, 3.0L) * std::exp(r[2] * (1.0L - theta));
        Real width = r[3] * 1e-4L * (p * std::pow(theta, 0.8L - r[4]) + 1.1L * e * theta);
        if (fullWidths)
            width = std::sqrt(width * width + 2.25e-6L);
        const Real delta = (r[5] + r[6] * theta) * 1e-4L * (p + e) * std::pow(theta, 0.8L);
        sum += s * LineShape(f, r[0], width, delta);
    }
    const Real d = 5.6e-4L * (p + e) * std::pow(theta, 0.8L);
    const Real continuum = f * p * theta * theta
                           * (6.14e-5L / (d * (1.0L + (f / d) * (f / d)))
                              + 1.4e-12L * p * std::pow(theta, 1.5L) / (1.0L + 1.9e-5L * std::pow(f, 1.5L)));
    return 0.1820L * f * (sum + continuum);
}

Real ReferenceWaterVapour(Real f, Real p, Real e, Real tempK, bool fullWidths = false)
{
    const Real theta = 300.0L / tempK;
    Real sum = 0;
    for (const LineRow& r : PublishedWaterVapour()) {
        const Real s = r[1] * 1e-1L * e * std::pow(theta, 3.5L) * std::exp(r[2] * (1.0L - theta));
        Real width = r[3] * 1e-4L * (p * std::pow(theta, r[4]) + r[5] * e * std::pow(theta, r[6]));
        if (fullWidths)
            width = 0.535L * width + std::sqrt(0.217L * width * width + 2.1316e-12L * r[0] * r[0] / theta);
        sum += s * LineShape(f, r[0], width, 0.0L);
    }
    return 0.1820L * f * sum;
}

struct Atmosphere {
    const char* name;
    double tempK;
    double dryHPa;
    double vapourDensity;
};

// Conditions of the path-loss use (288.15 K, sea level and inland heights, the densities
// 3 and 7.5 .. 10 g/m3) plus a cold high one and a dry one.
const Atmosphere Atmospheres[] = {
    {"sea level, 7.5 g/m3", 288.15, 1013.25, 7.5},
    {"sea level, 10 g/m3", 288.15, 1013.25, 10.0},
    {"1.5 km, 3 g/m3", 288.15, 845.0, 3.0},
    {"10 km, cold", 223.25, 264.4, 0.05},
    {"tropical", 303.15, 1010.0, 20.0},
    {"dry", 288.15, 1013.25, 0.0},
};

const double Frequencies[] = {1.0, 4.0, 10.0, 22.23508, 30.0, 50.0, 56.264774, 60.0, 60.306056, 70.0,
                              118.750334, 183.310087, 325.0, 556.935985, 752.0, 999.0};

} // namespace

TEST(ITURPropagation, LineTablesEqualPublishedTables)
{
    const struct {
        const char* file;
        const std::vector<LineRow>& published;
        const double (*table)[7];
        int count;
    } tables[] = {
        {"oxygen", PublishedOxygen(), OxygenLines, OxygenLineCount},
        {"water vapour", PublishedWaterVapour(), WaterVapourLines, WaterVapourLineCount},
    };
    EXPECT_EQ(OxygenLineCount, 44);
    EXPECT_EQ(WaterVapourLineCount, 35);
    for (const auto& t : tables) {
        SCOPED_TRACE(t.file);
        ASSERT_EQ(t.published.size(), static_cast<size_t>(t.count));
        for (int row = 0; row < t.count; ++row) {
            for (int column = 0; column < 7; ++column)
                EXPECT_EQ(t.table[row][column], t.published[row][column]) << "row " << row + 1 << " column " << column + 1;
        }
    }
}

// The functions take total pressure P and must use p = P - e; the reference takes p and e
// directly, so treating P as the dry pressure (a 1 to 2 % error) would fail here.
TEST(ITURPropagation, SpecificAttenuationMatchesIndependentLineSum)
{
    for (const Atmosphere& a : Atmospheres) {
        const double e = a.vapourDensity * a.tempK / 216.7;
        const double total = a.dryHPa + e;
        for (double f : Frequencies) {
            SCOPED_TRACE(std::string(a.name) + CFormatUTF8(", %.6f GHz", f));
            const double dry = ITURPropagation::SpecAttenuationDryAir(a.tempK, total, f, a.vapourDensity);
            const double wet = ITURPropagation::SpecAttenuationWaterVapour(a.tempK, total, f, a.vapourDensity);
            const double refDry = static_cast<double>(ReferenceOxygen(f, a.dryHPa, e, a.tempK));
            const double refWet = static_cast<double>(ReferenceWaterVapour(f, a.dryHPa, e, a.tempK));
            // Only rounding separates the two sums of up to 44 terms.
            EXPECT_NEAR(dry, refDry, 1e-11 * refDry);
            EXPECT_NEAR(wet, refWet, 1e-11 * refWet);
            EXPECT_GT(dry, 0.0);
            if (a.vapourDensity > 0)
                EXPECT_GT(wet, 0.0);
            else
                EXPECT_EQ(wet, 0.0);
        }
    }
}

// The line widths leave out the Zeeman and Doppler widening; up to 10 km that moves the
// oxygen result by less than 0.005 % and the water-vapour result by about 0.08 % (the Doppler
// form widens every line by the factor 0.535 + sqrt(0.217)).
TEST(ITURPropagation, OmittedWideningStaysSmall)
{
    for (const Atmosphere& a : Atmospheres) {
        const double e = a.vapourDensity * a.tempK / 216.7;
        for (double f : Frequencies) {
            SCOPED_TRACE(std::string(a.name) + CFormatUTF8(", %.6f GHz", f));
            const double dry = ITURPropagation::SpecAttenuationDryAir(a.tempK, a.dryHPa + e, f, a.vapourDensity);
            const double wet = ITURPropagation::SpecAttenuationWaterVapour(a.tempK, a.dryHPa + e, f, a.vapourDensity);
            const double fullDry = static_cast<double>(ReferenceOxygen(f, a.dryHPa, e, a.tempK, true));
            const double fullWet = static_cast<double>(ReferenceWaterVapour(f, a.dryHPa, e, a.tempK, true));
            EXPECT_NEAR(dry, fullDry, 0.00005 * fullDry);
            EXPECT_NEAR(wet, fullWet, 0.001 * fullWet);
        }
    }
}

// Standard atmosphere (1013.25 hPa total, 15 °C, 7.5 g/m3) against the approximate
// formulas of Recommendation ITU-R P.676-10 Annex 2 (eq. 22a for oxygen below 54 GHz,
// eq. 23a for water vapour), which reproduce the line-by-line values within a few percent
// there: 0.0127 dB/km of oxygen and 0.179 dB/km of water vapour at 22.235 GHz, about
// 15 dB/km of oxygen at 60 GHz (P.676 Figure 1).
TEST(ITURPropagation, StandardAtmosphereAgreesWithPublishedApproximations)
{
    const auto oxygenApprox = [](double f) {
        return (7.2 / (f * f + 0.34) + 0.62 / (std::pow(54.0 - f, 1.16) + 0.83)) * f * f * 1e-3;
    };
    const auto waterApprox = [](double f) {
        const double rho = 7.5;
        const double eta1 = 0.955 + 0.006 * rho;
        const double eta2 = 0.735 + 0.0353 * rho;
        const auto g = [f](double fi) { return 1.0 + std::pow((f - fi) / (f + fi), 2.0); };
        const auto sq = [](double x) { return x * x; };
        const double sum = 3.98 * eta1 / (sq(f - 22.235) + 9.42 * eta1 * eta1) * g(22.0)
                           + 11.96 * eta1 / (sq(f - 183.31) + 11.14 * eta1 * eta1)
                           + 0.081 * eta1 / (sq(f - 321.226) + 6.29 * eta1 * eta1)
                           + 3.66 * eta1 / (sq(f - 325.153) + 9.22 * eta1 * eta1) + 25.37 * eta1 / sq(f - 380.0)
                           + 17.4 * eta1 / sq(f - 448.0) + 844.6 * eta1 / sq(f - 557.0) * g(557.0)
                           + 290.0 * eta1 / sq(f - 752.0) * g(752.0) + 8.3328e4 * eta2 / sq(f - 1780.0) * g(1780.0);
        return sum * f * f * rho * 1e-4;
    };
    const double tempK = 288.0;
    const double total = 1013.25;
    for (double f : {1.0, 4.0, 10.0, 15.0, 22.23508, 30.0, 40.0, 50.0}) {
        SCOPED_TRACE(CFormatUTF8("oxygen %.3f GHz", f));
        EXPECT_NEAR(ITURPropagation::SpecAttenuationDryAir(tempK, total, f, 7.5), oxygenApprox(f), 0.05 * oxygenApprox(f));
    }
    for (double f : {22.23508, 183.310087}) {
        SCOPED_TRACE(CFormatUTF8("water vapour %.3f GHz", f));
        EXPECT_NEAR(ITURPropagation::SpecAttenuationWaterVapour(tempK, total, f, 7.5), waterApprox(f),
                    0.03 * waterApprox(f));
    }
    EXPECT_NEAR(ITURPropagation::SpecAttenuationDryAir(288.15, total, 60.0, 7.5), 15.0, 1.0);
}

TEST(ITURPropagation, GasDomainEdges)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double e75 = 7.5 * 288.15 / 216.7;
    const struct {
        const char* name;
        double tempK, pressure, f, rho;
        bool isNaN;
        double dry, wet; // -1: a positive finite value
    } cases[] = {
        {"zero frequency", 288.15, 1013.25, 0.0, 7.5, false, 0.0, 0.0},
        {"no vapour", 288.15, 1013.25, 22.23508, 0.0, false, -1, 0.0},
        {"no dry air (P = e)", 288.15, e75, 60.0, 7.5, false, 0.0, -1},
        {"vacuum", 288.15, 0.0, 60.306056, 0.0, false, 0.0, 0.0},
        {"on the 118.75 GHz line", 288.15, 1013.25, 118.750334, 7.5, false, -1, -1},
        {"on the 987.9 GHz line", 288.15, 1013.25, 987.926764, 7.5, false, -1, -1},
        {"zero temperature", 0.0, 1013.25, 10.0, 7.5, true, 0, 0},
        {"negative temperature", -10.0, 1013.25, 10.0, 7.5, true, 0, 0},
        {"negative density", 288.15, 1013.25, 10.0, -1.0, true, 0, 0},
        {"total below vapour pressure", 288.15, 5.0, 10.0, 7.5, true, 0, 0},
        {"negative frequency", 288.15, 1013.25, -10.0, 7.5, true, 0, 0},
        {"NaN frequency", 288.15, 1013.25, nan, 7.5, true, 0, 0},
        {"NaN pressure", 288.15, nan, 10.0, 7.5, true, 0, 0},
        {"infinite temperature", inf, 1013.25, 10.0, 7.5, true, 0, 0},
        {"infinite density", 288.15, 1013.25, 10.0, inf, true, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CapturingLog log;
        const double dry = ITURPropagation::SpecAttenuationDryAir(c.tempK, c.pressure, c.f, c.rho);
        const double wet = ITURPropagation::SpecAttenuationWaterVapour(c.tempK, c.pressure, c.f, c.rho);
        if (c.isNaN) {
            EXPECT_TRUE(std::isnan(dry)) << dry;
            EXPECT_TRUE(std::isnan(wet)) << wet;
            continue;
        }
        for (const auto& [value, expected] : {std::pair{dry, c.dry}, std::pair{wet, c.wet}}) {
            if (expected < 0) {
                EXPECT_TRUE(std::isfinite(value) && value > 0) << value;
            } else {
                EXPECT_EQ(value, expected);
            }
        }
        EXPECT_TRUE(log.Messages().empty());
    }
}

TEST(ITURPropagation, AboveOneThousandGigahertzWarnsAndStillReturnsTheValue)
{
    // The frequency in the text keeps its '.' under a decimal-comma locale (when installed).
    const TestSupport::ScopedLocale commaLocale("de_DE.UTF-8");
    const double e = 7.5 * 288.15 / 216.7;
    {
        CapturingLog log;
        const double dry = ITURPropagation::SpecAttenuationDryAir(288.15, 1013.25, 1200.0, 7.5);
        const double wet = ITURPropagation::SpecAttenuationWaterVapour(288.15, 1013.25, 1200.0, 7.5);
        EXPECT_NEAR(dry, static_cast<double>(ReferenceOxygen(1200.0, 1013.25 - e, e, 288.15)), 1e-11 * dry);
        EXPECT_NEAR(wet, static_cast<double>(ReferenceWaterVapour(1200.0, 1013.25 - e, e, 288.15)), 1e-11 * wet);
        const std::vector<wxString> errors = log.Errors();
        ASSERT_EQ(errors.size(), 2u);
        EXPECT_EQ(errors[0], "Warning: Current SpecAttenuationDryAir calculation is not valid above 1000GHz.\n\n"
                             "Reference Rec. P.676-13 (2022) Annex 1\nYour frequency: 1200.0 GHz\n");
        EXPECT_EQ(errors[1], "Warning: Current SpecAttenuationWaterVapour calculation is not valid above 1000GHz.\n\n"
                             "Reference Rec. P.676-13 (2022) Annex 1\nYour frequency: 1200.0 GHz\n");
    }
    {
        // 1000 GHz itself is in range.
        CapturingLog log;
        ITURPropagation::SpecAttenuationDryAir(288.15, 1013.25, 1000.0, 7.5);
        ITURPropagation::SpecAttenuationWaterVapour(288.15, 1013.25, 1000.0, 7.5);
        EXPECT_TRUE(log.Messages().empty());
    }
    {
        // A run raises each distinct text once: a second frequency is a new text.
        CapturingLog log;
        RunWarnings run;
        for (int i = 0; i < 100; ++i) {
            ITURPropagation::SpecAttenuationDryAir(288.15, 1013.25, 1200.0, 7.5, &run);
            ITURPropagation::SpecAttenuationWaterVapour(288.15, 1013.25, 1200.0, 7.5, &run);
        }
        ITURPropagation::SpecAttenuationDryAir(288.15, 1013.25, 1500.04, 7.5, &run);
        const std::vector<wxString> errors = log.Errors();
        ASSERT_EQ(errors.size(), 3u);
        EXPECT_TRUE(errors[2].EndsWith("Your frequency: 1500.0 GHz\n")) << errors[2];
    }
}

namespace {

double Gain(double phi, double diameterM, double maxGain, double f)
{
    return ITURPropagation::OffAxisGain(phi, diameterM, maxGain, f);
}

double Log(double x)
{
    return std::log10(x);
}

// A pattern: the antenna, and what F.699 gives for it in closed form.
struct Antenna {
    const char* name;
    double diameterM;
    double maxGain;
    double f;
    double dOverLambda;
};

// Gmax = 20 log(D/lambda) + 7.7 (F.699's relation between size and gain) unless a row says
// otherwise.
const Antenna Dish10GHz = {"6 m at 10 GHz", 6.0, 20 * std::log10(200.0) + 7.7, 10.0, 200.0};
const Antenna Dish80GHz = {"0.6 m at 80 GHz", 0.6, 20 * std::log10(160.0) + 7.7, 80.0, 160.0};
const Antenna Small10GHz = {"1.2 m at 10 GHz", 1.2, 20 * std::log10(40.0) + 7.7, 10.0, 40.0};
const Antenna Small80GHz = {"0.15 m at 80 GHz", 0.15, 20 * std::log10(40.0) + 7.7, 80.0, 40.0};
const Antenna Yagi500MHz = {"3 m at 500 MHz", 3.0, 20 * std::log10(5.0) + 7.7, 0.5, 5.0};

struct Boundary {
    const Antenna* antenna;
    const char* name;
    double phi;      // the boundary angle
    double atPhi;    // the gain just past the boundary (the boundary belongs to the outer region)
    double step;     // the published laws' own mismatch at the boundary
};

} // namespace

// Every region boundary of the pattern: the gain on the boundary is the outer law's, and
// the inner law meets it within the step the Recommendation's rounded constants leave
// (15.85 for 10^1.2, 144.5 for 10^2.16, and 48 or 120 degrees against the constant far
// sidelobe).
TEST(ITURPropagation, AntennaPatternRegionBoundaries)
{
    const auto g1 = [](const Antenna& a) { return 2.0 + 15.0 * Log(a.dOverLambda); };
    const auto phiM = [&](const Antenna& a) { return 20.0 / a.dOverLambda * std::sqrt(a.maxGain - g1(a)); };
    const auto phiR = [](const Antenna& a) { return 15.85 * std::pow(a.dOverLambda, -0.6); };
    const Boundary boundaries[] = {
        {&Dish10GHz, "phi_m", phiM(Dish10GHz), g1(Dish10GHz), 1e-9},
        {&Dish10GHz, "phi_r", phiR(Dish10GHz), 32.0 - 25.0 * Log(phiR(Dish10GHz)), 1e-3},
        {&Dish10GHz, "48 degrees", 48.0, -10.0, 0.035},
        {&Dish80GHz, "phi_m", phiM(Dish80GHz), g1(Dish80GHz), 1e-9},
        {&Dish80GHz, "phi_r", phiR(Dish80GHz), 32.0 - 25.0 * Log(phiR(Dish80GHz)), 1e-3},
        {&Dish80GHz, "120 degrees", 120.0, -20.0, 0.025},
        {&Small10GHz, "phi_m", phiM(Small10GHz), g1(Small10GHz), 1e-9},
        {&Small10GHz, "100 / (D/lambda)", 2.5, 52.0 - 10.0 * Log(40.0) - 25.0 * Log(2.5), 1e-9},
        {&Small10GHz, "48 degrees", 48.0, 10.0 - 10.0 * Log(40.0), 0.035},
        {&Small80GHz, "100 / (D/lambda)", 2.5, 52.0 - 10.0 * Log(40.0) - 25.0 * Log(2.5), 1e-9},
        {&Small80GHz, "120 degrees", 120.0, -10.0 * Log(40.0), 0.025},
        {&Yagi500MHz, "phi_m", phiM(Yagi500MHz), g1(Yagi500MHz), 1e-9},
        {&Yagi500MHz, "100 / (D/lambda)", 20.0, 52.0 - 10.0 * Log(5.0) - 25.0 * Log(20.0), 1e-9},
        {&Yagi500MHz, "144.5 (D/lambda)^-0.2", 144.5 * std::pow(5.0, -0.2), -2.0 - 5.0 * Log(5.0), 4e-3},
    };
    for (const Boundary& b : boundaries) {
        const Antenna& a = *b.antenna;
        SCOPED_TRACE(std::string(a.name) + ", " + b.name);
        const double nudge = b.phi * 1e-12;
        EXPECT_NEAR(Gain(b.phi + nudge, a.diameterM, a.maxGain, a.f), b.atPhi, 1e-9);
        EXPECT_NEAR(Gain(b.phi - nudge, a.diameterM, a.maxGain, a.f), b.atPhi, b.step);
    }
}

TEST(ITURPropagation, AntennaPatternValues)
{
    const double g1Dish = 2.0 + 15.0 * Log(200.0);
    const double g1Small = 2.0 + 15.0 * Log(40.0);
    const struct {
        const Antenna* antenna;
        double phi;
        double expected;
    } cases[] = {
        {&Dish10GHz, 0.0, Dish10GHz.maxGain},
        {&Dish10GHz, 0.2, Dish10GHz.maxGain - 0.0025 * 40.0 * 40.0},
        {&Dish10GHz, 0.5, g1Dish},
        {&Dish10GHz, 10.0, 32.0 - 25.0},
        {&Dish10GHz, 100.0, -10.0},
        {&Dish10GHz, 180.0, -10.0}, // the value the design states for D/lambda = 200 at 10 GHz
        {&Dish80GHz, 100.0, 32.0 - 50.0},
        {&Dish80GHz, 180.0, -20.0},
        {&Small10GHz, 1.0, Small10GHz.maxGain - 0.0025 * 1600.0},
        {&Small10GHz, 2.0, g1Small},
        {&Small10GHz, 10.0, 52.0 - 10.0 * Log(40.0) - 25.0},
        {&Small10GHz, 180.0, 10.0 - 10.0 * Log(40.0)},
        {&Small80GHz, 180.0, -10.0 * Log(40.0)},
        {&Yagi500MHz, 0.0, Yagi500MHz.maxGain},
        {&Yagi500MHz, 15.0, 2.0 + 15.0 * Log(5.0)},
        {&Yagi500MHz, 50.0, 52.0 - 10.0 * Log(5.0) - 25.0 * Log(50.0)},
        {&Yagi500MHz, 180.0, -2.0 - 5.0 * Log(5.0)},
    };
    for (const auto& c : cases) {
        const Antenna& a = *c.antenna;
        SCOPED_TRACE(std::string(a.name) + CFormatUTF8(" at %g degrees", c.phi));
        EXPECT_NEAR(Gain(c.phi, a.diameterM, a.maxGain, a.f), c.expected, 1e-9);
        // A negative off-axis angle is its magnitude.
        EXPECT_EQ(Gain(-c.phi, a.diameterM, a.maxGain, a.f), Gain(c.phi, a.diameterM, a.maxGain, a.f));
    }
}

// Frequencies at the edges of each law's range, and the cases the pattern does not cover.
TEST(ITURPropagation, AntennaPatternFrequencyRanges)
{
    const wxString below100MHz = "No off-axis calcs for this case yet!!\nFrequency < 100MHz.";
    const wxString above86GHz = "No off-axis calcs for this case yet!!\nFrequency > 86GHz.";
    const wxString smallUhf = "No off-axis calcs for this case yet!!\nFrequency < 1GHz, and gain<3.7dBi.";
    const struct {
        const char* name;
        double phi, diameterM, maxGain, f;
        double expected;
        const wxString* message;
    } cases[] = {
        {"0.05 GHz", 0.0, 3.0, 20.0, 0.05, 0.0, &below100MHz},
        {"just below 0.1 GHz", 0.0, 3.0, 20.0, 0.0999, 0.0, &below100MHz},
        {"0.1 GHz", 0.0, 3.0, 20.0, 0.1, 20.0, nullptr},
        {"UHF, gain 3.7 dBi", 0.0, 0.0, 3.7, 0.5, 0.0, &smallUhf},
        {"UHF, D/lambda 0.625", 0.0, 0.375, 20.0, 0.5, 0.0, &smallUhf},
        {"UHF, D/lambda 0.65", 0.0, 0.39, 20.0, 0.5, 20.0, nullptr},
        {"just below 1 GHz, gain 3 dBi", 0.0, 3.0, 3.0, 0.999, 0.0, &smallUhf},
        {"1 GHz, gain 3 dBi", 0.0, 3.0, 3.0, 1.0, 3.0, nullptr},
        {"70 GHz uses the 48 degree law", 100.0, 1.0, 55.0, 70.0, -10.0, nullptr},
        {"above 70 GHz the 120 degree law", 100.0, 1.0, 55.0, 70.001, 32.0 - 50.0, nullptr},
        {"86 GHz", 180.0, 1.0, 55.0, 86.0, -20.0, nullptr},
        {"above 86 GHz", 0.0, 1.0, 55.0, 86.001, 0.0, &above86GHz},
        {"above 86 GHz off axis", 30.0, 1.0, 55.0, 94.0, 0.0, &above86GHz},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CapturingLog log;
        EXPECT_NEAR(Gain(c.phi, c.diameterM, c.maxGain, c.f), c.expected, 1e-9);
        const std::vector<wxString> errors = log.Errors();
        if (c.message) {
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_EQ(errors[0], *c.message);
        } else {
            EXPECT_TRUE(log.Messages().empty());
        }
    }
}

// Without a size the antenna is derived from its gain, D/lambda = 10^((Gmax - 7.7) / 20):
// the same pattern as the dish of that size.
TEST(ITURPropagation, AntennaPatternFromGainAlone)
{
    for (const double f : {0.4, 7.0, 38.0, 80.0}) {
        for (const double maxGain : {12.0, 30.0, 38.0, 47.7, 52.0}) {
            const double dOverLambda = std::pow(10.0, (maxGain - 7.7) / 20.0);
            const double diameter = dOverLambda * 0.3 / f;
            for (const double phi : {0.0, 0.3, 1.0, 2.0, 5.0, 20.0, 47.0, 60.0, 119.0, 121.0, 180.0}) {
                SCOPED_TRACE(CFormatUTF8("%g GHz, %g dBi, %g degrees", f, maxGain, phi));
                const double fromGain = Gain(phi, 0.0, maxGain, f);
                // Pow10 works with ln 10 in single precision, which puts the derived
                // D/lambda 5e-8 (relative) apart: a few 1e-6 dB.
                EXPECT_NEAR(fromGain, Gain(phi, diameter, maxGain, f), 1e-5);
                EXPECT_EQ(Gain(phi, -1.0, maxGain, f), fromGain);
            }
        }
    }
}

// A dish size with a small or missing gain (common in the register) puts G1 above Gmax:
// the main-lobe width was the root of a negative number, so every angle fell through to
// the sidelobe laws and 0 degrees gave an infinite gain. G1 is now limited to Gmax and no
// angle gains more than the boresight.
TEST(ITURPropagation, AntennaPatternWithGainBelowFirstSidelobe)
{
    const double sidelobe = 52.0 - 10.0 * Log(60.0); // 1.8 m at 10 GHz: D/lambda = 60
    const struct {
        double phi, maxGain, expected;
    } cases[] = {
        {0.0, 0.0, 0.0},
        {1.0, 0.0, 0.0},  // the sidelobe law alone would give 34 dBi here
        {10.0, 0.0, 0.0},
        {30.0, 0.0, sidelobe - 25.0 * Log(30.0)},
        {60.0, 0.0, 10.0 - 10.0 * Log(60.0)},
        {0.0, 20.0, 20.0},
        {3.0, 20.0, 20.0},
        {180.0, 20.0, 10.0 - 10.0 * Log(60.0)},
        {0.0, -15.0, -15.0},
        {180.0, -15.0, -15.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(CFormatUTF8("Gmax %g dBi at %g degrees", c.maxGain, c.phi));
        EXPECT_NEAR(Gain(c.phi, 1.8, c.maxGain, 10.0), c.expected, 1e-9);
    }
}

// Below D/lambda = 2.1 (a gain under 14 dBi with no size) the far-sidelobe level
// 10 - 10 log(D/lambda) lies above G1: a 10 dBi panel got an 8.9 dBi back lobe. Outside
// the main lobe the gain stays at or below G1.
TEST(ITURPropagation, AntennaPatternOfSmallAntennas)
{
    const struct {
        double maxGain, f, phi;
    } cases[] = {
        {10.0, 2.0, 60.0}, {10.0, 2.0, 180.0}, {7.7, 2.0, 120.0}, {12.0, 30.0, 100.0}, {5.0, 10.0, 90.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(CFormatUTF8("%g dBi at %g GHz, %g degrees", c.maxGain, c.f, c.phi));
        const double g1 = 2.0 + 15.0 * (c.maxGain - 7.7) / 20.0;
        EXPECT_NEAR(Gain(c.phi, 0.0, c.maxGain, c.f), g1, 1e-6);
    }
}

// Over a sweep of antennas (consistent or not with their size) and angles the gain is
// finite, never above max(Gmax, 0), and does not rise with the angle beyond the published
// 0.035 dB steps.
TEST(ITURPropagation, AntennaPatternIsFiniteAndFallsOffAxis)
{
    for (const double f : {0.1, 0.5, 1.0, 10.0, 70.0, 80.0, 86.0}) {
        for (const double diameter : {-1.0, 0.0, 0.3, 1.2, 3.0, 30.0}) {
            for (const double maxGain : {-20.0, 0.0, 3.7, 10.0, 30.0, 50.0, 65.0}) {
                SCOPED_TRACE(CFormatUTF8("%g GHz, %g m, %g dBi", f, diameter, maxGain));
                CapturingLog quiet;
                RunWarnings run;
                double previous = std::numeric_limits<double>::infinity();
                for (double phi = 0.0; phi <= 180.0; phi += 0.01) {
                    const double gain = ITURPropagation::OffAxisGain(phi, diameter, maxGain, f, &run);
                    ASSERT_TRUE(std::isfinite(gain)) << phi;
                    ASSERT_LE(gain, std::max(maxGain, 0.0)) << phi;
                    ASSERT_LE(gain, previous + 0.035) << phi;
                    previous = gain;
                }
            }
        }
    }
}

TEST(ITURPropagation, AntennaPatternNeverReturnsNaN)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* name;
        double phi, diameterM, maxGain, f;
    } cases[] = {
        {"NaN angle", nan, 3.0, 40.0, 10.0},
        {"NaN size", 1.0, nan, 40.0, 10.0},
        {"NaN gain", 0.0, 3.0, nan, 10.0},
        {"NaN frequency", 0.0, 3.0, 40.0, nan},
        {"infinite angle", inf, 3.0, 40.0, 10.0},
        {"infinite size", 0.0, inf, 40.0, 10.0},
        {"gain -inf", 0.0, 0.0, -inf, 10.0},
        {"gain so large that D/lambda overflows", 0.0, 0.0, 1e5, 10.0},
        {"gain so small that D/lambda is 0", 0.0, 0.0, -1e5, 10.0},
        {"enormous dish", 0.0, 1e306, 40.0, 10.0},
        {"enormous angle", 1e300, 3.0, 40.0, 10.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CapturingLog quiet;
        EXPECT_TRUE(std::isfinite(Gain(c.phi, c.diameterM, c.maxGain, c.f)));
    }
}

// Each antenna case is raised once per run, not once per grid point.
TEST(ITURPropagation, AntennaWarningsOncePerRun)
{
    CapturingLog log;
    RunWarnings run;
    for (int point = 0; point < 1000; ++point) {
        ITURPropagation::OffAxisGain(point * 0.1, 3.0, 40.0, 0.05, &run);
        ITURPropagation::OffAxisGain(point * 0.1, 3.0, 40.0, 94.0, &run);
        ITURPropagation::OffAxisGain(point * 0.1, 0.0, 2.0, 0.4, &run);
        ITURPropagation::OffAxisGain(point * 0.1, 3.0, 40.0, 10.0, &run);
    }
    const std::vector<wxString> errors = log.Errors();
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0], "No off-axis calcs for this case yet!!\nFrequency < 100MHz.");
    EXPECT_EQ(errors[1], "No off-axis calcs for this case yet!!\nFrequency > 86GHz.");
    EXPECT_EQ(errors[2], "No off-axis calcs for this case yet!!\nFrequency < 1GHz, and gain<3.7dBi.");
    // Without a run every call raises.
    log.Clear();
    ITURPropagation::OffAxisGain(0.0, 3.0, 40.0, 0.05);
    ITURPropagation::OffAxisGain(0.0, 3.0, 40.0, 0.05);
    EXPECT_EQ(log.Errors().size(), 2u);
}
