// The clear-air loss on small hand-built profiles: each analysis field and loss component
// against values worked out by hand from Recommendation ITU-R P.452 and against an
// independent transcription of P.452 (below, written from the Recommendation's equations
// with this program's stated choices: no clutter, arc-tangent horizon angles, beta_dft = 1
// with the larger polarisation factor, gases at 288.15 K and the P.835 pressure, free-space
// distance from the ground heights, mu1 not limited, 1 m shortest path).
#include "propagation/PathProfile.h"

#include "AusDemProgramFolder.h"
#include "geo/Geodesy.h"
#include "earth/ITURClimate.h"
#include "propagation/ITURPropagation.h"
#include "base/RunWarnings.h"
#include "TerrainFixtures.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

using TestSupport::CapturingLog;
using TestSupport::TempDir;

namespace {

// Tolerances. The program and the transcription evaluate the same equations in another
// order: angles agree to rounding (mrad), distances exactly but for rounding (km), losses
// within a few ulps of a few hundred dB plus the rounding that tanh and pow amplify.
constexpr double AngleTolerance = 1e-9;
constexpr double DistanceTolerance = 1e-9;
constexpr double HeightTolerance = 1e-7;
constexpr double LossTolerance = 1e-8;
constexpr double Pi = 3.14159265358979323846;

// The suite's climate: N0 and dN the same everywhere, so that the effective radius does not
// move with the path midpoint.
constexpr double SuiteN0 = 330.0;
constexpr double SuiteDN = 45.0;

using Point = TerrainFixtures::GeoPoint;
using TerrainFixtures::Destination;

// The ends of a hand-built profile and its heights, equally spaced from the Tx (first) to
// the Rx (last).
struct HandProfile {
    Point tx;
    double azimuthDeg;
    double distKm;
    std::vector<double> heights;
};

// The geometry (path length, ends, midpoint and its climate) comes from a real build on the
// ITU-R model with the end heights given; then the points are replaced by the hand-built
// ones on the same geodesic, the Rx at exactly d.
void Build(PathProfile& profile, const HandProfile& hand)
{
    const Point rx = Destination(hand.tx, hand.azimuthDeg, hand.distKm);
    profile.CalcProfile(hand.tx.lat, hand.tx.lon, DemKind::ITUR, rx.lat, rx.lon, hand.heights.front(),
                        hand.heights.back());
    ASSERT_FALSE(profile.empty());
    const double d = profile.PathLength();
    profile.clear();
    const size_t n = hand.heights.size();
    for (size_t i = 0; i < n; ++i) {
        PathPoint point;
        point.distance = i + 1 == n ? d : d * static_cast<double>(i) / static_cast<double>(n - 1);
        const Point at = Destination(hand.tx, hand.azimuthDeg, point.distance);
        point.latitude = at.lat;
        point.longitude = at.lon;
        point.height = static_cast<float>(hand.heights[i]);
        point.modelHeight = point.height;
        profile.AddPoint(point);
    }
}

// ---------------------------------------------------------------------------------------
// Independent transcription of P.452 (equation numbers of P.452-16), for profiles whose
// interior points all lie strictly inside the path.

struct Inputs {
    std::vector<double> d; // km
    std::vector<double> h; // m
    double f;
    double p;
    double gt;
    double gr;
    double htg;
    double hrg;
    double ae;
    double n0;
    double lat;
    // Radio-climatic zones, checked separately against hand values.
    double omega;
    double dct;
    double dcr;
    double dtm;
    double dlm;
};

struct Expected {
    bool los;
    double thetaTd, thetaRd, thetaT, thetaR, dlt, dlr, theta;
    double Stim, Str, hst, hsr, hte, hre, hm, hobs;
    double nu, bullTx, bullRx;
    double beta0, Lbfsg, Ld50, Ldp, Lb0p, Lb0beta, Lbd50, Lbd, Lbs, Lba, Lb;
};

double IOfX(double x) // Attachment 3
{
    x = std::min(std::max(x, 1e-6), 0.5);
    const double t = std::sqrt(-2.0 * std::log(x));
    const double xi =
        ((0.010328 * t + 0.802853) * t + 2.515516698) / (((0.001308 * t + 0.189269) * t + 1.432788) * t + 1.0);
    return t - xi;
}

double FirstTerm(const Inputs& in, double d, double a, double hte, double hre, double er, double sigma) // (29a)-(29h)
{
    const double f = in.f;
    const double kh = 0.036 * std::pow(a * f, -1.0 / 3.0) *
                      std::pow(std::pow(er - 1.0, 2.0) + std::pow(18.0 * sigma / f, 2.0), -0.25);
    const double kv = kh * std::pow(er * er + std::pow(18.0 * sigma / f, 2.0), 0.5);
    const double k = std::max(kh, kv);
    const double x = 21.88 * std::pow(f / (a * a), 1.0 / 3.0) * d;
    const double fx =
        x >= 1.6 ? 11.0 + 10.0 * std::log10(x) - 17.6 * x : -20.0 * std::log10(x) - 5.6488 * std::pow(x, 1.425);
    const auto g = [k](double y) {
        const double value = y > 2.0 ? 17.6 * std::pow(y - 1.1, 0.5) - 5.0 * std::log10(y - 1.1) - 8.0
                                     : 20.0 * std::log10(y + 0.1 * std::pow(y, 3.0));
        return std::max(value, 2.0 + 20.0 * std::log10(k));
    };
    const double yt = 0.9575 * std::pow(f * f / a, 1.0 / 3.0) * hte;
    const double yr = 0.9575 * std::pow(f * f / a, 1.0 / 3.0) * hre;
    return -fx - g(yt) - g(yr);
}

Expected Reference(const Inputs& in)
{
    Expected e{};
    const size_t n = in.d.size();
    const double d = std::max(in.d.back(), 0.001);
    const double hts = in.h.front() + in.htg;
    const double hrs = in.h.back() + in.hrg;
    const double lambda = 0.3 / in.f;
    const double ae = in.ae;

    // Horizons (Attachment 2, 5.1.1 - 5.1.3) through the arc tangent.
    std::vector<double> thetaTx;
    std::vector<double> thetaRx;
    for (size_t i = 1; i + 1 < n; ++i) {
        const double di = in.d[i];
        thetaTx.push_back(1000.0 * std::atan((in.h[i] - hts) / (1000.0 * di) - di / (2.0 * ae)));
        thetaRx.push_back(1000.0 * std::atan((in.h[i] - hrs) / (1000.0 * (d - di)) - (d - di) / (2.0 * ae)));
    }
    e.thetaTd = 1000.0 * std::atan((hrs - hts) / (1000.0 * d) - d / (2.0 * ae));
    e.thetaRd = 1000.0 * std::atan((hts - hrs) / (1000.0 * d) - d / (2.0 * ae));
    const auto tMax = std::max_element(thetaTx.begin(), thetaTx.end());
    e.los = thetaTx.empty() || *tMax <= e.thetaTd;
    if (e.los) {
        e.thetaT = e.thetaTd;
        e.dlt = d;
        e.thetaR = e.thetaRd;
        e.dlr = d;
    } else {
        e.thetaT = *tMax;
        e.dlt = in.d[1 + (tMax - thetaTx.begin())];
        const auto rMax = std::max_element(thetaRx.begin(), thetaRx.end());
        e.thetaR = std::max(*rMax, e.thetaRd);
        e.dlr = *rMax >= e.thetaRd ? d - in.d[1 + (rMax - thetaRx.begin())] : d;
    }
    e.theta = 1000.0 * d / ae + e.thetaT + e.thetaR; // (154)

    // Smooth-earth surface (161)-(163), on heights above h0 so that a plain fits exactly;
    // diffraction model (164)-(166), ducting (167)-(168).
    double v1 = 0.0;
    double v2 = 0.0;
    for (size_t i = 1; i < n; ++i) {
        const double hi = in.h[i] - in.h[0];
        const double hp = in.h[i - 1] - in.h[0];
        v1 += (in.d[i] - in.d[i - 1]) * (hi + hp);
        v2 += (in.d[i] - in.d[i - 1]) * (hi * (2.0 * in.d[i] + in.d[i - 1]) + hp * (in.d[i] + 2.0 * in.d[i - 1]));
    }
    const double hst = in.h[0] + (2.0 * v1 * d - v2) / (d * d);
    const double hsr = in.h[0] + (v2 - v1 * d) / (d * d);
    double hobs = -999.0;
    double aobt = -999.0;
    double aobr = -999.0;
    for (size_t i = 1; i + 1 < n; ++i) {
        const double hi = in.h[i] - (hts * (d - in.d[i]) + hrs * in.d[i]) / d;
        hobs = std::max(hobs, hi);
        aobt = std::max(aobt, hi / in.d[i]);
        aobr = std::max(aobr, hi / (d - in.d[i]));
    }
    e.hobs = hobs;
    const double gt = aobt / (aobt + aobr);
    const double gr = aobr / (aobt + aobr);
    e.hst = std::min(hobs <= 0.0 ? hst : hst - hobs * gt, in.h.front());
    e.hsr = std::min(hobs <= 0.0 ? hsr : hsr - hobs * gr, in.h.back());
    const double hstDuct = std::min(hst, in.h.front());
    const double hsrDuct = std::min(hsr, in.h.back());
    e.hte = in.htg + in.h.front() - hstDuct;
    e.hre = in.hrg + in.h.back() - hsrDuct;
    e.hm = 0.0;
    if (!e.los) {
        for (size_t i = 0; i < n; ++i) {
            if (in.d[i] >= e.dlt && in.d[i] <= d - e.dlr)
                e.hm = std::max(e.hm, in.h[i] - (hstDuct + in.d[i] * (hsrDuct - hstDuct) / d)); // (169)-(170)
        }
    }
    e.Str = (hrs - hts) / d;

    // Bullington (14)-(22); the smooth profile on the diffraction surface (38)-(39).
    const auto bullington = [&](double a, bool actual, double* nuOut, double* pointOut) {
        const double ht = actual ? hts : hts - e.hst;
        const double hr = actual ? hrs : hrs - e.hsr;
        const auto hh = [&](size_t i) { return actual ? in.h[i] : 0.0; };
        if (n < 3)
            return 0.0;
        double stim = -std::numeric_limits<double>::infinity();
        for (size_t i = 1; i + 1 < n; ++i)
            stim = std::max(stim, (hh(i) + 500.0 * in.d[i] * (d - in.d[i]) / a - ht) / in.d[i]);
        const double str = (hr - ht) / d;
        double nu = -std::numeric_limits<double>::infinity();
        if (stim < str) {
            for (size_t i = 1; i + 1 < n; ++i) {
                const double di = in.d[i];
                const double v = (hh(i) + 500.0 * di * (d - di) / a - (ht * (d - di) + hr * di) / d) *
                                 std::sqrt(0.002 * d / (lambda * di * (d - di)));
                if (v > nu) {
                    nu = v;
                    if (pointOut)
                        *pointOut = di;
                }
            }
        } else {
            double srim = -std::numeric_limits<double>::infinity();
            for (size_t i = 1; i + 1 < n; ++i)
                srim = std::max(srim, (hh(i) + 500.0 * in.d[i] * (d - in.d[i]) / a - hr) / (d - in.d[i]));
            const double dbp = (hr - ht + srim * d) / (stim + srim);
            nu =
                (ht + stim * dbp - (ht * (d - dbp) + hr * dbp) / d) * std::sqrt(0.002 * d / (lambda * dbp * (d - dbp)));
        }
        if (nuOut) {
            *nuOut = nu;
            e.Stim = stim;
        }
        const double luc =
            nu > -0.78 ? 6.9 + 20.0 * std::log10(std::sqrt(std::pow(nu - 0.1, 2.0) + 1.0) + nu - 0.1) : 0.0;
        return luc + (1.0 - std::exp(-luc / 6.0)) * (10.0 + 0.02 * d);
    };

    // Spherical earth (23)-(28), the first term mixed over land and sea (29).
    const auto spherical = [&](double a) {
        const double hte = hts - e.hst;
        const double hre = hrs - e.hsr;
        const auto ldft = [&](double radius) {
            return in.omega * FirstTerm(in, d, radius, hte, hre, 80.0, 5.0) +
                   (1.0 - in.omega) * FirstTerm(in, d, radius, hte, hre, 22.0, 0.003);
        };
        const double dlos = std::sqrt(2.0 * a) * (std::sqrt(0.001 * hte) + std::sqrt(0.001 * hre));
        if (d >= dlos)
            return ldft(a);
        const double c = (hte - hre) / (hte + hre);
        const double m = 250.0 * d * d / (a * (hte + hre));
        const double b = 2.0 * std::sqrt((m + 1.0) / (3.0 * m)) *
                         std::cos(Pi / 3.0 + std::acos(1.5 * c * std::sqrt(3.0 * m / std::pow(m + 1.0, 3.0))) / 3.0);
        const double dse1 = d / 2.0 * (1.0 + b);
        const double dse2 = d - dse1;
        const double hse = ((hte - 500.0 * dse1 * dse1 / a) * dse2 + (hre - 500.0 * dse2 * dse2 / a) * dse1) / d;
        const double hreq = 17.456 * std::sqrt(dse1 * dse2 * lambda / d);
        if (hse > hreq)
            return 0.0;
        const double aem = 500.0 * std::pow(d / (std::sqrt(hte) + std::sqrt(hre)), 2.0);
        const double l = ldft(aem);
        return l < 0.0 ? 0.0 : (1.0 - hse / hreq) * l;
    };

    // beta0 (2)-(4), mu1 not limited.
    const double tau = 1.0 - std::exp(-4.12e-4 * std::pow(in.dlm, 2.41));
    const double mu1 = std::pow(
        std::pow(10.0, -in.dtm / (16.0 - 6.6 * tau)) + std::pow(std::pow(10.0, -(0.496 + 0.354 * tau)), 5.0), 0.2);
    const double phi = std::fabs(in.lat);
    const double mu4 = std::pow(10.0, (-0.935 + 0.0176 * phi) * std::log10(mu1));
    e.beta0 = std::pow(10.0, -0.015 * phi + 1.67) * mu1 * mu4;

    // Gases (9), (9a) and free space (8).
    const double pressure = ITURClimate::AtmosphericPressure(in.lat, (in.h.front() + in.h.back()) / 2000.0);
    const double rho = 7.5 + 2.5 * in.omega;
    const double gamma = ITURPropagation::SpecAttenuationDryAir(288.15, pressure, in.f, rho) +
                         ITURPropagation::SpecAttenuationWaterVapour(288.15, pressure, in.f, rho);
    const double dfs = std::sqrt(d * d + std::pow((in.h.front() - in.h.back()) / 1000.0, 2.0));
    e.Lbfsg = 20.0 * std::log10(4.0 * Pi * dfs * 1000.0 / lambda) + gamma * dfs;

    // Diffraction (40)-(43).
    e.bullTx = 0.0;
    const double ld50 =
        bullington(ae, true, &e.nu, &e.bullTx) + std::max(spherical(ae) - bullington(ae, false, nullptr, nullptr), 0.0);
    e.bullRx = d - e.bullTx;
    const double fi = in.p >= 50.0 ? 0.0 : in.p <= e.beta0 ? 1.0 : IOfX(in.p / 100.0) / IOfX(e.beta0 / 100.0);
    e.Ld50 = ld50;
    e.Ldp = ld50;
    if (in.p < 50.0) {
        const double ldb = bullington(19113.0, true, nullptr, nullptr) +
                           std::max(spherical(19113.0) - bullington(19113.0, false, nullptr, nullptr), 0.0);
        e.Ldp = ld50 + fi * (ldb - ld50);
    }
    const double dl = e.los ? e.bullTx + e.bullRx : e.dlt + e.dlr;
    const auto esp = [&](double pp) { return 2.6 * (1.0 - std::exp(-0.1 * dl)) * std::log10(pp / 50.0); };
    e.Lb0p = e.Lbfsg + esp(in.p);
    e.Lb0beta = e.Lbfsg + esp(e.beta0);
    e.Lbd50 = e.Lbfsg + ld50;
    e.Lbd = e.Lb0p + e.Ldp;

    // Troposcatter (45).
    const double gammaScatter = ITURPropagation::SpecAttenuationDryAir(288.15, pressure, in.f, 3.0) +
                                ITURPropagation::SpecAttenuationWaterVapour(288.15, pressure, in.f, 3.0);
    const double lf = 25.0 * std::log10(in.f) - 2.5 * std::pow(std::log10(in.f / 2.0), 2.0);
    e.Lbs = 190.0 + lf + 20.0 * std::log10(d) + 0.573 * e.theta - 0.15 * in.n0 +
            0.051 * std::exp(0.055 * (in.gt + in.gr)) + gammaScatter * d -
            10.1 * std::pow(-std::log10(in.p / 50.0), 0.7);

    // Ducting and layer reflection (47)-(55).
    const double dlt = e.los ? e.bullTx : e.dlt;
    const double dlr = e.los ? e.bullRx : e.dlr;
    const auto ast = [&](double th, double dd) {
        const double t2 = th - 0.1 * dd;
        return t2 > 0.0
                   ? 20.0 * std::log10(1.0 + 0.361 * t2 * std::sqrt(in.f * dd)) + 0.264 * t2 * std::pow(in.f, 1.0 / 3.0)
                   : 0.0;
    };
    const auto act = [&](double dc, double dd, double hs) {
        return in.omega >= 0.75 && dc <= dd && dc <= 5.0
                   ? -3.0 * std::exp(-0.25 * dc * dc) * (1.0 + std::tanh(0.07 * (50.0 - hs)))
                   : 0.0;
    };
    const double alf = in.f < 0.5 ? 45.375 - 137.0 * in.f + 92.5 * in.f * in.f : 0.0;
    const double af = 102.45 + 20.0 * std::log10(in.f) + 20.0 * std::log10(dlt + dlr) + alf + ast(e.thetaT, dlt) +
                      ast(e.thetaR, dlr) + act(in.dct, dlt, hts) + act(in.dcr, dlr, hrs);
    const double gammaD = 5e-5 * ae * std::pow(in.f, 1.0 / 3.0);
    const double thetaP = 1000.0 * d / ae + (e.thetaT <= 0.1 * dlt ? e.thetaT : 0.1 * dlt) +
                          (e.thetaR <= 0.1 * dlr ? e.thetaR : 0.1 * dlr);
    const double alpha = std::max(-0.6 - 3.5e-9 * std::pow(d, 3.1) * tau, -3.4);
    const double mu2 =
        std::min(std::pow(500.0 / ae * d * d / std::pow(std::sqrt(e.hte) + std::sqrt(e.hre), 2.0), alpha), 1.0);
    const double di = std::min(d - dlt - dlr, 40.0);
    const double mu3 = e.hm <= 10.0 ? 1.0 : std::exp(-4.6e-5 * (e.hm - 10.0) * (43.0 + 6.0 * di));
    const double beta = e.beta0 * mu2 * mu3;
    const double lb = std::log10(beta);
    const double bigGamma = 1.076 / std::pow(2.0058 - lb, 1.012) *
                            std::exp(-(9.51 - 4.8 * lb + 0.198 * lb * lb) * 1e-6 * std::pow(d, 1.13));
    const double ap = -12.0 + (1.2 + 3.7e-3 * d) * std::log10(in.p / beta) + 12.0 * std::pow(in.p / beta, bigGamma);
    e.Lba = af + gammaD * thetaP + ap + gamma * d;

    // Overall prediction (57)-(64), no clutter.
    const double fj = 1.0 - 0.5 * (1.0 + std::tanh(3.0 * 0.8 * (e.Stim - e.Str) / 0.3));
    const double fk = 1.0 - 0.5 * (1.0 + std::tanh(3.0 * 0.5 * (d - 20.0) / 20.0));
    const double lminb0p = in.p < e.beta0 ? e.Lb0p + (1.0 - in.omega) * e.Ldp
                                          : e.Lbd50 + (e.Lb0beta + (1.0 - in.omega) * e.Ldp - e.Lbd50) * fi;
    const double lminbap = 2.5 * std::log(std::exp(e.Lba / 2.5) + std::exp(e.Lb0p / 2.5));
    const double lbda = lminbap > e.Lbd ? e.Lbd : lminbap + (e.Lbd - lminbap) * fk;
    const double lbam = lbda + (lminb0p - lbda) * fj;
    e.Lb = -5.0 * std::log10(std::pow(10.0, -0.2 * e.Lbs) + std::pow(10.0, -0.2 * lbam));
    return e;
}

Inputs InputsOf(const PathProfile& profile, double f, double p, double gt, double gr, double htg, double hrg,
                double omega, double dct, double dcr, double dtm, double dlm)
{
    Inputs in{};
    for (const PathPoint& point : profile) {
        in.d.push_back(point.distance);
        in.h.push_back(point.height);
    }
    in.f = f;
    in.p = p;
    in.gt = gt;
    in.gr = gr;
    in.htg = htg;
    in.hrg = hrg;
    in.ae = profile.Loss().ae;
    in.n0 = profile.Loss().N0;
    in.lat = profile.MidLatitude();
    in.omega = omega;
    in.dct = dct;
    in.dcr = dcr;
    in.dtm = dtm;
    in.dlm = dlm;
    return in;
}

void ExpectMatches(const PathProfile& profile, const Expected& e, double lb)
{
    const PathLossResults& r = profile.Loss();
    EXPECT_EQ(r.lineOfSight, e.los);
    EXPECT_NEAR(r.thetaTd, e.thetaTd, AngleTolerance);
    EXPECT_NEAR(r.thetaRd, e.thetaRd, AngleTolerance);
    EXPECT_NEAR(r.thetaT, e.thetaT, AngleTolerance);
    EXPECT_NEAR(r.thetaR, e.thetaR, AngleTolerance);
    EXPECT_NEAR(r.theta, e.theta, AngleTolerance);
    EXPECT_NEAR(r.dlt, e.dlt, DistanceTolerance);
    EXPECT_NEAR(r.dlr, e.dlr, DistanceTolerance);
    EXPECT_NEAR(r.Stim, e.Stim, HeightTolerance);
    EXPECT_NEAR(r.Str, e.Str, HeightTolerance);
    EXPECT_NEAR(r.hst, e.hst, HeightTolerance);
    EXPECT_NEAR(r.hsr, e.hsr, HeightTolerance);
    EXPECT_NEAR(r.hte, e.hte, HeightTolerance);
    EXPECT_NEAR(r.hre, e.hre, HeightTolerance);
    EXPECT_NEAR(r.hm, e.hm, HeightTolerance);
    EXPECT_NEAR(r.hobs, e.hobs, HeightTolerance);
    EXPECT_NEAR(r.nu, e.nu, 1e-9);
    if (e.los) {
        EXPECT_NEAR(r.bullingtonFromTx, e.bullTx, DistanceTolerance);
        EXPECT_NEAR(r.bullingtonFromRx, e.bullRx, DistanceTolerance);
    }
    EXPECT_NEAR(r.beta0, e.beta0, 1e-9);
    EXPECT_NEAR(r.Lbfsg, e.Lbfsg, LossTolerance);
    EXPECT_NEAR(r.Lbd50 - r.Lbfsg, e.Ld50, LossTolerance);
    EXPECT_NEAR(r.Ldp, e.Ldp, LossTolerance);
    EXPECT_NEAR(r.Lb0p, e.Lb0p, LossTolerance);
    EXPECT_NEAR(r.Lb0beta, e.Lb0beta, LossTolerance);
    EXPECT_NEAR(r.Lbd, e.Lbd, LossTolerance);
    EXPECT_NEAR(r.Lbs, e.Lbs, LossTolerance);
    EXPECT_NEAR(r.Lba, e.Lba, LossTolerance);
    EXPECT_NEAR(lb, e.Lb, LossTolerance);
}

// ---------------------------------------------------------------------------------------

class PathProfileLossTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The default topography is sea west of about 53.7 E at 33.5 S and land east of it.
        TerrainFixtures::ClimateFields climate = TerrainFixtures::DefaultClimateFields();
        climate.n0ThousandthsN = {SuiteN0 * 1000.0, 0.0, 0.0};
        climate.dNThousandthsN = {SuiteDN * 1000.0, 0.0, 0.0};
        TerrainFixtures::LoadGlobalMaps(TerrainFixtures::DefaultTopoField(), climate);
    }

    AusDemProgramFolder m_program{HALVORIX_ESHEIGHT_FILE};
};

