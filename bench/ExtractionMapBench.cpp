// The map conversion of a large extraction: reading the file, building the map (circles
// for the assignments without a position, points and link lines for the rest) and writing
// it as KML and GeoJSON. The extraction is generated: 60 000 rows, a third without a
// position, the rest at random Australian sites, half of those in links (a transmitter and
// its receiver). The whole conversion also runs on 220 657 rows of the same mix, and reports
// the peak memory of the conversions.
// BM_CancelledReading: how long a reading of an extraction ends after its user cancels,
// 65 % of the way through the file (or through the building of the map): from the first
// question answered with a cancel to the reader's return, which the window's dialog
// follows within one look of DelayedProgress::Run (20 ms). For the list of a PFD run, the
// map conversion in each stage and the carrier conversion; on the band-sized extraction,
// or on the one HALVORIX_BENCH_EXTRACTION names.
// BM_MapConversionMemory: the resident memory of a conversion as the window runs it (read
// and build, write, free) before it, at its peak, after the map and rows are freed, and
// after the freed memory is given back to the system as the window does when a job ends;
// on the band-sized extraction, or on the extraction HALVORIX_BENCH_EXTRACTION names (a
// register-wide one, say).
#include "assignments/AssignList.h"
#include "base/ReleaseThread.h"
#include "carriers/CarrierList.h"
#include "conversions/CarrierConversion.h"
#include "conversions/ExtractionMap.h"

#include "ConversionFixtures.h"

#include "BenchMemory.h"
#include "BenchTempFile.h"
#include "BenchTransmitters.h"

#include <benchmark/benchmark.h>
#include <wx/filename.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>

namespace {

// Rows of the extraction most benchmarks convert; the whole conversion also runs on one of
// a full band's size (a 400-520 MHz search of the register).
constexpr int Rows = 60000;
constexpr int BandRows = 220657;

const char* const Places[] = {"Mount", "Hill", "Tower", "Exchange", "Water Tank", "Radio Site", "Depot", "Ridge"};
const char* const Towns[] = {"Wagga Wagga", "Toowoomba", "Bendigo", "Geraldton", "Katherine", "Mount Gambier",
                             "Launceston", "Dubbo", "Mackay", "Kalgoorlie"};
const char* const States[] = {"NSW", "QLD", "VIC", "WA", "NT", "SA", "TAS"};

// The rows of the generated extraction, in register order (not link order).
AssignList GeneratedRows(int count)
{
    std::mt19937 random(20240611);
    std::uniform_real_distribution<double> latitude(-43.5, -10.5);
    std::uniform_real_distribution<double> longitude(113.5, 153.5);
    std::uniform_int_distribution<int> pick(0, 1 << 30);
    AssignList rows;
    int linkId = 0;
    for (int i = 0; i < count; ++i) {
        const int accessId = 1000000 + i;
        const double freqHz = 400e6 + (pick(random) % 4800) * 25e3;
        char location[96];
        std::snprintf(location, sizeof location, "%s %s %d, %s %s", Towns[pick(random) % 10], Places[pick(random) % 8],
                      pick(random) % 500, Towns[pick(random) % 10], States[pick(random) % 7]);
        char licensee[64];
        std::snprintf(licensee, sizeof licensee, "Regional Radio Services %d Pty Ltd", pick(random) % 3000);
        // Of each six rows: two without a position, a link of two, two single sites.
        const int kind = i % 6;
        if (kind == 0 || kind == 3) {
            // Without a position: an assignment for the whole of Australia.
            rows.push_back(ConversionFixtures::Row(accessId, 0, kind == 3 ? "R" : "T", freqHz, 0, 0,
                                                   "Australia Wide", licensee));
        } else if (kind == 1 && i + 1 < count) {
            // A link: the transmitter and, in the next row, its receiver a few km away.
            ++linkId;
            const double lat = latitude(random);
            const double lon = longitude(random);
            rows.push_back(ConversionFixtures::Row(accessId, linkId, "T", freqHz, lat, lon, location, licensee,
                                                   pick(random) % 60));
            rows.push_back(ConversionFixtures::Row(accessId, linkId, "R", freqHz, lat + 0.05, lon + 0.05, location,
                                                   licensee, pick(random) % 60));
            ++i;
        } else {
            rows.push_back(ConversionFixtures::Row(accessId, 0, "T/R", freqHz, latitude(random), longitude(random),
                                                   location, licensee, pick(random) % 60));
        }
    }
    return rows;
}

wxString TempPath(const char* extension)
{
    return BenchTempFile::Path("halvorix_map", extension);
}

// A generated extraction file, written once and removed at exit.
class ExtractionFile {
public:
    explicit ExtractionFile(int rows)
        : m_path(TempPath("extraction.csv"))
    {
        GeneratedRows(rows).SaveToFile(m_path);
        m_bytes = static_cast<int64_t>(wxFileName::GetSize(m_path).GetValue());
    }
    ~ExtractionFile() { wxRemoveFile(m_path); }
    const wxString& Path() const { return m_path; }
    int64_t Bytes() const { return m_bytes; }

private:
    wxString m_path;
    int64_t m_bytes = 0;
};

const ExtractionFile& Extraction(int rows = Rows)
{
    static std::map<int, std::unique_ptr<ExtractionFile>> files;
    std::unique_ptr<ExtractionFile>& file = files[rows];
    if (!file)
        file = std::make_unique<ExtractionFile>(rows);
    return *file;
}

// Freed memory is handed back to the system before each stage timed, so that it starts as
// in a program just started: faulting in fresh memory costs more than the work on some
// machines, and a stage that reuses what the one before it freed would be measured apart
// from that cost while the next one is not. The peak memory is reset once the input is
// generated, so that it measures the conversions.
using BenchMemory::PeakMemoryMB;
using BenchMemory::ResetPeakMemory;
using BenchMemory::ReturnFreedMemory;

AssignList LoadedRows()
{
    AssignList rows;
    rows.LoadFromFile(Extraction().Path());
    return rows;
}

void WriteMap(benchmark::State& state, const char* extension)
{
    AssignList rows = LoadedRows();
    auto map = ExtractionMap::Build(rows, true);
    const wxString path = TempPath(extension);
    for (auto _ : state)
        benchmark::DoNotOptimize(map.SaveData(path, ExtractionMap::FileHeader()));
    const int64_t bytes = static_cast<int64_t>(wxFileName::GetSize(path).GetValue());
    wxRemoveFile(path);
    state.SetBytesProcessed(state.iterations() * bytes);
    state.SetItemsProcessed(state.iterations() * Rows);
    state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
}

} // namespace

