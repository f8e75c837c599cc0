/*
 * Computes the gas specific attenuation from the P.676 line tables, and the F.699 off-axis antenna
 * gain. Both gas functions first pass their inputs through MakeAir, which rejects unphysical
 * values and derives the shared Air state. Each then adds up, over every table row, the line
 * strength times the LineShape factor, and scales the total by 0.182 f; the oxygen sum also adds
 * the dry continuum. OffAxisGain stands apart: it screens the frequency and D/lambda, returns the
 * main-lobe parabola inside phim, and otherwise picks a sidelobe law by band and D/lambda before
 * capping it at G1.
 */
#include "propagation/ITURPropagation.h"

#include "base/Maths.h"
#include "base/NumberText.h"
#include "base/RunWarnings.h"

#include <algorithm>
#include <cmath>
#include <limits>

// Each row is one oxygen line: column 0 is the centre frequency f0 in GHz and columns 1 to 6 are
// a1..a6, which SpecAttenuationDryAir reads by index from every row.
const double OxygenLines[OxygenLineCount][7] = {
    {50.474214, 0.975, 9.651, 6.69, 0.0, 2.566, 6.85},
    {50.987745, 2.529, 8.653, 7.17, 0.0, 2.246, 6.8},
    {51.50336, 6.193, 7.709, 7.64, 0.0, 1.947, 6.729},
    {52.021429, 14.32, 6.819, 8.11, 0.0, 1.667, 6.64},
    {52.542418, 31.24, 5.983, 8.58, 0.0, 1.388, 6.526},
    {53.066934, 64.29, 5.201, 9.06, 0.0, 1.349, 6.206},
    {53.595775, 124.6, 4.474, 9.55, 0.0, 2.227, 5.085},
    {54.130025, 227.3, 3.8, 9.96, 0.0, 3.17, 3.75},
    {54.67118, 389.7, 3.182, 10.37, 0.0, 3.558, 2.654},
    {55.221384, 627.1, 2.618, 10.89, 0.0, 2.56, 2.952},
    {55.783815, 945.3, 2.109, 11.34, 0.0, -1.172, 6.135},
    {56.264774, 543.4, 0.014, 17.03, 0.0, 3.525, -0.978},
    {56.363399, 1331.8, 1.654, 11.89, 0.0, -2.378, 6.547},
    {56.968211, 1746.6, 1.255, 12.23, 0.0, -3.545, 6.451},
    {57.612486, 2120.1, 0.91, 12.62, 0.0, -5.416, 6.056},
    {58.323877, 2363.7, 0.621, 12.95, 0.0, -1.932, 0.436},
    {58.446588, 1442.1, 0.083, 14.91, 0.0, 6.768, -1.273},
    {59.164204, 2379.9, 0.387, 13.53, 0.0, -6.561, 2.309},
    {59.590983, 2090.7, 0.207, 14.08, 0.0, 6.957, -0.776},
    {60.306056, 2103.4, 0.207, 14.15, 0.0, -6.395, 0.699},
    {60.434778, 2438.0, 0.386, 13.39, 0.0, 6.342, -2.825},
    {61.150562, 2479.5, 0.621, 12.92, 0.0, 1.014, -0.584},
    {61.800158, 2275.9, 0.91, 12.63, 0.0, 5.014, -6.619},
    {62.41122, 1915.4, 1.255, 12.17, 0.0, 3.029, -6.759},
    {62.486253, 1503.0, 0.083, 15.13, 0.0, -4.499, 0.844},
    {62.997984, 1490.2, 1.654, 11.74, 0.0, 1.856, -6.675},
    {63.568526, 1078.0, 2.108, 11.34, 0.0, 0.658, -6.139},
    {64.127775, 728.7, 2.617, 10.88, 0.0, -3.036, -2.895},
    {64.67891, 461.3, 3.181, 10.38, 0.0, -3.968, -2.59},
    {65.224078, 274.0, 3.8, 9.96, 0.0, -3.528, -3.68},
    {65.764779, 153.0, 4.473, 9.55, 0.0, -2.548, -5.002},
    {66.302096, 80.4, 5.2, 9.06, 0.0, -1.66, -6.091},
    {66.836834, 39.8, 5.982, 8.58, 0.0, -1.68, -6.393},
    {67.369601, 18.56, 6.818, 8.11, 0.0, -1.956, -6.475},
    {67.900868, 8.172, 7.708, 7.64, 0.0, -2.216, -6.545},
    {68.431006, 3.397, 8.652, 7.17, 0.0, -2.492, -6.6},
    {68.960312, 1.334, 9.65, 6.69, 0.0, -2.773, -6.65},
    {118.750334, 940.3, 0.01, 16.64, 0.0, -0.439, 0.079},
    {368.498246, 67.4, 0.048, 16.4, 0.0, 0.0, 0.0},
    {424.76302, 637.7, 0.044, 16.4, 0.0, 0.0, 0.0},
    {487.249273, 237.4, 0.049, 16.0, 0.0, 0.0, 0.0},
    {715.392902, 98.1, 0.145, 16.0, 0.0, 0.0, 0.0},
    {773.83949, 572.3, 0.141, 16.2, 0.0, 0.0, 0.0},
    {834.145546, 183.1, 0.145, 14.7, 0.0, 0.0, 0.0},
};

