// The grid PFD, the program's heaviest job: a 40 x 40 grid (0.01 degree steps) over
// synthetic 3 arc-second SRTM tiles, with 20 transmitter sites of 1 to 3 assignments each
// (40 in all, omni and directional, 400 MHz to 8 GHz) scattered up to some 40 km around
// it. The measures:
//   BM_GridPFDWorker/threads: the whole worker run (extraction file read, every grid
//     point, progress after each, grid file written, model cleared) on 1, 2, 4 and all
//     (0) computing threads, wall time; speedup is the one-thread time over this one, busy
//     the processors the run kept busy on average (processor time over wall time), and
//     peak_growth the most the resident memory rose above its level at the start of a
//     run (Linux; 0 elsewhere);
//   BM_GridPFDPoints: the grid points alone, CalcListPFD over the list on one profile;
//   BM_GridPFDFewPoints/threads: the whole worker run over 4 points (2 x 2) and a
//     register-wide extraction of 327,000 transmitters, on one and on all (0) computing
//     threads: fewer points than processors, each point's transmitters shared among the
//     threads; speedup and busy as above;
//   BM_GridPFDCancel/phase: how long a run over a register-wide extraction (the one
//     HALVORIX_BENCH_EXTRACTION names, or one of 327,000 transmitters) takes to end after
//     the user cancels, on every processor: while it reads the extraction file (phase 0),
//     once it computes its first grid point (phase 1), as it begins to sort its
//     transmitters (phase 2) or to check them (phase 3); with phase 1 also the time
//     between the reading and the first grid point, and the longest time the dialog
//     stands still before it;
//   BM_GridPFDMainThread: the main thread's processor time while the worker runs behind
//     the main window's progress dialog (needs a display).
// Reported per grid point and per (grid point, site): one profile and one clear-air loss
// per site and point, the co-sited assignments sharing them. Data are generated once,
// outside the timed loops; the tiles are read before timing.
#include "BenchMemory.h"
#include "BenchTempFile.h"
#include "BenchTerrainFolder.h"
#include "BenchThreads.h"
#include "BenchToolkit.h"
#include "BenchTransmitters.h"
#include "assignments/AssignList.h"
#include "base/ThreadsOrProcessors.h"
#include "mainframe/MainFrame.h"
#include "pfd/GridPFDThread.h"
#include "pfd/PFDCalcs.h"
#include "workers/WorkerHost.h"
#include "workers/WorkerThread.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/event.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr int GridSide = 40;
constexpr double GridTop = -33.30;
constexpr double GridLeft = 150.90;
constexpr double GridStep = 0.01;
constexpr int SiteCount = 20;

// Takes the worker's reports, notes when its grid points begin, can be cancelled, and
// wakes the benchmark at its end event.
class BenchHost : public WorkerHost {
public:
    // A report of the worker: when it came and its first line.
    struct Report {
        std::chrono::steady_clock::time_point at;
        wxString firstLine;
    };

    void SetThreadMessage(wxString message, int) override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        const auto now = std::chrono::steady_clock::now();
        m_reports.push_back({now, message.BeforeFirst('\n')});
        if (!m_cancelAt.empty() && !m_cancelled && message.StartsWith(m_cancelAt)) {
            m_cancelledAt = now;
            m_cancelled = true;
        }
        if (!message.StartsWith("Grid point"))
            return;
        m_computing = true;
        m_ended.notify_all();
    }
    bool IsCancelled() const override { return m_cancelled; }
    void MarkEnd(int, RunEnd, bool) noexcept override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_done = true;
        m_ended.notify_all();
    }
    void MarkWaitingForMemory() noexcept override {}

    void Cancel() { m_cancelled = true; }
    // Cancels the run at its first report that starts with text.
    void CancelAt(const wxString& text) { m_cancelAt = text; }
    // When the run was cancelled at a report.
    std::chrono::steady_clock::time_point CancelledAt()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_cancelledAt;
    }

    std::vector<Report> Reports()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_reports;
    }

    void WaitForEnd()
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_ended.wait(lock, [this] { return m_done; });
    }

    void WaitForComputing()
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_ended.wait(lock, [this] { return m_computing || m_done; });
    }

