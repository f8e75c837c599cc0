// Map lists in tests: a whole list as one line of text, to compare lists at once; a
// point built in one call; a list loaded from text.
#pragma once

#include "maps/MapList.h"

#include <string>
#include <vector>

namespace TestSupport {

// One token per item, separated by blanks: "p" labelled point or "v" vertex with
// latitude,longitude (six decimals, trimmed), then "@altitude" when there is one, "^" for
// an altitude above ground, 'label' when there is one and "#rrggbb" (plus "aa" when not
// opaque) for a colour other than white; "|" a segment break; "circle(radius km,items)"
// a whole run of circle items.
std::string DescribeMap(const MapList& list);

MapPoint MakeMapPoint(MapPointKind kind, double latitude, double longitude, double altitude = -9999,
                      const wxString& label = wxString(), const wxColour& colour = wxColour(255, 255, 255),
                      AltitudeReference reference = AltitudeReference::SeaLevel);

struct LoadedMap {
    bool ok = false;
    std::string items;               // as DescribeMap gives them
    std::vector<std::string> errors; // UTF-8, the file's path in them replaced by "%s"
};

// Writes the text to a file of that name in a temporary folder and loads it through the
// extension dispatch; expects the list to keep the file's name.
LoadedMap LoadMapText(const std::string& text, const wxString& fileName);

} // namespace TestSupport
