// Terrain and climate test data: the three ITU-R map files at their exact sizes and SRTM
// tiles of both sizes, filled with fields linear in row and column. Bilinear blending and
// the topography's cubic convolution both reproduce such a field exactly, so a lookup at
// any point has a closed-form expected value: the field at the point's fractional row and
// column, as each file numbers them (below). The default fields take values above 255 and
// below 0 in every map, so a byte-order, offset or sign mistake shows at once.
// Shared by the tests and the benchmarks through the library halvorix_fixtures. Pure
// generators plus writers; failures throw std::runtime_error (a broken fixture should stop
// the test, not pass silently). Safe on any thread.
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <string>

namespace TerrainFixtures {

// value = base + perRow * row + perColumn * column.
struct LinearField {
    double base = 0.0;
    double perRow = 0.0;
    double perColumn = 0.0;

    double At(double row, double column) const { return base + perRow * row + perColumn * column; }
};

// ITU-R topography "ITURTopo2019.dat": little-endian int16 metres, 2164 rows of 4324;
// row i at latitude 90.125 - i / 12, column j at longitude -180.125 + j / 12.
inline constexpr const char* TopoFileName = "ITURTopo2019.dat";
inline constexpr int TopoRows = 2164;
inline constexpr int TopoColumns = 4324;
inline constexpr std::size_t TopoFileBytes = 18714272;
// -1000 - 5 per row + 3 per column: from -11815 m (south-west) to 11969 m (north-east).
LinearField DefaultTopoField();
// Values rounded to whole metres; throws when one does not fit in 16 bits.
std::string TopoBytes(const LinearField& metres = DefaultTopoField());
void SetTopoSample(std::string& bytes, int row, int column, int metres);

// "Climate2018.dat": five little-endian blocks. Bytes 0 - 58,321 (never read) hold 0x5A.
// Temperature, int16 tenths of a kelvin, 241 x 481: row r at latitude -90 + 0.75 r,
//   column c at longitude -180 + 0.75 c.
// Rain rate, int32 thousandths of mm/h, 1441 x 2881: latitude -90 + 0.125 r, longitude
//   -180 + 0.125 c.
// N0 and dN, int32 thousandths of N-units, 121 x 241 each: latitude 90 - 1.5 r, longitude
//   1.5 c (0 to 360).
inline constexpr const char* ClimateFileName = "Climate2018.dat";
inline constexpr std::size_t ClimateFileBytes = 17129536;
struct ClimateFields {
    LinearField temperatureTenthsK;
    LinearField rainRateThousandthsMmH;
    LinearField n0ThousandthsN;
    LinearField dNThousandthsN;
};
// Temperature -700 + 9 r + 4 c; rain -40000 + 1500 r + 700 c; N0 -20000 + 3000 r - 100 c;
// dN 60000 - 1000 r - 200 c.
ClimateFields DefaultClimateFields();
// Values rounded to whole stored units; throws when one does not fit its type.
std::string ClimateBytes(const ClimateFields& fields = DefaultClimateFields());

// "WVapour2017.dat": 54 planes of 161 x 321 little-endian floats in g/m3; row r at
// latitude 90 - 1.125 r, column c at longitude 1.125 c (0 to 360). Plane k < 18 holds
// field + k * perPlane (rounded to single precision); planes 18 to 53 hold -999.
inline constexpr const char* VapourFileName = "WVapour2017.dat";
inline constexpr std::size_t VapourFileBytes = 11163096;
struct VapourField {
    LinearField gramsPerCubicMetre;
    double perPlane = 0.0;
};
// -10 + 0.25 r + 0.125 c, plus 1.5 per plane: every value exact in single precision.
VapourField DefaultVapourField();
std::string VapourBytes(const VapourField& field = DefaultVapourField());

// SRTM tile: side x side big-endian int16 metres (side 1201 or 3601), row 0 at the north
// edge, column 0 at the west edge; -32768 is a void. Named like "S34E151.hgt".
inline constexpr int CoarseTileSide = 1201;
inline constexpr int FineTileSide = 3601;
// 1000 - 7 per row + 3 per column: -24200 .. 11800 m on a fine tile.
LinearField DefaultTileField();
std::string TileBytes(int side, const LinearField& metres = DefaultTileField());
void SetTileSample(std::string& bytes, int side, int row, int column, int metres);

// Points the program folder (where the ITU-R files are read) at folder for its lifetime.
class ScopedProgramFolder {
public:
    explicit ScopedProgramFolder(const wxString& folder);
    ~ScopedProgramFolder();
    ScopedProgramFolder(const ScopedProgramFolder&) = delete;
    ScopedProgramFolder& operator=(const ScopedProgramFolder&) = delete;

private:
    wxString m_previous;
};

// What the program says of a map file found in none of the folders it searches, as they
// are now: "<name> is in neither the program folder <folder> nor the per-user data folder
// <folder>".
wxString NotFoundClause(const wxString& name);

// Writes bytes to folder/name and returns the full path.
wxString WriteFixtureFile(const wxString& folder, const wxString& name, const std::string& bytes);
// The files with the default or given fields, under their standard names.
wxString WriteTopoFile(const wxString& folder, const LinearField& metres = DefaultTopoField());
wxString WriteClimateFile(const wxString& folder, const ClimateFields& fields = DefaultClimateFields());
wxString WriteVapourFile(const wxString& folder, const VapourField& field = DefaultVapourField());
// tileName without extension ("S34E151"); ".hgt" is appended.
wxString WriteTile(const wxString& folder, const wxString& tileName, int side,
                   const LinearField& metres = DefaultTileField());

// Loads the program's global ITU-R maps (GlobalITURTopo, GlobalITURClimate) from files of
// these fields, whatever an earlier suite left in them; they stay until the next load.
// Throws std::runtime_error when either does not load.
void LoadGlobalMaps(const LinearField& topo = DefaultTopoField(),
                    const ClimateFields& climate = DefaultClimateFields());

// The fields of the global ITU-R maps a suite works on.
struct GlobalMapFields {
    LinearField topo = DefaultTopoField();
    ClimateFields climate = DefaultClimateFields();
};

// Loads the global maps of during for its lifetime (LoadGlobalMaps), and those of after,
// the suite's own, when it goes.
class ScopedGlobalMaps {
public:
    ScopedGlobalMaps(const GlobalMapFields& during, const GlobalMapFields& after);
    ~ScopedGlobalMaps();
    ScopedGlobalMaps(const ScopedGlobalMaps&) = delete;
    ScopedGlobalMaps& operator=(const ScopedGlobalMaps&) = delete;

private:
    GlobalMapFields m_after;
};

// A global ITU-R map a suite may go without.
enum class GlobalMap { Topography, Climate };

// Leaves that global ITU-R map unloaded for its lifetime, as on a machine without its
// file (the program's later attempts to read it find what the program folder then
// holds), and loads the global maps of after, the suite's own, when it goes.
class ScopedMapMissing {
public:
    ScopedMapMissing(GlobalMap map, const GlobalMapFields& after);
    ~ScopedMapMissing();
    ScopedMapMissing(const ScopedMapMissing&) = delete;
    ScopedMapMissing& operator=(const ScopedMapMissing&) = delete;

private:
    GlobalMapFields m_after;
};

// Path ends placed over these data.
struct GeoPoint {
    double lat;
    double lon;
};
// The point distKm from `from` along azimuthDeg, by Vincenty's direct solution.
GeoPoint Destination(GeoPoint from, double azimuthDeg, double distKm);

} // namespace TerrainFixtures
