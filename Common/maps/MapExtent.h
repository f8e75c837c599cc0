// The area a set of points covers: longitude and latitude ranges in degrees. Returned by
// MapList::GetExtent (where a range across the antimeridian may run past 180) and by the
// assignment list's bounding box. A plain value type.
#pragma once

struct MapExtent {
    double lonMin = 0;
    double lonMax = 0;
    double latMin = 0;
    double latMax = 0;
};
