// The clear-air basic transmission loss of a terrain profile, Recommendation ITU-R P.452
// (the delta-Bullington diffraction model and the slope-based interpolation factor Fj).
// This program's choices within it: no clutter losses, no hydrometeor scatter, N0 and dN
// from the maps at the path midpoint, gases from P.676 at 288.15 K and the P.835 pressure,
// horizon angles through the arc tangent, beta_dft = 1 with the larger polarisation
// factor, free-space distance from the two ground heights.
//
// Notation (P.452): points i = 0 .. n - 1 at di km from the Tx with heights hi m; d path
// length km; htg, hrg antenna heights above ground, hts = h0 + htg and hrs = hn-1 + hrg
// above sea level (m); ae median effective earth radius km; lambda wavelength m; f GHz; p %
// of time; angles in mrad; log decimal, ln natural. Interior points lie strictly between
// the ends (0 < di < d): a contour crossing at an end would divide by a zero distance.
#include "propagation/PathProfile.h"

#include "earth/ITURClimate.h"
#include "propagation/ITURPropagation.h"
#include "earth/ITURTopo.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double Pi = 3.14159265358979323846;
// Effective earth radius exceeded for beta0 % of the time, km.
constexpr double RadiusBeta = 19113.0;
constexpr double GasTemperatureK = 288.15;
constexpr double TroposcatterVapourDensity = 3.0;
constexpr double LandPermittivity = 22.0;
constexpr double LandConductivity = 0.003;
constexpr double SeaPermittivity = 80.0;
constexpr double SeaConductivity = 5.0;
// A co-sited transmitter (a grid point on a site) must not give an infinite loss.
constexpr double ShortestPathKm = 0.001;
constexpr double ShortestPercent = 0.001;
constexpr double MedianPercent = 50.0;
// Heights above this count as inland even at the coast (P.452 zone A2 ends at 100 m).
constexpr double CoastalHeightLimit = 100.0;
// The stored value of a maximum over no interior point.
constexpr double NoInteriorValue = -999.0;

// The largest value seen and where it was first seen; a maximum over nothing is unset.
// A fixed start value would be wrong here: slopes and angles of steep terrain fall below
// any such start (a 100 m drop over 50 m is -2000 m/km).
struct Maximum {
    double value = -std::numeric_limits<double>::infinity();
    size_t index = 0;
    bool set = false;

    void Take(double candidate, size_t at)
    {
        if (!set || candidate > value) {
            value = candidate;
            index = at;
            set = true;
        }
    }
    double ValueOr(double none) const { return set ? value : none; }
};

// I(x) of P.452 Attachment 3: the inverse complementary cumulative normal distribution.
double InverseCumulativeNormal(double x)
{
    x = std::clamp(x, 0.000001, 0.5);
    const double t = std::sqrt(-2.0 * std::log(x));
    return t - ((0.010328 * t + 0.802853) * t + 2.515516698) / (((0.001308 * t + 0.189269) * t + 1.432788) * t + 1.0);
}

// Fi of P.452 (41a): 0 at 50 %, 1 up to beta0, the normal-law ratio between.
double InterpolationFactor(double p, double beta0)
{
    if (p >= MedianPercent)
        return 0.0;
    if (p <= beta0)
        return 1.0;
    return InverseCumulativeNormal(p / 100.0) / InverseCumulativeNormal(beta0 / 100.0);
}

// tau of P.452 (3a) from the longest inland section dlm.
double Tau(double dlm)
{
    return 1.0 - std::exp(-0.000412 * std::pow(dlm, 2.41));
}

// eta ln(exp(a / eta) + exp(b / eta)) without overflow of the exponentials.
double SmoothMaximum(double a, double b, double eta)
{
    const double high = std::max(a, b);
    const double low = std::min(a, b);
    return high + eta * std::log1p(std::exp((low - high) / eta));
}

// F(X) of P.452 (29f).
double DistanceTerm(double x)
{
    return x >= 1.6 ? 11.0 + 10.0 * std::log10(x) - 17.6 * x : -20.0 * std::log10(x) - 5.6488 * std::pow(x, 1.425);
}

