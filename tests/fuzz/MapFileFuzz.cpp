// One map reader on any bytes; the format is the file extension this target is built with
// (HALVORIX_FUZZ_MAP_EXTENSION). Whatever loads holds only usable positions; saved as KML
// (which takes every position a reader may keep) it reloads, and a second save and reload
// writes the same bytes again. Maplist text and AMG lists do the same through maplist
// text, and GeoJSON reloads what its writer wrote.
#include "FuzzSupport.h"
#include "maps/MapList.h"

#include <cmath>

namespace {

void CheckPositions(const MapList& list, bool maplist)
{
    MapPointKind previous = MapPointKind::Break;
    for (const MapPoint& item : list) {
        const bool radiusItem = item.kind == MapPointKind::Circle && previous != MapPointKind::Circle;
        previous = item.kind;
        if (item.kind == MapPointKind::Break)
            continue;
        if (radiusItem) {
            FuzzSupport::Check(std::isfinite(item.latitude), "a circle radius is not finite");
            continue;
        }
        FuzzSupport::Check(IsUsablePosition(item.latitude, item.longitude, item.altitude), "an unusable position");
        if (maplist)
            FuzzSupport::Check(std::fabs(item.longitude) <= 360, "a maplist longitude beyond 360");
    }
}

// Saves in the format of the extension, reloads, saves and reloads again: the two saves
// must be equal.
void CheckStableSaves(const MapList& list, const wxString& extension)
{
    const wxString first = FuzzSupport::Folder() + "/first." + extension;
    const wxString second = FuzzSupport::Folder() + "/second." + extension;
    MapList copy = list;
    FuzzSupport::Check(copy.SaveData(first, "header"), "a loaded map did not save");
    MapList once;
    FuzzSupport::Check(once.LoadFile(first, false, false), "a saved map did not load");
    CheckPositions(once, extension == "maplist");
    FuzzSupport::Check(once.SaveData(first, "header"), "a reloaded map did not save");
    MapList twice;
    FuzzSupport::Check(twice.LoadFile(first, false, false), "a map saved twice did not load");
    FuzzSupport::Check(twice.SaveData(second, "header"), "a map loaded twice did not save");
    FuzzSupport::CheckEqual(FuzzSupport::ReadFile(first), FuzzSupport::ReadFile(second),
                            "saving what a save wrote changed the file");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Initialise();
    const wxString extension = HALVORIX_FUZZ_MAP_EXTENSION;
    MapList list;
    if (!list.LoadFile(FuzzSupport::WriteInput("in." + extension, data, size), false, false) || list.empty())
        return 0;
    const bool maplist = extension == "maplist" || extension == "amg";
    CheckPositions(list, maplist);
    CheckStableSaves(list, "kml");
    if (maplist)
        CheckStableSaves(list, "maplist");
    if (extension == "geojson") {
        const wxString saved = FuzzSupport::Folder() + "/saved.geojson";
        FuzzSupport::Check(list.SaveData(saved, "header"), "a loaded map did not save");
        MapList reread;
        FuzzSupport::Check(reread.LoadFile(saved, false, false), "a saved map did not load");
        CheckPositions(reread, false);
    }
    return 0;
}
