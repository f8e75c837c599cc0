// Every terrain profile asks one height per sample (up to 500 per path, every 50 m on
// SRTM), and a grid PFD run builds a profile per transmitter and grid point, so the cost
// of one height query matters. Full-size data: the whole ITU-R topography and full SRTM
// tiles, generated once outside the timed loops.
#include "earth/HGTList.h"
#include "earth/ITURTopo.h"
#include "TerrainFixtures.h"

#include <benchmark/benchmark.h>
#include <wx/utils.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

struct Point {
    double lat;
    double lon;
};

// A scratch folder holding the generated files for the whole run.
class DataFolder {
public:
    DataFolder()
        : m_path(std::filesystem::temp_directory_path() / ("halvorix-bench-" + std::to_string(wxGetProcessId())))
    {
        std::filesystem::create_directories(m_path);
        TerrainFixtures::WriteTopoFile(Path());
        TerrainFixtures::WriteTile(Path(), "S34E151", TerrainFixtures::CoarseTileSide);
        TerrainFixtures::WriteTile(Path(), "S35E151", TerrainFixtures::FineTileSide);
    }
    ~DataFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    wxString Path() const { return wxString(m_path.string()); }

private:
    std::filesystem::path m_path;
};

const DataFolder& Data()
{
    static const DataFolder folder;
    return folder;
}

// Points spread at random over a one-degree square, so neither the branch predictor nor
// one cache line answers every query.
std::vector<Point> PointsIn(double southLat, double westLon)
{
    std::mt19937 random(12345);
    std::uniform_real_distribution<double> offset(0.0, 1.0);
    std::vector<Point> points(4096);
    for (Point& p : points)
        p = {southLat + offset(random), westLon + offset(random)};
    return points;
}

void BM_ITURTopoHeightAt(benchmark::State& state)
{
    TerrainFixtures::ScopedProgramFolder program(Data().Path());
    ITURTopo topo;
    if (!topo.LoadTopo()) {
        state.SkipWithError("topography not loaded");
        return;
    }
    const std::vector<Point> points = PointsIn(-34.0, 151.0);
    size_t i = 0;
    for (auto _ : state) {
        const Point& p = points[i++ & 4095];
        benchmark::DoNotOptimize(topo.HeightAt(p.lat, p.lon));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ITURTopoHeightAt);

// Arg 0: a 3 arc-second tile (1201 x 1201); arg 1: a 1 arc-second tile (3601 x 3601).
// The tile is loaded before timing; every timed query hits the cached tile.
void BM_HGTListGetAltitude(benchmark::State& state)
{
    const bool fine = state.range(0) == 1;
    HGTList tiles;
    tiles.SetFolder(Data().Path());
    const std::vector<Point> points = PointsIn(fine ? -35.0 : -34.0, 151.0);
    if (tiles.GetAltitude(points[0].lat, points[0].lon) == HGTList::TileAbsent) {
        state.SkipWithError("tile not loaded");
        return;
    }
    size_t i = 0;
    for (auto _ : state) {
        const Point& p = points[i++ & 4095];
        benchmark::DoNotOptimize(tiles.GetAltitude(p.lat, p.lon));
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(fine ? "1 arc-second tile" : "3 arc-second tile");
}
BENCHMARK(BM_HGTListGetAltitude)->Arg(0)->Arg(1);

} // namespace
