// The main window's start of the grid PFD, for real: the frame's inputs and its path
// profile reach the worker, the progress dialog runs, the grid file holds the PFD computed
// point by point, the report is shown, Cancel stops a larger grid part-way with the rest
// of the file at -999, and the elevation model is cleared afterwards.
#include "mainframe/MainFrame.h"

#include "DialogDriving.h"
#include "FailingAllocations.h"
#include "GuiTestSupport.h"
#include "HeldInput.h"
#include "MainFrameFixture.h"
#include "PFDFixtures.h"
#include "TestSupport.h"
#include "assignments/AssignList.h"
#include "base/Platform.h"
#include "pfd/GridPFDThread.h"
#include "workers/MainFrameIds.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/log.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/progdlg.h>
#include <wx/statusbr.h>
#include <wx/tokenzr.h>
#include <wx/utils.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using PFDFixtures::WithoutTime;
using TestSupport::ExpectMessageBox;
using TestSupport::FileChoice;
using TestSupport::Offer;
using TestSupport::SeenBox;
using TestSupport::WaitFor;

namespace {

// The main window that notes its resident size as the grid worker begins to read the
// extraction file (the worker's first report of the bytes read).
class ReadWatchingFrame : public MainFrame {
public:
    void SetThreadMessage(wxString text, int percent) override
    {
        if (text.StartsWith("Reading the extraction file:") && ResidentAtReadKiB == 0)
            ResidentAtReadKiB = TestSupport::FreedMemoryProbe::ResidentKiB();
        MainFrame::SetThreadMessage(std::move(text), percent);
    }

    std::atomic<long> ResidentAtReadKiB{0};
};

class MainFrameGrid : public MainFrameTileFixture {
protected:
    void SetUp() override
    {
        MainFrameTileFixture::SetUp();
        SetTheSuitesInputs();
        m_input = PFDFixtures::WriteExtraction(m_dir.File("sites.extraction.csv"), PFDFixtures::SiteRecords());
        m_output = m_dir.File("grid.warray");
    }

    // The suite's model and inputs, on the window.
    void SetTheSuitesInputs()
    {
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
    }

    // The PFD Map Grid page's number fields in page order: the six of the box, then
    // antenna height, percentage, frequency and extra loss.
    std::vector<wxTextCtrl*> PageFields() const
    {
        std::vector<wxTextCtrl*> fields;
        for (wxWindow* box : Notebook()->GetPage(MainFrame::PFDMapGridPageIndex)->GetChildren()) {
            for (wxWindow* child : box->GetChildren()) {
                if (auto* field = wxDynamicCast(child, wxTextCtrl))
                    fields.push_back(field);
            }
        }
        return fields;
    }

    // EXECUTE on the PFD Map Grid page, with the model configured as the suite's.
    void ExecuteOnThePage()
    {
        Notebook()->ChangeSelection(MainFrame::PFDMapGridPageIndex);
        DialogDriving::PushButton(*m_frame, wxID_OK);
    }

    void ConfigureTheRun()
    {
        m_frame->SRTM_PATH = s_tiles->Path();
        m_frame->LAST_PATH = m_dir.Path();
        // The page shows the suite's settings, as the page change after a preference load
        // would.
        m_frame->GridAnt = m_frame->Ant;
        m_frame->GridPercent = m_frame->Percent;
        m_frame->GridExtra = m_frame->Extra;
        m_frame->GridFreq = m_frame->Freq;
        m_frame->GridUseExtract = m_frame->UseExtract;
        m_frame->GridType = m_frame->Type;
        m_frame->TransferDataToWindow();
    }
};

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

TEST_F(MainFrameGrid, CancelKeepsTheComputedPointsAndReportsTheCancel)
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

