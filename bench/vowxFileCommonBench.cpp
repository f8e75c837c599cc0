// CSV fields are popped once per field of every register row (millions of rows), so the
// cost per row matters; the lines are shaped like rows of the register's device table.
#include "base/vowxFileCommon.h"

#include <benchmark/benchmark.h>

#include <wx/string.h>

namespace {

const wxString DeviceRow =
    "1234567,\"Site Name, Mount Example\",T,Land Mobile,Base,\"AB12CD\",462.3125,12500,16K0F3E,"
    "10.5,dBW,-33.856784,151.215297,45,\"Antenna \"\"X\"\" Model\",7.5,360,V,,,2024-05-01,0";

} // namespace

static void BM_PopCSVFieldRow(benchmark::State& state)
{
    for (auto _ : state) {
        wxString text = DeviceRow;
        while (!text.empty())
            benchmark::DoNotOptimize(voFileCommon::PopCSVField(text, ','));
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(DeviceRow.length()));
}
BENCHMARK(BM_PopCSVFieldRow);

static void BM_SplitCSVLineRow(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(voFileCommon::SplitCSVLine(DeviceRow, ','));
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(DeviceRow.length()));
}
BENCHMARK(BM_SplitCSVLineRow);

static void BM_PopIntegerRow(benchmark::State& state)
{
    const wxString numbers = "1234567,462,12500,-33,151,45,7,360,2024,5,1,0,99,100000,-1";
    for (auto _ : state) {
        wxString text = numbers;
        while (!text.empty())
            benchmark::DoNotOptimize(voFileCommon::PopInteger(text));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PopIntegerRow);
