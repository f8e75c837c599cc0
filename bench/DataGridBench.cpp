// The data grid of the Data Map Grid page runs on the main thread and blocks the window
// until its file is written, so its cost per cell is what the user waits for. Two grids of
// 400 x 400 cells:
//   BM_DataGridAltitude: terrain heights over four synthetic 3 arc-second SRTM tiles
//     (0.005 degree steps, about two degrees square), the tiles read before timing;
//   BM_DataGridDeclination: the magnetic declination over Australia (0.1 degree steps),
//     the model loaded afresh each run as the command does.
// BM_DataGridFile writes the altitude grid's file. Reported per cell. Data are generated
// once, outside the timed loops.
#include "BenchTerrainFolder.h"
#include "BenchToolkit.h"
#include "geo/MapArray.h"
#include "mainframe/DataGridFile.h"
#include "mainframe/DataGridFiller.h"
#include "mainframe/DataGridGeometry.h"
#include "propagation/PathProfile.h"

#include <benchmark/benchmark.h>
#include <wx/log.h>

#include <cstdint>
#include <string>

namespace {

constexpr int GridSide = 400;

const BenchTerrainFolder& Data()
{
    BenchToolkit::Start();
    static const BenchTerrainFolder data("datagrid", {"S34E150", "S34E151", "S35E150", "S35E151"},
                                         {100.0, 1.0, 2.0});
    return data;
}

void PerCell(benchmark::State& state)
{
    const double cells = static_cast<double>(GridSide) * GridSide;
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * cells));
    state.counters["per_cell"] =
        benchmark::Counter(cells, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The altitude grid: from -33.0025, 150.0025 south and east in 0.005 degree steps.
const DataGridGeometry AltitudeBox(-33.0025, 150.0025, -33.0025 - 399 * 0.005, 150.0025 + 399 * 0.005, 0.005, 0.005);

} // namespace

static void BM_DataGridAltitude(benchmark::State& state)
{
    const BenchTerrainFolder& data = Data();
    // The bench folder holds no AusDEM library; its link message is not wanted here.
    wxLogNull quiet;
    PathProfile profile;
    if (!data.ReadyProfile(state, profile))
        return;
    DataGridFiller filler;
    filler.Source = DataGridSource::AltitudeAMSL;
    filler.Profile = &profile;
    filler.HeightKind = DemKind::SRTM;
    MapArray grid = AltitudeBox.MakeGrid();
    // Every tile read once before timing.
    filler.Fill(grid);
    for (auto _ : state) {
        filler.Fill(grid);
        benchmark::DoNotOptimize(grid.Data[GridSide - 1][GridSide - 1]);
    }
    if (grid.Data[GridSide - 1][GridSide - 1] <= -999)
        state.SkipWithError("no height in the last cell");
    PerCell(state);
}
BENCHMARK(BM_DataGridAltitude)->Unit(benchmark::kMillisecond);

static void BM_DataGridDeclination(benchmark::State& state)
{
    Data();
    const DataGridGeometry box(-5, 110, -5 - 399 * 0.1, 110 + 399 * 0.1, 0.1, 0.1);
    DataGridFiller filler;
    filler.Source = DataGridSource::MagneticDeclination;
    filler.Epoch = 2025;
    MapArray grid = box.MakeGrid();
    for (auto _ : state) {
        filler.Fill(grid);
        benchmark::DoNotOptimize(grid.Data[GridSide - 1][GridSide - 1]);
    }
    PerCell(state);
}
BENCHMARK(BM_DataGridDeclination)->Unit(benchmark::kMillisecond);

static void BM_DataGridFile(benchmark::State& state)
{
    const BenchTerrainFolder& data = Data();
    wxLogNull quiet;
    PathProfile profile;
    if (!data.ReadyProfile(state, profile))
        return;
    DataGridFiller filler;
    filler.Profile = &profile;
    filler.HeightKind = DemKind::SRTM;
    MapArray grid = AltitudeBox.MakeGrid();
    filler.Fill(grid);
    const wxString path = data.File("grid.warray");
    for (auto _ : state) {
        if (DataGridFile::Write(grid, path, "DEM Altitude AMSL (m)", 2) != DataGridFile::Result::Written) {
            state.SkipWithError("file not written");
            return;
        }
    }
    PerCell(state);
}
BENCHMARK(BM_DataGridFile)->Unit(benchmark::kMillisecond);
