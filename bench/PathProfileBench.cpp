// A grid PFD run builds one terrain profile per transmitter and grid point, so the cost of
// one profile bounds the whole run. One 50 km path on the full-size ITU-R topography (500
// samples) and on 3 arc-second SRTM tiles (1000 samples, across two tiles), data generated
// once and the tiles loaded before timing.
#include "propagation/PathProfile.h"

#include "geo/Geodesy.h"
#include "base/Platform.h"
#include "TerrainFixtures.h"

#include <benchmark/benchmark.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <filesystem>
#include <string>

namespace {

class ProfileData {
public:
    ProfileData()
        : m_path(std::filesystem::temp_directory_path() / ("halvorix-bench-profile-" + std::to_string(wxGetProcessId())))
    {
        std::filesystem::create_directories(m_path);
        TerrainFixtures::WriteTopoFile(Path());
        TerrainFixtures::WriteClimateFile(Path());
        for (const char* tile : {"S34E150", "S34E151", "S33E150", "S33E151"})
            TerrainFixtures::WriteTile(Path(), tile, TerrainFixtures::CoarseTileSide);
    }
    ~ProfileData()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    wxString Path() const { return wxString(m_path.string()); }

private:
    std::filesystem::path m_path;
};

const ProfileData& Data()
{
    static const ProfileData data;
    return data;
}

// Arg 0: the ITU-R topography; arg 1: SRTM tiles.
void BM_CalcProfile50km(benchmark::State& state)
{
    const bool srtm = state.range(0) == 1;
    // The ITU-R maps are read from the program folder. (Set directly: the executable's own
    // folder would need a toolkit application object.)
    Platform::SetProgramFolder(Data().Path());
    // The benchmark folder holds no AusDEM library; its link message is not wanted here.
    wxLogNull quiet;
    PathProfile profile;
    const DemKind kind = srtm ? DemKind::SRTM : DemKind::ITUR;
    if (srtm && !profile.SetSRTMFolder(Data().Path())) {
        state.SkipWithError("tile folder not usable");
        return;
    }
    if (!profile.IsDEMReady(kind)) {
        state.SkipWithError("elevation model not ready");
        return;
    }
    const double txLat = -33.9;
    const double txLon = 150.7;
    double rxLat;
    double rxLon;
    double back;
    VincentyDirect(txLat, txLon, 45.0, 50.0, rxLat, rxLon, back);
    // Loads the tiles before timing.
    profile.CalcProfile(txLat, txLon, kind, rxLat, rxLon, -999, -999);
    for (auto _ : state) {
        profile.CalcProfile(txLat, txLon, kind, rxLat, rxLon, -999, -999);
        benchmark::DoNotOptimize(profile.data());
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["samples"] = static_cast<double>(profile.size());
    state.SetLabel(srtm ? "SRTM 1201 x 1201 tiles" : "ITU-R topography");
}
BENCHMARK(BM_CalcProfile50km)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
