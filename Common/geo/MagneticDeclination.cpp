/*
 * Turns the built-in coefficient lines into a field model held in one process-wide WmmModel, and
 * evaluates that model at a point. ReadModel parses the records, stores g and h with their yearly
 * rates, rescales them to unnormalised form and sets the recursion constants; Evaluate then walks
 * the degrees and orders to sum the field components. E0000 is the only door to both, taking
 * ModelLock around each, and the public members route through it. A load has to come before any
 * evaluation, since Evaluate relies on the seeds ReadModel writes; every constructor reloads.
 */
#include "geo/MagneticDeclination.h"

#include "base/NumberText.h"

#include <wx/app.h>
#include <wx/log.h>

#include <cmath>
#include <cstring>
#include <mutex>

// Notation of the published point routine: n degree, m order; c holds g(n, m) at [m][n]
// and h(n, m) at [n][m - 1], cd their yearly rates, tc both adjusted to the requested
// time; p and dp the unnormalised associated Legendre functions and their derivatives at
// [m][n]; k the recursion constants at [m][n]; sp and cp sin and cos of m times the
// longitude; ct and st cos and sin of the geocentric colatitude; r the geocentric radius;
// ca and sa rotate the field from geocentric to geodetic axes; br, bt and bp the radial,
// colatitude and longitude components.

