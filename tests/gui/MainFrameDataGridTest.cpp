// The data grid of the Data Map Grid page for real: EXECUTE's rule, the save chooser, the
// cells of every kind of quantity on synthetic SRTM tiles and ITU-R climate files, the
// missing-tile prompt, the file and the messages of each failure.
#include "mainframe/MainFrame.h"

#include "AusDemProgramFolder.h"
#include "DialogDriving.h"
#include "FailingAllocations.h"
#include "GuiTestSupport.h"
#include "MainFrameFixture.h"
#include "PFDFixtures.h"
#include "TerrainFixtures.h"
#include "TestSupport.h"
#include "base/AppClock.h"
#include "base/NumberText.h"
#include "earth/ITURClimate.h"
#include "geo/MagneticDeclination.h"
#include "mainframe/DemMessages.h"
#include "workers/MainFrameIds.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/filename.h>
#include <wx/notebook.h>
#include <wx/statusbr.h>
#include <wx/tokenzr.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using TestSupport::ExpectMessageBox;
using TestSupport::FailingAllocations;
using TestSupport::FileChoice;
using TestSupport::Offer;
using TestSupport::SeenBox;

namespace {

// The tile S34E151: 100 m at its north-west corner, 1 m more per row south and 2 m more
// per column east, so a height tells where it was read.
const TerrainFixtures::LinearField TileField{100.0, 1.0, 2.0};

class MainFrameDataGrid : public MainFrameFixture {
protected:
    static void SetUpTestSuite()
    {
        PFDFixtures::LoadFlatSeaMaps();
        s_tiles = std::make_unique<TestSupport::TempDir>();
        TerrainFixtures::WriteTile(s_tiles->Path(), "S34E151", TerrainFixtures::CoarseTileSide, TileField);
        // Climate maps of zeros, of the exact sizes.
        s_program = std::make_unique<TestSupport::TempDir>();
        TerrainFixtures::WriteFixtureFile(s_program->Path(), TerrainFixtures::ClimateFileName,
                                          std::string(ITURClimate::ClimateFileBytes, '\0'));
        TerrainFixtures::WriteFixtureFile(s_program->Path(), TerrainFixtures::VapourFileName,
                                          std::string(ITURClimate::VapourFileBytes, '\0'));
    }
    static void TearDownTestSuite()
    {
        s_tiles.reset();
        s_program.reset();
    }

    void SetUp() override
    {
        MainFrameFixture::SetUp();
        // Made before the program folder moves.
        MakeModelQuietly();
        m_programFolder = std::make_unique<TerrainFixtures::ScopedProgramFolder>(s_program->Path());
        m_frame->LAST_PATH = m_dir.Path();
        Notebook()->ChangeSelection(MainFrame::DataMapGridPageIndex);
        m_output = m_dir.File("grid.warray");
    }

    void TearDown() override
    {
        m_programFolder.reset();
        MainFrameFixture::TearDown();
    }

    // The box and the quantity, as if typed and chosen on the page.
    void SetGrid(int source, double top, double left, double bottom, double right, double latStep, double lonStep)
    {
        m_frame->DataSource = source;
        m_frame->DataTopLat = top;
        m_frame->DataLeftLon = left;
        m_frame->DataBotLat = bottom;
        m_frame->DataRightLon = right;
        m_frame->DataLatStep = latStep;
        m_frame->DataLonStep = lonStep;
        m_frame->TransferDataToWindow();
    }

    void UseSRTM(const wxString& folder)
    {
        m_frame->DEMtype = 2;
        m_frame->SRTM_PATH = folder;
    }

    void Execute() { DialogDriving::PushButton(*m_frame, wxID_OK); }

    // The file's text after the byte-order mark, with LF line ends.
    wxString FileText() const
    {
        const std::string bytes = TestSupport::ReadBytes(m_output);
        EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
        wxString text = wxString::FromUTF8(bytes.substr(3));
        EXPECT_FALSE(text.Contains("\n\n\n")) << "bare line feeds";
        text.Replace("\r\n", "\n");
        return text;
    }

    // The cell values of the file, row by row.
    std::vector<std::vector<double>> Cells() const
    {
        const wxString grid = FileText().BeforeFirst('"');
        std::vector<std::vector<double>> rows;
        wxArrayString lines = wxStringTokenize(grid, "\n", wxTOKEN_STRTOK);
        for (size_t i = 3; i < lines.size(); ++i) {
            rows.emplace_back();
            for (const wxString& field : wxStringTokenize(lines[i], ",", wxTOKEN_RET_EMPTY_ALL)) {
                double value = 0;
                EXPECT_TRUE(ParseDecimal(field, value)) << field;
                rows.back().push_back(value);
            }
        }
        return rows;
    }

    wxString ParameterBlock() const { return "\"" + FileText().AfterFirst('"'); }

