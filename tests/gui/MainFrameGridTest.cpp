// The main window's start of the grid PFD, for real: the frame's inputs and its path
// profile reach the worker, the progress dialog runs, the grid file holds the PFD computed
// point by point, the report is shown, Cancel stops a larger grid part-way with the rest
// of the file at -999, and the elevation model is cleared afterwards.
#include "mainframe/MainFrame.h"

#include "MainFrameFixture.h"
#include "PFDFixtures.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <wx/log.h>
#include <wx/progdlg.h>
#include <wx/statusbr.h>
#include <wx/tokenzr.h>
#include <wx/utils.h>

#include <memory>

using PFDFixtures::WithoutTime;
using TestSupport::WaitFor;

namespace {

class MainFrameGrid : public MainFrameFixture {
protected:
    static void SetUpTestSuite()
    {
        PFDFixtures::LoadFlatSeaMaps();
        s_tiles = std::make_unique<TestSupport::TempDir>();
        TerrainFixtures::WriteTile(s_tiles->Path(), "S34E151", TerrainFixtures::CoarseTileSide);
    }
    static void TearDownTestSuite() { s_tiles.reset(); }

    void SetUp() override
    {
        MainFrameFixture::SetUp();
        {
            // No AusDEM library beside this test program; its message is not wanted here.
            wxLogNull quiet;
            ASSERT_TRUE(m_frame->GetPathProfile().SetSRTMFolder(s_tiles->Path()));
        }
        m_frame->DEMtype = 2;
        m_frame->Ant = 2;
        m_frame->Percent = 10;
        m_frame->Extra = 1.5;
        m_frame->Freq = 0;
        m_frame->UseExtract = true;
        m_frame->Type = 0;
        m_frame->TopLat = -33.40;
        m_frame->LeftLon = 151.40;
        m_frame->BotLat = -33.50;
        m_frame->RightLon = 151.55;
        m_frame->LatStep = 0.05;
        m_frame->LonStep = 0.05;
        m_input = PFDFixtures::WriteExtraction(m_dir.File("sites.extraction.csv"), PFDFixtures::SiteRecords());
        m_output = m_dir.File("grid.warray");
    }

    bool ModelCleared() const
    {
        PathProfile& profile = m_frame->GetPathProfile();
        return profile.GetDemKind() == DemKind::ITUR && profile.GetSRTMFolder().empty() && profile.empty();
    }

    static std::unique_ptr<TestSupport::TempDir> s_tiles;
    TestSupport::TempDir m_dir;
    wxString m_input;
    wxString m_output;
};

std::unique_ptr<TestSupport::TempDir> MainFrameGrid::s_tiles;

} // namespace

TEST_F(MainFrameGrid, InputsReachTheWorkerAndTheReportIsShown)
{
    wxBeginBusyCursor();
    m_frame->StartGridThread(m_input, m_output);
    wxGenericProgressDialog* dialog = m_frame->GetProgressDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetTitle(), "Grid PFD Calculation Progress");
    EXPECT_EQ(m_frame->GetWorkerMode(), WorkerMode::GridPFD);
    EXPECT_EQ(m_frame->GetStatusBar()->GetStatusText(), "Calculating...");

    ASSERT_TRUE(WaitFor([&] { return RunEnded() && !Shown(wxLOG_Message).empty(); }, 60000));
    TestSupport::PumpEvents(30);
    const auto shown = Shown(wxLOG_Message);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(WithoutTime(shown[0]), "Calculation completed succesfully.\n \n"
                                     "Calculated PFD from 3 transmitters at 12 grid points.\n"
                                     "Total elapsed time: T seconds.\n");
    EXPECT_TRUE(m_log.Errors().empty());
    EXPECT_FALSE(wxIsBusy());
    EXPECT_TRUE(ModelCleared());

    // The same grid point by point on a profile of the test's own.
    std::string rows;
    {
        wxLogNull quiet;
        rows = PFDFixtures::ExpectedSRTMGridRows(s_tiles->Path(), m_input, PfdResultType::Largest,
                                                 {-33.40, 151.40, 3, 4, 0.05, 0.05});
    }
    EXPECT_EQ(TestSupport::ReadBytes(m_output),
              PFDFixtures::FileBytes("-33.4,151.4\n-33.5,151.55\n0.05,0.05\n" + rows + "\n\n" +
                                     PFDFixtures::GridParameterLines));

    TestSupport::ExpectInOrder(ActivityLog(), {"\"PFD Grid Thread...\"", "\"Start Calculation\"",
                                               "\"Do Calculation\"", "\"Write to output file.\"",
                                               "\"GridPFDThread Ends: Calculation completed", "\"Thread ends.\""});
}

