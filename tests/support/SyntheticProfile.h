// A made-up terrain profile that the profile drawing reads through its view, for the
// drawing tests and the benchmarks: points, ends and loss results are set directly, with
// no elevation model or loss calculation behind them. Safe on any thread once built.
#pragma once

#include "pathwindow/ProfileView.h"

#include <vector>

class SyntheticProfile : public ProfileView {
public:
    // A smooth ridge of count points (at least 2) over lengthKm: baseM at both ends,
    // peakM at mid-path, every point inland. Antennas of 10 m; the highest point is the
    // peak or an antenna top; line of sight, with the diffraction point at the Rx.
    static SyntheticProfile Ridge(double lengthKm, int count, double baseM, double peakM);

    const std::vector<PathPoint>& Points() const override { return Samples; }
    double PathLength() const override { return Length; }
    double TxGroundHeight() const override { return TxGround; }
    double RxGroundHeight() const override { return RxGround; }
    const PathLossResults& Loss() const override { return Results; }
    // The height and zone of the last point at or before the distance; -9999 and '?'
    // outside 0..Length or without points.
    double HeightAtDistance(double distanceKm, char* zone) const override;

    std::vector<PathPoint> Samples;
    double Length = 0;
    double TxGround = 0;
    double RxGround = 0;
    PathLossResults Results;
};
