// One item of a map list (MapList): a point, a line vertex, a segment break or a piece of
// a circle. A plain value type: one item belongs to one thread at a time.
#pragma once

#include <wx/colour.h>
#include <wx/string.h>

#include <cmath>

// What an item is. Values are stored in files and passed between the map readers.
enum class MapPointKind : int {
    Vertex = 0,   // line vertex without marker ("W" in maplist text)
    Labelled = 1, // labelled point, or vertex with marker ("P", "L" or "S")
    Break = 2,    // segment break; latitude and longitude -999 (an empty line)
    Circle = 3,   // circle item: the radius item (latitude = radius in km), the centre and
                  // 361 perimeter points, between two breaks ("R" in maplist text)
};

// What an item's altitude is measured from. Values are stored in files.
enum class AltitudeReference : int {
    SeaLevel = 0, // above mean sea level ("A" in maplist text)
    Ground = 1,   // above ground ("H")
};

struct MapPoint {
    double latitude = 0;     // degrees, north positive; a circle's radius item: the radius, km
    double longitude = 0;    // degrees, east positive
    double altitude = -9999; // metres; -9999 = none
    MapPointKind kind = MapPointKind::Vertex;
    wxString label;
    // Black, palette entry 0. A colour of its own rather than a copy of the shared palette
    // entry: toolkit colours share a reference count that is not atomic, and points are
    // also built on worker threads.
    wxColour colour{0, 0, 0};
    AltitudeReference altitudeReference = AltitudeReference::SeaLevel;
};

// Whether a position read from a map file can be taken: a latitude within -90..90 and a
// finite longitude and altitude (-9999, no altitude, is finite). Every reader refuses
// any other with its error for a bad value: a latitude in integer micro-degrees or a
// number too large for a double would otherwise reach the geodesy and the writers.
inline bool IsUsablePosition(double latitude, double longitude, double altitude)
{
    return std::fabs(latitude) <= 90 && std::isfinite(longitude) && std::isfinite(altitude);
}
