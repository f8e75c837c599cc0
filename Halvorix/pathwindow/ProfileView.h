// What the profile drawing reads of a terrain profile: its points, its ends and the
// results of the clear-air loss calculation. The program draws a PathProfile through
// PathProfileView; tests and benchmarks draw synthetic profiles through their own views.
// Thread safety: read-only; as safe as the profile behind it.
#pragma once

#include "propagation/PathProfile.h"

#include <vector>

class ProfileView {
public:
    virtual ~ProfileView() = default;

    // The points in distance order, Tx first; heights used (missing values 0).
    virtual const std::vector<PathPoint>& Points() const = 0;
    // km.
    virtual double PathLength() const = 0;
    // Ground heights at the ends, m.
    virtual double TxGroundHeight() const = 0;
    virtual double RxGroundHeight() const = 0;
    // The loss calculation's results; the drawing reads the antenna heights (htg, hrg),
    // the highest point (highestAltitude), lineOfSight and the first Tx diffraction point
    // (dlt, horizonHeight).
    virtual const PathLossResults& Loss() const = 0;
    // The terrain height (m) at distanceKm and its zone, as PathProfile::HeightAtDistance:
    // -9999 with '?' outside the path or for an empty profile.
    virtual double HeightAtDistance(double distanceKm, char* zone) const = 0;
};