TEST_F(MainFrameGrid, CancelKeepsTheComputedPointsAndReportsTermination)
{
    // 151 x 151 points: long enough to be cancelled part-way, on every core.
    m_frame->TopLat = -33.20;
    m_frame->BotLat = -33.80;
    m_frame->LeftLon = 151.20;
    m_frame->RightLon = 151.80;
    m_frame->LatStep = 0.004;
    m_frame->LonStep = 0.004;
    wxBeginBusyCursor();
    m_frame->StartGridThread(m_input, m_output);
    wxGenericProgressDialog* dialog = m_frame->GetProgressDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(WaitFor([&] {
        return m_frame->GetProgressDialog() == nullptr
            || (dialog->GetMessage().Contains("Grid point ") && !dialog->GetMessage().Contains("Grid point 0 "));
    }));
    ASSERT_NE(m_frame->GetProgressDialog(), nullptr) << "the grid was done before it could be cancelled";
    ASSERT_NO_FATAL_FAILURE(ClickCancel(*dialog));

    ASSERT_TRUE(WaitFor([&] { return RunEnded() && m_log.Errors().size() >= 3; }, 60000));
    TestSupport::PumpEvents(30);
    EXPECT_TRUE(Shown(wxLOG_Message).empty());
    // The lines after the empty line, then the summary.
    const auto errors = m_log.Errors();
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[2], "Calculation terminated before completion.");
    long computed = 0;
    wxString count;
    ASSERT_TRUE(errors[0].StartsWith("Calculated PFD from 3 transmitters at ", &count)) << errors[0];
    ASSERT_TRUE(count.BeforeFirst(' ').ToLong(&computed)) << errors[0];
    EXPECT_EQ(errors[0], wxString::Format("Calculated PFD from 3 transmitters at %ld grid points.", computed));
    EXPECT_GT(computed, 0);
    EXPECT_LT(computed, 151 * 151);
    EXPECT_EQ(WithoutTime(errors[1]), "Total elapsed time: T seconds.");
    EXPECT_TRUE(ModelCleared());

    // The file holds every row; the first cells in row order are computed, the rest -999.
    const wxString text = wxString::FromUTF8(TestSupport::ReadBytes(m_output).substr(3));
    const wxString grid = text.BeforeFirst('"');
    wxArrayString lines = wxStringTokenize(grid, "\r\n", wxTOKEN_STRTOK);
    ASSERT_EQ(lines.size(), 3u + 151u);
    long cell = 0;
    for (size_t r = 3; r < lines.size(); ++r) {
        for (const wxString& value : wxStringTokenize(lines[r], ",", wxTOKEN_RET_EMPTY_ALL)) {
            SCOPED_TRACE(cell);
            EXPECT_EQ(value == "-999", cell >= computed);
            ++cell;
        }
    }
    EXPECT_EQ(cell, 151 * 151);
    EXPECT_TRUE(text.Contains("\"Generator:\",\"Halvorix version 2.7\"\r\n"));
}

TEST_F(MainFrameGrid, EmptyOutputNameStartsNothing)
{
    wxBeginBusyCursor();
    m_frame->StartGridThread(m_input, wxString());
    EXPECT_EQ(m_frame->GetProgressDialog(), nullptr);
    EXPECT_EQ(m_frame->GetWorkerMode(), WorkerMode::None);
    EXPECT_FALSE(wxIsBusy());
    EXPECT_FALSE(ActivityLog().Contains("PFD Grid Thread..."));
    // The model stays loaded for the caller to clear.
    EXPECT_FALSE(m_frame->GetPathProfile().GetSRTMFolder().empty());
}