// G(Y) of P.452 (29g), never below 2 + 20 log K. Y = 0 (a terminal on the surface) gives
// that floor.
double HeightGain(double y, double k)
{
    const double gain =
        y > 2.0 ? 17.6 * std::sqrt(y - 1.1) - 5.0 * std::log10(y - 1.1) - 8.0 : 20.0 * std::log10(y + 0.1 * y * y * y);
    return std::max(gain, 2.0 + 20.0 * std::log10(k));
}

} // namespace

double PathProfile::LossPathLength() const
{
    return std::max(m_pathLength, ShortestPathKm);
}

double PathProfile::CalcPathLoss(double freqGHz, double txGainDBi, double rxGainDBi, double txHeightM, double rxHeightM,
                                 double percentTime, RunWarnings* warnings)
{
    if (size() < 2)
        return std::numeric_limits<double>::quiet_NaN();
    // Below 0.001 % P.452 is not defined; at 0 the loss would be infinite.
    m_loss.p = std::clamp(percentTime, ShortestPercent, LossHighestPercent);
    m_loss.htg = txHeightM;
    m_loss.hrg = rxHeightM;

    AnalysePath();
    CalcLossComponents(freqGHz, txGainDBi, rxGainDBi, warnings);

    const PathLossResults& r = m_loss;
    const double d = LossPathLength();
    // Without interior points the path is line of sight (Fj = 1), whatever the slope.
    const bool anyInterior = std::any_of(
        begin() + 1, end() - 1, [d](const PathPoint& point) { return point.distance > 0.0 && point.distance < d; });
    const double fj = anyInterior ? 1.0 - 0.5 * (1.0 + std::tanh(2.4 * (r.Stim - r.Str) / 0.3)) : 1.0;
    const double fk = 1.0 - 0.5 * (1.0 + std::tanh(1.5 * (d - 20.0) / 20.0));
    const double fi = InterpolationFactor(r.p, r.beta0);
    const double lminb0p = r.p < r.beta0 ? r.Lb0p + (1.0 - r.omega) * r.Ldp
                                         : r.Lbd50 + (r.Lb0beta + (1.0 - r.omega) * r.Ldp - r.Lbd50) * fi;
    const double lminbap = SmoothMaximum(r.Lba, r.Lb0p, 2.5);
    const double lbda = r.Lbd < lminbap ? r.Lbd : lminbap + (r.Lbd - lminbap) * fk;
    const double lbam = lbda + (lminb0p - lbda) * fj;
    // -5 log(10^(-0.2 Lbs) + 10^(-0.2 Lbam)), kept finite for losses beyond 1500 dB.
    const double low = std::min(r.Lbs, lbam);
    const double high = std::max(r.Lbs, lbam);
    return low - 5.0 * std::log10(1.0 + std::pow(10.0, -0.2 * (high - low)));
}

