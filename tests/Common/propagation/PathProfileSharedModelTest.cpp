// Profiles that share another profile's elevation model (PathProfile::ShareModelOf), as the
// grid PFD's computing threads use them: the same profiles and losses as the model's own
// on every kind of model, the model left as it was, and several threads at once.
#include "propagation/PathProfile.h"

#include "AusDemFixtures.h"
#include "AusDemProgramFolder.h"
#include "FailingAllocations.h"
#include "TerrainFixtures.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

using TerrainFixtures::CoarseTileSide;
using TestSupport::TempDir;

namespace {

struct Path {
    double txLat, txLon, rxLat, rxLon;
    double txGround = HeightNoData; // looked up on the model
    double rxGround = HeightNoData;
};

// Paths over the data below, some across tile edges, one with its ends given.
const Path Paths[] = {
    {-33.45, 151.30, -33.60, 151.60},
    {-33.20, 150.70, -34.40, 151.80},
    {-34.70, 151.90, -33.10, 150.20},
    {-33.90, 150.95, -33.91, 151.05, 12.0, 34.0},
};

class PathProfileSharedModel : public testing::Test {
protected:
    static void SetUpTestSuite() { TerrainFixtures::LoadGlobalMaps(); }

    void SetUp() override
    {
        for (const char* tile : {"S34E150", "S34E151", "S35E150", "S35E151"})
            TerrainFixtures::WriteTile(m_tiles.Path(), tile, CoarseTileSide);
        m_contours = TerrainFixtures::WriteFixtureFile(m_dir.Path(), "contours.maplist",
                                                       "W\n-33.0,150.5,100\n-35.0,150.6,100\n\n"
                                                       "-33.0,151.0,250\n-35.0,151.1,250\n\n"
                                                       "-33.0,151.5,80\n-35.0,151.4,80\n");
        const AusDemFixtures::GridShape shape{41, 41, -33.0, 150.0, 0.05, 0.05};
        AusDemFixtures::WriteGridFile(m_ausdem.Path(), AusDemFixtures::GridBytes(shape, [](double lat, double lon) {
                                          return 300.0 * (lon - 150.0) - 100.0 * (lat + 33.0);
                                      }));
    }

    // Loads the model of kind into profile; false when it is not ready.
    bool Load(PathProfile& profile, DemKind kind)
    {
        profile.ClearDEM();
        switch (kind) {
        case DemKind::ITUR:
            break;
        case DemKind::AusDEM:
            profile.LoadDEM(m_ausdem.Path());
            break;
        case DemKind::SRTM:
            profile.SetSRTMFolder(m_tiles.Path());
            break;
        case DemKind::Contours:
            profile.LoadContourFile(m_contours);
            break;
        }
        return profile.IsDEMReady(kind);
    }

    AusDemProgramFolder m_program{HALVORIX_ESHEIGHT_FILE};
    TempDir m_dir;
    TempDir m_tiles;
    TempDir m_ausdem;
    wxString m_contours;
};

// A profile and its loss, as compared between profiles.
struct Built {
    std::vector<PathPoint> points;
    double loss = 0;
};

Built Build(PathProfile& profile, DemKind kind, const Path& path)
{
    profile.CalcProfile(path.txLat, path.txLon, kind, path.rxLat, path.rxLon, path.txGround, path.rxGround);
    Built built;
    built.loss = profile.CalcPathLoss(2.0, 20.0, 10.0, 30.0, 10.0, 1.0);
    built.points.assign(profile.begin(), profile.end());
    return built;
}

void ExpectSame(const Built& a, const Built& b)
{
    EXPECT_EQ(a.loss, b.loss);
    ASSERT_EQ(a.points.size(), b.points.size());
    for (size_t i = 0; i < a.points.size(); ++i) {
        const PathPoint& p = a.points[i];
        const PathPoint& q = b.points[i];
        if (p.latitude != q.latitude || p.longitude != q.longitude || p.distance != q.distance ||
            p.modelHeight != q.modelHeight || p.height != q.height || p.zone != q.zone) {
            ADD_FAILURE() << "point " << i << " differs";
            return;
        }
    }
}

const DemKind Kinds[] = {DemKind::ITUR, DemKind::AusDEM, DemKind::SRTM, DemKind::Contours};

} // namespace

