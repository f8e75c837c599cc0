#include "geo/Geodesy.h"

#include "base/Maths.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// WGS84, with the derived values the stored results were computed with.
constexpr double WgsF = 0.0033528106647474805;
constexpr double WgsOneMinusF = 0.9966471893352525;
constexpr double WgsB = 6356752.314245179;           // semi-minor axis, m
constexpr double WgsSecondEcc2 = 0.006739496742276434; // e'^2

constexpr double SphereRadiusKm = 6371.0;

// Australian National Spheroid (AGD66, AGD84) and GRS80 (GDA94).
constexpr double AnsA = 6378160.0;
constexpr double AnsInverseF = 298.25;
constexpr double AnsE2 = 0.006694541854587637;
constexpr double AnsAOneMinusE2 = 6335461.140924743;
constexpr double Grs80A = 6378137.0;
constexpr double Grs80InverseF = 298.257222101;

constexpr double AmgK0 = 0.9996;

// -(a df + f da) of the Australian National Spheroid, da = -23 m, df = -8.119e-8.
constexpr double MolodenskyFlatteningTerm = 0.594959323392456;

constexpr double Pi = 3.141592653589793;
constexpr double HalfPi = 1.5707963267948966;

constexpr int MaxIterations = 50;
constexpr double ConvergenceRad = 1e-8;

// The floating remainder by 360 keeps the sign and returns any |angle| < 360 unchanged,
// so it is skipped there: same result, and most calls avoid the slow fmod.
inline double ReduceDeg(double angleDeg)
{
    return (angleDeg > -360.0 && angleDeg < 360.0) ? angleDeg : std::fmod(angleDeg, 360.0);
}

inline double SinD(double angleDeg)
{
    return std::sin(ReduceDeg(angleDeg) * DegToRad);
}

inline double CosD(double angleDeg)
{
    return std::cos(ReduceDeg(angleDeg) * DegToRad);
}

inline double TanD(double angleDeg)
{
    return std::tan(ReduceDeg(angleDeg) * DegToRad);
}

// Arc sine with the end cases pinned, so rounding just past +-1 never yields NaN.
inline double ArcSinRad(double x)
{
    if (x >= 1.0)
        return HalfPi;
    if (x <= -1.0)
        return -HalfPi;
    return std::atan(x / std::sqrt(1.0 - x * x));
}

inline double ArcSinDeg(double x)
{
    if (x >= 1.0)
        return 90.0;
    if (x <= -1.0)
        return -90.0;
    return std::atan(x / std::sqrt(1.0 - x * x)) * RadToDeg;
}

// An angle in degrees brought into [0, 360): a tiny negative angle plus 360 rounds to 360
// itself, which is 0.
inline double ToFullCircle(double angleDeg)
{
    if (angleDeg < 0.0)
        angleDeg += 360.0;
    if (angleDeg >= 360.0)
        angleDeg -= 360.0;
    return angleDeg;
}

// The direction of (x, y) in degrees, in [0, 360), from the arc tangent of y / x.
double FullCircleAngle(double y, double x)
{
    if (x == 0.0) {
        if (y > 0.0)
            return 90.0;
        return y < 0.0 ? 270.0 : 0.0;
    }
    double angle = std::atan(y / x) * RadToDeg;
    if (x < 0.0)
        angle += 180.0;
    else if (y < 0.0)
        angle += 360.0;
    return ToFullCircle(angle);
}

// Vincenty's C for the longitude correction.
inline double VincentyC(double cosSqAlpha)
{
    return WgsF / 16.0 * cosSqAlpha * (4.0 + WgsF * (4.0 - 3.0 * cosSqAlpha));
}

// B of Vincenty's series with the quarter and the sixth of it that delta sigma takes, each
// divided once: the same values as dividing in place.
struct SeriesB {
    double B;
    double quarter;
    double sixth;
};

struct SeriesAB {
    double A;
    SeriesB B;
};

inline SeriesAB VincentyAB(double cosSqAlpha)
{
    const double uSq = cosSqAlpha * WgsSecondEcc2;
    const double B = uSq / 1024.0 * (256.0 + uSq * (-128.0 + uSq * (74.0 - 47.0 * uSq)));
    return {1.0 + uSq / 16384.0 * (4096.0 + uSq * (-768.0 + uSq * (320.0 - 175.0 * uSq))), {B, B / 4.0, B / 6.0}};
}

