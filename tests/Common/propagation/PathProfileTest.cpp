/*
 * Checks how PathProfile builds terrain profiles between two points over four elevation models
 * (the ITU-R topography, SRTM tiles, an AusDEM grid read through a dynamic library, and contour
 * maps), and what it does with the result: sample spacing, ground heights at the ends,
 * missing-height sentinels, model selection and readiness, heights between samples, and CSV and
 * map export. Each test first creates a ProgramFolder, which points the program folder at a
 * temporary directory holding the AusDEM library (or a missing, broken or partial one) before any
 * PathProfile is built. The suite reloads the ITU-R maps once. Fixtures write tiles, grids and
 * contour files into temporary folders from simple analytic fields, and expected heights come from
 * the same formulas (TopoField, TileField, AusDEMField) rather than stored numbers. Positions and
 * distances are checked against VincentyInverse.
 */
#include "propagation/PathProfile.h"

#include "AusDemFixtures.h"
#include "geo/Geodesy.h"
#include "TerrainFixtures.h"
#include "TestSupport.h"
#include "base/NumberText.h"

#include <gtest/gtest.h>
#include <wx/dynlib.h>
#include <wx/filename.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using TerrainFixtures::CoarseTileSide;
using TerrainFixtures::FineTileSide;
using TerrainFixtures::LinearField;
using TestSupport::CapturingLog;
using TestSupport::TempDir;

namespace {

// Tolerances. The ITU-R topography and SRTM tiles give whole metres (rounded); AusDEM
// grids hold single-precision heights of about 150,000 m in the 1000 lon + lat field
// (spacing 0.016 m), and profile heights are single precision too.
constexpr double WholeMetreTolerance = 0.51;
// Near 150,000 m a single-precision value can step only by about 0.016 m, so 0.03 leaves room for
// roughly two such roundings, one in the stored grid and one in the profile height.
constexpr double AusDEMTolerance = 0.03;
// Distances along the path are multiples of the step, exact but for rounding. Positions
// checked by the inverse geodesic agree within its iteration limit of 1e-8 rad (up to
// 6 cm over any path).
constexpr double StepToleranceKm = 1e-9;
// 1e-4 km is 10 cm, which covers the inverse geodesic's 6 cm limit; the degree tolerance applies
// to azimuths.
constexpr double GeodesicToleranceKm = 1e-4;
constexpr double GeodesicToleranceDeg = 1e-5;

// Maps a position to fractional row and column of the default topography field at 12 samples per
// degree, rows counting south and columns east. Example: (-33.5, 150.5) gives row 123.625 × 12 =
// 1483.5 and column 330.625 × 12 = 3967.5.
double TopoField(double lat, double lon)
{
    return TerrainFixtures::DefaultTopoField().At((90.125 - lat) * 12.0, (lon + 180.125) * 12.0);
}

// A tile's field at a point inside that tile.
double TileField(const LinearField& field, int side, double lat, double lon)
{
    // A tile of side samples spans one degree edge to edge, so it has side - 1 intervals per
    // degree. Rows count down from the tile's northern edge, floor(lat) + 1, and columns east from
    // floor(lon); at lat -33.5 the row is (-34 + 1 + 33.5) × (side - 1), halfway down the tile.
    const double perDegree = side - 1;
    return field.At((std::floor(lat) + 1.0 - lat) * perDegree, (lon - std::floor(lon)) * perDegree);
}

// The field of every AusDEM grid here: a swapped longitude and latitude shows at once.
double AusDEMField(double lat, double lon)
{
    // At (-33.5, 150.5) this gives 150,466.5 m, while the swapped order would give -33,349.5 m, so
    // a swap cannot hide inside any tolerance.
    return 1000.0 * lon + lat;
}

// Covers 45 S to 32 S, so the front end's own limit at 44 S is tested inside the grid.
AusDemFixtures::GridShape AusDEMShape()
{
    // 260 intervals of 0.05 degree reach from 32 S to 45 S, and 80 from 149 E to 153 E, so the
    // points at 44.5 S still lie inside the grid while 30 S lies outside it.
    return {261, 81, -32.0, 149.0, 0.05, 0.05};
}

using Point = TerrainFixtures::GeoPoint;
using TerrainFixtures::Destination;

// Chooses what ProgramFolder places at the library's path before a PathProfile goes looking for
// it.
enum class Library {
    None,       // no library file
    Built,      // the AusDEM library of this build
    Incomplete, // a library without CloseDEM
    Garbage,    // a file that is no library
};

// A program folder for one test: the place where a PathProfile looks for the AusDEM
// library. The ITU-R maps are loaded once for the suite, so no test folder needs them.
class ProgramFolder {
public:
    // m_dir is declared before m_scope, so the temporary folder exists when the scope redirects
    // the program folder to it, and the scope ends before the folder is removed; reordering the
    // members would hand m_scope a path not yet made.
    explicit ProgramFolder(Library library = Library::Built) : m_scope(m_dir.Path())
    {
        // The path is computed for every choice, even Library::None, because the failure tests
        // expect it inside the logged error text.
        m_libraryPath = wxFileName(m_dir.Path(), wxDynamicLibrary::CanonicalizeName("ESHEIGHT")).GetFullPath();
        switch (library) {
        case Library::None:
            break;
        case Library::Built:
            AusDemFixtures::InstallLibrary(m_dir.Path(), HALVORIX_ESHEIGHT_FILE);
            break;
        case Library::Incomplete:
            AusDemFixtures::InstallLibrary(m_dir.Path(), HALVORIX_INCOMPLETE_ESHEIGHT_FILE);
            break;
        case Library::Garbage:
            // Plain text under the library's file name makes the load fail at opening, the "Failed
            // to open file" case below.
            TestSupport::WriteBytes(m_libraryPath, "not a shared library");
            break;
        }
    }
    // Used by the failure tests to build the exact error messages they expect.
    const wxString& LibraryPath() const { return m_libraryPath; }

private:
    TempDir m_dir;
    TerrainFixtures::ScopedProgramFolder m_scope;
    wxString m_libraryPath;
};

// Every fixture test reloads the ITU-R maps once for the suite through SetUpTestSuite; tests that
// need no fixture use plain TEST.
class PathProfileTest : public testing::Test {
protected:
    // Reloaded from the default fields, whatever an earlier suite left in the globals.
    static void SetUpTestSuite() { TerrainFixtures::LoadGlobalMaps(); }
};

// The point lies on the geodesic from the Tx, at its own distance.
void ExpectPointOnPath(const PathProfile& profile, const PathPoint& point)
{
    // Only the forward azimuth and the distance are compared; the back azimuth is filled in and
    // discarded.
    double azimuth;
    double back;
    double distance;
    VincentyInverse(profile.TxLatitude(), profile.TxLongitude(), point.latitude, point.longitude, azimuth, back,
                    distance);
    EXPECT_NEAR(distance, point.distance, GeodesicToleranceKm);
    // At the Tx itself the distance is zero and no azimuth is defined, so only points beyond it
    // are held to the Tx azimuth.
    if (point.distance > 0.0) {
        EXPECT_NEAR(azimuth, profile.TxAzimuth(), GeodesicToleranceDeg);
    }
}

// The model is the chosen one, yet not ready: it gives no height at (lat, lon).
void ExpectChosenButNotReady(PathProfile& profile, DemKind kind, double lat, double lon)
{
    // Selecting a model and making it ready are separate: a failed load still switches the kind,
    // and the profile then answers HeightNoData for that model.
    EXPECT_EQ(profile.GetDemKind(), kind);
    EXPECT_FALSE(profile.IsDEMReady(kind));
    EXPECT_EQ(profile.GetAltitude(lat, lon, kind), HeightNoData);
}

// Three points due north over flat SRTM ground at 123 m, 0.5 km apart, ends at 10 m and
// 20 m (0.01 degree of meridian at 33.5 S: 1.109 km); the middle one coastal, the last
// inland, the first over water.
void CalcShortProfile(const TempDir& tiles, PathProfile& profile)
{
    // A flat field of 123 m makes the middle height exact, so the CSV and map byte tests below can
    // compare text exactly.
    TerrainFixtures::WriteTile(tiles.Path(), "S34E151", CoarseTileSide, LinearField{123.0, 0.0, 0.0});
    ASSERT_TRUE(profile.SetSRTMFolder(tiles.Path()));
    // With a 0.5 km step over 1.109 km only one interior sample falls at 0.5 km; the next
    // multiple, 1.0 km, is left out by the same rule as in the step table, which makes the
    // asserted size 3.
    profile.SetStep(0.5);
    profile.CalcProfile(-33.5, 151.5, DemKind::SRTM, -33.49, 151.5, 10.0, 20.0);
    ASSERT_EQ(profile.size(), 3u);
    // Zones are set by hand after the build, since a fresh build marks every point ZoneWater; the
    // exports then show all three zones.
    profile[1].zone = ZoneCoastal;
    profile.back().zone = ZoneInland;
}

} // namespace

