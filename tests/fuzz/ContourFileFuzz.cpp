// Contour files on any bytes. The first byte chooses the map format; the rest is the file.
// A contour model that loads gives, across its extent, a profile of finite heights in
// distance order from the Tx to the Rx, and a finite path loss.
#include "FuzzSupport.h"
#include "propagation/PathProfile.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Initialise();
    if (size == 0)
        return 0;
    static PathProfile profile;
    const char* const extensions[] = {"maplist", "amg", "kml", "gpx", "osm", "geojson"};
    const wxString name = wxString("contours.") + extensions[data[0] % std::size(extensions)];
    profile.ClearDEM();
    const bool ready = profile.LoadContourFile(FuzzSupport::WriteInput(name, data + 1, size - 1));
    FuzzSupport::Check(ready == profile.IsDEMReady(DemKind::Contours), "the load and readiness disagree");
    if (!ready)
        return 0;
    const MapExtent extent = profile.ContourMap().GetExtent();
    profile.CalcProfile(extent.latMin, extent.lonMin, DemKind::Contours, extent.latMax, extent.lonMax, -999, -999);
    FuzzSupport::Check(profile.size() >= 2, "a ready model gave no profile");
    const double d = profile.PathLength();
    for (size_t i = 0; i < profile.size(); ++i) {
        const PathPoint& point = profile[i];
        FuzzSupport::Check(std::isfinite(point.height), "a profile height is not finite");
        FuzzSupport::Check(point.distance >= 0 && point.distance <= d, "a profile point off the path");
        FuzzSupport::Check(i == 0 || profile[i - 1].distance <= point.distance, "profile points out of order");
    }
    FuzzSupport::Check(std::isfinite(profile.CalcPathLoss(2.0, 0.0, 0.0, 10.0, 10.0, 1.0)), "a loss is not finite");
    return 0;
}
