/*
 * Builds a ridge by setting every sample, end height and loss result directly, and answers height
 * lookups by scanning the stored samples.
 */
#include "SyntheticProfile.h"

#include <algorithm>
#include <cmath>

SyntheticProfile SyntheticProfile::Ridge(double lengthKm, int count, double baseM, double peakM)
{
    SyntheticProfile profile;
    const double pi = std::acos(-1.0);
    for (int i = 0; i < count; ++i) {
        PathPoint point;
        // count - 1 is the divisor, so count must be at least 2; with 5 points over 40 km the
        // points fall 10 km apart.
        point.distance = lengthKm * i / (count - 1);
        point.height = static_cast<float>(baseM + (peakM - baseM) * std::sin(pi * i / (count - 1)));
        point.modelHeight = point.height;
        point.zone = ZoneInland;
        profile.Samples.push_back(point);
    }
    profile.Length = lengthKm;
    profile.TxGround = baseM;
    profile.RxGround = baseM;
    profile.Results.htg = 10;
    profile.Results.hrg = 10;
    profile.Results.highestAltitude = std::max(peakM, baseM + 10);
    profile.Results.lineOfSight = true;
    profile.Results.dlt = lengthKm;
    profile.Results.horizonHeight = baseM;
    return profile;
}

double SyntheticProfile::HeightAtDistance(double distanceKm, char* zone) const
{
    const PathPoint* found = nullptr;
    if (distanceKm >= 0 && distanceKm <= Length) {
        for (const PathPoint& point : Samples) {
            // The scan keeps the last sample not beyond the distance, which is the nearest one
            // before it only while the samples ascend in distance.
            if (point.distance <= distanceKm)
                found = &point;
        }
    }
    if (zone)
        *zone = found ? found->zone : '?';
    return found ? found->height : HeightNoData;
}
