// The tool that writes the ITU-R map files from the ITU's published text grids: grids of
// the ITU's exact shapes, made here with one cell marked at each corner, are converted and
// read back through the program's own lookups.
#include "earth/ITURClimate.h"
#include "earth/ITURTopo.h"

#include "base/NumberText.h"
#include "base/Platform.h"
#include "TerrainFixtures.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <wx/arrstr.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

using TerrainFixtures::ScopedProgramFolder;
using TestSupport::TempDir;

namespace {

// Degrees: a point this far inside a grid node reads it at a weight within 2e-9 of 1,
// even on the finest climate grid (0.125 degrees).
constexpr double Eps = 1e-10;

// One line of a grid file, by its row (0 = the file's first line).
using LineOfRow = std::function<std::string(int row)>;

// One text file of an ITU package.
struct GridFile {
    wxString path; // below the package folder, '/'-separated
    int rows;
    LineOfRow line;
    std::string newline = "\n";
};

struct Cell {
    int row;
    int column;
    std::string text;
};

std::string Repeat(const std::string& token, int count)
{
    std::string line;
    line.reserve((token.size() + 1) * count);
    for (int c = 0; c < count; ++c) {
        if (c > 0)
            line += ' ';
        line += token;
    }
    return line;
}

// Every value `fill` but the given cells; rows without a cell share one string.
LineOfRow Marked(int columns, const std::string& fill, const std::vector<Cell>& cells)
{
    const std::string plain = Repeat(fill, columns);
    return [=](int row) {
        std::vector<std::string> tokens;
        for (const Cell& cell : cells) {
            if (cell.row != row)
                continue;
            if (tokens.empty())
                tokens.assign(columns, fill);
            tokens[cell.column] = cell.text;
        }
        if (tokens.empty())
            return plain;
        std::string line;
        for (const std::string& token : tokens)
            line += (line.empty() ? "" : " ") + token;
        return line;
    };
}

// A latitude grid: every value of row r is first + step r.
LineOfRow Latitudes(int columns, double first, double step)
{
    return [=](int row) { return Repeat(CFormatUTF8("%.4f", first + step * row), columns); };
}

// A longitude grid: every row holds first + step c in column c.
LineOfRow Longitudes(int columns, double first, double step)
{
    std::string line;
    for (int c = 0; c < columns; ++c)
        line += (c > 0 ? " " : "") + CFormatUTF8("%.4f", first + step * c);
    return [=](int) { return line; };
}

void WriteGridFile(const wxString& folder, const GridFile& file)
{
    const wxFileName name(folder + "/" + file.path);
    ASSERT_TRUE(wxFileName::Mkdir(name.GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    wxFFile out(name.GetFullPath(), "wb");
    ASSERT_TRUE(out.IsOpened());
    for (int r = 0; r < file.rows; ++r) {
        const std::string line = file.line(r) + file.newline;
        ASSERT_TRUE(out.Write(line.data(), line.size()));
    }
    ASSERT_TRUE(out.Close());
}

// The ITU's percentage names of the water-vapour planes, in plane order.
const char* const VapourNames[VapourLevelCount] = {"01", "02", "03", "05", "1",  "2",  "3",  "5",  "10",
                                                   "20", "30", "50", "60", "70", "80", "90", "95", "99"};

// Plane k holds 1.5 + 0.25 k but for its corners (north-west 100 + k, north-east 200 + k,
// south-west 300 + k, south-east 400 + k) and two cells the ITU leaves as NaN.
std::string VapourFill(int plane)
{
    return CFormatUTF8("%.2f", 1.5 + 0.25 * plane);
}

std::vector<Cell> VapourCells(int plane)
{
    std::vector<Cell> cells = {{0, 0, std::to_string(100 + plane)},
                               {0, 320, std::to_string(200 + plane)},
                               {160, 0, std::to_string(300 + plane)},
                               {160, 320, std::to_string(400 + plane)}};
    if (plane == 3)
        cells.push_back({1, 7, "NaN"});
    if (plane == 17)
        cells.push_back({2, 0, "nan"});
    return cells;
}

// The packages as a user unpacks them: nested folders, names in any case, latitude and
// longitude grids beside some maps. Every grid has the shape its Recommendation gives;
// the rows, columns and values each map is expected to give are in the tests below.
std::vector<GridFile> ITUPackages()
{
    std::vector<GridFile> files = {
        // Topography and rain rate: no latitude or longitude grid, so the grid each
        // Recommendation states. The topography's metres have decimals, its lines CR LF.
        {"Downloads/P.1511-2/topo.DAT", 2164,
         Marked(4324, "1234.4",
                {{0, 0, "26834"}, {0, 4323, "-24366"}, {2163, 0, "-11566"}, {2163, 4323, "14034"}}),
         "\r\n"},
        // Temperature: its latitude and longitude grids say rows from +90 southward and
        // columns from longitude 0, the other way round from the program's block.
        {"P.1510-1/T_ANNUAL.txt", 241,
         Marked(481, "288.16", {{0, 0, "301.23"}, {0, 480, "301.23"}, {240, 0, "211.87"}, {240, 480, "211.87"}})},
        {"P.1510-1/lat_t.txt", 241, Latitudes(481, 90.0, -0.75)},
        {"P.1510-1/LON_T.TXT", 241, Longitudes(481, 0.0, 0.75)},
        {"P.837-7/R001.TXT", 1441,
         Marked(2881, "41.2346", {{0, 0, "0.5"}, {0, 2880, "150.25"}, {1440, 0, "3.001"}, {1440, 2880, "99.999"}})},
        // N0 and dN share one latitude and one longitude grid, as the Recommendation states
        // it; the same N0 file also comes in another package.
        {"P.453-14/N050.TXT", 121,
         Marked(241, "315.1234", {{0, 0, "400"}, {0, 240, "401.5"}, {120, 0, "250.001"}, {120, 240, "260.0004"}})},
        {"P.452-17/n050.txt", 121,
         Marked(241, "315.1234", {{0, 0, "400"}, {0, 240, "401.5"}, {120, 0, "250.001"}, {120, 240, "260.0004"}})},
        {"P.453-14/dn50.TXT", 121,
         Marked(241, "41.7", {{0, 0, "-12.5"}, {0, 240, "88"}, {120, 0, "0.001"}, {120, 240, "55.5554"}})},
        {"P.453-14/LAT.TXT", 121, Latitudes(241, 90.0, -1.5)},
        {"P.453-14/LON.TXT", 121, Longitudes(241, 0.0, 1.5)},
        // Water vapour: the latitude and longitude grids lie two folders above the maps.
        {"P_836_Maps_annual/Lat1dot125.txt", 161, Latitudes(321, 90.0, -1.125)},
        {"P_836_Maps_annual/LON1DOT125.TXT", 161, Longitudes(321, 0.0, 1.125)},
    };
    for (int k = 0; k < VapourLevelCount; ++k) {
        files.push_back({wxString("P_836_Maps_annual/Surface Water Vapor Density/RHO Annual Maps/") +
                             (k % 2 ? "RHO_" : "rho_") + VapourNames[k] + "_V4.txt",
                         161, Marked(321, VapourFill(k), VapourCells(k))});
    }
    return files;
}

void WritePackages(const wxString& folder)
{
    for (const GridFile& file : ITUPackages())
        WriteGridFile(folder, file);
}

struct ScriptRun {
    long status;
    wxString errors;
};

// The python3 on the path, resolved once: a version manager's stand-in for it can take
// seconds to start, and the refusals run the script many times.
wxString Python()
{
    static const wxString python = [] {
        wxArrayString output;
        wxArrayString errors;
        const long status = wxExecute("python3 -c \"import sys; print(sys.executable)\"", output, errors,
                                      wxEXEC_NOEVENTS);
        return status == 0 && output.size() == 1 ? output[0] : wxString("python3");
    }();
    return python;
}

// Without outFolder the script chooses its folder; dataHome, when given, is its
// XDG_DATA_HOME.
ScriptRun RunScript(const wxString& ituFolder, const wxString& outFolder, const wxString& dataHome = wxString())
{
    const char* root = std::getenv("HALVORIX_SOURCE_DIR");
    if (root == nullptr)
        return {-1, "HALVORIX_SOURCE_DIR is not set"};
    wxString command = wxString::Format("\"%s\" \"%s/scripts/make-itur-maps\" \"%s\"", Python(), root, ituFolder);
    if (!outFolder.empty())
        command += " \"" + outFolder + "\"";
    wxExecuteEnv env;
    wxGetEnvMap(&env.env);
    if (!dataHome.empty())
        env.env["XDG_DATA_HOME"] = dataHome;
    wxArrayString output;
    wxArrayString errors;
    const long status = wxExecute(command, output, errors, wxEXEC_NOEVENTS, &env);
    return {status, wxJoin(errors, '\n', '\0')};
}

bool AllZero(const std::string& bytes, std::size_t from, std::size_t to)
{
    return bytes.find_first_not_of('\0', from) >= to;
}

} // namespace

TEST(MakeITURMaps, MapsReadBackWithEveryCornerInPlace)
{
    TempDir itu;
    WritePackages(itu.Path());
    // Without an output folder: the per-user data folder, made, where the program finds
    // them with nothing in its own folder.
    TempDir dataHome;
    const ScriptRun run = RunScript(itu.Path(), wxString(), dataHome.Path());
    ASSERT_EQ(run.status, 0) << run.errors;
    const wxString maps = dataHome.File("Halvorix");
    EXPECT_EQ(TestSupport::FileNamesIn(maps),
              (std::vector<wxString>{"Climate2018.dat", "ITURTopo2019.dat", "WVapour2017.dat"}));

    // Exact sizes; the climate file's first block and the vapour planes 18 to 53 are zeros.
    const std::string topoBytes = TestSupport::ReadBytes(maps + "/ITURTopo2019.dat");
    const std::string climateBytes = TestSupport::ReadBytes(maps + "/Climate2018.dat");
    const std::string vapourBytes = TestSupport::ReadBytes(maps + "/WVapour2017.dat");
    EXPECT_EQ(topoBytes.size(), ITURTopo::FileBytes);
    ASSERT_EQ(climateBytes.size(), ITURClimate::ClimateFileBytes);
    ASSERT_EQ(vapourBytes.size(), ITURClimate::VapourFileBytes);
    EXPECT_TRUE(AllZero(climateBytes, 0, 58322));
    EXPECT_FALSE(AllZero(climateBytes, 58322, 58324));
    EXPECT_TRUE(AllZero(vapourBytes, 18 * 161 * 321 * 4, vapourBytes.size()));

    TempDir bare;
    ScopedProgramFolder program(bare.Path());
    // Restores the per-user data folder when it goes.
    TestSupport::ScopedUserDataFolder userData;
    Platform::SetUserDataFolder(maps);
    ITURTopo topo;
    ASSERT_TRUE(topo.LoadTopo());
    ITURClimate climate;
    ASSERT_TRUE(climate.LoadClimate());
    ASSERT_TRUE(climate.LoadVapour());

    // Topography in km, whole metres: the corner cells lie half a step beyond the poles and
    // the antimeridian, where cubic convolution weighs each at (-1/16)^2 = 1/256 from the
    // nearest pole and meridian: corner marks of +-25600 and +-12800 m over 1234 m.
    const struct {
        const char* what;
        double lat;
        double lon;
        double km;
    } heights[] = {
        {"north-west corner", 90.0, -180.0, 1.334},
        {"north-east corner", 90.0, 180.0, 1.134},
        {"south-west corner", -90.0, -180.0, 1.184},
        {"south-east corner", -90.0, 180.0, 1.284},
        {"1234.4 m rounded", -33.87, 151.21, 1.234},
    };
    for (const auto& c : heights) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(topo.HeightAt(c.lat, c.lon), c.km);
    }

    // The climate maps in their units, rounded to the block's tenths of a kelvin and
    // thousandths of mm/h and N-units; read at the corner nodes or Eps inside them, where
    // the neighbouring fill weighs 2e-9 at most (hence the tolerance).
    using Lookup = double (ITURClimate::*)(double, double) const;
    const struct {
        const char* what;
        Lookup lookup;
        double lat;
        double lon;
        double expected;
    } values[] = {
        // The temperature's grid came north first from longitude 0: its corners land at
        // longitude 0 (its first and last columns are both that meridian).
        {"temperature: the file's north-west corner", &ITURClimate::TemperatureAt, 90.0 - Eps, Eps, 301.2},
        {"temperature: the file's north-east corner", &ITURClimate::TemperatureAt, 90.0 - Eps, -Eps, 301.2},
        {"temperature: the file's south-west corner", &ITURClimate::TemperatureAt, -90.0, Eps, 211.9},
        {"temperature: the file's south-east corner", &ITURClimate::TemperatureAt, -90.0, -Eps, 211.9},
        {"temperature: the block's first cell", &ITURClimate::TemperatureAt, -90.0, -180.0, 288.2},
        {"temperature: the block's last cell", &ITURClimate::TemperatureAt, 90.0 - Eps, 180.0 - Eps, 288.2},
        {"temperature: 288.16 K", &ITURClimate::TemperatureAt, -33.87, 151.21, 288.2},
        {"rain rate: south-west corner", &ITURClimate::RainRateAt, -90.0, -180.0, 0.5},
        {"rain rate: south-east corner", &ITURClimate::RainRateAt, -90.0, 180.0 - Eps, 150.25},
        {"rain rate: north-west corner", &ITURClimate::RainRateAt, 90.0 - Eps, -180.0, 3.001},
        {"rain rate: north-east corner", &ITURClimate::RainRateAt, 90.0 - Eps, 180.0 - Eps, 99.999},
        {"rain rate: 41.2346 mm/h", &ITURClimate::RainRateAt, -33.87, 151.21, 41.235},
        {"N0: north-west corner", &ITURClimate::RefractivityN0At, 90.0, 0.0, 400.0},
        {"N0: north-east corner", &ITURClimate::RefractivityN0At, 90.0, 360.0 - Eps, 401.5},
        {"N0: south-west corner", &ITURClimate::RefractivityN0At, -90.0 + Eps, 0.0, 250.001},
        {"N0: south-east corner", &ITURClimate::RefractivityN0At, -90.0 + Eps, 360.0 - Eps, 260.0},
        {"N0: 315.1234", &ITURClimate::RefractivityN0At, -33.87, 151.21, 315.123},
        {"dN: north-west corner", &ITURClimate::RefractivityGradientAt, 90.0, 0.0, -12.5},
        {"dN: north-east corner", &ITURClimate::RefractivityGradientAt, 90.0, -Eps, 88.0},
        {"dN: south-west corner", &ITURClimate::RefractivityGradientAt, -90.0 + Eps, 0.0, 0.001},
        {"dN: south-east corner", &ITURClimate::RefractivityGradientAt, -90.0 + Eps, 360.0 - Eps, 55.555},
        {"dN: 41.7", &ITURClimate::RefractivityGradientAt, -33.87, 151.21, 41.7},
    };
    for (const auto& c : values) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR((climate.*c.lookup)(c.lat, c.lon), c.expected, 1e-6);
    }

