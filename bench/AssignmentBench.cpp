// The register search reads every row of the device table (about 2.15 million rows,
// 385 MB, 54 columns) and may keep most of them as records, so the cost per row and the
// memory per record decide whether a full search is practical. The rows are generated
// in today's layout, with the register's mix of quoted texts, units and empty fields.
#include "assignments/AssignList.h"
#include "assignments/CSVRowReader.h"

#include <benchmark/benchmark.h>
#include <wx/filename.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// Eight entries, indexed by pick % 8 below; the last is empty, so about one row in eight carries
// an empty field there.
const char* const Emissions[] = {"16K0F3E", "11K0F3E", "10K1F1W", "28M0G7W", "56M0D7W", "6K00A3E", "100KF8E", ""};
const char* const Modes[] = {"T", "R", "T/R"};
// Quoted texts with a comma inside the quotes and with doubled quotes inside a quoted field, so
// the row parser's quote handling is part of the cost measured.
const char* const Stations[] = {"", "\"Hut 3, rear\"", "\"North tower\"", "\"Stn \"\"B\"\"\""};

// One device row of 54 columns, shaped like the register's (about 180 bytes).
std::string DeviceRow(std::mt19937& random, int id)
{
    // Draws 0 to 2^30, which fits an int; every field below takes it modulo a small count, so the
    // upper bound only needs to be far above those counts.
    std::uniform_int_distribution<int> pick(0, 1 << 30);
    // Always seven digits: 1000000 plus at most 8999999.
    const int licence = 1000000 + pick(random) % 9000000;
    // Room for about five times the usual row; snprintf cuts a longer row at 1023 characters
    // rather than overrunning.
    char row[1024];
    // Every pick(random) advances the one shared generator, so each row depends on how many draws
    // the rows before it made; adding or removing a drawn field changes all later rows. Some
    // fields are skewed on purpose: "0" in three rows of four, a non-zero value in one row of
    // twenty.
    std::snprintf(row, sizeof row,
                  "%d,\"%d/%d\",\"DR%d\",\"%d-%d\",2019-07-%02d,,N,,%d,%d,%d,\"%s\",%s,%.2f,W,%d,%d,V,%d,%d,%s,"
                  "%.1f,,%.1f,W,%d,%d,%d,,\"%d\",,-%d.5,%d,\"VK%c%03d\",\"%s\",,%s,,,,,,%d,,,,%s,,,,,,,%s",
                  id, licence, pick(random) % 3, id, pick(random) % 99999, pick(random) % 9, 1 + pick(random) % 28,
                  400000000 + pick(random) % 1000000 * 25, 12500, 400000000 + pick(random) % 1000000 * 25,
                  Emissions[pick(random) % 8], Modes[pick(random) % 3], (pick(random) % 10000) / 100.0,
                  pick(random) % 200000, pick(random) % 50000, pick(random) % 360, pick(random) % 80,
                  pick(random) % 4 ? "0" : "-2", (pick(random) % 50) / 10.0, (pick(random) % 100000) / 10.0,
                  1 + pick(random) % 25, 1 + pick(random) % 120, pick(random) % 100000, pick(random) % 100000,
                  60 + pick(random) % 60, pick(random) % 4, 'A' + pick(random) % 26, pick(random) % 1000,
                  pick(random) % 3 ? "" : "Sydney, NSW", pick(random) % 2 ? "FB" : "FX",
                  pick(random) % 20 ? 0 : pick(random) % 300, pick(random) % 2 ? "M" : "",
                  Stations[pick(random) % 4]);
    // Copies the text up to its terminating zero into the returned string.
    return row;
}

std::vector<std::string> DeviceRows(size_t count)
{
    // A fixed seed, so every run of every benchmark parses the same rows.
    std::mt19937 random(20240501);
    std::vector<std::string> rows;
    // Reserving once avoids reallocating the vector while millions of strings are pushed.
    rows.reserve(count);
    for (size_t i = 0; i < count; ++i)
        rows.push_back(DeviceRow(random, static_cast<int>(i) + 1));
    return rows;
}

