// The grid PFD, the program's heaviest job: a 40 x 40 grid (0.01 degree steps) over
// synthetic 3 arc-second SRTM tiles, with 20 transmitter sites of 1 to 3 assignments each
// (40 in all, omni and directional, 400 MHz to 8 GHz) scattered up to some 40 km around
// it. Two measures:
//   BM_GridPFDWorker/threads: the whole worker run (extraction file read, every grid
//     point, progress after each, grid file written, model cleared) on 1, 2, 4 and all
//     (0) computing threads, wall time; speedup is the one-thread time over this one, and
//     peak_growth the most the resident memory rose above its level at the start of a
//     run (Linux; 0 elsewhere);
//   BM_GridPFDPoints: the grid points alone, CalcListPFD over the list on one profile.
// Reported per grid point and per (grid point, site): one profile and one clear-air loss
// per site and point, the co-sited assignments sharing them. Data are generated once,
// outside the timed loops; the tiles are read before timing.
#include "BenchMemory.h"
#include "BenchTerrainFolder.h"
#include "BenchToolkit.h"
#include "BenchTransmitters.h"
#include "assignments/AssignList.h"
#include "pfd/GridPFDThread.h"
#include "pfd/PFDCalcs.h"
#include "workers/WorkerHost.h"
#include "workers/WorkerThread.h"

#include <benchmark/benchmark.h>
#include <wx/event.h>
#include <wx/log.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

constexpr int GridSide = 40;
constexpr double GridTop = -33.30;
constexpr double GridLeft = 150.90;
constexpr double GridStep = 0.01;
constexpr int SiteCount = 20;

// Takes the worker's reports, and wakes the benchmark at its end event.
class BenchHost : public WorkerHost {
public:
    void SetThreadMessage(wxString, int) override {}
    bool IsCancelled() const override { return false; }
    wxEvtHandler* GetWorkerEventTarget() override { return &m_target; }

    void WaitForEnd()
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_ended.wait(lock, [this] { return m_done; });
    }

private:
    class Target : public wxEvtHandler {
    public:
        explicit Target(BenchHost& host) : m_host(host) {}
        void QueueEvent(wxEvent* event) override
        {
            delete event;
            std::lock_guard<std::mutex> lock(m_host.m_lock);
            m_host.m_done = true;
            m_host.m_ended.notify_all();
        }

    private:
        BenchHost& m_host;
    };

    std::mutex m_lock;
    std::condition_variable m_ended;
    bool m_done = false;
    Target m_target{*this};
};

std::vector<Assignment> Sites()
{
    BenchTransmitters::Scatter scatter(20240601ULL);
    std::vector<Assignment> records;
    for (int s = 0; s < SiteCount; ++s) {
        const double lat = -33.10 - 0.80 * scatter.Next();
        const double lon = 150.70 + 0.80 * scatter.Next();
        const int assignments = 1 + s % 3;
        for (int k = 0; k < assignments; ++k) {
            Assignment a;
            a.access_id = 100 * s + k;
            a.mode = "T";
            a.latitude = lat;
            a.longitude = lon;
            a.location = "Bench Site";
            a.freq_ass = (0.4 + 7.6 * scatter.Next()) * 1e9;
            a.emission = "10M0G7W";
            a.ant_hgt = 10 + 40 * scatter.Next();
            BenchTransmitters::SetAntenna(a, k == 1, scatter);
            records.push_back(a);
        }
    }
    return records;
}

class BenchData : public BenchTerrainFolder {
public:
    BenchData() : BenchTerrainFolder("gridpfd", {"S34E150", "S34E151"})
    {
        AssignList list;
        const std::vector<Assignment> records = Sites();
        list.assign(records.begin(), records.end());
        list.SaveToFile(Extraction());
    }

    wxString Extraction() const { return File("sites.extraction.csv"); }
};

const BenchData& Data()
{
    BenchToolkit::Start();
    static const BenchData data;
    return data;
}

using BenchMemory::ResetPeakMemory;
using BenchMemory::StatusKiB;

void Counters(benchmark::State& state)
{
    const double points = static_cast<double>(GridSide) * GridSide;
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * points));
    // Seconds per item, shown with SI prefixes (ms, us).
    const auto perItem = benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert;
    state.counters["per_point"] = benchmark::Counter(points, perItem);
    state.counters["per_point_site"] = benchmark::Counter(points * SiteCount, perItem);
}

} // namespace

static void BM_GridPFDWorker(benchmark::State& state)
{
    const BenchData& data = Data();
    // The bench folder holds no AusDEM library; its link message is not wanted here.
    wxLogNull quiet;
    PathProfile profile;
    double peakGrowthKiB = 0.0;
    double totalSeconds = 0.0;
    for (auto _ : state) {
        if (!data.ReadyProfile(state, profile))
            return;
        BenchHost host;
        auto* worker = new GridPFDThread(&host);
        worker->Profile = &profile;
        worker->InputFile = data.Extraction();
        worker->OutputFile = data.File("grid.warray");
        worker->DEMtype = DemKind::SRTM;
        worker->Ant = 10;
        worker->Percent = 1;
        worker->TopLat = GridTop;
        worker->LeftLon = GridLeft;
        worker->BotLat = GridTop - (GridSide - 1) * GridStep;
        worker->RightLon = GridLeft + (GridSide - 1) * GridStep;
        worker->LatStep = GridStep;
        worker->LonStep = GridStep;
        worker->Threads = static_cast<int>(state.range(0));
        if (worker->Create() != wxTHREAD_NO_ERROR) {
            delete worker;
            state.SkipWithError("thread not created");
            return;
        }
        ResetPeakMemory();
        const double startKiB = StatusKiB("VmRSS");
        const auto start = std::chrono::steady_clock::now();
        worker->Run();
        host.WaitForEnd();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        totalSeconds += seconds;
        peakGrowthKiB = std::max(peakGrowthKiB, StatusKiB("VmHWM") - startKiB);
        // The worker may still be unwinding after its end event.
        WorkerThread::WaitForAllToExit(10000);
    }
    Counters(state);
    // Registered in this order, the one-thread run comes first.
    static double oneThreadSeconds = 0.0;
    const double perRun = totalSeconds / static_cast<double>(state.iterations());
    if (state.range(0) == 1)
        oneThreadSeconds = perRun;
    if (oneThreadSeconds > 0.0)
        state.counters["speedup"] = oneThreadSeconds / perRun;
    state.counters["peak_growth_kB"] = peakGrowthKiB;
}
BENCHMARK(BM_GridPFDWorker)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(0)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

static void BM_GridPFDPoints(benchmark::State& state)
{
    const BenchData& data = Data();
    wxLogNull quiet;
    PathProfile profile;
    if (!data.ReadyProfile(state, profile))
        return;
    AssignList list;
    list.LoadFromFile(data.Extraction());
    list.sort(CompareByLocation);
    RunWarnings warnings;
    PFDCalcs calcs;
    calcs.Ant = 10;
    calcs.Percent = 1;
    calcs.ProfileDem = DemKind::SRTM;
    calcs.Profile = &profile;
    calcs.Warnings = &warnings;
    for (auto _ : state) {
        for (int i = 0; i < GridSide; ++i) {
            for (int j = 0; j < GridSide; ++j) {
                benchmark::DoNotOptimize(calcs.CalcListPFD(list, PfdResultType::Largest, HeightNoData,
                                                           GridTop - i * GridStep, j * GridStep + GridLeft));
            }
        }
    }
    Counters(state);
}
BENCHMARK(BM_GridPFDPoints)->Iterations(3)->Unit(benchmark::kMillisecond);