// Arc-length correction delta sigma of Vincenty's series.
inline double DeltaSigma(const SeriesB& b, double sinSigma, double cosSigma, double cos2SigmaM)
{
    const double cos2SigmaMSq = cos2SigmaM * cos2SigmaM;
    return b.B * sinSigma *
           (cos2SigmaM + b.quarter * (cosSigma * (-1.0 + 2.0 * cos2SigmaMSq) -
                                      b.sixth * cos2SigmaM * (-3.0 + 4.0 * sinSigma * sinSigma) *
                                          (-3.0 + 4.0 * cos2SigmaMSq)));
}

// The initial bearing at point 2 toward point 1 on the sphere, in [0, 360).
double SphericalBackBearing(double lat1Deg, double lon1Deg, double lat2Deg, double lon2Deg)
{
    const double dLon = lon2Deg - lon1Deg;
    const double y = -SinD(dLon) * CosD(lat1Deg);
    const double x = CosD(lat2Deg) * SinD(lat1Deg) - SinD(lat2Deg) * CosD(lat1Deg) * CosD(dLon);
    return ToFullCircle(std::atan2(y, x) * RadToDeg);
}

// Bitwise equality, so -0.0 and 0.0 (whose results may differ in the sign of a zero)
// never share a cached value; a NaN never matches and is simply recomputed.
inline bool SameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Successive calls mostly share their first point: the search centre of a register
// search, the grid point of a grid PFD, the transmitter and azimuth of every sample of a
// path profile. Each thread keeps what it derived from the last first point, and reuses
// it only for the same bits in, so the results are those of a full computation.
struct InverseStart {
    double latDeg = std::numeric_limits<double>::quiet_NaN();
    double sinU = 0.0;
    double cosU = 0.0;
};

// Besides the start's own terms, the products and quotients of them that every point of
// the line takes, each formed once in the order the formulas form them, so that every
// point gets the same bits as from the formulas written out.
struct DirectStart {
    double latDeg = std::numeric_limits<double>::quiet_NaN();
    double azimuthDeg = std::numeric_limits<double>::quiet_NaN();
    double sinU1 = 0.0;
    double cosU1 = 0.0;
    double sinAlpha1 = 0.0;
    double cosAlpha1 = 0.0;
    double twoSigma1 = 0.0; // 2 sigma1
    double sinAlpha = 0.0;
    double sinSqAlpha = 0.0;
    double bA = 0.0; // b A, m
    SeriesB B = {0.0, 0.0, 0.0};
    double C = 0.0;
    double lambdaToL = 0.0; // (1 - C) f sin alpha
};

// What the direct solution gives at the far end.
struct DirectEnd {
    double latDeg;
    double lonDeg;
    double t; // sin U1 sin sigma - cos U1 cos sigma cos alpha1, for the back azimuth
};

thread_local InverseStart LastInverseStart;
thread_local DirectStart LastDirectStart;

} // namespace

void VincentyInverse(double lat1Deg, double lon1Deg, double lat2Deg, double lon2Deg,
                     double& azimuth12Deg, double& azimuth21Deg, double& distKm)
{
    const bool sameMeridian = lon1Deg == lon2Deg;
    if (sameMeridian && lat1Deg == lat2Deg) {
        // Coincident: the iteration would divide 0 by 0.
        azimuth12Deg = 0.0;
        azimuth21Deg = 0.0;
        distKm = 0.0;
        return;
    }

    InverseStart& start = LastInverseStart;
    if (!SameBits(lat1Deg, start.latDeg)) {
        const double U1 = std::atan(WgsOneMinusF * TanD(lat1Deg));
        start.sinU = std::sin(U1);
        start.cosU = std::cos(U1);
        start.latDeg = lat1Deg;
    }
    const double sinU1 = start.sinU;
    const double cosU1 = start.cosU;
    const double L = (lon2Deg - lon1Deg) * DegToRad;
    const double U2 = std::atan(WgsOneMinusF * TanD(lat2Deg));
    const double sinU2 = std::sin(U2);
    const double cosU2 = std::cos(U2);

    double lambda = L;
    double sinSigma = 0.0;
    double cosSigma = 0.0;
    double sigma = 0.0;
    double sinAlpha = 0.0;
    double cosSqAlpha = 0.0;
    double cos2SigmaM = 0.0;
    for (int pass = 1; pass <= MaxIterations; ++pass) {
        const double sinLambda = std::sin(lambda);
        const double cosLambda = std::cos(lambda);
        const double y = cosU2 * sinLambda;
        const double x = cosU1 * sinU2 - sinU1 * cosU2 * cosLambda;
        sinSigma = std::sqrt(y * y + x * x);
        cosSigma = sinU1 * sinU2 + cosU1 * cosU2 * cosLambda;
        sigma = std::atan(sinSigma / cosSigma);
        if (sigma < 0.0)
            sigma += Pi;
        sinAlpha = cosU1 * cosU2 * sinLambda / sinSigma;
        const double cosAlpha = std::cos(ArcSinRad(sinAlpha));
        cosSqAlpha = cosAlpha * cosAlpha;
        cos2SigmaM = cosSigma - 2.0 * sinU1 * sinU2 / cosSqAlpha;
        const double C = VincentyC(cosSqAlpha);
        const double previous = lambda;
        lambda = L + (1.0 - C) * WgsF * sinAlpha *
                         (sigma + C * sinSigma * (cos2SigmaM + C * cosSigma * (-1.0 + 2.0 * cos2SigmaM * cos2SigmaM)));
        if (!(std::fabs(lambda - previous) > ConvergenceRad))
            break;
    }

    const SeriesAB ab = VincentyAB(cosSqAlpha);
    const double deltaSigma = DeltaSigma(ab.B, sinSigma, cosSigma, cos2SigmaM);
    distKm = std::fabs(WgsB * ab.A * (sigma - deltaSigma)) / 1000.0;

    if (sameMeridian) {
        const bool north = lat2Deg > lat1Deg;
        azimuth12Deg = north ? 0.0 : 180.0;
        azimuth21Deg = north ? 180.0 : 0.0;
        return;
    }
    const double sinLambda = std::sin(lambda);
    const double cosLambda = std::cos(lambda);
    azimuth12Deg = FullCircleAngle(cosU2 * sinLambda, cosU1 * sinU2 - sinU1 * cosU2 * cosLambda);
    azimuth21Deg = ToFullCircle(FullCircleAngle(cosU1 * sinLambda, -sinU1 * cosU2 + cosU1 * sinU2 * cosLambda) - 180.0);
}