const Point Inland{-33.5, 151.5};
const Point OverSea{-33.5, 40.0};

// 41 heights 1 km apart when d is 40 km: land from 20 m falling to the water at 4 km,
// sea, and land again for the last 3 km rising to the Rx at 5 m.
std::vector<double> CoastalTerminalsOverSea()
{
    std::vector<double> heights(41, 0.0);
    const double txSide[] = {20, 15, 10, 5};
    const double rxSide[] = {15, 25, 5};
    std::copy(std::begin(txSide), std::end(txSide), heights.begin());
    std::copy(std::begin(rxSide), std::end(rxSide), heights.end() - 3);
    return heights;
}

std::string Zones(const PathProfile& profile)
{
    std::string zones;
    for (const PathPoint& point : profile)
        zones += point.zone;
    return zones;
}

} // namespace

TEST_F(PathProfileLossTest, RadioClimaticZones)
{
    // Worked by hand through the zone pass: s is the sample spacing, d = 7 s or 4 s.
    const struct {
        const char* name;
        Point tx;
        std::vector<double> heights;
        const char* zones;
        double omegaS, dctS, dcrS, dtmS, dlmS; // in units of s
    } cases[] = {
        // dlm is measured as dtm is: from a run's first point to the point that ends it.
        {"flat sea, Tx not at the coast", Inland, {0, 0, 0, 0, 0, 0}, "IWWWWW", 4.5, 1, 0, 1, 1},
        // dct was 0 for a Tx in the coastal zone, however far from the water.
        {"flat sea, Tx at the coast", OverSea, {0, 0, 0, 0, 0, 0}, "CWWWWW", 4.5, 1, 0, 1, 0},
        {"all inland", Inland, {210, 180, 250, 320, 260, 230, 200}, "IIIIIII", 0, 6, 6, 6, 6},
        // dcr ran to the last coastal point instead of the last water point, and dlm took
        // the coastal point after the sea into the inland run.
        {"land, sea, coast, inland", Inland, {200, 150, 0, 0, 50, 120, 80, 300}, "IIWWCIII", 2, 2, 4, 3, 2},
        {"coastal land by the sea test", OverSea, {20, 60, 150, 80, 0}, "CCICW", 0.5, 4, 0, 4, 1},
        {"the Tx above 100 m is inland at the coast", OverSea, {120, 0, 0}, "IWW", 1.5, 1, 0, 1, 1},
        // A coastal stretch between two inland runs counted all three as one inland
        // section (8 s): dlm is the longer of the two runs.
        {"sea, coastal land, inland, coast, inland", OverSea, {0, 0, 0, 50, 80, 300, 400, 60, 200, 250, 300, 350},
         "CWWCCIICIIII", 2, 1, 9, 8, 3},
    };
    PathProfile profile;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Build(profile, {c.tx, 90.0, 3.0 * (c.heights.size() - 1), c.heights});
        profile.CalcPathLoss(2.0, 0.0, 0.0, 10.0, 10.0, 50.0);
        const double d = profile.PathLength();
        const double s = d / (c.heights.size() - 1);
        const PathLossResults& r = profile.Loss();
        EXPECT_EQ(Zones(profile), c.zones);
        EXPECT_NEAR(r.omega, c.omegaS * s / d, 1e-12);
        EXPECT_NEAR(r.dct, c.dctS * s, DistanceTolerance);
        EXPECT_NEAR(r.dcr, c.dcrS * s, DistanceTolerance);
        EXPECT_NEAR(r.dtm, c.dtmS * s, DistanceTolerance);
        EXPECT_NEAR(r.dlm, c.dlmS * s, DistanceTolerance);
    }
}

