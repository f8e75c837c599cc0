// One computing thread's part of a grid PFD run: a point computed into its cell and handed
// back as done, or, stopped within its transmitters, abandoned with its cell untouched.
#include "pfd/GridPointCalculator.h"

#include "AusDemProgramFolder.h"
#include "geo/MapArray.h"
#include "PFDFixtures.h"
#include "pfd/GridPointQueue.h"
#include "TerrainFixtures.h"
#include "TestSupport.h"
#include "workers/ThreadLogBuffer.h"

#include <gtest/gtest.h>

#include <vector>

TEST(GridPointCalculator, AStopWithinAPointAbandonsIt)
{
    TestSupport::ScopedUserDataFolder data;
    AusDemProgramFolder program{HALVORIX_ESHEIGHT_FILE};
    PFDFixtures::LoadFlatSeaMaps();
    TestSupport::TempDir tiles;
    TerrainFixtures::WriteTile(tiles.Path(), "S34E151", TerrainFixtures::CoarseTileSide);
    PathProfile profile;
    const PFDCalcs calcs = PFDFixtures::SRTMGridCalcs(profile, tiles.Path());
    constexpr size_t Transmitters = 100;
    AssignList transmitters;
    transmitters.assign(Transmitters, PFDFixtures::Transmitter(-33.45, 151.30));
    AssignList reference = transmitters;
    const double expected = calcs.CalcListPFD(reference, PfdResultType::Largest, HeightNoData, -33.40, 151.40);

    const struct {
        const char* name;
        size_t stopAt; // the transmitters done when goOn first says stop; 0: never
        bool computed;
    } cases[] = {
        {"never stopped", 0, true},
        {"after the first transmitter", 1, false},
        {"half way", 50, false},
        {"before the last transmitter", Transmitters - 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MapArray grid(2, 1);
        grid.TopLat = grid.BotLat = -33.40;
        grid.LeftLon = 151.40;
        grid.RightLon = 151.45;
        grid.LatStep = grid.LonStep = 0.05;
        GridPointQueue queue(2);
        GridPointCalculator calculator(calcs, transmitters, PfdResultType::Largest, grid, queue);
        ThreadLogBuffer log;
        ASSERT_EQ(queue.Take(), 0);
        std::vector<size_t> asked;
        const bool computed = calculator.Compute(0, log, [&](size_t done) {
            asked.push_back(done);
            return done != c.stopAt;
        });
        EXPECT_EQ(computed, c.computed);
        // Asked after every transmitter but the last, until the stop: no transmitter after
        // the stop was computed.
        const size_t questions = c.stopAt > 0 ? c.stopAt : Transmitters - 1;
        ASSERT_EQ(asked.size(), questions);
        for (size_t i = 0; i < asked.size(); ++i)
            EXPECT_EQ(asked[i], i + 1);
        if (c.computed) {
            EXPECT_EQ(grid.Data[0][0], expected);
            EXPECT_EQ(queue.TakeDone(), std::vector<int>{0});
            EXPECT_EQ(queue.FirstAbandoned(), -1);
        } else {
            EXPECT_EQ(grid.Data[0][0], -999.0);
            EXPECT_TRUE(queue.TakeDone().empty());
            EXPECT_EQ(queue.FirstAbandoned(), 0);
        }
        EXPECT_EQ(grid.Data[1][0], -999.0);
    }
}
