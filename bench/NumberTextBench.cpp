// Number text is formatted and parsed once per field of every register row and output
// line, so its cost per call matters.
#include "base/Maths.h"
#include "base/NumberText.h"

#include <benchmark/benchmark.h>

#include <string>

static void BM_FormatDecimals(benchmark::State& state)
{
    double value = -33.856784;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FormatDecimals(value, 6));
        value += 1e-6;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormatDecimals);

static void BM_ParseDecimal(benchmark::State& state)
{
    const std::string text = "151.215297";
    double value = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ParseDecimal(std::string_view(text), value));
        benchmark::DoNotOptimize(value);
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseDecimal);