// The rows are laid out as in the oxygen table, with b1..b6 after f0; in the width, column 4 (b4)
// is a power of theta that multiplies p, and column 5 (b5) scales e.
const double WaterVapourLines[WaterVapourLineCount][7] = {
    {22.23508, 0.1079, 2.144, 26.38, 0.76, 5.087, 1.0},
    {67.80396, 0.0011, 8.732, 28.58, 0.69, 4.93, 0.82},
    {119.99594, 0.0007, 8.353, 29.48, 0.7, 4.78, 0.79},
    {183.310087, 2.273, 0.668, 29.06, 0.77, 5.022, 0.85},
    {321.22563, 0.047, 6.179, 24.04, 0.67, 4.398, 0.54},
    {325.152888, 1.514, 1.541, 28.23, 0.64, 4.893, 0.74},
    {336.227764, 0.001, 9.825, 26.93, 0.69, 4.74, 0.61},
    {380.197353, 11.67, 1.048, 28.11, 0.54, 5.063, 0.89},
    {390.134508, 0.0045, 7.347, 21.52, 0.63, 4.81, 0.55},
    {437.346667, 0.0632, 5.048, 18.45, 0.6, 4.23, 0.48},
    {439.150807, 0.9098, 3.595, 20.07, 0.63, 4.483, 0.52},
    {443.018343, 0.192, 5.048, 15.55, 0.6, 5.083, 0.5},
    {448.001085, 10.41, 1.405, 25.64, 0.66, 5.028, 0.67},
    {470.888999, 0.3254, 3.597, 21.34, 0.66, 4.506, 0.65},
    {474.689092, 1.26, 2.379, 23.2, 0.65, 4.804, 0.64},
    {488.490108, 0.2529, 2.852, 25.86, 0.69, 5.201, 0.72},
    {503.568532, 0.0372, 6.731, 16.12, 0.61, 3.98, 0.43},
    {504.482692, 0.0124, 6.731, 16.12, 0.61, 4.01, 0.45},
    {547.67644, 0.9785, 0.158, 26.0, 0.7, 4.5, 1.0},
    {552.02096, 0.184, 0.158, 26.0, 0.7, 4.5, 1.0},
    {556.935985, 497.0, 0.159, 30.86, 0.69, 4.552, 1.0},
    {620.700807, 5.015, 2.391, 24.38, 0.71, 4.856, 0.68},
    {645.766085, 0.0067, 8.633, 18.0, 0.6, 4.0, 0.5},
    {658.00528, 0.2732, 7.816, 32.1, 0.69, 4.14, 1.0},
    {752.033113, 243.4, 0.396, 30.86, 0.68, 4.352, 0.84},
    {841.051732, 0.0134, 8.177, 15.9, 0.33, 5.76, 0.45},
    {859.965698, 0.1325, 8.055, 30.6, 0.68, 4.09, 0.84},
    {899.303175, 0.0547, 7.914, 29.85, 0.68, 4.53, 0.9},
    {902.611085, 0.0386, 8.429, 28.65, 0.7, 5.1, 0.95},
    {906.205957, 0.1836, 5.11, 24.08, 0.7, 4.7, 0.53},
    {916.171582, 8.4, 1.441, 26.73, 0.7, 5.15, 0.78},
    {923.112692, 0.0079, 10.293, 29.0, 0.7, 5.0, 0.8},
    {970.315022, 9.009, 1.919, 25.5, 0.64, 4.94, 0.67},
    {987.926764, 134.6, 0.257, 29.85, 0.68, 4.55, 0.9},
    {1780.0, 17506.0, 0.952, 196.3, 2.0, 24.15, 5.0},
};

