// KML and GeoJSON files of contours: written by the map conversions, read back as contour
// sources. A realistic contour map holds hundreds of thousands of vertices.
#include "maps/MapList.h"

#include "BenchTempFile.h"

#include <benchmark/benchmark.h>

#include <wx/filename.h>

#include <cstdint>

namespace {

// Contours of 100 vertices each, about 100 m apart, with heights.
MapList MakeContours(int vertices)
{
    MapList list;
    MapPoint vertex;
    vertex.kind = MapPointKind::Vertex;
    vertex.colour = wxColour(128, 64, 0);
    for (int i = 0; i < vertices; ++i) {
        // Each block of 100 vertices is one contour, 0.01 degree south of the last, and within it
        // vertices step 0.001 degree south and east; for example i = 250 gives latitude -33.0 -
        // 0.02 - 0.05 = -33.07 and longitude 150.05.
        vertex.latitude = -33.0 - (i / 100) * 0.01 - (i % 100) * 0.001;
        vertex.longitude = 150.0 + (i % 100) * 0.001;
        // The height is fixed per contour and climbs 10 per contour, wrapping after 40: i = 250 is
        // contour 2, height 120; contour 40 is back at 100.
        vertex.altitude = 100 + (i / 100) % 40 * 10;
        list.AddPoint(vertex);
        // A break follows every 100th vertex, so a count not a multiple of 100 leaves a final
        // shorter contour with no break after it.
        if (i % 100 == 99)
            list.AddBreak();
    }
    return list;
}

wxString TempPath(const char* extension)
{
    return BenchTempFile::Path("halvorix_contours", extension);
}

// A file of the contours in the given format, written once and removed afterwards.
class ContourFile {
public:
    ContourFile(int vertices, const char* extension)
        : m_path(TempPath(extension))
    {
        MapList list = MakeContours(vertices);
        list.SaveData(m_path, "contours");
        // The size is read from the written file, so the bytes reported for a load match the real
        // KML or GeoJSON text.
        m_bytes = static_cast<int64_t>(wxFileName::GetSize(m_path).GetValue());
    }
    ~ContourFile() { wxRemoveFile(m_path); }
    const wxString& Path() const { return m_path; }
    int64_t Bytes() const { return m_bytes; }

private:
    wxString m_path;
    int64_t m_bytes = 0;
};

void SaveContours(benchmark::State& state, const char* extension)
{
    const int vertices = static_cast<int>(state.range(0));
    MapList list = MakeContours(vertices);
    // The list is built before timing, so each iteration measures only the write, overwriting the
    // same file.
    const wxString path = TempPath(extension);
    for (auto _ : state)
        benchmark::DoNotOptimize(list.SaveData(path, "contours"));
    state.SetItemsProcessed(state.iterations() * vertices);
    wxRemoveFile(path);
}

void LoadContours(benchmark::State& state, const char* extension)
{
    const int vertices = static_cast<int>(state.range(0));
    const ContourFile file(vertices, extension);
    for (auto _ : state) {
        // A new list per iteration, so each timed load starts empty and its construction and
        // destruction are counted.
        MapList list;
        benchmark::DoNotOptimize(list.LoadFile(file.Path(), false, false));
    }
    state.SetItemsProcessed(state.iterations() * vertices);
    state.SetBytesProcessed(state.iterations() * file.Bytes());
}

} // namespace

static void BM_SaveContoursKML(benchmark::State& state)
{
    SaveContours(state, "kml");
}
// 500,000 vertices make 5,000 contours of 100.
BENCHMARK(BM_SaveContoursKML)->Arg(500000)->Unit(benchmark::kMillisecond);

static void BM_LoadContoursKML(benchmark::State& state)
{
    LoadContours(state, "kml");
}
BENCHMARK(BM_LoadContoursKML)->Arg(500000)->Unit(benchmark::kMillisecond);

static void BM_SaveContoursGeoJSON(benchmark::State& state)
{
    SaveContours(state, "geojson");
}
BENCHMARK(BM_SaveContoursGeoJSON)->Arg(500000)->Unit(benchmark::kMillisecond);

static void BM_LoadContoursGeoJSON(benchmark::State& state)
{
    LoadContours(state, "geojson");
}
BENCHMARK(BM_LoadContoursGeoJSON)->Arg(500000)->Unit(benchmark::kMillisecond);