void PathProfile::AnalysePath()
{
    PathLossResults& r = m_loss;
    const size_t n = size();
    const double d = LossPathLength();
    const double ae = r.ae;
    const PathPoint& first = front();
    const PathPoint& last = back();
    const double h0 = first.height;
    const double hn = last.height;
    const double hts = h0 + r.htg;
    const double hrs = hn + r.hrg;

    r.lineOfSight = true;
    // The Bullington point starts at the Tx, so a path without one keeps a length d
    // between its two distances.
    r.bullingtonFromTx = 0.0;
    r.bullingtonFromRx = d;
    r.highestAltitude = std::max({0.0, hts, hrs});

    // The least-squares surface on heights above h0: the same line, and a plain is fitted
    // exactly, so antennas on it keep their own heights as effective heights.
    double v1 = 0.0;
    double v2 = 0.0;
    Maximum thetaMax;
    for (size_t i = 0; i < n; ++i) {
        const double di = (*this)[i].distance;
        const double hi = (*this)[i].height;
        r.highestAltitude = std::max(r.highestAltitude, hi);
        if (i == 0)
            continue;
        const double dPrev = (*this)[i - 1].distance;
        const double above = hi - h0;
        const double abovePrev = (*this)[i - 1].height - h0;
        v1 += (abovePrev + above) * (di - dPrev);
        v2 += (di - dPrev) * ((2.0 * di + dPrev) * above + (2.0 * dPrev + di) * abovePrev);
        if (i + 1 < n && di > 0.0 && di < d)
            thetaMax.Take(1000.0 * std::atan((hi - hts) / (1000.0 * di) - di / (2.0 * ae)), i);
    }
    r.thetaTd = 1000.0 * std::atan((hrs - hts) / (1000.0 * d) - d / (2.0 * ae));
    if (thetaMax.set && thetaMax.value > r.thetaTd) {
        r.lineOfSight = false;
        r.thetaT = thetaMax.value;
        r.dlt = (*this)[thetaMax.index].distance;
        r.horizonHeight = (*this)[thetaMax.index].height;
    } else {
        r.thetaT = r.thetaTd;
        r.dlt = d;
        r.horizonHeight = hn;
    }

    r.Str = (hrs - hts) / d;
    const double hst0 = h0 + (2.0 * v1 * d - v2) / (d * d);
    const double hsr0 = h0 + (v2 - v1 * d) / (d * d);

    Maximum hobs;
    Maximum alphaObt;
    Maximum alphaObr;
    Maximum thetaRMax;
    for (size_t i = 1; i + 1 < n; ++i) {
        const double di = (*this)[i].distance;
        if (!(di > 0.0 && di < d))
            continue;
        const double hi = (*this)[i].height;
        const double dri = d - di;
        const double obstruction = hi - (hts * dri + hrs * di) / d;
        hobs.Take(obstruction, i);
        alphaObt.Take(obstruction / di, i);
        alphaObr.Take(obstruction / dri, i);
        thetaRMax.Take(1000.0 * std::atan((hi - hrs) / (1000.0 * dri) - dri / (2.0 * ae)), i);
    }
    r.hobs = hobs.ValueOr(NoInteriorValue);
    r.thetaRd = 1000.0 * std::atan((hts - hrs) / (1000.0 * d) - d / (2.0 * ae));
    if (r.lineOfSight || !thetaRMax.set || r.thetaRd > thetaRMax.value) {
        r.thetaR = r.thetaRd;
        r.dlr = d;
    } else {
        r.thetaR = thetaRMax.value;
        r.dlr = d - (*this)[thetaRMax.index].distance;
    }
    r.theta = 1000.0 * d / ae + r.thetaT + r.thetaR;

    // Diffraction surface: a positive obstruction shares its height between the ends by
    // the slopes toward it (both positive then).
    double hstp = hst0;
    double hsrp = hsr0;
    if (r.hobs > 0.0) {
        const double share = alphaObt.value + alphaObr.value;
        hstp = hst0 - r.hobs * alphaObt.value / share;
        hsrp = hsr0 - r.hobs * alphaObr.value / share;
    }
    r.hst = std::min(hstp, h0);
    r.hsr = std::min(hsrp, hn);

    const double hstDuct = std::min(hst0, h0);
    const double hsrDuct = std::min(hsr0, hn);
    r.hte = r.htg + h0 - hstDuct;
    r.hre = r.hrg + hn - hsrDuct;

    r.hm = 0.0;
    if (!r.lineOfSight) {
        const double slope = (hsrDuct - hstDuct) / d;
        for (const PathPoint& point : *this) {
            if (point.distance >= r.dlt && point.distance <= d - r.dlr)
                r.hm = std::max(r.hm, point.height - (hstDuct + point.distance * slope));
        }
    }

    ClassifyZones();
}

