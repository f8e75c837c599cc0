/*
 * Exercises MapList's GeoJSON writer and reader. Saves go through SaveData to a temporary .geojson
 * or .json path and are parsed back as nlohmann ordered_json, which keeps member order so that
 * order is part of what is checked. Loads go through LoadMapText and come back as DescribeMap text
 * plus the logged errors. The writer's cases cover how points, breaks and colours group into
 * Point, MultiPoint and MultiLineString features, geodesic densifying, warnings and bounds. The
 * reader's cover labels, colours, root forms, nesting limits and every rejected shape, and the
 * public helpers both are built from are also called directly.
 */
#include "maps/MapList.h"

#include "maps/CompactMap.h"
#include "geo/Geodesy.h"
#include "MapDescription.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using TestSupport::CapturingLog;
using TestSupport::DescribeMap;
using TestSupport::LoadedMap;
using TestSupport::LoadMapText;
using TestSupport::MakeMapPoint;
using TestSupport::ReadBytes;
using TestSupport::TempDir;
using TestSupport::WriteBytes;

namespace {

using Json = nlohmann::ordered_json;

const wxColour White(255, 255, 255);
const wxColour Red(255, 0, 0);
const wxColour Blue(0, 0, 255);

// Compared whole with the logged warning, so the message text cannot change without this changing
// too.
const char AboveGroundWarning[] =
    "Warning: GeoJSON cannot differentiate altitude above sea level (AMSL) versus altitude above ground.\nApp "
    "assumes GeoJSON values are all AMSL, but data contains some altitudes reference to ground.\nConsider saving as "
    "maplist or kml file instead.";

// A vertex with no label; the default altitude of -9999 gives a position of two numbers, as the
// expectations below show, and the colour defaults to white.
MapPoint Vertex(double latitude, double longitude, double altitude = -9999, const wxColour& colour = White)
{
    return MakeMapPoint(MapPointKind::Vertex, latitude, longitude, altitude, wxString(), colour);
}

// Saves the list and parses the file back.
struct Saved {
    // ok is SaveData's result; root stays a null value when the file came back empty.
    bool ok = false;
    Json root;
    std::vector<wxString> errors;
    std::vector<wxString> warnings;
};

// Everything the tests need is taken from the log and the file before dir goes out of scope at
// return; the log is captured only around SaveData.
Saved Save(MapList& list, const wxString& header = wxString())
{
    TempDir dir;
    const wxString path = dir.File("out.geojson");
    CapturingLog log;
    Saved saved;
    saved.ok = list.SaveData(path, header);
    saved.errors = log.Errors();
    saved.warnings = log.Warnings();
    const std::string bytes = ReadBytes(path);
    // Json::parse throws on empty input, so a save that wrote nothing leaves root null instead.
    if (!bytes.empty())
        saved.root = Json::parse(bytes);
    return saved;
}

// The geometry types of the features, in order ("Point", "MultiLineString", ...).
std::vector<std::string> GeometryTypes(const Json& root)
{
    // Each feature must have a geometry with a string type; get<std::string> throws otherwise.
    std::vector<std::string> types;
    for (const Json& feature : root["features"])
        types.push_back(feature["geometry"]["type"].get<std::string>());
    return types;
}

LoadedMap LoadText(const std::string& text, const char* name = "map.geojson")
{
    // Lets rows give only the text and, where the extension matters, a file name.
    return LoadMapText(text, name);
}

} // namespace

// The whole file, byte for byte: no byte-order mark (strict readers, Python's json.load
// among them, refused the files that had one), indent of 3, CR LF, member order. (The
// break keeps the points apart: two labelled points of a colour together are a line.)
TEST(MapListGeoJSON, WritesTwoPointsAsTwoPointFeatures)
{
    MapList list;
    // The first point has no altitude, so its position has two numbers and its label fills name,
    // title and description; the second has 12.5, so three numbers, and with no label no name
    // members.
    list.AddPoint(MakeMapPoint(MapPointKind::Labelled, -33.5, 151.25, -9999, "Tower", Red));
    list.AddBreak();
    list.AddPoint(MakeMapPoint(MapPointKind::Labelled, -34, 150, 12.5, "", Red));
    TempDir dir;
    const wxString path = dir.File("points.json");
    CapturingLog log;
    // An empty header writes no "//" member.
    ASSERT_TRUE(list.SaveData(path, ""));
    EXPECT_TRUE(log.Errors().empty());
    // Saving as GeoJSON leaves the list's file name unset.
    EXPECT_TRUE(list.GetFileName().empty());
    // Written with LF for reading; the loop below turns each into CR LF before the byte
    // comparison. Whole numbers keep their ".0", as 150.0 and -34.0 show.
    std::string expected = "{\n"
                           "   \"type\": \"FeatureCollection\",\n"
                           "   \"features\": [\n"
                           "      {\n"
                           "         \"type\": \"Feature\",\n"
                           "         \"geometry\": {\n"
                           "            \"type\": \"Point\",\n"
                           "            \"coordinates\": [\n"
                           "               151.25,\n"
                           "               -33.5\n"
                           "            ]\n"
                           "         },\n"
                           "         \"properties\": {\n"
                           "            \"color\": \"#FF0000\",\n"
                           "            \"stroke\": \"#FF0000\",\n"
                           "            \"name\": \"Tower\",\n"
                           "            \"title\": \"Tower\",\n"
                           "            \"description\": \"Tower\"\n"
                           "         }\n"
                           "      },\n"
                           "      {\n"
                           "         \"type\": \"Feature\",\n"
                           "         \"geometry\": {\n"
                           "            \"type\": \"Point\",\n"
                           "            \"coordinates\": [\n"
                           "               150.0,\n"
                           "               -34.0,\n"
                           "               12.5\n"
                           "            ]\n"
                           "         },\n"
                           "         \"properties\": {\n"
                           "            \"color\": \"#FF0000\",\n"
                           "            \"stroke\": \"#FF0000\"\n"
                           "         }\n"
                           "      }\n"
                           "   ]\n"
                           "}";
    // Each replacement adds one byte, so at moves past the new pair; without the += 2 the same
    // "\n" would be found again on every turn.
    size_t at = 0;
    while ((at = expected.find('\n', at)) != std::string::npos) {
        expected.replace(at, 1, "\r\n");
        at += 2;
    }
    EXPECT_EQ(ReadBytes(path), expected);
}

