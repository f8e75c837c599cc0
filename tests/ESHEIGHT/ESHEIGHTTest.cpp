// The AusDEM library as the program sees it: loaded at run time, reached through its three
// entry points only. Also the tool that writes its grid files from SRTM tiles.
#include "ESHEIGHT/ESHEIGHT.h"

#include "AusDemFixtures.h"
#include "base/Maths.h"
#include "TerrainFixtures.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <wx/dynlib.h>
#include <wx/utils.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <thread>
#include <vector>

using AusDemFixtures::GridShape;
using TerrainFixtures::LinearField;
using TestSupport::TempDir;

namespace {

// GetHeight returns NoData for a void node, a cell that draws on one, a NaN longitude, and any
// lookup with no grid held. It returns NoCoverage for a finite or infinite point outside the
// grid's box.
constexpr double NoData = -9999.0;
constexpr double NoCoverage = -7777.0;
// Heights are stored in single precision: about 0.008 m at 100,000 m.
constexpr double StoredTolerance = 0.02;

// Loads the library afresh for each test and resolves its three entry points by name. The grid
// lives inside the library, so TearDown closes it before m_library unloads the library.
class ESHEIGHTTest : public testing::Test {
protected:
    void SetUp() override
    {
        // wxDL_VERBATIM takes the file name as given, with no platform prefix or extension added.
        ASSERT_TRUE(m_library.Load(HALVORIX_ESHEIGHT_FILE, wxDL_DEFAULT | wxDL_VERBATIM));
        initialise = reinterpret_cast<InitialiseDEMFunction>(m_library.RawGetSymbol("InitialiseDEM"));
        getHeight = reinterpret_cast<GetHeightFunction>(m_library.RawGetSymbol("GetHeight"));
        close = reinterpret_cast<CloseDEMFunction>(m_library.RawGetSymbol("CloseDEM"));
        // An assertion failed in SetUp skips the test body, so no null entry point is ever called
        // there.
        ASSERT_TRUE(initialise && getHeight && close);
    }
    void TearDown() override
    {
        // Guarded because SetUp may stop before close is resolved.
        if (close)
            close();
    }

    // The temporary std::string lives until the end of the full expression, so the C string stays
    // valid for the whole call.
    int Initialise(const wxString& path) { return initialise(path.ToStdString().c_str()); }

    InitialiseDEMFunction initialise = nullptr;
    GetHeightFunction getHeight = nullptr;
    CloseDEMFunction close = nullptr;

private:
    // Held for the fixture's lifetime so the resolved pointers stay valid.
    wxDynamicLibrary m_library;
};

// 5 x 4 nodes every 0.5 degree from 30 S, 140 E; the field tells latitude from longitude.
GridShape SmallShape()
{
    // As the test cases bear out, the grid has five rows from 30 S to 32 S and four columns from
    // 140 E to 141.5 E.
    return {5, 4, -30.0, 140.0, 0.5, 0.5};
}

double Field(double lat, double lon)
{
    // Linear in each coordinate, so the expected height between nodes is the field itself: (-30.7,
    // 140.2) gives 140200 - 30.7 = 140169.3. The factor of 1000 keeps a swapped latitude and
    // longitude from matching.
    return 1000.0 * lon + lat;
}

} // namespace