namespace {

// The start's terms for lat1Deg and azimuth12Deg: derived anew unless this thread's last
// direct call started from the same bits.
const DirectStart& DirectStartFor(double lat1Deg, double azimuth12Deg)
{
    DirectStart& start = LastDirectStart;
    if (!SameBits(lat1Deg, start.latDeg) || !SameBits(azimuth12Deg, start.azimuthDeg)) {
        const double tanU1 = WgsOneMinusF * TanD(lat1Deg);
        const double U1 = std::atan(tanU1);
        start.sinU1 = std::sin(U1);
        start.cosU1 = std::cos(U1);
        start.sinAlpha1 = SinD(azimuth12Deg);
        start.cosAlpha1 = CosD(azimuth12Deg);
        // atan rather than atan2: sigma1 only enters as cos(2 sigma1 + sigma), where the
        // half-turn ambiguity cancels.
        start.twoSigma1 = 2.0 * std::atan(tanU1 / start.cosAlpha1);
        start.sinAlpha = start.cosU1 * start.sinAlpha1;
        start.sinSqAlpha = start.sinAlpha * start.sinAlpha;
        const double cosAlpha = std::cos(ArcSinRad(start.sinAlpha));
        const double cosSqAlpha = cosAlpha * cosAlpha;
        const SeriesAB ab = VincentyAB(cosSqAlpha);
        start.bA = WgsB * ab.A;
        start.B = ab.B;
        start.C = VincentyC(cosSqAlpha);
        start.lambdaToL = (1.0 - start.C) * WgsF * start.sinAlpha;
        start.latDeg = lat1Deg;
        start.azimuthDeg = azimuth12Deg;
    }
    return start;
}

DirectEnd DirectDestination(const DirectStart& start, double lon1Deg, double distKm)
{
    const double s = distKm * 1000.0;
    const double sigma0 = s / start.bA;
    double sigma = sigma0;
    double cos2SigmaM = 0.0;
    for (int pass = 1; pass <= MaxIterations; ++pass) {
        cos2SigmaM = std::cos(start.twoSigma1 + sigma);
        const double previous = sigma;
        sigma = sigma0 + DeltaSigma(start.B, std::sin(sigma), std::cos(sigma), cos2SigmaM);
        if (!(std::fabs(sigma - previous) > ConvergenceRad))
            break;
    }

    const double sinU1 = start.sinU1;
    const double cosU1 = start.cosU1;
    const double cosAlpha1 = start.cosAlpha1;
    const double C = start.C;
    const double sinSigma = std::sin(sigma);
    const double cosSigma = std::cos(sigma);
    const double t = sinU1 * sinSigma - cosU1 * cosSigma * cosAlpha1;
    const double lat2 = std::atan((sinU1 * cosSigma + cosU1 * sinSigma * cosAlpha1) /
                                  (WgsOneMinusF * std::sqrt(start.sinSqAlpha + t * t))) *
                        RadToDeg;

    const double lambda = std::atan2(sinSigma * start.sinAlpha1, cosU1 * cosSigma - sinU1 * sinSigma * cosAlpha1);
    const double L = lambda - start.lambdaToL * (sigma + C * sinSigma *
                                                             (cos2SigmaM + C * cosSigma * (-1.0 + 2.0 * cos2SigmaM * cos2SigmaM)));
    double lon2 = lon1Deg + L * 180.0 / 3.14159265358979;
    if (lon2 <= -180.0)
        lon2 += 360.0;
    else if (lon2 >= 180.0)
        lon2 -= 360.0;
    return {lat2, lon2, t};
}

} // namespace