void PathProfile::ClassifyZones()
{
    PathLossResults& r = m_loss;
    const double d = LossPathLength();
    // The coarse sea test of the topography; false while it is not loaded.
    const auto coastal = [](const PathPoint& point) { return GlobalITURTopo.IsSea(point.latitude, point.longitude); };
    double waterKm = 0.0;
    r.dtm = 0.0;
    r.dlm = 0.0;
    // Where the current land section and the current inland run began; a run is measured
    // from its first point to the point that ends it (or the Rx), for both alike.
    double landStart = 0.0;
    double inlandStart = 0.0;
    // The first and last water points; none yet.
    double firstWater = -1.0;
    double lastWater = -1.0;

    PathPoint& tx = front();
    tx.zone = tx.height <= CoastalHeightLimit && coastal(tx) ? ZoneCoastal : ZoneInland;

    for (size_t i = 1; i < size(); ++i) {
        PathPoint& point = (*this)[i];
        const PathPoint& previous = (*this)[i - 1];
        const double x = point.distance;
        const double xPrev = previous.distance;
        const double h = point.height;
        const bool previousWater = previous.zone == ZoneWater;
        if (h <= 0.0) {
            point.zone = ZoneWater;
            if (previousWater) {
                waterKm += x - xPrev;
            } else {
                waterKm += (x - xPrev) / 2.0;
                r.dtm = std::max(r.dtm, x - landStart);
            }
            if (firstWater < 0.0)
                firstWater = x;
            lastWater = x;
            landStart = x;
        } else if (previousWater) {
            waterKm += (x - xPrev) / 2.0;
            landStart = x;
            point.zone = h <= CoastalHeightLimit ? ZoneCoastal : ZoneInland;
        } else {
            r.dtm = std::max(r.dtm, x - landStart);
            point.zone = h <= CoastalHeightLimit && coastal(point) ? ZoneCoastal : ZoneInland;
        }
        // dlm counts inland points only: a coastal stretch ends an inland run.
        if (previous.zone == ZoneInland)
            r.dlm = std::max(r.dlm, x - inlandStart);
        else if (point.zone == ZoneInland)
            inlandStart = x;
    }

    // P.452's distances over land from each terminal to the coast: to the first water
    // point and from the last one, whatever zone the terminal itself lies in.
    r.dct = firstWater < 0.0 ? d : firstWater;
    r.dcr = lastWater < 0.0 ? d : back().distance - lastWater;
    r.omega = waterKm / d;
}

