#include "geo/Geodesy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <thread>

namespace {

double Dms(double degrees, double minutes, double seconds)
{
    const double sign = degrees < 0.0 ? -1.0 : 1.0;
    return sign * (std::fabs(degrees) + minutes / 60.0 + seconds / 3600.0);
}

// Geocentric Datum of Australia Technical Manual: the geodesic from Flinders Peak to
// Buninyong on GRS80 (whose flattening differs from WGS84's by a part in 1e8, far below
// the published digits).
const double FlindersLat = Dms(-37, 57, 3.72030);
const double FlindersLon = Dms(144, 25, 29.52440);
const double BuninyongLat = Dms(-37, 39, 10.15610);
const double BuninyongLon = Dms(143, 55, 35.38390);
const double FlindersAzimuth = Dms(306, 52, 5.37);
const double BuninyongBackAzimuth = Dms(127, 10, 25.07);
const double FlindersBuninyongKm = 54.972271;

struct InverseCase {
    const char* name;
    double lat1, lon1, lat2, lon2;
    double azimuth12, azimuth21, distKm;
    double azimuthTolDeg, distTolKm;
};

// Tolerances: the published digits (0.01", 1 mm) for the manual's line; elsewhere 1e-6
// degree, and for the distance what the iteration's stop at a change of 1e-8 rad leaves:
// the arc comes from the lambda of the pass before, up to about 1e-8 of the arc off
// (4 cm from Sydney to Perth, 4 mm along one degree of the equator).
// Reference values other than the manual's: GeographicLib 2.1 GeodSolve (Karney's
// algorithms, accurate to 15 nm), back azimuth = its final azimuth + 180.
const InverseCase InverseCases[] = {
    {"Flinders Peak to Buninyong", FlindersLat, FlindersLon, BuninyongLat, BuninyongLon, FlindersAzimuth,
     BuninyongBackAzimuth, FlindersBuninyongKm, 0.005 / 3600.0, 0.000001},
    {"Sydney to Perth", -33.8688, 151.2093, -31.9523, 115.8613, 263.735630608038093, 103.384572242334187,
     3297.3346963518341, 1e-6, 1e-4},
    {"Darwin to Hobart", -12.4634, 130.8456, -42.8821, 147.3272, 157.821380732678477, 329.845749184743454,
     3726.9990916853524, 1e-6, 1e-4},
    {"across the antimeridian", -30.0, 179.5, -30.0, -179.5, 90.250004783796669, 269.749995216203331,
     96.4859740837231, 1e-6, 1e-5},
    {"along the equator", 0.0, 100.0, 0.0, 101.0, 90.0, 270.0, 111.3194907932736, 1e-9, 1e-5},
    // On one meridian the azimuths are exact and the distance is the meridian arc.
    {"due north", -45.0, 150.0, -30.0, 150.0, 0.0, 180.0, 1664.8309800373607, 0.0, 1e-6},
    {"due south", -30.0, 150.0, -45.0, 150.0, 180.0, 0.0, 1664.8309800373607, 0.0, 1e-6},
    {"equator to north pole (WGS84 quarter meridian)", 0.0, 0.0, 90.0, 0.0, 0.0, 180.0, 10001.9657293127, 0.0, 1e-6},
    {"coincident points", -33.8688, 151.2093, -33.8688, 151.2093, 0.0, 0.0, 0.0, 0.0, 0.0},
    {"coincident at the south pole", -90.0, 0.0, -90.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    // -0.0 == 0.0: still the same point, not a NaN from 0 / 0.
    {"coincident with signed zeros", 0.0, -0.0, -0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
};

} // namespace

TEST(Geodesy, VincentyInverseReferenceLines)
{
    for (const InverseCase& c : InverseCases) {
        SCOPED_TRACE(c.name);
        double azimuth12 = -1.0;
        double azimuth21 = -1.0;
        double distKm = -1.0;
        VincentyInverse(c.lat1, c.lon1, c.lat2, c.lon2, azimuth12, azimuth21, distKm);
        EXPECT_NEAR(azimuth12, c.azimuth12, c.azimuthTolDeg);
        EXPECT_NEAR(azimuth21, c.azimuth21, c.azimuthTolDeg);
        EXPECT_NEAR(distKm, c.distKm, c.distTolKm);
        EXPECT_GE(azimuth12, 0.0);
        EXPECT_LT(azimuth12, 360.0);
        EXPECT_GE(azimuth21, 0.0);
        EXPECT_LT(azimuth21, 360.0);
    }
}

TEST(Geodesy, VincentyInverseNearlyAntipodalReturnsAfterItsPassLimit)
{
    // The iteration does not converge here; the last pass is kept without an error.
    double azimuth12 = 0.0;
    double azimuth21 = 0.0;
    double distKm = 0.0;
    VincentyInverse(0.0, 0.0, 0.5, 179.7, azimuth12, azimuth21, distKm);
    EXPECT_TRUE(std::isfinite(azimuth12));
    EXPECT_TRUE(std::isfinite(azimuth21));
    EXPECT_GT(distKm, 19900.0);
    EXPECT_LT(distKm, 20004.0); // half the meridian
}

TEST(Geodesy, VincentyInverseAcceptsSameVariablesForInputAndOutput)
{
    double a = FlindersLat;
    double b = FlindersLon;
    double c = BuninyongLat;
    VincentyInverse(a, b, c, BuninyongLon, a, b, c);
    EXPECT_NEAR(a, FlindersAzimuth, 0.005 / 3600.0);
    EXPECT_NEAR(b, BuninyongBackAzimuth, 0.005 / 3600.0);
    EXPECT_NEAR(c, FlindersBuninyongKm, 0.000001);
}

namespace {

struct DirectCase {
    const char* name;
    double lat1, lon1, azimuth12, distKm;
    double lat2, lon2, azimuth21;
    double positionTolDeg, azimuthTolDeg;
};

// Reference values: the Technical Manual's line (its azimuth is rounded to 0.01", which
// moves the end by about 1.3 mm, 2e-8 degree), and GeodSolve as above.
const DirectCase DirectCases[] = {
    {"Flinders Peak to Buninyong", FlindersLat, FlindersLon, FlindersAzimuth, FlindersBuninyongKm, BuninyongLat,
     BuninyongLon, BuninyongBackAzimuth, 2e-8, 0.01 / 3600.0},
    {"Sydney westward 3000 km", -33.8688, 151.2093, 265.5, 3000.0, -31.752002420164295, 119.144614013892223,
     103.205129509722923, 1e-8, 1e-6},
    {"Hobart due north 3000 km", -42.8821, 147.3272, 0.0, 3000.0, -15.819072361920782, 147.3272, 180.0, 1e-8, 1e-9},
    {"due south 50 m", -12.0, 130.0, 180.0, 0.05, -12.000451988465763, 130.0, 0.0, 1e-9, 1e-9},
    {"zero distance", -33.8688, 151.2093, 45.0, 0.0, -33.8688, 151.2093, 225.0, 1e-12, 1e-9},
    // Eastward across the antimeridian the longitude comes back just above -180.
    {"across the antimeridian", -30.0, 179.0, 90.0, 200.0, -29.983684670215926, -178.927392431212979,
     268.963866592811968, 1e-8, 1e-6},
};

} // namespace

TEST(Geodesy, VincentyDirectReferenceLines)
{
    for (const DirectCase& c : DirectCases) {
        SCOPED_TRACE(c.name);
        double lat2 = 0.0;
        double lon2 = 0.0;
        double azimuth21 = -1.0;
        VincentyDirect(c.lat1, c.lon1, c.azimuth12, c.distKm, lat2, lon2, azimuth21);
        EXPECT_NEAR(lat2, c.lat2, c.positionTolDeg);
        EXPECT_NEAR(lon2, c.lon2, c.positionTolDeg);
        // Azimuths compared on the circle: 0 and 360 are the same direction.
        EXPECT_NEAR(std::remainder(azimuth21 - c.azimuth21, 360.0), 0.0, c.azimuthTolDeg);
        EXPECT_GE(azimuth21, 0.0);
        EXPECT_LE(azimuth21, 360.0);
    }
}

TEST(Geodesy, VincentyDirectReturnsToTheStartOfAnInverseLine)
{
    // Ties the two solutions together on a line of every quadrant of azimuth; each leaves
    // up to about 1e-8 of the 1,200 km arc (1e-7 degree).
    const double ends[][2] = {{-20.0, 140.0}, {-20.0, 160.0}, {-40.0, 160.0}, {-40.0, 140.0}};
    for (const auto& end : ends) {
        SCOPED_TRACE(std::to_string(end[0]) + " " + std::to_string(end[1]));
        double azimuth12 = 0.0;
        double azimuth21 = 0.0;
        double distKm = 0.0;
        VincentyInverse(-30.0, 150.0, end[0], end[1], azimuth12, azimuth21, distKm);
        double lat = 0.0;
        double lon = 0.0;
        double back = 0.0;
        VincentyDirect(end[0], end[1], azimuth21, distKm, lat, lon, back);
        EXPECT_NEAR(lat, -30.0, 3e-7);
        EXPECT_NEAR(lon, 150.0, 3e-7);
        EXPECT_NEAR(back, azimuth12, 1e-6);
    }
}

namespace {

struct GeodesicResult {
    double a = 0.0;
    double b = 0.0;
    double c = 0.0;
};

bool SameBits(const GeodesicResult& x, const GeodesicResult& y)
{
    return std::memcmp(&x, &y, sizeof x) == 0;
}

GeodesicResult Inverse(double lat1, double lon1, double lat2, double lon2)
{
    GeodesicResult r;
    VincentyInverse(lat1, lon1, lat2, lon2, r.a, r.b, r.c);
    return r;
}

GeodesicResult Direct(double lat1, double lon1, double azimuth, double distKm)
{
    GeodesicResult r;
    VincentyDirect(lat1, lon1, azimuth, distKm, r.a, r.b, r.c);
    return r;
}

} // namespace

TEST(Geodesy, VincentyResultsDoNotDependOnThePreviousCall)
{
    // Each call is made first on a new thread, which has derived nothing yet, then here
    // right after a previous call that shares part of its start.
    struct Row {
        const char* name;
        double previous[4];
        double call[4];
    };
    const Row inverseRows[] = {
        {"same start, other end", {-33.8688, 151.2093, -12.0, 130.0}, {-33.8688, 151.2093, -31.9523, 115.8613}},
        {"same start latitude, other longitude", {-33.8688, 140.0, -12.0, 130.0}, {-33.8688, 151.2093, -31.9523, 115.8613}},
        {"other start", {-12.4634, 130.8456, -42.8821, 147.3272}, {-33.8688, 151.2093, -31.9523, 115.8613}},
    };
    const Row directRows[] = {
        {"same start, other distance", {-33.8688, 151.2093, 265.5, 50.0}, {-33.8688, 151.2093, 265.5, 100.0}},
        {"same start latitude, other azimuth", {-33.8688, 151.2093, 85.5, 100.0}, {-33.8688, 151.2093, 265.5, 100.0}},
        // Due south for no distance the sign of a zero start latitude reaches the result:
        // equal as numbers, the two starts must not share what was derived from them.
        {"0.0 after -0.0", {-0.0, 140.0, 180.0, 0.0}, {0.0, 140.0, 180.0, 0.0}},
        {"-0.0 after 0.0", {0.0, 140.0, 180.0, 0.0}, {-0.0, 140.0, 180.0, 0.0}},
    };
    for (const Row& row : inverseRows) {
        SCOPED_TRACE(std::string("inverse, ") + row.name);
        const double* p = row.previous;
        const double* c = row.call;
        GeodesicResult fresh;
        std::thread([&] { fresh = Inverse(c[0], c[1], c[2], c[3]); }).join();
        Inverse(p[0], p[1], p[2], p[3]);
        EXPECT_TRUE(SameBits(Inverse(c[0], c[1], c[2], c[3]), fresh));
    }
    for (const Row& row : directRows) {
        SCOPED_TRACE(std::string("direct, ") + row.name);
        const double* p = row.previous;
        const double* c = row.call;
        GeodesicResult fresh;
        std::thread([&] { fresh = Direct(c[0], c[1], c[2], c[3]); }).join();
        Direct(p[0], p[1], p[2], p[3]);
        EXPECT_TRUE(SameBits(Direct(c[0], c[1], c[2], c[3]), fresh));
    }
}

namespace {

// The direct solution as first written, every term derived in each call: the reference
// that the faster forms must match bit for bit.
GeodesicResult ReferenceDirect(double lat1, double lon1, double azimuth12, double distKm)
{
    const double f = 0.0033528106647474805;
    const double oneMinusF = 0.9966471893352525;
    const double b = 6356752.314245179;
    const double ePrime2 = 0.006739496742276434;
    const double rad = 0.017453292519943278;
    const auto reduce = [](double deg) { return (deg > -360.0 && deg < 360.0) ? deg : std::fmod(deg, 360.0); };
    const double tanU1 = oneMinusF * std::tan(reduce(lat1) * rad);
    const double U1 = std::atan(tanU1);
    const double sinU1 = std::sin(U1);
    const double cosU1 = std::cos(U1);
    const double sinAlpha1 = std::sin(reduce(azimuth12) * rad);
    const double cosAlpha1 = std::cos(reduce(azimuth12) * rad);
    const double sigma1 = std::atan(tanU1 / cosAlpha1);
    const double sinAlpha = cosU1 * sinAlpha1;
    const double arcSin = sinAlpha >= 1.0    ? 1.5707963267948966
                          : sinAlpha <= -1.0 ? -1.5707963267948966
                                             : std::atan(sinAlpha / std::sqrt(1.0 - sinAlpha * sinAlpha));
    const double cosSqAlpha = std::cos(arcSin) * std::cos(arcSin);
    const double uSq = cosSqAlpha * ePrime2;
    const double A = 1.0 + uSq / 16384.0 * (4096.0 + uSq * (-768.0 + uSq * (320.0 - 175.0 * uSq)));
    const double B = uSq / 1024.0 * (256.0 + uSq * (-128.0 + uSq * (74.0 - 47.0 * uSq)));
    const double C = f / 16.0 * cosSqAlpha * (4.0 + f * (4.0 - 3.0 * cosSqAlpha));
    const double sigma0 = distKm * 1000.0 / (b * A);
    double sigma = sigma0;
    double c2m = 0.0;
    for (int pass = 1; pass <= 50; ++pass) {
        c2m = std::cos(2.0 * sigma1 + sigma);
        const double previous = sigma;
        const double s = std::sin(sigma);
        sigma = sigma0 + B * s *
                             (c2m + B / 4.0 *
                                        (std::cos(sigma) * (-1.0 + 2.0 * c2m * c2m) -
                                         B / 6.0 * c2m * (-3.0 + 4.0 * s * s) * (-3.0 + 4.0 * c2m * c2m)));
        if (!(std::fabs(sigma - previous) > 1e-8))
            break;
    }
    const double sinSigma = std::sin(sigma);
    const double cosSigma = std::cos(sigma);
    const double t = sinU1 * sinSigma - cosU1 * cosSigma * cosAlpha1;
    GeodesicResult r;
    r.a = std::atan((sinU1 * cosSigma + cosU1 * sinSigma * cosAlpha1) /
                    (oneMinusF * std::sqrt(sinAlpha * sinAlpha + t * t))) *
          57.29577951308238;
    const double lambda = std::atan2(sinSigma * sinAlpha1, cosU1 * cosSigma - sinU1 * sinSigma * cosAlpha1);
    const double L =
        lambda - (1.0 - C) * f * sinAlpha * (sigma + C * sinSigma * (c2m + C * cosSigma * (-1.0 + 2.0 * c2m * c2m)));
    r.b = lon1 + L * 180.0 / 3.14159265358979;
    if (r.b <= -180.0)
        r.b += 360.0;
    else if (r.b >= 180.0)
        r.b -= 360.0;
    r.c = std::atan2(sinAlpha, -t) * 57.29577951308238 + 180.0;
    if (r.c < 0.0)
        r.c += 360.0;
    return r;
}

} // namespace

TEST(Geodesy, VincentyDirectPlacesEveryPointOfALineAsTheFormulaWrittenOut)
{
    // Profile lines as a grid PFD builds them (a start, an azimuth, samples at whole
    // multiples of a step), over the whole globe and every azimuth, with the quadrant
    // azimuths and signed zeros where the terms are exactly 0 or 1, and a few long lines.
    std::mt19937_64 random(20240611);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int compared = 0;
    for (int line = 0; line < 3000; ++line) {
        double lat1 = -89.9 + 179.8 * unit(random);
        const double lon1 = -180.0 + 360.0 * unit(random);
        double azimuth = 360.0 * unit(random);
        if (line % 5 == 0)
            azimuth = 90.0 * (line / 5 % 5);
        if (line % 7 == 0)
            lat1 = line % 14 == 0 ? 0.0 : -0.0;
        const double step = line % 50 == 0 ? 100.0 : 0.01 + 0.99 * unit(random);
        for (int i = 0; i <= 120; ++i) {
            const double distKm = static_cast<float>(i) * step;
            const GeodesicResult expected = ReferenceDirect(lat1, lon1, azimuth, distKm);
            GeodesicResult position;
            VincentyDirect(lat1, lon1, azimuth, distKm, position.a, position.b);
            position.c = expected.c;
            if (!SameBits(position, expected) || !SameBits(Direct(lat1, lon1, azimuth, distKm), expected)) {
                ADD_FAILURE() << "line " << line << " point " << i << ": " << lat1 << ", " << lon1 << " toward "
                              << azimuth << " for " << distKm << " km";
                return;
            }
            ++compared;
        }
    }
    EXPECT_EQ(compared, 3000 * 121);
}

namespace {

struct SphereCase {
    const char* name;
    double lat1, lon1, lat2, lon2;
    double bearing12, bearing21, distKm;
};

// Reference values: GeodSolve on a sphere of radius 6371 km (-e 6371000 0).
const SphereCase SphereCases[] = {
    {"Sydney to Perth", -33.8688, 151.2093, -31.9523, 115.8613, 263.753928169315401, 103.400771511497098,
     3290.4562634685929},
    {"equator to north pole", 0.0, 0.0, 90.0, 0.0, 0.0, 180.0, 10007.5433980102856},
    {"across the antimeridian", -30.0, 179.5, -30.0, -179.5, 90.250004759737806, 269.749995240262194,
     96.2973256776119},
    {"coincident points", 10.0, 20.0, 10.0, 20.0, 0.0, 0.0, 0.0},
};

} // namespace

TEST(Geodesy, SphericalDistanceReferenceLines)
{
    for (const SphereCase& c : SphereCases) {
        SCOPED_TRACE(c.name);
        double bearing12 = -1.0;
        double bearing21 = -1.0;
        double distKm = -1.0;
        SphericalDistance(bearing12, bearing21, distKm, c.lat1, c.lon1, c.lat2, c.lon2);
        EXPECT_NEAR(bearing12, c.bearing12, 1e-9);
        EXPECT_NEAR(bearing21, c.bearing21, 1e-9);
        EXPECT_NEAR(distKm, c.distKm, 1e-9);
    }
}

TEST(Geodesy, SphericalDistanceOfAntipodesIsHalfTheCircumference)
{
    // Rounding put the haversine term 2e-16 above 1 here, and the distance was NaN.
    double bearing12 = 0.0;
    double bearing21 = 0.0;
    double distKm = 0.0;
    SphericalDistance(bearing12, bearing21, distKm, -86.0, 0.0, 86.0, 180.0);
    EXPECT_NEAR(distKm, 20015.0867960205711, 1e-9);
    EXPECT_TRUE(std::isfinite(bearing12));
    EXPECT_TRUE(std::isfinite(bearing21));
}

TEST(Geodesy, SphericalDestinationReferenceLines)
{
    const struct {
        const char* name;
        double lat1, lon1, bearing12, distKm;
        double lat2, lon2, bearing21;
    } cases[] = {
        {"Sydney westward 3000 km", -33.8688, 151.2093, 265.5, 3000.0, -31.748829384301427, 119.077974557418202,
         103.240999057890377},
        {"due north 100 km", 45.0, 10.0, 0.0, 100.0, 45.899321605918722, 10.0, 180.0},
        // The longitude is not reduced: 181.08 rather than -178.92.
        {"across the antimeridian", -30.0, 179.0, 90.0, 200.0, -29.983703082294046, 181.07666696094887,
         268.961837037813112},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        double lat2 = 0.0;
        double lon2 = 0.0;
        double bearing21 = -1.0;
        SphericalDestination(c.lat1, c.lon1, c.bearing12, c.distKm, lat2, lon2, bearing21);
        EXPECT_NEAR(lat2, c.lat2, 1e-10);
        EXPECT_NEAR(lon2, c.lon2, 1e-10);
        EXPECT_NEAR(bearing21, c.bearing21, 1e-9);
    }
}

TEST(Geodesy, SphericalDestinationClampsItsArcSineAtThePole)
{
    // A quarter meridian from the equator lands on the pole, where the arc sine's argument
    // may round past 1.
    double lat2 = 0.0;
    double lon2 = 0.0;
    double bearing21 = 0.0;
    SphericalDestination(0.0, 30.0, 0.0, 6371.0 * 1.5707963267948966, lat2, lon2, bearing21);
    EXPECT_NEAR(lat2, 90.0, 1e-9);
    EXPECT_LE(lat2, 90.0);
    EXPECT_TRUE(std::isfinite(lon2));
    EXPECT_TRUE(std::isfinite(bearing21));
}

namespace {

struct AmgCase {
    const char* name;
    int zone;
    double easting, northing;
    int datum;
    double lat, lon;
    double tolDeg;
};

// Reference values: the Technical Manual's grid coordinates of Flinders Peak (MGA zone 55,
// GDA94), and for the Australian National Spheroid GeographicLib's
// TransverseMercatorProj (Krueger series, nanometre accuracy). Redfearn's series agree to
// about 1 mm (1e-8 degree) within a zone.
const AmgCase AmgCases[] = {
    {"Flinders Peak, GDA94", 55, 273741.2966, 5796489.7769, 2, FlindersLat, FlindersLon, 2e-9},
    {"Sydney, AGD66", 56, 334000.0, 6252000.0, 0, -33.859144572711379, 151.205523653107889, 1e-8},
    {"Perth, an unknown datum counts as AGD66", 50, 392000.0, 6465000.0, 7, -31.945708047387775, 115.857313137800844,
     1e-8},
    {"western edge of zone 55, AGD84", 55, 200000.0, 5800000.0, 1, -37.897975393359957, 143.588273057122080, 1e-8},
    // The grid origin lies on the equator at the central meridian, on either ellipsoid.
    {"origin, AGD66", 55, 500000.0, 10000000.0, 0, 0.0, 147.0, 0.0},
    {"origin, GDA94", 55, 500000.0, 10000000.0, 2, 0.0, 147.0, 0.0},
};

} // namespace

TEST(Geodesy, AMGToLatLongReferencePoints)
{
    for (const AmgCase& c : AmgCases) {
        SCOPED_TRACE(c.name);
        double lat = 1.0;
        double lon = 1.0;
        AMGToLatLong(c.zone, c.easting, c.northing, lat, lon, static_cast<GridDatum>(c.datum));
        EXPECT_NEAR(lat, c.lat, c.tolDeg);
        EXPECT_NEAR(lon, c.lon, c.tolDeg);
    }
}

namespace {

struct ShiftCase {
    const char* name;
    double lat, lon;
    int datum;
    double wgsLat, wgsLon;
};

// Reference values: the same three translations applied exactly, through Earth-centred
// coordinates (GeographicLib CartConvert: geodetic on the Australian National Spheroid to
// X, Y, Z, translate, back to geodetic on WGS84). The abridged formulae follow them to
// within 3 mm (3e-8 degree) here.
const ShiftCase ShiftCases[] = {
    {"Sydney, AGD66", -33.86, 151.21, 0, -33.858414269133384, 151.211160430308325},
    {"Perth, AGD66", -31.95, 115.86, 0, -31.948783739044895, 115.861457660241555},
    {"Darwin, AGD66", -12.46, 130.84, 0, -12.458562333876694, 130.841203940282753},
    {"Hobart, AGD66", -42.88, 147.33, 0, -42.878500035354222, 147.331383238692638},
    {"Sydney, AGD84", -33.86, 151.21, 1, -33.858409137622068, 151.211170702728168},
    {"Perth, AGD84", -31.95, 115.86, 1, -31.948781461756859, 115.861467552196004},
    {"Hobart, AGD84", -42.88, 147.33, 1, -42.878495442153756, 147.331395075858239},
    {"Sydney, a datum of 5 counts as AGD66", -33.86, 151.21, 5, -33.858414269133384, 151.211160430308325},
    {"Sydney, a datum of -1 counts as AGD66", -33.86, 151.21, -1, -33.858414269133384, 151.211160430308325},
};

} // namespace

TEST(Geodesy, DatumShiftToWGS84FollowsTheExactTranslation)
{
    for (const ShiftCase& c : ShiftCases) {
        SCOPED_TRACE(c.name);
        double lat = 0.0;
        double lon = 0.0;
        DatumShiftToWGS84(c.lat, c.lon, lat, lon, static_cast<GridDatum>(c.datum));
        EXPECT_NEAR(lat, c.wgsLat, 3e-8);
        EXPECT_NEAR(lon, c.wgsLon, 3e-8);
    }
}

TEST(Geodesy, DatumShiftOfGDA94IsTheIdentity)
{
    const double points[][2] = {{-33.8688, 151.2093}, {-90.0, -180.0}, {12.345678901234567, 400.0}, {-0.0, -0.0}};
    for (const auto& p : points) {
        SCOPED_TRACE(std::to_string(p[0]) + " " + std::to_string(p[1]));
        double lat = 1.0;
        double lon = 1.0;
        DatumShiftToWGS84(p[0], p[1], lat, lon, GridDatum::GDA94);
        EXPECT_EQ(lat, p[0]);
        EXPECT_EQ(lon, p[1]);
    }
}

TEST(Geodesy, DatumShiftUnknownDatumEqualsAGD66Exactly)
{
    double lat66 = 0.0;
    double lon66 = 0.0;
    double lat9 = 0.0;
    double lon9 = 0.0;
    DatumShiftToWGS84(-27.47, 153.02, lat66, lon66, GridDatum::AGD66);
    DatumShiftToWGS84(-27.47, 153.02, lat9, lon9, static_cast<GridDatum>(9));
    EXPECT_EQ(lat9, lat66);
    EXPECT_EQ(lon9, lon66);
}
