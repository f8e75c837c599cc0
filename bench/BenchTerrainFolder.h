// A temporary folder for the benchmarks that run on terrain: the ITU-R topography and
// climate files, SRTM tiles, and the program and per-user data folders pointed into it,
// so the runs' activity-log lines stay out of the user's folder. Removed with the object.
#pragma once

#include "base/Platform.h"
#include "propagation/PathProfile.h"
#include "TerrainFixtures.h"

#include <benchmark/benchmark.h>
#include <wx/utils.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <system_error>

class BenchTerrainFolder {
public:
    BenchTerrainFolder(const char* name, std::initializer_list<const char*> tiles,
                       const TerrainFixtures::LinearField& tileMetres = TerrainFixtures::DefaultTileField())
        : m_path(std::filesystem::temp_directory_path() /
                 ("halvorix-bench-" + std::string(name) + "-" + std::to_string(wxGetProcessId())))
    {
        std::filesystem::create_directories(m_path / "data");
        Platform::SetUserDataFolder(File("data"));
        Platform::SetProgramFolder(Folder());
        TerrainFixtures::WriteTopoFile(Folder());
        TerrainFixtures::WriteClimateFile(Folder());
        for (const char* tile : tiles)
            TerrainFixtures::WriteTile(Folder(), tile, TerrainFixtures::CoarseTileSide, tileMetres);
    }
    ~BenchTerrainFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    BenchTerrainFolder(const BenchTerrainFolder&) = delete;
    BenchTerrainFolder& operator=(const BenchTerrainFolder&) = delete;

    // Points profile at the folder's tiles and reads S34E150 and S34E151 once; false, with
    // the benchmark skipped, when the model is not ready.
    bool ReadyProfile(benchmark::State& state, PathProfile& profile) const
    {
        if (!profile.SetSRTMFolder(Folder()) || !profile.IsDEMReady(DemKind::SRTM)) {
            state.SkipWithError("tile folder not usable");
            return false;
        }
        for (double lon : {150.5, 151.5})
            profile.GetAltitude(-33.5, lon, DemKind::SRTM);
        return true;
    }

    wxString Folder() const { return wxString(m_path.string()); }
    wxString File(const char* name) const { return wxString((m_path / name).string()); }

private:
    std::filesystem::path m_path;
};