void VincentyDirect(double lat1Deg, double lon1Deg, double azimuth12Deg, double distKm,
                    double& lat2Deg, double& lon2Deg, double& azimuth21Deg)
{
    const DirectStart& start = DirectStartFor(lat1Deg, azimuth12Deg);
    const DirectEnd end = DirectDestination(start, lon1Deg, distKm);
    double back = std::atan2(start.sinAlpha, -end.t) * RadToDeg + 180.0;
    if (back < 0.0)
        back += 360.0;

    lat2Deg = end.latDeg;
    lon2Deg = end.lonDeg;
    azimuth21Deg = back;
}

void VincentyDirect(double lat1Deg, double lon1Deg, double azimuth12Deg, double distKm,
                    double& lat2Deg, double& lon2Deg)
{
    const DirectEnd end = DirectDestination(DirectStartFor(lat1Deg, azimuth12Deg), lon1Deg, distKm);
    lat2Deg = end.latDeg;
    lon2Deg = end.lonDeg;
}

void SphericalDistance(double& bearing12Deg, double& bearing21Deg, double& distKm,
                       double lat1Deg, double lon1Deg, double lat2Deg, double lon2Deg)
{
    const double sinHalfDLat = SinD((lat2Deg - lat1Deg) / 2.0);
    const double sinHalfDLon = SinD((lon2Deg - lon1Deg) / 2.0);
    const double sinLat1 = SinD(lat1Deg);
    const double cosLat1 = CosD(lat1Deg);
    const double sinLat2 = SinD(lat2Deg);
    const double cosLat2 = CosD(lat2Deg);
    double a = sinHalfDLat * sinHalfDLat + cosLat1 * cosLat2 * sinHalfDLon * sinHalfDLon;
    // Rounding puts a just above 1 for nearly antipodal points, and sqrt(1 - a) is NaN.
    if (a > 1.0)
        a = 1.0;
    else if (a < 0.0)
        a = 0.0;
    distKm = std::fabs(2.0 * std::atan2(std::sqrt(a), std::sqrt(1.0 - a)) * SphereRadiusKm);

    const double dLon = lon2Deg - lon1Deg;
    const double sinDLon = SinD(dLon);
    const double cosDLon = CosD(dLon);
    bearing12Deg = ToFullCircle(std::atan2(sinDLon * cosLat2, cosLat1 * sinLat2 - sinLat1 * cosLat2 * cosDLon) * RadToDeg);
    bearing21Deg = ToFullCircle(std::atan2(-sinDLon * cosLat1, cosLat2 * sinLat1 - sinLat2 * cosLat1 * cosDLon) * RadToDeg);
}

void SphericalDestination(double lat1Deg, double lon1Deg, double bearing12Deg, double distKm,
                          double& lat2Deg, double& lon2Deg, double& bearing21Deg)
{
    const double delta = distKm / SphereRadiusKm;
    const double sinDelta = std::sin(delta);
    const double cosDelta = std::cos(delta);
    const double sinLat1 = SinD(lat1Deg);
    const double cosLat1 = CosD(lat1Deg);
    const double lat2 = ArcSinDeg(sinLat1 * cosDelta + cosLat1 * sinDelta * CosD(bearing12Deg));
    const double lon2 =
        lon1Deg + std::atan2(SinD(bearing12Deg) * sinDelta * cosLat1, cosDelta - sinLat1 * SinD(lat2)) * RadToDeg;
    bearing21Deg = SphericalBackBearing(lat1Deg, lon1Deg, lat2, lon2);
    lat2Deg = lat2;
    lon2Deg = lon2;
}