static void BM_ReadExtraction(benchmark::State& state)
{
    const wxString& path = Extraction().Path();
    for (auto _ : state) {
        state.PauseTiming();
        auto rows = std::make_unique<AssignList>();
        ReturnFreedMemory();
        state.ResumeTiming();
        benchmark::DoNotOptimize(rows->LoadFromFile(path));
        state.PauseTiming();
        rows.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * Extraction().Bytes());
    state.SetItemsProcessed(state.iterations() * Rows);
}
BENCHMARK(BM_ReadExtraction)->Unit(benchmark::kMillisecond);

static void BM_BuildExtractionMap(benchmark::State& state)
{
    using Map = decltype(ExtractionMap::Build(std::declval<AssignList&>(), true));
    for (auto _ : state) {
        // Only the building is timed, on a list just read as the window reads it: not the
        // reading, nor freeing the rows and the map.
        state.PauseTiming();
        auto rows = std::make_unique<AssignList>(LoadedRows());
        ReturnFreedMemory();
        state.ResumeTiming();
        auto map = std::make_unique<Map>(ExtractionMap::Build(*rows, true));
        benchmark::DoNotOptimize(map->size());
        state.PauseTiming();
        map.reset();
        rows.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * Extraction().Bytes());
    state.SetItemsProcessed(state.iterations() * Rows);
}
BENCHMARK(BM_BuildExtractionMap)->Unit(benchmark::kMillisecond);

static void BM_WriteExtractionMapKML(benchmark::State& state)
{
    WriteMap(state, "kml");
}
BENCHMARK(BM_WriteExtractionMapKML)->Unit(benchmark::kMillisecond);

static void BM_WriteExtractionMapGeoJSON(benchmark::State& state)
{
    WriteMap(state, "geojson");
}
BENCHMARK(BM_WriteExtractionMapGeoJSON)->Unit(benchmark::kMillisecond);