TEST_F(ESHEIGHTTest, HeightsBetweenAndOnTheNodes)
{
    TempDir dir;
    std::string bytes = AusDemFixtures::GridBytes(SmallShape(), Field);
    // Node (row 3, column 3) at 31.5 S, 141.5 E has no data.
    AusDemFixtures::SetNode(bytes, SmallShape(), 3, 3, AusDemFixtures::NoData);
    ASSERT_EQ(Initialise(AusDemFixtures::WriteGridFile(dir.Path(), bytes)), 1);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Row 3, column 3 is 31.5 S, 141.5 E. The point (141.2, -31.4) lies in the cell whose
    // south-east corner is that node, so it gives NoData. The node (141.0, -31.5) is hit exactly
    // and needs no neighbour.
    const struct {
        const char* name;
        double lon;
        double lat;
        double expected;
    } cases[] = {
        {"north-west corner", 140.0, -30.0, Field(-30.0, 140.0)},
        {"a node", 140.5, -31.0, Field(-31.0, 140.5)},
        {"between nodes", 140.2, -30.7, Field(-30.7, 140.2)},
        {"south-east corner", 141.5, -32.0, Field(-32.0, 141.5)},
        {"south edge", 140.75, -32.0, Field(-32.0, 140.75)},
        {"east edge", 141.5, -30.25, Field(-30.25, 141.5)},
        {"next to a void node, on a good one", 141.0, -31.5, Field(-31.5, 141.0)},
        {"drawing on a void node", 141.2, -31.4, NoData},
        {"the void node itself", 141.5, -31.5, NoData},
        {"north of the grid", 140.5, -29.999, NoCoverage},
        {"south of the grid", 140.5, -32.001, NoCoverage},
        {"west of the grid", 139.999, -31.0, NoCoverage},
        {"east of the grid", 141.501, -31.0, NoCoverage},
        {"latitude and longitude swapped", -31.0, 140.5, NoCoverage},
        {"infinite", std::numeric_limits<double>::infinity(), -31.0, NoCoverage},
        {"NaN", nan, -31.0, NoData},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(getHeight(c.lon, c.lat), c.expected, StoredTolerance);
    }
}

TEST_F(ESHEIGHTTest, RefusedFilesHoldNoGrid)
{
    TempDir dir;
    const std::string good = AusDemFixtures::GridBytes(SmallShape(), Field);
    // Overwrites bytes in a copy without changing its length, so only the field at that offset
    // differs from the good file.
    auto changed = [&](size_t at, const std::string& bytes) {
        std::string copy = good;
        copy.replace(at, bytes.size(), bytes);
        return copy;
    };
    GridShape oneRow = SmallShape();
    oneRow.rows = 1;
    GridShape noStep = SmallShape();
    noStep.lonStep = 0.0;
    GridShape nanNorth = SmallShape();
    nanNorth.north = std::numeric_limits<double>::quiet_NaN();
    // The cases overwrite the mark at offset 0, the version at offset 8 and both counts at offset
    // 12.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"header only", good.substr(0, 64)},
        {"short header", good.substr(0, 40)},
        {"wrong mark", changed(0, "HVXAUDEX")},
        {"version 2", changed(8, std::string("\x02\0\0\0", 4))},
        {"one row", AusDemFixtures::GridBytes(oneRow, Field)},
        {"no longitude step", AusDemFixtures::GridBytes(noStep, Field)},
        {"NaN north edge", AusDemFixtures::GridBytes(nanNorth, Field)},
        {"one node short", good.substr(0, good.size() - 1)},
        // 2,000,000,000 rows and columns: refused before any allocation.
        {"counts beyond the file", changed(12, std::string("\x00\x94\x35\x77\x00\x94\x35\x77", 8))},
    };
    const wxString goodPath = AusDemFixtures::WriteGridFile(dir.Path(), good, "good.bin");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A good grid is loaded first so that the refusal is seen to drop it rather than merely
        // leave nothing loaded.
        ASSERT_EQ(Initialise(goodPath), 1);
        // Each case reuses the name case.bin, so the previous case's file is overwritten.
        EXPECT_EQ(Initialise(AusDemFixtures::WriteGridFile(dir.Path(), c.bytes, "case.bin")), 0);
        EXPECT_EQ(getHeight(140.5, -31.0), NoData) << "a refused file leaves no grid";
    }
    EXPECT_EQ(Initialise(dir.File("missing.bin")), 0);
    // The raw entry point also takes a null path and refuses it.
    EXPECT_EQ(initialise(nullptr), 0);

    // Bytes after the grid are ignored.
    ASSERT_EQ(Initialise(AusDemFixtures::WriteGridFile(dir.Path(), good + "tail", "longer.bin")), 1);
    EXPECT_NEAR(getHeight(140.5, -31.0), Field(-31.0, 140.5), StoredTolerance);
}

TEST_F(ESHEIGHTTest, CloseReleasesTheGrid)
{
    TempDir dir;
    // The previous test's TearDown closed its grid, so none is held here.
    EXPECT_EQ(getHeight(140.5, -31.0), NoData) << "before any grid";
    ASSERT_EQ(Initialise(AusDemFixtures::WriteGridFile(dir.Path(), AusDemFixtures::GridBytes(SmallShape(), Field))), 1);
    close();
    EXPECT_EQ(getHeight(140.5, -31.0), NoData);
    // A close with no grid held must not stop a later Initialise.
    close();
    // Reopens the grid file written above, showing that close released the grid and not the file.
    ASSERT_EQ(Initialise(dir.File("AUSDEM.BIN")), 1);
    EXPECT_NEAR(getHeight(140.5, -31.0), Field(-31.0, 140.5), StoredTolerance);
}

