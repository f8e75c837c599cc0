#include "conversions/ExtractionMap.h"

#include "assignments/AssignList.h"
#include "base/AppIdentity.h"
#include "base/vowxFileCommon.h"

namespace {

const wxColour Red(255, 0, 0);
const wxColour Blue(0, 0, 255);

// Assignments east of this longitude have a position; the register writes 0 for none.
constexpr double PositionedEastOf = 5.0;

} // namespace

wxString ExtractionMap::Label(const Assignment& assignment, bool withLabels)
{
    if (!withLabels)
        return wxString();
    const wxString location = voFileCommon::CollapseWhitespace(assignment.location.ToWx());
    return location.empty() ? voFileCommon::CollapseWhitespace(assignment.licensee.ToWx()) : location;
}

wxString ExtractionMap::FileHeader()
{
    return wxString("//File created by ") + AppIdentity::VersionLine + ", from ACMA RRL Assignments";
}

MapList ExtractionMap::Build(AssignList& list, bool withLabels)
{
    list.sort(CompareByLink);
    MapList main;
    MapList receivers;
    MapList transmitters;
    int linkAccessId = 0;
    int linkId = 0;
    for (const Assignment& assignment : list) {
        const bool receiver = assignment.IsReceiver();
        MapPoint point;
        point.label = Label(assignment, withLabels);
        if (assignment.ant_hgt > 0) {
            point.altitude = assignment.ant_hgt;
            point.altitudeReference = AltitudeReference::Ground;
        }
        if (assignment.longitude > PositionedEastOf) {
            point.latitude = assignment.latitude;
            point.longitude = assignment.longitude;
            point.kind = MapPointKind::Labelled;
            point.colour = Red;
            if (assignment.link_id == 0 || assignment.access_id != linkAccessId || assignment.link_id != linkId) {
                main.AddBreak();
                linkAccessId = assignment.access_id;
                linkId = assignment.link_id;
            }
            main.AddPoint(point);
            MapList& separate = receiver ? receivers : transmitters;
            if (receiver)
                point.colour = Blue;
            separate.AddBreak();
            separate.AddPoint(point);
        }
        else {
            // The circle's centre carries no altitude: it stands for no real place.
            main.AddBreak();
            main.AddCircle(receiver ? Blue : Red, true, AltitudeReference::SeaLevel, AustraliaLatitude,
                           AustraliaLongitude, receiver ? ReceiverRadiusKm : TransmitterRadiusKm, point.label, -9999);
            main.AddBreak();
        }
    }
    if (!receivers.empty())
        main.Append(receivers);
    if (!transmitters.empty())
        main.Append(transmitters);
    return main;
}
