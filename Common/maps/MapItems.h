// Read access to a map's items in order: the map writers take it, so that one writer
// serves a MapList and a map held in shared pieces (CompactMap) alike, with the same bytes.
// Thread safety: that of the map behind it.
#pragma once

#include "maps/MapPoint.h"

#include <cstddef>
#include <functional>

class MapItems {
public:
    virtual ~MapItems() = default;

    virtual size_t size() const = 0;
    // The item at index (below size()); the reference stays valid while the map is unchanged.
    virtual const MapPoint& operator[](size_t index) const = 0;
};

// What a map writer is doing when it tells how far it is.
enum class MapWriteStage : int {
    Planning = 0, // working out what the file will hold, before anything is written (GeoJSON)
    Writing = 1,  // writing the file
};

// Told now and then, while a writer walks the items, what it is doing and how far it is:
// done out of total (units of the writer's choosing, total never 0, done counting on across
// the stages). It returns false to stop the writer (the user cancelled), true to let it go
// on.
using MapWriteProgress = std::function<bool(MapWriteStage stage, size_t done, size_t total)>;