TEST_F(PathProfileLossTest, HandBuiltProfilesAgainstTheRecommendation)
{
    const struct {
        const char* name;
        HandProfile hand;
        double htg, hrg, f, gt, gr;
        // Zones, worked by hand (distances in units of the sample spacing s).
        double omegaS, dctS, dcrS, dtmS, dlmS;
        bool los;
    } cases[] = {
        {"flat sea, 40 km, beyond the smooth-earth horizon",
         {OverSea, 90.0, 40.0, {0, 0, 0, 0, 0, 0}},
         20,
         10,
         2.0,
         30,
         30,
         4.5,
         1,
         0,
         1,
         0,
         false},
        {"flat sea, 10 km, line of sight",
         {OverSea, 90.0, 10.0, {0, 0, 0, 0, 0, 0}},
         20,
         10,
         6.0,
         0,
         0,
         4.5,
         1,
         0,
         1,
         0,
         true},
        // Both terminals in the coastal zone a few km from the water: the coupling terms
        // were switched on as if both stood at the water's edge (about 10.7 dB too little
        // ducting loss). The Tx is 4 km from the water, the Rx 3 km.
        {"over sea, coastal terminals 4 km and 3 km from the water",
         {OverSea, 90.0, 40.0, CoastalTerminalsOverSea()},
         10,
         10,
         2.0,
         0,
         0,
         34,
         4,
         3,
         4,
         0,
         false},
        {"all inland, rolling",
         {Inland, 45.0, 40.0, {210, 180, 250, 320, 260, 230, 200}},
         30,
         15,
         0.9,
         10,
         5,
         0,
         6,
         6,
         6,
         6,
         false},
        {"single knife edge",
         {Inland, 0.0, 30.0, {150, 150, 300, 150, 150, 150}},
         10,
         10,
         2.0,
         20,
         20,
         0,
         5,
         5,
         5,
         5,
         false},
        {"line of sight over hills",
         {Inland, 120.0, 20.0, {300, 180, 220, 160, 200, 150, 210, 250}},
         30,
         20,
         7.5,
         0,
         0,
         0,
         7,
         7,
         7,
         7,
         true},
        {"ridge with a rough plain behind, 120 km",
         {Inland, 200.0, 120.0, {400, 500, 900, 300, 650, 280, 700, 350, 600, 420}},
         40,
         25,
         0.3,
         0,
         0,
         0,
         9,
         9,
         9,
         9,
         false},
    };
    PathProfile profile;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Build(profile, c.hand);
        const double s = profile.PathLength() / (c.hand.heights.size() - 1);
        for (const double p : {50.0, 10.0, 1.0, 0.01}) {
            SCOPED_TRACE(testing::Message() << "p = " << p);
            const double lb = profile.CalcPathLoss(c.f, c.gt, c.gr, c.htg, c.hrg, p);
            const Expected e =
                Reference(InputsOf(profile, c.f, p, c.gt, c.gr, c.htg, c.hrg, c.omegaS * s / profile.PathLength(),
                                   c.dctS * s, c.dcrS * s, c.dtmS * s, c.dlmS * s));
            EXPECT_EQ(profile.Loss().lineOfSight, c.los);
            EXPECT_EQ(profile.Loss().p, p);
            ExpectMatches(profile, e, lb);
            EXPECT_TRUE(std::isfinite(lb));
        }
    }
}

