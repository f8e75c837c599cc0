// The single-site PFD run, which computes on the main thread (and on every processor) and
// blocks the window while it does: an extraction of 2 000 transmitters (1 000 sites of two
// assignments each, omni and directional, 400 MHz to 8 GHz) scattered up to some 45 km
// around a receive site, over synthetic 3 arc-second SRTM tiles. Measures, reported per
// transmitter:
//   BM_SitePFDCalculation: CalcListPFD over the list sorted by location, as the run does
//     (one profile and one clear-air loss per site, the co-sited assignments sharing them);
//   BM_SitePFDRegister/threads: CalcListPFD over a register-wide extraction (327,000
//     transmitters, each at a site of its own on the two tiles, up to some 100 km from
//     the site) on one and on all (0) threads; speedup is the one-thread time over this
//     one, busy the processors kept busy on average (processor time over wall time);
//   BM_SitePFDFile: the single-site PFD file written for the computed list (declination,
//     rows, parameter lines, byte-order mark, CR LF);
//   BM_SitePFDRegisterFile and BM_SitePFDOrder: the file of a register-wide run, and the
//     ordering of its list once read, on the extraction HALVORIX_BENCH_EXTRACTION names (or
//     the generated one of 327,000 transmitters); the ordering also by the list's own sort,
//     which the run used before.
// Data are generated once, outside the timed loops; the tiles are read before timing.
#include "BenchMemory.h"
#include "BenchTerrainFolder.h"
#include "BenchThreads.h"
#include "BenchToolkit.h"
#include "BenchTransmitters.h"
#include "assignments/AssignList.h"
#include "pfd/PFDCalcs.h"
#include "pfd/SitePFDFile.h"

#include <benchmark/benchmark.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <algorithm>
#include <chrono>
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
            list.push_back(BenchTransmitters::Transmitter(10 * s + k, lat, lon, k == 1, scatter));
            list.back().location = "Bench Site " + std::to_string(s);
            list.back().licensee = "Bench Licensee";
        }
    }
    list.sort(CompareByLocation);
    return list;
}