void PathProfile::CalcLossComponents(double freqGHz, double txGainDBi, double rxGainDBi, RunWarnings* warnings)
{
    PathLossResults& r = m_loss;
    const double d = LossPathLength();
    const double f = freqGHz;
    const double heightDifferenceKm = (m_txGroundHeight - m_rxGroundHeight) / 1000.0;
    const double dfs = std::sqrt(d * d + heightDifferenceKm * heightDifferenceKm);
    const double wavelength = 0.3 / f;

    // The gas sums once per call: one pair serves Lbfsg and Lba, one the troposcatter.
    const double pressure =
        ITURClimate::AtmosphericPressure(m_midLat, (m_txGroundHeight + m_rxGroundHeight) / 2.0 / 1000.0, warnings);
    const double rho = 7.5 + 2.5 * r.omega;
    const double gas = ITURPropagation::SpecAttenuationDryAir(GasTemperatureK, pressure, f, rho, warnings) +
                       ITURPropagation::SpecAttenuationWaterVapour(GasTemperatureK, pressure, f, rho, warnings);
    const double gasScatter =
        ITURPropagation::SpecAttenuationDryAir(GasTemperatureK, pressure, f, TroposcatterVapourDensity, warnings) +
        ITURPropagation::SpecAttenuationWaterVapour(GasTemperatureK, pressure, f, TroposcatterVapourDensity, warnings);

    r.Lbfsg = 20.0 * std::log10(4.0 * Pi * 1000.0 * dfs / wavelength) + gas * dfs;

    const double phi = std::fabs(m_midLat);
    const double tau = Tau(r.dlm);
    // mu1 is left unlimited (P.452 limits it to 1; it exceeds 1 by under 0.1 % over sea).
    const double mu1 =
        std::pow(std::pow(10.0, -r.dtm / (16.0 - 6.6 * tau)) + std::pow(10.0, -5.0 * (0.496 + 0.354 * tau)), 0.2);
    if (phi <= 70.0) {
        const double mu4 = std::pow(10.0, (-0.935 + 0.0176 * phi) * std::log10(mu1));
        r.beta0 = std::pow(10.0, 1.67 - 0.015 * phi) * mu1 * mu4;
    } else {
        const double mu4 = std::pow(10.0, 0.3 * std::log10(mu1));
        r.beta0 = 4.17 * mu1 * mu4;
    }

    // Delta-Bullington: the actual profile's Bullington loss plus the part of the
    // spherical-earth loss that the smooth profile's Bullington loss does not cover.
    const auto diffraction = [&](double radius) {
        const double actual = BullingtonLoss(radius, wavelength, true);
        const double smooth = BullingtonLoss(radius, wavelength, false);
        return actual + std::max(SphericalEarthDiffraction(radius, wavelength) - smooth, 0.0);
    };
    const double ld50 = diffraction(r.ae);
    r.Ldp = ld50;
    if (r.p < MedianPercent)
        r.Ldp = ld50 + InterpolationFactor(r.p, r.beta0) * (diffraction(RadiusBeta) - ld50);

    const double dlt = r.lineOfSight ? r.bullingtonFromTx : r.dlt;
    const double dlr = r.lineOfSight ? r.bullingtonFromRx : r.dlr;
    const double esp = 2.6 * (1.0 - std::exp(-0.1 * (dlt + dlr)));
    r.Lb0p = r.Lbfsg + esp * std::log10(r.p / MedianPercent);
    r.Lb0beta = r.Lbfsg + esp * std::log10(r.beta0 / MedianPercent);
    r.Lbd50 = r.Lbfsg + ld50;
    r.Lbd = r.Lb0p + r.Ldp;

    const double logHalfF = std::log10(f / 2.0);
    const double lf = 25.0 * std::log10(f) - 2.5 * logHalfF * logHalfF;
    const double lc = 0.051 * std::exp(0.055 * (txGainDBi + rxGainDBi));
    r.Lbs = 190.0 + lf + 20.0 * std::log10(d) + 0.573 * r.theta - 0.15 * r.N0 + lc + gasScatter * d -
            10.1 * std::pow(-std::log10(r.p / MedianPercent), 0.7);

    DuctingLoss(f, gas);
}

double PathProfile::BullingtonLoss(double radiusKm, double wavelengthM, bool actual)
{
    PathLossResults& r = m_loss;
    const size_t n = size();
    const double d = LossPathLength();
    const double a = radiusKm;
    double hts = front().height + r.htg;
    double hrs = back().height + r.hrg;
    double str = r.Str;
    if (!actual) {
        hts -= r.hst;
        hrs -= r.hsr;
        str = (hrs - hts) / d;
    }
    const bool stores = actual && radiusKm == r.ae;
    const auto height = [&](size_t i) { return actual ? static_cast<double>((*this)[i].height) : 0.0; };
    const auto interior = [&](size_t i) {
        const double di = (*this)[i].distance;
        return di > 0.0 && di < d;
    };

    Maximum stim;
    for (size_t i = 1; i + 1 < n; ++i) {
        if (!interior(i))
            continue;
        const double di = (*this)[i].distance;
        stim.Take((500.0 * di * (d - di) / a + height(i) - hts) / di, i);
    }
    if (stores) {
        r.Stim = stim.ValueOr(NoInteriorValue);
        r.nu = NoInteriorValue;
    }
    if (!stim.set)
        return 0.0;

    double nu;
    if (stim.value < str) {
        Maximum nuMax;
        for (size_t i = 1; i + 1 < n; ++i) {
            if (!interior(i))
                continue;
            const double di = (*this)[i].distance;
            const double clearance = 500.0 * di * (d - di) / a + height(i) - (hts * (d - di) + hrs * di) / d;
            nuMax.Take(clearance * std::sqrt(0.002 * d / (wavelengthM * di * (d - di))), i);
        }
        nu = nuMax.value;
        if (stores) {
            r.bullingtonFromTx = (*this)[nuMax.index].distance;
            r.bullingtonFromRx = d - r.bullingtonFromTx;
        }
    } else {
        Maximum srim;
        for (size_t i = 1; i + 1 < n; ++i) {
            if (!interior(i))
                continue;
            const double di = (*this)[i].distance;
            srim.Take((500.0 * di * (d - di) / a + height(i) - hrs) / (d - di), i);
        }
        const double db = (hrs - hts + srim.value * d) / (stim.value + srim.value);
        // The horizon rays cross inside the path unless an obstacle grazes the Tx-Rx ray
        // itself (Stim = Str): there the crossing is undefined and nu is 0.
        nu = db > 0.0 && db < d ? (hts + stim.value * db - (hts * (d - db) + hrs * db) / d) *
                                      std::sqrt(0.002 * d / (wavelengthM * db * (d - db)))
                                : 0.0;
    }
    if (stores)
        r.nu = nu;

    const double luc = nu > -0.78 ? 6.9 + 20.0 * std::log10(std::sqrt((nu - 0.1) * (nu - 0.1) + 1.0) + nu - 0.1) : 0.0;
    return luc + (1.0 - std::exp(-luc / 6.0)) * (10.0 + 0.02 * d);
}