TEST_F(PathProfileSharedModel, SameProfilesAndLossesAsTheModelOnEveryKind)
{
    for (const DemKind kind : Kinds) {
        SCOPED_TRACE(DemKindCodes[static_cast<int>(kind)]);
        PathProfile model;
        ASSERT_TRUE(Load(model, kind));
        model.SetStep(kind == DemKind::SRTM ? -999 : 0.2);
        {
            PathProfile shared(PathProfile::ShareModelOf{model});
            EXPECT_EQ(shared.GetDemKind(), kind);
            EXPECT_TRUE(shared.IsDEMReady(kind));
            EXPECT_EQ(shared.GetStep(), model.GetStep());
            EXPECT_TRUE(shared.empty());
            for (const Path& path : Paths) {
                SCOPED_TRACE(testing::Message() << path.txLat << ", " << path.txLon);
                const Built own = Build(model, kind, path);
                EXPECT_GE(own.points.size(), 2u);
                ExpectSame(Build(shared, kind, path), own);
            }
            // Letting go of the model, as a computing thread's profile does at its end.
            shared.ClearDEM();
            EXPECT_EQ(shared.GetDemKind(), DemKind::ITUR);
        }
        // The model is as it was: the AusDEM data still open, the tiles and map in place.
        EXPECT_TRUE(model.IsDEMReady(kind));
        const Built again = Build(model, kind, Paths[1]);
        PathProfile fresh;
        ASSERT_TRUE(Load(fresh, kind));
        fresh.SetStep(model.GetStep());
        ExpectSame(Build(fresh, kind, Paths[1]), again);
    }
}

TEST_F(PathProfileSharedModel, SeveralThreadsAtOnce)
{
    // The tiles are loaded by whichever thread needs one first, and AusDEM is called by one
    // thread at a time; every thread builds what the model builds alone.
    for (const DemKind kind : {DemKind::SRTM, DemKind::AusDEM, DemKind::Contours}) {
        SCOPED_TRACE(DemKindCodes[static_cast<int>(kind)]);
        PathProfile model;
        ASSERT_TRUE(Load(model, kind));
        std::vector<std::unique_ptr<PathProfile>> profiles;
        for (int t = 0; t < 4; ++t)
            profiles.push_back(std::make_unique<PathProfile>(PathProfile::ShareModelOf{model}));
        std::vector<std::vector<Built>> results(profiles.size());
        std::vector<std::thread> threads;
        for (size_t t = 0; t < profiles.size(); ++t) {
            threads.emplace_back([&, t] {
                for (size_t k = 0; k < std::size(Paths); ++k)
                    results[t].push_back(Build(*profiles[t], kind, Paths[(k + t) % std::size(Paths)]));
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        profiles.clear();
        for (size_t k = 0; k < std::size(Paths); ++k) {
            SCOPED_TRACE(testing::Message() << "path " << k);
            const Built own = Build(model, kind, Paths[k]);
            for (size_t t = 0; t < results.size(); ++t)
                ExpectSame(results[t][(k + std::size(Paths) - t) % std::size(Paths)], own);
        }
    }
}

// Clearing the model and letting a profile go allocate nothing, on a model of every kind,
// loaded and used: a computing thread's profile is let go while memory may be short, where
// an allocation ends the program. ClearDEM made a new contour map and tile store: the last
// allocations of a single-site run's calling thread ended it.
TEST_F(PathProfileSharedModel, ClearingAndLettingGoAllocateNothing)
{
    using TestSupport::FailingAllocations;
    for (const DemKind kind : Kinds) {
        for (const bool shared : {false, true}) {
            for (const bool letGo : {false, true}) {
                SCOPED_TRACE(std::string(DemKindCodes[static_cast<int>(kind)]) + (shared ? ", shared" : ", own") +
                             (letGo ? ", let go" : ", cleared"));
                auto model = std::make_unique<PathProfile>();
                ASSERT_TRUE(Load(*model, kind));
                std::unique_ptr<PathProfile> sharing;
                if (shared)
                    sharing = std::make_unique<PathProfile>(PathProfile::ShareModelOf{*model});
                std::unique_ptr<PathProfile>& profile = shared ? sharing : model;
                Build(*profile, kind, Paths[0]);
                const auto clear = [&](const FailingAllocations::Arm& arm) {
                    arm();
                    letGo ? profile.reset() : profile->ClearDEM();
                };
                EXPECT_EQ(FailingAllocations::CountIn(clear, FailingAllocations::Counted::ThisThread, 0), 0);
            }
        }
    }
}
