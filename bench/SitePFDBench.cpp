// The single-site PFD run, which computes on the main thread and blocks the window while it
// does: an extraction of 2 000 transmitters (1 000 sites of two assignments each, omni and
// directional, 400 MHz to 8 GHz) scattered up to some 45 km around a receive site, over
// synthetic 3 arc-second SRTM tiles. Two measures, reported per transmitter:
//   BM_SitePFDCalculation: CalcListPFD over the list sorted by location, as the run does
//     (one profile and one clear-air loss per site, the co-sited assignments sharing them);
//   BM_SitePFDFile: the single-site PFD file written for the computed list (declination,
//     rows, parameter lines, byte-order mark, CR LF).
// Data are generated once, outside the timed loops; the tiles are read before timing.
#include "BenchTerrainFolder.h"
#include "BenchToolkit.h"
#include "BenchTransmitters.h"
#include "assignments/AssignList.h"
#include "pfd/PFDCalcs.h"
#include "pfd/SitePFDFile.h"

#include <benchmark/benchmark.h>
#include <wx/log.h>

#include <string>

namespace {

constexpr int SiteCount = 1000;
constexpr int TransmitterCount = 2 * SiteCount;
constexpr double RxLat = -33.50;
constexpr double RxLon = 151.00;

AssignList Transmitters()
{
    BenchTransmitters::Scatter scatter(20261215ULL);
    AssignList list;
    for (int s = 0; s < SiteCount; ++s) {
        const double lat = RxLat - 0.40 + 0.80 * scatter.Next();
        const double lon = RxLon - 0.40 + 0.80 * scatter.Next();
        for (int k = 0; k < 2; ++k) {
            Assignment a;
            a.access_id = 10 * s + k;
            a.mode = "T";
            a.latitude = lat;
            a.longitude = lon;
            a.location = "Bench Site " + std::to_string(s);
            a.licensee = "Bench Licensee";
            a.freq_ass = (0.4 + 7.6 * scatter.Next()) * 1e9;
            a.emission = "10M0G7W";
            a.emission_bandwidth = 10e6;
            a.ant_hgt = 10 + 40 * scatter.Next();
            BenchTransmitters::SetAntenna(a, k == 1, scatter);
            list.push_back(a);
        }
    }
    list.sort(CompareByLocation);
    return list;
}

const BenchTerrainFolder& Data()
{
    BenchToolkit::Start();
    static const BenchTerrainFolder data("sitepfd", {"S34E150", "S34E151"});
    return data;
}

PFDCalcs Calcs(PathProfile& profile)
{
    PFDCalcs calcs;
    calcs.Ant = 10;
    calcs.Percent = 1;
    calcs.ProfileDem = DemKind::SRTM;
    calcs.Profile = &profile;
    return calcs;
}

void Counters(benchmark::State& state)
{
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * TransmitterCount);
    // Seconds per transmitter, shown with SI prefixes (ms, us).
    state.counters["per_transmitter"] = benchmark::Counter(
        TransmitterCount, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace

static void BM_SitePFDCalculation(benchmark::State& state)
{
    const BenchTerrainFolder& data = Data();
    // The bench folder holds no AusDEM library; its link message is not wanted here.
    wxLogNull quiet;
    PathProfile profile;
    if (!data.ReadyProfile(state, profile))
        return;
    AssignList list = Transmitters();
    const PFDCalcs calcs = Calcs(profile);
    if (calcs.CalcListPFD(list, PfdResultType::PowerSum, 0, RxLat, RxLon) <= NoPFD) {
        state.SkipWithError("no PFD computed");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(calcs.CalcListPFD(list, PfdResultType::PowerSum, 0, RxLat, RxLon));
    Counters(state);
}
BENCHMARK(BM_SitePFDCalculation)->Iterations(3)->Unit(benchmark::kMillisecond);

static void BM_SitePFDFile(benchmark::State& state)
{
    const BenchTerrainFolder& data = Data();
    wxLogNull quiet;
    PathProfile profile;
    if (!data.ReadyProfile(state, profile))
        return;
    AssignList list = Transmitters();
    const double combined = Calcs(profile).CalcListPFD(list, PfdResultType::PowerSum, 0, RxLat, RxLon);
    if (combined <= NoPFD) {
        state.SkipWithError("no PFD computed");
        return;
    }
    SitePFDFile file;
    file.Ant = 10;
    file.Percent = 1;
    file.Model = DemKind::SRTM;
    file.Type = PfdResultType::PowerSum;
    const SitePFDFile::ReceiveSite site{RxLat, RxLon, 0, "Bench Receive Site"};
    for (auto _ : state) {
        if (!file.Write(site, combined, list, data.File("sites.extraction.csv"), data.File("site.pfd.csv"))) {
            state.SkipWithError("file not written");
            return;
        }
    }
    Counters(state);
}
BENCHMARK(BM_SitePFDFile)->Unit(benchmark::kMillisecond);