TEST_F(PathProfileLossTest, CoastalCouplingOfATerminalInlandFromTheWater)
{
    // The Tx stands in the coastal zone 4 km from the water of an over-sea path: dct is
    // 4 km, not 0, and its coupling term is the Recommendation's Act at 4 km, a small
    // fraction of the full -3 (1 + tanh(0.07 (50 - hts))) it got before.
    PathProfile profile;
    Build(profile, {OverSea, 90.0, 40.0, CoastalTerminalsOverSea()});
    const double htg = 10.0;
    const double f = 2.0;
    const double p = 1.0;
    const double lb = profile.CalcPathLoss(f, 0.0, 0.0, htg, htg, p);
    const PathLossResults& r = profile.Loss();
    const double d = profile.PathLength();
    const double s = d / 40.0;
    EXPECT_EQ(profile.front().zone, ZoneCoastal);
    EXPECT_EQ(profile.back().zone, ZoneCoastal);
    EXPECT_NEAR(r.dct, 4.0 * s, DistanceTolerance);
    EXPECT_NEAR(r.dcr, 3.0 * s, DistanceTolerance);
    ASSERT_GE(r.omega, 0.75);
    ASSERT_LE(r.dct, r.dlt);

    const Expected e = Reference(InputsOf(profile, f, p, 0.0, 0.0, htg, htg, r.omega, r.dct, r.dcr, r.dtm, r.dlm));
    ExpectMatches(profile, e, lb);
    // Act alone: the same path with the Tx far from any coast loses exactly this term.
    const Expected uncoupled =
        Reference(InputsOf(profile, f, p, 0.0, 0.0, htg, htg, r.omega, 100.0, r.dcr, r.dtm, r.dlm));
    const double hts = profile.front().height + htg;
    const double act = -3.0 * std::exp(-0.25 * r.dct * r.dct) * (1.0 + std::tanh(0.07 * (50.0 - hts)));
    EXPECT_NEAR(r.Lba - uncoupled.Lba, act, LossTolerance);
    EXPECT_LT(act, -0.01);
}