// The whole conversion as the window runs it, once per iteration: read, build, write KML
// and GeoJSON, each stage's time a counter (seconds, in the same run and so under the same
// load of a shared machine: building is to take at most twice the reading).
static void BM_ConvertExtractionMap(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    const int rowCount = static_cast<int>(state.range(0));
    const wxString& path = Extraction(rowCount).Path();
    const wxString kml = TempPath("kml");
    const wxString geojson = TempPath("geojson");
    double stages[4] = {0, 0, 0, 0};
    ReturnFreedMemory();
    ResetPeakMemory();
    for (auto _ : state) {
        ReturnFreedMemory();
        const Clock::time_point start = Clock::now();
        AssignList rows;
        rows.LoadFromFile(path);
        const Clock::time_point read = Clock::now();
        auto map = ExtractionMap::Build(rows, true);
        const Clock::time_point built = Clock::now();
        benchmark::DoNotOptimize(map.SaveData(kml, ExtractionMap::FileHeader()));
        const Clock::time_point kmlWritten = Clock::now();
        benchmark::DoNotOptimize(map.SaveData(geojson, ExtractionMap::FileHeader()));
        const Clock::time_point geojsonWritten = Clock::now();
        stages[0] += std::chrono::duration<double>(read - start).count();
        stages[1] += std::chrono::duration<double>(built - read).count();
        stages[2] += std::chrono::duration<double>(kmlWritten - built).count();
        stages[3] += std::chrono::duration<double>(geojsonWritten - kmlWritten).count();
    }
    state.counters["peak_MB"] = PeakMemoryMB();
    state.counters["kml_MB"] = BenchTempFile::SizeMB(kml);
    state.counters["geojson_MB"] = BenchTempFile::SizeMB(geojson);
    wxRemoveFile(kml);
    wxRemoveFile(geojson);
    const char* const names[] = {"read_s", "build_s", "kml_s", "geojson_s"};
    for (int i = 0; i < 4; ++i)
        state.counters[names[i]] = benchmark::Counter(stages[i], benchmark::Counter::kAvgIterations);
    state.counters["build_per_read"] = stages[1] / stages[0];
    state.SetItemsProcessed(state.iterations() * rowCount);
}
BENCHMARK(BM_ConvertExtractionMap)->Arg(Rows)->Arg(BandRows)->Unit(benchmark::kMillisecond);

static void BM_CancelledReading(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    const wxString named = BenchTransmitters::NamedExtraction();
    const wxString path = named.empty() ? Extraction(BandRows).Path() : named;
    const int reading = static_cast<int>(state.range(0));
    for (auto _ : state) {
        bool cancel = false;
        Clock::time_point cancelledAt;
        // Cancelled once the share told reaches 65 %; timed from the first question after.
        const auto told = [&cancel](uint64_t done, uint64_t total) {
            cancel = cancel || (total > 0 && done * 100 >= total * 65);
        };
        const ProgressReport none = [](uint64_t, uint64_t) {};
        const std::function<bool()> cancelled = [&]() {
            if (cancel && cancelledAt == Clock::time_point())
                cancelledAt = Clock::now();
            return cancel;
        };
        AssignList list;
        CompactMap map;
        CCarrierList carriers;
        switch (reading) {
        case 0:
            list.LoadFromFile(path, true, cancelled, told);
            break;
        case 1:
            ExtractionMap::Read(path, true, map, cancelled, told, none);
            break;
        case 2:
            ExtractionMap::Read(path, true, map, cancelled, none, told);
            break;
        default:
            CarrierConversion::ReadExtraction(path, carriers, cancelled, told);
            break;
        }
        const Clock::time_point ended = Clock::now();
        if (cancelledAt == Clock::time_point()) {
            state.SkipWithError("the reading was not cancelled");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(ended - cancelledAt).count());
        // What the reading left goes before the next one starts, untimed.
        ReleaseThread::WaitUntilIdle();
    }
    const char* const names[] = {"PFD run's list", "map, reading", "map, building", "carriers"};
    state.SetLabel(names[std::min(reading, 3)]);
    state.counters["extraction_MB"] = BenchTempFile::SizeMB(path);
}
BENCHMARK(BM_CancelledReading)->DenseRange(0, 3)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// The memory a conversion leaves with the process, as the window's idle program sees it.
static void BM_MapConversionMemory(benchmark::State& state)
{
    const wxString named = BenchTransmitters::NamedExtraction();
    const wxString path = named.empty() ? Extraction(BandRows).Path() : named;
    const wxString maplist = TempPath("maplist");
    double before = 0;
    double peak = 0;
    double freed = 0;
    double returned = 0;
    for (auto _ : state) {
        ReturnFreedMemory();
        before = BenchMemory::StatusKiB("VmRSS") / 1024.0;
        ResetPeakMemory();
        {
            CompactMap map;
            if (ExtractionMap::Read(path, true, map) != ExtractionMap::ReadEnd::Read) {
                state.SkipWithError("extraction not read");
                return;
            }
            benchmark::DoNotOptimize(map.SaveData(maplist, ExtractionMap::FileHeader()));
        }
        peak = PeakMemoryMB();
        freed = BenchMemory::StatusKiB("VmRSS") / 1024.0;
        ReturnFreedMemory();
        returned = BenchMemory::StatusKiB("VmRSS") / 1024.0;
    }
    wxRemoveFile(maplist);
    state.counters["extraction_MB"] = BenchTempFile::SizeMB(path);
    state.counters["before_MB"] = before;
    state.counters["peak_MB"] = peak;
    state.counters["freed_MB"] = freed;
    state.counters["returned_MB"] = returned;
}
BENCHMARK(BM_MapConversionMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
