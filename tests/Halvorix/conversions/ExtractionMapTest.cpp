// The map of an extraction file, against golden files looked at by hand: the link line,
// the separate receiver and transmitter points, circles for assignments without a
// position, labels and antenna heights.
#include "conversions/ExtractionMap.h"

#include "ConversionFixtures.h"
#include "FailingAllocations.h"
#include "MapDescription.h"
#include "TestSupport.h"
#include "base/ReleaseThread.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// The map's items in order.
std::vector<MapPoint> Items(const MapItems& map)
{
    std::vector<MapPoint> items;
    for (size_t i = 0; i < map.size(); ++i)
        items.push_back(map[i]);
    return items;
}

int CountKind(const std::vector<MapPoint>& map, MapPointKind kind)
{
    int count = 0;
    for (const MapPoint& point : map)
        count += point.kind == kind;
    return count;
}

// The map fixture and rows whose labels hold what each format must escape or quote, a
// second link with antenna heights, and a receiver without a position with such a label.
AssignList RowsWithTexts()
{
    AssignList rows = ConversionFixtures::MapRows();
    rows.push_back(ConversionFixtures::Row(500, 0, "T", 480e6, -35.3, 149.1,
                                           "Black Mountain & <Tower> \"North\", \xC3\x84\xC3\x96 ✓", "X"));
    rows.push_back(ConversionFixtures::Row(501, 0, "R", 481e6, 0, 0, "Nation\twide \"R\" & <all>", "Y"));
    rows.push_back(ConversionFixtures::Row(600, 9, "T", 900e6, -12.4, 130.8, "", "Link, \"A\"", 25));
    rows.push_back(ConversionFixtures::Row(600, 9, "R", 900e6, -12.5, 130.9, "Link B", "", 12.5));
    return rows;
}

} // namespace

// The files of today's maps: any change of the map's building or of the writers must
// leave every byte as it is.
TEST(ExtractionMap, SavedMapsEqualTheirGoldenFiles)
{
    struct Row {
        const char* golden; // without extension
        AssignList (*rows)();
        bool withLabels;
    };
    const Row rows[] = {
        {"extraction-map", ConversionFixtures::MapRows, true},
        {"extraction-map-nolabels", ConversionFixtures::MapRows, false},
        {"extraction-map-texts", RowsWithTexts, true},
    };
    TestSupport::TempDir folder;
    for (const Row& row : rows) {
        for (const char* extension : {"maplist", "kml", "geojson"}) {
            const wxString name = wxString(row.golden) + "." + extension;
            SCOPED_TRACE(name);
            AssignList list = row.rows();
            const CompactMap map = ExtractionMap::Build(list, row.withLabels);
            const wxString golden = TestSupport::SourceDataFile("conversions/" + name);
            const std::string expected = TestSupport::ReadBytes(golden);
            ASSERT_FALSE(expected.empty()) << "cannot read " << golden << " (is HALVORIX_SOURCE_DIR set?)";
            TestSupport::CapturingLog log;
            EXPECT_TRUE(map.SaveData(folder.File(name), ExtractionMap::FileHeader()));
            EXPECT_EQ(TestSupport::ReadBytes(folder.File(name)), expected);
        }
    }
}

