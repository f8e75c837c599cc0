#include "conversions/ExtractionMap.h"

#include "assignments/AssignList.h"
#include "base/AppIdentity.h"
#include "base/ReleaseThread.h"
#include "base/vowxFileCommon.h"
#include "maps/MapList.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace {

// Assignments east of this longitude have a position; the register writes 0 for none.
constexpr double PositionedEastOf = 5.0;

// The circle of an assignment without a position, without label: radius item, centre, the
// 361 perimeter points, the closing break (MapList::AddCircle on an empty list).
CompactMap::Block UnpositionedCircle(const wxColour& colour, double radiusKm)
{
    MapList circle;
    // The circle's centre carries no altitude: it stands for no real place.
    circle.AddCircle(colour, true, AltitudeReference::SeaLevel, ExtractionMap::AustraliaLatitude,
                     ExtractionMap::AustraliaLongitude, radiusKm, wxString(), -9999);
    return std::make_shared<const std::vector<MapPoint>>(std::move(circle));
}

// Appends the shared circle with this label, as MapList::AddCircle appends it: the
// centre and the last perimeter point (bearing 360) carry the label.
void AddCircle(CompactMap& map, const CompactMap::Block& circle, const wxString& label)
{
    map.AddBreak();
    if (label.empty()) {
        map.AddShared(circle, 0, circle->size());
        return;
    }
    const size_t lastPerimeter = circle->size() - 2;
    MapPoint centre = (*circle)[1];
    centre.label = label;
    MapPoint last = (*circle)[lastPerimeter];
    last.label = label;
    map.AddShared(circle, 0, 1);
    map.AddPoint(std::move(centre));
    map.AddShared(circle, 2, lastPerimeter - 2);
    map.AddPoint(std::move(last));
    map.AddShared(circle, lastPerimeter + 1, 1);
}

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

CompactMap ExtractionMap::Build(AssignList& list, bool withLabels, const std::function<bool()>& cancelled,
                                const ProgressReport& progress)
{
    const uint64_t total = list.size();
    uint64_t done = 0;
    const auto tell = [&progress, &done, total] {
        if (progress)
            progress(done, total);
    };
    // Before the sort, which takes a while of its own.
    tell();
    const bool sorted = list.SortByLink(cancelled);
    // Colours of this call's own: toolkit colours share a reference count that is not
    // atomic, so none is shared with another thread's map.
    const wxColour red(255, 0, 0);
    const wxColour blue(0, 0, 255);
    // Copied for each point, so that its colour is shared rather than made again.
    MapPoint positioned;
    positioned.kind = MapPointKind::Labelled;
    positioned.colour = red;
    const CompactMap::Block transmitterCircle = UnpositionedCircle(red, TransmitterRadiusKm);
    const CompactMap::Block receiverCircle = UnpositionedCircle(blue, ReceiverRadiusKm);
    CompactMap main;
    CompactMap receivers;
    CompactMap transmitters;
    int linkAccessId = 0;
    int linkId = 0;
    CancelCheck stop(cancelled, tell);
    for (const Assignment& assignment : list) {
        ++done;
        // Not sorted: the user cancelled while it sorted.
        if (!sorted || stop())
            break;
        const bool receiver = assignment.IsReceiver();
        if (assignment.longitude > PositionedEastOf) {
            MapPoint point = positioned;
            point.label = Label(assignment, withLabels);
            if (assignment.ant_hgt > 0) {
                point.altitude = assignment.ant_hgt;
                point.altitudeReference = AltitudeReference::Ground;
            }
            point.latitude = assignment.latitude;
            point.longitude = assignment.longitude;
            if (assignment.link_id == 0 || assignment.access_id != linkAccessId || assignment.link_id != linkId) {
                main.AddBreak();
                linkAccessId = assignment.access_id;
                linkId = assignment.link_id;
            }
            main.AddPoint(point);
            CompactMap& separate = receiver ? receivers : transmitters;
            if (receiver)
                point.colour = blue;
            separate.AddBreak();
            separate.AddPoint(std::move(point));
        }
        else {
            main.AddBreak();
            AddCircle(main, receiver ? receiverCircle : transmitterCircle, Label(assignment, withLabels));
            main.AddBreak();
        }
    }
    // Also once cancelled, the points being shared, not copied: the one map returned then
    // holds them all, for the caller to free where it suits.
    if (!receivers.empty())
        main.Append(receivers);
    if (!transmitters.empty())
        main.Append(transmitters);
    tell();
    return main;
}

ExtractionMap::ReadEnd ExtractionMap::Read(const wxString& path, bool withLabels, CompactMap& map,
                                           const std::function<bool()>& cancelled, const ProgressReport& reading,
                                           const ProgressReport& building)
{
    try {
        AssignList list;
        if (!list.LoadFromFile(path, true, cancelled, reading))
            return ReadEnd::NotRead;
        CompactMap built = Build(list, withLabels, cancelled, building);
        // Also a cancel after Build last asked. Build's colours, which the points share,
        // are gone with it, so nothing freed on the other thread is shared with this one.
        if (cancelled && cancelled()) {
            list.ReleaseRows();
            ReleaseThread::Release(std::move(built));
            return ReadEnd::NotRead;
        }
        map = std::move(built);
        return ReadEnd::Read;
    } catch (const std::bad_alloc&) {
        // The list and the part-built map are freed on the way out.
        return ReadEnd::OutOfMemory;
    }
}
