// The data grid evaluates the declination once per grid point, row by row at one
// latitude; the single-site PFD file once per site. The model reuses what successive
// evaluations share, so the two patterns cost differently.
#include "geo/MagneticDeclination.h"

#include <benchmark/benchmark.h>

// A grid row: latitude, altitude and year fixed, the longitude steps by 0.01 degree.
static void BM_DeclinationGridRow(benchmark::State& state)
{
    CMagneticDeclination model;
    int column = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(model.GetDeclination(0.0, -33.5, 140.0 + 0.01 * (column % 2000), 2024.0));
        ++column;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DeclinationGridRow);

// Every evaluation at a new latitude and longitude: the whole expansion is recomputed.
static void BM_DeclinationNewPoint(benchmark::State& state)
{
    CMagneticDeclination model;
    int point = 0;
    for (auto _ : state) {
        const double lat = -43.0 + 0.001 * (point % 32000);
        const double lon = 113.0 + 0.0013 * (point % 31000);
        benchmark::DoNotOptimize(model.GetDeclination(0.1, lat, lon, 2024.0));
        ++point;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DeclinationNewPoint);

// Loading the built-in model: once per data grid and per single-site PFD file.
static void BM_DeclinationLoadModel(benchmark::State& state)
{
    for (auto _ : state)
        CMagneticDeclination::LoadModel();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DeclinationLoadModel);