private:
    std::mutex m_lock;
    std::condition_variable m_ended;
    bool m_done = false;
    bool m_computing = false;
    wxString m_cancelAt;
    std::chrono::steady_clock::time_point m_cancelledAt;
    std::vector<Report> m_reports;
    std::atomic<bool> m_cancelled{false};
};

std::vector<Assignment> Sites()
{
    BenchTransmitters::Scatter scatter(20240601ULL);
    std::vector<Assignment> records;
    for (int s = 0; s < SiteCount; ++s) {
        const double lat = -33.10 - 0.80 * scatter.Next();
        const double lon = 150.70 + 0.80 * scatter.Next();
        const int assignments = 1 + s % 3;
        for (int k = 0; k < assignments; ++k)
            records.push_back(BenchTransmitters::Transmitter(100 * s + k, lat, lon, k == 1, scatter));
    }
    return records;
}

class BenchData : public BenchTerrainFolder {
public:
    BenchData() : BenchTerrainFolder("gridpfd", {"S34E150", "S34E151"})
    {
        Save(Sites(), Extraction());
    }

    wxString Extraction() const { return File("sites.extraction.csv"); }

    // Written at its first use: some 100 MB, wanted by one measure only.
    wxString LargeExtraction() const
    {
        if (!m_largeWritten) {
            Save(BenchTransmitters::RegisterWide(20261215ULL), File("many.extraction.csv"));
            m_largeWritten = true;
        }
        return File("many.extraction.csv");
    }

private:
    static void Save(const std::vector<Assignment>& records, const wxString& path)
    {
        AssignList list;
        list.assign(records.begin(), records.end());
        list.SaveToFile(path);
    }

    mutable bool m_largeWritten = false;
};

const BenchData& Data()
{
    BenchToolkit::Start();
    static const BenchData data;
    return data;
}

