// The map of an extraction file, against golden files looked at by hand: the link line,
// the separate receiver and transmitter points, circles for assignments without a
// position, labels and antenna heights.
#include "conversions/ExtractionMap.h"

#include "ConversionFixtures.h"
#include "MapDescription.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <string>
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