// The detail rows one completed record receives in the search's stages 5 to 11.
const char* const SiteRow = "9001,-33.856784,151.215297,\"Sydney Tower Eye, Centrepoint\",NSW,33,2000,2,305,HCIS";
const char* const LicenceRow =
    "\"1234567/1\",20001234,7,16,\"Fixed\",\"Point to Point\",2019-07-01,2019-07-01,2029-06-30,Granted,,,,,,";
const char* const ClientRow = "20001234,\"TELSTRA LIMITED\",\"Telstra Broadcast Services\",051775556,33051775556";
const char* const AntennaRow = "777,38.2,40,1.1,1.1,7100,MHz,7900,MHz,1.2,\"Parabolic\",\"VHLP4-7W\",\"Commscope\"";
const char* const LicenceAreaRow = "33,\"Sydney\"";
const char* const AccessAreaRow = "12,4,\"Sydney Area\",1";

// Gives a record the same six detail rows each time, so every completed record holds the same
// detail fields whatever its device row.
void Complete(Assignment& record)
{
    record.ParseRRLSite(SiteRow);
    record.ParseRRLLicence(LicenceRow);
    record.ParseRRLClient(ClientRow);
    record.ParseRRLAntenna(AntennaRow);
    record.ParseRRLLicenceArea(LicenceAreaRow);
    record.ParseRRLAccessArea(AccessAreaRow);
}

size_t TotalBytes(const std::vector<std::string>& rows)
{
    size_t bytes = 0;
    // The 2 counts the CR LF that ends each row in the file BM_ReadDeviceFile writes, so bytes per
    // second match the file's size.
    for (const std::string& row : rows)
        bytes += row.size() + 2;
    return bytes;
}

AssignList CompletedList(size_t count)
{
    AssignList list;
    // The vector of rows DeviceRows returns lives until the loop ends; each row is parsed into a
    // record already in the list, so no record is copied.
    for (const std::string& row : DeviceRows(count)) {
        Assignment& record = list.emplace_back();
        record.ParseRRLDevice(row);
        Complete(record);
    }
    return list;
}

} // namespace

static void BM_ParseRRLDevice(benchmark::State& state)
{
    // 4096 rows, a power of two, so i & 4095 cycles through them without a division and the rows
    // stay in cache the same way on every run.
    const std::vector<std::string> rows = DeviceRows(4096);
    Assignment record;
    size_t i = 0;
    for (auto _ : state) {
        // Clearing first makes each iteration parse into an empty record, as the search does for
        // each new row.
        record.Clear();
        record.ParseRRLDevice(rows[i++ & 4095]);
        benchmark::DoNotOptimize(record);
    }
    state.SetItemsProcessed(state.iterations());
    // The average row's bytes, CR LF included, per iteration.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(TotalBytes(rows) / rows.size()));
}
BENCHMARK(BM_ParseRRLDevice);

// The whole road of stage 4 except the filters: rows read from a file, decoded, parsed.
static void BM_ReadDeviceFile(benchmark::State& state)
{
    const std::vector<std::string> rows = DeviceRows(static_cast<size_t>(state.range(0)));
    const wxString path = wxFileName::CreateTempFileName("halvorix-bench");
    {
        std::FILE* file = std::fopen(path.fn_str(), "wb");
        // A header line first, as the register's file has; the loop below reads it once and parses
        // only the device rows.
        std::fputs("\xEF\xBB\xBFSDD_ID,LICENCE_NO\r\n", file);
        for (const std::string& row : rows) {
            std::fputs(row.c_str(), file);
            std::fputs("\r\n", file);
        }
        std::fclose(file);
    }
    for (auto _ : state) {
        CSVRowReader reader;
        reader.Open(path);
        std::string_view row;
        // Consumes the header line, so the count and the parse cost cover device rows alone.
        reader.ReadRow(row);
        Assignment record;
        size_t count = 0;
        while (reader.ReadRow(row)) {
            record.Clear();
            record.ParseRRLDevice(row);
            ++count;
        }
        benchmark::DoNotOptimize(count);
    }
    wxRemoveFile(path);
    // Each iteration reads all range(0) rows, 200000 as registered.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(TotalBytes(rows)));
}
BENCHMARK(BM_ReadDeviceFile)->Arg(200000)->Unit(benchmark::kMillisecond);

