/*
 * Turns linear fields into the byte images of the ITU-R map files and SRTM tiles, writes them to
 * disk, and swaps the program's global maps for a test. Each value goes through Stored, which
 * rounds and range-checks it, and then through an explicit byte-order writer, so the bytes match
 * on any host. Loads write the fixtures to a temporary folder, point the program folder at it
 * while the maps load, then restore it and delete the files. The scoped classes load on
 * construction and reload the suite's own fields on destruction.
 */
#include "TerrainFixtures.h"

#include "earth/ITURClimate.h"
#include "earth/ITURTopo.h"
#include "geo/Geodesy.h"
#include "base/Platform.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>

namespace TerrainFixtures {

namespace {

template <typename T>
T Stored(double value)
{
    const double rounded = std::round(value);
    // The negated test also rejects NaN, which fails both comparisons; 40000.4 rounds to 40000 and
    // throws for int16, whose maximum is 32767.
    if (!(rounded >= std::numeric_limits<T>::min() && rounded <= std::numeric_limits<T>::max()))
        throw std::runtime_error("fixture value does not fit its type: " + std::to_string(value));
    return static_cast<T>(rounded);
}

void PutLittle16(std::string& bytes, std::size_t at, std::int16_t value)
{
    // The cast to unsigned keeps the two's-complement bits, so -5 becomes 0xFFFB and is stored as
    // FB then FF.
    const auto bits = static_cast<std::uint16_t>(value);
    bytes[at] = static_cast<char>(bits & 0xFF);
    bytes[at + 1] = static_cast<char>(bits >> 8);
}

void PutLittle32(std::string& bytes, std::size_t at, std::uint32_t bits)
{
    for (int k = 0; k < 4; ++k)
        bytes[at + k] = static_cast<char>((bits >> (8 * k)) & 0xFF);
}

void PutBig16(std::string& bytes, std::size_t at, std::int16_t value)
{
    const auto bits = static_cast<std::uint16_t>(value);
    // High byte first: -5 is stored as FF then FB, the order SRTM tiles use.
    bytes[at] = static_cast<char>(bits >> 8);
    bytes[at + 1] = static_cast<char>(bits & 0xFF);
}

void CheckCell(int row, int column, int rows, int columns)
{
    if (row < 0 || row >= rows || column < 0 || column >= columns)
        throw std::runtime_error("fixture cell outside the grid");
}

// A block of int32 values at offset, rows x columns.
void FillInt32(std::string& bytes, std::size_t offset, int rows, int columns, const LinearField& field)
{
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // Four bytes per value in row-major order, so row 1, column 0 of a 2881-wide block
            // starts 11524 bytes past offset.
            const std::size_t at = offset + 4 * (static_cast<std::size_t>(r) * columns + c);
            PutLittle32(bytes, at, static_cast<std::uint32_t>(Stored<std::int32_t>(field.At(r, c))));
        }
    }
}

} // namespace

LinearField DefaultTopoField()
{
    return {-1000.0, -5.0, 3.0};
}

std::string TopoBytes(const LinearField& metres)
{
    // Two bytes per cell: 2 x 2164 x 4324 is exactly TopoFileBytes, so no header or padding
    // follows.
    std::string bytes(TopoFileBytes, '\0');
    for (int r = 0; r < TopoRows; ++r) {
        for (int c = 0; c < TopoColumns; ++c)
            PutLittle16(bytes, 2 * (static_cast<std::size_t>(r) * TopoColumns + c), Stored<std::int16_t>(metres.At(r, c)));
    }
    return bytes;
}

void SetTopoSample(std::string& bytes, int row, int column, int metres)
{
    CheckCell(row, column, TopoRows, TopoColumns);
    PutLittle16(bytes, 2 * (static_cast<std::size_t>(row) * TopoColumns + column), Stored<std::int16_t>(metres));
}

ClimateFields DefaultClimateFields()
{
    return {{-700.0, 9.0, 4.0}, {-40000.0, 1500.0, 700.0}, {-20000.0, 3000.0, -100.0}, {60000.0, -1000.0, -200.0}};
}

