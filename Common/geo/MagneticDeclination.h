// Magnetic declination from the World Magnetic Model WMM-2020 (NOAA NCEI and the British
// Geological Survey; A. Chulliat et al., "The US/UK World Magnetic Model for 2020-2025",
// technical report, 2020), evaluated by the point routine published with the model.
#pragma once

// The model's coefficient file WMM.COF (release of 10 December 2019), line for line: the
// header (epoch, model name, release date), 90 records "n m g h g-dot h-dot" for degree
// n = 1..12 and order m = 0..n (nT and nT per year), and two end-marker lines of "9".
// Every line holds exactly 48 characters.
inline constexpr int WmmCoefficientLineCount = 93;
extern const char* const WmmCoefficientLines[WmmCoefficientLineCount];

// Evaluates the model. The model itself (epoch, Gauss coefficients and their secular
// variation, recursion constants, and the inputs and intermediate results of the previous
// evaluation) is process-wide state shared by every instance; constructing an instance
// reloads it from WmmCoefficientLines and forgets the previous evaluation. Successive
// evaluations reuse what they share with the previous one (the geocentric position and
// Legendre functions when altitude and latitude are unchanged, the longitude multiples
// when the longitude is, the time-adjusted coefficients when the year is), which makes a
// grid row at one latitude cheap; the results are those of a freshly loaded model.
//
// Thread safety: one process-wide lock guards the model; instances may be constructed and
// evaluated on any threads at once (a worker and the main thread), each load and each
// evaluation running whole under the lock.
class CMagneticDeclination {
public:
    CMagneticDeclination();
    virtual ~CMagneticDeclination();

    // (Re)loads the built-in model: E0000 with entry 0 and maximum degree 12.
    static void LoadModel();

    // Declination in degrees, east of true north positive, at altitudeKm above the WGS84
    // ellipsoid, geodetic latitude and longitude in degrees, and a decimal year. Years
    // outside 2020.0..2025.0 are extrapolated linearly by the secular variation, without a
    // warning. Finite at the geographic poles (the published routine's special case).
    double GetDeclination(double altitudeKm, double latDeg, double lonDeg, double year) const;

    // The published point routine with its two entries in one body. Entry 0 reads the
    // built-in lines up to maxDegree (at most 12) and reads no other argument. Entry 1
    // evaluates the model and sets declination and inclination (degrees), total intensity
    // (nT) and grid variation (degrees; -999 unless |latitude| >= 55). Returns 0.
    // A corrupt record (order above degree, or negative order, or not six numbers) is
    // skipped and reported as "Corrupt record in model file WMM.COF." through the error
    // log, and the application is asked to end its event loop.
    static int E0000(int entry, int maxDegree, double altitudeKm, double latDeg, double lonDeg, double year,
                     double& declinationDeg, double& inclinationDeg, double& totalIntensityNT,
                     double& gridVariationDeg);
};