// A register-wide extraction's transmitters over the two tiles, as read: not yet sorted.
AssignList RegisterWide()
{
    const std::vector<Assignment> records = BenchTransmitters::RegisterWide(20261216ULL);
    AssignList list;
    list.assign(records.begin(), records.end());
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

// The file's settings, as Calcs computes.
SitePFDFile File()
{
    SitePFDFile file;
    file.Ant = 10;
    file.Percent = 1;
    file.Model = DemKind::SRTM;
    file.Type = PfdResultType::PowerSum;
    return file;
}

const SitePFDFile::ReceiveSite Site{RxLat, RxLon, 0, "Bench Receive Site"};

void Counters(benchmark::State& state)
{
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * TransmitterCount);
    // Seconds per transmitter, shown with SI prefixes (ms, us).
    state.counters["per_transmitter"] = benchmark::Counter(
        TransmitterCount, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The extraction HALVORIX_BENCH_EXTRACTION names, as read, or the generated one.
AssignList RegisterWideAsRead()
{
    const wxString named = BenchTransmitters::NamedExtraction();
    if (named.empty())
        return RegisterWide();
    AssignList list;
    list.LoadFromFile(named);
    return list;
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
    static const AssignList registerWide = [] {
        AssignList list = RegisterWide();
        list.SortByLocation();
        return list;
    }();
    PFDCalcs calcs = Calcs(profile);
    calcs.Threads = static_cast<int>(state.range(0));
    double totalSeconds = 0.0;
    double cpuSeconds = 0.0;
    for (auto _ : state) {
        // Outside the time measured, which starts below.
        AssignList list = registerWide;
        const double cpuStart = BenchThreads::ProcessCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(calcs.CalcListPFD(list, PfdResultType::PowerSum, 0, RxLat, RxLon));
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpuSeconds += BenchThreads::ProcessCpuSeconds() - cpuStart;
        state.SetIterationTime(seconds);
        totalSeconds += seconds;
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * BenchTransmitters::RegisterWideCount);
    state.counters["per_transmitter"] =
        benchmark::Counter(BenchTransmitters::RegisterWideCount,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    static double oneThreadSeconds = 0.0;
    BenchThreads::ReportSpeed(state, totalSeconds, cpuSeconds, oneThreadSeconds);
}
BENCHMARK(BM_SitePFDRegister)
    ->Apply(BenchThreads::OneAndAll)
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
    const SitePFDFile file = File();
    for (auto _ : state) {
        if (!file.Write(Site, combined, list, data.File("sites.extraction.csv"), data.File("site.pfd.csv"))) {
            state.SkipWithError("file not written");
            return;
        }
    }
    Counters(state);
}
BENCHMARK(BM_SitePFDFile)->Unit(benchmark::kMillisecond);

namespace {

// The list of a register-wide single-site run as it is written (RegisterWideAsRead without
// its receivers, in location order), with results of the right shape in every entry.
const AssignList& RegisterResults()
{
    static const AssignList results = [] {
        AssignList list = RegisterWideAsRead();
        list.RemoveReceivers();
        list.SortByLocation();
        BenchTransmitters::Scatter scatter(20261217ULL);
        for (Assignment& a : list) {
            a.distance = 2000 * scatter.Next();
            a.azimuth = 360 * scatter.Next();
            a.altitude = 1000 * scatter.Next();
            a.pfd = -200 + 100 * scatter.Next();
        }
        return list;
    }();
    return results;
}

} // namespace

// The single-site PFD file of a register-wide run (232 MB for 1.34 million transmitters):
// wall time, the file's size, how far the resident memory rose above its level before
// the write (peak_growth_MB; Linux) and the longest time between two reports of the share
// written, from the start to the end (longest_wait_ms: the dialog standing still).
static void BM_SitePFDRegisterFile(benchmark::State& state)
{
    const BenchTerrainFolder& data = Data();
    wxLogNull quiet;
    const AssignList& list = RegisterResults();
    const SitePFDFile file = File();
    const wxString output = data.File("register.pfd.csv");
    double peakGrowthMB = 0.0;
    double longestWait = 0.0;
    for (auto _ : state) {
        BenchMemory::ReturnFreedMemory();
        BenchMemory::ResetPeakMemory();
        const double startKiB = BenchMemory::StatusKiB("VmRSS");
        auto last = std::chrono::steady_clock::now();
        const auto told = [&](uint64_t, uint64_t) {
            const auto now = std::chrono::steady_clock::now();
            longestWait = std::max(longestWait, std::chrono::duration<double, std::milli>(now - last).count());
            last = now;
        };
        if (!file.Write(Site, -100, list, data.File("register.extraction.csv"), output, told)) {
            state.SkipWithError("file not written");
            return;
        }
        told(0, 0);
        peakGrowthMB = std::max(peakGrowthMB, (BenchMemory::StatusKiB("VmHWM") - startKiB) / 1024.0);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * list.size()));
    state.counters["transmitters"] = static_cast<double>(list.size());
    state.counters["file_MB"] = static_cast<double>(wxFileName::GetSize(output).GetValue()) / 1e6;
    state.counters["peak_growth_MB"] = peakGrowthMB;
    state.counters["longest_wait_ms"] = longestWait;
    wxRemoveFile(output);
}
BENCHMARK(BM_SitePFDRegisterFile)->Iterations(2)->Unit(benchmark::kMillisecond);

// The single-site run's ordering of a register-wide extraction once read: its receivers
// dropped (remove_s) and the rest sorted by location (sort_s), as between the reading and
// the output chooser; list_sort_s the list's own sort of the same, which the run used
// before.
static void BM_SitePFDOrder(benchmark::State& state)
{
    double transmitters = 0;
    double removeSeconds = 0;
    double sortSeconds = 0;
    double listSortSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        AssignList list = RegisterWideAsRead();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        list.RemoveReceivers();
        const auto removed = std::chrono::steady_clock::now();
        state.PauseTiming();
        AssignList again = list;
        state.ResumeTiming();
        const auto sortStart = std::chrono::steady_clock::now();
        list.SortByLocation();
        const auto sorted = std::chrono::steady_clock::now();
        state.PauseTiming();
        const auto listSortStart = std::chrono::steady_clock::now();
        again.sort(CompareByLocation);
        listSortSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - listSortStart).count();
        removeSeconds += std::chrono::duration<double>(removed - start).count();
        sortSeconds += std::chrono::duration<double>(sorted - sortStart).count();
        transmitters = static_cast<double>(list.size());
        list.clear();
        again.clear();
        state.ResumeTiming();
    }
    state.counters["transmitters"] = transmitters;
    state.counters["remove_s"] = benchmark::Counter(removeSeconds, benchmark::Counter::kAvgIterations);
    state.counters["sort_s"] = benchmark::Counter(sortSeconds, benchmark::Counter::kAvgIterations);
    state.counters["list_sort_s"] = benchmark::Counter(listSortSeconds, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SitePFDOrder)->Iterations(2)->Unit(benchmark::kMillisecond);