    ASSERT_TRUE(WaitFor([&] { return RunEnded() && !Shown(wxLOG_Message).empty(); }, 60000));
    TestSupport::PumpEvents(30);
    // One information message: a cancel showed an error box with a red icon on every line.
    EXPECT_TRUE(m_log.Errors().empty()) << m_log.AllText();
    EXPECT_TRUE(m_log.Warnings().empty()) << m_log.AllText();
    ASSERT_EQ(Shown(wxLOG_Message).size(), 1u);
    const wxArrayString report = wxSplit(Shown(wxLOG_Message)[0], '\n', '\0');
    ASSERT_EQ(report.size(), 6u) << Shown(wxLOG_Message)[0];
    EXPECT_EQ(report[0], "Calculation cancelled before completion.");
    EXPECT_EQ(report[1], " ");
    long computed = 0;
    wxString count;
    ASSERT_TRUE(report[2].StartsWith("Calculated PFD from 3 transmitters at ", &count)) << report[2];
    ASSERT_TRUE(count.BeforeFirst(' ').ToLong(&computed)) << report[2];
    EXPECT_EQ(report[2], wxString::Format("Calculated PFD from 3 transmitters at %ld grid points.", computed));
    EXPECT_GT(computed, 0);
    EXPECT_LT(computed, 151 * 151);
    EXPECT_EQ(report[3], "Grid points not calculated hold -999 in the output file.");
    EXPECT_EQ(WithoutTime(report[4]), "Total elapsed time: T seconds.");
    EXPECT_EQ(report[5], "");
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

TEST_F(MainFrameGrid, ExecuteTakesThePagesSettingsAsThePFDInputs)
{
    ConfigureTheRun();
    const std::vector<wxTextCtrl*> fields = PageFields();
    ASSERT_EQ(fields.size(), 10u);
    fields[6]->ChangeValue("12.5");
    fields[7]->ChangeValue("1.25");
    fields[8]->ChangeValue("3625");
    fields[9]->ChangeValue("-2.5");
    auto* useExtract = wxDynamicCast(m_frame->FindWindow(ID_CHECK_GRIDUSEEXTRACT), wxCheckBox);
    ASSERT_NE(useExtract, nullptr);
    useExtract->SetValue(false);
    DialogDriving::ChooseRadio(*m_frame, ID_RADIO_GRIDTYPE_1);

    // The extraction chooser is cancelled: the copies are made all the same.
    Offer offer;
    wxTEST_DIALOG(ExecuteOnThePage(), FileChoice(m_input, &offer, wxID_CANCEL));
    EXPECT_EQ(offer.title, "Select Extraction Input File...");
    EXPECT_EQ(offer.folder, m_dir.Path());
    EXPECT_EQ(m_frame->Ant, 12.5);
    EXPECT_EQ(m_frame->Percent, 1.25);
    EXPECT_EQ(m_frame->Freq, 3625);
    EXPECT_EQ(m_frame->Extra, -2.5);
    EXPECT_FALSE(m_frame->UseExtract);
    EXPECT_EQ(m_frame->Type, 1);
    // The controls show the inputs, the PFD Single Site page's among them.
    EXPECT_EQ(fields[6]->GetValue(), "12.5");
    EXPECT_EQ(fields[8]->GetValue(), "3625");
    EXPECT_FALSE(useExtract->GetValue());
    EXPECT_TRUE(wxDynamicCast(m_frame->FindWindow(ID_RADIO_GRIDTYPE_1), wxRadioButton)->GetValue());
    std::vector<wxString> singleSite;
    for (wxWindow* box : Notebook()->GetPage(MainFrame::PFDSingleSitePageIndex)->GetChildren()) {
        if (box->GetLabel() != "Parameters:")
            continue;
        for (wxWindow* child : box->GetChildren()) {
            if (auto* field = wxDynamicCast(child, wxTextCtrl))
                singleSite.push_back(field->GetValue());
        }
    }
    EXPECT_EQ(singleSite, (std::vector<wxString>{"12.5", "1.25", "3625", "-2.5"}));
    EXPECT_FALSE(wxDynamicCast(m_frame->FindWindow(ID_CHECK_USEEXTRACT), wxCheckBox)->GetValue());
    EXPECT_TRUE(wxDynamicCast(m_frame->FindWindow(ID_RADIO_TYPE_1), wxRadioButton)->GetValue());
    EXPECT_EQ(m_frame->GetWorkerMode(), WorkerMode::None);
}

TEST_F(MainFrameGrid, ExecuteRunsTheGridOnTheChosenFiles)
{
    ConfigureTheRun();
    // A name with a blank, as Linux paths may have.
    const wxString input = m_dir.File("Perth north.extraction.csv");
    ASSERT_TRUE(wxRenameFile(m_input, input));
    m_frame->GetPathProfile().ClearDEM();
    TestSupport::FreedMemoryProbe freed;
    freed.Free();
    Offer offer;
    // Typed without an extension: the chosen type's is added ("grid" was written as such).
    wxTEST_DIALOG(ExecuteOnThePage(), FileChoice(input), FileChoice(m_dir.File("grid"), &offer));
    EXPECT_EQ(offer.name, "PFDGrid-SRTM-Perth_north.warray");
    EXPECT_EQ(offer.title, "Select Map Grid Data Output File...");
    ASSERT_NE(m_frame->GetProgressDialog(), nullptr);
    EXPECT_EQ(m_frame->GetWorkerMode(), WorkerMode::GridPFD);

    ASSERT_TRUE(WaitFor([&] { return RunEnded() && !Shown(wxLOG_Message).empty(); }, 60000));
    TestSupport::PumpEvents(30);
    const auto shown = Shown(wxLOG_Message);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].StartsWith("Calculation completed succesfully.")) << shown[0];
    EXPECT_TRUE(m_log.Errors().empty());
    EXPECT_TRUE(ModelCleared());
    EXPECT_FALSE(wxIsBusy());
    // The memory of the run goes back to the system once the worker has ended.
    EXPECT_TRUE(FreedMemoryReturned(freed));
    wxString lines = PFDFixtures::GridParameterLines;
    lines.Replace("sites.extraction.csv", "Perth north.extraction.csv");
    // The parameter lines end the file (the byte-order mark stands only at its start).
    const std::string tail = PFDFixtures::FileBytes(lines.utf8_string()).substr(3);
    const std::string bytes = TestSupport::ReadBytes(m_output);
    ASSERT_GT(bytes.size(), tail.size());
    EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);
    // The model is made ready before any file is asked for.
    TestSupport::ExpectInOrder(ActivityLog(), {"\"DEM: SRTM: " + s_tiles->Path() + "\"",
                                               "\"PFD Grid, Input file: " + input + "\"", "\"Saved preferences.\"",
                                               "\"PFD Grid Thread...\"", "\"Thread ends.\""});
}