const char* const WmmCoefficientLines[WmmCoefficientLineCount] = {
    "    2020.0            WMM-2020        12/10/2019",
    "  1  0  -29404.5       0.0        6.7        0.0",
    "  1  1   -1450.7    4652.9        7.7      -25.1",
    "  2  0   -2500.0       0.0      -11.5        0.0",
    "  2  1    2982.0   -2991.6       -7.1      -30.2",
    "  2  2    1676.8    -734.8       -2.2      -23.9",
    "  3  0    1363.9       0.0        2.8        0.0",
    "  3  1   -2381.0     -82.2       -6.2        5.7",
    "  3  2    1236.2     241.8        3.4       -1.0",
    "  3  3     525.7    -542.9      -12.2        1.1",
    "  4  0     903.1       0.0       -1.1        0.0",
    "  4  1     809.4     282.0       -1.6        0.2",
    "  4  2      86.2    -158.4       -6.0        6.9",
    "  4  3    -309.4     199.8        5.4        3.7",
    "  4  4      47.9    -350.1       -5.5       -5.6",
    "  5  0    -234.4       0.0       -0.3        0.0",
    "  5  1     363.1      47.7        0.6        0.1",
    "  5  2     187.8     208.4       -0.7        2.5",
    "  5  3    -140.7    -121.3        0.1       -0.9",
    "  5  4    -151.2      32.2        1.2        3.0",
    "  5  5      13.7      99.1        1.0        0.5",
    "  6  0      65.9       0.0       -0.6        0.0",
    "  6  1      65.6     -19.1       -0.4        0.1",
    "  6  2      73.0      25.0        0.5       -1.8",
    "  6  3    -121.5      52.7        1.4       -1.4",
    "  6  4     -36.2     -64.4       -1.4        0.9",
    "  6  5      13.5       9.0       -0.0        0.1",
    "  6  6     -64.7      68.1        0.8        1.0",
    "  7  0      80.6       0.0       -0.1        0.0",
    "  7  1     -76.8     -51.4       -0.3        0.5",
    "  7  2      -8.3     -16.8       -0.1        0.6",
    "  7  3      56.5       2.3        0.7       -0.7",
    "  7  4      15.8      23.5        0.2       -0.2",
    "  7  5       6.4      -2.2       -0.5       -1.2",
    "  7  6      -7.2     -27.2       -0.8        0.2",
    "  7  7       9.8      -1.9        1.0        0.3",
    "  8  0      23.6       0.0       -0.1        0.0",
    "  8  1       9.8       8.4        0.1       -0.3",
    "  8  2     -17.5     -15.3       -0.1        0.7",
    "  8  3      -0.4      12.8        0.5       -0.2",
    "  8  4     -21.1     -11.8       -0.1        0.5",
    "  8  5      15.3      14.9        0.4       -0.3",
    "  8  6      13.7       3.6        0.5       -0.5",
    "  8  7     -16.5      -6.9        0.0        0.4",
    "  8  8      -0.3       2.8        0.4        0.1",
    "  9  0       5.0       0.0       -0.1        0.0",
    "  9  1       8.2     -23.3       -0.2       -0.3",
    "  9  2       2.9      11.1       -0.0        0.2",
    "  9  3      -1.4       9.8        0.4       -0.4",
    "  9  4      -1.1      -5.1       -0.3        0.4",
    "  9  5     -13.3      -6.2       -0.0        0.1",
    "  9  6       1.1       7.8        0.3       -0.0",
    "  9  7       8.9       0.4       -0.0       -0.2",
    "  9  8      -9.3      -1.5       -0.0        0.5",
    "  9  9     -11.9       9.7       -0.4        0.2",
    " 10  0      -1.9       0.0        0.0        0.0",
    " 10  1      -6.2       3.4       -0.0       -0.0",
    " 10  2      -0.1      -0.2       -0.0        0.1",
    " 10  3       1.7       3.5        0.2       -0.3",
    " 10  4      -0.9       4.8       -0.1        0.1",
    " 10  5       0.6      -8.6       -0.2       -0.2",
    " 10  6      -0.9      -0.1       -0.0        0.1",
    " 10  7       1.9      -4.2       -0.1       -0.0",
    " 10  8       1.4      -3.4       -0.2       -0.1",
    " 10  9      -2.4      -0.1       -0.1        0.2",
    " 10 10      -3.9      -8.8       -0.0       -0.0",
    " 11  0       3.0       0.0       -0.0        0.0",
    " 11  1      -1.4      -0.0       -0.1       -0.0",
    " 11  2      -2.5       2.6       -0.0        0.1",
    " 11  3       2.4      -0.5        0.0        0.0",
    " 11  4      -0.9      -0.4       -0.0        0.2",
    " 11  5       0.3       0.6       -0.1       -0.0",
    " 11  6      -0.7      -0.2        0.0        0.0",
    " 11  7      -0.1      -1.7       -0.0        0.1",
    " 11  8       1.4      -1.6       -0.1       -0.0",
    " 11  9      -0.6      -3.0       -0.1       -0.1",
    " 11 10       0.2      -2.0       -0.1        0.0",
    " 11 11       3.1      -2.6       -0.1       -0.0",
    " 12  0      -2.0       0.0        0.0        0.0",
    " 12  1      -0.1      -1.2       -0.0       -0.0",
    " 12  2       0.5       0.5       -0.0        0.0",
    " 12  3       1.3       1.3        0.0       -0.1",
    " 12  4      -1.2      -1.8       -0.0        0.1",
    " 12  5       0.7       0.1       -0.0       -0.0",
    " 12  6       0.3       0.7        0.0        0.0",
    " 12  7       0.5      -0.1       -0.0       -0.0",
    " 12  8      -0.2       0.6        0.0        0.1",
    " 12  9      -0.5       0.2       -0.0       -0.0",
    " 12 10       0.1      -0.9       -0.0       -0.0",
    " 12 11      -1.1      -0.0       -0.0        0.0",
    " 12 12      -0.3       0.5       -0.1       -0.1",
    "999999999999999999999999999999999999999999999999",
    "999999999999999999999999999999999999999999999999",
};