void AMGToLatLong(int zone, double eastingM, double northingM, double& latDeg, double& lonDeg, GridDatum datum)
{
    const bool grs80 = datum == GridDatum::GDA94;
    const double a = grs80 ? Grs80A : AnsA;
    const double f = 1.0 / (grs80 ? Grs80InverseF : AnsInverseF);
    const double n = f / (2.0 - f);
    const double e2 = 2.0 * f - f * f;
    const double n2 = n * n;
    const double n3 = n2 * n;
    const double n4 = n2 * n2;

    const double E = eastingM - 500000.0;
    const double N = northingM - 10000000.0;
    const double m = N / AmgK0;

    // Rectifying radius G and the foot-point latitude by the series in n.
    const double G = a * (1.0 - n) * (1.0 - n2) * (1.0 + 9.0 / 4.0 * n2 + 225.0 / 64.0 * n4);
    const double sigma = m / G;
    const double phi = sigma + (3.0 * n / 2.0 - 27.0 * n3 / 32.0) * std::sin(2.0 * sigma) +
                       (21.0 * n2 / 16.0 - 55.0 * n4 / 32.0) * std::sin(4.0 * sigma) +
                       (151.0 * n3 / 96.0) * std::sin(6.0 * sigma) + (1097.0 * n4 / 512.0) * std::sin(8.0 * sigma);

    const double sinPhi = std::sin(phi);
    const double w = 1.0 - e2 * sinPhi * sinPhi;
    const double rho = a * (1.0 - e2) / std::pow(w, 1.5);
    const double nu = a / std::sqrt(w);
    const double psi = nu / rho;
    const double psi2 = psi * psi;
    const double psi3 = psi2 * psi;
    const double psi4 = psi2 * psi2;
    const double t = std::tan(phi);
    const double t2 = t * t;
    const double t4 = t2 * t2;
    const double t6 = t4 * t2;
    const double x = E / (AmgK0 * nu);
    const double x3 = x * x * x;
    const double x5 = x3 * x * x;
    const double x7 = x5 * x * x;

    const double k = t / (AmgK0 * rho);
    const double lat = phi - k * (E * x / 2.0) + k * (E * x3 / 24.0) * (-4.0 * psi2 + 9.0 * psi * (1.0 - t2) + 12.0 * t2) -
                       k * (E * x5 / 720.0) *
                           (8.0 * psi4 * (11.0 - 24.0 * t2) - 12.0 * psi3 * (21.0 - 71.0 * t2) +
                            15.0 * psi2 * (15.0 - 98.0 * t2 + 15.0 * t4) + 180.0 * psi * (5.0 * t2 - 3.0 * t4) + 360.0 * t4) +
                       k * (E * x7 / 40320.0) * (1385.0 + 3633.0 * t2 + 4095.0 * t4 + 1575.0 * t6);

    const double series = x - (x3 / 6.0) * (psi + 2.0 * t2) +
                          (x5 / 120.0) * (-4.0 * psi3 * (1.0 - 6.0 * t2) + psi2 * (9.0 - 68.0 * t2) + 72.0 * psi * t2 + 24.0 * t4) -
                          (x7 / 5040.0) * (61.0 + 662.0 * t2 + 1320.0 * t4 + 720.0 * t6);

    latDeg = lat * RadToDeg;
    lonDeg = (6 * zone - 183) + series / std::cos(phi) * RadToDeg;
}

void DatumShiftToWGS84(double latDeg, double lonDeg, double& wgsLatDeg, double& wgsLonDeg, GridDatum datum)
{
    if (datum == GridDatum::GDA94) {
        wgsLatDeg = latDeg;
        wgsLonDeg = lonDeg;
        return;
    }
    const bool agd84 = datum == GridDatum::AGD84;
    const double dX = agd84 ? -128.5 : -127.8;
    const double dY = agd84 ? -53.0 : -52.3;
    const double dZ = agd84 ? 153.4 : 152.9;

    const double sinPhi = SinD(latDeg);
    const double cosPhi = CosD(latDeg);
    const double sinLambda = SinD(lonDeg);
    const double cosLambda = CosD(lonDeg);
    const double w = 1.0 - AnsE2 * sinPhi * sinPhi;
    const double M = AnsAOneMinusE2 / std::pow(w, 1.5);
    const double N = AnsA / std::sqrt(w);

    const double dPhi =
        (-dX * sinPhi * cosLambda - dY * sinPhi * sinLambda + dZ * cosPhi - MolodenskyFlatteningTerm * SinD(2.0 * latDeg)) / M;
    const double dLambda = (-dX * sinLambda + dY * cosLambda) / (N * cosPhi);
    wgsLatDeg = latDeg + dPhi * RadToDeg;
    wgsLonDeg = lonDeg + dLambda * RadToDeg;
}
