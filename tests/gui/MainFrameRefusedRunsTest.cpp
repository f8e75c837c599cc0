// Runs of the main window that end before their work, refused or stopped by the user at a
// question: none leaves busy words ("Loading...", "Calculating...", "Saving..."), the busy
// cursor or a worker behind. A map conversion that refused its input kept "Loading...".
#include "mainframe/MainFrame.h"

#include "assignments/AssignList.h"
#include "ConversionFixtures.h"
#include "DialogDriving.h"
#include "GuiTestSupport.h"
#include "MainFrameFixture.h"
#include "PFDFixtures.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <wx/notebook.h>
#include <wx/statusbr.h>
#include <wx/utils.h>

#include <functional>

using TestSupport::ExpectMessageBox;
using TestSupport::FileChoice;
using TestSupport::SeenBox;

namespace {

// Fixture whose inputs are valid on every page, so each row below ends its run only through the
// file it picks or the answer it gives. It adds three input files: a KML document, an extraction
// without rows, and one whose second transmitter lies off the suite's tile.
class MainFrameRefusedRuns : public MainFrameTileFixture {
protected:
    void SetUp() override
    {
        MainFrameTileFixture::SetUp();
        MakeModelQuietly();
        // Every page's inputs are valid, on the suite's SRTM tile S34E151.
        m_frame->DEMtype = 2;
        m_frame->SRTM_PATH = s_tiles->Path();
        m_frame->LAST_PATH = m_dir.Path();
        m_frame->P1Lat = -33.45;
        m_frame->P1Lon = 151.30;
        m_frame->P2Lat = -33.50;
        m_frame->P2Lon = 151.45;
        m_frame->SLat = -33.5;
        m_frame->SLon = 151.45;
        m_frame->SName = "Rx Site";
        // Each bound is set together with its Data copy. The box runs from -33.40 to -33.50 and
        // from 151.40 to 151.55 in 0.05 degree steps, inside the tile S34E151.
        m_frame->TopLat = m_frame->DataTopLat = -33.40;
        m_frame->LeftLon = m_frame->DataLeftLon = 151.40;
        m_frame->BotLat = m_frame->DataBotLat = -33.50;
        m_frame->RightLon = m_frame->DataRightLon = 151.55;
        m_frame->LatStep = m_frame->DataLatStep = 0.05;
        m_frame->LonStep = m_frame->DataLonStep = 0.05;
        m_frame->DataSource = 0;
        m_frame->Percent = m_frame->GridPercent = 10;
        m_frame->Ant = m_frame->GridAnt = 2;
        // Pushes the members into the controls. A run takes its inputs from the fields, and
        // without this it would read the controls' earlier values.
        m_frame->TransferDataToWindow();

        m_kml = m_dir.File("sites.kml");
        TestSupport::WriteBytes(m_kml, "<?xml version=\"1.0\"?>\n<kml><Document><Placemark><Point>"
                                       "<coordinates>151.2,-33.8</coordinates></Point></Placemark></Document></kml>\n");
        m_noRows = m_dir.File("empty.extraction.csv");
        // An empty AssignList gives an extraction file with no rows.
        EXPECT_TRUE(ConversionFixtures::WriteExtraction(m_noRows, AssignList()));
        m_rows = m_dir.File("sites.extraction.csv");
        // A transmitter far to the south: its tiles are missing.
        PFDFixtures::WriteExtraction(m_rows, {PFDFixtures::Transmitter(-33.45, 151.30),
                                              PFDFixtures::Transmitter(-35.5, 151.30)});
    }

    // ChangeSelection switches the page without the page-change events that SetSelection sends.
    // The OK id is the button that starts EXECUTE for the page shown.
    void Execute(int page)
    {
        Notebook()->ChangeSelection(page);
        DialogDriving::PushButton(*m_frame, wxID_OK);
    }

    wxString m_kml;
    wxString m_noRows;
    wxString m_rows;
};

} // namespace