    // What a grid says of the ITU-R maps missing from the folders it searches, as they are.
    static wxString ClimateMissing()
    {
        return "The ITU-R climate maps cannot be loaded: " + TerrainFixtures::NotFoundClause("Climate2018.dat") +
               "; " + TerrainFixtures::NotFoundClause("WVapour2017.dat") +
               ".\nPlace Climate2018.dat and WVapour2017.dat in the program folder or in the per-user data folder "
               "(searched in this order).\n";
    }
    static wxString TopographyMissing()
    {
        return "The ITU-R topography cannot be loaded: " + TerrainFixtures::NotFoundClause("ITURTopo2019.dat") +
               ".\nPlace ITURTopo2019.dat in the program folder or in the per-user data folder (searched in this "
               "order), or choose another elevation model on the Data Sources page.\n";
    }

    static std::unique_ptr<TestSupport::TempDir> s_tiles;
    static std::unique_ptr<TestSupport::TempDir> s_program;
    std::unique_ptr<TerrainFixtures::ScopedProgramFolder> m_programFolder;
    TestSupport::TempDir m_dir;
    wxString m_output;
};

std::unique_ptr<TestSupport::TempDir> MainFrameDataGrid::s_tiles;
std::unique_ptr<TestSupport::TempDir> MainFrameDataGrid::s_program;

} // namespace

TEST_F(MainFrameDataGrid, ExecuteNeedsAValidBoxAndTheModelOnlyForTheAltitude)
{
    SetGrid(0, -33, 150, -35, 152, 0.1, 0.1);
    EXPECT_TRUE(ExecuteEnabled());
    const struct {
        const char* name;
        std::function<void(MainFrame&)> change;
    } disabling[] = {
        {"equal latitudes", [](MainFrame& f) { f.DataBotLat = f.DataTopLat; }},
        {"bottom north of top", [](MainFrame& f) { f.DataBotLat = -32; }},
        {"equal longitudes", [](MainFrame& f) { f.DataRightLon = f.DataLeftLon; }},
        {"a latitude step of 0", [](MainFrame& f) { f.DataLatStep = 0; }},
        {"a negative longitude step", [](MainFrame& f) { f.DataLonStep = -0.1; }},
        {"SRTM without a folder", [](MainFrame& f) { f.DEMtype = 2; }},
        {"AusDEM without a folder", [](MainFrame& f) { f.DEMtype = 1; }},
        {"contours without a file", [](MainFrame& f) { f.DEMtype = 3; }},
        {"a model outside the table", [](MainFrame& f) { f.DEMtype = 7; }},
    };
    for (const auto& c : disabling) {
        SCOPED_TRACE(c.name);
        SetGrid(0, -33, 150, -35, 152, 0.1, 0.1);
        m_frame->DEMtype = 0;
        c.change(*m_frame);
        m_frame->TransferDataToWindow();
        EXPECT_FALSE(ExecuteEnabled());
    }
    // The rule reads the page's fields, not only the inputs.
    SetGrid(0, -33, 150, -35, 152, 0.1, 0.1);
    m_frame->DEMtype = 0;
    EXPECT_TRUE(ExecuteEnabled());
    wxWindow* page = Notebook()->GetPage(MainFrame::DataMapGridPageIndex);
    std::vector<wxTextCtrl*> fields;
    for (wxWindow* box : page->GetChildren()) {
        for (wxWindow* child : box->GetChildren()) {
            if (auto* field = wxDynamicCast(child, wxTextCtrl))
                fields.push_back(field);
        }
    }
    ASSERT_EQ(fields.size(), 6u);
    fields[2]->ChangeValue("-33");
    EXPECT_FALSE(ExecuteEnabled());
    EXPECT_EQ(m_frame->DataBotLat, -33);
    fields[2]->ChangeValue("-35");
    EXPECT_TRUE(ExecuteEnabled());
}

TEST_F(MainFrameDataGrid, TheContourModelWithoutAFileStopsOnlyTheAltitude)
{
    m_frame->DEMtype = 3;
    m_frame->ContourFile.clear();
    SetGrid(0, -33, 150, -35, 152, 1, 1);
    EXPECT_FALSE(ExecuteEnabled());
    // Pressed anyway, it does nothing at all.
    TestSupport::ExpectNoDialog([&] { Execute(); });
    EXPECT_FALSE(ActivityLog().Contains("Data Grid:"));

    SetGrid(1, -33, 150, -35, 152, 1, 1);
    EXPECT_TRUE(ExecuteEnabled());
    wxTEST_DIALOG(Execute(), FileChoice(m_output));
    EXPECT_EQ(Status(), "Done.");
    const auto cells = Cells();
    ASSERT_EQ(cells.size(), 3u);
    for (const auto& row : cells) {
        ASSERT_EQ(row.size(), 3u);
        for (double value : row)
            EXPECT_NEAR(value, -273.15, 1e-9);
    }
    EXPECT_TRUE(ParameterBlock().Contains("\"Digital Elevation Model:\",\"User Supplied Contour File.\"\n"));
}