static void BM_FormatCSVLine(benchmark::State& state)
{
    Assignment record;
    record.ParseRRLDevice(DeviceRows(1).front());
    Complete(record);
    std::string out;
    for (auto _ : state) {
        record.FormatCSVLine(out);
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations());
    // Measured from the line the last iteration formatted, plus its CR LF.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(out.size() + 2));
}
BENCHMARK(BM_FormatCSVLine);

static void BM_ParseCSVLine(benchmark::State& state)
{
    Assignment record;
    record.ParseRRLDevice(DeviceRows(1).front());
    Complete(record);
    std::string row;
    // The line parsed below is the one this record formats, so the benchmark measures a round trip
    // of the program's own extraction format.
    record.FormatCSVLine(row);
    for (auto _ : state) {
        record.ParseCSVLine(true, false, row);
        benchmark::DoNotOptimize(record);
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(row.size() + 2));
}
BENCHMARK(BM_ParseCSVLine);

// Memory of a list of records as the search keeps them: the record itself, its list
// node and the heap blocks of its longer texts, as the allocator counts them (glibc).
static void BM_BytesPerRecord(benchmark::State& state)
{
    // Argument 0 measures records from device rows alone, 1 records completed with their detail
    // rows.
    const bool completed = state.range(0) != 0;
    const std::vector<std::string> rows = DeviceRows(100000);
    double perRecord = 0;
    for (auto _ : state) {
#if defined(__GLIBC__)
        // uordblks is the bytes held in allocated heap blocks; the difference after building the
        // list is what the list added, e.g. 60 MB over 100000 rows gives 600 bytes per record.
        const size_t before = mallinfo2().uordblks;
#endif
        AssignList list;
        for (const std::string& row : rows) {
            Assignment& record = list.emplace_back();
            record.ParseRRLDevice(row);
            if (completed)
                Complete(record);
        }
#if defined(__GLIBC__)
        // Taken while the list is still alive, before it is freed at the end of the iteration;
        // without glibc perRecord stays 0.
        perRecord = static_cast<double>(mallinfo2().uordblks - before) / static_cast<double>(rows.size());
#endif
        benchmark::DoNotOptimize(list);
    }
    state.counters["bytes_per_record"] = perRecord;
    // Set beside the heap figure, so the record's own size can be told from its list node and text
    // blocks.
    state.counters["sizeof_Assignment"] = static_cast<double>(sizeof(Assignment));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(rows.size()));
}
// Only three iterations, since each one builds and frees 100000 records.
BENCHMARK(BM_BytesPerRecord)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// Writing a whole extraction file of completed records.
static void BM_SaveExtractionFile(benchmark::State& state)
{
    // The list is built once, outside the timing; each iteration writes the same file again.
    const AssignList list = CompletedList(static_cast<size_t>(state.range(0)));
    const wxString path = wxFileName::CreateTempFileName("halvorix-bench");
    for (auto _ : state)
        benchmark::DoNotOptimize(list.SaveToFile(path));
    state.SetItemsProcessed(state.iterations() * state.range(0));
    // The size of the file the last iteration wrote, read before it is removed.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(wxFileName::GetSize(path).GetValue()));
    wxRemoveFile(path);
}
BENCHMARK(BM_SaveExtractionFile)->Arg(100000)->Unit(benchmark::kMillisecond);

// Reading it back, as the PFD commands and the conversions do.
static void BM_LoadExtractionFile(benchmark::State& state)
{
    const wxString path = wxFileName::CreateTempFileName("halvorix-bench");
    // The file is written once, before the timing; each iteration loads into a fresh list, so
    // loaded records do not pile up across iterations.
    CompletedList(static_cast<size_t>(state.range(0))).SaveToFile(path);
    for (auto _ : state) {
        AssignList loaded;
        benchmark::DoNotOptimize(loaded.LoadFromFile(path));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(wxFileName::GetSize(path).GetValue()));
    wxRemoveFile(path);
}
BENCHMARK(BM_LoadExtractionFile)->Arg(100000)->Unit(benchmark::kMillisecond);