// The window read the extraction for its tile check and freed its copy as the worker
// began to read the file again: the memory stayed with the heap of the thread that had
// read it, and a series of register-wide runs peaked at about two copies. The window's
// copy is back with the system before the worker reads.
TEST_F(MainFrameGrid, TheWindowsCopyOfTheExtractionIsGoneBeforeTheWorkerReads)
{
    if (!TestSupport::FreedMemoryProbe::Measures())
        GTEST_SKIP() << "this build cannot see memory go back to the system";
    m_frame->Destroy();
    TestSupport::PumpEvents(20);
    auto* frame = new ReadWatchingFrame;
    m_frame = frame;
    MainFrameTestAccess::SetProgressInterval(*m_frame, 5);
    m_frame->Show();
    SetTheSuitesInputs();
    ConfigureTheRun();
    // Rows with texts longer than a record keeps in place, as the register's: their small
    // blocks, freed among the records', kept the freed records from going back to the
    // system. Many more than the last 64 MB that a heap of a thread of its own keeps
    // once its memory is given back (glibc), and than what the window's dialogs take.
    const int rowCount = 320000;
    Assignment row = PFDFixtures::Transmitter(-33.45, 151.30);
    int written = 0;
    const wxString input = m_dir.File("many.extraction.csv");
    ASSERT_TRUE(SaveExtractionRows(input, [&](std::string& block) {
        if (written == rowCount)
            return false;
        row.location = "Radio Site " + std::to_string(written);
        row.licensee = "Licensee " + std::to_string(written % 997) + " Pty Ltd";
        row.AppendCSVLine(block);
        ++written;
        return true;
    }));
    // What the rows take in memory, read as the window reads them: on a thread of their own.
    long rowsKiB = 0;
    std::thread([&] {
        AssignList rows;
        const long beforeKiB = TestSupport::FreedMemoryProbe::ResidentKiB();
        ASSERT_TRUE(rows.LoadFromFile(input));
        rowsKiB = TestSupport::FreedMemoryProbe::ResidentKiB() - beforeKiB;
        rows.clear();
        Platform::ReturnFreedMemory();
    }).join();
    ASSERT_GT(rowsKiB, 160 * 1024);

    const long beforeKiB = TestSupport::FreedMemoryProbe::ResidentKiB();
    wxTEST_DIALOG(ExecuteOnThePage(), FileChoice(input), FileChoice(m_output));
    wxGenericProgressDialog* dialog = m_frame->GetProgressDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(WaitFor([&] { return frame->ResidentAtReadKiB != 0; }, 60000));
    // Nothing more is needed of the run.
    ASSERT_NO_FATAL_FAILURE(ClickCancel(*dialog));
    ASSERT_TRUE(WaitFor([&] { return RunEnded(); }, 60000));
    TestSupport::PumpEvents(30);
    EXPECT_LT(frame->ResidentAtReadKiB - beforeKiB, rowsKiB / 2)
        << "resident before the run " << beforeKiB << " KiB, as the worker began to read "
        << frame->ResidentAtReadKiB << " KiB; the rows take " << rowsKiB << " KiB";
}

