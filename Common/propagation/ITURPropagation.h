// Specific attenuation of oxygen and water vapour by the line-by-line method of
// Recommendation ITU-R P.676-13 Annex 1, and the reference antenna pattern of
// Recommendation ITU-R F.699.
//
// Notation. P.676-13 Annex 1: f frequency (GHz), T temperature (K), P total barometric
// pressure (hPa), rho water-vapour density (g/m3), e = rho T / 216.7 water-vapour partial
// pressure (hPa), p = P - e dry-air pressure (hPa), theta = 300 / T; a1..a6 and b1..b6 the
// line coefficients of Tables 1 and 2. F.699: phi off-axis angle (degrees), D antenna
// diameter (m), lambda = 0.3 / f wavelength (m), Gmax boresight gain (dBi), G1 gain of the
// first sidelobe (dBi), phim end of the main lobe, phir start of the sidelobe law.
#pragma once

class RunWarnings;

inline constexpr int OxygenLineCount = 44;
inline constexpr int WaterVapourLineCount = 35;

// P.676-13 Annex 1 Table 1, in the table's order: f0 (GHz), a1, a2, a3, a4, a5, a6.
extern const double OxygenLines[OxygenLineCount][7];
// P.676-13 Annex 1 Table 2, in the table's order: f0 (GHz), b1, b2, b3, b4, b5, b6.
extern const double WaterVapourLines[WaterVapourLineCount][7];

// Stateless: the functions may run on any number of threads at once (a RunWarnings passed
// to them belongs to the calling thread).
class ITURPropagation {
public:
    virtual ~ITURPropagation() = default;

    // The highest frequency the line tables of the gas sums cover, GHz.
    static constexpr double HighestGasFreqGHz = 1000.0;

    // Oxygen (dry air) specific attenuation gamma_o in dB/km, P.676-13 Annex 1 §1: the 44
    // oxygen lines plus the dry continuum. pressureHPa is the total pressure P (what P.835
    // and the climate maps give); the dry pressure p = P - e of the line strengths is
    // derived here. Line widths leave out the Zeeman widening, which moves results by less
    // than 0.005 % up to 10 km. Valid 1 to 1000 GHz; above 1000 GHz the value is
    // still returned after the warning "...not valid above 1000GHz..." (once per run when
    // warnings is given). 0 at f = 0 and without dry air. NaN when T <= 0, rho < 0, P < e,
    // f < 0 or an argument is NaN or infinite.
    static double SpecAttenuationDryAir(double tempK, double pressureHPa, double freqGHz, double vapourDensity,
                                        RunWarnings* warnings = nullptr);
    // Water-vapour specific attenuation gamma_w in dB/km, P.676-13 Annex 1 §1: the 35
    // water-vapour lines; arguments, pressure, range, warning and NaN cases as for
    // SpecAttenuationDryAir. Line widths leave out the Doppler widening, which moves results
    // by about 0.08 % up to 10 km. 0 at f = 0 and for rho = 0.
    static double SpecAttenuationWaterVapour(double tempK, double pressureHPa, double freqGHz, double vapourDensity,
                                             RunWarnings* warnings = nullptr);

    // Gain in dBi of the F.699 reference pattern at an off-axis angle in degrees (a negative
    // angle counts as its magnitude; 0 gives Gmax). D/lambda is D f / 0.3 for D > 0, else
    // derived from the gain, 10^((Gmax - 7.7) / 20). Main lobe to phim, then G1, then the
    // sidelobe laws: up to 70 GHz with the far sidelobe from 48 degrees, 70 to 86 GHz from
    // 120 degrees, 0.1 to 1 GHz with the far sidelobe from 144.5 (D/lambda)^-0.2 degrees.
    // Below 0.1 GHz, above 86 GHz, and from 0.1 to 1 GHz with D/lambda <= 0.63 or
    // Gmax <= 3.7 dBi it raises "No off-axis calcs for this case yet!!..." through the
    // toolkit's error log (once per run when warnings is given) and returns 0.
    // Beyond F.699: G1 is limited to Gmax (a dish size given with a small or no gain), and
    // outside the main lobe the gain never exceeds G1, so never Gmax (the same case, and
    // antennas under D/lambda = 2.1, whose far-sidelobe level lies above G1). Never NaN: an
    // argument that is NaN or infinite, or a D/lambda that is not a finite positive number,
    // gives 0 without a message.
    static double OffAxisGain(double offAxisDeg, double diameterM, double maxGainDBi, double freqGHz,
                              RunWarnings* warnings = nullptr);
};
