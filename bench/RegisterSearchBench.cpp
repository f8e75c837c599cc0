// The register search, the program's main road, on a synthetic register of the real
// one's size (device_details.csv about 2.15 million rows and 385 MB; RegisterFixtures).
// Five searches, each the whole worker run headless (files read, records completed by
// the detail tables, the extraction file written):
//   (a) a frequency band, 400-520 MHz;
//   (b) 50 km around Sydney;
//   (c) one licensee;
//   (d) everything in one state (NSW, about a third of the register);
//   (e) the whole register, no filter (an extraction file of about 1.1 GB).
// Each on one thread and on one thread per processor (the window's choice).
// Reported: wall time, MB/s over the register files opened, rows found, the peak
// resident memory of the run, and the writing of the extraction file alone: its stage's
// time and its MB/s.
//
// Each search runs twice over: "cold", with every byte of the run's memory fresh from the
// system as in a first search, and "warm", with the freed memory of an earlier search kept
// by the allocator. The difference is the cost of first-touch page faults, which on some
// virtual machines exceeds the search itself (about 14 us per 4 KiB page has been seen).
//
// The register is generated once per process into a temporary folder, outside the timed
// loop (about half a minute). To keep it between runs, set HALVORIX_BENCH_REGISTER to a
// folder: it is generated there when it holds no finished register, and reused after.
// HALVORIX_BENCH_SCALE (a fraction, e.g. 0.05) generates a smaller register of the same
// shape, for profiling under valgrind.
#include "BenchMemory.h"
#include "BenchToolkit.h"
#include "register/ExtractRequest.h"
#include "base/Platform.h"
#include "RegisterFixtures.h"
#include "register/RegisterSearch.h"
#include "workers/WorkerHost.h"

#include <benchmark/benchmark.h>
#include <wx/event.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// Takes the worker's reports and drops them, noting when the writing stage began and
// when the run ended; the search never waits on it.
class QuietHost : public WorkerHost {
public:
    void SetThreadMessage(wxString text, int percent) override
    {
        if (percent == 100)
            Ended = std::chrono::steady_clock::now();
        else if (!Writing && text.StartsWith("Writing the extraction file."))
            Writing = std::chrono::steady_clock::now();
    }
    bool IsCancelled() const override { return false; }
    void MarkEnd(int, RunEnd, bool) noexcept override {}
    void MarkWaitingForMemory() noexcept override {}

    // Seconds from the start of the writing stage to the end of the run.
    double WritingSeconds() const
    {
        return Writing ? std::chrono::duration<double>(Ended - *Writing).count() : 0.0;
    }

    std::optional<std::chrono::steady_clock::time_point> Writing;
    std::chrono::steady_clock::time_point Ended;
};

// The register and a scratch folder (activity log, extraction files) for the process.
class BenchFolders {
public:
    BenchFolders()
        : m_scratch(std::filesystem::temp_directory_path() / ("halvorix-bench-search-" + std::to_string(wxGetProcessId())))
    {
        std::filesystem::create_directories(m_scratch / "data");
        // The worker writes its activity log lines; keep them out of the user's folder.
        Platform::SetUserDataFolder(wxString((m_scratch / "data").string()));
        const char* kept = std::getenv("HALVORIX_BENCH_REGISTER");
        const std::filesystem::path folder = kept && *kept ? std::filesystem::path(kept) : m_scratch / "register";
        m_register = wxString(folder.string());
        const std::filesystem::path marker = folder / "generated.txt";
        if (!std::filesystem::exists(marker)) {
            const char* scale = std::getenv("HALVORIX_BENCH_SCALE");
            const double fraction = scale && *scale ? std::strtod(scale, nullptr) : 1.0;
            const RegisterFixtures::RegisterFiles files = RegisterFixtures::WriteRegister(
                m_register, fraction > 0 && fraction < 1 ? RegisterFixtures::Scaled(fraction) : RegisterFixtures::FullSize());
            std::ofstream(marker) << files.DeviceRows << " device rows, " << files.DeviceBytes << " bytes\n";
        }
    }
    ~BenchFolders()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_scratch, ignored);
    }

    const wxString& Register() const { return m_register; }
    wxString Output() const { return wxString((m_scratch / "bench.extraction.csv").string()); }

private:
    std::filesystem::path m_scratch;
    wxString m_register;
};

const BenchFolders& Folders()
{
    BenchToolkit::Start();
    static const BenchFolders folders;
    return folders;
}

ExtractRequest Request(int searchCase, int threads, const BenchFolders& folders)
{
    ExtractRequest request;
    request.RegisterFolder = folders.Register();
    request.OutputFile = folders.Output();
    request.Threads = threads;
    switch (searchCase) {
    case 0:
        request.Freqsearch = true;
        request.Lofreq = 400e6;
        request.Hifreq = 520e6;
        break;
    case 1:
        request.Locsearch = true;
        request.Lat = -33.8688;
        request.Lon = 151.2093;
        request.Range = 50;
        break;
    case 2:
        request.Clientsearch = true;
        request.Client = RegisterFixtures::LargestLicensee;
        break;
    case 3:
        request.Statesearch = true;
        request.StatesList[1] = true; // NSW
        break;
    default:
        break;
    }
    return request;
}

const char* const CaseNames[] = {"(a) 400-520 MHz", "(b) 50 km around Sydney", "(c) one licensee",
                                 "(d) one state (NSW)", "(e) whole register"};

} // namespace

static void BM_RegisterSearch(benchmark::State& state)
{
    const BenchFolders& folders = Folders();
    const int searchCase = static_cast<int>(state.range(0));
    const bool warm = state.range(1) != 0;
    const int threads = static_cast<int>(state.range(2));
#if defined(__GLIBC__)
    // Cold: freed memory goes back to the system at once. Warm: it stays with the
    // allocator, and one untimed search has mapped it.
    mallopt(M_TRIM_THRESHOLD, warm ? 1 << 30 : 128 * 1024);
    mallopt(M_MMAP_THRESHOLD, warm ? 32 << 20 : 128 * 1024);
    if (warm) {
        QuietHost host;
        RegisterSearch(Request(searchCase, threads, folders), host).Run();
    }
#endif
    double peakMB = 0;
    int found = 0;
    uint64_t bytes = 0;
    double writingSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!warm) {
            BenchMemory::ReturnFreedMemory();
            BenchMemory::ResetPeakMemory();
        }
        state.ResumeTiming();
        QuietHost host;
        {
            RegisterSearch search(Request(searchCase, threads, folders), host);
            search.Run();
            found = search.GetMatchesFound();
            bytes = search.GetBytesRead();
        }
        state.PauseTiming();
        writingSeconds += host.WritingSeconds();
        if (!warm)
            peakMB = std::max(peakMB, BenchMemory::PeakMemoryMB());
        state.ResumeTiming();
    }
    const double written = static_cast<double>(wxFileName::GetSize(folders.Output()).GetValue());
    writingSeconds /= static_cast<double>(state.iterations());
    state.SetLabel(std::string(CaseNames[searchCase]) + (warm ? ", warm" : ", cold")
                   + (threads == 1 ? ", 1 thread" : ", every processor"));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["rows_found"] = found;
    state.counters["write_s"] = writingSeconds;
    state.counters["write_MBps"] = writingSeconds > 0 ? written / 1e6 / writingSeconds : 0;
    if (!warm)
        state.counters["peak_MB"] = peakMB;
}
BENCHMARK(BM_RegisterSearch)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}, {1, 0}})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
