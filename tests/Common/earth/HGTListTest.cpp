/*
 * Checks the set of HGT elevation tiles. It covers how a latitude and longitude map to a
 * one-degree tile name and how heights are read from tiles found in the set's folder without
 * regard to file-name case. It also covers what the set answers when a tile is absent, the wrong
 * size or void, or when its folder cannot be used. Every query goes through GetAltitude after
 * SetFolder, and log captures check which errors are raised and how often. Sets made by Share draw
 * on one store of loaded tiles, also from several threads at once, while Clear and SetFolder leave
 * a set without the tiles it held.
 */
#include "earth/HGTList.h"

#include "base/Maths.h"
#include "TerrainFixtures.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>

#include <limits>
#include <string>
#include <thread>
#include <vector>

using TerrainFixtures::CoarseTileSide;
using TerrainFixtures::FineTileSide;
using TerrainFixtures::LinearField;
using TestSupport::CapturingLog;
using TestSupport::TempDir;

// The row is the whole degree at or south of the latitude: -33.9, -33.999 and -34.0 give S34,
// -34.001 gives S35, -0.5 gives S01, and -0.0 counts as zero. Longitude is taken the same way
// after whole turns bring it into -180..180: 200 becomes -160, and 511.2 and -208.8 become 151.2.
// 180 keeps E180. Latitudes past either pole name the pole's row, and a NaN or infinite coordinate
// gives an empty name.
TEST(HGTList, TileNames)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double lat;
        double lon;
        const char* expected;
    } cases[] = {
        {-33.9, 151.2, "S34E151"},
        {-0.5, -0.5, "S01W001"},
        {-34.0, 151.0, "S34E151"},  // on the south edge of the S34 row
        {-33.999, 151.0, "S34E151"},
        {-34.001, 151.0, "S35E151"},
        {10.5, -70.2, "N10W071"},
        {0.0, 0.0, "N00E000"},
        {-0.0, -0.0, "N00E000"},
        {0.5, -179.5, "N00W180"},
        {0.5, -180.0, "N00W180"},
        {0.5, 180.0, "N00E180"},
        {-33.9, 200.0, "S34W160"},  // 200 is 200 - 360
        {-33.9, 511.2, "S34E151"},  // a whole turn more
        {-33.9, -208.8, "S34E151"}, // a turn west of 151.2
        {-89.5, 0.5, "S90E000"},
        {95.0, 0.5, "N90E000"},     // beyond the pole: the pole's row of names
        {-1e300, 0.5, "S90E000"},
        {nan, 0.5, ""},
        {0.5, std::numeric_limits<double>::infinity(), ""},
    };
    for (const auto& c : cases) {
        // Each failure reports the coordinates of its case.
        SCOPED_TRACE(testing::Message() << c.lat << ", " << c.lon);
        EXPECT_EQ(HGTList::TileName(c.lat, c.lon), c.expected);
    }
}