TEST_F(PathProfileLossTest, KnifeEdgeByHand)
{
    // One obstacle of 300 m at 12 km on a 30 km plain at 150 m, antennas 10 m: the classic
    // knife edge. Heights above the Tx-Rx line include the earth bulge 500 d1 d2 / ae.
    PathProfile profile;
    Build(profile, {Inland, 0.0, 30.0, {150, 150, 300, 150, 150, 150}});
    const double f = 2.0;
    profile.CalcPathLoss(f, 0.0, 0.0, 10.0, 10.0, 50.0);
    const PathLossResults& r = profile.Loss();
    const double d = profile.PathLength();
    const double d1 = 2.0 * d / 5.0;
    const double d2 = d - d1;
    const double ae = 157.0 / (157.0 - SuiteDN) * 6371.0;
    ASSERT_DOUBLE_EQ(r.ae, ae);
    const double lambda = 0.3 / f;

    EXPECT_FALSE(r.lineOfSight);
    EXPECT_NEAR(r.thetaT, 1000.0 * std::atan(140.0 / (1000.0 * d1) - d1 / (2.0 * ae)), AngleTolerance);
    EXPECT_NEAR(r.thetaR, 1000.0 * std::atan(140.0 / (1000.0 * d2) - d2 / (2.0 * ae)), AngleTolerance);
    EXPECT_NEAR(r.thetaTd, 1000.0 * std::atan(-d / (2.0 * ae)), AngleTolerance);
    EXPECT_NEAR(r.dlt, d1, DistanceTolerance);
    EXPECT_NEAR(r.dlr, d2, DistanceTolerance);
    EXPECT_EQ(r.horizonHeight, 300.0);
    EXPECT_EQ(r.highestAltitude, 300.0);
    EXPECT_NEAR(r.hobs, 140.0, HeightTolerance);
    EXPECT_NEAR(r.Stim, (140.0 + 500.0 * d1 * d2 / ae) / d1, HeightTolerance);
    EXPECT_EQ(r.Str, 0.0);
    // Both horizon rays meet over the edge, so nu is that of the edge itself.
    const double h = 140.0 + 500.0 * d1 * d2 / ae;
    const double nu = h * std::sqrt(2.0 * d * 1000.0 / (lambda * d1 * 1000.0 * d2 * 1000.0));
    EXPECT_NEAR(r.nu, nu, 1e-9);
    // Free space at 2 GHz over 30 km is 128.0 dB; the gases add about 0.3 dB.
    EXPECT_NEAR(r.Lbfsg, 92.44 + 20.0 * std::log10(f * d), 0.4);
    EXPECT_GT(r.Lbfsg, 92.44 + 20.0 * std::log10(f * d));
    // The edge's diffraction loss: the Bullington term at nu, plus nothing from the smooth
    // earth at this short range.
    const double luc = 6.9 + 20.0 * std::log10(std::sqrt((nu - 0.1) * (nu - 0.1) + 1.0) + nu - 0.1);
    EXPECT_NEAR(r.Lbd50 - r.Lbfsg, luc + (1.0 - std::exp(-luc / 6.0)) * (10.0 + 0.02 * d), LossTolerance);
}