namespace {

// Returned by the gas sums for inputs outside the physical domain, so a caller can tell a failure
// from a genuine zero attenuation.
constexpr double NotANumber = std::numeric_limits<double>::quiet_NaN();

// The state of the air that both gas sums share (notation at the top of the header).
struct Air {
    // theta = 300 / T, without units; it is 1 at T = 300 K, where every exp(a2 (1 - theta)) factor
    // is also 1.
    double theta;
    // The log of theta, kept so that each power theta^x below becomes exp(x lnTheta), with one log
    // per call.
    double lnTheta;
    // Dry-air pressure p = P - e in hPa, never negative once MakeAir returns true.
    double p;
    // Water-vapour partial pressure e in hPa, never negative once MakeAir returns true.
    double e;
};

// Warns (naming the sum) above the frequency range of the line tables. False outside the
// physical domain: the sums would give NaN or a meaningless number there.
bool MakeAir(const char* sumName, double tempK, double pressureHPa, double freqGHz, double vapourDensity,
             RunWarnings* warnings, Air& air)
{
    // The warning comes before the domain checks and does not stop the calculation, so a frequency
    // above 1000 GHz is reported even when the call then returns NaN.
    if (freqGHz > ITURPropagation::HighestGasFreqGHz)
        RunWarnings::LogError(warnings, CFormat("Warning: Current %s calculation is not valid above 1000GHz.\n\n"
                                                "Reference Rec. P.676-13 (2022) Annex 1\nYour frequency: %3.1f GHz\n",
                                                sumName, freqGHz));
    // The negated conjunction also rejects NaN, which every ordered comparison below would let
    // through.
    if (!(std::isfinite(tempK) && std::isfinite(pressureHPa) && std::isfinite(freqGHz) && std::isfinite(vapourDensity)))
        return false;
    // f = 0 is accepted; the sums then give 0, because every term carries a factor f.
    if (tempK <= 0.0 || vapourDensity < 0.0 || freqGHz < 0.0)
        return false;
    // For example, rho = 7.5 g/m3 at T = 288.15 K gives e = 7.5 * 288.15 / 216.7, about 9.97 hPa.
    air.e = vapourDensity * tempK / 216.7;
    air.p = pressureHPa - air.e;
    // A vapour pressure above the total pressure leaves no dry-air pressure, so it is rejected; p
    // = 0 passes and each sum handles it.
    if (air.p < 0.0)
        return false;
    air.theta = 300.0 / tempK;
    air.lnTheta = std::log(air.theta);
    return true;
}

// Line shape factor F of a line at f0 with width and interference correction delta.
double LineShape(double freqGHz, double f0, double width, double delta)
{
    // The shape adds the resonance at f0 to its mirror at -f0; at a line centre, below is 0 and
    // only width squared remains in that denominator.
    const double below = f0 - freqGHz;
    const double above = f0 + freqGHz;
    const double width2 = width * width;
    return freqGHz / f0
           * ((width - delta * below) / (below * below + width2) + (width - delta * above) / (above * above + width2));
}

} // namespace

