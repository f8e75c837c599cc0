#include "earth/ITURClimate.h"

#include "geo/GridCoordinates.h"
#include "earth/ITURDataFile.h"
#include "base/NumberText.h"
#include "base/RunWarnings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

ITURClimate GlobalITURClimate;

namespace {

// One row-major grid of the climate file. Rows run away from the first row's latitude
// (northward from -90, southward from +90); columns run eastward over 360 degrees.
struct ClimateMap {
    std::size_t offset;   // first byte in the file
    int rows;
    int columns;
    bool firstRowSouth;   // first row at latitude -90, else +90
    bool firstColumnWest; // first column at longitude -180, else 0
    double spacingDeg;
    int valueBytes;       // 2 (int16) or 4 (int32)
    double scale;         // stored value / scale = value in the map's unit
    double poleValue;     // the answer on the last row
    double notLoaded;     // the answer without the file
};

const double NaN = std::numeric_limits<double>::quiet_NaN();

constexpr int VapourRows = 161;
constexpr int VapourColumns = 321;
constexpr double VapourSpacingDeg = 1.125;

// Byte 0 to 58,321 hold a grid that no lookup reads.
const ClimateMap TemperatureMap = {58322, 241, 481, true, true, 0.75, 2, 10.0, 257.915, 0.0};
const ClimateMap RainRateMap = {290164, 1441, 2881, true, true, 0.125, 4, 1000.0, 6.066, 0.0};
const ClimateMap N0Map = {16896248, 121, 241, false, false, 1.5, 4, 1000.0, 324.058, 330.0};
const ClimateMap DNMap = {17012892, 121, 241, false, false, 1.5, 4, 1000.0, 38.45, 50.0};

// The bilinear value of a point in one map of the climate block (null when not loaded).
double Lookup(const unsigned char* climate, const ClimateMap& map, double lat, double lon)
{
    if (!climate)
        return map.notLoaded;
    if (!std::isfinite(lat) || !std::isfinite(lon))
        return NaN;
    const double t = map.firstRowSouth ? std::clamp(lat + 90.0, 0.0, 180.0) : std::max(90.0 - lat, 0.0);
    const double u = WrapTo360(map.firstColumnWest ? lon + 180.0 : lon);
    if (t >= 180.0)
        return map.poleValue;
    const double s = map.spacingDeg;
    // t < 180 and u < 360, but a quotient can still round up onto the last row or column;
    // clamping keeps the second row and column inside the map.
    const int r0 = std::min(static_cast<int>(std::floor(t / s)), map.rows - 2);
    const int c0 = std::min(static_cast<int>(std::floor(u / s)), map.columns - 2);
    const double fr = std::fmod(t, s) / s;
    const double fc = std::fmod(u, s) / s;
    const unsigned char* block = climate + map.offset;
    auto value = [&](int r, int c) {
        const unsigned char* p = block + (static_cast<std::size_t>(r) * map.columns + c) * map.valueBytes;
        const double stored = map.valueBytes == 2 ? ITURDataFile::Int16At(p) : ITURDataFile::Int32At(p);
        return stored / map.scale;
    };
    return BilinearBlend(value(r0, c0), value(r0 + 1, c0), value(r0, c0 + 1), value(r0 + 1, c0 + 1), fr, fc);
}

// Plane k of the (loaded) vapour block at a grid position: the sample itself on the south
// pole row or on a node, else the bilinear blend.
double VapourPlane(const unsigned char* vapour, int plane, int r0, int c0, double fr, double fc)
{
    auto value = [&](int r, int c) -> double {
        const std::size_t index = (static_cast<std::size_t>(plane) * VapourRows + r) * VapourColumns + c;
        return ITURDataFile::FloatAt(vapour + 4 * index);
    };
    if (r0 == VapourRows - 1 || (fr == 0.0 && fc == 0.0))
        return value(r0, c0);
    return BilinearBlend(value(r0, c0), value(r0 + 1, c0), value(r0, c0 + 1), value(r0 + 1, c0 + 1), fr, fc);
}

} // namespace

