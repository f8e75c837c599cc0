// The single-site PFD run, which computes on the main thread (and on every processor) and
// blocks the window while it does: an extraction of 2 000 transmitters (1 000 sites of two
// assignments each, omni and directional, 400 MHz to 8 GHz) scattered up to some 45 km
// around a receive site, over synthetic 3 arc-second SRTM tiles. Three measures, reported
// per transmitter:
//   BM_SitePFDCalculation: CalcListPFD over the list sorted by location, as the run does
//     (one profile and one clear-air loss per site, the co-sited assignments sharing them);
//   BM_SitePFDRegister/threads: CalcListPFD over a register-wide extraction (327,000
//     transmitters, each at a site of its own on the two tiles, up to some 100 km from
//     the site) on one and on all (0) threads; speedup is the one-thread time over this
//     one, busy the processors kept busy on average (processor time over wall time);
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

#include <chrono>
#include <string>

#if defined(__linux__)
#include <sys/resource.h>
#endif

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

constexpr int RegisterTransmitters = 327000;

// A register-wide extraction's count of transmitters over the two tiles, each at a site of
// its own, sorted by location.
AssignList RegisterWide()
{
    BenchTransmitters::Scatter scatter(20261216ULL);
    AssignList list;
    for (int i = 0; i < RegisterTransmitters; ++i) {
        Assignment a;
        a.access_id = i + 1;
        a.mode = "T";
        a.latitude = -33.05 - 0.90 * scatter.Next();
        a.longitude = 150.05 + 1.90 * scatter.Next();
        a.location = "Bench Site";
        a.freq_ass = (0.4 + 7.6 * scatter.Next()) * 1e9;
        a.emission = "10M0G7W";
        a.emission_bandwidth = 10e6;
        a.ant_hgt = 10 + 40 * scatter.Next();
        BenchTransmitters::SetAntenna(a, i % 3 == 1, scatter);
        list.push_back(a);
    }
    list.sort(CompareByLocation);
    return list;
}

// The processor time the whole process has used so far, seconds; 0 where the system tells
// none.
double ProcessCpuSeconds()
{
#if defined(__linux__)
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
#else
    return 0.0;
#endif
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

static void BM_SitePFDRegister(benchmark::State& state)
{
    const BenchTerrainFolder& data = Data();
    wxLogNull quiet;
    PathProfile profile;
    if (!data.ReadyProfile(state, profile))
        return;
    static const AssignList registerWide = RegisterWide();
    PFDCalcs calcs = Calcs(profile);
    calcs.Threads = static_cast<int>(state.range(0));
    double totalSeconds = 0.0;
    double cpuSeconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        AssignList list = registerWide;
        state.ResumeTiming();
        const double cpuStart = ProcessCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(calcs.CalcListPFD(list, PfdResultType::PowerSum, 0, RxLat, RxLon));
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpuSeconds += ProcessCpuSeconds() - cpuStart;
        state.SetIterationTime(seconds);
        totalSeconds += seconds;
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * RegisterTransmitters);
    state.counters["per_transmitter"] = benchmark::Counter(
        RegisterTransmitters, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    // Registered in this order, the one-thread run comes first.
    static double oneThreadSeconds = 0.0;
    const double perRun = totalSeconds / static_cast<double>(state.iterations());
    if (state.range(0) == 1)
        oneThreadSeconds = perRun;
    if (oneThreadSeconds > 0.0)
        state.counters["speedup"] = oneThreadSeconds / perRun;
    state.counters["busy"] = totalSeconds > 0.0 ? cpuSeconds / totalSeconds : 0.0;
}
BENCHMARK(BM_SitePFDRegister)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseManualTime();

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