TEST_F(ESHEIGHTTest, HeightsFromSeveralThreadsAtOnce)
{
    TempDir dir;
    // 401 nodes 0.005 degree apart span two degrees each way: 30 S to 32 S and 140 E to 142 E.
    const GridShape shape{401, 401, -30.0, 140.0, 0.005, 0.005};
    ASSERT_EQ(Initialise(AusDemFixtures::WriteGridFile(dir.Path(), AusDemFixtures::GridBytes(shape, Field))), 1);
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 20000; ++i) {
                // The latitude falls in (-32, -30]. For i = 1 and t = 0 it is -30 - 2 * 7919 /
                // 10007 = -31.5827. Every product stays below 2^31.
                const double lat = -30.0 - 2.0 * ((i * 7919 + t * 104729) % 10007) / 10007.0;
                const double lon = 140.0 + 2.0 * ((i * 6007 + t * 15485863) % 10009) / 10009.0;
                // Written as a negated <= so that a NaN height also counts as wrong.
                if (!(std::fabs(getHeight(lon, lat) - Field(lat, lon)) <= StoredTolerance))
                    ++wrong;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST_F(ESHEIGHTTest, GridWrittenFromSRTMTiles)
{
    const char* root = std::getenv("HALVORIX_SOURCE_DIR");
    // The conversion script is found under the source tree named by this variable.
    ASSERT_NE(root, nullptr) << "HALVORIX_SOURCE_DIR is not set";
    TempDir tiles;
    const LinearField coarse = TerrainFixtures::DefaultTileField();
    const LinearField fine{-200.0, 0.5, 0.25};
    std::string fineBytes = TerrainFixtures::TileBytes(TerrainFixtures::FineTileSide, fine);
    // A void at 34.5 S, 150.5 E.
    TerrainFixtures::SetTileSample(fineBytes, TerrainFixtures::FineTileSide, 1800, 1800, -32768);
    TerrainFixtures::WriteTile(tiles.Path(), "S34E150", TerrainFixtures::CoarseTileSide, coarse);
    TerrainFixtures::WriteFixtureFile(tiles.Path(), "s35e150.hgt", fineBytes);
    // S34E151 and S35E151 are missing.
    TempDir out;
    const wxString grid = out.File("AUSDEM.BIN");
    const wxString script = wxString(root) + "/scripts/make-ausdem";
    const wxString folder = tiles.Path();
    const char* const argv[] = {"python3",          script.c_str(), folder.c_str(), grid.c_str(), "-35", "-33",
                                "150",              "152",          "9",            nullptr};
    // Runs synchronously without processing events; the script's exit status must be 0.
    ASSERT_EQ(wxExecute(argv, wxEXEC_SYNC | wxEXEC_NOEVENTS), 0);
    ASSERT_EQ(Initialise(grid), 1);

    // Nodes every 9 arc-seconds: 3 samples of a coarse tile, 9 of a fine one.
    const struct {
        const char* name;
        double lat;
        double lon;
        double expected;
    } cases[] = {
        {"north-west corner", -33.0, 150.0, coarse.At(0, 0)},
        {"coarse tile", -33.5, 150.25, coarse.At(600, 300)},
        {"between coarse nodes", -33.5 - 1.5 / 3600, 150.25, coarse.At(600.5, 300)},
        {"tile edge: the coarse tile's south row", -34.0, 150.5, coarse.At(1200, 600)},
        {"fine tile", -34.25, 150.75, fine.At(900, 2700)},
        {"south-west corner", -35.0, 150.0, fine.At(3600, 0)},
        {"a void sample", -34.5, 150.5, NoData},
        {"a missing tile", -33.5, 151.5, NoData},
        {"south-east corner", -35.0, 152.0, NoData},
        {"outside the box", -35.01, 150.5, NoCoverage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(getHeight(c.lon, c.lat), c.expected, 1e-6);
    }
}
