// The axes of the path profile picture: the distance and altitude ranges, the tick steps
// and, over a curved earth, where a point of the path lies on the picture. Over a curved
// earth the distance axis is the chord between the two ends at sea level; sea level
// bulges above it towards mid-path and heights point away from the earth's centre.
//
// Notation: R earth radius (km), L path length along the surface (km), c chord between
// the ends at sea level (km), D distance from the earth's centre to the chord (m).
// Distances in km, heights and altitudes in metres.
//
// Thread safety: a plain value; shared read-only.
#pragma once

// The earth model of the picture.
enum class CurvatureMode : int {
    Flat = 0,        // flat earth: the path as measured
    EarthRadius = 1, // the earth's equatorial radius, 6378.137 km
    FourThirds = 2,  // the 4/3 effective radius of standard refraction, 8500 km
};
inline constexpr int CurvatureModeCount = 3;
// Labels by CurvatureMode.
inline constexpr const char* EarthCurvatureNames[CurvatureModeCount] = {"Flat Earth", "Earth Radius",
                                                                        "4/3 Earth Radius"};

// Tick steps of one axis: long ticks and labels every Major, ticks every Minor.
struct TickSteps {
    double Major = 0;
    double Minor = 0;
};

class ProfileScales {
public:
    ProfileScales() = default;
    // The axes of a path of pathLengthKm (above 0) whose highest terrain or antenna top is
    // highestM, with the user's upper altitude limit altitudeLimitM (0 for automatic).
    // The top is the highest point (plus the sea-level bulge at mid-path over a curved
    // earth) raised to the next whole 1000 m above 1000 m, else to the next whole 100 m,
    // a whole step going up one more (1000 gives 1100, 2000 gives 3000); a larger limit
    // stays.
    ProfileScales(CurvatureMode curvature, double pathLengthKm, double highestM, double altitudeLimitM);

    // Where the point distanceKm from the Tx at heightM lies on the picture: (x km, y m).
    // Flat earth: the point itself. Curved: sea level at both ends on the distance axis
    // (y 0 at x 0 and x c), heights along the radius.
    void EarthTransform(double distanceKm, double heightM, double& x, double& y) const;
    // Height in metres of the sea-level arc above the chord at x km along it (curved
    // earth; 0 at both ends, 1000 R - D at mid-path).
    double SeaLevelAt(double x) const;
    bool Curved() const { return Curvature != CurvatureMode::Flat; }

    // Distance span above 1000 km: 500/50; above 200: 100/10; above 20: 20/2; above 2:
    // 2/0.2; otherwise 0.1/0.01.
    TickSteps DistanceTicks() const;
    // Altitude span above 1000 m: 500/50; above 200: 100/10; otherwise 20/2.
    TickSteps AltitudeTicks() const;

    CurvatureMode Curvature = CurvatureMode::Flat;
    double PathLength = 0;  // L, km
    double EarthRadius = 0; // R: 8500 km for 4/3, else 6378.137 km
    double PathAngle = 0;   // L / R, radians
    double Chord = 0;       // c = 2 R sin(L / 2R), km
    double EarthDepth = 0;  // D = 1000 sqrt(R^2 - (c/2)^2), m; 0 on a flat earth
    double DistanceMin = 0; // always 0
    double DistanceMax = 0; // c over a curved earth, L on a flat one
    double AltitudeMin = 0; // always 0
    double RoundedTop = 0;  // the rounded top before the user's limit
    double AltitudeMax = 0; // top of the altitude axis
};