std::string ClimateBytes(const ClimateFields& fields)
{
    std::string bytes(ClimateFileBytes, '\x5A');
    for (int r = 0; r < 241; ++r) {
        for (int c = 0; c < 481; ++c) {
            // The blocks sit back to back: temperature ends at 58322 + 2 x 241 x 481 = 290164,
            // where rain starts; rain's 4 x 1441 x 2881 bytes end at 16896248; N0 and dN take
            // 116644 bytes each, ending at 17129536.
            const std::size_t at = 58322 + 2 * (static_cast<std::size_t>(r) * 481 + c);
            PutLittle16(bytes, at, Stored<std::int16_t>(fields.temperatureTenthsK.At(r, c)));
        }
    }
    FillInt32(bytes, 290164, 1441, 2881, fields.rainRateThousandthsMmH);
    FillInt32(bytes, 16896248, 121, 241, fields.n0ThousandthsN);
    FillInt32(bytes, 17012892, 121, 241, fields.dNThousandthsN);
    return bytes;
}

VapourField DefaultVapourField()
{
    return {{-10.0, 0.25, 0.125}, 1.5};
}

std::string VapourBytes(const VapourField& field)
{
    std::string bytes(VapourFileBytes, '\0');
    for (int k = 0; k < 54; ++k) {
        for (int r = 0; r < 161; ++r) {
            for (int c = 0; c < 321; ++c) {
                // Only the first 18 planes carry the field; with the defaults, plane 2 at row 0,
                // column 0 holds -10 + 2 x 1.5 = -7.
                const float value = k < 18 ? static_cast<float>(field.gramsPerCubicMetre.At(r, c) + k * field.perPlane) : -999.0f;
                std::uint32_t bits;
                // The float's bits are copied into an integer and written little-endian, so the
                // file does not depend on the host's byte order.
                std::memcpy(&bits, &value, sizeof bits);
                PutLittle32(bytes, 4 * ((static_cast<std::size_t>(k) * 161 + r) * 321 + c), bits);
            }
        }
    }
    return bytes;
}

LinearField DefaultTileField()
{
    return {1000.0, -7.0, 3.0};
}

std::string TileBytes(int side, const LinearField& metres)
{
    if (side != CoarseTileSide && side != FineTileSide)
        throw std::runtime_error("tile side must be 1201 or 3601");
    // A fine tile takes 2 x 3601 x 3601 = 25934402 bytes, a coarse one 2884802.
    std::string bytes(2 * static_cast<std::size_t>(side) * side, '\0');
    for (int r = 0; r < side; ++r) {
        for (int c = 0; c < side; ++c)
            PutBig16(bytes, 2 * (static_cast<std::size_t>(r) * side + c), Stored<std::int16_t>(metres.At(r, c)));
    }
    return bytes;
}

void SetTileSample(std::string& bytes, int side, int row, int column, int metres)
{
    CheckCell(row, column, side, side);
    PutBig16(bytes, 2 * (static_cast<std::size_t>(row) * side + column), Stored<std::int16_t>(metres));
}

// The previous folder is read before the new one is set, so the destructor can restore it; nested
// scopes unwind in reverse order.
ScopedProgramFolder::ScopedProgramFolder(const wxString& folder) : m_previous(Platform::GetProgramFolder())
{
    Platform::SetProgramFolder(folder);
}

ScopedProgramFolder::~ScopedProgramFolder()
{
    Platform::SetProgramFolder(m_previous);
}

wxString NotFoundClause(const wxString& name)
{
    return name + " is in neither the program folder " + Platform::GetProgramFolder() +
           " nor the per-user data folder " + Platform::GetUserDataFolder();
}

wxString WriteFixtureFile(const wxString& folder, const wxString& name, const std::string& bytes)
{
    const wxString path = wxFileName(folder, name).GetFullPath();
    // Binary mode keeps the bytes unchanged where line ends would be translated; the deleter
    // closes the file when a later step fails.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(wxFopen(path, "wb"), &std::fclose);
    if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size() ||
        std::fclose(file.release()) != 0)
        throw std::runtime_error("cannot write fixture file " + path.ToStdString());
    return path;
}