// Each expected height is the fixture field at the row and column the point falls on, counted from
// the tile's north and west edges. There are 1200 intervals per degree in the coarse tiles and
// 3600 in the fine one. For example, -33.75, 151.25 lies 0.75 below S34E151's north edge at -33
// and 0.25 east of its west edge, so it takes row 900 and column 300.
TEST(HGTList, HeightsFromTilesFoundWithoutRegardToCase)
{
    TempDir dir;
    const LinearField coarseField = TerrainFixtures::DefaultTileField();
    const LinearField fineField{-2000.0, 5.0, -4.0};
    TerrainFixtures::WriteTile(dir.Path(), "S34E151", CoarseTileSide, coarseField);
    // The lower-case name and the fine tile's size make the set both match names without regard to
    // case and tell the grid from the byte count alone.
    TerrainFixtures::WriteFixtureFile(dir.Path(), "s35e150.hgt", TerrainFixtures::TileBytes(FineTileSide, fineField));
    TerrainFixtures::WriteFixtureFile(dir.Path(), "N10W071.HGT", TerrainFixtures::TileBytes(CoarseTileSide, coarseField));
    HGTList tiles;
    tiles.SetFolder(dir.Path());
    // Alternating tiles, so an answer from the previous query's tile cannot pass.
    const struct {
        double lat;
        double lon;
        // -34.001 lies 0.001 below S35E150's north edge, which is row 3.6 at 3600 per degree. A
        // fractional row or column expects the linear field's value there, rounded, so blending
        // between samples is checked too.
        int expected;
    } cases[] = {
        {-33.75, 151.25, RoundToInt(coarseField.At(900, 300))},
        {-34.75, 150.5, RoundToInt(fineField.At(2700, 1800))},
        {-33.75, 151.25, RoundToInt(coarseField.At(900, 300))},
        {-34.0, 151.5, RoundToInt(coarseField.At(1200, 600))},          // south edge of S34
        {-34.001, 150.5, RoundToInt(fineField.At(3.6, 1800))},          // the S35 row
        {10.5, -70.75, RoundToInt(coarseField.At(600, 300))},
        {10.5, 289.25, RoundToInt(coarseField.At(600, 300))},           // the same point past 180
        {-33.5, 151.5 + 0.25 / 1200, RoundToInt(coarseField.At(600, 600.25))},
        {-35.0 + 0.25 / 3600, 150.5, RoundToInt(fineField.At(3599.75, 1800))},
    };
    // Captures every message the queries raise, so the test can require that there were none.
    CapturingLog log;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lat << ", " << c.lon);
        EXPECT_EQ(tiles.GetAltitude(c.lat, c.lon), c.expected);
    }
    // A NaN latitude answers NoValue, not TileAbsent, and logs nothing.
    EXPECT_EQ(tiles.GetAltitude(std::numeric_limits<double>::quiet_NaN(), 151.5), HGTList::NoValue);
    EXPECT_TRUE(log.Messages().empty());
    EXPECT_FALSE(tiles.InvalidFolder());
    // The path returned is the file's name as it is on disk, not the upper-case tile name; an
    // empty string means no file matched.
    EXPECT_EQ(tiles.FindTileFile("S35E150"), dir.File("s35e150.hgt"));
    EXPECT_EQ(tiles.FindTileFile("S36E150"), "");
}

// Once a tile is found missing, later queries answer TileAbsent without looking again, so a file
// written afterwards is seen only after Clear, and none of this is logged.
TEST(HGTList, AbsentTilesAreRememberedUntilClear)
{
    TempDir dir;
    HGTList tiles;
    tiles.SetFolder(dir.Path());
    CapturingLog log;
    EXPECT_EQ(tiles.GetAltitude(-33.75, 151.25), HGTList::TileAbsent);
    // A tile that appears later is not looked for again until the cache is cleared.
    TerrainFixtures::WriteTile(dir.Path(), "S34E151", CoarseTileSide);
    EXPECT_EQ(tiles.GetAltitude(-33.75, 151.25), HGTList::TileAbsent);
    tiles.Clear();
    EXPECT_EQ(tiles.GetAltitude(-33.75, 151.25), RoundToInt(TerrainFixtures::DefaultTileField().At(900, 300)));
    EXPECT_TRUE(log.Messages().empty()) << "an absent tile is silent";
}

// Dropping two bytes leaves the file short of a whole tile. Its path is logged once, every point
// in it answers TileAbsent (-33.1, 151.9 is in S34E151 too), and the neighbouring S35E151 still
// serves -34.5 at row 600.
TEST(HGTList, WrongSizeTileIsReportedOnce)
{
    TempDir dir;
    const wxString path =
        TerrainFixtures::WriteFixtureFile(dir.Path(), "S34E151.hgt", TerrainFixtures::TileBytes(CoarseTileSide).substr(2));
    TerrainFixtures::WriteTile(dir.Path(), "S35E151", CoarseTileSide);
    HGTList tiles;
    tiles.SetFolder(dir.Path());
    CapturingLog log;
    EXPECT_EQ(tiles.GetAltitude(-33.75, 151.25), HGTList::TileAbsent);
    EXPECT_EQ(tiles.GetAltitude(-34.5, 151.25), RoundToInt(TerrainFixtures::DefaultTileField().At(600, 300)));
    EXPECT_EQ(tiles.GetAltitude(-33.1, 151.9), HGTList::TileAbsent);
    EXPECT_EQ(log.Errors(), std::vector<wxString>{"Error: Unsupported HGT file size: " + path});
}