namespace {

// Highest degree stored; arrays are sized one larger so that index n runs 0..12 directly.
constexpr int MaxModelDegree = 12;
constexpr int Size = MaxModelDegree + 1;

// WMM ellipsoid (WGS84) in km and the reference radius of the expansion.
constexpr double A = 6378.137;
// Polar semi-axis of the WGS84 ellipsoid, in km like A.
constexpr double B = 6356.7523142;
constexpr double ReferenceRadius = 6371.2;
constexpr double A2 = A * A;
constexpr double B2 = B * B;
// A^2 - B^2 and A^4 - B^4 recur in the geodetic-to-geocentric conversion in Evaluate.
constexpr double C2 = A2 - B2;
constexpr double A4 = A2 * A2;
constexpr double B4 = B2 * B2;
constexpr double C4 = A4 - B4;

// The routine's own pi and degree factor, which its published results were computed with.
constexpr double RoutinePi = 3.14159265359;
// Evaluate converts degrees to radians with this factor and divides by it to return degrees, so
// both directions use the same rounded pi.
constexpr double Dtr = RoutinePi / 180.0;

// Start value of the remembered inputs: it differs from any usual latitude, altitude, longitude or
// year, so the first evaluation after a load finds all three caches stale and recomputes
// everything.
constexpr double NoPrevious = -1000.0;

// State of the routine: the loaded model plus the caches that Evaluate keeps between calls. Fields
// persist from one evaluation to the next, so p, dp, sp, cp and tc are only valid for the inputs
// remembered in otime, oalt, olat and olon.
struct WmmModel {
    // Highest degree actually used, clamped to 1..12 by ReadModel; every degree loop stops here.
    int maxOrder = 0;
    double epoch = 0.0;
    // g and h share one square array: g(n, m) at [m][n] with m <= n, h(n, m) at [n][m - 1] below
    // the diagonal, so the two never overlap.
    double c[Size][Size] = {};
    double cd[Size][Size] = {};
    double tc[Size][Size] = {};
    double k[Size][Size] = {};
    double p[Size][Size] = {};
    double dp[Size][Size] = {};
    // fn[n] = n + 1 and fm[n] = n, the factors of the radial and longitude sums.
    double fn[Size] = {};
    double fm[Size] = {};
    double sp[Size] = {};
    double cp[Size] = {};
    // Legendre values of order 1 used only to take the limit of bp / st at a geographic pole;
    // pp[0] is seeded with 1 by ReadModel.
    double pp[Size] = {};
    double ct = 0.0;
    double st = 0.0;
    double r = 0.0;
    double ca = 0.0;
    double sa = 0.0;
    // Inputs of the previous evaluation; Evaluate compares the new inputs against them bit for bit
    // to decide which caches to rebuild.
    double otime = NoPrevious;
    double oalt = NoPrevious;
    double olat = NoPrevious;
    double olon = NoPrevious;
};

// Constant-initialised, so usable from any static constructor and any thread.
std::mutex ModelLock;
// Single instance that every CMagneticDeclination shares; read and written only under ModelLock.
WmmModel Model;

// One record "n m g h g-dot h-dot" as sscanf("%d%d%lf%lf%lf%lf") reads it, but in the C
// locale whatever locale the user runs.
bool ParseRecord(const char* line, int& n, int& m, double values[4])
{
    // Each parse starts where the previous one stopped; a null from any of them stops the chain
    // and the whole record fails.
    const char* end = line + std::strlen(line);
    const char* pos = ParseIntegerPrefix(line, end, n);
    if (pos)
        pos = ParseIntegerPrefix(pos, end, m);
    for (int i = 0; i < 4 && pos; ++i)
        pos = ParseDecimalPrefix(pos, end, values[i]);
    return pos != nullptr;
}

// Entry 0. Returns the number of corrupt records skipped.
int ReadModel(WmmModel& w, int maxDegree)
{
    // Clamped into 1..12, so maxDegree 0 loads degree 1 and 20 loads degree 12.
    w.maxOrder = maxDegree < 1 ? 1 : (maxDegree > MaxModelDegree ? MaxModelDegree : maxDegree);
    // Seeds the recursions in Evaluate: sin 0 and cos 0 for order 0, and the Legendre function of
    // degree 0; Evaluate never writes these entries.
    w.sp[0] = 0.0;
    w.cp[0] = 1.0;
    w.p[0][0] = 1.0;
    w.pp[0] = 1.0;
    w.dp[0][0] = 0.0;
    w.c[0][0] = 0.0;
    w.cd[0][0] = 0.0;

    // The header: the epoch, then the model name and date, which nothing uses.
    const char* header = WmmCoefficientLines[0];
    // A header without a leading number leaves epoch 0, and every year then counts as time since
    // 0.
    if (!ParseDecimalPrefix(header, header + std::strlen(header), w.epoch))
        w.epoch = 0.0;

    int corrupt = 0;
    for (int line = 1; line < WmmCoefficientLineCount; ++line) {
        const char* text = WmmCoefficientLines[line];
        // The first end-marker line ends the records; the lines after it are never read.
        if (std::strncmp(text, "9999", 4) == 0)
            break;
        int n = 0;
        int m = 0;
        double values[4] = {};
        if (!ParseRecord(text, n, m, values)) {
            ++corrupt;
            continue;
        }
        // Records run in ascending degree, so the first one above maxOrder ends reading rather
        // than being counted as corrupt.
        if (n > w.maxOrder)
            break;
        // A record that parses but has an order outside 0..n is skipped without storing anything,
        // and counts as corrupt.
        if (m > n || m < 0) {
            ++corrupt;
            continue;
        }
        w.c[m][n] = values[0];
        w.cd[m][n] = values[2];
        // Order 0 has no h term; the h and h-dot columns of such a record are ignored.
        if (m != 0) {
            w.c[n][m - 1] = values[1];
            w.cd[n][m - 1] = values[3];
        }
    }

    // Schmidt semi-normalised coefficients to unnormalised ones.
    double snorm[Size][Size] = {};
    // snorm[n][m] turns Schmidt semi-normalised values into unnormalised ones. Down column 0 it
    // grows by (2n - 1) / n: 1 at n = 1, 1.5 at n = 2. Along a row it grows by sqrt((n - m + 1) j
    // / (n + m)), where j is 2 for m = 1 and 1 after that; for n = 2, m = 1 that is 1.5 * sqrt(4 /
    // 3), about 1.732.
    snorm[0][0] = 1.0;
    w.fm[0] = 0.0;
    for (int n = 1; n <= w.maxOrder; ++n) {
        snorm[n][0] = snorm[n - 1][0] * static_cast<double>(2 * n - 1) / static_cast<double>(n);
        int j = 2;
        for (int m = 0; m <= n; ++m) {
            // Constant of the three-term Legendre recursion in Evaluate; for n = 1, m = 0 it is 0
            // / -1, so the missing p of degree -1 drops out.
            w.k[m][n] = static_cast<double>((n - 1) * (n - 1) - m * m) / static_cast<double>((2 * n - 1) * (2 * n - 3));
            if (m > 0) {
                const double flnmj = static_cast<double>((n - m + 1) * j) / static_cast<double>(n + m);
                snorm[n][m] = snorm[n][m - 1] * std::sqrt(flnmj);
                j = 1;
                // Rescales h (lower triangle) and g (upper triangle) in place, each by
                // snorm[n][m]; this runs once per load, so loading twice from the same lines gives
                // the same values.
                w.c[n][m - 1] = snorm[n][m] * w.c[n][m - 1];
                w.cd[n][m - 1] = snorm[n][m] * w.cd[n][m - 1];
            }
            w.c[m][n] = snorm[n][m] * w.c[m][n];
            w.cd[m][n] = snorm[n][m] * w.cd[m][n];
        }
        w.fn[n] = static_cast<double>(n + 1);
        w.fm[n] = static_cast<double>(n);
    }
    // The formula would give (0 - 1) / (1 * -1) = 1 here; it is overridden to 0 after the loop.
    w.k[1][1] = 0.0;

    // A reload drops the caches, so the next evaluation recomputes position, longitude terms and
    // time-adjusted coefficients from the new coefficients.
    w.otime = NoPrevious;
    w.oalt = NoPrevious;
    w.olat = NoPrevious;
    w.olon = NoPrevious;
    return corrupt;
}

// Degrees for dec, dip and gv, nT for ti; gv is -999 when no grid variation applies.
struct FieldResult {
    double dec;
    double dip;
    double ti;
    double gv;
};

// Entry 1.
FieldResult Evaluate(WmmModel& w, double alt, double glat, double glon, double time)
{
    // Years before or after the epoch extrapolate linearly through cd; dt may be negative.
    const double dt = time - w.epoch;
    // The Legendre functions depend on latitude and altitude only, so a new longitude alone keeps
    // p and dp.
    const bool newPosition = alt != w.oalt || glat != w.olat;
    const bool newLongitude = glon != w.olon;
    const bool newTime = time != w.otime;

    // Geodetic to geocentric.
    if (newPosition) {
        const double rlat = glat * Dtr;
        const double srlat = std::sin(rlat);
        const double crlat = std::cos(rlat);
        const double srlat2 = srlat * srlat;
        const double crlat2 = crlat * crlat;
        const double q = std::sqrt(A2 - C2 * srlat2);
        const double q1 = alt * q;
        const double q2 = ((q1 + A2) / (q1 + B2)) * ((q1 + A2) / (q1 + B2));
        // ct is the cosine of the geocentric colatitude; st comes from a square root, so it is
        // never negative and is exactly 0 only where ct is +-1, at the poles.
        w.ct = srlat / std::sqrt(q2 * crlat2 + srlat2);
        w.st = std::sqrt(1.0 - (w.ct * w.ct));
        const double r2 = (alt * alt) + 2.0 * q1 + (A4 - C4 * srlat2) / (q * q);
        w.r = std::sqrt(r2);
        const double d = std::sqrt(A2 * crlat2 + B2 * srlat2);
        // ca and sa are the cosine and sine of the angle between the geocentric and geodetic
        // verticals, used to rotate the field at the end.
        w.ca = (alt + d) / w.r;
        w.sa = C2 * crlat * srlat / (w.r * d);
    }
    if (newLongitude) {
        const double rlon = glon * Dtr;
        w.sp[1] = std::sin(rlon);
        w.cp[1] = std::cos(rlon);
        // sin and cos of m times the longitude by the angle-addition formulas, starting from order
        // 1 and the order-0 seeds set at load.
        for (int m = 2; m <= w.maxOrder; ++m) {
            w.sp[m] = w.sp[1] * w.cp[m - 1] + w.cp[1] * w.sp[m - 1];
            w.cp[m] = w.cp[1] * w.cp[m - 1] - w.sp[1] * w.sp[m - 1];
        }
    }

    const double ct = w.ct;
    const double st = w.st;
    const double aor = ReferenceRadius / w.r;
    // ar starts at (a/r)^2 and gains one factor per degree, so degree n uses (a/r)^(n + 2).
    double ar = aor * aor;
    double br = 0.0;
    double bt = 0.0;
    double bp = 0.0;
    double bpp = 0.0;
    for (int n = 1; n <= w.maxOrder; ++n) {
        ar = ar * aor;
        for (int m = 0; m <= n; ++m) {
            // Unnormalised associated Legendre functions and derivatives by recursion.
            if (newPosition) {
                // Diagonal terms come from the previous diagonal alone; p[0][0] = 1 from the load
                // starts the chain, so p[1][1] = st.
                if (n == m) {
                    w.p[m][n] = st * w.p[m - 1][n - 1];
                    w.dp[m][n] = st * w.dp[m - 1][n - 1] + ct * w.p[m - 1][n - 1];
                } else if (n == 1 && m == 0) {
                    w.p[m][n] = ct * w.p[m][n - 1];
                    w.dp[m][n] = ct * w.dp[m][n - 1] - st * w.p[m][n - 1];
                } else if (n > 1 && n != m) {
                    // For m = n - 1 the term of degree n - 2 lies outside the triangle; zeroing it
                    // turns the recursion into two terms.
                    if (m > n - 2) {
                        w.p[m][n - 2] = 0.0;
                        w.dp[m][n - 2] = 0.0;
                    }
                    w.p[m][n] = ct * w.p[m][n - 1] - w.k[m][n] * w.p[m][n - 2];
                    w.dp[m][n] = ct * w.dp[m][n - 1] - st * w.p[m][n - 1] - w.k[m][n] * w.dp[m][n - 2];
                }
            }
            // Gauss coefficients adjusted to the time.
            if (newTime) {
                // Only rebuilt when the year changes; otherwise tc from the previous evaluation
                // with the same year is used.
                w.tc[m][n] = w.c[m][n] + dt * w.cd[m][n];
                if (m != 0)
                    w.tc[n][m - 1] = w.c[n][m - 1] + dt * w.cd[n][m - 1];
            }
            // Terms of the spherical harmonic expansions.
            const double par = ar * w.p[m][n];
            double temp1 = 0.0;
            double temp2 = 0.0;
            if (m == 0) {
                temp1 = w.tc[m][n] * w.cp[m];
                temp2 = w.tc[m][n] * w.sp[m];
            } else {
                temp1 = w.tc[m][n] * w.cp[m] + w.tc[n][m - 1] * w.sp[m];
                temp2 = w.tc[m][n] * w.sp[m] - w.tc[n][m - 1] * w.cp[m];
            }
            // bt sums along colatitude with the derivatives, bp along longitude weighted by m, br
            // radially weighted by n + 1.
            bt = bt - ar * temp1 * w.dp[m][n];
            bp += (w.fm[m] * temp2 * par);
            br += (w.fn[n] * temp1 * par);
            // At a geographic pole bp / st is 0 / 0: its limit comes from this recursion.
            if (st == 0.0 && m == 1) {
                if (n == 1)
                    w.pp[n] = w.pp[n - 1];
                else
                    w.pp[n] = ct * w.pp[n - 1] - w.k[m][n] * w.pp[n - 2];
                const double parp = ar * w.pp[n];
                bpp += (w.fm[m] * temp2 * parp);
            }
        }
    }
    // At a pole the collected limit replaces bp; elsewhere the sum is divided by st.
    if (st == 0.0)
        bp = bpp;
    else
        bp /= st;

    // From spherical to geodetic components.
    const double bx = -bt * w.ca - br * w.sa;
    const double by = bp;
    const double bz = bt * w.sa - br * w.ca;

    FieldResult result;
    const double bh = std::sqrt((bx * bx) + (by * by));
    result.ti = std::sqrt((bh * bh) + (bz * bz));
    result.dec = std::atan2(by, bx) / Dtr;
    result.dip = std::atan2(bz, bh) / Dtr;

    // Grid variation, for polar navigation only.
    result.gv = -999.0;
    // North of 55 the longitude is subtracted and south of -55 it is added; at latitude 60,
    // longitude -30 and declination 10 that gives 10 + 30 = 40. One wrap then keeps the result
    // within -180..180.
    if (std::fabs(glat) >= 55.0) {
        if (glat > 0.0 && glon >= 0.0)
            result.gv = result.dec - glon;
        if (glat > 0.0 && glon < 0.0)
            result.gv = result.dec + std::fabs(glon);
        if (glat < 0.0 && glon >= 0.0)
            result.gv = result.dec + glon;
        if (glat < 0.0 && glon < 0.0)
            result.gv = result.dec - std::fabs(glon);
        if (result.gv > 180.0)
            result.gv -= 360.0;
        if (result.gv < -180.0)
            result.gv += 360.0;
    }

    // Remembered last, so the next call compares against exactly the inputs these caches were
    // built for.
    w.otime = time;
    w.oalt = alt;
    w.olat = glat;
    w.olon = glon;
    return result;
}

} // namespace

