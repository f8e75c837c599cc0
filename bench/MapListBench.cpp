// Contour files are maplist text of hundreds of thousands of vertices ("lat,lon,alt"
// lines, a break between contours), loaded whenever the contour elevation model is chosen.
#include "maps/MapList.h"

#include <benchmark/benchmark.h>

#include <wx/filename.h>

#include <cstdio>
#include <string>

namespace {

// A file of contours of 100 vertices each, written once into the temporary folder.
class ContourFile {
public:
    explicit ContourFile(int vertices)
        : m_path(wxFileName::CreateTempFileName("halvorix_contours"))
    {
        std::string text = "C,128,64,0\nW\n";
        for (int i = 0; i < vertices; ++i) {
            char line[64];
            // Latitude repeats every 997 vertices and longitude every 1009, so the pairs differ
            // over long runs; i = 1000 gives -33.003900,151.100000,200.
            std::snprintf(line, sizeof line, "%.6f,%.6f,%d\n", -33.0 - (i % 997) * 0.0013, 150.0 + (i % 1009) * 0.0011,
                          100 + (i / 100) % 40 * 10);
            text += line;
            // An empty line after each 100 vertices separates one contour from the next.
            if (i % 100 == 99)
                text += "\n";
        }
        // Binary mode writes the text unchanged, so the file holds exactly text.size() bytes.
        std::FILE* file = std::fopen(m_path.fn_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
        m_bytes = static_cast<int64_t>(text.size());
    }
    ~ContourFile() { wxRemoveFile(m_path); }
    const wxString& Path() const { return m_path; }
    int64_t Bytes() const { return m_bytes; }

private:
    wxString m_path;
    int64_t m_bytes = 0;
};

} // namespace

static void BM_LoadContourFile(benchmark::State& state)
{
    const int vertices = static_cast<int>(state.range(0));
    const ContourFile file(vertices);
    for (auto _ : state) {
        MapList list;
        benchmark::DoNotOptimize(list.LoadFile(file.Path(), false, false));
    }
    state.SetItemsProcessed(state.iterations() * vertices);
    state.SetBytesProcessed(state.iterations() * file.Bytes());
}
// Two sizes show whether load time grows in proportion to the file.
BENCHMARK(BM_LoadContourFile)->Arg(50000)->Arg(500000)->Unit(benchmark::kMillisecond);

static void BM_ExtentOfContours(benchmark::State& state)
{
    const int vertices = static_cast<int>(state.range(0));
    const ContourFile file(vertices);
    MapList list;
    // Loaded once before timing, so only the extent calculation is measured.
    list.LoadFile(file.Path(), false, false);
    for (auto _ : state)
        benchmark::DoNotOptimize(list.GetExtent());
    // Items are counted from the loaded list's size, not from the vertex argument.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(list.size()));
}
BENCHMARK(BM_ExtentOfContours)->Arg(500000)->Unit(benchmark::kMillisecond);