double ITURPropagation::SpecAttenuationDryAir(double tempK, double pressureHPa, double freqGHz, double vapourDensity,
                                              RunWarnings* warnings)
{
    Air air;
    if (!MakeAir("SpecAttenuationDryAir", tempK, pressureHPa, freqGHz, vapourDensity, warnings, air))
        return NotANumber;
    // Every oxygen term is proportional to p; without dry air the widths below would be 0
    // and a frequency on a line centre would give 0 / 0.
    if (air.p == 0.0)
        return 0.0;
    // theta cubed is the temperature power in every oxygen line strength.
    const double theta3 = air.theta * air.theta * air.theta;
    // (p + e) theta^0.8 is shared by each interference correction delta and by the continuum width
    // dw.
    const double pressureTheta08 = (air.p + air.e) * std::exp(0.8 * air.lnTheta);
    double sum = 0.0;
    // Each step of the loop over the 2-D array yields a pointer to one row of seven values, with
    // line[0] being f0.
    for (const double* line : OxygenLines) {
        // S = a1 1e-7 p theta^3 exp(a2 (1 - theta)); at T = 300 K this is just a1 1e-7 p.
        const double strength = line[1] * 1e-7 * air.p * theta3 * std::exp(line[2] * (1.0 - air.theta));
        // a4 is 0 in every row of the table, so the dry-pressure term is always p theta^0.8.
        const double width = line[3] * 1e-4 * (air.p * std::exp((0.8 - line[4]) * air.lnTheta) + 1.1 * air.e * air.theta);
        // The last six rows have a5 = a6 = 0, so those lines get no interference correction.
        const double delta = (line[5] + line[6] * air.theta) * 1e-4 * pressureTheta08;
        sum += strength * LineShape(freqGHz, line[0], width, delta);
    }
    // dw = 5.6e-4 (p + e) theta^0.8 is the width of the continuum; f / dw is computed once for its
    // squared term.
    const double dw = 5.6e-4 * pressureTheta08;
    const double fOverDw = freqGHz / dw;
    // f^1.5 is written as f times sqrt(f), and theta^1.5 as exp(1.5 lnTheta).
    const double continuum =
        freqGHz * air.p * air.theta * air.theta
        * (6.14e-5 / (dw * (1.0 + fOverDw * fOverDw))
           + 1.4e-12 * air.p * std::exp(1.5 * air.lnTheta) / (1.0 + 1.9e-5 * freqGHz * std::sqrt(freqGHz)));
    // 0.182 f scales the summed line and continuum terms to dB/km; at f = 0 the product is 0
    // whatever the sum is.
    return 0.182 * freqGHz * (sum + continuum);
}

double ITURPropagation::SpecAttenuationWaterVapour(double tempK, double pressureHPa, double freqGHz,
                                                   double vapourDensity, RunWarnings* warnings)
{
    Air air;
    if (!MakeAir("SpecAttenuationWaterVapour", tempK, pressureHPa, freqGHz, vapourDensity, warnings, air))
        return NotANumber;
    // Every line strength is proportional to e (dry air: no absorption, and no 0 / 0 at a
    // line centre from zero widths).
    if (air.e == 0.0)
        return 0.0;
    // This factor, 0.1 e theta^3.5, is shared by every water-vapour strength; each line multiplies
    // it by b1 exp(b2 (1 - theta)).
    const double strengthFactor = 0.1 * air.e * std::exp(3.5 * air.lnTheta);
    double sum = 0.0;
    for (const double* line : WaterVapourLines) {
        const double strength = line[1] * strengthFactor * std::exp(line[2] * (1.0 - air.theta));
        // Width = b3 1e-4 (p theta^b4 + b5 e theta^b6); there is no interference term here, so
        // LineShape receives delta 0.
        const double width =
            line[3] * 1e-4 * (air.p * std::exp(line[4] * air.lnTheta) + line[5] * air.e * std::exp(line[6] * air.lnTheta));
        sum += strength * LineShape(freqGHz, line[0], width, 0.0);
    }
    // The same scaling as the oxygen sum, with no continuum term added.
    return 0.182 * freqGHz * sum;
}

