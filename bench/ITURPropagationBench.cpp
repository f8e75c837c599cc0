// The gas functions run several times per path loss, and the antenna pattern once per
// transmitter, for every transmitter at every point of a grid PFD run.
#include "propagation/ITURPropagation.h"

#include <benchmark/benchmark.h>

static void BM_SpecAttenuationDryAir(benchmark::State& state)
{
    double f = 4.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ITURPropagation::SpecAttenuationDryAir(288.15, 1013.25, f, 7.5));
        f = f < 80.0 ? f + 0.37 : 4.0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SpecAttenuationDryAir);

static void BM_SpecAttenuationWaterVapour(benchmark::State& state)
{
    double f = 4.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ITURPropagation::SpecAttenuationWaterVapour(288.15, 1013.25, f, 7.5));
        f = f < 80.0 ? f + 0.37 : 4.0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SpecAttenuationWaterVapour);

// Off-axis angles sweep every region of a 1.8 m dish at 7.5 GHz.
static void BM_OffAxisGain(benchmark::State& state)
{
    double phi = 0.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ITURPropagation::OffAxisGain(phi, 1.8, 40.5, 7.5));
        phi = phi < 180.0 ? phi + 0.731 : 0.0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OffAxisGain);