#ifndef __WINDOWS__

// The reading of the extraction file before the run (for the tile check) had no Cancel,
// and Escape and closing its dialog did nothing, for seconds on a large extraction. Each
// of them stops it at once: nothing more is asked, nothing written, and the window says
// so, naming the file; the memory read goes back to the system.
TEST_F(MainFrameGrid, CancelWhileTheWindowReadsTheExtractionEndsTheRun)
{
    ConfigureTheRun();
    const wxString input = m_dir.File("slow.extraction.csv");
    CancelEachWayWhileReadingTheChosenInput(input, [&] { ExecuteOnThePage(); }, [&] {
        ExpectToldOnly("Grid PFD calculation cancelled while reading:\n" + input + "\nNo file was written.");
        EXPECT_EQ(m_frame->GetWorkerMode(), WorkerMode::None);
        EXPECT_TRUE(ModelCleared());
    });
    EXPECT_FALSE(TestSupport::Exists(m_output));
}

// Cancel while the worker reads the extraction file: it wrote a grid of -999 over the
// output file; now it writes none and says so. Meanwhile its dialog tells the bytes read,
// as every reading does. The rows read go to the release thread, not freed by the worker
// before its end, which a cancel well into a register-wide extraction waited for.
TEST_F(MainFrameGrid, CancelWhileTheWorkerReadsTheExtractionWritesNoFile)
{
    const wxString input = m_dir.File("slow.extraction.csv");
    TestSupport::FreedMemoryProbe freed;
    freed.Free();
    {
        HeldInput held(input, HeldExtraction::Get().Start());
        // The worker finds the end of the file once the window has passed the Cancel on.
        held.ReleaseWhen([this] { return m_frame->IsCancelled(); });
        wxBeginBusyCursor();
        m_frame->StartGridThread(input, m_output);
        wxGenericProgressDialog* dialog = m_frame->GetProgressDialog();
        ASSERT_NE(dialog, nullptr);
        const wxString reading = "Processing...\n" +
                                 HeldExtraction::Get().ReadingText("Reading the extraction file:\n" + input) +
                                 "\n\nPlease wait or press [Cancel]\n";
        EXPECT_TRUE(WaitFor([&] { return dialog->GetMessage() == reading; }, 10000)) << dialog->GetMessage();
        ASSERT_NO_FATAL_FAILURE(ClickCancel(*dialog));
        ASSERT_TRUE(WaitFor([&] { return RunEnded() && !Shown(wxLOG_Message).empty(); }, 60000));
    }
    TestSupport::PumpEvents(30);
    ExpectToldOnly("Grid PFD calculation cancelled while reading:\n" + input + "\nNo file was written.");
    EXPECT_FALSE(TestSupport::Exists(m_output));
    EXPECT_TRUE(ModelCleared());
    EXPECT_TRUE(FreedMemoryReturned(freed));
}

#endif