// The cases bear out interior samples = floor(d / step) - 1 at the multiples of the step: 10.05 km
// at 0.1 gives floor(100.5) - 1 = 99, and 10.07 km at 0.05 gives 201 - 1 = 200, never counting the
// Rx.
TEST_F(PathProfileTest, StepRuleAndSampleCounts)
{
    ProgramFolder program;
    TempDir tiles;
    // The SRTM cases read this single coarse tile with the default field; the ITU-R cases use the
    // global maps.
    TerrainFixtures::WriteTile(tiles.Path(), "S34E150", CoarseTileSide);
    const LinearField tileField = TerrainFixtures::DefaultTileField();
    const Point tx{-33.5, 150.5};
    // stepWanted is passed to SetStep; both -999 and 0 select the automatic step, while a positive
    // value overrides it.
    const struct {
        const char* name;
        DemKind kind;
        double distKm;
        double stepWanted;
        double expectedStep;
        int expectedInterior;
    } cases[] = {
        {"10 km: 100 intervals", DemKind::ITUR, 10.05, -999, 0.1, 99},
        {"120 km: one per km", DemKind::ITUR, 120.5, -999, 1.0, 119},
        {"4 km: 50 m", DemKind::ITUR, 4.02, -999, 0.05, 79},
        {"30 km: 100 m", DemKind::ITUR, 30.04, -999, 0.1, 299},
        {"SRTM: always 50 m", DemKind::SRTM, 3.03, -999, 0.05, 59},
        {"SRTM over 10 km", DemKind::SRTM, 10.07, -999, 0.05, 200},
        {"a step wanted replaces the rule", DemKind::ITUR, 10.05, 0.5, 0.5, 19},
        {"a step of 0 is automatic", DemKind::ITUR, 10.05, 0.0, 0.1, 99},
        {"0.04 km: only the ends", DemKind::ITUR, 0.04, -999, 0.05, 0},
        {"same place: two points at 0", DemKind::ITUR, 0.0, -999, 0.05, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PathProfile profile;
        // SRTM must be selected through its folder before the build, or a build asking for SRTM
        // gives an empty profile.
        if (c.kind == DemKind::SRTM) {
            ASSERT_TRUE(profile.SetSRTMFolder(tiles.Path()));
        }
        profile.SetStep(c.stepWanted);
        // An azimuth of 60 degrees makes the path cross both parallels and meridians, so a swapped
        // coordinate would show.
        const Point rx = Destination(tx, 60.0, c.distKm);
        profile.CalcProfile(tx.lat, tx.lon, c.kind, rx.lat, rx.lon, -999, -999);

        // The two extra points are the Tx and the Rx.
        ASSERT_EQ(profile.size(), static_cast<size_t>(c.expectedInterior) + 2);
        EXPECT_NEAR(profile.PathLength(), c.distKm, GeodesicToleranceKm);
        EXPECT_DOUBLE_EQ(profile.StepUsed(), c.expectedStep);
        // The ends are exact, not near: the Rx takes the given latitude and the full path length
        // rather than a value recomputed along the geodesic.
        EXPECT_EQ(profile.front().distance, 0.0);
        EXPECT_EQ(profile.back().distance, profile.PathLength());
        EXPECT_EQ(profile.back().latitude, rx.lat);
        for (size_t i = 0; i < profile.size(); ++i) {
            const PathPoint& p = profile[i];
            SCOPED_TRACE(testing::Message() << "point " << i);
            // Only interior points sit on multiples of the step; the last gap, up to the Rx, is
            // shorter.
            if (i > 0 && i + 1 < profile.size()) {
                EXPECT_NEAR(p.distance, i * c.expectedStep, StepToleranceKm);
            }
            // No zones are set here, so each point keeps the ZoneWater a build gives.
            EXPECT_EQ(p.zone, ZoneWater);
            ExpectPointOnPath(profile, p);
            // The expected height comes from the same analytic field the fixture wrote, sampled at
            // the point's own position.
            const double expected = c.kind == DemKind::SRTM ? TileField(tileField, CoarseTileSide, p.latitude, p.longitude)
                                                            : TopoField(p.latitude, p.longitude);
            EXPECT_NEAR(p.height, expected, WholeMetreTolerance);
            // Inside the model's coverage the used height and the model's raw height coincide;
            // they differ only where a sentinel becomes sea level.
            EXPECT_EQ(p.modelHeight, p.height);
        }
        // With -999 passed for both ends, the ground heights are the looked-up heights of the end
        // points.
        EXPECT_EQ(profile.TxGroundHeight(), profile.front().height);
        EXPECT_EQ(profile.RxGroundHeight(), profile.back().height);
    }
}

TEST_F(PathProfileTest, PathsOfOneHundredIntervalsKeepEveryInterval)
{
    ProgramFolder program;
    PathProfile profile;
    // Paths between 50 and 100 km take d / 100 as the step. For some lengths d / (d / 100)
    // is a hair below 100, which dropped the last sample before the Rx.
    int shortened = 0;
    // Steps of 0.731 km from 50.5 km give about 68 lengths between 50 and 100 km.
    for (double distKm = 50.5; distKm < 100.0; distKm += 0.731) {
        SCOPED_TRACE(distKm);
        const Point rx = Destination({-33.5, 150.5}, 45.0, distKm);
        profile.CalcProfile(-33.5, 150.5, DemKind::ITUR, rx.lat, rx.lon, 0, 0);
        // Counts lengths where the quotient comes out below 100 in floating point, to prove the
        // table still reaches the case the test is for.
        if (profile.PathLength() / profile.StepUsed() < 100.0)
            ++shortened;
        // 101 points are the Tx, 99 interior samples and the Rx, even when the quotient falls just
        // short of 100.
        ASSERT_EQ(profile.size(), 101u);
        // Index 99 is the last interior sample, at 99 steps, and must lie before the Rx rather
        // than on it.
        EXPECT_LT(profile[99].distance, profile.PathLength());
    }
    EXPECT_GT(shortened, 0) << "no length of the table shows the rounding any more";
}

TEST_F(PathProfileTest, ClimateAtTheMidpointSetsTheEffectiveRadius)
{
    ProgramFolder program;
    PathProfile profile;
    // A 40 km path at an azimuth of 30 degrees puts the midpoint well away from both ends.
    const Point rx = Destination({-33.5, 150.5}, 30.0, 40.0);
    profile.CalcProfile(-33.5, 150.5, DemKind::ITUR, rx.lat, rx.lon, 0, 0);
    double azimuth;
    double back;
    double half;
    // The midpoint is checked as the point half the path length along the Tx's geodesic, in the
    // Tx's direction.
    VincentyInverse(-33.5, 150.5, profile.MidLatitude(), profile.MidLongitude(), azimuth, back, half);
    EXPECT_NEAR(half, profile.PathLength() / 2.0, GeodesicToleranceKm);
    EXPECT_NEAR(azimuth, profile.TxAzimuth(), GeodesicToleranceDeg);
    // The climate fixture: dN and N0 in thousandths, row (90 - lat) / 1.5, column lon / 1.5.
    const TerrainFixtures::ClimateFields climate = TerrainFixtures::DefaultClimateFields();
    // Row and column follow the fixture's grid of 1.5 degrees, the same layout the climate fixture
    // was written with.
    const double row = (90.0 - profile.MidLatitude()) / 1.5;
    const double column = profile.MidLongitude() / 1.5;
    const double dN = climate.dNThousandthsN.At(row, column) / 1000.0;
    EXPECT_NEAR(profile.Loss().dN, dN, 1e-9);
    EXPECT_NEAR(profile.Loss().N0, climate.n0ThousandthsN.At(row, column) / 1000.0, 1e-9);
    // The effective Earth radius scales 6371 km by 157 / (157 - dN); were dN 40, this would be 157
    // / 117 × 6371, about 8549 km.
    EXPECT_NEAR(profile.Loss().ae, 157.0 / (157.0 - dN) * 6371.0, 1e-6);
    EXPECT_EQ(profile.Loss().p, 0.01);
    EXPECT_TRUE(profile.Loss().lineOfSight);
}

TEST_F(PathProfileTest, GroundHeightsGivenOrLookedUp)
{
    ProgramFolder program;
    TempDir tiles;
    TerrainFixtures::WriteTile(tiles.Path(), "S34E150", CoarseTileSide);
    const LinearField field = TerrainFixtures::DefaultTileField();
    const Point tx{-33.5, 150.5};
    // A 2 km path due east keeps both ends inside the single tile written above.
    const Point rx = Destination(tx, 90.0, 2.0);
    // -999 and -901 both ask for a lookup while -900 is kept as a real height, so the boundary
    // lies between -901 and -900.
    const struct {
        const char* name;
        double txGiven;
        double rxGiven;
        double txExpected;
        double rxExpected;
    } cases[] = {
        {"both given", 12.5, -3.0, 12.5, -3.0},
        {"both looked up", -999, -901, TileField(field, CoarseTileSide, tx.lat, tx.lon),
         TileField(field, CoarseTileSide, rx.lat, rx.lon)},
        {"-900 is a height", -900, 0, -900, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PathProfile profile;
        ASSERT_TRUE(profile.SetSRTMFolder(tiles.Path()));
        profile.CalcProfile(tx.lat, tx.lon, DemKind::SRTM, rx.lat, rx.lon, c.txGiven, c.rxGiven);
        ASSERT_GE(profile.size(), 2u);
        // Given heights come back as given; looked-up ones match the tile field within whole-metre
        // rounding.
        EXPECT_NEAR(profile.front().height, c.txExpected, WholeMetreTolerance);
        EXPECT_NEAR(profile.back().height, c.rxExpected, WholeMetreTolerance);
        EXPECT_EQ(profile.TxGroundHeight(), profile.front().height);
        EXPECT_EQ(profile.RxGroundHeight(), profile.back().height);
    }
}

TEST_F(PathProfileTest, MissingHeightsBecomeSeaLevelAndKeepTheirSentinel)
{
    ProgramFolder program;
    TempDir tiles;
    LinearField field = TerrainFixtures::DefaultTileField();
    // The tile is built in memory first so one sample can be changed before it is written.
    std::string bytes = TerrainFixtures::TileBytes(CoarseTileSide, field);
    // A void sample around 150.9 E on the row of -33.5.
    TerrainFixtures::SetTileSample(bytes, CoarseTileSide, 600, 1080, -32768);
    TerrainFixtures::WriteFixtureFile(tiles.Path(), "S34E150.hgt", bytes);
    PathProfile profile;
    ASSERT_TRUE(profile.SetSRTMFolder(tiles.Path()));
    // Eastward from 150.5 E into the absent tile S34E151.
    const Point rx{-33.5, 151.2};
    CapturingLog log;
    // The path runs east past 151 E into a tile that is not there, so its eastern points get
    // HeightNoCoverage, while the western part crosses the void.
    profile.CalcProfile(-33.5, 150.5, DemKind::SRTM, rx.lat, rx.lon, -999, -999);
    ASSERT_GT(profile.size(), 2u);
    int voids = 0;
    int absent = 0;
    for (const PathPoint& p : profile) {
        if (p.modelHeight == HeightNoData)
            ++voids;
        if (p.modelHeight == HeightNoCoverage)
            ++absent;
        // One comparison covers both sentinels, so this relies on HeightNoData lying at or below
        // HeightNoCoverage; either way the used height is sea level.
        if (p.modelHeight <= HeightNoCoverage) {
            EXPECT_EQ(p.height, 0.0f);
        } else {
            EXPECT_EQ(p.height, p.modelHeight);
        }
    }
    EXPECT_GT(voids, 0);
    EXPECT_GT(absent, 0);
    EXPECT_EQ(profile.back().modelHeight, HeightNoCoverage);
    // The Rx lies in the absent tile, so its looked-up ground height becomes 0 rather than the
    // sentinel.
    EXPECT_EQ(profile.RxGroundHeight(), 0.0);
    // Missing coverage during a build is not logged.
    EXPECT_TRUE(log.Messages().empty()) << log.AllText();
}

TEST_F(PathProfileTest, ModelSelectionAndReadiness)
{
    ProgramFolder program;
    TempDir tiles;
    TerrainFixtures::WriteTile(tiles.Path(), "S34E150", CoarseTileSide);
    PathProfile profile;
    // A new profile starts on the ITU-R model, already ready, so no load is needed for it.
    EXPECT_EQ(profile.GetDemKind(), DemKind::ITUR);
    EXPECT_TRUE(profile.IsDEMReady(DemKind::ITUR));
    EXPECT_NEAR(profile.GetAltitude(-33.5, 150.5, DemKind::ITUR), TopoField(-33.5, 150.5), 0.5);
    EXPECT_EQ(profile.GetAltitude(-33.5, 150.5, DemKind::SRTM), HeightNoData);

    ASSERT_TRUE(profile.SetSRTMFolder(tiles.Path()));
    EXPECT_EQ(profile.GetDemKind(), DemKind::SRTM);
    EXPECT_EQ(profile.GetSRTMFolder(), tiles.Path());
    // Only the selected model is ready; the ITU-R maps are still loaded, but the profile stops
    // answering for them.
    EXPECT_FALSE(profile.IsDEMReady(DemKind::ITUR));
    // A model loaded before answers nothing once another is selected.
    EXPECT_EQ(profile.GetAltitude(-33.5, 150.5, DemKind::ITUR), HeightNoData);
    // A build for a model other than the selected one gives no points at all.
    profile.CalcProfile(-33.5, 150.5, DemKind::ITUR, -33.4, 150.6, -999, -999);
    EXPECT_TRUE(profile.empty());
    profile.CalcProfile(-33.5, 150.5, DemKind::SRTM, -33.4, 150.6, -999, -999);
    EXPECT_FALSE(profile.empty());

    // ClearDEM empties the profile, forgets the tile folder and goes back to ITU-R; calling it a
    // second time leaves that state unchanged.
    profile.ClearDEM();
    EXPECT_TRUE(profile.empty());
    EXPECT_EQ(profile.GetDemKind(), DemKind::ITUR);
    EXPECT_EQ(profile.GetSRTMFolder(), "");
    EXPECT_FALSE(profile.IsDEMReady(DemKind::SRTM));
    profile.ClearDEM();
    EXPECT_TRUE(profile.IsDEMReady(DemKind::ITUR));
}

TEST_F(PathProfileTest, UnusableTileFolders)
{
    ProgramFolder program;
    TempDir tiles;
    const struct {
        const char* name;
        // An empty name and a name that does not exist both fail SetSRTMFolder.
        wxString folder;
    } cases[] = {
        {"no folder", ""},
        {"missing folder", tiles.File("missing")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PathProfile profile;
        CapturingLog log;
        // The call returns false yet still selects SRTM, which ExpectChosenButNotReady then
        // checks.
        EXPECT_FALSE(profile.SetSRTMFolder(c.folder));
        ExpectChosenButNotReady(profile, DemKind::SRTM, -33.5, 150.5);
        profile.CalcProfile(-33.5, 150.5, DemKind::SRTM, -33.4, 150.6, -999, -999);
        EXPECT_TRUE(profile.empty());
        // With no usable folder there is nothing to compare against, so no tile is reported
        // missing, and nothing is logged.
        EXPECT_TRUE(profile.MissingHGTTiles(-34.0, -33.0, 150.0, 151.0).empty());
        EXPECT_TRUE(log.Messages().empty()) << log.AllText();
    }
}

TEST_F(PathProfileTest, MissingTilesOverABox)
{
    ProgramFolder program;
    TempDir tiles;
    TerrainFixtures::WriteTile(tiles.Path(), "S34E150", CoarseTileSide);
    // The lower-case name counts as present, so S35E151 never appears in the expected lists; its
    // contents are never read.
    TerrainFixtures::WriteFixtureFile(tiles.Path(), "s35e151.HGT", "found without regard to case, not read");
    PathProfile profile;
    ASSERT_TRUE(profile.SetSRTMFolder(tiles.Path()));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Tiles run over floor(latMin)..floor(latMax) and floor(lonMin)..floor(lonMax), named after
    // their south-west corner, listed south to north and then west to east. A bound on a whole
    // degree floors to itself, so a maximum of -34 brings in S34, the tile from 34 S to 33 S, and
    // a maximum of 152 brings in E152.
    const struct {
        const char* name;
        double latMin;
        double latMax;
        double lonMin;
        double lonMax;
        std::vector<wxString> expected;
    } cases[] = {
        // Stepping one degree from the minimum skipped S34E151 here (151.5 lies beyond
        // 151.2), and a missing tile then gave 0 m without a word.
        {"every touched tile", -34.5, -33.2, 150.5, 151.2, {"S35E150.hgt", "S34E151.hgt"}},
        {"south to north, west to east", -35.5, -33.5, 149.5, 150.5,
         {"S36E149.hgt", "S36E150.hgt", "S35E149.hgt", "S35E150.hgt", "S34E149.hgt"}},
        {"edges on whole degrees", -35.0, -34.0, 151.0, 152.0,
         {"S35E152.hgt", "S34E151.hgt", "S34E152.hgt"}},
        {"inside one present tile", -33.9, -33.1, 150.1, 150.9, {}},
        {"latitudes reversed", -33.2, -34.5, 150.5, 151.2, {}},
        // A path due north or due east has a box without width or height; it lies in
        // tiles all the same, and a missing one went unreported.
        {"longitudes equal", -34.5, -33.2, 150.5, 150.5, {"S35E150.hgt"}},
        {"one point", -34.5, -34.5, 152.5, 152.5, {"S35E152.hgt"}},
        {"NaN", nan, -33.2, 150.5, 151.2, {}},
    };
    // Reversed latitudes and a NaN bound both give an empty list rather than an error.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(profile.MissingHGTTiles(c.latMin, c.latMax, c.lonMin, c.lonMax), c.expected);
    }
}

TEST_F(PathProfileTest, HeightAtDistance)
{
    ProgramFolder program;
    TempDir tiles;
    // Heights rise 2 m per sample eastward: 90 m per 0.05 km step along the parallel.
    const LinearField field{100.0, 0.0, 2.0};
    TerrainFixtures::WriteTile(tiles.Path(), "S34E150", CoarseTileSide, field);
    PathProfile profile;
    ASSERT_TRUE(profile.SetSRTMFolder(tiles.Path()));
    // 0.22 km due east gives samples at 0.05, 0.10 and 0.15 km with the Rx 0.07 km beyond the
    // last.
    const Point rx = Destination({-33.5, 150.5}, 90.0, 0.22);
    profile.CalcProfile(-33.5, 150.5, DemKind::SRTM, rx.lat, rx.lon, 7.0, 9.0);
    // 0, 0.05, 0.10, 0.15 and the Rx at 0.22.
    ASSERT_EQ(profile.size(), 5u);
    // The Tx and Rx keep ZoneWater; the interior zones alternate so the zone chosen between two
    // points can be told apart.
    profile[1].zone = ZoneCoastal;
    profile[2].zone = ZoneInland;
    profile[3].zone = ZoneCoastal;
    const double h1 = profile[1].height;
    const double h2 = profile[2].height;
    const double h3 = profile[3].height;
    const double d = profile.PathLength();
    // The last gap, about 0.07 km, is used to interpolate between the last sample and the Rx.
    const double lastGap = d - profile[3].distance;
    // Heights interpolate linearly between neighbouring points, and the zone comes from the
    // farther neighbour, or from that neighbour alone past the midpoint. At exactly 0 and exactly
    // d the zone reads ZoneInland although both end points hold ZoneWater, while 0.2 km, nearer
    // the Rx, gives the Rx's ZoneWater. Distances outside 0..d give HeightNoData and '?'.
    const struct {
        const char* name;
        double distKm;
        double expectedHeight;
        char expectedZone;
    } cases[] = {
        {"at the Tx", 0.0, 7.0, ZoneInland},
        {"at the Rx", d, 9.0, ZoneInland},
        {"on a sample", 0.05, h1, ZoneCoastal},
        {"a quarter on", 0.0625, h1 + (h2 - h1) * 0.25, ZoneCoastal},
        {"the midpoint takes the farther zone", (profile[1].distance + profile[2].distance) / 2.0, (h1 + h2) / 2.0,
         ZoneInland},
        {"between the Tx and the first sample", profile[1].distance / 2.0, (7.0 + h1) / 2.0, ZoneCoastal},
        {"nearer the last sample", 0.16, h3 + (9.0 - h3) * (0.16 - profile[3].distance) / lastGap, ZoneCoastal},
        {"nearer the Rx", 0.2, h3 + (9.0 - h3) * (0.2 - profile[3].distance) / lastGap, ZoneWater},
        {"beyond the Rx", d + 1e-9, HeightNoData, '?'},
        {"before the Tx", -0.001, HeightNoData, '?'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        char zone = 'x';
        // zone starts as 'x' so a call that left it untouched would fail the comparison.
        EXPECT_NEAR(profile.HeightAtDistance(c.distKm, &zone), c.expectedHeight, 1e-3);
        EXPECT_EQ(zone, c.expectedZone);
        // The overload without a zone pointer must give the same height.
        EXPECT_NEAR(profile.HeightAtDistance(c.distKm), c.expectedHeight, 1e-3);
    }

    // ClearDEM empties the profile, so any distance is then out of range.
    profile.ClearDEM();
    char zone = 'x';
    EXPECT_EQ(profile.HeightAtDistance(0.0, &zone), HeightNoData);
    EXPECT_EQ(zone, '?');
}

TEST(PathProfile, ZoneTypeNames)
{
    const struct {
        char zone;
        const char* expected;
    } cases[] = {
        {ZoneCoastal, "Coast"}, {ZoneInland, "Inland"}, {ZoneWater, "Water"}, {'w', ""}, {'?', ""}, {'\0', ""},
    };
    // Only the three zone constants have names; any other character gives an empty string.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        EXPECT_EQ(PathProfile::ZoneTypeName(c.zone), c.expected);
    }
}

TEST(PathProfile, KindTablesAndSorting)
{
    EXPECT_STREQ(DemKindCodes[static_cast<int>(DemKind::Contours)], "Contours");
    EXPECT_STREQ(DemKindNames[static_cast<int>(DemKind::AusDEM)], "ACMA AusDEM");
    EXPECT_STREQ(DemKindCode(DemKind::SRTM), "SRTM");
    EXPECT_STREQ(DemKindName(DemKind::ITUR), "ITU-R Rec. P.1511-2 (2019)");
    // A model number from a damaged preferences file names no model rather than reading
    // past the tables.
    for (const int stored : {-1, DemKindCount}) {
        EXPECT_STREQ(DemKindCode(static_cast<DemKind>(stored)), "");
        EXPECT_STREQ(DemKindName(static_cast<DemKind>(stored)), "");
    }
    // A strict ordering: equal distances are not "less" either way (the sort needs it).
    PathPoint a;
    PathPoint b;
    a.distance = b.distance = 1.5;
    EXPECT_FALSE(ComparePathPointDistance(a, b));
    EXPECT_FALSE(ComparePathPointDistance(b, a));
    b.distance = 2.0;
    EXPECT_TRUE(ComparePathPointDistance(a, b));
    EXPECT_FALSE(ComparePathPointDistance(b, a));
}

TEST_F(PathProfileTest, AusDEMHeightsTakeTheLongitudeFirst)
{
    ProgramFolder program;
    TempDir data;
    AusDemFixtures::WriteGridFile(data.Path(), AusDemFixtures::GridBytes(AusDEMShape(), AusDEMField));
    PathProfile profile;
    // Linking happens when the profile is made, from the library ProgramFolder installed, before
    // any data are loaded.
    ASSERT_TRUE(profile.IsAusDEMLinked());
    ASSERT_TRUE(profile.LoadDEM(data.Path()));
    EXPECT_EQ(profile.GetDemKind(), DemKind::AusDEM);
    EXPECT_TRUE(profile.IsDEMReady(DemKind::AusDEM));
    const struct {
        const char* name;
        double lat;
        double lon;
        double expected;
    } cases[] = {
        {"on a node", -33.5, 150.5, AusDEMField(-33.5, 150.5)},
        {"between nodes", -33.4321, 151.2345, AusDEMField(-33.4321, 151.2345)},
        {"at 44 S", -44.0, 150.0, AusDEMField(-44.0, 150.0)},
        {"south of 44 S the library is not asked", -44.5, 150.0, HeightNoCoverage},
        {"outside the grid", -30.0, 150.0, HeightNoCoverage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(profile.GetAltitude(c.lat, c.lon, DemKind::AusDEM), c.expected, AusDEMTolerance);
    }

    // 12.04 km takes the 0.1 km step, giving floor(120.4) - 1 = 119 interior samples plus the
    // ends, 121 points.
    const Point rx = Destination({-33.5, 150.5}, 135.0, 12.04);
    profile.CalcProfile(-33.5, 150.5, DemKind::AusDEM, rx.lat, rx.lon, -999, -999);
    ASSERT_EQ(profile.size(), 121u);
    for (const PathPoint& p : profile)
        EXPECT_NEAR(p.height, AusDEMField(p.latitude, p.longitude), AusDEMTolerance);

    // An end south of 44 S gets no height from AusDEM: sea level, the sentinel kept.
    profile.CalcProfile(-43.99, 150.0, DemKind::AusDEM, -44.5, 150.0, -999, -999);
    ASSERT_FALSE(profile.empty());
    EXPECT_EQ(profile.back().modelHeight, HeightNoCoverage);
    EXPECT_EQ(profile.back().height, 0.0f);
    EXPECT_EQ(profile.RxGroundHeight(), 0.0);
}

TEST_F(PathProfileTest, AusDEMDataStayOpenUntilCleared)
{
    ProgramFolder program;
    TempDir first;
    TempDir second;
    AusDemFixtures::WriteGridFile(first.Path(), AusDemFixtures::GridBytes(AusDEMShape(), AusDEMField));
    AusDemFixtures::WriteGridFile(second.Path(),
                                  AusDemFixtures::GridBytes(AusDEMShape(), [](double, double) { return 42.0; }));
    PathProfile profile;
    CapturingLog log;
    ASSERT_TRUE(profile.LoadDEM(first.Path()));
    // A second load while open keeps the first data file.
    EXPECT_TRUE(profile.LoadDEM(second.Path()));
    EXPECT_NEAR(profile.GetAltitude(-33.5, 150.5, DemKind::AusDEM), AusDEMField(-33.5, 150.5), AusDEMTolerance);

    // ClearDEM closes the data, and only then does a load open the second file and answer 42.
    profile.ClearDEM();
    EXPECT_FALSE(profile.IsDEMReady(DemKind::AusDEM));
    profile.ClearDEM();
    ASSERT_TRUE(profile.LoadDEM(second.Path()));
    EXPECT_NEAR(profile.GetAltitude(-33.5, 150.5, DemKind::AusDEM), 42.0, AusDEMTolerance);

    // CloseAusDEM closes the data but leaves AusDEM selected, so the profile gives HeightNoData
    // until data are loaded again; a second call does nothing and logs nothing.
    profile.CloseAusDEM();
    EXPECT_EQ(profile.GetDemKind(), DemKind::AusDEM);
    EXPECT_FALSE(profile.IsDEMReady(DemKind::AusDEM));
    EXPECT_EQ(profile.GetAltitude(-33.5, 150.5, DemKind::AusDEM), HeightNoData);
    profile.CloseAusDEM();
    EXPECT_TRUE(log.Messages().empty()) << log.AllText();
}

TEST_F(PathProfileTest, AusDEMDataFailures)
{
    ProgramFolder program;
    TempDir data;
    std::string refused = AusDemFixtures::GridBytes(AusDEMShape(), AusDEMField);
    // Overwriting the first byte gives a file the library refuses to initialise, though the file
    // exists at the expected place.
    refused[0] = 'X';
    TempDir refusedFolder;
    const wxString refusedPath = AusDemFixtures::WriteGridFile(refusedFolder.Path(), refused);
    const struct {
        const char* name;
        wxString folder;
        std::vector<wxString> errors;
    } cases[] = {
        {"no folder", "", {}},
        {"no data file", data.Path(), {"Error - File not found:\n" + data.File("AUSDEM.BIN")}},
        {"missing folder", data.File("gone"), {"Error - File not found:\n" + data.File("gone/AUSDEM.BIN")}},
        {"not a grid", refusedFolder.Path(), {"Error Initialising DEM File.\n" + refusedPath}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PathProfile profile;
        CapturingLog log;
        EXPECT_FALSE(profile.LoadDEM(c.folder));
        ExpectChosenButNotReady(profile, DemKind::AusDEM, -33.5, 150.5);
        EXPECT_EQ(log.Errors(), c.errors);
    }
}

TEST_F(PathProfileTest, AusDEMLibraryFailuresLeaveTheOtherModels)
{
    TempDir data;
    AusDemFixtures::WriteGridFile(data.Path(), AusDemFixtures::GridBytes(AusDEMShape(), AusDEMField));
    TempDir tiles;
    TerrainFixtures::WriteTile(tiles.Path(), "S34E150", CoarseTileSide);
    const struct {
        const char* name;
        Library library;
        const char* error;
    } cases[] = {
        {"missing library", Library::None, "Error - File not found:\n"},
        {"not a library", Library::Garbage, "Error - Failed to open file:\n"},
        {"no CloseDEM", Library::Incomplete, "Error Linking to "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramFolder program(c.library);
        CapturingLog log;
        PathProfile profile;
        const wxString expected =
            c.library == Library::Incomplete ? c.error + program.LibraryPath() + "\n" : c.error + program.LibraryPath();
        // The error is logged when the profile is made, before any load is attempted.
        EXPECT_EQ(log.Errors(), std::vector<wxString>{expected});
        EXPECT_FALSE(profile.IsAusDEMLinked());
        log.Clear();
        // A load with no linked library fails quietly, since the link failure was already
        // reported.
        EXPECT_FALSE(profile.LoadDEM(data.Path()));
        EXPECT_EQ(profile.GetAltitude(-33.5, 150.5, DemKind::AusDEM), HeightNoData);
        EXPECT_TRUE(log.Messages().empty()) << "an unlinked library is not reported again";

        // The other models work as usual without the library.
        profile.ClearDEM();
        EXPECT_NEAR(profile.GetAltitude(-33.5, 150.5, DemKind::ITUR), TopoField(-33.5, 150.5), 0.5);
        ASSERT_TRUE(profile.SetSRTMFolder(tiles.Path()));
        profile.CalcProfile(-33.5, 150.5, DemKind::SRTM, -33.45, 150.55, -999, -999);
        EXPECT_GT(profile.size(), 2u);
    }
}

TEST_F(PathProfileTest, AusDEMProfileOnAWorkerThread)
{
    ProgramFolder program;
    TempDir data;
    AusDemFixtures::WriteGridFile(data.Path(), AusDemFixtures::GridBytes(AusDEMShape(), AusDEMField));
    PathProfile profile;
    ASSERT_TRUE(profile.LoadDEM(data.Path()));
    const Point rx = Destination({-33.5, 150.5}, 200.0, 80.0);
    profile.CalcProfile(-33.5, 150.5, DemKind::AusDEM, rx.lat, rx.lon, -999, -999);
    const std::vector<PathPoint> onMain(profile.begin(), profile.end());
    // The grid PFD worker builds profiles on the main window's object from its own thread.
    std::thread worker([&] { profile.CalcProfile(-33.5, 150.5, DemKind::AusDEM, rx.lat, rx.lon, -999, -999); });
    worker.join();
    ASSERT_EQ(profile.size(), onMain.size());
    for (size_t i = 0; i < onMain.size(); ++i)
        EXPECT_EQ(profile[i].height, onMain[i].height);
}

TEST_F(PathProfileTest, ProfileCSVBytes)
{
    ProgramFolder program;
    TempDir tiles;
    PathProfile profile;
    // ASSERT_NO_FATAL_FAILURE stops this test when an assertion inside the helper failed, which a
    // plain call would not.
    ASSERT_NO_FATAL_FAILURE(CalcShortProfile(tiles, profile));
    TempDir out;
    // Rows hold distances in km to three decimals and heights in m to one decimal, separated by
    // CRLF; the title gives both ends to five decimals. With a type column, each row adds the
    // zone's name in quotes.
    const struct {
        const char* name;
        bool withType;
        std::string expected;
    } cases[] = {
        {"without type", false,
         "\xEF\xBB\xBF\"Distance(km)\",\"Height(m)\",\"Path Profile Between (-33.50000,151.50000) and "
         "(-33.49000,151.50000) using DEM:SRTM .hgt DEM Files\"\r\n"
         "0.000,10.0\r\n0.500,123.0\r\n1.109,20.0\r\n"},
        {"with type", true,
         "\xEF\xBB\xBF\"Distance(km)\",\"Height(m)\",\"Type\",\"Path Profile Between (-33.50000,151.50000) and "
         "(-33.49000,151.50000) using DEM:SRTM .hgt DEM Files\"\r\n"
         "0.000,10.0,\"Water\"\r\n0.500,123.0,\"Coast\"\r\n1.109,20.0,\"Inland\"\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const wxString path = out.File(c.withType ? "typed.csv" : "plain.csv");
        CapturingLog log;
        EXPECT_TRUE(profile.SaveProfileCSV(path, c.withType));
        EXPECT_EQ(TestSupport::ReadBytes(path), c.expected);
        EXPECT_TRUE(log.Messages().empty()) << log.AllText();
    }
}

TEST_F(PathProfileTest, ProfileCSVFailures)
{
    ProgramFolder program;
    PathProfile profile;
    TempDir out;
    CapturingLog log;
    // An empty profile returns false without creating the file.
    EXPECT_FALSE(profile.SaveProfileCSV(out.File("empty.csv"), false)) << "an empty profile writes nothing";
    EXPECT_FALSE(TestSupport::Exists(out.File("empty.csv")));
    profile.CalcProfile(-33.5, 150.5, DemKind::ITUR, -33.4, 150.6, -999, -999);
    ASSERT_FALSE(profile.empty());
    // An empty path returns false and logs nothing.
    EXPECT_FALSE(profile.SaveProfileCSV("", false));
    EXPECT_TRUE(log.Messages().empty());

    struct Case {
        const char* name;
        wxString path;
        wxString error;
    };
    std::vector<Case> cases = {
        {"missing folder", out.File("gone/profile.csv"),
         "Error - Failed to open file:\n" + out.File("gone/profile.csv") + "\nFolder " + out.File("gone") +
             ": No such file or directory.\nNo file was written."},
    };
    // /dev/full exists on some systems only; where it does, every write to it fails for lack of
    // space, which gives the write error.
    if (wxFileName::FileExists("/dev/full"))
        cases.push_back({"full disk", "/dev/full", "Error Writing to File:\n/dev/full\nNo space left on device."});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        EXPECT_FALSE(profile.SaveProfileCSV(c.path, true));
        EXPECT_EQ(log.Errors(), std::vector<wxString>{c.error});
    }
}

namespace {

// Contour lines across a path along the parallel of 33.5 S from 150.0 E to 150.1 E,
// listed out of distance order: the profile must sort them.
const char* const CrossingContours = "W\n"
                                     "-33.6,150.08,150\n-33.4,150.08,150\n\n"
                                     "-33.6,150.02,100\n-33.4,150.02,100\n\n"
                                     "-33.6,150.05,200\n-33.55,150.05,200\n-33.4,150.05,200\n\n"
                                     "-33.6,150.035\n-33.4,150.035\n\n"
                                     "-33.6,150.2,999\n-33.4,150.2,999\n"
                                     "H\n-33.6,150.065,5000\n-33.4,150.065,5000\n"
                                     "A\nR 0.5\n-33.502,150.093,300\n";

// Returns only the geodesic distance in km; both azimuths are discarded.
double DistanceFrom(Point from, Point to)
{
    double azimuth12;
    double azimuth21;
    double distKm;
    VincentyInverse(from.lat, from.lon, to.lat, to.lon, azimuth12, azimuth21, distKm);
    return distKm;
}

} // namespace

TEST_F(PathProfileTest, ContourProfileFindsTheCrossings)
{
    ProgramFolder program;
    TempDir dir;
    const wxString file = TerrainFixtures::WriteFixtureFile(dir.Path(), "contours.maplist", CrossingContours);
    PathProfile profile;
    // A successful load also selects the contour model.
    ASSERT_TRUE(profile.LoadContourFile(file));
    EXPECT_EQ(profile.GetDemKind(), DemKind::Contours);
    EXPECT_TRUE(profile.IsDEMReady(DemKind::Contours));
    const Point tx{-33.5, 150.0};
    const Point rx{-33.5, 150.1};
    // The ends are given, so only the interior crossings come from the contours.
    profile.CalcProfile(tx.lat, tx.lon, DemKind::Contours, rx.lat, rx.lon, 10.0, 20.0);

    // The circle of 0.5 km around a centre 0.22 km south of the path crosses twice; the line
    // without altitudes, the one above ground and the one beyond the Rx give nothing.
    const double offsetKm = DistanceFrom({-33.5, 150.093}, {-33.502, 150.093});
    // The path cuts the circle along a chord whose half length is sqrt(0.5² - offset²) km,
    // converted to degrees of longitude by the km in one degree along 33.5 S. With an offset of
    // about 0.222 km this is about 0.448 km, or roughly 0.0048 degree.
    const double circleHalfWidthDeg =
        std::sqrt(0.5 * 0.5 - offsetKm * offsetKm) / DistanceFrom({-33.5, 150.0}, {-33.5, 151.0});
    const struct {
        double lon;
        double height;
    } expected[] = {
        {150.0, 10.0},
        {150.02, 100.0},
        {150.05, 200.0},
        {150.08, 150.0},
        {150.093 - circleHalfWidthDeg, 300.0},
        {150.093 + circleHalfWidthDeg, 300.0},
        {150.1, 20.0},
    };
    // Seven points: the Tx, four line crossings, two circle crossings and the Rx, in order of
    // distance although the file lists them otherwise.
    ASSERT_EQ(profile.size(), std::size(expected));
    for (size_t i = 0; i < profile.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "point " << i);
        const PathPoint& p = profile[i];
        // Crossings lie on the chords of the geodesic, metres from the parallel.
        EXPECT_NEAR(p.distance, DistanceFrom(tx, {-33.5, expected[i].lon}), 0.005);
        EXPECT_NEAR(p.latitude, -33.5, 1e-4);
        EXPECT_EQ(p.height, expected[i].height);
        if (i > 0 && i + 1 < profile.size()) {
            // A crossing carries the contour's altitude as its height but no model height of its
            // own.
            EXPECT_EQ(p.modelHeight, HeightNoData);
        }
        if (i > 0) {
            EXPECT_LE(profile[i - 1].distance, p.distance);
        }
    }
    // Contour builds place points at crossings, not at multiples of a step, so the step reported
    // stays 0.
    EXPECT_EQ(profile.StepUsed(), 0.0) << "a contour build leaves the step alone";

    // Looked-up ends: the Tx lies west of the map (sea level, the sentinel kept); the Rx
    // takes the nearest usable vertex, on the circle's east side.
    profile.CalcProfile(tx.lat, tx.lon, DemKind::Contours, rx.lat, rx.lon, -999, -999);
    EXPECT_EQ(profile.front().modelHeight, HeightNoCoverage);
    EXPECT_EQ(profile.front().height, 0.0f);
    EXPECT_EQ(profile.back().height, 300.0f);
}

TEST_F(PathProfileTest, ContourAlongThePath)
{
    ProgramFolder program;
    TempDir dir;
    // Along the meridian of the path: parallel to every chord of the geodesic.
    const wxString file =
        TerrainFixtures::WriteFixtureFile(dir.Path(), "along.maplist", "W\n-33.47,150.5,50\n-33.46,150.5,60\n");
    PathProfile profile;
    ASSERT_TRUE(profile.LoadContourFile(file));
    const Point tx{-33.5, 150.5};
    profile.CalcProfile(tx.lat, tx.lon, DemKind::Contours, -33.4, 150.5, 0.0, 0.0);
    // More than the Tx, the Rx and the contour's two vertices: the path's own vertices on the
    // contour add points too.
    ASSERT_GT(profile.size(), 4u);
    const double start = DistanceFrom(tx, {-33.47, 150.5});
    const double end = DistanceFrom(tx, {-33.46, 150.5});
    // The contour's own vertices, then every path vertex on the contour twice: as the end
    // of one chord (the second vertex's altitude) and the start of the next (the first's).
    EXPECT_NEAR(profile[1].distance, start, 1e-9);
    EXPECT_EQ(profile[1].height, 50.0f);
    EXPECT_NEAR(profile[profile.size() - 2].distance, end, 1e-9);
    EXPECT_EQ(profile[profile.size() - 2].height, 60.0f);
    int fifty = 0;
    int sixty = 0;
    for (size_t i = 1; i + 1 < profile.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "point " << i);
        const PathPoint& p = profile[i];
        // Every interior point lies on the meridian of the path and the contour, so its longitude
        // is exact.
        EXPECT_EQ(p.longitude, 150.5);
        EXPECT_GE(p.distance, start - 1e-9);
        EXPECT_LE(p.distance, end + 1e-9);
        EXPECT_LE(profile[i - 1].distance, p.distance);
        fifty += p.height == 50.0f;
        sixty += p.height == 60.0f;
    }
    // Every interior point comes from the contour, at either of its two altitudes.
    EXPECT_EQ(fifty + sixty, static_cast<int>(profile.size()) - 2);
    // Equal counts follow from each path vertex on the contour giving one point of each altitude;
    // more than one shows at least one such vertex besides the contour's own.
    EXPECT_EQ(fifty, sixty);
    EXPECT_GT(fifty, 1);
}

// The same path and contours written with longitudes in 0..360 and in -180..180 give the
// same profile. The path's interior vertices come out of the geodesy in -180..180: with
// ends or contours beyond 180, or a path across the antimeridian, crossings landed behind
// the Tx or beyond the Rx (wrong terrain, so a wrong diffraction loss).
TEST_F(PathProfileTest, ContourProfilesAreTheSameInEitherLongitudeConvention)
{
    ProgramFolder program;
    // Meridian contours from 33.6 S to 33.4 S (altitude, longitude): two beyond the path's
    // ends, three crossing it.
    struct Contour {
        double altitude;
        double lon;
    };
    struct Layout {
        const char* name;
        double txLon;
        double rxLon;
        std::vector<Contour> contours;
    };
    struct Row {
        const char* name;
        // The first layout's profile becomes the reference the others are compared with.
        std::vector<Layout> layouts; // the first is the reference
        std::vector<double> crossings; // longitudes, in the first layout's convention
    };
    const Row rows[] = {
        {"across the antimeridian",
         {{"-180..180", 179.95, -179.95, {{50, 179.9}, {100, 179.97}, {200, -179.99}, {300, -179.97}, {400, -179.9}}},
          {"0..360", 179.95, 180.05, {{50, 179.9}, {100, 179.97}, {200, 180.01}, {300, 180.03}, {400, 180.1}}},
          {"path in -180..180, contours in 0..360", 179.95, -179.95,
           {{50, 179.9}, {100, 179.97}, {200, 180.01}, {300, 180.03}, {400, 180.1}}},
          {"path in 0..360, contours in -180..180", 179.95, 180.05,
           {{50, 179.9}, {100, 179.97}, {200, -179.99}, {300, -179.97}, {400, -179.9}}}},
         {179.97, -179.99, -179.97}},
        {"east of 180",
         {{"-180..180", -160.0, -159.9, {{50, -160.05}, {100, -159.98}, {200, -159.95}, {300, -159.92}, {400, -159.85}}},
          {"0..360", 200.0, 200.1, {{50, 199.95}, {100, 200.02}, {200, 200.05}, {300, 200.08}, {400, 200.15}}},
          {"path in 0..360, contours in -180..180", 200.0, 200.1,
           {{50, -160.05}, {100, -159.98}, {200, -159.95}, {300, -159.92}, {400, -159.85}}}},
         {-159.98, -159.95, -159.92}},
    };
    const double lat = -33.5;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // 10 m gives the ends; -999 makes them looked up from the contours.
        for (const double groundHeight : {10.0, -999.0}) {
            SCOPED_TRACE(testing::Message() << "end heights " << groundHeight);
            std::vector<PathPoint> reference;
            for (const Layout& layout : row.layouts) {
                SCOPED_TRACE(layout.name);
                std::string text = "W\n";
                // Each contour becomes a two-vertex line from 33.6 S to 33.4 S; %.2f keeps every
                // longitude of the table exactly.
                for (const Contour& contour : layout.contours)
                    text += CFormatUTF8("-33.6,%.2f,%g\n-33.4,%.2f,%g\n\n", contour.lon, contour.altitude, contour.lon,
                                        contour.altitude);
                TempDir dir;
                PathProfile profile;
                ASSERT_TRUE(profile.LoadContourFile(TerrainFixtures::WriteFixtureFile(dir.Path(), "c.maplist", text)));
                profile.CalcProfile(lat, layout.txLon, DemKind::Contours, lat, layout.rxLon, groundHeight, groundHeight);
                // The contours at 50 and 400 m lie beyond the ends, so only the three crossing
                // ones add points.
                ASSERT_EQ(profile.size(), row.crossings.size() + 2);
                // Looked up, the ends take the nearest contour vertex.
                EXPECT_EQ(profile.front().height, groundHeight > 0 ? 10.0f : 100.0f);
                EXPECT_EQ(profile.back().height, groundHeight > 0 ? 10.0f : 300.0f);
                for (size_t i = 0; i < row.crossings.size(); ++i) {
                    SCOPED_TRACE(testing::Message() << "crossing " << i);
                    const PathPoint& p = profile[i + 1];
                    EXPECT_NEAR(p.distance, DistanceFrom({lat, layout.txLon}, {lat, row.crossings[i]}), 0.005);
                    // The three crossings give 100, 200 and 300 m in order of distance.
                    EXPECT_EQ(p.height, 100.0f * (i + 1));
                    EXPECT_GT(p.distance, 0.0);
                    EXPECT_LT(p.distance, profile.PathLength());
                }
                // The first layout only records the reference; each later one must reproduce it.
                if (reference.empty()) {
                    reference.assign(profile.begin(), profile.end());
                    continue;
                }
                for (size_t i = 0; i < profile.size(); ++i) {
                    SCOPED_TRACE(testing::Message() << "point " << i);
                    EXPECT_NEAR(profile[i].distance, reference[i].distance, 1e-9);
                    EXPECT_NEAR(profile[i].latitude, reference[i].latitude, 1e-12);
                    // remainder by 360 makes longitudes in either convention comparable: 180.01
                    // against -179.99 differ by 360, which leaves 0.
                    EXPECT_NEAR(std::remainder(profile[i].longitude - reference[i].longitude, 360.0), 0.0, 1e-9);
                    EXPECT_EQ(profile[i].height, reference[i].height);
                }
            }
        }
    }
}

// A contour lying along the path, and on past both of its ends, gives points on the
// path only: from the Tx to the Rx, never beyond.
TEST_F(PathProfileTest, ContourAlongThePathBeyondItsEnds)
{
    ProgramFolder program;
    TempDir dir;
    // -209.5 is 150.5 - 360, the same meridian written outside both usual ranges.
    for (const char* text : {"W\n-33.6,150.5,50\n-33.3,150.5,60\n", "W\n-33.6,-209.5,50\n-33.3,-209.5,60\n"}) {
        SCOPED_TRACE(text);
        PathProfile profile;
        ASSERT_TRUE(profile.LoadContourFile(TerrainFixtures::WriteFixtureFile(dir.Path(), "along.maplist", text)));
        profile.CalcProfile(-33.5, 150.5, DemKind::Contours, -33.4, 150.5, 0.0, 0.0);
        ASSERT_GT(profile.size(), 4u);
        for (size_t i = 1; i + 1 < profile.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "point " << i);
            EXPECT_GE(profile[i].distance, 0.0);
            EXPECT_LE(profile[i].distance, profile.PathLength());
            // Points come only from the contour, at its two altitudes, and none lies outside
            // 0..PathLength.
            EXPECT_TRUE(profile[i].height == 50.0f || profile[i].height == 60.0f);
        }
    }
}

TEST_F(PathProfileTest, ContourHeights)
{
    ProgramFolder program;
    TempDir dir;
    const wxString file = TerrainFixtures::WriteFixtureFile(dir.Path(), "contours.maplist", CrossingContours);
    PathProfile profile;
    ASSERT_TRUE(profile.LoadContourFile(file));
    const struct {
        const char* name;
        double lat;
        double lon;
        double expected;
    } cases[] = {
        {"nearest vertex", -33.59, 150.021, 100.0},
        {"nearest vertex of a polyline", -33.56, 150.051, 200.0},
        {"the vertex above ground is passed over", -33.6, 150.064, 200.0},
        {"the vertex without altitude is passed over", -33.4, 150.034, 100.0},
        {"a circle's perimeter and centre count", -33.502, 150.0935, 300.0},
        {"north of the map", -33.3, 150.05, HeightNoCoverage},
        {"west of the map", -33.5, 149.9, HeightNoCoverage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(profile.GetAltitude(c.lat, c.lon, DemKind::Contours), c.expected);
    }
    // Asking for ITU-R while contours are selected gives HeightNoData, as for any model not
    // selected.
    EXPECT_EQ(profile.GetAltitude(-33.59, 150.021, DemKind::ITUR), HeightNoData);
}

// A contour altitude beyond any terrain (3e83 m) became an infinite single-precision
// height, and the path loss NaN: such a vertex gives no height.
TEST_F(PathProfileTest, ContourAltitudesBeyondAnyTerrainGiveNoHeight)
{
    ProgramFolder program;
    TempDir dir;
    const wxString file = TerrainFixtures::WriteFixtureFile(
        dir.Path(), "absurd.maplist", "W\n-33.6,150.02,100\n-33.4,150.02,100\n\n-33.6,150.05,3e83\n-33.4,150.05,3e83\n");
    PathProfile profile;
    ASSERT_TRUE(profile.LoadContourFile(file));
    // The vertex at (-33.6, 150.05) itself carries 3e83, so the answer comes from the nearest
    // usable vertex, on the 100 m line.
    EXPECT_EQ(profile.GetAltitude(-33.6, 150.05, DemKind::Contours), 100.0);
    profile.CalcProfile(-33.5, 150.0, DemKind::Contours, -33.5, 150.1, 10.0, 20.0);
    // Only the 100 m line adds a crossing; the line at 3e83 adds none.
    ASSERT_EQ(profile.size(), 3u);
    EXPECT_EQ(profile[1].height, 100.0f);
    // With the absurd line ignored, the loss stays a finite number.
    EXPECT_TRUE(std::isfinite(profile.CalcPathLoss(2.0, 0.0, 0.0, 10.0, 10.0, 1.0)));
}

// A ring whose altitude was missing or no number ("2OO") was dropped without a word: the
// terrain had a hole nobody was told of.
TEST_F(PathProfileTest, ContourLinesWithoutAHeightAreToldOncePerLoad)
{
    ProgramFolder program;
    TempDir dir;
    const char* const good = "A\n-33.6,150.02,100\n-33.4,150.02,100\n\n";
    const struct {
        const char* name;
        std::string text;
        // {P} stands for the file path, filled in before the comparison.
        std::vector<wxString> warnings; // {P}: the file
    } cases[] = {
        {"every line with a height", std::string(good) + "-33.6,150.05,200\n-33.4,150.05,200\n", {}},
        {"a ring whose height is no number", std::string(good) + "-33.6,150.05,2OO\n-33.4,150.05,2OO\n",
         {"1 contour line has no usable height above sea level and was left out.\n{P}"}},
        {"two lines without a height, one with a gap",
         std::string(good) + "-33.6,150.05\n-33.4,150.05\n\n-33.6,150.06,x\n-33.4,150.06\n\n"
                             "-33.6,150.07,300\n-33.5,150.07\n-33.4,150.07,300\n",
         {"2 contour lines have no usable height above sea level and were left out.\n{P}",
          "1 contour line lacks a usable height at some of its points; those points were left out.\n{P}"}},
        {"heights above ground give none", std::string(good) + "H\n-33.6,150.05,20\n-33.4,150.05,20\n",
         {"1 contour line has no usable height above sea level and was left out.\n{P}"}},
        {"a circle with its height", std::string(good) + "R 0.5\n-33.5,150.09,300\n", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const wxString file = TerrainFixtures::WriteFixtureFile(dir.Path(), "c.maplist", c.text);
        std::vector<wxString> expected;
        for (wxString warning : c.warnings) {
            // The file's path is only known once it is written, so the placeholder is replaced
            // here.
            warning.Replace("{P}", file);
            expected.push_back(warning);
        }
        PathProfile profile;
        // Loading the same file twice logs the same warnings each time, once per load and not once
        // per profile.
        for (int load = 1; load <= 2; ++load) {
            CapturingLog log;
            ASSERT_TRUE(profile.LoadContourFile(file));
            // Warnings are grouped by kind with counts, not one per line; a line with some points
            // lacking a height gets its own message.
            EXPECT_EQ(log.Warnings(), expected) << "load " << load;
            EXPECT_TRUE(log.Errors().empty());
        }
    }
}

TEST_F(PathProfileTest, ContourFilesThatGiveNoModel)
{
    ProgramFolder program;
    TempDir dir;
    const wxString good = TerrainFixtures::WriteFixtureFile(dir.Path(), "good.maplist", CrossingContours);
    const wxString flat = TerrainFixtures::WriteFixtureFile(dir.Path(), "flat.maplist", "W\n-33.6,150.0\n-33.4,150.1\n");
    // The reader keeps the line before its error; that part answered as the model while
    // the load said it failed.
    const wxString broken = TerrainFixtures::WriteFixtureFile(
        dir.Path(), "broken.kml",
        "<kml><Document><Placemark><LineString><altitudeMode>absolute</altitudeMode><coordinates>150.02,-33.6,100 "
        "150.02,-33.4,100</coordinates></LineString></Placemark><Placemark><Point><coordinates>1,95</coordinates>"
        "</Point></Placemark></Document></kml>");
    const struct {
        const char* name;
        wxString path;
        std::vector<wxString> errors;
    } cases[] = {
        {"no altitudes", flat, {}},
        {"missing file", dir.File("gone.maplist"), {"Error - File not found:\n" + dir.File("gone.maplist")}},
        {"an error after a usable line", broken,
         {"Invalid KML coordinates format from char # 179.", "Error in KML file:\n" + broken}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PathProfile profile;
        // A contour map loaded earlier must not answer for the file that failed.
        ASSERT_TRUE(profile.LoadContourFile(good));
        CapturingLog log;
        EXPECT_FALSE(profile.LoadContourFile(c.path));
        ExpectChosenButNotReady(profile, DemKind::Contours, -33.59, 150.021);
        // After the failed load a contour build gives no points at all.
        profile.CalcProfile(-33.5, 150.0, DemKind::Contours, -33.5, 150.1, 0.0, 0.0);
        EXPECT_TRUE(profile.empty());
        EXPECT_EQ(log.Errors(), c.errors);
    }
}

TEST_F(PathProfileTest, ProfileMapBytes)
{
    ProgramFolder program;
    TempDir tiles;
    PathProfile profile;
    ASSERT_NO_FATAL_FAILURE(CalcShortProfile(tiles, profile));
    TempDir out;
    const wxColour tx(255, 0, 0);
    const wxColour rx(255, 255, 0);
    const wxColour diffraction(255, 0, 255);
    const wxColour line(10, 20, 30);
    // The header repeats the title with the names of both ends, the step, the antenna heights,
    // path length and maximum altitude, then each end as a coloured point: red for the Tx, yellow
    // for the Rx.
    const std::string header = "\xEF\xBB\xBF"
                               "//\"Path Profile Between Alpha (-33.50000,151.50000) and Beta (-33.49000,151.50000) "
                               "using DEM:SRTM .hgt DEM Files\"\r\n"
                               "//\"Along path Stepsize:0.5 km, Tx antenna height:0 m, Rx antenna height:0 m\"\r\n"
                               "//\"Total Path length:1.109 km, Max Altitude along path:0 m\"\r\n"
                               "\r\n"
                               "C,255,0,0\r\n-33.5,151.5,10,\"Alpha\"\r\n\r\n"
                               "C,255,255,0\r\n-33.49,151.5,20,\"Beta\"\r\n\r\n";
    // The vertices lie on the meridian: 0.5 km north of the Tx is 0.004508 degrees.
    const struct {
        // Without zones the whole line takes the profile colour; by zone each vertex is preceded
        // by its zone's colour, 0,0,255 for water, 0,255,255 for coastal and 0,255,0 for inland,
        // as CalcShortProfile marked them.
        const char* name;
        bool byZone;
        std::string expected;
    } cases[] = {
        {"profile colour", false,
         header + "C,10,20,30\r\nW\r\n-33.5,151.5,10\r\n-33.495492,151.5,123\r\n-33.49,151.5,20\r\n\r\n\r\n\r\n"},
        {"by zone", true,
         header + "C,0,0,255\r\nW\r\n-33.5,151.5,10\r\nC,0,255,255\r\n-33.495492,151.5,123\r\nC,0,255,0\r\n"
                  "-33.49,151.5,20\r\n\r\n\r\n\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const wxString path = out.File(c.byZone ? "zones.maplist" : "plain.maplist");
        CapturingLog log;
        EXPECT_TRUE(profile.SaveProfileMap(path, tx, rx, diffraction, line, "Alpha", "Beta", c.byZone));
        EXPECT_EQ(TestSupport::ReadBytes(path), c.expected);
        EXPECT_TRUE(log.Messages().empty()) << log.AllText();
    }

    CapturingLog log;
    // An empty path returns false without a message; a missing folder returns false with the error
    // below.
    EXPECT_FALSE(profile.SaveProfileMap("", tx, rx, diffraction, line, "Alpha", "Beta", false));
    EXPECT_FALSE(profile.SaveProfileMap(out.File("gone/map.maplist"), tx, rx, diffraction, line, "A", "B", false));
    EXPECT_EQ(log.Errors(), std::vector<wxString>{"Error - Failed to open file:\n" + out.File("gone/map.maplist") +
                                                  "\nFolder " + out.File("gone") +
                                                  ": No such file or directory.\nNo file was written."});
    // After ClearDEM the profile is empty, so no file is made and nothing is logged.
    profile.ClearDEM();
    log.Clear();
    EXPECT_FALSE(profile.SaveProfileMap(out.File("empty.maplist"), tx, rx, diffraction, line, "A", "B", false));
    EXPECT_FALSE(TestSupport::Exists(out.File("empty.maplist")));
    EXPECT_TRUE(log.Messages().empty());
}