double ITURPropagation::OffAxisGain(double offAxisDeg, double diameterM, double maxGainDBi, double freqGHz,
                                    RunWarnings* warnings)
{
    // Non-finite arguments return 0 before any check that logs a message, so they stay silent,
    // unlike the frequency rejections below.
    if (!(std::isfinite(offAxisDeg) && std::isfinite(diameterM) && std::isfinite(maxGainDBi) && std::isfinite(freqGHz)))
        return 0.0;
    if (freqGHz < 0.1) {
        RunWarnings::LogError(warnings, "No off-axis calcs for this case yet!!\nFrequency < 100MHz.");
        return 0.0;
    }
    if (freqGHz > 86.0) {
        RunWarnings::LogError(warnings, "No off-axis calcs for this case yet!!\nFrequency > 86GHz.");
        return 0.0;
    }
    // D = 1.2 m at 12 GHz gives lambda = 0.025 m and D/lambda = 48; with no diameter, Gmax = 41.7
    // dBi gives 10^1.7, about 50.1.
    const double dOverLambda = diameterM > 0.0 ? diameterM / (0.3 / freqGHz) : Pow10((maxGainDBi - 7.7) / 20.0);
    // Between 0.1 and 1 GHz the pattern needs both D/lambda above 0.63 and Gmax above 3.7 dBi;
    // failing either gives the message and 0.
    if (freqGHz < 1.0 && !(dOverLambda > 0.63 && maxGainDBi > 3.7)) {
        RunWarnings::LogError(warnings, "No off-axis calcs for this case yet!!\nFrequency < 1GHz, and gain<3.7dBi.");
        return 0.0;
    }
    // A gain of several thousand dB overflows the derived D/lambda, and its logarithm below
    // would then make infinite gains.
    if (!(std::isfinite(dOverLambda) && dOverLambda > 0.0))
        return 0.0;

    const double phi = std::fabs(offAxisDeg);
    const double logDOverLambda = std::log10(dOverLambda);
    // A register dish size with a small or missing gain puts G1 above Gmax; limited, the
    // main lobe shrinks to nothing instead of its width becoming the root of a negative.
    const double g1 = std::min(2.0 + 15.0 * logDOverLambda, maxGainDBi);
    // With the numbers above, phim = 20/48 * sqrt(14.5), about 1.59 degrees; when G1 equals Gmax,
    // phim is 0 and the main lobe has no width.
    const double phiM = 20.0 / dOverLambda * std::sqrt(maxGainDBi - g1);
    if (phi < phiM) {
        const double x = dOverLambda * phi;
        // Gmax - 2.5e-3 (D/lambda phi)^2 equals G1 exactly at phi = phim, so the main lobe joins
        // the G1 plateau without a step.
        return maxGainDBi - 0.0025 * x * x;
    }
    // Each sidelobe boundary is above 0 for a finite positive D/lambda, so log10(phi) below
    // never sees phi = 0.
    double law;
    // Below 1 GHz the pattern is flat at G1 to 100/(D/lambda), then falls as 25 log phi, then is
    // flat beyond 144.5 (D/lambda)^-0.2 degrees.
    if (freqGHz < 1.0) {
        if (phi < 100.0 / dOverLambda)
            law = g1;
        else if (phi < 144.5 * std::pow(dOverLambda, -0.2))
            law = 52.0 - 10.0 * logDOverLambda - 25.0 * std::log10(phi);
        else
            law = -2.0 - 5.0 * logDOverLambda;
    } else {
        const bool upTo70 = freqGHz <= 70.0;
        // The far sidelobe begins at 48 degrees up to 70 GHz, and at 120 degrees from 70 to 86
        // GHz.
        const double farSidelobeDeg = upTo70 ? 48.0 : 120.0;
        if (dOverLambda > 100.0) {
            // For large antennas the falling law starts at 15.85 (D/lambda)^-0.6; D/lambda = 200
            // puts that start at about 0.66 degrees.
            if (phi < 15.85 * std::pow(dOverLambda, -0.6))
                law = g1;
            else if (phi < farSidelobeDeg)
                law = 32.0 - 25.0 * std::log10(phi);
            else
                law = upTo70 ? -10.0 : -20.0;
        } else {
            // G1 holds to 100/(D/lambda), 2.08 degrees for D/lambda = 48; there the far level 10 -
            // 10 log10(48), about -6.8 dBi, matches the falling law at 48 degrees.
            if (phi < 100.0 / dOverLambda)
                law = g1;
            else if (phi < farSidelobeDeg)
                law = 52.0 - 10.0 * logDOverLambda - 25.0 * std::log10(phi);
            else
                law = (upTo70 ? 10.0 : 0.0) - 10.0 * logDOverLambda;
        }
    }
    // The sidelobe laws follow D/lambda alone: with G1 limited to Gmax they would rise above
    // the boresight gain just outside the main lobe, and below D/lambda = 2.1 (gains under
    // 14 dBi) the far sidelobe 10 - 10 log(D/lambda) lies above G1, a back lobe stronger
    // than the first sidelobe.
    return std::min(law, g1);
}