TEST(ExtractionMap, LinkLineThenSeparateReceiversAndTransmitters)
{
    AssignList rows = ConversionFixtures::MapRows();
    const std::vector<MapPoint> map = Items(ExtractionMap::Build(rows, true));

    // Sorted by link: the five without a link by frequency, then the link's transmitter
    // before its receiver.
    std::vector<int> order;
    for (const Assignment& a : rows)
        order.push_back(a.access_id);
    EXPECT_EQ(order, (std::vector<int>{200, 201, 300, 301, 400, 100, 100}));

    // Three circles: the transmitter and the row at 5.0 degrees east at 2100 km in red,
    // the receiver at 2200 km in blue; each 363 items (radius, centre, 361 around).
    std::vector<double> radii;
    std::vector<wxColour> colours;
    for (size_t i = 0; i < map.size(); ++i) {
        if (map[i].kind == MapPointKind::Circle && i > 0 && map[i - 1].kind == MapPointKind::Break) {
            radii.push_back(map[i].latitude);
            colours.push_back(map[i].colour);
            EXPECT_NEAR(map[i + 1].latitude, -27.5, 1e-12);
            EXPECT_NEAR(map[i + 1].longitude, 134.0, 1e-12);
            EXPECT_EQ(map[i + 1].altitude, -9999);
        }
    }
    EXPECT_EQ(radii, (std::vector<double>{2100, 2200, 2100}));
    EXPECT_EQ(colours, (std::vector<wxColour>{wxColour(255, 0, 0), wxColour(0, 0, 255), wxColour(255, 0, 0)}));
    EXPECT_EQ(CountKind(map, MapPointKind::Circle), 3 * 363);

    // The positioned points: Perth CBD and Perth East each alone, then the link's two as
    // one line (no break between them), all red; then the receivers list (blue), then the
    // transmitters list (red), each point after a break.
    std::vector<wxString> labelled;
    std::vector<wxColour> pointColours;
    std::vector<bool> afterBreak;
    for (size_t i = 0; i < map.size(); ++i) {
        if (map[i].kind != MapPointKind::Labelled)
            continue;
        labelled.push_back(map[i].label);
        pointColours.push_back(map[i].colour);
        afterBreak.push_back(i > 0 && map[i - 1].kind == MapPointKind::Break);
    }
    const wxColour red(255, 0, 0);
    const wxColour blue(0, 0, 255);
    EXPECT_EQ(labelled, (std::vector<wxString>{"Perth CBD", "Perth East", "Sydney Tower", "Acme Radio", "Acme Radio",
                                               "Perth CBD", "Perth East", "Sydney Tower"}));
    EXPECT_EQ(pointColours, (std::vector<wxColour>{red, red, red, red, blue, red, red, red}));
    // The first item of the list needs no break before it.
    EXPECT_EQ(afterBreak, (std::vector<bool>{false, true, true, false, true, true, true, true}));

    // Antenna height 30 m above ground; none for height 0.
    for (const MapPoint& point : map) {
        if (point.kind != MapPointKind::Labelled)
            continue;
        if (point.label == "Sydney Tower") {
            EXPECT_EQ(point.altitude, 30);
            EXPECT_EQ(point.altitudeReference, AltitudeReference::Ground);
        } else {
            EXPECT_EQ(point.altitude, -9999);
            EXPECT_EQ(point.altitudeReference, AltitudeReference::SeaLevel);
        }
    }
}

TEST(ExtractionMap, WithoutLabelsEveryLabelIsEmpty)
{
    AssignList rows = ConversionFixtures::MapRows();
    const std::vector<MapPoint> map = Items(ExtractionMap::Build(rows, false));
    ASSERT_FALSE(map.empty());
    for (const MapPoint& point : map)
        EXPECT_TRUE(point.label.empty());
    AssignList again = ConversionFixtures::MapRows();
    EXPECT_EQ(map.size(), ExtractionMap::Build(again, true).size());
}

TEST(ExtractionMap, AnInputWithoutPositionsGivesCirclesOnly)
{
    AssignList rows;
    rows.push_back(ConversionFixtures::Row(1, 0, "R", 100e6, 0, 0, "Everywhere", "A"));
    rows.push_back(ConversionFixtures::Row(2, 5, "T", 101e6, -20, 0, "Nowhere", "B"));
    const std::vector<MapPoint> map = Items(ExtractionMap::Build(rows, true));
    EXPECT_EQ(CountKind(map, MapPointKind::Labelled), 0);
    EXPECT_EQ(CountKind(map, MapPointKind::Vertex), 0);
    EXPECT_EQ(CountKind(map, MapPointKind::Circle), 2 * 363);
    EXPECT_EQ(map.front().kind, MapPointKind::Circle);
    EXPECT_EQ(map.front().latitude, 2200);
    EXPECT_EQ(map.back().kind, MapPointKind::Break);
}

TEST(ExtractionMap, LabelsCollapseBlanksAndFallBackToTheLicensee)
{
    const struct {
        const char* location;
        const char* licensee;
        const char* label;
    } cases[] = {
        {"Perth  CBD", "X", "Perth CBD"},
        {"\t Mt\tLofty \r\n", "X", "Mt Lofty"},
        {"", "  Acme \t Radio  ", "Acme Radio"},
        {" \t ", "Acme", "Acme"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.location);
        const Assignment a = ConversionFixtures::Row(1, 0, "T", 1e6, -30, 150, c.location, c.licensee);
        EXPECT_EQ(ExtractionMap::Label(a, true), c.label);
        EXPECT_EQ(ExtractionMap::Label(a, false), "");
    }
}

