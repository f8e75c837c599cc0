// A map held in runs, some shared: it must read and save exactly as the MapList of the
// same items.
#include "maps/CompactMap.h"

#include "maps/MapList.h"
#include "MapDescription.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using TestSupport::MakeMapPoint;

namespace {

const wxColour Red(255, 0, 0);
const wxColour Blue(0, 0, 255);

// Every field of every item, in order, so that two maps compare in one expectation.
template <class Items>
std::string Describe(const Items& items)
{
    std::string text;
    for (size_t i = 0; i < items.size(); ++i) {
        const MapPoint& item = items[i];
        text += wxString::Format("[%d %.17g %.17g %.17g '%s' %s %d]", static_cast<int>(item.kind), item.latitude,
                                 item.longitude, item.altitude, item.label,
                                 item.colour.IsOk() ? item.colour.GetAsString(wxC2S_HTML_SYNTAX) : "unset",
                                 static_cast<int>(item.altitudeReference))
                    .utf8_string();
    }
    return text;
}

// A circle with its closing break, as MapList::AddCircle appends it to an empty list.
CompactMap::Block CircleBlock(const wxColour& colour, double radiusKm)
{
    MapList circle;
    circle.AddCircle(colour, true, AltitudeReference::SeaLevel, -27.5, 134, radiusKm, wxString(), -9999);
    return std::make_shared<const std::vector<MapPoint>>(circle.begin(), circle.end());
}

} // namespace