// A register-wide extraction: the one HALVORIX_BENCH_EXTRACTION names, or the generated one.
wxString RegisterWideExtraction()
{
    const wxString named = BenchTransmitters::NamedExtraction();
    return named.empty() ? Data().LargeExtraction() : named;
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

// A worker over the side x side grid, reading extraction, on threads computing threads,
// created and ready to run; null, the benchmark skipped, when the system made no thread.
GridPFDThread* CreateWorker(benchmark::State& state, BenchHost& host, PathProfile& profile,
                            const wxString& extraction, int threads, int side = GridSide)
{
    auto* worker = new GridPFDThread(&host);
    worker->Profile = &profile;
    worker->InputFile = extraction;
    worker->OutputFile = Data().File("grid.warray");
    worker->DEMtype = DemKind::SRTM;
    worker->Ant = 10;
    worker->Percent = 1;
    worker->TopLat = GridTop;
    worker->LeftLon = GridLeft;
    worker->BotLat = GridTop - (side - 1) * GridStep;
    worker->RightLon = GridLeft + (side - 1) * GridStep;
    worker->LatStep = GridStep;
    worker->LonStep = GridStep;
    worker->Threads = threads;
    if (worker->Create() != wxTHREAD_NO_ERROR) {
        delete worker;
        state.SkipWithError("thread not created");
        return nullptr;
    }
    return worker;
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
    double cpuSeconds = 0.0;
    for (auto _ : state) {
        if (!data.ReadyProfile(state, profile))
            return;
        BenchHost host;
        auto* worker = CreateWorker(state, host, profile, data.Extraction(), static_cast<int>(state.range(0)));
        if (!worker)
            return;
        ResetPeakMemory();
        const double startKiB = StatusKiB("VmRSS");
        const double cpuStart = BenchThreads::ProcessCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        worker->Run();
        host.WaitForEnd();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpuSeconds += BenchThreads::ProcessCpuSeconds() - cpuStart;
        state.SetIterationTime(seconds);
        totalSeconds += seconds;
        peakGrowthKiB = std::max(peakGrowthKiB, StatusKiB("VmHWM") - startKiB);
        // The worker may still be unwinding after its end event.
        WorkerThread::WaitForAllToExit(10000);
    }
    Counters(state);
    static double oneThreadSeconds = 0.0;
    BenchThreads::ReportSpeed(state, totalSeconds, cpuSeconds, oneThreadSeconds);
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

static void BM_GridPFDFewPoints(benchmark::State& state)
{
    const BenchData& data = Data();
    wxLogNull quiet;
    PathProfile profile;
    const wxString extraction = data.LargeExtraction();
    double totalSeconds = 0.0;
    double cpuSeconds = 0.0;
    for (auto _ : state) {
        if (!data.ReadyProfile(state, profile))
            return;
        BenchHost host;
        auto* worker = CreateWorker(state, host, profile, extraction, static_cast<int>(state.range(0)), 2);
        if (!worker)
            return;
        const double cpuStart = BenchThreads::ProcessCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        worker->Run();
        host.WaitForEnd();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpuSeconds += BenchThreads::ProcessCpuSeconds() - cpuStart;
        state.SetIterationTime(seconds);
        totalSeconds += seconds;
        WorkerThread::WaitForAllToExit(10000);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 4 * BenchTransmitters::RegisterWideCount);
    static double oneThreadSeconds = 0.0;
    BenchThreads::ReportSpeed(state, totalSeconds, cpuSeconds, oneThreadSeconds);
    // Those a run on all (0) computes on: the processors the program may run on.
    state.counters["processors"] = ThreadsOrProcessors(0);
}
BENCHMARK(BM_GridPFDFewPoints)
    ->Apply(BenchThreads::OneAndAll)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseManualTime();

namespace {

// How long the worker that started at start took to read its extraction and then to make
// ready for its first grid point (0 when it never got there), and the longest time
// between two of its reports before that point (the dialog standing still), seconds.
struct PreparingTimes {
    double reading = 0.0;
    double preparing = 0.0;
    double longestWait = 0.0;
};

PreparingTimes TimesBeforeTheFirstPoint(const std::vector<BenchHost::Report>& reports,
                                        std::chrono::steady_clock::time_point start)
{
    PreparingTimes times;
    auto last = start;
    auto readEnd = start;
    for (const BenchHost::Report& report : reports) {
        times.longestWait = std::max(times.longestWait, std::chrono::duration<double>(report.at - last).count());
        last = report.at;
        if (report.firstLine.StartsWith("Reading the extraction file")) {
            readEnd = report.at;
        } else if (report.firstLine.StartsWith("Grid point")) {
            times.reading = std::chrono::duration<double>(readEnd - start).count();
            times.preparing = std::chrono::duration<double>(report.at - readEnd).count();
            break;
        }
    }
    return times;
}

} // namespace

// Also, once the run has computed points (phase 1), what it showed before its first one
// (TimesBeforeTheFirstPoint): reading_s, preparing_s and longest_wait_s.
static void BM_GridPFDCancel(benchmark::State& state)
{
    const BenchData& data = Data();
    wxLogNull quiet;
    PathProfile profile;
    const wxString extraction = RegisterWideExtraction();
    const int phase = static_cast<int>(state.range(0));
    // The first report of the sorting and of the checking, which come between the reading
    // and the first point.
    const char* const stageStarts[] = {"Sorting the transmitters", "Checking the transmitters"};
    double longest = 0.0;
    PreparingTimes preparing;
    for (auto _ : state) {
        if (!data.ReadyProfile(state, profile))
            return;
        BenchHost host;
        if (phase >= 2)
            host.CancelAt(stageStarts[phase - 2]);
        auto* worker = CreateWorker(state, host, profile, extraction, 0);
        if (!worker)
            return;
        // An aggregate: its note of the transmitters without a position takes a pass of its own.
        worker->Type = PfdResultType::PowerSum;
        const auto runStart = std::chrono::steady_clock::now();
        worker->Run();
        auto start = runStart;
        if (phase == 1) {
            host.WaitForComputing();
            // Well into the first points, every thread within a point.
            std::this_thread::sleep_for(std::chrono::seconds(1));
        } else if (phase == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
        if (phase < 2) {
            start = std::chrono::steady_clock::now();
            host.Cancel();
        }
        host.WaitForEnd();
        if (phase >= 2)
            start = host.CancelledAt();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        longest = std::max(longest, seconds);
        WorkerThread::WaitForAllToExit(10000);
        if (phase == 1)
            preparing = TimesBeforeTheFirstPoint(host.Reports(), runStart);
    }
    state.counters["extraction_MB"] = BenchTempFile::SizeMB(extraction);
    state.counters["longest_s"] = longest;
    if (phase == 1) {
        state.counters["reading_s"] = preparing.reading;
        state.counters["preparing_s"] = preparing.preparing;
        state.counters["longest_wait_s"] = preparing.longestWait;
    }
}
BENCHMARK(BM_GridPFDCancel)
    ->ArgName("phase")
    ->DenseRange(0, 3)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// The main thread while the grid worker runs behind the main window's progress dialog, as
// EXECUTE starts it: its processor time over the run, per second of the run (main_cpu
// share, 1 = a whole core), with the worker computing on every processor. Between its
// refreshes of the dialog the main thread has nothing to do. Needs a display (xvfb-run -a).
static void BM_GridPFDMainThread(benchmark::State& state)
{
    if (!BenchToolkit::Start()) {
        state.SkipWithError("no display");
        return;
    }
    const BenchData& data = Data();
    wxLogNull quiet;
    auto* frame = new MainFrame;
    frame->Show();
    double cpuSeconds = 0.0;
    double wallSeconds = 0.0;
    for (auto _ : state) {
        if (!data.ReadyProfile(state, frame->GetPathProfile()))
            break;
        frame->DEMtype = static_cast<int>(DemKind::SRTM);
        frame->Percent = 1;
        frame->Ant = 10;
        frame->TopLat = GridTop;
        frame->LeftLon = GridLeft;
        frame->BotLat = GridTop - (GridSide - 1) * GridStep;
        frame->RightLon = GridLeft + (GridSide - 1) * GridStep;
        frame->LatStep = GridStep;
        frame->LonStep = GridStep;
        wxGUIEventLoop loop;
        // Runs before the window's own handler, which then ends the run.
        const auto ended = [&loop](wxThreadEvent& event) {
            if (event.GetInt() == -1)
                loop.ScheduleExit();
            event.Skip();
        };
        frame->Bind(wxEVT_THREAD, ended);
        const double cpuStart = BenchThreads::ThreadCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        // Started inside the loop, as EXECUTE starts it: the progress dialog belongs to it.
        frame->CallAfter([&]() {
            wxBeginBusyCursor();
            frame->StartGridThread(data.Extraction(), data.File("grid.warray"));
        });
        loop.Run();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpuSeconds += BenchThreads::ThreadCpuSeconds() - cpuStart;
        wallSeconds += seconds;
        state.SetIterationTime(seconds);
        frame->Unbind(wxEVT_THREAD, ended);
        // The report the idle time would show, and the worker's last steps.
        frame->SetThreadMessage(wxString(), 0);
        WorkerThread::WaitForAllToExit(10000);
    }
    frame->Destroy();
    wxTheApp->ProcessIdle();
    state.counters["main_cpu_s"] = benchmark::Counter(cpuSeconds, benchmark::Counter::kAvgIterations);
    state.counters["main_cpu_share"] = wallSeconds > 0 ? cpuSeconds / wallSeconds : 0.0;
}
BENCHMARK(BM_GridPFDMainThread)->Iterations(3)->Unit(benchmark::kMillisecond)->UseManualTime();