CMagneticDeclination::CMagneticDeclination()
{
    // Reloads the shared model, so constructing an instance while another is in use resets the
    // caches for both; results stay the same.
    LoadModel();
}

CMagneticDeclination::~CMagneticDeclination() = default;

void CMagneticDeclination::LoadModel()
{
    double unused = 0.0;
    E0000(0, MaxModelDegree, 0.0, 0.0, 0.0, 0.0, unused, unused, unused, unused);
}

// Declaration as const is possible because all state lives in the process-wide model, not in the
// instance.
double CMagneticDeclination::GetDeclination(double altitudeKm, double latDeg, double lonDeg, double year) const
{
    double declination = 0.0;
    double inclination = 0.0;
    double totalIntensity = 0.0;
    double gridVariation = 0.0;
    E0000(1, MaxModelDegree, altitudeKm, latDeg, lonDeg, year, declination, inclination, totalIntensity, gridVariation);
    return declination;
}

int CMagneticDeclination::E0000(int entry, int maxDegree, double altitudeKm, double latDeg, double lonDeg, double year,
                                double& declinationDeg, double& inclinationDeg, double& totalIntensityNT,
                                double& gridVariationDeg)
{
    // Any entry other than 0 evaluates; maxDegree is read only on entry 0.
    if (entry == 0) {
        int corrupt = 0;
        {
            std::lock_guard<std::mutex> lock(ModelLock);
            // The corrupt count is taken under the lock and acted on after it is released.
            corrupt = ReadModel(Model, maxDegree);
        }
        // Reported outside the lock: a log target may take locks of its own.
        for (int i = 0; i < corrupt; ++i) {
            wxLogger(wxLOG_Error, __FILE__, __LINE__, "CMagneticDeclination::E0000", wxLOG_COMPONENT)
                .Log("Corrupt record in model file WMM.COF.");
        }
        if (corrupt > 0 && wxTheApp) {
            // Queued, so that a worker thread never ends the main loop itself.
            wxTheApp->CallAfter([] {
                // Checked again inside the queued call, since it runs later and the application
                // may be gone by then.
                if (wxTheApp)
                    wxTheApp->ExitMainLoop();
            });
        }
        return 0;
    }
    // The result is copied out of the shared model under the lock and written to the outputs
    // afterwards.
    FieldResult result;
    {
        std::lock_guard<std::mutex> lock(ModelLock);
        result = Evaluate(Model, altitudeKm, latDeg, lonDeg, year);
    }
    declinationDeg = result.dec;
    inclinationDeg = result.dip;
    totalIntensityNT = result.ti;
    gridVariationDeg = result.gv;
    return 0;
}
