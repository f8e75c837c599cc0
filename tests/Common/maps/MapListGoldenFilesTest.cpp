// Saved map files against golden files kept in tests/data/maps: every writer, byte for
// byte, on lists holding each case the writers tell apart (markers inside lines, colour
// changes, long and antimeridian segments, heights above ground, repeated and degenerate
// circles, markup, quotes, line ends and non-ASCII text in labels and the header).
#include "maps/MapList.h"

#include "MapDescription.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

using TestSupport::MakeMapPoint;

namespace {

const wxColour Red(255, 0, 0);
const wxColour Blue(0, 0, 255);
const wxColour Green(0, 160, 0);
const wxColour Brown(128, 64, 0);

const char Header[] = "//File created by a test -- run\n//second line: --> \"quoted\" & <tagged>\r\n//  third -";

MapPoint Vertex(double latitude, double longitude, double altitude = -9999, const wxColour& colour = Brown,
                AltitudeReference reference = AltitudeReference::SeaLevel, const wxString& label = wxString())
{
    return MakeMapPoint(MapPointKind::Vertex, latitude, longitude, altitude, label, colour, reference);
}

MapPoint Marker(double latitude, double longitude, const wxString& label, const wxColour& colour,
                double altitude = -9999, AltitudeReference reference = AltitudeReference::SeaLevel)
{
    return MakeMapPoint(MapPointKind::Labelled, latitude, longitude, altitude, label, colour, reference);
}

MapPoint CircleItem(double latitude, double longitude, const wxString& label = wxString(),
                    const wxColour& colour = Red)
{
    return MakeMapPoint(MapPointKind::Circle, latitude, longitude, -9999, label, colour);
}

// Points, lines and circles of every kind the writers handle.
void Mixed(MapList& l)
{
    l.AddPoint(Marker(-33.8688, 151.2093, wxString::FromUTF8("Sydney & <Harbour> \"Bridge\", Ünïcode ✓ 𝄞"), Red,
                      58));
    l.AddBreak();
    // A contour: heights at both ends of a long segment are interpolated, a marker of its
    // colour is one of its vertices, a labelled vertex is also a marker.
    l.AddPoint(Vertex(-33.0, 150.0, 100));
    l.AddPoint(Vertex(-33.001, 150.002, 110));
    l.AddPoint(Marker(-34, 151, "Mid", Brown));
    l.AddPoint(Vertex(-35.5, 152.7, 120.5, Brown, AltitudeReference::SeaLevel, "Peak\ttab"));
    l.AddPoint(Vertex(-36, 153));
    l.AddPoint(Vertex(-36.2, 153.1, std::numeric_limits<double>::quiet_NaN()));
    l.AddBreak();
    // Across the antimeridian, one end above ground.
    l.AddPoint(Vertex(-17, 179, -9999, Blue));
    l.AddPoint(Vertex(-17.5, -179, 5, Blue, AltitudeReference::Ground));
    // Items of other colours go on with the line, which keeps the colour of its first.
    l.AddPoint(Vertex(10, 10, -9999, Green));
    l.AddPoint(Marker(10.5, 10.5, "X", Red));
    l.AddPoint(Vertex(11, 11, -9999, Green));
    l.AddPoint(Vertex(12, 12.5, -9999, Green));
    l.AddBreak();
    l.AddPoint(Vertex(-20, 130, 7, wxColour(0, 128, 255, 100), AltitudeReference::Ground, "lone\r\nCR LF"));
    l.AddBreak();
    l.AddPoint(Vertex(-21, 131, -9999, wxColour()));
    l.AddPoint(Vertex(-21.3, 131.4, -9999, wxColour()));
    l.AddBreak();
    l.AddPoint(Marker(-22, 132, wxString::FromUTF8("ctrl\x01 ]]> --> back\\nslash 'apos'"), wxColour(1, 2, 3, 4)));
    // A label of control characters only: an empty name.
    l.AddPoint(Marker(-22.5, 132.5, "\x02\x03", Red));
    // Equal circles (their text is the same), one of another colour, one whose height
    // differs, one on the sphere, a wider one.
    l.AddCircle(Red, true, AltitudeReference::Ground, -27.5, 134, 2100, "Circle one", 30);
    l.AddCircle(Red, true, AltitudeReference::Ground, -27.5, 134, 2100, "Circle two", 30);
    l.AddCircle(Blue, true, AltitudeReference::Ground, -27.5, 134, 2100, "", 30);
    l.AddCircle(Red, true, AltitudeReference::Ground, -27.5, 134, 2100, "height differs", 31);
    l.AddCircle(Green, false, AltitudeReference::SeaLevel, 10, 20, 50, "Spherical", -9999);
    l.AddCircle(Red, true, AltitudeReference::SeaLevel, -27.5, 134, 2200, "Wide", -9999);
    l.AddCircle(Red, true, AltitudeReference::SeaLevel, -27.5, 134, 2100, "", -9999);
    l.AddCircle(Red, true, AltitudeReference::SeaLevel, -27.5, 134, 2100, "", -9999);
    // Cut-down circles: the radius item alone, with its centre only, with one more point.
    l.AddPoint(CircleItem(5, 0));
    l.AddBreak();
    l.AddPoint(CircleItem(5, 0));
    l.AddPoint(CircleItem(-20, 140, "centre only"));
    l.AddBreak();
    l.AddPoint(CircleItem(5, 0, wxString(), Blue));
    l.AddPoint(CircleItem(-20, 140, "centre", Blue));
    l.AddPoint(CircleItem(-19.9, 140, "first", Blue));
    l.AddBreak();
    l.AddPoint(Marker(-23, 133, "last", Green));
}

// A list that ends with a circle's radius item.
void CircleRadiusLast(MapList& l)
{
    l.AddPoint(Marker(-31, 115, "Perth", Red));
    l.AddPoint(Vertex(-31.5, 115.5, -9999, Red));
    l.AddPoint(Vertex(-31.6, 115.6, -9999, Red));
    l.AddBreak();
    l.AddPoint(CircleItem(10, 0));
}

// Nothing but a segment break: no placemark, no feature.
void BreakOnly(MapList& l)
{
    l.AddPoint(MakeMapPoint(MapPointKind::Break, -999, -999, -9999, wxString(), wxColour(255, 255, 255)));
}

} // namespace

TEST(MapListGoldenFiles, SavedFilesEqualTheirGoldenFiles)
{
    struct Row {
        const char* name;
        std::function<void(MapList&)> build;
        const char* header;
    };
    const Row rows[] = {
        {"mixed", Mixed, Header},
        {"circle-radius-last", CircleRadiusLast, ""},
        {"break-only", BreakOnly, "//one line"},
    };
    TestSupport::TempDir folder;
    for (const Row& row : rows) {
        for (const char* extension : {"maplist", "kml", "geojson"}) {
            const wxString name = wxString(row.name) + "." + extension;
            SCOPED_TRACE(name);
            MapList list;
            row.build(list);
            const wxString golden = TestSupport::SourceDataFile("maps/" + name);
            const std::string expected = TestSupport::ReadBytes(golden);
            ASSERT_FALSE(expected.empty()) << "cannot read " << golden << " (is HALVORIX_SOURCE_DIR set?)";
            TestSupport::CapturingLog log;
            EXPECT_TRUE(list.SaveData(folder.File(name), wxString::FromUTF8(row.header)));
            EXPECT_EQ(TestSupport::ReadBytes(folder.File(name)), expected);
        }
    }
}