TEST_F(MainFrameGrid, ARunThatDoesNotStartLeavesTheModelCleared)
{
    ConfigureTheRun();
    // The output chooser cancelled after the model was loaded.
    wxTEST_DIALOG(ExecuteOnThePage(), FileChoice(m_input), FileChoice(m_output, nullptr, wxID_CANCEL));
    EXPECT_EQ(m_frame->GetWorkerMode(), WorkerMode::None);
    EXPECT_TRUE(ModelCleared());
    EXPECT_FALSE(wxIsBusy());

    // Tiles of the grid widened to a transmitter far away are missing: the question, then
    // Cancel.
    PFDFixtures::WriteExtraction(m_input, {PFDFixtures::Transmitter(-33.45, 151.30),
                                           PFDFixtures::Transmitter(-35.5, 151.30)});
    SeenBox seen;
    wxTEST_DIALOG(ExecuteOnThePage(), FileChoice(m_input), ExpectMessageBox(wxID_CANCEL, seen));
    EXPECT_EQ(seen.message, "Missing HGT files:\n\nS35E151.hgt, S36E151.hgt\n\n"
                            " Click Proceed, if missing files are all sea level tiles.\n"
                            " Click Cancel to stop and locate the missing files.");
    EXPECT_EQ(m_frame->GetWorkerMode(), WorkerMode::None);
    EXPECT_TRUE(ModelCleared());

    // An extraction file that is not there.
    m_log.Clear();
    ASSERT_TRUE(wxRemoveFile(m_input));
    TestSupport::WriteBytes(m_input, "");
    wxTEST_DIALOG(ExecuteOnThePage(), FileChoice(m_input));
    EXPECT_FALSE(m_log.Errors().empty());
    EXPECT_EQ(m_frame->GetWorkerMode(), WorkerMode::None);
    EXPECT_TRUE(ModelCleared());
    EXPECT_FALSE(wxIsBusy());
    EXPECT_EQ(m_frame->GetStatusBar()->GetStatusText(), "");
}

