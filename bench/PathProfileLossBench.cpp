// The grid PFD computes one terrain profile and one clear-air loss per transmitter and grid
// point. The loss alone on a 50 km path of 500 points (the ITU-R topography, step 0.1 km),
// at the median and at 1 % (which adds the diffraction at the beta0 radius); then profile
// and loss together, the cost of one grid point and site, on the ITU-R topography (500
// points) and on 3 arc-second SRTM tiles (1000 points). Data generated once, tiles loaded
// before timing.
#include "propagation/PathProfile.h"

#include "geo/Geodesy.h"
#include "base/Platform.h"
#include "base/RunWarnings.h"
#include "TerrainFixtures.h"

#include <benchmark/benchmark.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <filesystem>
#include <string>

namespace {

class LossData {
public:
    LossData()
        : m_path(std::filesystem::temp_directory_path() / ("halvorix-bench-loss-" + std::to_string(wxGetProcessId())))
    {
        std::filesystem::create_directories(m_path);
        TerrainFixtures::WriteTopoFile(Path());
        TerrainFixtures::WriteClimateFile(Path());
        for (const char* tile : {"S34E150", "S34E151", "S33E150", "S33E151"})
            TerrainFixtures::WriteTile(Path(), tile, TerrainFixtures::CoarseTileSide);
    }
    ~LossData()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    wxString Path() const { return wxString(m_path.string()); }

private:
    std::filesystem::path m_path;
};

const LossData& Data()
{
    static const LossData data;
    return data;
}

constexpr double TxLat = -33.9;
constexpr double TxLon = 150.7;

struct Link {
    double rxLat;
    double rxLon;
};

Link FiftyKilometres()
{
    Link link;
    double back;
    VincentyDirect(TxLat, TxLon, 45.0, 50.0, link.rxLat, link.rxLon, back);
    return link;
}

// Points the program folder at the generated maps and selects the model; false (with the
// benchmark skipped) when it is not ready.
bool Prepare(benchmark::State& state, PathProfile& profile, DemKind kind)
{
    if (kind == DemKind::SRTM && !profile.SetSRTMFolder(Data().Path())) {
        state.SkipWithError("tile folder not usable");
        return false;
    }
    if (!profile.IsDEMReady(kind)) {
        state.SkipWithError("elevation model not ready");
        return false;
    }
    return true;
}

// Arg 0: the percentage of time.
void BM_CalcPathLoss50km(benchmark::State& state)
{
    // Set directly: the executable's own folder would need a toolkit application object.
    Platform::SetProgramFolder(Data().Path());
    // The benchmark folder holds no AusDEM library; its link message is not wanted here.
    wxLogNull quiet;
    PathProfile profile;
    if (!Prepare(state, profile, DemKind::ITUR))
        return;
    const Link link = FiftyKilometres();
    profile.CalcProfile(TxLat, TxLon, DemKind::ITUR, link.rxLat, link.rxLon, -999, -999);
    const double percent = static_cast<double>(state.range(0));
    RunWarnings run;
    for (auto _ : state)
        benchmark::DoNotOptimize(profile.CalcPathLoss(4.0, 30.0, 0.0, 30.0, 10.0, percent, &run));
    state.SetItemsProcessed(state.iterations());
    state.counters["points"] = static_cast<double>(profile.size());
    state.SetLabel(profile.Loss().lineOfSight ? "line of sight" : "trans-horizon");
}
BENCHMARK(BM_CalcPathLoss50km)->Arg(50)->Arg(1)->Unit(benchmark::kMicrosecond);

// Arg 0: the ITU-R topography (0) or SRTM tiles (1).
void BM_ProfileAndLoss50km(benchmark::State& state)
{
    const bool srtm = state.range(0) == 1;
    Platform::SetProgramFolder(Data().Path());
    wxLogNull quiet;
    PathProfile profile;
    const DemKind kind = srtm ? DemKind::SRTM : DemKind::ITUR;
    if (!Prepare(state, profile, kind))
        return;
    const Link link = FiftyKilometres();
    // Loads the tiles before timing.
    profile.CalcProfile(TxLat, TxLon, kind, link.rxLat, link.rxLon, -999, -999);
    RunWarnings run;
    for (auto _ : state) {
        profile.CalcProfile(TxLat, TxLon, kind, link.rxLat, link.rxLon, -999, -999);
        benchmark::DoNotOptimize(profile.CalcPathLoss(4.0, 30.0, 0.0, 30.0, 10.0, 1.0, &run));
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["points"] = static_cast<double>(profile.size());
    state.SetLabel(srtm ? "SRTM 1201 x 1201 tiles" : "ITU-R topography");
}
BENCHMARK(BM_ProfileAndLoss50km)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
