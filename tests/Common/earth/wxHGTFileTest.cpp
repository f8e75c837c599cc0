#include "earth/wxHGTFile.h"

#include "base/Maths.h"
#include "TerrainFixtures.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

using TerrainFixtures::CoarseTileSide;
using TerrainFixtures::DefaultTileField;
using TerrainFixtures::FineTileSide;
using TestSupport::CapturingLog;
using TestSupport::TempDir;

namespace {

// A point given by its fractional sample position in a tile: row 0 is the north edge,
// row side - 1 the south edge (the corner latitude), column 0 the west edge.
struct SamplePoint {
    double row;
    double column;
};

double LatitudeOf(int cornerLat, int side, double row)
{
    return cornerLat + (side - 1 - row) / (side - 1);
}

double LongitudeOf(int cornerLon, int side, double column)
{
    return cornerLon + column / (side - 1);
}

// The closed-form answer: the linear field at the position, rounded half up. Positions
// are chosen so that the field never lies near a half metre.
int Expected(const SamplePoint& point)
{
    return RoundToInt(DefaultTileField().At(point.row, point.column));
}

} // namespace

TEST(wxHGTFile, ReadsBothSizesWithCornerFromName)
{
    TempDir dir;
    // Nodes hit exactly (quarter degrees are exact in binary) and points between nodes; the
    // field gives values above 255 and below 0, so a byte-order slip cannot pass.
    const std::vector<SamplePoint> coarsePoints = {
        {900, 300}, {1200, 0}, {600, 1050}, {300, 900}, {900.5, 300.5}, {900.5, 300.25}, {0.5, 1199.5},
    };
    const std::vector<SamplePoint> finePoints = {
        {2700, 900}, {3600, 0}, {1800, 3150}, {2700.5, 900.5}, {2700.5, 900.25}, {0.5, 3599.5},
    };
    const struct {
        const char* fileName;
        int side;
        int cornerLat;
        int cornerLon;
        int spacing;
        const std::vector<SamplePoint>& points;
    } cases[] = {
        {"S34E151.hgt", CoarseTileSide, -34, 151, 3, coarsePoints},
        {"N10W071.hgt", FineTileSide, 10, -71, 1, finePoints},
        {"s01w001.hgt", CoarseTileSide, -1, -1, 3, coarsePoints}, // lower case, as some downloads name them
        {"N00E000.HGT", CoarseTileSide, 0, 0, 3, coarsePoints},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fileName);
        const wxString path = TerrainFixtures::WriteFixtureFile(dir.Path(), c.fileName, TerrainFixtures::TileBytes(c.side));
        wxHGTFile tile;
        ASSERT_TRUE(tile.LoadFromFile(path));
        EXPECT_TRUE(tile.IsLoaded());
        EXPECT_EQ(tile.CornerLatitude(), c.cornerLat);
        EXPECT_EQ(tile.CornerLongitude(), c.cornerLon);
        EXPECT_EQ(tile.SpacingArcSeconds(), c.spacing);
        EXPECT_EQ(tile.IsCoarse(), c.side == CoarseTileSide);
        EXPECT_EQ(tile.FileName(), c.fileName);
        for (const SamplePoint& p : c.points) {
            SCOPED_TRACE(testing::Message() << "row " << p.row << " column " << p.column);
            const double lat = LatitudeOf(c.cornerLat, c.side, p.row);
            const double lon = LongitudeOf(c.cornerLon, c.side, p.column);
            EXPECT_EQ(tile.GetAltitude(lat, lon), Expected(p));
            // The same point a turn east or two turns west.
            EXPECT_EQ(tile.GetAltitude(lat, lon + 360.0), Expected(p));
            EXPECT_EQ(tile.GetAltitude(lat, lon - 720.0), Expected(p));
        }
    }
}

TEST(wxHGTFile, SouthEdgeInterpolatesAlongTheEdgeRowOnly)
{
    TempDir dir;
    // The tile's own edge row must be the only row read: there is no row south of it.
    const wxString path = TerrainFixtures::WriteTile(dir.Path(), "S34E151", CoarseTileSide);
    wxHGTFile tile;
    ASSERT_TRUE(tile.LoadFromFile(path));
    const SamplePoint edge[] = {{1200, 300.25}, {1200, 0.25}, {1200, 1199.75}};
    for (const SamplePoint& p : edge) {
        SCOPED_TRACE(p.column);
        EXPECT_EQ(tile.GetAltitude(-34.0, LongitudeOf(151, CoarseTileSide, p.column)), Expected(p));
    }
}

