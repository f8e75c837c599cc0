// Geodetic arithmetic: geodesics on the WGS84 ellipsoid, great circles on a 6371 km
// sphere, the Australian Map Grid and the shift of the older Australian datums to WGS84.
//
// Free functions, safe on any thread at once, with no allocation and no messages. Their
// results depend on their arguments only: the Vincenty functions keep, per thread, what
// they derived from the previous call's start point and reuse it only for the identical
// start (same bits), which profile samples and register rows mostly share.
// They never report failure; inputs outside the usual ranges give what the formulas give.
//
// Conventions of every function here:
// - latitudes and longitudes in decimal degrees, north and east positive; azimuths and
//   bearings in degrees clockwise from true north; distances in km; AMG eastings and
//   northings in metres;
// - the sine and cosine of an angle in degrees are taken after reducing the angle by the
//   floating remainder by 360 (keeping its sign), as CosDeg does, then converting with
//   DegToRad (Maths.h);
// - an arc sine in degrees is exactly +90 at arguments of 1 or more and -90 at -1 or less,
//   so an argument just past +-1 from rounding never gives NaN;
// - inputs are taken by value and the results written through references at the end, so a
//   caller may pass the same variables as input and output.
//
// Notation of the Vincenty functions (Vincenty 1975): U reduced latitude, L longitude
// difference on the ellipsoid, lambda the same on the auxiliary sphere, sigma the arc
// length on the sphere, alpha the azimuth of the geodesic at the equator, u^2 = cos^2 alpha
// e'^2, A and B the series coefficients of the arc length.
#pragma once

// Datum of a set of Australian coordinates. Values are stored in files and settings.
enum class GridDatum : int {
    AGD66 = 0, // Australian Geodetic Datum 1966, Australian National Spheroid
    AGD84 = 1, // Australian Geodetic Datum 1984, Australian National Spheroid
    GDA94 = 2, // Geocentric Datum of Australia 1994, GRS80, taken as equal to WGS84
};
// Any other value (a stored number outside 0..2) counts as AGD66 in DatumShiftToWGS84
// and as the Australian National Spheroid in AMGToLatLong.

// Geodesic between two points on WGS84 by Vincenty's inverse formula (T. Vincenty, "Direct
// and inverse solutions of geodesics on the ellipsoid with application of nested
// equations", Survey Review 23 (176), 1975, inverse solution).
// Results: azimuth12Deg, the forward azimuth at point 1, and azimuth21Deg, from point 2
// back to point 1, both in [0, 360); distKm, the geodesic length.
// Exact cases: coincident points give 0, 0 and 0; two points on one meridian (equal
// longitudes) give exactly 0 and 180 when point 2 lies further north, 180 and 0 when
// further south, and the meridian arc as distance.
// The longitude difference is not reduced (179.5 to -179.5 is handled by the periodic
// sine and cosine). The iteration stops at a change of at most 1e-8 rad or after 50
// passes; nearly antipodal points, where it does not converge, silently get the values
// of the 50th pass.
void VincentyInverse(double lat1Deg, double lon1Deg, double lat2Deg, double lon2Deg,
                     double& azimuth12Deg, double& azimuth21Deg, double& distKm);

// The point at distKm from point 1 along azimuth12Deg on WGS84 by Vincenty's direct
// formula (Survey Review 23 (176), 1975, direct solution).
// Results: the destination, its longitude brought once into [-180, 180) (179 plus a
// little gives just above -180), and azimuth21Deg from the destination back to point 1,
// in [0, 360]. The iteration stops at a change of at most 1e-8 rad or after 50 passes.
void VincentyDirect(double lat1Deg, double lon1Deg, double azimuth12Deg, double distKm,
                    double& lat2Deg, double& lon2Deg, double& azimuth21Deg);
// The destination alone, bit for bit as above, without the work of the back azimuth: for
// the many points of one line (profile samples), which share the start's terms.
void VincentyDirect(double lat1Deg, double lon1Deg, double azimuth12Deg, double distKm,
                    double& lat2Deg, double& lon2Deg);

// Great-circle distance on a sphere of radius 6371 km by the haversine formula (R. W.
// Sinnott, "Virtues of the haversine", Sky and Telescope 68 (2), 1984), with the initial
// bearings both ways. The outputs come first. The haversine term is clamped to [0, 1],
// so nearly antipodal points give half the circumference rather than NaN.
// Results: bearing12Deg and bearing21Deg in [0, 360) (coincident points give 0 and 0),
// distKm >= 0.
void SphericalDistance(double& bearing12Deg, double& bearing21Deg, double& distKm,
                       double lat1Deg, double lon1Deg, double lat2Deg, double lon2Deg);

// The point at distKm from point 1 along bearing12Deg on the 6371 km sphere, and the
// initial bearing from it back to point 1 (as SphericalDistance gives it, in [0, 360)).
// The destination longitude is not reduced: 179 plus a little gives just above 180.
void SphericalDestination(double lat1Deg, double lon1Deg, double bearing12Deg, double distKm,
                          double& lat2Deg, double& lon2Deg, double& bearing21Deg);

// Australian Map Grid (Transverse Mercator, k0 = 0.9996, false easting 500000 m, false
// northing 10000000 m, central meridian 6 zone - 183) to latitude and longitude on the
// grid's own datum, by Redfearn's formulae as published in the Geocentric Datum of
// Australia Technical Manual (inverse Transverse Mercator: foot-point latitude, then the
// latitude and longitude series to x^7).
// GDA94 uses GRS80; AGD66, AGD84 and any other value the Australian National Spheroid
// (a = 6378160 m, 1/f = 298.25). Southern hemisphere only; zone, easting and northing are
// not range-checked. Zone 55, easting 500000, northing 10000000 gives 0 and 147.
void AMGToLatLong(int zone, double eastingM, double northingM, double& latDeg, double& lonDeg, GridDatum datum);

// Latitude and longitude on AGD66 or AGD84 (Australian National Spheroid) to WGS84/GDA94
// by the abridged Molodensky formulae (NIMA TR 8350.2, third edition, section 7) with the
// translations AGD66 (-127.8, -52.3, 152.9) m and AGD84 (-128.5, -53.0, 153.4) m; any
// datum value other than AGD84 and GDA94 counts as AGD66. GDA94 returns the inputs
// unchanged. Heights are not involved.
void DatumShiftToWGS84(double latDeg, double lonDeg, double& wgsLatDeg, double& wgsLonDeg, GridDatum datum);