TEST(ExtractionMap, HeaderNamesTheProgram)
{
    EXPECT_EQ(ExtractionMap::FileHeader(), "//File created by Halvorix version 2.7, from ACMA RRL Assignments");
}

namespace {

// A link line of a saved map: its colour as "#RRGGBB" and its two ends, longitude and
// latitude each to the six decimals KML writes.
using LinkLine = std::tuple<std::string, std::string, std::string>;

std::string EndText(double longitude, double latitude)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.6f,%.6f", longitude, latitude);
    return text;
}

// The lines of a KML file other than circles (a circle's line has 361 points).
std::vector<LinkLine> KMLLinks(const wxString& path)
{
    pugi::xml_document document;
    EXPECT_TRUE(document.load_file(path.utf8_str().data()));
    std::vector<LinkLine> links;
    const pugi::xml_node folder = document.child("kml").child("Document").child("Folder");
    for (const pugi::xml_node placemark : folder.children("Placemark")) {
        if (!placemark.child("LineString"))
            continue;
        std::vector<std::pair<double, double>> points;
        std::istringstream coordinates(placemark.child("LineString").child_value("coordinates"));
        std::string tuple;
        while (coordinates >> tuple) {
            double longitude = 0, latitude = 0, altitude = 0;
            std::sscanf(tuple.c_str(), "%lf,%lf,%lf", &longitude, &latitude, &altitude);
            points.emplace_back(longitude, latitude);
        }
        if (points.size() > 100)
            continue;
        // KML orders a colour aabbggrr.
        const std::string kml = placemark.child("Style").child("LineStyle").child_value("color");
        const std::string colour = "#" + kml.substr(6, 2) + kml.substr(4, 2) + kml.substr(2, 2);
        std::string upper = colour;
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        links.emplace_back(upper, EndText(points.front().first, points.front().second),
                           EndText(points.back().first, points.back().second));
    }
    return links;
}

// The lines of a GeoJSON file other than circles, in the same form.
std::vector<LinkLine> GeoJSONLinks(const wxString& path)
{
    const nlohmann::ordered_json root = nlohmann::ordered_json::parse(TestSupport::ReadBytes(path));
    std::vector<LinkLine> links;
    for (const auto& feature : root["features"]) {
        if (feature["geometry"]["type"] != "MultiLineString")
            continue;
        for (const auto& line : feature["geometry"]["coordinates"]) {
            if (line.size() > 100)
                continue;
            links.emplace_back(feature["properties"]["stroke"].get<std::string>(),
                               EndText(line.front()[0].get<double>(), line.front()[1].get<double>()),
                               EndText(line.back()[0].get<double>(), line.back()[1].get<double>()));
        }
    }
    return links;
}

} // namespace

// The GeoJSON of an extraction's map held no link line where its KML drew one per link:
// both now hold the same lines, in the link's colour, and the GeoJSON keeps the link's
// sites as Point features.
TEST(ExtractionMap, KMLAndGeoJSONHoldTheSameLinks)
{
    struct Row {
        const char* name;
        AssignList (*rows)();
        size_t links;
    };
    const Row rows[] = {
        {"one link", ConversionFixtures::MapRows, 1},
        {"two links, one with antenna heights", RowsWithTexts, 2},
    };
    TestSupport::TempDir folder;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        AssignList list = row.rows();
        const CompactMap map = ExtractionMap::Build(list, true);
        TestSupport::CapturingLog log;
        ASSERT_TRUE(map.SaveData(folder.File("map.kml"), ExtractionMap::FileHeader()));
        ASSERT_TRUE(map.SaveData(folder.File("map.geojson"), ExtractionMap::FileHeader()));
        const std::vector<LinkLine> kml = KMLLinks(folder.File("map.kml"));
        EXPECT_EQ(kml.size(), row.links);
        EXPECT_EQ(GeoJSONLinks(folder.File("map.geojson")), kml);

        // The link's sites stay Point features.
        const nlohmann::ordered_json root =
            nlohmann::ordered_json::parse(TestSupport::ReadBytes(folder.File("map.geojson")));
        std::vector<std::string> points;
        for (const auto& feature : root["features"]) {
            const auto& geometry = feature["geometry"];
            if (geometry["type"] == "Point")
                points.push_back(EndText(geometry["coordinates"][0].get<double>(),
                                         geometry["coordinates"][1].get<double>()));
        }
        for (const LinkLine& link : kml) {
            EXPECT_NE(std::find(points.begin(), points.end(), std::get<1>(link)), points.end());
            EXPECT_NE(std::find(points.begin(), points.end(), std::get<2>(link)), points.end());
        }
    }
}

