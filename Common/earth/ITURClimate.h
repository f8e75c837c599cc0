// The ITU-R radio-climate maps and the reference-atmosphere pressure.
// "Climate2018.dat" holds the annual mean surface temperature (ITU-R P.1510), the rain
// rate exceeded for 0.01 % of an average year (ITU-R P.837), the sea-level surface
// refractivity N0 and the refractivity lapse rate dN of the lowest km (ITU-R P.453);
// "WVapour2017.dat" the surface water-vapour density exceeded for the percentages of
// VapourLevels (ITU-R P.836). Both are read from the folders ITURDataFile searches and
// kept in memory as raw blocks (17.1 MB and 11.2 MB) that each lookup indexes directly.
// Every lookup takes latitude and longitude in degrees, the longitude in -180..180 or
// 0..360 or any other turn (reduced modulo 360). Rows are clamped to each map, so no
// coordinate reads outside it.
// Thread safety: load on one thread before sharing; once loaded the object is read-only
// and any number of threads may query it at the same time. Cannot be copied, only moved.
#pragma once

#include <cstddef>
#include <memory>

class RunWarnings;

// The exceedance percentages of the 18 water-vapour planes, in plane order (single
// precision, as the levels are compared and interpolated).
inline constexpr int VapourLevelCount = 18;
inline constexpr float VapourLevels[VapourLevelCount] = {0.1f, 0.2f, 0.3f, 0.5f, 1.0f,  2.0f,  3.0f,  5.0f,  10.0f,
                                                         20.0f, 30.0f, 50.0f, 60.0f, 70.0f, 80.0f, 90.0f, 95.0f, 99.0f};

class ITURClimate {
public:
    // The exact file sizes; a shorter file is refused, further bytes are ignored.
    static constexpr std::size_t ClimateFileBytes = 17129536;
    static constexpr std::size_t VapourFileBytes = 11163096;
    static constexpr const char* ClimateFileName = "Climate2018.dat";
    static constexpr const char* VapourFileName = "WVapour2017.dat";

    ITURClimate() = default;
    ITURClimate(const ITURClimate&) = delete;
    ITURClimate& operator=(const ITURClimate&) = delete;
    ITURClimate(ITURClimate&&) noexcept = default;
    ITURClimate& operator=(ITURClimate&&) noexcept = default;

    // Each drops its block, then reads its file (ITURDataFile::Load: the program folder,
    // then the per-user data folder); returns whether the block is loaded afterwards. A missing,
    // unopenable or short file is reported once through the toolkit's error log.
    bool LoadClimate();
    bool LoadVapour();
    bool IsClimateLoaded() const { return m_climate != nullptr; }
    bool IsVapourLoaded() const { return m_vapour != nullptr; }

    // Bilinear lookups in the climate file. Each returns its default when the climate file
    // is not loaded, its map's pole value on the map's last row, and NaN for NaN or
    // infinite coordinates.
    // Annual mean surface temperature in kelvin; default 0, 257.915 at latitude +90.
    double TemperatureAt(double lat, double lon) const;
    // Rain rate exceeded for 0.01 % of the time in mm/h; default 0, 6.066 at latitude +90.
    double RainRateAt(double lat, double lon) const;
    // Sea-level surface refractivity N0 in N-units; default 330, 324.058 at latitude -90.
    double RefractivityN0At(double lat, double lon) const;
    // Refractivity lapse rate dN of the lowest km in N-units; default 50, 38.45 at -90.
    double RefractivityGradientAt(double lat, double lon) const;

    // Surface water-vapour density in g/m3 exceeded for p % of the time: p is clamped to
    // 0.1 .. 99; between two levels the value is linear in ln p (ITU-R P.836). 0 when the
    // vapour file is not loaded and south of -90; NaN for NaN or infinite arguments.
    double VapourAt(double lat, double lon, double p) const;

    // Pressure in hPa at height hKm above sea level from the reference atmospheres of
    // ITU-R P.835 (low latitudes up to |lat| 22; mid latitudes up to 45 and high latitudes
    // beyond, each the mean of its summer and winter profiles), exactly 1013.25 at
    // latitude 0 and height 0. Valid up to 10 km: above that it raises the warning
    // "Warning:\nCurrent AtmosphericPressure function only valid for altitudes<10km.\n
    // Function was called for altitude %3.1f km" through the toolkit's error log (once per
    // run when warnings is given) and still returns the polynomial value. NaN for a NaN
    // latitude.
    static double AtmosphericPressure(double lat, double hKm, RunWarnings* warnings = nullptr);

private:
    std::unique_ptr<unsigned char[]> m_climate;
    std::unique_ptr<unsigned char[]> m_vapour;
};

// The climate maps the terrain profile reads (climate file only): loaded once by the first
// PathProfile, kept until exit.
extern ITURClimate GlobalITURClimate;