// The sample at row 900, column 300, which is -33.75, 151.25, is overwritten with NoValue. A query
// landing on it gets NoValue back, while 151.5 in the same row, at column 600, still reads the
// field.
TEST(HGTList, VoidSampleThroughTheSet)
{
    TempDir dir;
    std::string bytes = TerrainFixtures::TileBytes(CoarseTileSide);
    TerrainFixtures::SetTileSample(bytes, CoarseTileSide, 900, 300, HGTList::NoValue);
    TerrainFixtures::WriteFixtureFile(dir.Path(), "S34E151.hgt", bytes);
    HGTList tiles;
    tiles.SetFolder(dir.Path());
    EXPECT_EQ(tiles.GetAltitude(-33.75, 151.25), HGTList::NoValue);
    EXPECT_EQ(tiles.GetAltitude(-33.75, 151.5), RoundToInt(TerrainFixtures::DefaultTileField().At(900, 600)));
}

// Both an empty folder name and a missing folder make each query log the invalid-path error and
// raise InvalidFolder. ClearInvalidFolder lowers the flag, but the next query raises it and logs
// again, hence two identical messages per case.
TEST(HGTList, UnusableFolderIsReportedOnEveryQuery)
{
    TempDir dir;
    const struct {
        wxString folder;
        const char* why;
    } cases[] = {
        {"", "no folder"},
        {dir.File("missing"), "a folder that does not exist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        HGTList tiles;
        tiles.SetFolder(c.folder);
        CapturingLog log;
        EXPECT_EQ(tiles.GetAltitude(-33.75, 151.25), HGTList::NoValue);
        EXPECT_TRUE(tiles.InvalidFolder());
        tiles.ClearInvalidFolder();
        EXPECT_FALSE(tiles.InvalidFolder());
        EXPECT_EQ(tiles.GetAltitude(-34.75, 150.25), HGTList::NoValue);
        EXPECT_TRUE(tiles.InvalidFolder());
        const wxString message = "Error: Invalid Path to SRTM HGT Files: " + c.folder;
        EXPECT_EQ(log.Errors(), (std::vector<wxString>{message, message}));
    }

    // Once the folder is usable, the next query clears the flag.
    HGTList tiles;
    tiles.SetFolder(dir.File("later"));
    {
        // This capture only keeps the missing folder's error out of the output.
        CapturingLog log;
        EXPECT_EQ(tiles.GetAltitude(-33.75, 151.25), HGTList::NoValue);
    }
    ASSERT_TRUE(wxMkdir(dir.File("later")));
    // After the folder is made, Clear alone lowers the flag, and the next query finds a usable
    // empty folder: TileAbsent, with no flag.
    tiles.Clear();
    EXPECT_FALSE(tiles.InvalidFolder());
    EXPECT_EQ(tiles.GetAltitude(-33.75, 151.25), HGTList::TileAbsent);
    EXPECT_FALSE(tiles.InvalidFolder());
}

// Both folders hold S34E151 made from different fields, so a height left over from the first
// folder's loaded tile would not match otherField after SetFolder.
TEST(HGTList, NewFolderDropsTilesOfTheOldOne)
{
    TempDir first;
    TempDir second;
    const LinearField otherField{-300.0, 2.0, 1.0};
    TerrainFixtures::WriteTile(first.Path(), "S34E151", CoarseTileSide);
    TerrainFixtures::WriteTile(second.Path(), "S34E151", CoarseTileSide, otherField);
    HGTList tiles;
    tiles.SetFolder(first.Path());
    EXPECT_EQ(tiles.GetAltitude(-33.75, 151.25), RoundToInt(TerrainFixtures::DefaultTileField().At(900, 300)));
    tiles.SetFolder(second.Path());
    EXPECT_EQ(tiles.GetFolder(), second.Path());
    EXPECT_EQ(tiles.GetAltitude(-33.75, 151.25), RoundToInt(otherField.At(900, 300)));

    // Moving the set moves its tiles; the moved-from set is empty.
    HGTList moved(std::move(tiles));
    EXPECT_EQ(moved.GetAltitude(-33.75, 151.25), RoundToInt(otherField.At(900, 300)));
    CapturingLog log;
    // The moved-from set answers NoValue, which is also what a set without a usable folder
    // answers; the capture keeps whatever it logs out of the output.
    EXPECT_EQ(tiles.GetAltitude(-33.75, 151.25), HGTList::NoValue);
}

TEST(HGTList, SharingSetsReadEachTileOnce)
{
    TempDir dir;
    TerrainFixtures::WriteTile(dir.Path(), "S34E151", CoarseTileSide);
    const wxString bad = TerrainFixtures::WriteFixtureFile(dir.Path(), "S35E151.hgt", "too short");
    const int height = RoundToInt(TerrainFixtures::DefaultTileField().At(900, 300));
    HGTList first;
    first.SetFolder(dir.Path());
    // The shared set takes the same folder and draws on first's store of loaded tiles.
    HGTList second = first.Share();
    EXPECT_EQ(second.GetFolder(), dir.Path());
    EXPECT_EQ(first.GetAltitude(-33.75, 151.25), height);
    // The second set is served the tile the first one loaded: the file is gone by now.
    ASSERT_TRUE(wxRemoveFile(dir.File("S34E151.hgt")));
    EXPECT_EQ(second.GetAltitude(-33.75, 151.25), height);
    HGTList third = second.Share();
    EXPECT_EQ(third.GetAltitude(-33.75, 151.25), height);

    // A tile that does not load is tried once by each set that needs it, each raising why.
    CapturingLog log;
    // Both -34.5 and -34.6 fall in the short S35E151, so first tries it once and logs once, and
    // second, though sharing the store, tries it once more: two reasons in all.
    EXPECT_EQ(first.GetAltitude(-34.5, 151.25), HGTList::TileAbsent);
    EXPECT_EQ(first.GetAltitude(-34.6, 151.25), HGTList::TileAbsent);
    EXPECT_EQ(second.GetAltitude(-34.5, 151.25), HGTList::TileAbsent);
    const wxString reason = "Error: Unsupported HGT file size: " + bad;
    EXPECT_EQ(log.Errors(), (std::vector<wxString>{reason, reason}));

    // Clear gives one set a store of its own; the others keep the tiles they share.
    first.Clear();
    EXPECT_EQ(first.GetAltitude(-33.75, 151.25), HGTList::TileAbsent);
    EXPECT_EQ(second.GetAltitude(-33.75, 151.25), height);
    EXPECT_EQ(third.GetAltitude(-33.75, 151.25), height);
}

TEST(HGTList, SharingSetsOnSeveralThreadsAtOnce)
{
    // Four tiles, each first asked for by whichever thread comes first: every thread gets
    // the heights one set alone gives.
    TempDir dir;
    const LinearField fields[] = {{100.0, 1.0, 2.0}, {-50.0, 3.0, 1.0}, {700.0, -0.5, 0.5}, {0.0, 2.0, -1.0}};
    const char* const names[] = {"S34E150", "S34E151", "S35E150", "S35E151"};
    for (int t = 0; t < 4; ++t)
        TerrainFixtures::WriteTile(dir.Path(), names[t], CoarseTileSide, fields[t]);
    std::vector<std::pair<double, double>> points;
    for (int i = 0; i < 400; ++i)
        points.emplace_back(-34.9 + 1.8 * ((i * 37) % 400) / 400.0, 150.05 + 1.9 * ((i * 91) % 400) / 400.0);
    std::vector<int> expected;
    {
        // Heights from a set used alone, with no sharing and no threads, are the reference.
        HGTList alone;
        alone.SetFolder(dir.Path());
        for (const auto& p : points)
            expected.push_back(alone.GetAltitude(p.first, p.second));
    }

    HGTList model;
    model.SetFolder(dir.Path());
    std::vector<HGTList> sets;
    for (int t = 0; t < 6; ++t)
        sets.push_back(model.Share());
    // Both vectors are sized before any thread starts, and each thread writes only its own heights
    // entry and queries only its own set, so nothing is resized or written by two threads.
    std::vector<std::vector<int>> heights(sets.size());
    std::vector<std::thread> threads;
    for (size_t t = 0; t < sets.size(); ++t) {
        threads.emplace_back([&, t] {
            // Each thread walks the points from a place of its own.
            for (size_t k = 0; k < points.size(); ++k) {
                // Thread t starts at point 67 * t and wraps (thread 5 starts at point 335); the
                // check below maps back with the same index.
                const auto& p = points[(k + 67 * t) % points.size()];
                heights[t].push_back(sets[t].GetAltitude(p.first, p.second));
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (size_t t = 0; t < sets.size(); ++t) {
        SCOPED_TRACE(testing::Message() << "thread " << t);
        for (size_t k = 0; k < points.size(); ++k)
            EXPECT_EQ(heights[t][k], expected[(k + 67 * t) % points.size()]);
    }
    // Every reference height must exceed TileAbsent, so a run in which no tile loaded cannot pass.
    for (int i : expected)
        EXPECT_GT(i, HGTList::TileAbsent);
}