double PathProfile::SphericalEarthDiffraction(double radiusKm, double wavelengthM) const
{
    const PathLossResults& r = m_loss;
    const double d = LossPathLength();
    const double a = radiusKm;
    const double hte = m_txGroundHeight + r.htg - r.hst;
    const double hre = m_rxGroundHeight + r.hrg - r.hsr;
    const auto firstTerm = [&](double radius) {
        const double land = SphericalDiffractionFirstTerm(wavelengthM, radius, LandPermittivity, LandConductivity);
        if (r.omega <= 0.0)
            return land;
        const double sea = SphericalDiffractionFirstTerm(wavelengthM, radius, SeaPermittivity, SeaConductivity);
        return r.omega * sea + (1.0 - r.omega) * land;
    };

    const double dlos = std::sqrt(2.0 * a) * (std::sqrt(0.001 * hte) + std::sqrt(0.001 * hre));
    // Both effective heights 0 give dlos = 0 and end here, before any division by them.
    if (d >= dlos)
        return firstTerm(a);

    const double c = (hte - hre) / (hte + hre);
    const double m = 250.0 * d * d / (a * (hte + hre));
    const double cosine = 1.5 * c * std::sqrt(3.0 * m / ((m + 1.0) * (m + 1.0) * (m + 1.0)));
    const double arc = cosine >= 1.0 ? 0.0 : cosine <= -1.0 ? Pi : std::acos(cosine);
    const double b = 2.0 * std::sqrt((m + 1.0) / (3.0 * m)) * std::cos(Pi / 3.0 + arc / 3.0);
    const double dse1 = d * (1.0 + b) / 2.0;
    const double dse2 = d - dse1;
    // A terminal with effective height 0 (a receiver at ground level on a smooth path) is
    // its own reflection point: dse1 or dse2 is 0, up to rounding on either side, and
    // hse / hreq tends to 0 there.
    if (dse1 <= 0.0 || dse2 <= 0.0)
        return std::max(firstTerm(500.0 * std::pow(d / (std::sqrt(hte) + std::sqrt(hre)), 2.0)), 0.0);
    const double hse = ((hte - 500.0 * dse1 * dse1 / a) * dse2 + (hre - 500.0 * dse2 * dse2 / a) * dse1) / d;
    const double hreq = 17.456 * std::sqrt(dse1 * dse2 * wavelengthM / d);
    if (hse > hreq)
        return 0.0;
    const double aem = 500.0 * std::pow(d / (std::sqrt(hte) + std::sqrt(hre)), 2.0);
    return std::max(firstTerm(aem), 0.0) * (1.0 - hse / hreq);
}