// The framing operations do to a CompactMap what they do to a MapList.
TEST(CompactMap, BreaksAndAppendsFrameTheItemsAsInAMapList)
{
    const MapPoint a = MakeMapPoint(MapPointKind::Labelled, -33, 151, 10, "A", Red, AltitudeReference::Ground);
    const MapPoint b = MakeMapPoint(MapPointKind::Vertex, -34, 150);
    // A placeholder below latitude -900 is no item a break must follow.
    const MapPoint placeholder = MakeMapPoint(MapPointKind::Vertex, -999, -999);
    struct Row {
        const char* name;
        std::function<void(MapList&)> list;
        std::function<void(CompactMap&)> compact;
    };
    const Row rows[] = {
        {"a break on an empty map adds nothing", [](MapList& l) { l.AddBreak(); },
         [](CompactMap& m) { m.AddBreak(); }},
        {"two breaks after a point add one",
         [&](MapList& l) {
             l.AddPoint(a);
             l.AddBreak();
             l.AddBreak();
         },
         [&](CompactMap& m) {
             m.AddPoint(a);
             m.AddBreak();
             m.AddBreak();
         }},
        {"no break after a placeholder",
         [&](MapList& l) {
             l.AddPoint(placeholder);
             l.AddBreak();
         },
         [&](CompactMap& m) {
             m.AddPoint(placeholder);
             m.AddBreak();
         }},
        {"appending an empty map adds the closing break only",
         [&](MapList& l) {
             l.AddPoint(a);
             l.Append(MapList());
         },
         [&](CompactMap& m) {
             m.AddPoint(a);
             m.Append(CompactMap());
         }},
        {"appending a map frames it with breaks",
         [&](MapList& l) {
             MapList other;
             other.AddPoint(b);
             other.AddPoint(a);
             l.AddPoint(a);
             l.Append(other);
             l.AddPoint(b);
         },
         [&](CompactMap& m) {
             CompactMap other;
             other.AddPoint(b);
             other.AddPoint(a);
             m.AddPoint(a);
             m.Append(other);
             m.AddPoint(b);
         }},
        {"a map appended to itself",
         [&](MapList& l) {
             l.AddPoint(a);
             l.AddPoint(b);
             l.Append(l);
         },
         [&](CompactMap& m) {
             m.AddPoint(a);
             m.AddPoint(b);
             m.Append(m);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MapList list;
        row.list(list);
        CompactMap compact;
        row.compact(compact);
        EXPECT_EQ(compact.empty(), list.empty());
        EXPECT_EQ(Describe(compact), Describe(list));
    }
}

// Shared runs, own points and appended maps read back in any order: forwards, backwards
// and jumping.
TEST(CompactMap, ItemsReadBackInAnyOrder)
{
    const CompactMap::Block circle = CircleBlock(Red, 100);
    CompactMap map;
    MapList list;
    for (int i = 0; i < 3000; ++i) {
        const MapPoint point = MakeMapPoint(MapPointKind::Labelled, -30 - i * 0.001, 140, -9999, "P", Blue);
        map.AddPoint(point);
        list.AddPoint(point);
        if (i % 700 == 0) {
            map.AddShared(circle, 0, circle->size());
            list.insert(list.end(), circle->begin(), circle->end());
            map.AddShared(circle, 5, 3);
            list.insert(list.end(), circle->begin() + 5, circle->begin() + 8);
        }
    }
    CompactMap tail;
    MapList tailList;
    tail.AddPoint(MakeMapPoint(MapPointKind::Vertex, 1, 2));
    tailList.AddPoint(MakeMapPoint(MapPointKind::Vertex, 1, 2));
    map.Append(tail);
    list.Append(tailList);
    ASSERT_EQ(Describe(map), Describe(list));
    ASSERT_EQ(map.size(), list.size());
    for (size_t i = 0; i < list.size(); ++i)
        ASSERT_EQ(map[i].latitude, list[i].latitude) << "forwards at " << i;
    for (size_t i = list.size(); i-- > 0;)
        ASSERT_EQ(map[i].latitude, list[i].latitude) << "backwards at " << i;
    for (size_t step = 0, i = 0; step < list.size(); ++step, i = (i + 7919) % list.size())
        ASSERT_EQ(map[i].latitude, list[i].latitude) << "jumping at " << i;
}

// A block stays with every map that shares it; points added to one map after an append
// do not show in the other.
TEST(CompactMap, SharedItemsOutliveTheMapThatAddedThem)
{
    CompactMap map;
    {
        CompactMap other;
        other.AddShared(CircleBlock(Blue, 50), 0, 364);
        other.AddPoint(MakeMapPoint(MapPointKind::Labelled, -20, 130, -9999, "kept"));
        map.Append(other);
        other.AddPoint(MakeMapPoint(MapPointKind::Labelled, -21, 131, -9999, "other's own"));
        EXPECT_EQ(other.size(), 366u);
    }
    map.AddPoint(MakeMapPoint(MapPointKind::Labelled, -22, 132, -9999, "map's own"));
    ASSERT_EQ(map.size(), 367u);
    EXPECT_EQ(map[0].latitude, 50);
    EXPECT_EQ(map[0].colour, Blue);
    EXPECT_EQ(map[364].label, "kept");
    EXPECT_EQ(map[365].kind, MapPointKind::Break);
    EXPECT_EQ(map[366].label, "map's own");
}

// The writers give a CompactMap the bytes they give the MapList of the same items.
TEST(CompactMap, SavedFilesEqualThoseOfTheSameMapList)
{
    const CompactMap::Block red = CircleBlock(Red, 2100);
    const CompactMap::Block blue = CircleBlock(Blue, 2200);
    CompactMap map;
    MapList list;
    for (int i = 0; i < 6; ++i) {
        const CompactMap::Block& circle = i % 3 ? red : blue;
        const MapPoint point =
            MakeMapPoint(MapPointKind::Labelled, -30 - i, 140 + i, 10.0 * i, wxString::Format("Site %d", i), Red,
                         AltitudeReference::Ground);
        map.AddBreak();
        map.AddPoint(point);
        map.AddBreak();
        map.AddShared(circle, 0, circle->size());
        list.AddBreak();
        list.AddPoint(point);
        list.AddBreak();
        list.insert(list.end(), circle->begin(), circle->end());
    }
    TestSupport::TempDir folder;
    for (const char* name : {"map.maplist", "map.kml", "map.geojson"}) {
        SCOPED_TRACE(name);
        TestSupport::CapturingLog log;
        EXPECT_TRUE(list.SaveData(folder.File(wxString("list-") + name), "//header"));
        EXPECT_TRUE(map.SaveData(folder.File(wxString("compact-") + name), "//header"));
        EXPECT_EQ(TestSupport::ReadBytes(folder.File(wxString("compact-") + name)),
                  TestSupport::ReadBytes(folder.File(wxString("list-") + name)));
    }
}

TEST(CompactMap, SavingAnEmptyMapIsReported)
{
    TestSupport::TempDir folder;
    TestSupport::CapturingLog log;
    EXPECT_FALSE(CompactMap().SaveData(folder.File("empty.kml"), ""));
    EXPECT_EQ(log.Errors(), std::vector<wxString>{"Found no data to save!  "});
    EXPECT_FALSE(TestSupport::Exists(folder.File("empty.kml")));
}

// A conversion's writer reports how far it is and stops when told to (the user pressed
// Cancel): whatever the format, stopped while it writes, it leaves no unfinished file (an
// earlier save under that name stays as it was) and reports nothing. Told to go on, it
// writes the bytes it writes without being asked.
TEST(CompactMap, AWriterToldToStopLeavesNoFile)
{
    // Links of two labelled points and lines of two vertices, enough for several reports.
    CompactMap map;
    for (size_t i = 0; i < MapList::ProgressItems; ++i) {
        const double latitude = -30 - 1e-4 * static_cast<double>(i);
        const MapPointKind kind = i % 2 ? MapPointKind::Labelled : MapPointKind::Vertex;
        map.AddBreak();
        map.AddPoint(MakeMapPoint(kind, latitude, 140, 10, "", Red, AltitudeReference::Ground));
        map.AddPoint(MakeMapPoint(kind, latitude, 140.01, 10, "", Red, AltitudeReference::Ground));
    }
    TestSupport::TempDir folder;
    for (const char* name : {"map.maplist", "map.kml", "map.geojson"}) {
        SCOPED_TRACE(name);
        size_t last = 0;
        int reports = 0;
        const wxString reported = folder.File(wxString("reported-") + name);
        {
            TestSupport::CapturingLog log;
            EXPECT_TRUE(map.SaveData(reported, "//header", [&](MapWriteStage, size_t done, size_t total) {
                EXPECT_GE(done, last);
                EXPECT_LE(done, total);
                last = done;
                ++reports;
                return true;
            }));
        }
        EXPECT_GT(reports, 2);
        const wxString plain = folder.File(wxString("plain-") + name);
        {
            TestSupport::CapturingLog log;
            EXPECT_TRUE(map.SaveData(plain, "//header"));
        }
        EXPECT_EQ(TestSupport::ReadBytes(reported), TestSupport::ReadBytes(plain));

        // Stopped at the last report, well into the file.
        const wxString path = folder.File(name);
        TestSupport::WriteBytes(path, "an earlier map");
        TestSupport::CapturingLog log;
        const int lastReport = reports;
        reports = 0;
        EXPECT_FALSE(
            map.SaveData(path, "//header", [&](MapWriteStage, size_t, size_t) { return ++reports < lastReport; }));
        EXPECT_EQ(reports, lastReport);
        EXPECT_EQ(TestSupport::ReadBytes(path), "an earlier map");
        EXPECT_TRUE(log.Errors().empty());
        EXPECT_TRUE(log.Warnings().empty());
    }
}

// The maplist and KML writers ask all along their pass over the items, also where a circle
// takes hundreds of items at once. They asked only at an item whose place was a multiple of
// MapList::ProgressItems, which a circle mostly passed over: writing the map of a whole
// extraction, the bar stood still and Cancel waited for seconds at a time.
TEST(CompactMap, TheWritersAskAllAlongCircleAfterCircle)
{
    const CompactMap::Block circle = CircleBlock(Red, 2100);
    CompactMap map;
    while (map.size() < 4 * MapList::ProgressItems) {
        map.AddBreak();
        map.AddShared(circle, 0, circle->size());
    }
    const struct {
        const char* name;
        bool secondHalf; // counted in the pass over the lines only, the second half of the count
    } rows[] = {{"circles.maplist", false}, {"circles.kml", true}};
    TestSupport::TempDir folder;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        size_t asks = 0;
        TestSupport::CapturingLog log;
        EXPECT_TRUE(map.SaveData(folder.File(row.name), "", [&](MapWriteStage, size_t done, size_t total) {
            if (!row.secondHalf || done >= total / 2)
                ++asks;
            return true;
        }));
        EXPECT_GE(asks, map.size() / MapList::ProgressItems);
    }
}

// A writer asks all along a long line whether to go on, and stops within it when told to.
// The GeoJSON writer asked once over a line of 400 000 positions when a lone position of
// its colour stood after it: it writes a colour's lone positions before its lines, and
// counted places in the list, not the items written. Only the GeoJSON writer plans its
// file first, and says so: nothing is written while it plans.
TEST(CompactMap, AWriterAsksAllAlongALongLineAndNamesItsStage)
{
    constexpr size_t LineItems = 400000;
    CompactMap map;
    for (size_t i = 0; i < LineItems; ++i) {
        const double step = 1e-5 * static_cast<double>(i);
        map.AddPoint(MakeMapPoint(MapPointKind::Vertex, -30 - step, 140 + step, -9999, "", Red));
    }
    map.AddBreak();
    map.AddPoint(MakeMapPoint(MapPointKind::Vertex, -20, 130, -9999, "", Red));
    map.AddBreak();
    const size_t asksPerLine = LineItems / MapList::ProgressItems;

    TestSupport::TempDir folder;
    const struct {
        const char* name;
        bool plans;
        size_t passes; // over the line, while writing
    } rows[] = {{"line.maplist", false, 1}, {"line.kml", false, 2}, {"line.geojson", true, 1}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const wxString path = folder.File(row.name);
        std::vector<MapWriteStage> stages;
        {
            TestSupport::CapturingLog log;
            EXPECT_TRUE(map.SaveData(path, "", [&](MapWriteStage stage, size_t, size_t) {
                if (stage == MapWriteStage::Planning) {
                    EXPECT_FALSE(TestSupport::Exists(path));
                }
                stages.push_back(stage);
                return true;
            }));
        }
        const auto writing = static_cast<size_t>(std::count(stages.begin(), stages.end(), MapWriteStage::Writing));
        EXPECT_GE(writing, row.passes * asksPerLine);
        EXPECT_EQ(stages.size() > writing, row.plans);
        EXPECT_TRUE(std::is_partitioned(stages.begin(), stages.end(),
                                        [](MapWriteStage stage) { return stage == MapWriteStage::Planning; }));
        ASSERT_TRUE(wxRemoveFile(path));

        // Told to stop at its third question while writing, well inside the line.
        size_t asked = 0;
        size_t stoppedAt = 0;
        size_t of = 0;
        TestSupport::CapturingLog log;
        EXPECT_FALSE(map.SaveData(path, "", [&](MapWriteStage stage, size_t done, size_t total) {
            if (stage == MapWriteStage::Planning)
                return true;
            EXPECT_EQ(stoppedAt, 0u) << "asked again after it was told to stop";
            if (++asked < 3)
                return true;
            stoppedAt = done;
            of = total;
            return false;
        }));
        EXPECT_EQ(asked, 3u);
        EXPECT_GT(stoppedAt, 0u);
        EXPECT_LT(stoppedAt, of);
        EXPECT_FALSE(TestSupport::Exists(path));
        EXPECT_TRUE(log.Errors().empty());
    }
}