TEST_F(PathProfileLossTest, LineOfSightUsesTheBullingtonPoint)
{
    PathProfile profile;
    // Of the points below the ray, the one at 4 km (180 m) has the largest nu.
    Build(profile, {Inland, 60.0, 12.0, {200, 120, 180, 150, 100, 160, 190}});
    profile.CalcPathLoss(4.0, 0.0, 0.0, 20.0, 10.0, 50.0);
    const PathLossResults& r = profile.Loss();
    const double d = profile.PathLength();
    EXPECT_TRUE(r.lineOfSight);
    EXPECT_EQ(r.hm, 0.0);
    EXPECT_EQ(r.thetaT, r.thetaTd);
    EXPECT_EQ(r.thetaR, r.thetaRd);
    EXPECT_EQ(r.dlt, d);
    EXPECT_EQ(r.dlr, d);
    EXPECT_EQ(r.horizonHeight, 190.0);
    EXPECT_NEAR(r.bullingtonFromTx, d / 6.0 * 2.0, DistanceTolerance);
    EXPECT_NEAR(r.bullingtonFromRx, d - d / 6.0 * 2.0, DistanceTolerance);
    EXPECT_LT(r.Stim, r.Str);
    EXPECT_LT(r.nu, 0.0);
    // At 50 % the Esp term vanishes: the line-of-sight loss is the free-space loss.
    EXPECT_EQ(r.Lb0p, r.Lbfsg);
    EXPECT_EQ(r.highestAltitude, 220.0);
}