double PathProfile::SphericalDiffractionFirstTerm(double wavelengthM, double radiusKm, double permittivity,
                                                  double conductivityS) const
{
    const PathLossResults& r = m_loss;
    const double d = LossPathLength();
    const double f = 0.3 / wavelengthM;
    const double a = radiusKm;
    const double conduction = 18.0 * conductivityS / f;
    const double kh = 0.036 * std::pow(a * f, -1.0 / 3.0) *
                      std::pow((permittivity - 1.0) * (permittivity - 1.0) + conduction * conduction, -0.25);
    const double kv = kh * std::sqrt(permittivity * permittivity + conduction * conduction);
    const double k = std::max(kh, kv);
    const double x = 21.88 * std::cbrt(f / (a * a)) * d;
    const double yScale = 0.9575 * std::cbrt(f * f / a);
    const double yt = yScale * (m_txGroundHeight + r.htg - r.hst);
    const double yr = yScale * (m_rxGroundHeight + r.hrg - r.hsr);
    return -DistanceTerm(x) - HeightGain(yt, k) - HeightGain(yr, k);
}

void PathProfile::DuctingLoss(double freqGHz, double gasDBPerKm)
{
    PathLossResults& r = m_loss;
    const double d = LossPathLength();
    const double f = freqGHz;
    const double hts = front().height + r.htg;
    const double hrs = back().height + r.hrg;
    // A line-of-sight path couples at its Bullington point; the angles are then thetaTd and
    // thetaRd, which AnalysePath already stored.
    const double dlt = r.lineOfSight ? r.bullingtonFromTx : r.dlt;
    const double dlr = r.lineOfSight ? r.bullingtonFromRx : r.dlr;

    const auto siteShielding = [f](double theta, double dl) {
        const double excess = theta - 0.1 * dl;
        return excess > 0.0
                   ? 20.0 * std::log10(1.0 + 0.361 * excess * std::sqrt(f * dl)) + 0.264 * excess * std::cbrt(f)
                   : 0.0;
    };
    const auto coastCoupling = [&r](double dc, double dl, double hs) {
        return r.omega >= 0.75 && dc <= dl && dc <= 5.0
                   ? -3.0 * std::exp(-0.25 * dc * dc) * (1.0 + std::tanh(0.07 * (50.0 - hs)))
                   : 0.0;
    };
    const double alf = f < 0.5 ? 45.375 - 137.0 * f + 92.5 * f * f : 0.0;
    const double af = 102.45 + 20.0 * std::log10(f) + 20.0 * std::log10(dlt + dlr) + alf +
                      siteShielding(r.thetaT, dlt) + siteShielding(r.thetaR, dlr) + coastCoupling(r.dct, dlt, hts) +
                      coastCoupling(r.dcr, dlr, hrs);

    const double gammaD = 0.00005 * r.ae * std::cbrt(f);
    const double thetaPrime = 1000.0 * d / r.ae + std::min(r.thetaT, 0.1 * dlt) + std::min(r.thetaR, 0.1 * dlr);

    const double alpha = std::max(-0.6 - 3.5e-9 * std::pow(d, 3.1) * Tau(r.dlm), -3.4);
    const double rootSum = std::sqrt(r.hte) + std::sqrt(r.hre);
    // Both ducting heights 0 (antennas on the ground of a smooth path): mu2 tends to 0, so
    // does beta, and no energy couples into a duct.
    if (!(rootSum > 0.0)) {
        r.Lba = std::numeric_limits<double>::infinity();
        return;
    }
    const double mu2 = std::min(std::pow(500.0 * d * d / (r.ae * rootSum * rootSum), alpha), 1.0);
    const double mu3 =
        r.hm > 10.0 ? std::exp(-0.000046 * (r.hm - 10.0) * (43.0 + 6.0 * std::min(d - dlt - dlr, 40.0))) : 1.0;
    const double beta = r.beta0 * mu2 * mu3;
    const double logBeta = std::log10(beta);
    const double gamma = 1.076 / std::pow(2.0058 - logBeta, 1.012) *
                         std::exp(-(9.51 - 4.8 * logBeta + 0.198 * logBeta * logBeta) * 1e-6 * std::pow(d, 1.13));
    const double ap = -12.0 + (1.2 + 0.0037 * d) * std::log10(r.p / beta) + 12.0 * std::pow(r.p / beta, gamma);
    r.Lba = af + gammaD * thetaPrime + ap + gasDBPerKm * d;
}