TEST_F(MainFrameRefusedRuns, NoneLeavesBusyWordsBehind)
{
    // One record shared by every row that cancels a message box; only the answer matters here, not
    // what the box said.
    SeenBox seen;
    struct Row {
        const char* name;
        std::function<void(MainFrame&)> set;
        std::function<void()> run; // EXECUTE with the dialogs answered
    };
    // Each row names its case, changes the inputs it needs, and runs EXECUTE while answering every
    // dialog it expects. wxTEST_DIALOG fails on a listed dialog that never comes and on one that
    // is not listed.
    const Row rows[] = {
        {"map conversion of a file of another kind", [](MainFrame& f) { f.ConversionType = 0; },
         [&] { wxTEST_DIALOG(Execute(MainFrame::ConversionPageIndex), FileChoice(m_kml)); }},
        {"map conversion of an extraction without rows", [](MainFrame& f) { f.ConversionType = 1; },
         [&] { wxTEST_DIALOG(Execute(MainFrame::ConversionPageIndex), FileChoice(m_noRows)); }},
        {"carrier conversion of a file of another kind", [](MainFrame& f) { f.ConversionType = 2; },
         [&] { wxTEST_DIALOG(Execute(MainFrame::ConversionPageIndex), FileChoice(m_kml)); }},
        {"carrier conversion of an extraction taken for a PFD file", [](MainFrame& f) { f.ConversionType = 3; },
         [&] { wxTEST_DIALOG(Execute(MainFrame::ConversionPageIndex), FileChoice(m_rows)); }},
        {"grid PFD of an extraction without rows", [](MainFrame&) {},
         [&] { wxTEST_DIALOG(Execute(MainFrame::PFDMapGridPageIndex), FileChoice(m_noRows)); }},
        {"grid PFD stopped at the missing tiles", [](MainFrame&) {},
         [&] {
             // The second transmitter, at -35.5, needs tiles the folder lacks. The missing-tile
             // prompt therefore follows the file choice and is cancelled.
             wxTEST_DIALOG(Execute(MainFrame::PFDMapGridPageIndex), FileChoice(m_rows),
                           ExpectMessageBox(wxID_CANCEL, seen));
         }},
        {"single-site PFD of an extraction without rows", [](MainFrame&) {},
         [&] { wxTEST_DIALOG(Execute(MainFrame::PFDSingleSitePageIndex), FileChoice(m_noRows)); }},
        {"single-site PFD stopped at the missing tiles", [](MainFrame&) {},
         [&] {
             // This run asks for its output file before it checks the tiles, so two file choices
             // come before the cancelled prompt.
             wxTEST_DIALOG(Execute(MainFrame::PFDSingleSitePageIndex), FileChoice(m_rows),
                           FileChoice(m_dir.File("out.pfd.csv")), ExpectMessageBox(wxID_CANCEL, seen));
         }},
        {"path stopped at the missing tiles", [](MainFrame& f) { f.P2Lat = -35.5; },
         [&] { wxTEST_DIALOG(Execute(MainFrame::PathProfilePageIndex), ExpectMessageBox(wxID_CANCEL, seen)); }},
        {"altitude grid stopped at the missing tiles", [](MainFrame& f) { f.DataBotLat = -35.5; },
         [&] {
             wxTEST_DIALOG(Execute(MainFrame::DataMapGridPageIndex), FileChoice(m_dir.File("grid.warray")),
                           ExpectMessageBox(wxID_CANCEL, seen));
         }},
        {"extraction without a register", [](MainFrame& f) { f.RRL_PATH.clear(); },
         [&] { TestSupport::ExpectNoDialog([&] { Execute(MainFrame::ExtractionPageIndex); }); }},
    };
    // All rows run in order on one window, so a row's changes carry into the next. Every
    // conversion row sets its own ConversionType, and the two latitudes some rows move to -35.5
    // are put back at the end of each pass.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.set(*m_frame);
        m_frame->TransferDataToWindow();
        // A status the run must replace: an empty bar afterwards shows the run cleared its busy
        // words, not that it never wrote any.
        m_frame->SetStatus("Done.");
        row.run();
        EXPECT_EQ(Status(), "");
        // wxIsBusy stays true while a busy cursor is in effect, so false means the cursor was
        // restored.
        EXPECT_FALSE(wxIsBusy());
        EXPECT_EQ(m_frame->GetWorkerMode(), WorkerMode::None);
        EXPECT_TRUE(ModelCleared());
        m_frame->P2Lat = -33.50;
        m_frame->DataBotLat = -33.50;
    }
}