    // Each water-vapour plane alone, at its own percentage; floats exact for these values.
    for (int k = 0; k < VapourLevelCount; ++k) {
        SCOPED_TRACE(testing::Message() << "vapour plane " << k);
        const double p = VapourLevels[k];
        EXPECT_NEAR(climate.VapourAt(90.0, 0.0, p), 100 + k, 1e-6);
        EXPECT_NEAR(climate.VapourAt(90.0, 360.0 - Eps, p), 200 + k, 1e-6);
        EXPECT_NEAR(climate.VapourAt(-90.0, 0.0, p), 300 + k, 1e-6);
        EXPECT_NEAR(climate.VapourAt(-90.0 + Eps, 360.0 - Eps, p), 400 + k, 1e-6);
        EXPECT_NEAR(climate.VapourAt(-33.87, 151.21, p), 1.5 + 0.25 * k, 1e-6);
    }
    // The cells the ITU leaves as NaN stay NaN, their planes' neighbours untouched.
    EXPECT_TRUE(std::isnan(climate.VapourAt(90.0 - 1.125, 7 * 1.125, VapourLevels[3])));
    EXPECT_EQ(climate.VapourAt(90.0 - 1.125, 7 * 1.125, VapourLevels[4]), 2.5);
    EXPECT_TRUE(std::isnan(climate.VapourAt(90.0 - 2.25, 0.0, VapourLevels[17])));
    EXPECT_EQ(climate.VapourAt(90.0 - 2.25, 1.125, VapourLevels[17]), 5.75);
}

