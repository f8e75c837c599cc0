/*
 * Tests MapList::LoadFile on GPX files written to a temporary folder, comparing the list through
 * DescribeMap's text. As the expectations show, waypoints become labelled points, route points
 * blue vertices and track points red vertices, with "|" after each waypoint, route and track
 * segment. CapturingLog collects the logged errors so that failures are matched word for word, and
 * ExpectedErrors fills in the file path and the byte offset of the failing element.
 */
#include "maps/MapList.h"

#include "MapDescription.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using TestSupport::CapturingLog;
using TestSupport::DescribeMap;
using TestSupport::TempDir;
using TestSupport::WriteBytes;

namespace {

// The XML declaration and a GPX 1.1 root with its namespace; each fixture puts its elements
// between this and GpxClose.
const std::string GpxOpen = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            "<gpx version=\"1.1\" creator=\"test\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n";
const std::string GpxClose = "</gpx>\n";

// Errors with "%s" for the path and "%o" for the byte offset of the element that starts
// with at (just after its "<").
std::vector<wxString> ExpectedErrors(const std::vector<std::string>& errors, const wxString& path,
                                     const std::string& text, const char* at)
{
    std::vector<wxString> expected;
    // find gives the index of the "<" that starts at, and adding 1 gives the index just after it;
    // for "<wpt" placed right after GpxOpen of length L, %o becomes L+1. An empty at gives 0, for
    // rows whose messages carry no offset.
    const size_t offset = *at != '\0' ? text.find(at) + 1 : 0;
    for (const std::string& error : errors) {
        wxString message = wxString::FromUTF8(error);
        message.Replace("%s", path);
        message.Replace("%o", std::to_string(offset));
        expected.push_back(message);
    }
    return expected;
}

} // namespace

// Every element the reader takes: waypoints, a route, a track of two segments, and the
// children it skips.
TEST(MapListGPX, ReadsEveryElementOfAFixture)
{
    // The metadata name, the sym child and the wpt inside extensions must not become items; the
    // entity and the CDATA section show that names are read as decoded text.
    const std::string text = GpxOpen + R"(<metadata><name>Trip</name></metadata>
<wpt lat="-33.5" lon="151.2"><ele>12</ele><name>Camp &amp; fire</name><sym>Flag</sym></wpt>
<wpt lat="-33.6" lon="151.3"><ele></ele></wpt>
<wpt lat="-33.7" lon="151.4"><ele>high</ele><name><![CDATA[Hut <2>]]></name></wpt>
<rte><name>Road</name>
  <rtept lat="-34" lon="150"><name>Start</name></rtept>
  <rtept lat="-34.1" lon="150.1"><ele>5.5</ele></rtept>
</rte>
<trk><name>Walk</name>
  <trkseg><trkpt lat="-35" lon="149"><ele>600</ele></trkpt><trkpt lat="-35.1" lon="149.1"/></trkseg>
  <trkseg><trkpt lat="-35.2" lon="400"/><trkpt lat="-35.3" lon="149.3"/></trkseg>
</trk>
<extensions><wpt lat="1" lon="1"/></extensions>
)" + GpxClose;
    TempDir dir;
    const wxString path = dir.File("trip.gpx");
    WriteBytes(path, text);
    CapturingLog log;
    MapList list;
    // The bare waypoint with an empty ele still yields an item, and the track's second segment
    // starts its own run after a "|".
    ASSERT_TRUE(list.LoadFile(path, false, false));
    EXPECT_TRUE(log.Errors().empty());
    // The load records the path it read, here on success; Failures checks the same after a failed
    // load.
    EXPECT_EQ(list.GetFileName(), path);
    // An empty ele is no altitude, a text that is no number 0; a longitude beyond 360 is
    // taken as it stands (a latitude beyond the poles is not: see Failures).
    EXPECT_EQ(DescribeMap(list), "p-33.5,151.2@12'Camp & fire' | p-33.6,151.3 | p-33.7,151.4@0'Hut <2>' | "
                                 "v-34,150'Start'#0000ff v-34.1,150.1@5.5#0000ff | "
                                 "v-35,149@600#ff0000 v-35.1,149.1#ff0000 | v-35.2,400#ff0000 v-35.3,149.3#ff0000 |");
}

