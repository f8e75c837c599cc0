// A map list as one line of text, for tests that compare whole lists at once.
#pragma once

#include <string>

class MapList;

namespace TestSupport {

// One token per item, separated by blanks: "p" labelled point or "v" vertex with
// latitude,longitude (six decimals, trimmed), then "@altitude" when there is one, "^" for
// an altitude above ground, 'label' when there is one and "#rrggbb" (plus "aa" when not
// opaque) for a colour other than white; "|" a segment break; "circle(radius km,items)"
// a whole run of circle items.
std::string DescribeMap(const MapList& list);

} // namespace TestSupport