TEST_F(MainFrameGrid, ExecuteNeedsTheModelAndAValidBox)
{
    ConfigureTheRun();
    Notebook()->ChangeSelection(MainFrame::PFDMapGridPageIndex);
    const auto enabled = [&] {
        m_frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return m_frame->FindWindow(wxID_OK)->IsEnabled();
    };
    EXPECT_TRUE(enabled());
    const struct {
        const char* name;
        std::function<void(MainFrame&)> change;
    } cases[] = {
        {"equal latitudes", [](MainFrame& f) { f.BotLat = f.TopLat; }},
        {"equal longitudes", [](MainFrame& f) { f.RightLon = f.LeftLon; }},
        {"a latitude step of 0", [](MainFrame& f) { f.LatStep = 0; }},
        {"a longitude step of 0", [](MainFrame& f) { f.LonStep = 0; }},
        {"the SRTM folder not set", [](MainFrame& f) { f.SRTM_PATH.clear(); }},
        {"contours without a file", [](MainFrame& f) { f.DEMtype = 3; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const double bottom = m_frame->BotLat, right = m_frame->RightLon;
        c.change(*m_frame);
        m_frame->TransferDataToWindow();
        EXPECT_FALSE(enabled());
        if (m_frame->SRTM_PATH.empty())
            m_frame->SRTM_PATH = s_tiles->Path();
        m_frame->DEMtype = 2;
        m_frame->BotLat = bottom;
        m_frame->RightLon = right;
        m_frame->LatStep = m_frame->LonStep = 0.05;
        m_frame->TransferDataToWindow();
        EXPECT_TRUE(enabled()) << "restored";
    }
    // The model not configured, pressed anyway: told.
    m_frame->SRTM_PATH.clear();
    m_frame->TransferDataToWindow();
    TestSupport::ExpectNoDialog([&] { ExecuteOnThePage(); });
    EXPECT_EQ(m_log.Errors(), std::vector<wxString>{"DEM Error - PFD Grid."});
    // A box that is not valid, pressed anyway: nothing at all.
    m_log.Clear();
    m_frame->SRTM_PATH = s_tiles->Path();
    m_frame->LatStep = 0;
    m_frame->TransferDataToWindow();
    TestSupport::ExpectNoDialog([&] { ExecuteOnThePage(); });
    EXPECT_TRUE(m_log.Messages().empty());
}

// Any file was taken as an extraction: a KML went on to the grid run. It is refused as
// the conversions refuse it.
TEST_F(MainFrameGrid, AFileOfAnotherKindIsRefusedBeforeTheOutputChooser)
{
    ConfigureTheRun();
    const wxString kml = m_dir.File("sites.kml");
    TestSupport::WriteBytes(kml, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kml><Document><Placemark><Point>"
                                 "<coordinates>151.2,-33.8</coordinates></Point></Placemark></Document></kml>\n");
    // Only the input chooser: an output chooser would fail the test.
    wxTEST_DIALOG(ExecuteOnThePage(), FileChoice(kml));
    EXPECT_EQ(m_log.Errors(),
              std::vector<wxString>{"Not an extraction file (its first line is not an extraction file header):\n" + kml});
    EXPECT_EQ(m_frame->GetWorkerMode(), WorkerMode::None);
    EXPECT_FALSE(TestSupport::Exists(m_output));
    EXPECT_FALSE(wxIsBusy());
    EXPECT_EQ(m_frame->GetStatusBar()->GetStatusText(), "");
}

TEST_F(MainFrameGrid, TheModelIsClearedAfterARunWhosePreparationFails)
{
    wxBeginBusyCursor();
    m_frame->StartGridThread(m_dir.File("missing.extraction.csv"), m_output);
    ASSERT_NE(m_frame->GetProgressDialog(), nullptr);
    ASSERT_TRUE(WaitFor([&] { return RunEnded() && !m_log.Errors().empty(); }, 60000));
    TestSupport::PumpEvents(30);
    EXPECT_TRUE(ModelCleared());
    EXPECT_FALSE(wxIsBusy());
}

TEST_F(MainFrameGrid, TheMissingTileQuestionCoversTheCellsBeyondTheBox)
{
    ConfigureTheRun();
    // 0.6 in steps of 0.4 rounds to 2 steps: the last row, at -34.1, lies in S35E151 while
    // the box and every transmitter lie in S34E151. Its cells were computed without terrain
    // and the tile never named.
    m_frame->TopLat = -33.3;
    m_frame->BotLat = -33.9;
    m_frame->LatStep = 0.4;
    m_frame->TransferDataToWindow();
    SeenBox seen;
    wxTEST_DIALOG(ExecuteOnThePage(), FileChoice(m_input), ExpectMessageBox(wxID_CANCEL, seen));
    EXPECT_TRUE(seen.message.StartsWith("Missing HGT files:\n\nS35E151.hgt\n\n")) << seen.message;
    EXPECT_EQ(m_frame->GetWorkerMode(), WorkerMode::None);
    EXPECT_TRUE(ModelCleared());
    EXPECT_FALSE(wxIsBusy());
    EXPECT_EQ(m_frame->GetStatusBar()->GetStatusText(), "");

    // The same to the east: 0.375 in steps of 0.25 (exact in binary) gives columns at
    // 151.5, 151.75 and 152.0, the last in S34E152.
    m_frame->TopLat = -33.40;
    m_frame->BotLat = -33.50;
    m_frame->LatStep = 0.05;
    m_frame->LeftLon = 151.5;
    m_frame->RightLon = 151.875;
    m_frame->LonStep = 0.25;
    m_frame->TransferDataToWindow();
    wxTEST_DIALOG(ExecuteOnThePage(), FileChoice(m_input), ExpectMessageBox(wxID_CANCEL, seen));
    EXPECT_TRUE(seen.message.StartsWith("Missing HGT files:\n\nS34E152.hgt\n\n")) << seen.message;
}

TEST_F(MainFrameGrid, WithoutTheTopographyTheRunSaysWhichFileAndWhere)
{
    ConfigureTheRun();
    TestSupport::TempDir bare;
    TerrainFixtures::ScopedProgramFolder program(bare.Path());
    TerrainFixtures::ScopedMapMissing noTopography(TerrainFixtures::GlobalMap::Topography,
                                                   PFDFixtures::FlatSeaFields());
    m_frame->DEMtype = 0;
    m_frame->TransferDataToWindow();
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        m_log.Clear();
        // Refused before any file is asked for; it was headed "Path Profile Error.".
        TestSupport::ExpectNoDialog([&] { ExecuteOnThePage(); });
        EXPECT_EQ(m_log.Errors(),
                  std::vector<wxString>{"DEM Error - PFD Grid.\nThe ITU-R topography cannot be loaded: " +
                                        TerrainFixtures::NotFoundClause("ITURTopo2019.dat") +
                                        ".\nPlace ITURTopo2019.dat in the program folder or in the per-user data "
                                        "folder (searched in this order), or choose another elevation model on the "
                                        "Data Sources page.\n"});
        EXPECT_TRUE(m_log.AllText().Contains(bare.Path())) << m_log.AllText();
        EXPECT_EQ(m_frame->GetWorkerMode(), WorkerMode::None);
        EXPECT_EQ(m_frame->GetStatusBar()->GetStatusText(), "");
        EXPECT_FALSE(wxIsBusy());
        EXPECT_TRUE(ModelCleared());
    }
}

#ifdef HALVORIX_FAILING_ALLOCATIONS
namespace {

// The grid worker, refused memory on its own thread from its entry on: its allocation
// spared + 1 alone. What the toolkit allocates as it starts the thread, before the entry,
// is out of the program's reach.
class RefusingGridThread : public GridPFDThread {
public:
    RefusingGridThread(WorkerHost* host, int spared) : GridPFDThread(host), m_spared(spared) {}

protected:
    ExitCode Entry() override
    {
        TestSupport::FailingAllocations failing(m_spared, 1, TestSupport::FailingAllocations::Counted::ThisThread);
        return GridPFDThread::Entry();
    }

private:
    int m_spared;
};

} // namespace

// Memory refused to the worker's first allocations, where the line on the earlier file and
// the short reports are made: the run ended with an empty report and the window showed
// nothing. Each of the first allocations of the worker refused in turn: the run ends, the
// window shows a report that says something, and the earlier file stays.
TEST_F(MainFrameGrid, EachOfTheWorkersFirstAllocationsRefusedLeavesAReport)
{
    TestSupport::WriteBytes(m_output, "earlier grid");
    const MainFrame::WorkerLaunch launch{WorkerMode::GridPFD,         "Grid PFD Calculation Progress",
                                         "Calculating...",            "PFD Grid Thread...",
                                         "Can't create pfd grid thread!", "Errors during Grid PFD Calc",
                                         "grid PFD calculation",      m_output};
    for (int spared = 0; spared < 80; ++spared) {
        SCOPED_TRACE(testing::Message() << "allocation " << spared + 1);
        m_log.Clear();
        wxBeginBusyCursor();
        ASSERT_TRUE(m_frame->StartWorker(new RefusingGridThread(m_frame, spared), launch, [&](GridPFDThread& worker) {
            worker.Profile = &m_frame->GetPathProfile();
            worker.InputFile = m_input;
            worker.OutputFile = m_output;
            worker.DEMtype = DemKind::SRTM;
            worker.Ant = m_frame->Ant;
            worker.Percent = m_frame->Percent;
            worker.Extra = m_frame->Extra;
            worker.UseExtract = true;
            worker.TopLat = m_frame->TopLat;
            worker.LeftLon = m_frame->LeftLon;
            worker.BotLat = m_frame->BotLat;
            worker.RightLon = m_frame->RightLon;
            worker.LatStep = m_frame->LatStep;
            worker.LonStep = m_frame->LonStep;
        }));
        ASSERT_TRUE(WaitFor([&] { return RunEnded() && !m_log.Messages().empty(); }, 60000));
        ASSERT_TRUE(WorkerThread::WaitForAllToExit(10000));
        TestSupport::PumpEvents(20);
        const std::vector<TestSupport::LoggedMessage> messages = m_log.Messages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_FALSE(messages[0].text.empty());
        if (messages[0].level == wxLOG_Error) {
            EXPECT_TRUE(messages[0].text.StartsWith("Errors during Grid PFD Calc\n\n")) << messages[0].text;
            EXPECT_EQ(TestSupport::ReadBytes(m_output), "earlier grid");
        }
        EXPECT_FALSE(wxIsBusy());
        EXPECT_TRUE(ModelCleared());
    }
}
#endif