// A row at latitude -950 (a damaged register site) was drawn 950 degrees south and joined
// by its link's line to the receiver beside it, in KML and GeoJSON alike; an edited row
// with a blank or unreadable latitude was drawn on the equator, 3 000 km north of its site.
// Read from the file such a row has no position: a circle like every such assignment, and
// no line. Its position unreadable, it gives no PFD, but the map draws it as ever.
TEST(ExtractionMap, ARowOffTheEarthOrWithADamagedLatitudeIsDrawnAsNoPosition)
{
    TestSupport::TempDir folder;
    const wxString extraction = folder.File("damaged.extraction.csv");
    AssignList rows;
    rows.push_back(ConversionFixtures::Row(100, 7, "T", 7250e6, -950, 150.9, "Damaged", "Acme Radio"));
    rows.push_back(ConversionFixtures::Row(100, 7, "R", 7250e6, -34.0, 151.0, "Receiver", "Acme Radio"));
    rows.push_back(ConversionFixtures::Row(200, 8, "T", 7300e6, -33.8, 151.2, "Tower", "Link Co"));
    rows.push_back(ConversionFixtures::Row(200, 8, "R", 7300e6, -33.9, 151.3, "Hill", "Link Co"));
    ASSERT_TRUE(ConversionFixtures::WriteExtraction(extraction, rows));
    const std::string written = TestSupport::ReadBytes(extraction);
    const std::string damaged = "-950.000000,150.900000";
    ASSERT_NE(written.find(damaged), std::string::npos);

    const struct {
        const char* latitude;
        const char* longitude;
    } positions[] = {
        {"-950.000000", "150.900000"},
        {"", "150.900000"},
        {" ", "150.900000"},
        {"abc", "150.900000"},
        {"nan", "150.900000"},
        {"1e999", "150.900000"},
        {"-33.8x", "150.900000"},
        // A place, but no position: on the circle too.
        {"-33.8", "-150.9"},
        {"-33.8", "0"},
    };
    for (const auto& position : positions) {
        SCOPED_TRACE(std::string(position.latitude) + "," + position.longitude);
        std::string bytes = written;
        bytes.replace(bytes.find(damaged), damaged.size(), std::string(position.latitude) + "," + position.longitude);
        TestSupport::WriteBytes(extraction, bytes);
        CompactMap map;
        ASSERT_EQ(ExtractionMap::Read(extraction, true, map), ExtractionMap::ReadEnd::Read);
        const std::vector<MapPoint> items = Items(map);
        EXPECT_EQ(CountKind(items, MapPointKind::Circle), 363);
        for (const MapPoint& point : items) {
            if (point.kind == MapPointKind::Labelled || point.kind == MapPointKind::Vertex) {
                EXPECT_LT(point.latitude, -33) << point.label;
            }
        }

        TestSupport::CapturingLog log;
        ASSERT_TRUE(map.SaveData(folder.File("map.kml"), ExtractionMap::FileHeader()));
        ASSERT_TRUE(map.SaveData(folder.File("map.geojson"), ExtractionMap::FileHeader()));
        // The other link alone is a line.
        const std::vector<LinkLine> expected{{"#FF0000", EndText(151.2, -33.8), EndText(151.3, -33.9)}};
        EXPECT_EQ(KMLLinks(folder.File("map.kml")), expected);
        EXPECT_EQ(GeoJSONLinks(folder.File("map.geojson")), expected);
        for (const char* name : {"map.kml", "map.geojson"}) {
            SCOPED_TRACE(name);
            const std::string text = TestSupport::ReadBytes(folder.File(name));
            EXPECT_EQ(text.find("-950"), std::string::npos);
            EXPECT_NE(text.find("Receiver"), std::string::npos);
        }
    }
}