TEST(MapListGPX, AFileWithoutPointsReadsAsNothing)
{
    TempDir dir;
    const wxString path = dir.File("empty.gpx");
    WriteBytes(path, GpxOpen + "<metadata/>" + GpxClose);
    MapList list;
    // The point added before the load is still there afterwards, shown as a default MapPoint: a
    // black vertex at 0,0 with no "|" after it, since the file adds nothing.
    list.AddPoint(MapPoint());
    CapturingLog log;
    // With true as the third argument, a file that yields no points still loads successfully and
    // logs no error.
    EXPECT_TRUE(list.LoadFile(path, false, true));
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_EQ(DescribeMap(list), "v0,0#000000");
}

TEST(MapListGPX, Failures)
{
    // at locates the failing element for %o in the messages; items shows that points read before
    // the bad element stay in the list.
    struct Row {
        const char* name;
        std::string text;
        const char* at;
        std::vector<std::string> errors;
        const char* items; // what stays in the list
    };
    // The first three rows fail before any point is read: the XML parser's own message, then a
    // root whose name is not exactly "gpx", matched case-sensitively, with that name reported. The
    // other rows stop at the first invalid point, which is reported with its offset and followed
    // by a general error; the route row shows that the waypoint after it is never read.
    const Row rows[] = {
        {"not XML", "<gpx><wpt>", "", {"Error loading GPX file:\n%s\nResult: Start-end tags mismatch\nAt char #: 9"}, ""},
        {"root in capitals", "<GPX/>", "", {"XML file is not valid GPX format.\n%s\nType: GPX\n"}, ""},
        {"a KML root", "<kml/>", "", {"XML file is not valid GPX format.\n%s\nType: kml\n"}, ""},
        {"route point without lon stops the load",
         GpxOpen + "<rte><rtept lat=\"1\" lon=\"2\"/><rtept lat=\"3\"/><rtept lat=\"5\" lon=\"6\"/></rte>"
                   "<wpt lat=\"7\" lon=\"8\"/>" + GpxClose,
         "<rtept lat=\"3\"",
         {"Invalid GPX Point element. at char #: %o", "Error in GPX file:\n%s"},
         "v1,2#0000ff |"},
        {"empty lat", GpxOpen + "<wpt lat=\"\" lon=\"2\"/>" + GpxClose, "<wpt",
         {"Invalid GPX Point element. at char #: %o", "Error in GPX file:\n%s"}, ""},
        {"overflowing lat", GpxOpen + "<wpt lat=\"1e400\" lon=\"2\"/>" + GpxClose, "<wpt",
         {"Invalid GPX Point element. at char #: %o", "Error in GPX file:\n%s"}, ""},
        // Taken as it stood; a GeoJSON save of the track then ran for minutes and gigabytes.
        {"latitude beyond the pole",
         GpxOpen + "<trk><trkseg><trkpt lat=\"-33\" lon=\"151\"/><trkpt lat=\"1e8\" lon=\"151\"/></trkseg></trk>" +
             GpxClose,
         "<trkpt lat=\"1e8\"", {"Invalid GPX Point element. at char #: %o", "Error in GPX file:\n%s"},
         "v-33,151#ff0000 |"},
        {"latitude just beyond the pole", GpxOpen + "<wpt lat=\"-90.000001\" lon=\"0\"/>" + GpxClose, "<wpt",
         {"Invalid GPX Point element. at char #: %o", "Error in GPX file:\n%s"}, ""},
        {"overflowing ele", GpxOpen + "<wpt lat=\"1\" lon=\"2\"><ele>1e999</ele></wpt>" + GpxClose, "<wpt",
         {"Invalid GPX Point element. at char #: %o", "Error in GPX file:\n%s"}, ""},
    };
    // Every row must fail, log exactly its messages in order, keep exactly its items and still
    // record the file name.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempDir dir;
        const wxString path = dir.File("bad.gpx");
        WriteBytes(path, row.text);
        CapturingLog log;
        MapList list;
        EXPECT_FALSE(list.LoadFile(path, false, false));
        EXPECT_EQ(log.Errors(), ExpectedErrors(row.errors, path, row.text, row.at));
        EXPECT_EQ(DescribeMap(list), row.items);
        EXPECT_EQ(list.GetFileName(), path);
    }
}