TEST(MakeITURMaps, RefusedInputsWriteNothing)
{
    TempDir itu;
    WritePackages(itu.Path());
    std::map<wxString, GridFile> packages;
    for (const GridFile& file : ITUPackages())
        packages.emplace(file.path, file);
    const wxString gradient = "P.453-14/dn50.TXT";
    const wxString vapour50 = "P_836_Maps_annual/Surface Water Vapor Density/RHO Annual Maps/RHO_50_V4.txt";

    // Each case spoils one file (rows 0 for removing it); the message names it and the line.
    const struct {
        const char* what;
        wxString path;
        int rows;
        LineOfRow line;
        std::vector<wxString> fragments;
    } cases[] = {
        {"a row missing", "P.1510-1/T_ANNUAL.txt", 240, Marked(481, "288.16", {}),
         {"T_ANNUAL.txt line 240: the file ends after 240 rows; ITU-R P.1510-1's grid has 241"}},
        {"a row too many", gradient, 122, Marked(241, "41.7", {}),
         {"dn50.TXT line 122: more than the 121 rows of ITU-R P.453-14's grid"}},
        {"a value missing", gradient, 121, [](int row) { return Repeat("41.7", row == 56 ? 240 : 241); },
         {"dn50.TXT line 57: 240 values where ITU-R P.453-14's grid has 241 columns"}},
        {"a decimal comma", vapour50, 161, Marked(321, "7.5", {{99, 2, "7,5"}}),
         {"RHO_50_V4.txt line 100, column 3: '7,5' is not a number"}},
        {"NaN outside the water-vapour maps", gradient, 121, Marked(241, "41.7", {{5, 5, "NaN"}}),
         {"dn50.TXT line 6, column 6: 'NaN' is not a number"}},
        {"a value beyond the block's type", "P.1510-1/T_ANNUAL.txt", 241, Marked(481, "288.16", {{3, 9, "4000"}}),
         {"T_ANNUAL.txt line 4, column 10: 4000 is out of range"}},
        {"a latitude grid off the map's rows", "P.1510-1/lat_t.txt", 241, Latitudes(481, 89.25, -0.75),
         {"lat_t.txt: rows from latitude 89.25 every -0.75 degrees", "between latitudes -90 and 90"}},
        // Found two folders above the maps it describes.
        {"a latitude grid off the water-vapour rows", "P_836_Maps_annual/Lat1dot125.txt", 161,
         Latitudes(321, 89.0, -1.125), {"Lat1dot125.txt: rows from latitude 89 every -1.125 degrees"}},
        {"a longitude grid off the map's columns", "P.453-14/LON.TXT", 121, Longitudes(241, 0.5, 1.5),
         {"LON.TXT: columns from longitude 0.5 every 1.5 degrees, off ITU-R P.453-14's grid"}},
        {"the topography missing", "Downloads/P.1511-2/topo.DAT", 0, nullptr,
         {"not found below", ": TOPO.dat. Download the data files of ITU-R P.1511-2"}},
        {"two copies that differ", "P.452-17/n050.txt", 121, Marked(241, "315.1", {}),
         {"P.452-17/n050.txt and ", "P.453-14/N050.TXT differ; keep only the one of ITU-R P.453-14"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const wxString path = itu.File(c.path);
        if (c.rows == 0)
            ASSERT_TRUE(wxRemoveFile(path));
        else
            WriteGridFile(itu.Path(), {c.path, c.rows, c.line});
        // A file from an earlier run stays as it was.
        TempDir out;
        TestSupport::WriteBytes(out.File("Climate2018.dat"), "earlier");

        const ScriptRun run = RunScript(itu.Path(), out.Path());
        EXPECT_EQ(run.status, 1);
        TestSupport::ExpectInOrder(run.errors, c.fragments);
        EXPECT_TRUE(run.errors.EndsWith("; nothing written")) << run.errors;
        EXPECT_EQ(TestSupport::FileNamesIn(out.Path()), std::vector<wxString>{"Climate2018.dat"});
        EXPECT_EQ(TestSupport::ReadBytes(out.File("Climate2018.dat")), "earlier");

        WriteGridFile(itu.Path(), packages.at(c.path));
    }
}
