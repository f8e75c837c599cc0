// The map conversion of a large extraction: reading the file, building the map (circles
// for the assignments without a position, points and link lines for the rest) and writing
// it as KML and GeoJSON. The extraction is generated: 60 000 rows, a third without a
// position, the rest at random Australian sites, half of those in links (a transmitter and
// its receiver). Peak memory of a whole conversion: run BM_ConvertExtractionMap alone
// under /usr/bin/time -v.
#include "assignments/AssignList.h"
#include "conversions/ExtractionMap.h"

#include "ConversionFixtures.h"

#include <benchmark/benchmark.h>
#include <wx/filename.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <utility>

namespace {

constexpr int Rows = 60000;

const char* const Places[] = {"Mount", "Hill", "Tower", "Exchange", "Water Tank", "Radio Site", "Depot", "Ridge"};
const char* const Towns[] = {"Wagga Wagga", "Toowoomba", "Bendigo", "Geraldton", "Katherine", "Mount Gambier",
                             "Launceston", "Dubbo", "Mackay", "Kalgoorlie"};
const char* const States[] = {"NSW", "QLD", "VIC", "WA", "NT", "SA", "TAS"};

// The rows of the generated extraction, in register order (not link order).
AssignList GeneratedRows()
{
    std::mt19937 random(20240611);
    std::uniform_real_distribution<double> latitude(-43.5, -10.5);
    std::uniform_real_distribution<double> longitude(113.5, 153.5);
    std::uniform_int_distribution<int> pick(0, 1 << 30);
    AssignList rows;
    int linkId = 0;
    for (int i = 0; i < Rows; ++i) {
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
        } else if (kind == 1 && i + 1 < Rows) {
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

// A free temporary path with the extension (the name reserved for it is given back).
wxString TempPath(const char* extension)
{
    const wxString base = wxFileName::CreateTempFileName("halvorix_map");
    wxRemoveFile(base);
    return base + "." + extension;
}

// The generated extraction file, written once for all benchmarks and removed at exit.
class ExtractionFile {
public:
    ExtractionFile()
        : m_path(TempPath("extraction.csv"))
    {
        GeneratedRows().SaveToFile(m_path);
        m_bytes = static_cast<int64_t>(wxFileName::GetSize(m_path).GetValue());
    }
    ~ExtractionFile() { wxRemoveFile(m_path); }
    const wxString& Path() const { return m_path; }
    int64_t Bytes() const { return m_bytes; }

private:
    wxString m_path;
    int64_t m_bytes = 0;
};

const ExtractionFile& Extraction()
{
    static const ExtractionFile file;
    return file;
}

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
    for (auto _ : state) {
        AssignList rows;
        benchmark::DoNotOptimize(rows.LoadFromFile(Extraction().Path()));
    }
    state.SetBytesProcessed(state.iterations() * Extraction().Bytes());
    state.SetItemsProcessed(state.iterations() * Rows);
}
BENCHMARK(BM_ReadExtraction)->Unit(benchmark::kMillisecond);

static void BM_BuildExtractionMap(benchmark::State& state)
{
    const AssignList loaded = LoadedRows();
    using Map = decltype(ExtractionMap::Build(std::declval<AssignList&>(), true));
    for (auto _ : state) {
        // Only the building is timed: not the copy of the rows, nor freeing rows and map.
        state.PauseTiming();
        auto rows = std::make_unique<AssignList>(loaded);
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
// and GeoJSON.
static void BM_ConvertExtractionMap(benchmark::State& state)
{
    const wxString kml = TempPath("kml");
    const wxString geojson = TempPath("geojson");
    for (auto _ : state) {
        AssignList rows;
        rows.LoadFromFile(Extraction().Path());
        auto map = ExtractionMap::Build(rows, true);
        benchmark::DoNotOptimize(map.SaveData(kml, ExtractionMap::FileHeader()));
        benchmark::DoNotOptimize(map.SaveData(geojson, ExtractionMap::FileHeader()));
    }
    wxRemoveFile(kml);
    wxRemoveFile(geojson);
    state.SetItemsProcessed(state.iterations() * Rows);
}
BENCHMARK(BM_ConvertExtractionMap)->Unit(benchmark::kMillisecond)->Iterations(1);
