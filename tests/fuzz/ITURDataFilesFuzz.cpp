// The ITU-R data files and their lookups on any input. The first byte chooses:
// 0, lookups: the rest is latitude, longitude, height and percentage values, looked up in
//    the maps written from the test fixtures, whose values are all finite;
// 1, a short file: the rest is the whole topography file, which must be refused;
// 2, a patched file: the rest is laid over the start of the fixture topography, which is
//    loaded and looked up at the poles, the antimeridian and the rest's own coordinates.
#include "FuzzSupport.h"
#include "TerrainFixtures.h"
#include "earth/ITURClimate.h"
#include "earth/ITURTopo.h"
#include "base/Platform.h"

#include <wx/filename.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Maps {
    std::string topoBytes = TerrainFixtures::TopoBytes();
    ITURTopo topo;
    ITURClimate climate;
    wxString topoPath;

    Maps()
    {
        const wxString folder = Platform::GetProgramFolder();
        topoPath = TerrainFixtures::WriteFixtureFile(folder, "ITURTopo2019.dat", topoBytes);
        TerrainFixtures::WriteClimateFile(folder);
        TerrainFixtures::WriteVapourFile(folder);
        if (!topo.LoadTopo() || !climate.LoadClimate() || !climate.LoadVapour())
            FuzzSupport::Fail("the fixture maps did not load");
    }
};

std::vector<double> Doubles(const uint8_t* data, size_t size)
{
    std::vector<double> values(size / sizeof(double));
    if (!values.empty())
        std::memcpy(values.data(), data, values.size() * sizeof(double));
    return values;
}

// Every lookup at one point; with finite coordinates and finite maps, finite results.
void LookUp(const ITURTopo& topo, const ITURClimate& climate, double lat, double lon, double other)
{
    const bool finite = std::isfinite(lat) && std::isfinite(lon);
    const double values[] = {topo.HeightAt(lat, lon),
                             climate.TemperatureAt(lat, lon),
                             climate.RainRateAt(lat, lon),
                             climate.RefractivityN0At(lat, lon),
                             climate.RefractivityGradientAt(lat, lon),
                             climate.VapourAt(lat, lon, std::isfinite(other) ? other : 1.0)};
    topo.IsSea(lat, lon);
    for (const double value : values) {
        if (finite)
            FuzzSupport::Check(std::isfinite(value), "a lookup at a finite point is not finite");
    }
    if (std::isfinite(lat) && std::isfinite(other) && std::fabs(other) < 10)
        FuzzSupport::Check(std::isfinite(ITURClimate::AtmosphericPressure(lat, other)), "a pressure is not finite");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Initialise();
    static Maps maps;
    if (size == 0)
        return 0;
    const int mode = data[0] % 3;
    ++data;
    --size;
    if (mode == 0) {
        const std::vector<double> values = Doubles(data, size);
        for (size_t i = 0; i + 1 < values.size(); i += 3)
            LookUp(maps.topo, maps.climate, values[i], values[i + 1], i + 2 < values.size() ? values[i + 2] : 1.0);
        return 0;
    }
    if (mode == 1) {
        const wxString folder = FuzzSupport::Folder() + "/short";
        wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        TerrainFixtures::WriteFixtureFile(folder, "ITURTopo2019.dat",
                                          std::string(reinterpret_cast<const char*>(data), size));
        const wxString program = Platform::GetProgramFolder();
        Platform::SetProgramFolder(folder);
        ITURTopo topo;
        const bool loaded = topo.LoadTopo();
        Platform::SetProgramFolder(program);
        FuzzSupport::Check(!loaded, "a short topography file loaded");
        FuzzSupport::Check(topo.HeightAt(0, 0) == 0.0, "an unloaded topography gave a height");
        return 0;
    }
    // Only the start of the file is rewritten, and put back afterwards.
    const size_t patch = std::min(size, maps.topoBytes.size());
    std::FILE* file = std::fopen(maps.topoPath.utf8_str(), "r+b");
    FuzzSupport::Check(file && std::fwrite(data, 1, patch, file) == patch, "the patch was not written");
    std::fclose(file);
    ITURTopo topo;
    const bool loaded = topo.LoadTopo();
    file = std::fopen(maps.topoPath.utf8_str(), "r+b");
    FuzzSupport::Check(file && std::fwrite(maps.topoBytes.data(), 1, patch, file) == patch, "the file was not restored");
    std::fclose(file);
    FuzzSupport::Check(loaded, "a topography file of the right size did not load");
    const std::vector<double> values = Doubles(data, size);
    const double points[][2] = {{90, 0}, {-90, 0}, {0, 180}, {0, -180}, {89.99, 179.99}, {-89.99, -179.99}};
    for (const auto& point : points)
        FuzzSupport::Check(std::isfinite(topo.HeightAt(point[0], point[1])), "a height is not finite");
    for (size_t i = 0; i + 1 < values.size(); i += 2) {
        const double height = topo.HeightAt(values[i], values[i + 1]);
        topo.IsSea(values[i], values[i + 1]);
        if (std::isfinite(values[i]) && std::isfinite(values[i + 1]))
            FuzzSupport::Check(std::isfinite(height), "a height at a finite point is not finite");
    }
    return 0;
}
