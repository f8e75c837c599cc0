/*
 * Checks the ITU-R topography grid read from ITURTopo2019.dat. It covers heights by cubic
 * convolution at any latitude and longitude, the answers before a load, which file sizes a load
 * accepts, and the sea test over a point's nine nearest samples. The fixture writes the grid from
 * a linear field in metres, so each expected height is the field at the computed row and column,
 * rounded to whole metres and given in kilometres. CubicInterpolate is also checked on four
 * samples directly.
 */
#include "earth/ITURTopo.h"

#include "base/Maths.h"
#include "base/Platform.h"
#include "TerrainFixtures.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using TerrainFixtures::LinearField;
using TerrainFixtures::ScopedProgramFolder;
using TestSupport::CapturingLog;
using TestSupport::TempDir;

// -33.5, 151.25 gives row 123.625 x 12 = 1483.5 and column 331.375 x 12 = 3976.5. Past either pole
// the pole's row, 1.5 or 2161.5, is used. Whole turns bring longitudes into -180..180: 200 becomes
// -160, column 241.5, and 1e6 less 2777 turns is 280, that is -80, column 1201.5. 180 keeps its
// own column 4321.5 rather than -180's 1.5.
TEST(ITURTopo, HeightsReproduceTheLinearField)
{
    TempDir dir;
    TerrainFixtures::WriteTopoFile(dir.Path());
    ScopedProgramFolder program(dir.Path());
    ITURTopo topo;
    ASSERT_TRUE(topo.LoadTopo());

    // Row and column by the file's layout: row = (90.125 - lat) x 12, column = (lon +
    // 180.125) x 12. Cubic convolution reproduces the linear field exactly, so the answer
    // is the field there, rounded to whole metres (positions keep it off half metres).
    const struct {
        double lat;
        double lon;
        double row;
        double column;
        const char* why;
    } cases[] = {
        {0.125, -0.125, 1080, 2160, "node"},
        {10.125, 20.125, 960, 2403, "node, value above 255"},
        {-33.5, 151.25, 1483.5, 3976.5, "between nodes"},
        {-33.5 + 0.25 / 12, 151.25, 1483.25, 3976.5, "a quarter between rows"},
        {90.0, 0.0, 1.5, 2161.5, "north pole"},
        {95.0, 0.0, 1.5, 2161.5, "past +90: the pole"},
        {1e300, 0.0, 1.5, 2161.5, "far past +90"},
        {-90.0, 0.0, 2161.5, 2161.5, "south pole"},
        {-90.1, 0.0, 2161.5, 2161.5, "past -90: the pole"},
        {0.0, 180.0, 1081.5, 4321.5, "antimeridian from the east"},
        {0.0, -180.0, 1081.5, 1.5, "antimeridian from the west"},
        {0.0, 200.0, 1081.5, 241.5, "past +180: -160"},
        {0.0, -200.0, 1081.5, 4081.5, "past -180: 160"},
        {0.0, 540.0, 1081.5, 4321.5, "a turn and a half: 180"},
        {0.0, -540.0, 1081.5, 1.5, "a turn and a half west: -180"},
        {0.0, 1e6, 1081.5, 1201.5, "many turns: -80"},
        {90.0, 180.0, 1.5, 4321.5, "north-east corner of the grid"},
        {-90.0, -180.0, 2161.5, 1.5, "south-west corner of the grid"},
    };
    const LinearField field = TerrainFixtures::DefaultTopoField();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Dividing the rounded metres by 1000 gives the kilometres HeightAt answers in.
        EXPECT_EQ(topo.HeightAt(c.lat, c.lon), RoundToInt(field.At(c.row, c.column)) / 1000.0);
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A NaN latitude or infinite longitude gives NaN.
    EXPECT_TRUE(std::isnan(topo.HeightAt(nan, 0.0)));
    EXPECT_TRUE(std::isnan(topo.HeightAt(0.0, std::numeric_limits<double>::infinity())));
}

// Before a load, every point is 0 km high and not sea.
TEST(ITURTopo, NotLoadedDefaults)
{
    ITURTopo topo;
    EXPECT_FALSE(topo.IsLoaded());
    EXPECT_EQ(topo.HeightAt(-33.5, 151.25), 0.0);
    EXPECT_FALSE(topo.IsSea(-33.5, 151.25));
}