// A map the user cancelled while its rows were sorted or mapped is left unfinished at
// once; asked and never cancelled, it is the map built without asking. The rows are
// sorted through a copy of their keys and asked about meanwhile: the list's own sort took
// 5 s for a register-wide extraction, and a cancel waited for it.
TEST(ExtractionMap, ABuildAskedToStopEndsEarly)
{
    AssignList rows;
    for (size_t i = 0; i < 3 * ExtractionMap::CancelCheckRows; ++i)
        rows.push_back(ConversionFixtures::Row(static_cast<int>(i), 0, "T", 450e6, -30 - 1e-3 * static_cast<double>(i),
                                               150, "Site", "Licensee"));
    const CompactMap whole = ExtractionMap::Build(rows, true, [] { return false; });
    EXPECT_EQ(whole.size(), ExtractionMap::Build(rows, true).size());
    // The questions: after 4,096, 8,192 and 12,288 rows' keys taken and once they are
    // sorted, then after 4,096 and 8,192 rows mapped.
    const struct {
        const char* name;
        int cancelledAt;
    } cases[] = {
        {"while sorting", 1},
        {"once sorted", 4},
        {"while mapping", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int asked = 0;
        const CompactMap stopped = ExtractionMap::Build(rows, true, [&asked, &c]() { return ++asked == c.cancelledAt; });
        EXPECT_EQ(asked, c.cancelledAt);
        EXPECT_LT(stopped.size(), whole.size() / 2);
    }
}

// The rows are mapped in the order the list's sort by link gives them, ties kept in the
// order read: the sort through a copy of the keys takes CompareByLink's comparisons.
TEST(ExtractionMap, ABuildSortsTheRowsAsTheListSortByLinkDoes)
{
    AssignList rows;
    const auto add = [&rows](int linkId, const char* mode, double freqAssHz, double freqCarHz) {
        Assignment a = ConversionFixtures::Row(static_cast<int>(rows.size()), linkId, mode, freqAssHz, -30, 150,
                                               "Site", "Licensee");
        a.freq_car = freqCarHz;
        a.row = static_cast<int>(rows.size());
        rows.push_back(a);
    };
    add(7, "R", 7250e6, 0);
    add(0, "T", 460e6, 0);
    add(7, "T", 7250e6, 0);
    add(-3, "T/R", 450e6, 0);
    // A frequency by the carrier's when the assigned one is none.
    add(7, "T", 0, 7200e6);
    add(0, "R", 455e6, 0);
    add(0, "T/R", 460e6, 0);
    add(0, "T", 460e6, 0);
    add(7, "r", 7250e6, 0);
    add(2, "T", 7250e6, 455e6);
    add(0, "R", 460e6, 0);
    AssignList expected = rows;
    expected.sort(CompareByLink);
    ExtractionMap::Build(rows, true);
    std::vector<int> built;
    std::vector<int> sorted;
    for (const Assignment& a : rows)
        built.push_back(a.row);
    for (const Assignment& a : expected)
        sorted.push_back(a.row);
    EXPECT_EQ(built, sorted);
}

namespace {

// An extraction of rows past the second cancel check, each at its own place, written to
// path and kept in rows.
void WriteRowsOverTwoChecks(const wxString& path, AssignList& rows)
{
    for (size_t i = 0; i < 2 * ExtractionMap::CancelCheckRows + 100; ++i)
        rows.push_back(ConversionFixtures::Row(static_cast<int>(i), 0, "T", 450e6, -30 - 1e-3 * static_cast<double>(i),
                                               150, "Site", "Licensee"));
    ASSERT_TRUE(ConversionFixtures::WriteExtraction(path, rows));
}

} // namespace

// Reading a register-wide extraction into its map took a minute behind a pulsing bar. The
// reading tells the bytes read of the file, then the building the assignments mapped of
// the list's: two stages, the second starting again from 0, each ending whole.
TEST(ExtractionMap, AReadTellsHowFarItsReadingThenItsBuildingAre)
{
    TestSupport::TempDir folder;
    const wxString extraction = folder.File("many.extraction.csv");
    AssignList rows;
    ASSERT_NO_FATAL_FAILURE(WriteRowsOverTwoChecks(extraction, rows));
    const uint64_t size = TestSupport::ReadBytes(extraction).size();
    // Each stage told apart, so that the window can name the one it is in.
    std::vector<std::pair<uint64_t, uint64_t>> read;
    std::vector<std::pair<uint64_t, uint64_t>> built;
    CompactMap map;
    ASSERT_EQ(ExtractionMap::Read(
                  extraction, true, map, {}, [&read](uint64_t done, uint64_t total) { read.emplace_back(done, total); },
                  [&read, &built](uint64_t done, uint64_t total) {
                      // Only once the reading has ended.
                      EXPECT_EQ(read.size(), 4u);
                      built.emplace_back(done, total);
                  }),
              ExtractionMap::ReadEnd::Read);
    // The reading: after the header, after 4,096 and 8,192 rows, at the end; the building:
    // at its start, after 4,096 and 8,192 assignments, at its end.
    const std::vector<std::pair<uint64_t, uint64_t>> building = {
        {0, rows.size()}, {4096, rows.size()}, {8192, rows.size()}, {rows.size(), rows.size()}};
    ASSERT_EQ(read.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(read[i].second, size) << i;
    EXPECT_EQ(read[3].first, size);
    EXPECT_EQ(built, building);
}

// A read the user cancelled, in either stage or once both were done, ends at once: the
// map is left as it was and what was read and built goes to the release thread. Freed
// where the cancel came, the rows of a register-wide extraction held it up for 1.5 s.
TEST(ExtractionMap, ACancelledReadLeavesTheMapAndEndsAtOnce)
{
    TestSupport::TempDir folder;
    const wxString extraction = folder.File("many.extraction.csv");
    AssignList rows;
    ASSERT_NO_FATAL_FAILURE(WriteRowsOverTwoChecks(extraction, rows));
    // The questions: after 4,096 and 8,192 rows read and at the reading's end, after
    // 4,096 and 8,192 rows' keys taken for the sort, before the second and third runs of
    // keys sorted and before each of their two merges, once sorted, after 4,096 and 8,192
    // rows put in their order, after 4,096 and 8,192 assignments mapped, and once the map
    // is built. A cancel, once made, is the answer to every question after it.
    const struct {
        const char* name;
        int cancelledAt;
        int asked;
    } cases[] = {
        {"while reading", 2, 2},
        {"while sorting", 4, 5},
        {"while merging the sorted keys", 8, 9},
        {"while putting the rows in their order", 11, 12},
        {"while mapping", 13, 14},
        {"once built", 15, 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CompactMap map;
        MapPoint earlier;
        earlier.label = "earlier";
        map.AddPoint(earlier);
        int asked = 0;
        EXPECT_EQ(ExtractionMap::Read(extraction, true, map, [&asked, &c]() { return ++asked >= c.cancelledAt; }),
                  ExtractionMap::ReadEnd::NotRead);
        EXPECT_EQ(asked, c.asked);
        ASSERT_EQ(map.size(), 1u);
        EXPECT_EQ(map[0].label, "earlier");
    }
    ReleaseThread::WaitUntilIdle();
}

// Reading a file into its map: read, refused, or out of memory (a register-wide extraction
// on a machine short of it, which ended the program), after which the next read goes on.
TEST(ExtractionMap, AReadEndsAsReadRefusedOrOutOfMemory)
{
    TestSupport::TempDir folder;
    const wxString extraction = folder.File("sites.extraction.csv");
    AssignList rows;
    for (int i = 0; i < 50; ++i)
        rows.push_back(ConversionFixtures::Row(i, 0, "T", 450e6, -30 - 0.01 * i, 150, "Site", "Licensee"));
    ASSERT_TRUE(ConversionFixtures::WriteExtraction(extraction, rows));
    const wxString kml = folder.File("map.kml");
    TestSupport::WriteBytes(kml, "<?xml version=\"1.0\"?>\n<kml></kml>\n");
    const size_t builtSize = ExtractionMap::Build(rows, true).size();

    CompactMap map;
    {
        ExtractionMap::ReadEnd end = ExtractionMap::ReadEnd::Read;
        TestSupport::FailingAllocations failing;
        std::thread reader([&]() { end = ExtractionMap::Read(extraction, true, map); });
        reader.join();
        EXPECT_GT(failing.Refused(), 0);
        EXPECT_EQ(end, ExtractionMap::ReadEnd::OutOfMemory);
    }
    EXPECT_TRUE(map.empty());
    {
        TestSupport::CapturingLog log;
        EXPECT_EQ(ExtractionMap::Read(kml, true, map), ExtractionMap::ReadEnd::NotRead);
        EXPECT_EQ(log.Errors().size(), 1u);
        EXPECT_TRUE(map.empty());
    }
    EXPECT_EQ(ExtractionMap::Read(extraction, true, map), ExtractionMap::ReadEnd::Read);
    EXPECT_EQ(map.size(), builtSize);
}