TEST(wxHGTFile, VoidSamples)
{
    TempDir dir;
    std::string bytes = TerrainFixtures::TileBytes(CoarseTileSide);
    TerrainFixtures::SetTileSample(bytes, CoarseTileSide, 901, 301, wxHGTFile::NoValue);
    const wxString path = TerrainFixtures::WriteFixtureFile(dir.Path(), "S34E151.hgt", bytes);
    wxHGTFile tile;
    ASSERT_TRUE(tile.LoadFromFile(path));
    const struct {
        SamplePoint point;
        int expected;
        const char* why;
    } cases[] = {
        {{900, 300}, Expected({900, 300}), "a node beside a void is its own sample"},
        {{901, 301}, wxHGTFile::NoValue, "the void node itself"},
        {{900.5, 300.5}, wxHGTFile::NoValue, "a void among the four neighbours"},
        {{901.5, 301.5}, wxHGTFile::NoValue, "the void as north-west neighbour"},
        {{899.5, 299.5}, Expected({899.5, 299.5}), "four valid neighbours next to the void"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(tile.GetAltitude(LatitudeOf(-34, CoarseTileSide, c.point.row), LongitudeOf(151, CoarseTileSide, c.point.column)),
                  c.expected);
    }
}

TEST(wxHGTFile, PointsOutsideTheTile)
{
    TempDir dir;
    const wxString path = TerrainFixtures::WriteTile(dir.Path(), "S01W001", FineTileSide);
    wxHGTFile tile;
    ASSERT_TRUE(tile.LoadFromFile(path));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double lat;
        double lon;
        int expected;
    } cases[] = {
        {0.0, -0.5, wxHGTFile::NoValue},            // the north edge belongs to the tile above
        {-0.5, 0.0, wxHGTFile::NoValue},            // the east edge belongs to the tile east
        {-1.0000001, -0.5, wxHGTFile::NoValue},
        {-0.5, -1.0000001, wxHGTFile::NoValue},
        {-0.5, -1e-300, wxHGTFile::NoValue},        // rounds onto the east edge
        {nan, -0.5, wxHGTFile::NoValue},
        {-0.5, nan, wxHGTFile::NoValue},
        {1e300, -0.5, wxHGTFile::NoValue},
        {-1.0, -1.0, Expected({3600, 0})},          // the south-west corner is inside
        {-1e-12, -1e-12, Expected({0, 3600})},      // a hair inside the north-east corner
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lat << ", " << c.lon);
        EXPECT_EQ(tile.GetAltitude(c.lat, c.lon), c.expected);
    }
}

TEST(wxHGTFile, NotLoadedReportsEachQuery)
{
    CapturingLog log;
    wxHGTFile tile;
    EXPECT_FALSE(tile.IsLoaded());
    EXPECT_TRUE(tile.IsCoarse());
    EXPECT_EQ(tile.SpacingArcSeconds(), 3);
    EXPECT_EQ(tile.GetAltitude(-33.5, 151.5), wxHGTFile::NoValue);
    EXPECT_EQ(tile.GetAltitude(-33.5, 151.5), wxHGTFile::NoValue);
    EXPECT_EQ(log.Errors(), (std::vector<wxString>{"Error: HGT data not intialised", "Error: HGT data not intialised"}));
}

TEST(wxHGTFile, RefusedFiles)
{
    TempDir dir;
    const std::string coarse = TerrainFixtures::TileBytes(CoarseTileSide);
    const struct {
        const char* name;
        std::string bytes; // empty: the file is not written
        bool quiet;
        const char* message; // %s is the full path; empty: no message
    } cases[] = {
        {"S34E151.hgt", "", false, "Error - File not found:\n%s"},
        {"S34E150.hgt", "", true, ""},
        {"S34E152.hgt", coarse.substr(1), false, "Error: Unsupported HGT file size: %s"},
        {"S34E153.hgt", coarse + '\0', true, "Error: Unsupported HGT file size: %s"},
        {"tile.hgt", coarse, false, "Error: Unsupported HGT file name: %s"},
        {"S34E15.hgt", coarse, false, "Error: Unsupported HGT file name: %s"},
        {"S3XE151.hgt", coarse, false, "Error: Unsupported HGT file name: %s"},
        {"E34S151.hgt", coarse, false, "Error: Unsupported HGT file name: %s"},
        {"S34E1510.hgt", coarse, false, "Error: Unsupported HGT file name: %s"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const wxString path = dir.File(c.name);
        if (!c.bytes.empty())
            TerrainFixtures::WriteFixtureFile(dir.Path(), c.name, c.bytes);
        // A failed load also drops the tile loaded before it.
        wxHGTFile tile;
        ASSERT_TRUE(tile.LoadFromFile(TerrainFixtures::WriteTile(dir.Path(), "N00E000", CoarseTileSide)));
        CapturingLog log;
        EXPECT_FALSE(tile.LoadFromFile(path, c.quiet));
        EXPECT_FALSE(tile.IsLoaded());
        if (*c.message)
            EXPECT_EQ(log.Errors(), std::vector<wxString>{wxString::Format(c.message, path)});
        else
            EXPECT_TRUE(log.Messages().empty());
    }
}

TEST(wxHGTFile, RefusesUnreadableFile)
{
    TempDir dir;
    const wxString path = TerrainFixtures::WriteTile(dir.Path(), "S34E151", CoarseTileSide);
    std::filesystem::permissions(path.ToStdString(), std::filesystem::perms::none);
    if (wxFileName::IsFileReadable(path))
        GTEST_SKIP() << "permissions do not restrict this user (root)";
    CapturingLog log;
    wxHGTFile tile;
    EXPECT_FALSE(tile.LoadFromFile(path, true));
    EXPECT_EQ(log.Errors(), std::vector<wxString>{"Error - No read permission on file:\n" + path});
}