TEST_F(PathProfileLossTest, EdgeCases)
{
    const struct {
        const char* name;
        HandProfile hand;
        double htg, hrg, p;
        bool los;
    } cases[] = {
        // P.452's range ends at 50 %; above it the loss is the median's.
        {"p = 80 counts as 50", {Inland, 0.0, 30.0, {150, 150, 300, 150, 150, 150}}, 10, 10, 80.0, false},
        // Below 0.001 % the Recommendation is not defined; 0 gave an infinite loss.
        {"p = 0 counts as 0.001", {Inland, 0.0, 30.0, {150, 150, 300, 150, 150, 150}}, 10, 10, 0.0, false},
        // A co-sited transmitter (a grid point on a site) gave an infinite loss.
        {"co-sited", {Inland, 0.0, 0.0, {150, 150}}, 10, 10, 50.0, true},
        {"co-sited, both antennas on the ground", {Inland, 0.0, 0.0, {150, 150}}, 0, 0, 1.0, true},
        {"two points only", {Inland, 0.0, 0.04, {150, 155}}, 10, 2, 1.0, true},
        // A hilltop Tx 150 m from a receiver 1000 m below: every slope and angle lies below
        // -999, so a maximum started there called the path trans-horizon and gave NaN.
        {"hilltop above a receiver 150 m away", {Inland, 0.0, 0.15, {1000, 600, 280, 0}}, 10, 10, 1.0, true},
        // Both antennas on a smooth plain: no ducting heights; spherical-earth and ducting
        // steps divided by zero.
        {"antennas on a smooth plain", {Inland, 0.0, 20.0, {150, 150, 150, 150, 150, 150}}, 0, 0, 1.0, false},
        // A receiver at ground level is its own reflection point below the horizon range.
        {"receiver at ground level, short plain", {Inland, 0.0, 5.0, {150, 150, 150, 150, 150, 150}}, 30, 0, 1.0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PathProfile profile;
        Build(profile, c.hand);
        const double lb = profile.CalcPathLoss(2.0, 0.0, 0.0, c.htg, c.hrg, c.p);
        const PathLossResults& r = profile.Loss();
        EXPECT_TRUE(std::isfinite(lb)) << lb;
        EXPECT_EQ(r.lineOfSight, c.los);
        EXPECT_EQ(r.p, std::clamp(c.p, 0.001, 50.0));
        for (const double value :
             {r.thetaT, r.thetaR, r.theta, r.dlt, r.dlr,  r.Stim,    r.hst,   r.hsr, r.hte, r.hre,
              r.nu,     r.beta0,  r.Lbfsg, r.Ldp, r.Lb0p, r.Lb0beta, r.Lbd50, r.Lbd, r.Lbs, r.omega})
            EXPECT_TRUE(std::isfinite(value)) << value;
        EXPECT_FALSE(std::isnan(r.Lba));
        // Nothing is lower than free space by more than the Esp gain of the small
        // percentages (under 2.6 log(50 / 0.001) = 12.2 dB).
        EXPECT_GT(lb, r.Lbfsg - 12.3);
    }
}

TEST_F(PathProfileLossTest, EveryFrequencyAboveZeroUpTo1000GHzGivesAFiniteLoss)
{
    // The method is published for 0.1 to 50 GHz; below and above it the same equations
    // still give a loss (FM broadcast at 88 MHz is an everyday case), up to the 1000 GHz
    // where the gas lines end.
    const double frequenciesGHz[] = {1e-9, 1e-6, 0.001, 0.03, 0.088, 0.0999, 0.1, 0.5, 50.0, 50.001, 300.0, 1000.0};
    const struct {
        const char* name;
        HandProfile hand;
        double htg, hrg;
    } paths[] = {
        {"trans-horizon ridge", {Inland, 0.0, 30.0, {150, 150, 300, 150, 150, 150}}, 10, 10},
        {"line of sight", {Inland, 0.0, 10.0, {150, 140, 130, 140, 150}}, 30, 30},
        {"over the sea", {OverSea, 0.0, 40.0, CoastalTerminalsOverSea()}, 20, 20},
        {"long and flat", {Inland, 0.0, 300.0, std::vector<double>(301, 150.0)}, 50, 10},
        {"antennas on a smooth plain", {Inland, 0.0, 20.0, {150, 150, 150, 150, 150, 150}}, 0, 0},
        {"co-sited", {Inland, 0.0, 0.0, {150, 150}}, 10, 10},
    };
    for (const auto& path : paths) {
        PathProfile profile;
        Build(profile, path.hand);
        for (const double f : frequenciesGHz) {
            for (const double p : {50.0, 1.0}) {
                SCOPED_TRACE(testing::Message() << path.name << " at " << f << " GHz, " << p << " %");
                CapturingLog log;
                const double lb = profile.CalcPathLoss(f, 0.0, 0.0, path.htg, path.hrg, p);
                const PathLossResults& r = profile.Loss();
                EXPECT_TRUE(std::isfinite(lb)) << lb;
                for (const double value : {r.Lbfsg, r.Ldp, r.Lb0p, r.Lb0beta, r.Lbd50, r.Lbd, r.Lbs})
                    EXPECT_TRUE(std::isfinite(value)) << value;
                EXPECT_FALSE(std::isnan(r.Lba));
                EXPECT_TRUE(log.Messages().empty()) << log.AllText();
            }
        }
    }
}

TEST_F(PathProfileLossTest, SmallPercentagesAndTheMedianMatchTheirClampedValues)
{
    PathProfile profile;
    Build(profile, {Inland, 0.0, 30.0, {150, 150, 300, 150, 150, 150}});
    const double median = profile.CalcPathLoss(2.0, 0.0, 0.0, 10.0, 10.0, 50.0);
    const PathLossResults atMedian = profile.Loss();
    EXPECT_EQ(profile.CalcPathLoss(2.0, 0.0, 0.0, 10.0, 10.0, 80.0), median);
    EXPECT_NEAR(profile.Loss().Ldp, atMedian.Lbd50 - atMedian.Lbfsg, LossTolerance);
    EXPECT_EQ(profile.Loss().Ldp, atMedian.Ldp);
    const double smallest = profile.CalcPathLoss(2.0, 0.0, 0.0, 10.0, 10.0, 0.001);
    EXPECT_EQ(profile.CalcPathLoss(2.0, 0.0, 0.0, 10.0, 10.0, 0.0), smallest);
    EXPECT_EQ(profile.CalcPathLoss(2.0, 0.0, 0.0, 10.0, 10.0, -5.0), smallest);
    EXPECT_LT(smallest, median);
}

TEST_F(PathProfileLossTest, CoSitedTransmitterGivesTheOneMetreFreeSpaceLoss)
{
    PathProfile profile;
    Build(profile, {Inland, 0.0, 0.0, {150, 150}});
    ASSERT_EQ(profile.PathLength(), 0.0);
    const double f = 1.5;
    const double lb = profile.CalcPathLoss(f, 0.0, 0.0, 10.0, 10.0, 50.0);
    // 20 log(4 pi 1 m / lambda) at 1.5 GHz: 35.97 dB; a metre of gas adds microdecibels.
    const double freeSpace = 20.0 * std::log10(4.0 * Pi / (0.3 / f));
    EXPECT_NEAR(profile.Loss().Lbfsg, freeSpace, 1e-4);
    EXPECT_NEAR(lb, freeSpace, 1e-4);
    EXPECT_EQ(profile.Loss().hobs, -999.0);
    EXPECT_EQ(profile.Loss().Stim, -999.0);
    EXPECT_EQ(profile.Loss().nu, -999.0);
}

TEST_F(PathProfileLossTest, AntennasOnTheGroundCoupleIntoNoDuct)
{
    PathProfile profile;
    Build(profile, {Inland, 0.0, 20.0, {150, 150, 150, 150, 150, 150}});
    const double lb = profile.CalcPathLoss(2.0, 0.0, 0.0, 0.0, 0.0, 1.0);
    EXPECT_EQ(profile.Loss().hte, 0.0);
    EXPECT_EQ(profile.Loss().hre, 0.0);
    EXPECT_EQ(profile.Loss().Lba, std::numeric_limits<double>::infinity());
    // Without ducting, the loss blends diffraction and troposcatter alone.
    const double s = profile.PathLength() / 5.0;
    const Expected e = Reference(InputsOf(profile, 2.0, 1.0, 0.0, 0.0, 0.0, 0.0, 0.0, 5 * s, 5 * s, 5 * s, 5 * s));
    EXPECT_EQ(e.Lba, std::numeric_limits<double>::infinity());
    EXPECT_NEAR(lb, e.Lb, LossTolerance);
    EXPECT_NEAR(profile.Loss().Lbd, e.Lbd, LossTolerance);
}

TEST_F(PathProfileLossTest, ReceiverAtGroundLevelIsTheLimitOfALowOne)
{
    // Below the horizon range the spherical-earth reflection point falls on a terminal of
    // effective height 0; the loss there is the limit of a receiver a little above it.
    PathProfile profile;
    Build(profile, {Inland, 0.0, 18.0, {150, 150, 150, 150, 150, 150}});
    const double ground = profile.CalcPathLoss(3.0, 0.0, 0.0, 30.0, 0.0, 50.0);
    const double ld = profile.Loss().Ldp;
    EXPECT_GT(ld, 10.0);
    const double raised = profile.CalcPathLoss(3.0, 0.0, 0.0, 30.0, 1e-6, 50.0);
    EXPECT_TRUE(std::isfinite(ground));
    EXPECT_NEAR(ld, profile.Loss().Ldp, 0.05);
    EXPECT_NEAR(ground, raised, 0.05);
}

TEST_F(PathProfileLossTest, MedianLossDoesNotFallAsFlatLandGetsLonger)
{
    // A plain at 150 m along the equator (the midpoint latitude stays 0), sampled every
    // d / 100 as a profile build does. Only the median: below beta0 P.452 itself lowers the
    // loss by up to a few dB just past the radio horizon, where Fj hands over from the
    // line-of-sight branch (free space plus the full diffraction loss) to ducting.
    PathProfile profile;
    const struct {
        double f;
        double htg;
        double hrg;
    } links[] = {{0.2, 30, 10}, {2.0, 10, 10}, {2.0, 50, 0}, {20.0, 20, 5}, {2.0, 0, 0}};
    for (const auto& link : links) {
        SCOPED_TRACE(testing::Message() << link.f << " GHz, " << link.htg << " m / " << link.hrg << " m");
        double previous = -std::numeric_limits<double>::infinity();
        for (double distKm = 0.5; distKm <= 400.0; distKm += 1.5) {
            Build(profile, {{0.0, 10.0}, 90.0, distKm, std::vector<double>(101, 150.0)});
            const double lb = profile.CalcPathLoss(link.f, 0.0, 0.0, link.htg, link.hrg, 50.0);
            ASSERT_GE(lb, previous) << "at " << distKm << " km";
            previous = lb;
        }
    }
}

TEST_F(PathProfileLossTest, WarningsOncePerRun)
{
    PathProfile profile;
    Build(profile, {Inland, 0.0, 10.0, {150, 150, 200, 150, 150, 150}});
    const wxString dryWarning = "Warning: Current SpecAttenuationDryAir calculation is not valid above 1000GHz.\n\n"
                                "Reference Rec. P.676-13 (2022) Annex 1\nYour frequency: 1200.0 GHz\n";
    const wxString vapourWarning =
        "Warning: Current SpecAttenuationWaterVapour calculation is not valid above 1000GHz.\n\n"
        "Reference Rec. P.676-13 (2022) Annex 1\nYour frequency: 1200.0 GHz\n";
    {
        CapturingLog log;
        RunWarnings run;
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(std::isfinite(profile.CalcPathLoss(1200.0, 0.0, 0.0, 10.0, 10.0, 1.0, &run)));
        EXPECT_EQ(log.Errors(), (std::vector<wxString>{dryWarning, vapourWarning}));
    }
    {
        // Without a run, each gas function raises every time it is called.
        CapturingLog log;
        profile.CalcPathLoss(1200.0, 0.0, 0.0, 10.0, 10.0, 1.0);
        EXPECT_EQ(log.Errors(), (std::vector<wxString>{dryWarning, vapourWarning, dryWarning, vapourWarning}));
    }
    {
        // Ground above 10 km: the pressure warning, once in the run.
        Build(profile, {Inland, 0.0, 10.0, {12000, 12000, 12500, 12000, 12000, 12000}});
        CapturingLog log;
        RunWarnings run;
        profile.CalcPathLoss(2.0, 0.0, 0.0, 10.0, 10.0, 1.0, &run);
        profile.CalcPathLoss(2.0, 0.0, 0.0, 10.0, 10.0, 1.0, &run);
        EXPECT_EQ(log.Errors(), std::vector<wxString>{"Warning:\nCurrent AtmosphericPressure function only valid for "
                                                      "altitudes<10km.\nFunction was called for altitude 12.0 km"});
    }
    {
        // A usual path raises nothing.
        Build(profile, {Inland, 0.0, 10.0, {150, 150, 200, 150, 150, 150}});
        CapturingLog log;
        profile.CalcPathLoss(2.0, 0.0, 0.0, 10.0, 10.0, 1.0);
        EXPECT_TRUE(log.Messages().empty()) << log.AllText();
    }
}

TEST_F(PathProfileLossTest, FewerThanTwoPointsGiveNaN)
{
    PathProfile profile;
    EXPECT_TRUE(std::isnan(profile.CalcPathLoss(2.0, 0.0, 0.0, 10.0, 10.0, 50.0)));
    PathPoint only;
    profile.AddPoint(only);
    EXPECT_TRUE(std::isnan(profile.CalcPathLoss(2.0, 0.0, 0.0, 10.0, 10.0, 50.0)));
}

TEST_F(PathProfileLossTest, ProfileMapMarksTheFirstTxDiffractionPoint)
{
    TempDir tiles;
    TerrainFixtures::WriteTile(tiles.Path(), "S34E151", TerrainFixtures::CoarseTileSide,
                               TerrainFixtures::LinearField{123.0, 0.0, 0.0});
    PathProfile profile;
    ASSERT_TRUE(profile.SetSRTMFolder(tiles.Path()));
    profile.SetStep(0.5);
    // Tx at 10 m, a 123 m sample 0.5 km north, Rx at 20 m 1.109 km north.
    profile.CalcProfile(-33.5, 151.5, DemKind::SRTM, -33.49, 151.5, 10.0, 20.0);
    ASSERT_EQ(profile.size(), 3u);
    const std::string ends = "C,255,0,0\r\n-33.5,151.5,10,\"Alpha\"\r\n\r\n"
                             "C,255,255,0\r\n-33.49,151.5,20,\"Beta\"\r\n\r\n";
    const std::string line =
        "C,10,20,30\r\nW\r\n-33.5,151.5,10\r\n-33.495492,151.5,123\r\n-33.49,151.5,20\r\n\r\n\r\n\r\n";
    const struct {
        const char* name;
        double htg;
        double hrg;
        std::string expected;
    } cases[] = {
        {"behind the 123 m sample", 5.0, 2.5,
         "\xEF\xBB\xBF"
         "//\"Path Profile Between Alpha (-33.50000,151.50000) and Beta (-33.49000,151.50000) "
         "using DEM:SRTM .hgt DEM Files\"\r\n"
         "//\"Along path Stepsize:0.5 km, Tx antenna height:5 m, Rx antenna height:2.5 m\"\r\n"
         "//\"Total Path length:1.109 km, Max Altitude along path:123 m\"\r\n"
         "\r\n" +
             ends + "C,255,0,255\r\n-33.495492,151.5,123,\"First Tx Diffraction Point\"\r\n\r\n" + line},
        {"line of sight over it", 200.0, 150.0,
         "\xEF\xBB\xBF"
         "//\"Path Profile Between Alpha (-33.50000,151.50000) and Beta (-33.49000,151.50000) "
         "using DEM:SRTM .hgt DEM Files\"\r\n"
         "//\"Along path Stepsize:0.5 km, Tx antenna height:200 m, Rx antenna height:150 m\"\r\n"
         "//\"Total Path length:1.109 km, Max Altitude along path:210 m\"\r\n"
         "\r\n" +
             ends + line},
    };
    TempDir out;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        profile.CalcPathLoss(4.0, 0.0, 0.0, c.htg, c.hrg, 50.0);
        EXPECT_EQ(profile.Loss().lineOfSight, c.htg > 100.0);
        const wxString path = out.File("profile.maplist");
        CapturingLog log;
        EXPECT_TRUE(profile.SaveProfileMap(path, wxColour(255, 0, 0), wxColour(255, 255, 0), wxColour(255, 0, 255),
                                           wxColour(10, 20, 30), "Alpha", "Beta", false));
        EXPECT_EQ(TestSupport::ReadBytes(path), c.expected);
        EXPECT_TRUE(log.Messages().empty()) << log.AllText();
    }
}