TEST_F(MainFrameDataGrid, DeclinationGridWithItsFileAndLogLines)
{
    // In 2030 the model is still evaluated for its last year.
    AppClock::FixedScope in2030(wxDateTime(1, wxDateTime::Jul, 2030, 12));
    SetGrid(7, -33, 150, -35, 152, 1, 1);
    TestSupport::WriteBytes(ComLog().GetFullPath(), "");
    TestSupport::FreedMemoryProbe freed;
    freed.Free();
    Offer offer;
    wxTEST_DIALOG(Execute(), FileChoice(m_output, &offer));
    // The memory of the run goes back to the system as it ends.
    EXPECT_TRUE(FreedMemoryReturned(freed));
    EXPECT_EQ(offer.title, "Select Map Grid Data Output File...");
    EXPECT_EQ(offer.name, "DataGrid-MagneticDec.warray");
    EXPECT_EQ(offer.folder, m_dir.Path());
    EXPECT_EQ(offer.wildcard, "Map Array File (*.warray)|*.warray|Text Files (*.txt)|*.txt|Comma Separated "
                              "(*.csv)|*.csv");
    EXPECT_EQ(Status(), "Done.");
    EXPECT_FALSE(wxIsBusy());
    EXPECT_TRUE(m_log.Messages().empty()) << m_log.AllText();

    CMagneticDeclination model;
    const auto cells = Cells();
    ASSERT_EQ(cells.size(), 3u);
    for (int r = 0; r < 3; ++r) {
        ASSERT_EQ(cells[r].size(), 3u);
        for (int c = 0; c < 3; ++c) {
            const double expected = model.GetDeclination(0, -33.0 - r, 150.0 + c, 2025);
            EXPECT_TRUE(std::isfinite(cells[r][c]));
            EXPECT_NEAR(cells[r][c], expected, 1e-6) << r << "," << c;
        }
    }
    EXPECT_TRUE(FileText().StartsWith("-33,150\n-35,152\n1,1\n"));
    EXPECT_EQ(ParameterBlock(), wxString::FromUTF8("\"grid.warray\"\n"
                                                   "\"Magnetic Declination (\xC2\xB0) (WMM-2020)\"\n"
                                                   "\"Digital Elevation Model:\",\"ITU-R Rec. P.1511-2 (2019).\"\n"
                                                   "\"Generator:\",\"Halvorix version 2.7\"\n"));
    TestSupport::ExpectInOrder(ActivityLog(),
                               {"\"Data Grid: MagneticDec\"", "\"Saved preferences.\"",
                                wxString::FromUTF8("\"Save Grid Data: Magnetic Declination (\xC2\xB0) (WMM-2020) ==> ") +
                                    m_output + "\""});
}