wxString WriteTopoFile(const wxString& folder, const LinearField& metres)
{
    return WriteFixtureFile(folder, TopoFileName, TopoBytes(metres));
}

wxString WriteClimateFile(const wxString& folder, const ClimateFields& fields)
{
    return WriteFixtureFile(folder, ClimateFileName, ClimateBytes(fields));
}

wxString WriteVapourFile(const wxString& folder, const VapourField& field)
{
    return WriteFixtureFile(folder, VapourFileName, VapourBytes(field));
}

wxString WriteTile(const wxString& folder, const wxString& tileName, int side, const LinearField& metres)
{
    return WriteFixtureFile(folder, tileName + ".hgt", TileBytes(side, metres));
}

void LoadGlobalMaps(const LinearField& topo, const ClimateFields& climate)
{
    // The counter and the process id give each call its own folder, so repeated loads in one
    // process and other test processes write to separate files.
    static std::atomic<int> loads{0};
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("halvorix-global-maps-" + std::to_string(wxGetProcessId()) + "-" +
                                       std::to_string(++loads));
    std::filesystem::create_directories(dir);
    const wxString folder(dir.string());
    WriteTopoFile(folder, topo);
    WriteClimateFile(folder, climate);
    bool loaded = false;
    {
        ScopedProgramFolder program(folder);
        // && stops after a failed topography load, leaving the climate map as it was.
        loaded = GlobalITURTopo.LoadTopo() && GlobalITURClimate.LoadClimate();
    }
    // The program folder is already restored when the files are removed; cleanup errors are
    // ignored, and a load failure is thrown only after the folder is gone.
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    if (!loaded)
        throw std::runtime_error("the ITU-R fixture maps did not load");
}

ScopedGlobalMaps::ScopedGlobalMaps(const GlobalMapFields& during, const GlobalMapFields& after) : m_after(after)
{
    LoadGlobalMaps(during.topo, during.climate);
}

ScopedGlobalMaps::~ScopedGlobalMaps()
{
    LoadGlobalMaps(m_after.topo, m_after.climate);
}

namespace {

// Runs load with the program folder pointing at an empty folder, so a map reloads as missing.
void LoadFromEmptyFolder(const std::function<void()>& load)
{
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("halvorix-no-maps-" + std::to_string(wxGetProcessId()));
    std::filesystem::create_directories(dir);
    {
        ScopedProgramFolder empty(wxString(dir.string()));
        // wxLogNull silences wxWidgets log messages while in scope, so the expected failure to
        // find the map stays out of the test's log.
        wxLogNull quiet;
        load();
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

} // namespace

ScopedMapMissing::ScopedMapMissing(GlobalMap map, const GlobalMapFields& after) : m_after(after)
{
    if (map == GlobalMap::Topography) {
        // Only the chosen map is reloaded from the empty folder, and the load's result is ignored
        // in favour of IsLoaded; the other map keeps whatever was loaded before.
        LoadFromEmptyFolder([] { GlobalITURTopo.LoadTopo(); });
        if (GlobalITURTopo.IsLoaded())
            throw std::runtime_error("the ITU-R topography stayed loaded");
    } else {
        LoadFromEmptyFolder([] { GlobalITURClimate.LoadClimate(); });
        if (GlobalITURClimate.IsClimateLoaded())
            throw std::runtime_error("the ITU-R climate map stayed loaded");
    }
}

ScopedMapMissing::~ScopedMapMissing()
{
    LoadGlobalMaps(m_after.topo, m_after.climate);
}

GeoPoint Destination(GeoPoint from, double azimuthDeg, double distKm)
{
    GeoPoint to;
    double back;
    // The back azimuth that VincentyDirect also returns is discarded.
    VincentyDirect(from.lat, from.lon, azimuthDeg, distKm, to.lat, to.lon, back);
    return to;
}

} // namespace TerrainFixtures