TEST(MapListGeoJSON, WriterCases)
{
    // build fills the list, header goes to Save, and features is compared with the compact dump of
    // the parsed "features" array.
    struct Row {
        const char* name;
        std::function<void(MapList&)> build;
        const char* header;
        // The features as compact JSON; positions off the end points are checked apart.
        const char* features;
    };
    const Row rows[] = {
        {"vertices under half a degree apart are joined directly",
         [](MapList& l) {
             // 0.4 degrees each way is under half a degree, so the segment gets no positions
             // between its ends.
             l.AddPoint(Vertex(-33, 151));
             l.AddPoint(Vertex(-33.4, 151.4));
         },
         "",
         R"([{"type":"Feature","geometry":{"type":"MultiLineString","coordinates":[[[151.0,-33.0],[151.4,-33.4]]]},)"
         R"("properties":{"color":"#FFFFFF","stroke":"#FFFFFF"},"style":{"color":"#FFFFFF","stroke":"#FFFFFF"}}])"},
        {"a lone vertex is a MultiPoint position",
         [](MapList& l) {
             // A lone vertex closed by a break has no second position for a line, so it is written
             // as a MultiPoint; unlike line features, it carries no "style" member.
             l.AddPoint(Vertex(1, 2, 3));
             l.AddBreak();
         },
         "",
         R"([{"type":"Feature","geometry":{"type":"MultiPoint","coordinates":[[2.0,1.0,3.0]]},)"
         R"("properties":{"color":"#FFFFFF","stroke":"#FFFFFF"}}])"},
        {"a colour with alpha has it appended",
         [](MapList& l) {
             // Alpha 128 is 0x80, appended as a fourth hex pair after the RGB; opaque colours get
             // no fourth pair.
             l.AddPoint(MakeMapPoint(MapPointKind::Labelled, 1, 2, -9999, "", wxColour(255, 0, 0, 128)));
         },
         "",
         R"([{"type":"Feature","geometry":{"type":"Point","coordinates":[2.0,1.0]},)"
         R"("properties":{"color":"#FF000080","stroke":"#FF000080"}}])"},
        {"a labelled vertex is in its line and a Point feature",
         [](MapList& l) {
             // The label makes this vertex a Point feature as well, written after the line; the
             // unlabelled vertex gives no Point.
             l.AddPoint(MakeMapPoint(MapPointKind::Vertex, 1, 2, -9999, "Hop", Blue));
             l.AddPoint(Vertex(1.1, 2.1, -9999, Blue));
         },
         "",
         R"([{"type":"Feature","geometry":{"type":"MultiLineString","coordinates":[[[2.0,1.0],[2.1,1.1]]]},)"
         R"("properties":{"color":"#0000FF","stroke":"#0000FF"},"style":{"color":"#0000FF","stroke":"#0000FF"}},)"
         R"({"type":"Feature","geometry":{"type":"Point","coordinates":[2.0,1.0]},"properties":{"color":"#0000FF",)"
         R"("stroke":"#0000FF","name":"Hop","title":"Hop","description":"Hop"}}])"},
        // Lines as KML draws them: the items between two breaks, labelled ones included,
        // in the colour of the first (these were drawn otherwise or not at all).
        {"a marker between vertices is a vertex of the line too",
         [](MapList& l) {
             // The marker lies between the vertices, so its position is a vertex of the line and
             // it is also written as its own Point feature with its label.
             l.AddPoint(Vertex(1, 2));
             l.AddPoint(MakeMapPoint(MapPointKind::Labelled, 1.05, 2.05, -9999, "M"));
             l.AddPoint(Vertex(1.1, 2.1));
         },
         "",
         R"([{"type":"Feature","geometry":{"type":"MultiLineString","coordinates":[[[2.0,1.0],[2.05,1.05],[2.1,1.1]]]},)"
         R"("properties":{"color":"#FFFFFF","stroke":"#FFFFFF"},"style":{"color":"#FFFFFF","stroke":"#FFFFFF"}},)"
         R"({"type":"Feature","geometry":{"type":"Point","coordinates":[2.05,1.05]},"properties":{"color":"#FFFFFF",)"
         R"("stroke":"#FFFFFF","name":"M","title":"M","description":"M"}}])"},
        {"red, blue, red vertices are one line in red",
         [](MapList& l) {
             // The whole run between breaks is written as one line in the colour of its first
             // item, so the blue vertices in the middle end up red.
             l.AddPoint(Vertex(0, 0, -9999, Red));
             l.AddPoint(Vertex(0, 0.1, -9999, Red));
             l.AddPoint(Vertex(0, 0.2, -9999, Blue));
             l.AddPoint(Vertex(0, 0.3, -9999, Blue));
             l.AddPoint(Vertex(0, 0.4, -9999, Red));
             l.AddPoint(Vertex(0, 0.5, -9999, Red));
         },
         "",
         R"([{"type":"Feature","geometry":{"type":"MultiLineString","coordinates":)"
         R"([[[0.0,0.0],[0.1,0.0],[0.2,0.0],[0.3,0.0],[0.4,0.0],[0.5,0.0]]]},)"
         R"("properties":{"color":"#FF0000","stroke":"#FF0000"},"style":{"color":"#FF0000","stroke":"#FF0000"}}])"},
        // The links of an extraction's map were drawn in KML and lost in GeoJSON.
        {"labelled points together between breaks are a line of their colour and stay markers",
         [](MapList& l) {
             // Two labelled points of one colour together form a line, and each still gets a Point
             // feature with its name, title and description.
             l.AddPoint(MakeMapPoint(MapPointKind::Labelled, 1, 2, -9999, "Tx", Red));
             l.AddPoint(MakeMapPoint(MapPointKind::Labelled, 1.1, 2.1, -9999, "Rx", Red));
             l.AddBreak();
         },
         "",
         R"([{"type":"Feature","geometry":{"type":"MultiLineString","coordinates":[[[2.0,1.0],[2.1,1.1]]]},)"
         R"("properties":{"color":"#FF0000","stroke":"#FF0000"},"style":{"color":"#FF0000","stroke":"#FF0000"}},)"
         R"({"type":"Feature","geometry":{"type":"Point","coordinates":[2.0,1.0]},"properties":{"color":"#FF0000",)"
         R"("stroke":"#FF0000","name":"Tx","title":"Tx","description":"Tx"}},)"
         R"({"type":"Feature","geometry":{"type":"Point","coordinates":[2.1,1.1]},"properties":{"color":"#FF0000",)"
         R"("stroke":"#FF0000","name":"Rx","title":"Rx","description":"Rx"}}])"},
        {"labelled points of two colours together are a line in the first's colour",
         [](MapList& l) {
             // The line takes red from the first point, while each Point feature keeps its own
             // colour; empty labels give no name members.
             l.AddPoint(MakeMapPoint(MapPointKind::Labelled, 1, 2, -9999, "", Red));
             l.AddPoint(MakeMapPoint(MapPointKind::Labelled, 1.1, 2.1, -9999, "", Blue));
         },
         "",
         R"([{"type":"Feature","geometry":{"type":"MultiLineString","coordinates":[[[2.0,1.0],[2.1,1.1]]]},)"
         R"("properties":{"color":"#FF0000","stroke":"#FF0000"},"style":{"color":"#FF0000","stroke":"#FF0000"}},)"
         R"({"type":"Feature","geometry":{"type":"Point","coordinates":[2.0,1.0]},)"
         R"("properties":{"color":"#FF0000","stroke":"#FF0000"}},)"
         R"({"type":"Feature","geometry":{"type":"Point","coordinates":[2.1,1.1]},)"
         R"("properties":{"color":"#0000FF","stroke":"#0000FF"}}])"},
        {"labelled points and a vertex together are one line",
         [](MapList& l) {
             // The two labelled points and the vertex form one line of three positions, and only
             // the labelled points get Point features; the white output shows MakeMapPoint's
             // default colour.
             l.AddPoint(MakeMapPoint(MapPointKind::Labelled, 1, 2, -9999, ""));
             l.AddPoint(MakeMapPoint(MapPointKind::Labelled, 1.1, 2.1, -9999, ""));
             l.AddPoint(Vertex(1.2, 2.2));
         },
         "",
         R"([{"type":"Feature","geometry":{"type":"MultiLineString","coordinates":[[[2.0,1.0],[2.1,1.1],[2.2,1.2]]]},)"
         R"("properties":{"color":"#FFFFFF","stroke":"#FFFFFF"},"style":{"color":"#FFFFFF","stroke":"#FFFFFF"}},)"
         R"({"type":"Feature","geometry":{"type":"Point","coordinates":[2.0,1.0]},)"
         R"("properties":{"color":"#FFFFFF","stroke":"#FFFFFF"}},)"
         R"({"type":"Feature","geometry":{"type":"Point","coordinates":[2.1,1.1]},)"
         R"("properties":{"color":"#FFFFFF","stroke":"#FFFFFF"}}])"},
    };
    // Every case must save without an error.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MapList list;
        row.build(list);
        const Saved saved = Save(list, row.header);
        EXPECT_TRUE(saved.ok);
        EXPECT_TRUE(saved.errors.empty());
        EXPECT_EQ(saved.root["features"].dump(), row.features);
    }
}

TEST(MapListGeoJSON, HeaderBecomesTheFirstMember)
{
    MapList list;
    list.AddPoint(MakeMapPoint(MapPointKind::Labelled, 1, 2));
    // Each header line loses its leading "//" and the lines are joined with "\n" under the key
    // "//". Because ordered_json keeps file order, begin() is the first member written.
    Saved saved = Save(list, "//Made by a test\n//second line");
    ASSERT_TRUE(saved.ok);
    EXPECT_EQ(saved.root.begin().key(), "//");
    EXPECT_EQ(saved.root["//"], "Made by a test\nsecond line");
    // An empty header writes no "//" member, so "type" comes first.
    saved = Save(list, "");
    EXPECT_EQ(saved.root.begin().key(), "type");
}

// Lines are densified along the geodesic about a degree apart. Intermediate heights run
// evenly between two ends that both have one; otherwise the points between have none.
TEST(MapListGeoJSON, LinesAreDensifiedAlongTheGeodesic)
{
    constexpr double None = -9999; // a position of two numbers
    struct Row {
        const char* name;
        MapPoint start;
        MapPoint end;
        std::vector<double> heights; // one per position
    };
    // Steps are about a degree each: 10 degrees on the equator gives 10 steps and 11 positions,
    // and with both heights set they run 100 + 10·i. Across the antimeridian, 179 to -179 is 2
    // degrees the short way, so 3 positions. 1.4 degrees rounds to one step, so only the two ends.
    // Pole to pole is 180 degrees, 181 positions.
    const Row rows[] = {
        {"equator, 10 degrees", Vertex(0, 10), Vertex(0, 20), std::vector<double>(11, None)},
        {"both ends with heights", Vertex(0, 10, 100), Vertex(0, 20, 200),
         {100, 110, 120, 130, 140, 150, 160, 170, 180, 190, 200}},
        // A densified point used to get 0 m here, a false height for a contour source.
        {"one end without a height", Vertex(0, 10, 100), Vertex(0, 20),
         {100, None, None, None, None, None, None, None, None, None, None}},
        {"across the antimeridian the short way", Vertex(-30, 179, 5), Vertex(-30, -179, 5), {5, 5, 5}},
        {"1.4 degrees rounds to one step", Vertex(-30, 150), Vertex(-30, 151.4), {None, None}},
        // A list built in memory may hold anything: the steps stop at half a turn.
        {"pole to pole", Vertex(-90, 0), Vertex(90, 0), std::vector<double>(181, None)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MapList list;
        list.AddPoint(row.start);
        list.AddPoint(row.end);
        const Saved saved = Save(list);
        ASSERT_TRUE(saved.ok);
        const Json& line = saved.root["features"][0]["geometry"]["coordinates"][0];
        ASSERT_EQ(line.size(), row.heights.size());
        // The expected positions are rebuilt with the same Geodesy functions: the inverse solution
        // for the start azimuth and the whole distance, the direct one for each share of it.
        double azimuth12 = 0, azimuth21 = 0, distKm = 0;
        VincentyInverse(row.start.latitude, row.start.longitude, row.end.latitude, row.end.longitude, azimuth12,
                        azimuth21, distKm);
        for (size_t i = 0; i < line.size(); ++i) {
            SCOPED_TRACE(i);
            const Json& position = line[i];
            // Each point lies on the geodesic at its share of the distance (1e-9 degrees:
            // the same Vincenty steps, only rounding apart).
            double latitude = row.start.latitude, longitude = row.start.longitude, back = 0;
            // Position 0 stays the start exactly; position i is the direct solution at
            // distKm·i/(n−1), so in the 10-degree equator row i = 4 lies at 4/10 of the distance.
            if (i > 0)
                VincentyDirect(row.start.latitude, row.start.longitude, azimuth12, distKm * double(i) / double(line.size() - 1),
                               latitude, longitude, back);
            // The last position is compared with the end point as given, not with a direct
            // solution over the whole distance.
            if (i + 1 == line.size()) {
                latitude = row.end.latitude;
                longitude = row.end.longitude;
            }
            EXPECT_NEAR(position[1].get<double>(), latitude, 1e-9);
            // std::remainder compares longitudes modulo 360, so the writer may give -179 or 181
            // for the same meridian across the antimeridian.
            EXPECT_NEAR(std::remainder(position[0].get<double>() - longitude, 360.0), 0.0, 1e-9);
            // A None height requires a position of exactly two numbers; any other requires three,
            // the third within 1e-9.
            if (row.heights[i] == None) {
                EXPECT_EQ(position.size(), 2u);
            }
            else {
                ASSERT_EQ(position.size(), 3u);
                EXPECT_NEAR(position[2].get<double>(), row.heights[i], 1e-9);
            }
        }
    }
}

TEST(MapListGeoJSON, CircleIsALineFromItsCentreAndALabelDueNorth)
{
    MapList list;
    // A radius of 10 km with an empty-label altitude of -9999: the centre, 360 perimeter points
    // and a label point, which the list holds as items the test reads by index.
    list.AddCircle(Blue, true, AltitudeReference::SeaLevel, -35, 149, 10, "Site", -9999);
    const Saved saved = Save(list);
    ASSERT_TRUE(saved.ok);
    // One line feature for the ring and one Point for its label.
    ASSERT_EQ(GeometryTypes(saved.root), (std::vector<std::string>{"MultiLineString", "Point"}));
    const Json& ring = saved.root["features"][0]["geometry"]["coordinates"][0];
    // The centre, then the perimeter points at bearings 0 to 359 (10 km steps: no
    // densifying).
    ASSERT_EQ(ring.size(), 361u);
    // The centre is written as given, with two numbers since the circle has no altitude.
    EXPECT_EQ(ring[0], Json::array({149.0, -35.0}));
    // The first and last perimeter positions match list items 2 and 361 and the label item 362, so
    // AddCircle's items come out in that order.
    EXPECT_EQ(ring[1], Json::array({list[2].longitude, list[2].latitude}));
    EXPECT_EQ(ring[360], Json::array({list[361].longitude, list[361].latitude}));
    const Json& label = saved.root["features"][1];
    EXPECT_EQ(label["geometry"]["coordinates"], Json::array({list[362].longitude, list[362].latitude}));
    EXPECT_EQ(label["properties"]["name"], "Site");
}

// A ring written again from the text kept for an equal ring: a centre at longitude -0 was
// written as the 0 of the ring before it.
TEST(MapListGeoJSON, RingsThatDifferOnlyInTheSignOfAZeroKeepTheirOwnText)
{
    MapList list;
    // The two circles differ only in the sign of the centre longitude, and 0.0 and -0.0 compare
    // equal with ==, so any reuse of a ring's text keyed on equality would give the second ring
    // the first one's +0.
    list.AddCircle(Blue, true, AltitudeReference::SeaLevel, -35, 0.0, 10, "", -9999);
    list.AddCircle(Blue, true, AltitudeReference::SeaLevel, -35, -0.0, 10, "", -9999);
    const Saved saved = Save(list);
    ASSERT_TRUE(saved.ok);
    // Both rings land in the first feature as two lines of its MultiLineString.
    const Json& lines = saved.root["features"][0]["geometry"]["coordinates"];
    ASSERT_EQ(lines.size(), 2u);
    // std::signbit tells -0 from +0 where == cannot.
    EXPECT_FALSE(std::signbit(lines[0][0][0].get<double>()));
    EXPECT_TRUE(std::signbit(lines[1][0][0].get<double>()));
}

TEST(MapListGeoJSON, AltitudesAboveGroundRaiseAWarningAfterTheSave)
{
    struct Row {
        const char* name;
        double altitude;
        bool warning;
    };
    const Row rows[] = {
        {"altitude above ground", 30, true},
        {"no altitude, whatever its reference", -9999, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MapList list;
        // Ground is the altitude reference here; only an altitude actually written counts, and
        // -9999 writes none.
        list.AddPoint(
            MakeMapPoint(MapPointKind::Labelled, 1, 2, row.altitude, "A", White, AltitudeReference::Ground));
        const Saved saved = Save(list);
        EXPECT_TRUE(saved.ok);
        // A warning, not an error: the file was written whole.
        EXPECT_TRUE(saved.errors.empty());
        EXPECT_EQ(saved.warnings, row.warning ? std::vector<wxString>{AboveGroundWarning} : std::vector<wxString>{});
    }
    // A circle drawn again, its ring written from the first one's text: its altitudes above
    // ground still count.
    MapList circles;
    // The second circle matches the first in all but its reference, so its ring can be written
    // from the first one's text; its ground altitudes must still raise the warning.
    circles.AddCircle(White, true, AltitudeReference::SeaLevel, -33, 151, 10, wxString(), 30);
    circles.AddCircle(White, true, AltitudeReference::Ground, -33, 151, 10, wxString(), 30);
    // Exactly one warning, however many ground positions are written.
    EXPECT_EQ(Save(circles).warnings, std::vector<wxString>{AboveGroundWarning});
}

TEST(MapListGeoJSON, SaveFailures)
{
    struct Row {
        const char* name;
        bool withItem;
        const char* file;
        std::vector<std::string> errors; // "%s" stands for the path, "%f" for its folder
    };
    // An empty list logs one error (its two trailing spaces are part of the text); a path in a
    // folder that does not exist logs three, from the file opening through the GeoJSON save.
    const Row rows[] = {
        {"empty list", false, "out.geojson", {"Found no data to save!  "}},
        {"missing folder",
         true,
         "missing/out.json",
         {"Error - Failed to open file:\n%s\nFolder %f: No such file or directory.\nNo file was written.",
          "Error saving to JSON file:\n%s", "Failed to save GeoJSON output file."}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempDir dir;
        MapList list;
        if (row.withItem)
            list.AddPoint(MakeMapPoint(MapPointKind::Labelled, 1, 2));
        const wxString path = dir.File(row.file);
        CapturingLog log;
        // Both rows must fail and log exactly their messages, in order.
        EXPECT_FALSE(list.SaveData(path, ""));
        std::vector<wxString> expected;
        for (const std::string& error : row.errors) {
            wxString text = wxString::FromUTF8(error);
            // %f becomes the missing folder, the path without its file name.
            text.Replace("%f", dir.File("missing"));
            text.Replace("%s", path);
            expected.push_back(text);
        }
        EXPECT_EQ(log.Errors(), expected);
    }
}

// Every object type the reader takes, in one collection.
TEST(MapListGeoJSON, ReadsEveryObjectOfAFixture)
{
    // Among the features: an empty position in the MultiPoint that is skipped, a short "#F00"
    // colour, a description with a tag and an escaped backslash, a polygon with a hole, a
    // GeometryCollection whose feature colour and label reach its members, and a null geometry and
    // an empty LineString that add nothing.
    const std::string text = R"({
  "type": "FeatureCollection",
  "features": [
    {"type": "Feature", "name": "Top", "properties": {"name": "Inner", "stroke": "#0000FF", "color": "#FF0000"},
     "geometry": {"type": "Point", "coordinates": [151.2, -33.9, 12]}},
    {"type": "Feature", "properties": {"title": "Three &amp; more", "color": "#F00"},
     "geometry": {"type": "MultiPoint", "coordinates": [[1, 2], [], [3, 4, 5]]}},
    {"type": "Feature", "properties": {"description": "<b>Road</b>\\nsecond line", "stroke": "no colour", "color": "#F00"},
     "geometry": {"type": "LineString", "coordinates": [[10, 20], [11, 21, 7]]}},
    {"type": "Feature", "properties": {"name": "Lake"},
     "geometry": {"type": "Polygon", "coordinates": [[[0, 0], [1, 0], [1, 1], [0, 0]], [[0.2, 0.2], [0.3, 0.2], [0.2, 0.2]]]}},
    {"type": "Feature", "properties": {},
     "geometry": {"type": "MultiPolygon", "coordinates": [[[[5, 5], [6, 5]]], [[[7, 7], [8, 7]]]]}},
    {"type": "Feature", "properties": {"name": "Both", "stroke": "#00FF0080"},
     "geometry": {"type": "GeometryCollection", "geometries": [
        {"type": "Point", "coordinates": [30, 40]},
        {"type": "LineString", "name": "Own", "coordinates": [[31, 41], [32, 42]]}]}},
    {"type": "Feature", "properties": {"name": "Nothing"}, "geometry": null},
    {"type": "Feature", "properties": {"name": "Empty"}, "geometry": {"type": "LineString", "coordinates": []}},
    {"type": "Feature", "geometry": {"type": "MultiLineString", "coordinates": [[[60, 70], [61, 71]]]}}
  ]
})";
    // The expected text also shows that the description is cut at its backslash and stripped of
    // tags to "Road", that the collection's LineString keeps its own name, and that the feature
    // without properties is read in the default colour.
    const LoadedMap loaded = LoadText(text);
    EXPECT_TRUE(loaded.ok);
    EXPECT_TRUE(loaded.errors.empty());
    // The top-level name wins over the properties; "stroke" over "color", and a stroke
    // that is no colour leaves the default colour; only each geometry's first item is
    // labelled; a polygon's rings are plain lines.
    EXPECT_EQ(loaded.items,
              "p-33.9,151.2@12'Top'#0000ff | "
              "p2,1'Three & more'#ff0000 | p4,3@5#ff0000 | "
              "v20,10'Road' v21,11@7 | "
              "v0,0'Lake' v0,1 v1,1 v0,0 | v0.2,0.2 v0.2,0.3 v0.2,0.2 | "
              "v5,5 v5,6 | v7,7 v7,8 | "
              "p40,30'Both'#00ff0080 | v41,31'Own'#00ff0080 v42,32#00ff0080 | "
              "v70,60 v71,61 |");
}

// As QGIS and GDAL export a layer whose name field is empty in some rows: "name": null.
// Half the features of such a file were labelled "null", and every save wrote it on.
TEST(MapListGeoJSON, NullPropertiesOfAGISExportAreNoLabel)
{
    // The crs and the collection's name are ignored; null name, title, description and stroke
    // values count as absent.
    const std::string text = R"({
"type": "FeatureCollection",
"name": "sites",
"crs": { "type": "name", "properties": { "name": "urn:ogc:def:crs:OGC:1.3:CRS84" } },
"features": [
{ "type": "Feature", "properties": { "id": 1, "name": "Mt Ainslie", "stroke": null }, "geometry": { "type": "Point", "coordinates": [ 149.16, -35.27 ] } },
{ "type": "Feature", "properties": { "id": 2, "name": null, "title": null, "description": null }, "geometry": { "type": "Point", "coordinates": [ 149.1, -35.28 ] } },
{ "type": "Feature", "properties": { "id": null, "name": null }, "geometry": { "type": "LineString", "coordinates": [ [ 149.1, -35.3 ], [ 149.2, -35.3 ] ] } }
]
})";
    const LoadedMap loaded = LoadText(text);
    EXPECT_TRUE(loaded.ok);
    EXPECT_TRUE(loaded.errors.empty());
    // The second point and the line carry no label, and the null stroke leaves Mt Ainslie with no
    // colour.
    EXPECT_EQ(loaded.items, "p-35.27,149.16'Mt Ainslie' | p-35.28,149.1 | v-35.3,149.1 v-35.3,149.2 |");
}

// A list built in memory holds whatever its maker put there: no segment makes the
// writer run away (a latitude of 1e8 asked for a hundred million steps).
TEST(MapListGeoJSON, TheStepsOfASegmentAreBounded)
{
    // Absurd coordinates: a latitude of 1e8 with a longitude of 1e12, then a latitude of -1e300.
    // Neither segment may ask for more than half a turn of steps.
    MapList list;
    list.AddPoint(Vertex(0, 0));
    list.AddPoint(Vertex(1e8, 1e12));
    list.AddPoint(Vertex(-1e300, 7));
    const Saved saved = Save(list);
    ASSERT_TRUE(saved.ok);
    const Json& line = saved.root["features"][0]["geometry"]["coordinates"][0];
    // Two segments of at most 180 steps each, plus the starting position, bound the line at
    // 2·180+1 = 361 positions.
    EXPECT_LE(line.size(), 2u * 180u + 1u);
}

TEST(MapListGeoJSON, ReadsAFeatureOrABareGeometryAsTheRoot)
{
    struct Row {
        const char* name;
        const char* text;
        const char* items;
    };
    // A root may be a bare geometry or a single Feature as well as a collection; a Feature's
    // top-level title labels the first vertex, and a collection with no features loads
    // successfully as nothing.
    const Row rows[] = {
        {"bare point", R"({"type": "Point", "coordinates": [151.2, -33.9]})", "p-33.9,151.2 |"},
        {"a longitude beyond 360 is taken as it is", R"({"type": "Point", "coordinates": [400, 85]})", "p85,400 |"},
        {"feature", R"({"type": "Feature", "title": "T", "geometry": {"type": "LineString", "coordinates": [[1,2],[3,4]]}})",
         "v2,1'T' v4,3 |"},
        {"feature collection without features", R"({"type": "FeatureCollection", "features": []})", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Loaded under a ".json" name, which must read the same as ".geojson".
        const LoadedMap loaded = LoadText(row.text, "map.json");
        EXPECT_TRUE(loaded.ok);
        EXPECT_TRUE(loaded.errors.empty());
        EXPECT_EQ(loaded.items, row.items);
    }
}

TEST(MapListGeoJSON, ReadFailures)
{
    struct Row {
        const char* name;
        std::string text;
        std::vector<std::string> errors;
        const char* items; // what stays in the list
    };
    // The opening of a collection and one valid feature, joined to build rows whose later features
    // fail.
    const std::string collection = R"({"type": "FeatureCollection", "features": [)";
    const std::string point = R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": [1, 2]}})";
    // items shows what stays after a failure: reading stops at the first bad feature or position
    // and keeps what came before, as "v2,1 |" and "p2,1 |" show. Shapes that are not objects are
    // reported as "Invalid JSON file.", a Polygon or MultiPolygon member under the MultiLineString
    // message, and a latitude past either pole or a longitude below -360 as a bad Point, while a
    // longitude of 400 loads. An overflowing number fails in the JSON parser itself, whose message
    // comes first.
    const Row rows[] = {
        {"not JSON", "{\"type\": ",
         {"JSON: parse error at line 1, column 10: syntax error while parsing value - unexpected end of input; "
          "expected '[', '{', or a literal",
          "Invalid JSON file."},
         ""},
        {"an array", "[]", {"Invalid JSON file."}, ""},
        {"no type", "{}", {"Invalid GeoJSON file: GeoJSON object missing \"type\" member."}, ""},
        {"feature in lower case", R"({"type": "feature"})",
         {"Invalid GeoJSON file: GeoJSON object has invalid type.\nfeature\n"}, ""},
        {"a type that is no text", R"({"type": 5})", {"Invalid GeoJSON file: GeoJSON object has invalid type.\n5\n"}, ""},
        {"collection without features", R"({"type": "FeatureCollection"})",
         {"Invalid GeoJSON file: FeatureCollection object missing \"features\" member."}, ""},
        {"features not an array", R"({"type": "FeatureCollection", "features": {}})",
         {"Invalid GeoJSON file: \"features\" member is not array."}, ""},
        {"the second feature has no geometry: the third is not read",
         collection + point + R"(, {"type": "Feature"}, )" + point + "]}",
         {"Invalid GeoJSON file: Feature object missing \"geometry\" member."},
         "p2,1 |"},
        {"a feature that is no object", collection + "3]}", {"Invalid JSON file."}, ""},
        {"a feature without type", collection + "{}]}", {"Invalid GeoJSON file: GeoJSON object missing \"type\" member."}, ""},
        {"a geometry among the features", collection + R"({"type": "Point", "coordinates": [1, 2]}]})",
         {"Invalid GeoJSON file: Expected a feature object not Point."}, ""},
        {"geometry that is no object", R"({"type": "Feature", "geometry": []})", {"Invalid JSON file."}, ""},
        {"geometry without type", R"({"type": "Feature", "geometry": {}})",
         {"Invalid GeoJSON file: GeoJSON object missing \"type\" member."}, ""},
        {"geometry of a feature type", R"({"type": "Feature", "geometry": {"type": "Feature"}})",
         {"Invalid GeoJSON file: Geometry object has invalid type.\nFeature\n"}, ""},
        {"collection without geometries", R"({"type": "GeometryCollection"})",
         {"Invalid GeoJSON file: GeometryCollection object missing \"geometries\" member."}, ""},
        {"geometries not an array", R"({"type": "GeometryCollection", "geometries": 1})",
         {"Invalid GeoJSON file: \"geometries\" member is not array."}, ""},
        {"no coordinates", R"({"type": "Point"})", {"Invalid GeoJSON file: Geometry object missing \"coordinates\" member."}, ""},
        {"coordinates not an array", R"({"type": "Point", "coordinates": "1,2"})",
         {"Invalid GeoJSON file: Geometry object \"coordinates\" member is not array."}, ""},
        {"a position too short", R"({"type": "Point", "coordinates": [1]})",
         {"Invalid GeoJSON file: invalid Point coordinates format."}, ""},
        {"a position not numeric", R"({"type": "LineString", "coordinates": [[1, 2], ["1", 2]]})",
         {"Invalid GeoJSON file: invalid Point coordinates format."}, "v2,1 |"},
        {"a latitude below -90", R"({"type": "Point", "coordinates": [1, -90.5]})",
         {"Invalid GeoJSON file: invalid Point coordinates format."}, ""},
        {"a longitude below -360", R"({"type": "Point", "coordinates": [-361, 1]})",
         {"Invalid GeoJSON file: invalid Point coordinates format."}, ""},
        // Taken as it stood; a save densified the segment into hundreds of millions of steps.
        {"a latitude above 90", R"({"type": "LineString", "coordinates": [[151, -33], [151, 33861000]]})",
         {"Invalid GeoJSON file: invalid Point coordinates format."}, "v-33,151 |"},
        {"a MultiPoint element not an array", R"({"type": "MultiPoint", "coordinates": [[1, 2], 3]})",
         {"Invalid GeoJSON file: invalid MultiPoint coordinates format."}, "p2,1 |"},
        {"a LineString element not an array", R"({"type": "LineString", "coordinates": [1, 2]})",
         {"Invalid GeoJSON file: invalid LineString coordinates format."}, ""},
        {"a Polygon ring not an array", R"({"type": "Polygon", "coordinates": [1]})",
         {"Invalid GeoJSON file: invalid MultiLineString coordinates format."}, ""},
        {"a MultiPolygon member not an array", R"({"type": "MultiPolygon", "coordinates": [1]})",
         {"Invalid GeoJSON file: invalid MultiLineString coordinates format."}, ""},
        {"a number too large for a double", R"({"type": "Point", "coordinates": [1e999, 1]})",
         {"JSON: number overflow parsing '1e999'", "Invalid JSON file."}, ""},
    };
    // Every row must fail and log exactly its messages, in order.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const LoadedMap loaded = LoadText(row.text);
        EXPECT_FALSE(loaded.ok);
        EXPECT_EQ(loaded.errors, row.errors);
        EXPECT_EQ(loaded.items, row.items);
    }
}

// Collections inside collections are followed only to a fixed depth: a deeper file is
// refused with a message instead of overflowing the stack.
TEST(MapListGeoJSON, DeepGeometryCollectionsAreAnErrorNotACrash)
{
    struct Row {
        int levels;
        bool ok;
    };
    // 100 levels load; 20000 pass the limit of 100 named in the message, and must fail with that
    // one error instead of recursing that deep.
    for (const Row& row : {Row{100, true}, Row{20000, false}}) {
        SCOPED_TRACE(row.levels);
        std::string text;
        // Opens levels nested GeometryCollections around one point, then closes each with "]}".
        for (int i = 0; i < row.levels; ++i)
            text += R"({"type": "GeometryCollection", "geometries": [)";
        text += R"({"type": "Point", "coordinates": [1, 2]})";
        for (int i = 0; i < row.levels; ++i)
            text += "]}";
        const LoadedMap loaded = LoadText(text);
        EXPECT_EQ(loaded.ok, row.ok);
        if (row.ok) {
            EXPECT_EQ(loaded.items, "p2,1 |");
        }
        else {
            EXPECT_EQ(loaded.errors, std::vector<std::string>{"Invalid GeoJSON file: GeometryCollection objects "
                                                              "nested more than 100 levels deep."});
        }
    }
}

TEST(MapListGeoJSON, ReadJSONLabel)
{
    struct Row {
        const char* object;
        const char* label;
    };
    // The top-level name wins over properties; empty strings fall through to the next member, and
    // a number becomes its text. A backslash ends the label, a newline is kept, entities are
    // decoded, with "&amp;lt;" ending as "<", and tags are removed. Null properties and null names
    // count as absent.
    const Row rows[] = {
        {R"({"name": "Top", "properties": {"name": "Inner"}})", "Top"},
        {R"({"name": "", "title": "", "properties": {"description": "Deep"}})", "Deep"},
        {R"({"name": 42})", "42"},
        {R"({"name": "Tower 3/north"})", "Tower 3/north"},
        {R"({"name": "Tower 3\\north"})", "Tower 3"},
        {R"({"name": "Hill\nTop"})", "Hill\nTop"},
        {R"({"name": "a &amp;lt; b &nbsp;<i>c</i>"})", "a < b  c"},
        {R"({"properties": null})", ""},
        // A null name (QGIS and GDAL write them) read as the label "null".
        {R"({"name": null, "properties": {"name": null, "title": "T"}})", "T"},
        {R"({"properties": {"name": null}})", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.object);
        EXPECT_EQ(MapList::ReadJSONLabel(Json::parse(row.object)), wxString::FromUTF8(row.label));
    }
}

TEST(MapListGeoJSON, ReadJSONColour)
{
    struct Row {
        const char* object;
        wxColour colour; // unset: none
    };
    // stroke wins over color; #RRGGBBAA carries alpha, three and four digits double each one (#0F8
    // is 0, 255, 136), and rgb(r, g, b) is read too. A stroke that is not a colour gives no colour
    // rather than falling back to color, while a null stroke does fall back; five digits, and a
    // stroke outside properties, give none.
    const Row rows[] = {
        {R"({"properties": {"stroke": "#FF0000", "color": "#0000FF"}})", wxColour(255, 0, 0)},
        {R"({"properties": {"color": "#00ff0080"}})", wxColour(0, 255, 0, 128)},
        {R"({"properties": {"color": "#0F8"}})", wxColour(0, 255, 136)},
        {R"({"properties": {"color": "#0F88"}})", wxColour(0, 255, 136, 136)},
        {R"j({"properties": {"color": "rgb(1, 2, 3)"}})j", wxColour(1, 2, 3)},
        {R"({"properties": {"stroke": "#12345G", "color": "#0000FF"}})", wxColour()},
        {R"({"properties": {"color": "#12345"}})", wxColour()},
        {R"({"stroke": "#FF0000"})", wxColour()},
        {R"({"properties": {"stroke": null, "color": "#0000FF"}})", wxColour(0, 0, 255)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.object);
        const wxColour colour = MapList::ReadJSONColour(Json::parse(row.object));
        // A default wxColour is not IsOk and stands for no colour; only set colours are compared
        // by value.
        EXPECT_EQ(colour.IsOk(), row.colour.IsOk());
        if (row.colour.IsOk()) {
            EXPECT_EQ(colour, row.colour);
        }
    }
}

TEST(MapListGeoJSON, GetGeoJSONTypeCode)
{
    // Each name's index in GeoJsonTypeNames is its code, matched case-sensitively; any other text,
    // the empty one included, gives -1.
    for (int code = 0; code < GeoJsonTypeCount; ++code)
        EXPECT_EQ(MapList::GetGeoJSONTypeCode(GeoJsonTypeNames[code]), code);
    EXPECT_EQ(MapList::GetGeoJSONTypeCode("point"), -1);
    EXPECT_EQ(MapList::GetGeoJSONTypeCode(""), -1);
}

// What the writer stores, the reader brings back: Point features as labelled points with
// their colours, lines as vertex runs, lone positions as points.
TEST(MapListGeoJSON, WriteThenReadRoundTrip)
{
    MapList list;
    list.AddPoint(MakeMapPoint(MapPointKind::Labelled, -33.865143, 151.2099, 58.5, "Sydney <CBD> & co", Red));
    list.AddBreak();
    list.AddPoint(Vertex(-35, 149, 600, Blue));
    list.AddPoint(Vertex(-35.3, 149.4, 700, Blue));
    list.AddBreak();
    // Alpha 100 is 0x64, which the read-back colour keeps.
    list.AddPoint(Vertex(-36, 148, -9999, wxColour(0, 128, 0, 100)));
    list.AddBreak();
    TempDir dir;
    const wxString path = dir.File("round.geojson");
    ASSERT_TRUE(list.SaveData(path, "header"));
    MapList back;
    CapturingLog log;
    ASSERT_TRUE(back.LoadFile(path, false, false));
    EXPECT_TRUE(log.Errors().empty());
    // After reading, the line and the lone vertex, now a point, come before the labelled point,
    // which is the order the writer puts them in; the label loses "<CBD>", as the reader removes
    // tags.
    EXPECT_EQ(DescribeMap(back), "v-35,149@600#0000ff v-35.3,149.4@700#0000ff | p-36,148#00800064 | "
                                 "p-33.865143,151.2099@58.5'Sydney  & co'#ff0000 |");
}

// SaveGeoJSON makes the map's checks and writes what SaveData writes for a ".json" or
// ".geojson" path, for a list and for a CompactMap (the conversion's map) alike.
TEST(MapListGeoJSON, SaveGeoJSONChecksTheMapAndWritesWhatSaveDataWrites)
{
    TempDir dir;
    const MapList emptyList;
    // Items() gives the list's items as a MapItems, so MapList and CompactMap pass through the
    // same SaveGeoJSON.
    const MapList::ListItems emptyItems = emptyList.Items();
    const CompactMap emptyMap;
    for (const MapItems* empty : {static_cast<const MapItems*>(&emptyItems), static_cast<const MapItems*>(&emptyMap)}) {
        CapturingLog log;
        EXPECT_FALSE(MapList::SaveGeoJSON(*empty, dir.File("empty.geojson"), ""));
        // This message lacks the two trailing spaces SaveData logs for an empty list.
        EXPECT_EQ(log.Errors(), std::vector<wxString>{"Found no data to save!"});
    }
    MapList list;
    list.AddPoint(MakeMapPoint(MapPointKind::Labelled, -33.8, 151.2, -9999, "Tx", Red));
    list.AddPoint(MakeMapPoint(MapPointKind::Labelled, -33.9, 151.3, -9999, "Rx", Red));
    CompactMap map;
    for (const MapPoint& item : list)
        map.AddPoint(item);
    {
        CapturingLog log;
        // An empty path fails without logging anything.
        EXPECT_FALSE(MapList::SaveGeoJSON(list.Items(), "", "header"));
        EXPECT_TRUE(log.Errors().empty());
    }
    ASSERT_TRUE(MapList::SaveGeoJSON(list.Items(), dir.File("direct.json"), "header"));
    ASSERT_TRUE(MapList::SaveGeoJSON(map, dir.File("compact.json"), "header"));
    // A CompactMap holding the same items writes the same bytes as the list.
    EXPECT_EQ(ReadBytes(dir.File("compact.json")), ReadBytes(dir.File("direct.json")));
    for (const char* name : {"data.json", "data.geojson"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(list.SaveData(dir.File(name), "header"));
        EXPECT_EQ(ReadBytes(dir.File("direct.json")), ReadBytes(dir.File(name)));
    }
    EXPECT_TRUE(list.GetFileName().empty());
    // The failed empty saves created no file.
    EXPECT_FALSE(TestSupport::Exists(dir.File("empty.geojson")));
}

// The writer's steps, each laid out where it stands in the file.
TEST(MapListGeoJSON, WriterSteps)
{
    std::string out;
    bool aboveGround = false;
    // The indent argument sets the closing bracket's column, with each number 3 spaces deeper: 2
    // gives numbers at 5 and "]" at 2, and 0 gives 3 and 0.
    MapList::MakeJSONPosition(out, MakeMapPoint(MapPointKind::Vertex, -33.5, 151.25), 2, aboveGround);
    EXPECT_EQ(out, "[\n     151.25,\n     -33.5\n  ]");
    EXPECT_FALSE(aboveGround);
    out.clear();
    MapList::MakeJSONPosition(out, MakeMapPoint(MapPointKind::Vertex, 1, 2, 12.5), 0, aboveGround);
    EXPECT_EQ(out, "[\n   2.0,\n   1.0,\n   12.5\n]");
    EXPECT_FALSE(aboveGround);
    // Only an altitude written above ground sets the flag.
    MapList::MakeJSONPosition(out, MakeMapPoint(MapPointKind::Vertex, 1, 2, -9999, "", White, AltitudeReference::Ground),
                              0, aboveGround);
    EXPECT_FALSE(aboveGround);
    MapList::MakeJSONPosition(out, MakeMapPoint(MapPointKind::Vertex, 1, 2, 30, "", White, AltitudeReference::Ground),
                              0, aboveGround);
    EXPECT_TRUE(aboveGround);

    // The features parse as the objects they stand for.
    const auto parsed = [](const std::string& text) { return Json::parse(text).dump(); };
    out.clear();
    // The quotes in the label are escaped in name, title and description alike.
    MapList::MakeJSONPointFeature(out, Red, MakeMapPoint(MapPointKind::Labelled, 1, 2), "A \"B\"", aboveGround);
    // The feature opens with "{" and a newline, and its closing brace is indented six spaces, the
    // depth of an item of the features array.
    EXPECT_EQ(out.substr(0, 2), "{\n");
    EXPECT_EQ(out.substr(out.size() - 8), "\n      }");
    EXPECT_EQ(parsed(out), R"({"type":"Feature","geometry":{"type":"Point","coordinates":[2.0,1.0]},)"
                           R"("properties":{"color":"#FF0000","stroke":"#FF0000","name":"A \"B\"",)"
                           R"("title":"A \"B\"","description":"A \"B\""}})");
    out.clear();
    // The callback appends the coordinates text itself, and the feature maker writes the type,
    // geometry and properties around it; the line maker also adds a "style" member.
    MapList::MakeJSONMultiPointFeature(out, Blue, [](std::string& text) { text += "[[1,2]]"; });
    EXPECT_EQ(parsed(out), R"({"type":"Feature","geometry":{"type":"MultiPoint","coordinates":[[1,2]]},)"
                           R"("properties":{"color":"#0000FF","stroke":"#0000FF"}})");
    out.clear();
    MapList::MakeJSONMultiLineFeature(out, wxColour(0, 0, 255, 128), [](std::string& text) { text += "[[[1,2],[3,4]]]"; });
    EXPECT_EQ(parsed(out), R"({"type":"Feature","geometry":{"type":"MultiLineString","coordinates":[[[1,2],[3,4]]]},)"
                           R"("properties":{"color":"#0000FF80","stroke":"#0000FF80"},)"
                           R"("style":{"color":"#0000FF80","stroke":"#0000FF80"}})");

    // A segment continues a line: the positions after its start, each after a comma.
    out = "[";
    aboveGround = false;
    // 10 to 12 degrees along the equator is two steps, giving a midpoint near 11 and the end
    // written exactly as 12.0, 0.0.
    MapList::AddJSONGeodesicSegment(out, MakeMapPoint(MapPointKind::Vertex, 0, 10), MakeMapPoint(MapPointKind::Vertex, 0, 12),
                                    aboveGround);
    const Json line = Json::parse("[[10,0]" + out.substr(1) + "]");
    ASSERT_EQ(line.size(), 3u);
    // Halfway along the equator (1e-6 degrees: Vincenty's iteration, not a position error).
    EXPECT_NEAR(line[1][0].get<double>(), 11, 1e-6);
    EXPECT_NEAR(line[1][1].get<double>(), 0, 1e-6);
    EXPECT_EQ(line[2].dump(), "[12.0,0.0]");
    EXPECT_FALSE(aboveGround);
    out = "[";
    // 0.1 degrees is under half a degree, so only the end is appended, indented for its place
    // inside a feature, with 5 as a third number; its altitude above ground raises the flag.
    MapList::AddJSONGeodesicSegment(out, MakeMapPoint(MapPointKind::Vertex, 0, 10),
                                    MakeMapPoint(MapPointKind::Vertex, 0, 10.1, 5, "", White, AltitudeReference::Ground),
                                    aboveGround);
    EXPECT_EQ(out, "[,\n                  [\n                     10.1,\n                     0.0,\n"
                   "                     5.0\n                  ]");
    EXPECT_TRUE(aboveGround);
}