// Each block is dropped before its file is read, so old and new are never held together.
bool ITURClimate::LoadClimate()
{
    m_climate.reset();
    m_climate = ITURDataFile::Load(ClimateFileName, ClimateFileBytes);
    return IsClimateLoaded();
}

bool ITURClimate::LoadVapour()
{
    m_vapour.reset();
    m_vapour = ITURDataFile::Load(VapourFileName, VapourFileBytes);
    return IsVapourLoaded();
}

double ITURClimate::TemperatureAt(double lat, double lon) const
{
    return Lookup(m_climate.get(), TemperatureMap, lat, lon);
}

double ITURClimate::RainRateAt(double lat, double lon) const
{
    return Lookup(m_climate.get(), RainRateMap, lat, lon);
}

double ITURClimate::RefractivityN0At(double lat, double lon) const
{
    return Lookup(m_climate.get(), N0Map, lat, lon);
}

double ITURClimate::RefractivityGradientAt(double lat, double lon) const
{
    return Lookup(m_climate.get(), DNMap, lat, lon);
}

double ITURClimate::VapourAt(double lat, double lon, double p) const
{
    if (!IsVapourLoaded())
        return 0.0;
    if (!std::isfinite(lat) || !std::isfinite(lon) || std::isnan(p))
        return NaN;
    p = std::clamp(p, 0.1, 99.0);
    // The double 0.1 lies just below the single-precision level 0.1f, so p = 0.1 finds no
    // level at or below it and uses the first pair of planes.
    int level = 0;
    for (int k = 0; k < VapourLevelCount; ++k) {
        if (static_cast<double>(VapourLevels[k]) <= p)
            level = k;
    }
    const double t = std::max(90.0 - lat, 0.0);
    if (t > 180.0)
        return 0.0;
    const double u = WrapTo360(lon);
    // Rows 0..160 and columns 0..319 keep the second row (when used) and column in the map.
    const int r0 = std::min(static_cast<int>(std::floor(t / VapourSpacingDeg)), VapourRows - 1);
    const int c0 = std::min(static_cast<int>(std::floor(u / VapourSpacingDeg)), VapourColumns - 2);
    const double fr = std::fmod(t, VapourSpacingDeg) / VapourSpacingDeg;
    const double fc = std::fmod(u, VapourSpacingDeg) / VapourSpacingDeg;

    const double low = VapourPlane(m_vapour.get(), level, r0, c0, fr, fc);
    const double lowLevel = VapourLevels[level];
    if (level == VapourLevelCount - 1 || p == lowLevel)
        return low;
    const double high = VapourPlane(m_vapour.get(), level + 1, r0, c0, fr, fc);
    const double highLevel = VapourLevels[level + 1];
    return low + (std::log(p) - std::log(lowLevel)) * (high - low) / (std::log(highLevel) - std::log(lowLevel));
}

double ITURClimate::AtmosphericPressure(double lat, double hKm, RunWarnings* warnings)
{
    if (std::isnan(lat))
        return NaN;
    if (lat == 0.0 && hKm == 0.0)
        return 1013.25;
    if (hKm > 10.0) {
        RunWarnings::LogError(warnings, CFormat("Warning:\nCurrent AtmosphericPressure function only valid for "
                                                "altitudes<10km.\nFunction was called for altitude %3.1f km",
                                                hKm));
    }
    const double h = hKm;
    const double a = std::fabs(lat);
    if (a <= 22.0)
        return 1012.0306 - 109.0338 * h + 3.6316 * h * h;
    if (a <= 45.0) {
        const double winter = 1018.8627 - 124.2954 * h + 4.8307 * h * h;
        const double summer = 1012.8186 - 111.5569 * h + 3.8646 * h * h;
        return (winter + summer) / 2.0;
    }
    const double winter = 1010.8828 - 122.2411 * h + 4.554 * h * h;
    const double summer = 1008.0278 - 113.2494 * h + 3.9408 * h * h;
    return (winter + summer) / 2.0;
}