// One byte short is refused, trailing bytes are accepted, and a lower-case file name is found.
TEST(ITURTopo, LoadRefusesShortFilesOnly)
{
    TempDir dir;
    ScopedProgramFolder program(dir.Path());
    const std::string bytes = TerrainFixtures::TopoBytes();
    const wxString path = dir.File("ITURTopo2019.dat");
    const struct {
        std::string bytes; // empty: no file
        const char* fileName;
        bool loaded;
        wxString message;
    } cases[] = {
        // Looked for in the program folder, then in the per-user data folder.
        {"", "ITURTopo2019.dat", false,
         "Error - File not found:\n" + path + "\n" + Platform::GetUserDataFolder() + "/ITURTopo2019.dat"},
        {bytes.substr(0, bytes.size() - 1), "ITURTopo2019.dat", false, "Error: incompatible file size\n" + path + "\n"},
        {bytes + "trailing bytes", "ITURTopo2019.dat", true, ""},
        {bytes, "iturtopo2019.dat", true, ""}, // found without regard to case
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fileName + std::to_string(c.bytes.size()));
        // Both spellings are removed before each case, since a case-sensitive file system can hold
        // both.
        for (const wxString& name : {path, dir.File("iturtopo2019.dat")}) {
            if (wxFileExists(name))
                wxRemoveFile(name);
        }
        if (!c.bytes.empty())
            TerrainFixtures::WriteFixtureFile(dir.Path(), c.fileName, c.bytes);
        CapturingLog log;
        ITURTopo topo;
        EXPECT_EQ(topo.LoadTopo(), c.loaded);
        EXPECT_EQ(topo.IsLoaded(), c.loaded);
        if (c.message.empty())
            EXPECT_TRUE(log.Messages().empty());
        else
            EXPECT_EQ(log.Errors(), std::vector<wxString>{c.message});
        // A loaded grid gives 0.08 km, the default field's 80 m at row 1080, column 2160; an
        // unloaded one gives 0.
        EXPECT_EQ(topo.HeightAt(0.125, -0.125), c.loaded ? 0.08 : 0.0);
    }

    // A failed reload leaves no grid behind.
    TerrainFixtures::WriteFixtureFile(dir.Path(), "ITURTopo2019.dat", bytes);
    ITURTopo topo;
    ASSERT_TRUE(topo.LoadTopo());
    // The file is cut to 1000 bytes, far short of a whole grid, so the reload must fail.
    TerrainFixtures::WriteFixtureFile(dir.Path(), "ITURTopo2019.dat", bytes.substr(0, 1000));
    CapturingLog log;
    EXPECT_FALSE(topo.LoadTopo());
    EXPECT_EQ(topo.HeightAt(0.125, -0.125), 0.0);
}

TEST(ITURTopo, SeaNeedsMoreThanOneLowSampleOfNine)
{
    TempDir dir;
    std::string bytes = TerrainFixtures::TopoBytes(LinearField{100.0, 0.0, 0.0});
    // Each point's nine samples are rows i0 - 1 .. i0 + 1 and columns j0 - 1 .. j0 + 1,
    // where i0 and j0 are the whole parts of its row and column.
    const struct {
        int row;
        int column;
        int metres;
    } patches[] = {
        {1446, 3975, 0},                                        // (-30.5, 151.25): one
        {1410, 3975, 0}, {1412, 3977, -3},                      // (-27.5, 151.25): two
        {1375, 3976, -1}, {1373, 3976, -50}, {1375, 3978, -50}, // (-24.5, 151.25): one inside
        {0, 4320, 0}, {2, 4322, 0},                             // (90, 180): two at the grid corner
        {2163, 0, -5}, {2160, 3, -5},                           // (-90, -180): none of the nine
    };
    for (const auto& p : patches)
        TerrainFixtures::SetTopoSample(bytes, p.row, p.column, p.metres);
    TerrainFixtures::WriteFixtureFile(dir.Path(), "ITURTopo2019.dat", bytes);
    ScopedProgramFolder program(dir.Path());
    ITURTopo topo;
    ASSERT_TRUE(topo.LoadTopo());
    const struct {
        double lat;
        double lon;
        bool sea;
    } cases[] = {
        {-33.5, 151.25, false}, {-30.5, 151.25, false}, {-27.5, 151.25, true}, {-24.5, 151.25, false},
        {90.0, 180.0, true},    {95.0, 540.0, true},    {-90.0, -180.0, false},
        {std::numeric_limits<double>::quiet_NaN(), 0.0, false},
    };
    // 90, 180 reads rows 0..2 and columns 4320..4322, which hold both corner patches, and 95, 540
    // clamps and wraps to that same point. -90, -180 reads rows 2160..2162 and columns 0..2, which
    // miss both -5 patches.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lat << ", " << c.lon);
        EXPECT_EQ(topo.IsSea(c.lat, c.lon), c.sea);
    }
}

// x is measured from p[0], so 1 and 2 return p[1] and p[2], and 1.5 lies halfway between them: a
// lone 16 in p[0] gives -1 there.
TEST(ITURTopo, CubicConvolutionKernel)
{
    // Keys (1981), a = -0.5: the samples themselves at whole positions, weights
    // (-1, 9, 9, -1) / 16 half way, and quadratics reproduced exactly.
    const struct {
        double p[4];
        double x;
        double expected;
    } cases[] = {
        {{5, 7, 11, 13}, 1.0, 7},
        {{5, 7, 11, 13}, 2.0, 11},
        {{16, 0, 0, 0}, 1.5, -1},
        {{0, 16, 0, 0}, 1.5, 9},
        {{0, 1, 4, 9}, 1.5, 2.25},   // k^2 at 1.5
        {{0, 1, 4, 9}, 1.25, 1.5625}, // k^2 at 1.25
        {{1, 2, 3, 4}, 1.75, 2.75},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_NEAR(ITURTopo::CubicInterpolate(c.p[0], c.p[1], c.p[2], c.p[3], c.x), c.expected, 1e-12);
    }
}