TEST_F(MainFrameDataGrid, ATypedNameTakesTheChosenTypesExtension)
{
    SetGrid(7, -33, 150, -35, 152, 1, 1);
    const struct {
        int type;
        const char* written;
    } cases[] = {
        {-1, "typed.warray"},  // the type the chooser starts with
        {1, "typed.txt"},
        {2, "typed.csv"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        wxTEST_DIALOG(Execute(), FileChoice(m_dir.File("typed"), nullptr, wxID_OK, c.type));
        EXPECT_EQ(TestSupport::ReadBytes(m_dir.File(c.written)).find("-33,150\r\n-35,152\r\n1,1\r\n"), 3u);
    }
    EXPECT_FALSE(TestSupport::Exists(m_dir.File("typed")));
}

TEST_F(MainFrameDataGrid, AltitudesAreReadNorthToSouthAndWestToEast)
{
    UseSRTM(s_tiles->Path());
    SetGrid(0, -33.1, 151.1, -33.5, 151.5, 0.2, 0.2);
    Offer offer;
    wxTEST_DIALOG(Execute(), FileChoice(m_output, &offer));
    EXPECT_EQ(offer.name, "DataGrid-AltitudeAMSLSRTM.warray");
    EXPECT_EQ(Status(), "Done.");
    const auto cells = Cells();
    ASSERT_EQ(cells.size(), 3u);
    for (int r = 0; r < 3; ++r) {
        ASSERT_EQ(cells[r].size(), 3u);
        for (int c = 0; c < 3; ++c) {
            // 1200 samples a degree, from the tile's north-west corner at -33, 151.
            const double tileRow = (0.1 + 0.2 * r) * 1200;
            const double tileColumn = (0.1 + 0.2 * c) * 1200;
            EXPECT_NEAR(cells[r][c], TileField.At(tileRow, tileColumn), 1e-3) << r << "," << c;
        }
    }
    EXPECT_TRUE(ParameterBlock().Contains("\"DEM Altitude AMSL (m)\"\n\"Digital Elevation Model:\",\"SRTM .hgt DEM "
                                          "Files.\"\n"));
    // The model is cleared after the run.
    EXPECT_TRUE(m_frame->GetPathProfile().GetSRTMFolder().empty());
}

TEST_F(MainFrameDataGrid, AMissingTileIsAskedAbout)
{
    UseSRTM(s_tiles->Path());
    // Columns at 151.5, 152 and 152.5: the last two lie in the missing tile S34E152.
    SetGrid(0, -33.5, 151.5, -33.5, 152.5, 1, 0.5);
    m_frame->DataBotLat = -33.6;
    m_frame->TransferDataToWindow();
    SeenBox seen;
    wxTEST_DIALOG(Execute(), FileChoice(m_output), ExpectMessageBox(wxID_OK, seen));
    EXPECT_TRUE(seen.message.StartsWith("Missing HGT files:\n\nS34E152.hgt")) << seen.message;
    EXPECT_EQ(Status(), "Done.");
    const auto cells = Cells();
    ASSERT_EQ(cells.size(), 1u);
    ASSERT_EQ(cells[0].size(), 3u);
    EXPECT_NEAR(cells[0][0], TileField.At(600, 600), 1e-3);
    EXPECT_EQ(cells[0][1], -999);
    EXPECT_EQ(cells[0][2], -999);

    ASSERT_TRUE(wxRemoveFile(m_output));
    wxTEST_DIALOG(Execute(), FileChoice(m_output), ExpectMessageBox(wxID_CANCEL, seen));
    EXPECT_FALSE(TestSupport::Exists(m_output));
    EXPECT_EQ(Status(), "");
    EXPECT_FALSE(wxIsBusy());
    EXPECT_TRUE(m_log.Messages().empty()) << m_log.AllText();
    EXPECT_TRUE(m_frame->GetPathProfile().GetSRTMFolder().empty());
}

TEST_F(MainFrameDataGrid, RowsBeyondTheBoxAreAskedAboutToo)
{
    UseSRTM(s_tiles->Path());
    // 0.6 in steps of 0.4 rounds to 2 steps: the last row, at -34.1, lies in S35E151 while
    // the box ends in S34E151.
    SetGrid(0, -33.3, 151.5, -33.9, 151.6, 0.4, 1);
    SeenBox seen;
    wxTEST_DIALOG(Execute(), FileChoice(m_output), ExpectMessageBox(wxID_CANCEL, seen));
    EXPECT_TRUE(seen.message.StartsWith("Missing HGT files:\n\nS35E151.hgt")) << seen.message;
    EXPECT_FALSE(TestSupport::Exists(m_output));
}

TEST_F(MainFrameDataGrid, AClimateFileOfTheWrongSizeStopsTheRunBeforeTheChooser)
{
    TestSupport::TempDir program;
    TerrainFixtures::WriteFixtureFile(program.Path(), TerrainFixtures::ClimateFileName, std::string(1000, '\0'));
    TerrainFixtures::WriteFixtureFile(program.Path(), TerrainFixtures::VapourFileName,
                                      std::string(ITURClimate::VapourFileBytes, '\0'));
    TerrainFixtures::ScopedProgramFolder shortClimate(program.Path());
    SetGrid(1, -20, 100, -21, 101, 1, 1);
    // The chooser came first, then "File not found" or nothing.
    TestSupport::ExpectNoDialog([&] { Execute(); });
    EXPECT_FALSE(TestSupport::Exists(m_output));
    EXPECT_EQ(Status(), "");
    EXPECT_FALSE(wxIsBusy());
    EXPECT_EQ(m_log.Errors(),
              std::vector<wxString>{"No data grid written.\nThe ITU-R climate maps cannot be loaded: Climate2018.dat "
                                    "in the program folder " +
                                    program.Path() +
                                    " holds 1,000 bytes where it needs 17,129,536.\nPlace Climate2018.dat in the "
                                    "program folder or in the per-user data folder (searched in this order).\n"});
    EXPECT_TRUE(ActivityLog().Contains("No data grid written."));
}

TEST_F(MainFrameDataGrid, WithoutTheITURFilesEveryGridSaysWhichIsMissingAndWhere)
{
    TestSupport::TempDir bare;
    TerrainFixtures::ScopedProgramFolder program(bare.Path());
    TerrainFixtures::ScopedMapMissing noTopography(TerrainFixtures::GlobalMap::Topography,
                                                   PFDFixtures::FlatSeaFields());
    const wxString climate = ClimateMissing();
    const wxString topography = TopographyMissing();
    const struct {
        int source;
        wxString why;
    } cases[] = {
        // The altitude asked for the file, then wrote nothing and said nothing.
        {0, topography},
        {1, climate},
        {2, climate + topography},
        {3, climate},
        {4, climate},
        {5, climate},
        {6, climate},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        for (int run = 1; run <= 2; ++run) {
            m_log.Clear();
            SetGrid(c.source, -33, 150, -34, 151, 1, 1);
            TestSupport::ExpectNoDialog([&] { Execute(); });
            EXPECT_EQ(m_log.Errors(), std::vector<wxString>{"No data grid written.\n" + c.why});
            EXPECT_FALSE(TestSupport::Exists(m_output));
            EXPECT_EQ(Status(), "");
            EXPECT_FALSE(wxIsBusy());
        }
    }
    // The declination needs no file.
    m_log.Clear();
    SetGrid(7, -33, 150, -34, 151, 1, 1);
    wxTEST_DIALOG(Execute(), FileChoice(m_output));
    EXPECT_EQ(Status(), "Done.");
    EXPECT_TRUE(m_log.Messages().empty()) << m_log.AllText();
}

TEST_F(MainFrameDataGrid, WithoutTheITURFilesAGridSaysNothingOfPathLosses)
{
    // A grid of altitudes on SRTM that made the window's profile opened with the warnings
    // of the path losses about the climate map and the topography, which it does not read;
    // the altitude on the ITU-R topography added them to its refusal.
    TerrainFixtures::ScopedMapMissing noTopography(TerrainFixtures::GlobalMap::Topography,
                                                   PFDFixtures::FlatSeaFields());
    TerrainFixtures::ScopedMapMissing noClimate(TerrainFixtures::GlobalMap::Climate, PFDFixtures::FlatSeaFields());
    const wxString contours = m_dir.File("contours.maplist");
    TestSupport::WriteBytes(contours, "A\n-33,151,300,low\n-34,152,400,high\n");
    enum Refusal { Written, Climate, Topography, ClimateAndTopography };
    const struct {
        int source;
        Refusal onITUR, onSRTM, onContours;
    } cases[] = {
        {0, Topography, Written, Written},
        {1, Climate, Climate, Climate},
        {2, ClimateAndTopography, Climate, Climate},
        {3, Climate, Climate, Climate},
        {4, Climate, Climate, Climate},
        {5, Climate, Climate, Climate},
        {6, Climate, Climate, Climate},
        {7, Written, Written, Written},
    };
    // A window that has made no profile yet, so that the grid makes it.
    const auto reopen = [&](int demType) {
        m_frame->Destroy();
        TestSupport::PumpEvents(20);
        m_frame = new MainFrame;
        m_frame->Show();
        m_frame->LAST_PATH = m_dir.Path();
        Notebook()->ChangeSelection(MainFrame::DataMapGridPageIndex);
        m_frame->DEMtype = demType;
        m_frame->SRTM_PATH = s_tiles->Path();
        m_frame->ContourFile = contours;
    };
    const auto written = [&] {
        wxTEST_DIALOG(Execute(), FileChoice(m_output));
        EXPECT_EQ(Status(), "Done.");
        EXPECT_TRUE(m_log.Messages().empty()) << m_log.AllText();
        EXPECT_TRUE(wxRemoveFile(m_output));
    };
    for (const auto& c : cases) {
        for (const int demType : {0, 2, 3}) {
            SCOPED_TRACE(testing::Message() << "source " << c.source << " on model " << demType);
            // A program folder with the AusDEM library and no ITU-R file.
            AusDemProgramFolder program(HALVORIX_ESHEIGHT_FILE);
            reopen(demType);
            SetGrid(c.source, -33.1, 151.1, -33.5, 151.5, 0.2, 0.2);
            m_log.Clear();
            const Refusal refusal = demType == 0 ? c.onITUR : demType == 2 ? c.onSRTM : c.onContours;
            if (refusal == Written) {
                written();
            } else {
                TestSupport::ExpectNoDialog([&] { Execute(); });
                const wxString why = refusal == Climate      ? ClimateMissing()
                                     : refusal == Topography ? TopographyMissing()
                                                             : ClimateMissing() + TopographyMissing();
                EXPECT_EQ(m_log.Errors(), std::vector<wxString>{"No data grid written.\n" + why});
                EXPECT_EQ(m_log.Messages().size(), 1u) << m_log.AllText();
                EXPECT_FALSE(TestSupport::Exists(m_output));
            }
            EXPECT_FALSE(m_log.AllText().Contains("Path losses")) << m_log.AllText();
        }
    }

    // The first run of path losses on the profile a grid made still tells, once.
    AusDemProgramFolder program(HALVORIX_ESHEIGHT_FILE);
    reopen(2);
    SetGrid(0, -33.1, 151.1, -33.5, 151.5, 0.2, 0.2);
    m_log.Clear();
    written();
    wxString why;
    ASSERT_TRUE(m_frame->LoadElevationModel(DemLoadLog::None, MainFrame::ModelUse::PathLosses, why)) << why;
    const std::vector<wxString> warnings = m_log.Warnings();
    ASSERT_EQ(warnings.size(), 1u) << m_log.AllText();
    EXPECT_TRUE(warnings[0].Contains("Path losses take the standard refractivity")) << warnings[0];
    EXPECT_TRUE(warnings[0].Contains("Path losses take land near the sea as inland")) << warnings[0];
    m_log.Clear();
    ASSERT_TRUE(m_frame->LoadElevationModel(DemLoadLog::None, MainFrame::ModelUse::PathLosses, why)) << why;
    EXPECT_TRUE(m_log.Messages().empty()) << m_log.AllText();
    m_frame->ReleaseModel();
}

TEST_F(MainFrameDataGrid, ClimateQuantitiesReadTheirOwnMapAtTheirOwnPlace)
{
    // Maps whose every value tells where it was read: a swapped map, block or axis shows.
    TestSupport::TempDir program;
    TerrainFixtures::WriteClimateFile(program.Path());
    TerrainFixtures::WriteVapourFile(program.Path());
    TerrainFixtures::ScopedProgramFolder maps(program.Path());
    TerrainFixtures::ScopedGlobalMaps topography({}, PFDFixtures::FlatSeaFields());
    const TerrainFixtures::ClimateFields climate = TerrainFixtures::DefaultClimateFields();
    const TerrainFixtures::VapourField vapour = TerrainFixtures::DefaultVapourField();
    const TerrainFixtures::LinearField topo = TerrainFixtures::DefaultTopoField();
    // Each value at the map's own fractional row and column (TerrainFixtures' layouts); the
    // maps are linear, which bilinear and cubic interpolation reproduce exactly.
    const struct {
        int source;
        const char* title;
        std::function<double(double lat, double lon)> expected;
    } cases[] = {
        {1, "\"Annual Mean Surface Temperature (C) (ITU-R Rec. P.1510-1 2017)\"",
         [&](double lat, double lon) {
             return climate.temperatureTenthsK.At((lat + 90) / 0.75, (lon + 180) / 0.75) / 10 - 273.15;
         }},
        {2, "\"Annual Mean Atmospheric Pressure (hPa) (ITU-R Rec. P.835-6 2017)\"",
         [&](double lat, double lon) {
             const double heightM = std::round(topo.At((90.125 - lat) * 12, (lon + 180.125) * 12));
             EXPECT_GT(heightM, 100.0);
             return ITURClimate::AtmosphericPressure(lat, heightM / 1000);
         }},
        {3, "\"0.01% Rain Rate (mm/hr) (ITU-R Rec. P.837-7 2017)\"",
         [&](double lat, double lon) {
             return climate.rainRateThousandthsMmH.At((lat + 90) / 0.125, (lon + 180) / 0.125) / 1000;
         }},
        // 50 % is the level of plane 11.
        {4, "\"Mean Surface Water Vapour Density (g/m3) (ITU-R Rec. P.836-6 2017)\"",
         [&](double lat, double lon) {
             return vapour.gramsPerCubicMetre.At((90 - lat) / 1.125, lon / 1.125) + 11 * vapour.perPlane;
         }},
        {5, "\"Average Sea-Level Surface Refractivity, N0 (N-units) (ITU-R Rec. P.452-17 2021)\"",
         [&](double lat, double lon) { return climate.n0ThousandthsN.At((90 - lat) / 1.5, lon / 1.5) / 1000; }},
        {6,
         "\"Average Annual Delta Refractivity, Surface to 1000m, \xCE\x94N (N-units/km) (ITU-R Rec. P.452-17 "
         "2021)\"",
         [&](double lat, double lon) { return climate.dNThousandthsN.At((90 - lat) / 1.5, lon / 1.5) / 1000; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        SetGrid(c.source, -20, 100, -21, 102, 0.5, 1);
        wxTEST_DIALOG(Execute(), FileChoice(m_output));
        EXPECT_EQ(Status(), "Done.");
        const auto cells = Cells();
        ASSERT_EQ(cells.size(), 3u);
        for (int r = 0; r < 3; ++r) {
            ASSERT_EQ(cells[r].size(), 3u);
            for (int col = 0; col < 3; ++col) {
                const double expected = c.expected(-20 - 0.5 * r, 100 + col);
                // The file keeps six decimals.
                EXPECT_NEAR(cells[r][col], expected, 1e-6 + 1e-9 * std::fabs(expected)) << r << "," << col;
            }
        }
        EXPECT_TRUE(ParameterBlock().Contains(wxString::FromUTF8(c.title) + "\n")) << ParameterBlock();
        ASSERT_TRUE(wxRemoveFile(m_output));
    }
    EXPECT_TRUE(m_log.Messages().empty()) << m_log.AllText();
}

TEST_F(MainFrameDataGrid, PressureOnAModelThatDoesNotLoadTakesTheITURHeights)
{
    TerrainFixtures::ScopedGlobalMaps topography({}, PFDFixtures::FlatSeaFields());
    const TerrainFixtures::LinearField topo = TerrainFixtures::DefaultTopoField();
    TestSupport::TempDir noGrid;
    const struct {
        const char* name;
        int demType;
        wxString source;
        const char* cause; // the warning's second line
    } cases[] = {
        {"an SRTM folder that is gone", 2, m_dir.File("gone"), "The folder of the SRTM tiles does not exist:"},
        {"an AusDEM folder without its file", 1, noGrid.Path(), "AusDEM cannot be used:"},
        {"a contour file that is gone", 3, m_dir.File("gone.kml"), "The contour file could not be loaded:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_log.Clear();
        m_frame->DEMtype = c.demType;
        m_frame->SRTM_PATH = m_frame->AUSDEM_PATH = m_frame->ContourFile = c.source;
        SetGrid(2, -33.1, 151.1, -33.5, 151.5, 0.2, 0.2);
        wxTEST_DIALOG(Execute(), FileChoice(m_output));
        EXPECT_EQ(Status(), "Done.");
        // The failed model stayed selected: every height came out as sea level.
        const auto cells = Cells();
        ASSERT_EQ(cells.size(), 3u);
        for (int r = 0; r < 3; ++r) {
            ASSERT_EQ(cells[r].size(), 3u);
            for (int col = 0; col < 3; ++col) {
                const double lat = -33.1 - 0.2 * r;
                const double lon = 151.1 + 0.2 * col;
                const double heightM = std::round(topo.At((90.125 - lat) * 12, (lon + 180.125) * 12));
                EXPECT_NEAR(cells[r][col], ITURClimate::AtmosphericPressure(lat, heightM / 1000), 1e-6);
            }
        }
        EXPECT_TRUE(ParameterBlock().Contains("\"Digital Elevation Model:\",\"ITU-R Rec. P.1511-2 (2019).\"\n"));
        ASSERT_EQ(m_log.Warnings().size(), 1u);
        EXPECT_TRUE(m_log.Warnings()[0].StartsWith(
            wxString("The pressure grid takes its heights from the ITU-R topography instead:\n") + c.cause))
            << m_log.Warnings()[0];
        EXPECT_TRUE(m_log.Errors().empty()) << m_log.AllText();
        EXPECT_TRUE(ModelCleared());
        ASSERT_TRUE(wxRemoveFile(m_output));
    }

    // The altitude cannot do without the chosen model: it says so, and asks for no file.
    m_log.Clear();
    UseSRTM(m_dir.File("gone"));
    SetGrid(0, -33.1, 151.1, -33.5, 151.5, 0.2, 0.2);
    TestSupport::ExpectNoDialog([&] { Execute(); });
    EXPECT_EQ(m_log.Errors(),
              std::vector<wxString>{"No data grid written.\nThe folder of the SRTM tiles does not exist:\n" +
                                    m_dir.File("gone") +
                                    "\nChoose the folder that holds the tiles, or another elevation model, on the "
                                    "Data Sources page.\n"});
    EXPECT_FALSE(TestSupport::Exists(m_output));
    EXPECT_EQ(Status(), "");
}

TEST_F(MainFrameDataGrid, LongitudesBeyond180AreComputed)
{
    for (int source : {1, 7}) {
        SCOPED_TRACE(source);
        SetGrid(source, -40, 170, -41, 190, 1, 10);
        wxTEST_DIALOG(Execute(), FileChoice(m_output));
        const auto cells = Cells();
        ASSERT_EQ(cells.size(), 2u);
        for (const auto& row : cells) {
            ASSERT_EQ(row.size(), 3u);
            for (double value : row) {
                EXPECT_TRUE(std::isfinite(value));
                EXPECT_NE(value, -999);
            }
        }
        ASSERT_TRUE(wxRemoveFile(m_output));
    }
}

TEST_F(MainFrameDataGrid, AGridTooLargeIsRefusedWithoutAFile)
{
    SetGrid(7, 0, 0, -2, 2, 0.000001, 0.000001);
    wxTEST_DIALOG(Execute(), FileChoice(m_output));
    EXPECT_EQ(m_log.Errors(), std::vector<wxString>{"Error!\nFailed to reserve memory for 4.000e+12 grid points.\n"});
    EXPECT_FALSE(TestSupport::Exists(m_output));
    EXPECT_EQ(Status(), "");
    EXPECT_FALSE(wxIsBusy());
}

TEST_F(MainFrameDataGrid, CancellingTheChooserLeavesOnlyTheLogLine)
{
    SetGrid(3, -33, 150, -35, 152, 1, 1);
    TestSupport::WriteBytes(ComLog().GetFullPath(), "");
    Offer offer;
    wxTEST_DIALOG(Execute(), FileChoice(m_output, &offer, wxID_CANCEL));
    EXPECT_EQ(offer.name, "DataGrid-0_01RainRate.warray");
    EXPECT_FALSE(TestSupport::Exists(m_output));
    EXPECT_TRUE(ActivityLog().Contains("\"Data Grid: 0.01RainRate\""));
    EXPECT_FALSE(ActivityLog().Contains("Saved preferences."));
    EXPECT_EQ(Status(), "");
}

// Memory that runs out in a run before its grid is made (here as its file is chosen) ended
// the program. The window now says so, naming the run, and goes on; the elevation model
// an altitude grid had loaded goes with the run, as at every other end (it stayed, holding
// its tiles, while memory was short).
TEST_F(MainFrameDataGrid, MemoryThatRunsOutBeforeAnyFileIsToldAndTheProgramGoesOn)
{
    const struct {
        const char* name;
        int source;
    } cases[] = {{"declination", 7}, {"altitude", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        wxRemoveFile(m_output);
        UseSRTM(s_tiles->Path());
        SetGrid(c.source, -33.1, 151.1, -33.5, 151.5, 0.2, 0.2);
        m_log.Clear();
        wxTEST_DIALOG(Execute(), TestSupport::ChooserWithoutMemory());
        EXPECT_EQ(m_log.Errors(), std::vector<wxString>{"Error - Out of memory: the data grid needed more memory "
                                                        "than this computer had free and was stopped."});
        EXPECT_EQ(Status(), "");
        EXPECT_FALSE(wxIsBusy());
        EXPECT_TRUE(m_frame->GetPathProfile().GetSRTMFolder().empty());
        m_log.Clear();
        wxTEST_DIALOG(Execute(), FileChoice(m_output));
        EXPECT_TRUE(m_log.Errors().empty()) << m_log.AllText();
        EXPECT_EQ(Status(), "Done.");
    }
}

#ifdef HALVORIX_FAILING_ALLOCATIONS
// Memory that ran out while the grid was written ended the program. The run now says so,
// naming the file, which keeps its earlier bytes, and the next run writes the whole file.
// The allocation refused is one of the large ones of this thread from the file's choice
// on (the small ones of the windows redrawn meanwhile would fail in the toolkit's
// handlers): first (the grid itself, which the run refuses as too large), middle or last.
TEST_F(MainFrameDataGrid, MemoryThatRunsOutWhileTheGridIsWrittenKeepsTheEarlierFile)
{
    // Rows long enough to be written in large blocks.
    SetGrid(7, -33, 150, -34, 159.999, 0.5, 0.001);
    const FailingAllocations::Counted counted = FailingAllocations::Counted::ThisThread;
    const std::string earlier = "the user's earlier file";
    // Over the earlier file, whose question is answered just before the grid is made;
    // allocations are refused from there as arm says.
    const auto run = [&](const FailingAllocations::Arm& arm) {
        TestSupport::WriteBytes(m_output, earlier);
        m_log.Clear();
        wxTEST_DIALOG(Execute(), FileChoice(m_output), TestSupport::OverwriteThen(arm));
    };
    const long allocations = FailingAllocations::CountIn(run, counted, FailingAllocations::LargeBlock);
    ASSERT_GE(allocations, 3);
    const std::string whole = TestSupport::ReadBytes(m_output);
    const wxString named = "Error - Out of memory: the data grid needed more memory than this computer had free "
                           "and was stopped.\n" + m_output + "\nThe earlier file was left as it was.";
    FailingAllocations::RefuseInTurn(run, allocations, counted, FailingAllocations::LargeBlock, [&](long spared) {
        const std::vector<wxString> errors = m_log.Errors();
        ASSERT_EQ(errors.size(), 1u) << m_log.AllText();
        if (spared == 0) {
            EXPECT_TRUE(errors[0].StartsWith("Error!\nFailed to reserve memory for ")) << errors[0];
        } else {
            EXPECT_EQ(errors[0], named);
        }
        EXPECT_EQ(TestSupport::ReadBytes(m_output), earlier);
        EXPECT_EQ(TestSupport::FileNamesIn(m_dir.Path()), std::vector<wxString>{"grid.warray"});
        EXPECT_EQ(Status(), "");
        EXPECT_FALSE(wxIsBusy());
    });
    run([] {});
    EXPECT_TRUE(m_log.Errors().empty()) << m_log.AllText();
    EXPECT_EQ(TestSupport::ReadBytes(m_output), whole);
    EXPECT_EQ(Status(), "Done.");
}
#endif

TEST_F(MainFrameDataGrid, AFullDiskIsToldAndNotDone)
{
    if (!wxFileName::Exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    SetGrid(7, -33, 150, -35, 152, 1, 1);
    // Through a name of the chosen type: a device is no file the chooser offers to
    // overwrite.
    const wxString full = m_dir.File("full.warray");
    ASSERT_EQ(symlink("/dev/full", full.fn_str()), 0);
    wxTEST_DIALOG(Execute(), FileChoice(full));
    EXPECT_EQ(m_log.Errors(), std::vector<wxString>{"Error Writing to File: " + full + "\nNo space left on device."});
    EXPECT_EQ(Status(), "");
    EXPECT_FALSE(wxIsBusy());
    EXPECT_TRUE(ActivityLog().Contains("\"Error Writing to File: " + full + "\\nNo space left on device.\""));
}
