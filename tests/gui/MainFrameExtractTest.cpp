// The main window's start of the register search, for real: the frame's inputs (MHz)
// reach the worker (Hz), the progress dialog shows the stages, the report is shown at the
// end, and Cancel stops a search of a large generated register part-way.
#include "mainframe/MainFrame.h"

#include "assignments/AssignList.h"
#include "DialogDriving.h"
#include "FakeWorkerHost.h"
#include "GuiTestSupport.h"
#include "MainFrameFixture.h"
#include "RegisterFixtures.h"
#include "register/RegisterSearch.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <wx/notebook.h>
#include <wx/progdlg.h>
#include <wx/statusbr.h>
#include <wx/thread.h>
#include <wx/utils.h>

#include <algorithm>
#include <atomic>
#include <new>

using TestSupport::WaitFor;

namespace {

// The main window whose search waits at its first report of devices searched in the
// device stage, once, until the test lets it go: the test's Cancel then lands part-way
// through the stage however fast the processors read.
class HoldingFrame : public MainFrame {
public:
    void SetThreadMessage(wxString text, int percent) override
    {
        if (text.Contains("Stage 4/11") && !text.Contains("Records Searched: 0\n") && !m_held.exchange(true)) {
            Held.Post();
            Release.Wait();
        }
        MainFrame::SetThreadMessage(std::move(text), percent);
    }

    wxSemaphore Held;
    wxSemaphore Release;

private:
    std::atomic<bool> m_held{false};
};

class MainFrameExtract : public MainFrameFixture {
protected:
    // After a cancel: one report, which ends saying the search was terminated and why its
    // file holds no rows (and, over an earlier file, that it replaced it), and a file of
    // the header alone (the devices found so far, without their details, looked like a
    // whole extraction). searched gets the count of assignments the report says were
    // searched, which is above 0.
    void ExpectCancelledSearch(const wxString& output, long& searched, bool overEarlierFile = false)
    {
        ASSERT_TRUE(WaitFor([&] { return RunEnded() && !Shown(wxLOG_Message).empty(); }, 60000));
        ASSERT_EQ(Shown(wxLOG_Message).size(), 1u);
        const wxString report = Shown(wxLOG_Message)[0];
        EXPECT_TRUE(report.EndsWith("\nExtracted 0 records.\nSearch terminated before completion.\n"
                                    "The extraction file holds no rows\nbecause the search was cancelled.\n" +
                                    wxString(overEarlierFile ? "It replaced the earlier file.\n" : "")))
            << report;
        ASSERT_TRUE(report.AfterFirst(' ').BeforeFirst(' ').ToLong(&searched)) << report;
        EXPECT_GT(searched, 0);
        EXPECT_EQ(TestSupport::ReadBytes(output), std::string("\xEF\xBB\xBF") + ExtractHeader + "\r\n");
    }

    TestSupport::TempDir m_dir;
};

} // namespace

TEST_F(MainFrameExtract, InputsReachTheWorkerAndTheReportIsShown)
{
    const wxString folder = m_dir.File("register");
    RegisterFixtures::WriteRegister(folder, RegisterFixtures::Scaled(0.001));
    m_frame->DBtype = 1;
    m_frame->RRL_PATH = folder;
    m_frame->BREVAN_PATH = m_dir.File("no-cd-register");
    m_frame->Freqsearch = true;
    m_frame->Lofreq = 400;
    m_frame->Hifreq = 520;
    m_frame->Locsearch = true;
    m_frame->Lat = -33.8688;
    m_frame->Lon = 151.2093;
    m_frame->Range = 80;
    m_frame->Direction = 1;

    // The same search run headless, in the worker's units.
    ExtractRequest request;
    request.RegisterFolder = folder;
    request.OutputFile = m_dir.File("headless.csv");
    request.Freqsearch = true;
    request.Lofreq = 400e6;
    request.Hifreq = 520e6;
    request.Locsearch = true;
    request.Lat = -33.8688;
    request.Lon = 151.2093;
    request.Range = 80;
    request.Direction = 1;
    TestSupport::FakeWorkerHost host;
    RegisterSearch(request, host).Run();
    const wxString report = host.FinalReport();
    ASSERT_TRUE(report.EndsWith("Search completed succesfully.\n")) << report;
    ASSERT_FALSE(report.StartsWith("Searched 0 ")) << report;

    const wxString output = m_dir.File("out.extraction.csv");
    TestSupport::FreedMemoryProbe freed;
    freed.Free();
    wxBeginBusyCursor();
    m_frame->StartExtractThread(output);
    wxGenericProgressDialog* dialog = m_frame->GetProgressDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetTitle(), "Extraction Progress");
    EXPECT_EQ(m_frame->GetWorkerMode(), WorkerMode::Extraction);
    EXPECT_EQ(m_frame->GetStatusBar()->GetStatusText(), "Extracting...");

    ASSERT_TRUE(WaitFor([&] { return RunEnded() && !Shown(wxLOG_Message).empty(); }, 60000));
    TestSupport::PumpEvents(30);
    EXPECT_EQ(Shown(wxLOG_Message), std::vector<wxString>{report});
    EXPECT_TRUE(m_log.Errors().empty());
    EXPECT_FALSE(wxIsBusy());
    EXPECT_EQ(TestSupport::ReadBytes(output), TestSupport::ReadBytes(request.OutputFile));
    // The memory of the search went back to the system once its worker ended.
    EXPECT_TRUE(FreedMemoryReturned(freed));

    // In this order, after the headless run's own lines.
    TestSupport::ExpectInOrder(ActivityLog(), {"\"Extraction to: " + output + "\"", "\"Extracting...\"",
                                               "\"Extraction from: " + folder + "\"", "\"Start Extraction\"",
                                               "\"SpectraRRL Extract Process\"", "\"Thread ends.\""});
}

TEST_F(MainFrameExtract, EmptyOutputNameStartsNothing)
{
    wxBeginBusyCursor();
    m_frame->StartExtractThread(wxString());
    EXPECT_EQ(m_frame->GetProgressDialog(), nullptr);
    EXPECT_EQ(m_frame->GetWorkerMode(), WorkerMode::None);
    EXPECT_FALSE(wxIsBusy());
    EXPECT_TRUE(ActivityLog().Contains("\"Extraction to: \""));
    EXPECT_FALSE(ActivityLog().Contains("Extracting..."));
}

TEST_F(MainFrameExtract, CancelStopsASearchOfALargeRegister)
{
    const wxString folder = m_dir.File("register");
    const RegisterFixtures::RegisterFiles files =
        RegisterFixtures::WriteRegister(folder, RegisterFixtures::Scaled(0.15));
    m_frame->RRL_PATH = folder;
    m_frame->Freqsearch = true;
    m_frame->Lofreq = 400;
    m_frame->Hifreq = 520;
    // On every processor the device stage can end before the cancel reaches it.
    MainFrameTestAccess::SetSearchThreads(*m_frame, 1);

    const wxString output = m_dir.File("out.extraction.csv");
    m_frame->StartExtractThread(output);
    wxGenericProgressDialog* dialog = m_frame->GetProgressDialog();
    ASSERT_NE(dialog, nullptr);
    // Cancel once the device stage is under way.
    ASSERT_TRUE(WaitFor([&] {
        return m_frame->GetProgressDialog() == nullptr
            || (dialog->GetMessage().Contains("Stage 4/11") && !dialog->GetMessage().Contains("Records Searched: 0\n"));
    }));
    ASSERT_NE(m_frame->GetProgressDialog(), nullptr) << "the search ended before it could be cancelled";
    ASSERT_NO_FATAL_FAILURE(ClickCancel(*dialog));

    long searched = 0;
    ASSERT_NO_FATAL_FAILURE(ExpectCancelledSearch(output, searched));
    EXPECT_LT(static_cast<size_t>(searched), files.DeviceRows);
}

TEST_F(MainFrameExtract, CancelStopsASearchRunningOnEveryProcessor)
{
    const wxString folder = m_dir.File("register");
    const RegisterFixtures::RegisterFiles files =
        RegisterFixtures::WriteRegister(folder, RegisterFixtures::Scaled(0.15));
    // The program's own thread count: the device table is read in pieces on every
    // processor at once.
    m_frame->Destroy();
    TestSupport::PumpEvents(20);
    auto* frame = new HoldingFrame;
    m_frame = frame;
    MainFrameTestAccess::SetProgressInterval(*m_frame, 5);
    m_frame->Show();
    m_frame->RRL_PATH = folder;
    m_frame->Freqsearch = true;
    m_frame->Lofreq = 400;
    m_frame->Hifreq = 520;

    const wxString output = m_dir.File("out.extraction.csv");
    m_frame->StartExtractThread(output);
    wxGenericProgressDialog* dialog = m_frame->GetProgressDialog();
    ASSERT_NE(dialog, nullptr);
    // Cancel while the device stage is held part-way.
    ASSERT_TRUE(WaitFor([&] { return frame->Held.TryWait() == wxSEMA_NO_ERROR; }, 60000));
    ASSERT_NO_FATAL_FAILURE(ClickCancel(*dialog));
    frame->Release.Post();

    long searched = 0;
    ASSERT_NO_FATAL_FAILURE(ExpectCancelledSearch(output, searched));
    // The other threads read on while the stage is held, and the pieces they finished
    // count: all of them, on a fast machine.
    EXPECT_LE(static_cast<size_t>(searched), files.DeviceRows);
    EXPECT_TRUE(m_log.Errors().empty());
}

TEST_F(MainFrameExtract, WritingIsAStageOfItsOwnThatCancelStops)
{
    const wxString folder = m_dir.File("register");
    RegisterFixtures::WriteRegister(folder, RegisterFixtures::Scaled(0.15));
    m_frame->RRL_PATH = folder;
    m_frame->Freqsearch = false;
    // On every processor the writing can end before the cancel reaches it.
    MainFrameTestAccess::SetSearchThreads(*m_frame, 1);

    const wxString output = m_dir.File("out.extraction.csv");
    TestSupport::WriteBytes(output, "an earlier extraction");
    m_frame->StartExtractThread(output);
    wxGenericProgressDialog* dialog = m_frame->GetProgressDialog();
    ASSERT_NE(dialog, nullptr);
    // It sat at "Stage 11/11" with a full bar while a file of a gigabyte was written.
    ASSERT_TRUE(WaitFor(
        [&] {
            return m_frame->GetProgressDialog() == nullptr
                || (dialog->GetMessage().Contains("\nWriting the extraction file.\n")
                    && !dialog->GetMessage().Contains("Rows Written: 0 of"));
        },
        60000));
    ASSERT_NE(m_frame->GetProgressDialog(), nullptr) << "the search ended before its writing could be cancelled";
    EXPECT_TRUE(dialog->GetMessage().Contains("\n\nRows Written: ")) << dialog->GetMessage();
    ASSERT_NO_FATAL_FAILURE(ClickCancel(*dialog));

    long searched = 0;
    ASSERT_NO_FATAL_FAILURE(ExpectCancelledSearch(output, searched, true));
}

namespace {

// The main window whose search's thread finds no memory as it reports the device stage's
// first rows, once.
class MemoryShortFrame : public MainFrame {
public:
    void SetThreadMessage(wxString text, int percent) override
    {
        if (text.Contains("Stage 4/11") && !text.Contains("Records Searched: 0\n") && !m_thrown.exchange(true))
            throw std::bad_alloc();
        MainFrame::SetThreadMessage(std::move(text), percent);
    }

private:
    std::atomic<bool> m_thrown{false};
};

} // namespace

// A search that ran out of memory replaced the earlier extraction with a file of the
// header alone. It now keeps it: the report, an error, says so under the cause, named
// once, and the next search runs to its end.
TEST_F(MainFrameExtract, MemoryThatRunsOutInTheSearchKeepsTheEarlierExtraction)
{
    const wxString folder = m_dir.File("register");
    RegisterFixtures::WriteRegister(folder, RegisterFixtures::Scaled(0.001));
    m_frame->Destroy();
    TestSupport::PumpEvents(20);
    m_frame = new MemoryShortFrame;
    MainFrameTestAccess::SetProgressInterval(*m_frame, 5);
    MainFrameTestAccess::SetSearchThreads(*m_frame, 1);
    m_frame->Show();
    m_frame->RRL_PATH = folder;
    m_frame->Freqsearch = false;

    const wxString output = m_dir.File("out.extraction.csv");
    const std::string earlier = "an earlier extraction";
    TestSupport::WriteBytes(output, earlier);
    wxBeginBusyCursor();
    m_frame->StartExtractThread(output);
    ASSERT_TRUE(WaitFor([&] { return RunEnded() && !Shown(wxLOG_Error).empty(); }, 60000));
    TestSupport::PumpEvents(30);
    const std::vector<wxString> errors = Shown(wxLOG_Error);
    ASSERT_EQ(errors.size(), 1u) << m_log.AllText();
    const wxString cause = "Error - Out of memory: the search needed more memory than this computer had free and "
                           "was stopped.";
    EXPECT_TRUE(errors[0].Contains("Search terminated before completion.\nThe extraction was not written.\n"
                                   "The earlier file was left as it was.\n\n" +
                                   cause))
        << errors[0];
    EXPECT_EQ(errors[0].find(cause), errors[0].rfind(cause)) << errors[0];
    EXPECT_EQ(TestSupport::ReadBytes(output), earlier);
    EXPECT_EQ(TestSupport::FileNamesIn(m_dir.Path()), std::vector<wxString>{"out.extraction.csv"});
    EXPECT_FALSE(wxIsBusy());

    m_log.Clear();
    m_frame->StartExtractThread(output);
    ASSERT_TRUE(WaitFor([&] { return RunEnded() && !Shown(wxLOG_Message).empty(); }, 60000));
    EXPECT_TRUE(Shown(wxLOG_Message)[0].EndsWith("Search completed succesfully.\n")) << Shown(wxLOG_Message)[0];
    EXPECT_NE(TestSupport::ReadBytes(output), earlier);
}

// A search whose file could not be written (a full disk) reported the records it had
// found as extracted, with the cause only on one line with the fate of the earlier file.
// The report says the extraction was not written, the cause and that line each on a line
// of its own, and the earlier file stays.
TEST_F(MainFrameExtract, AFailedWriteSaysTheExtractionWasNotWritten)
{
    const wxString folder = m_dir.File("register");
    RegisterFixtures::WriteRegister(folder, RegisterFixtures::Scaled(0.001));
    m_frame->RRL_PATH = folder;
    m_frame->Freqsearch = false;
    const wxString output = m_dir.File("out.extraction.csv");
    const std::string earlier = "an earlier extraction";
    TestSupport::WriteBytes(output, earlier);
    {
        // Far below the extraction of the whole register, far above the activity log's lines.
        TestSupport::ScopedFileSizeLimit limit(256 * 1024);
        if (!limit.Active())
            GTEST_SKIP() << "the file size limit cannot be set";
        wxBeginBusyCursor();
        m_frame->StartExtractThread(output);
        ASSERT_TRUE(WaitFor([&] { return RunEnded() && !Shown(wxLOG_Error).empty(); }, 60000));
    }
    TestSupport::PumpEvents(30);
    const std::vector<wxString> errors = Shown(wxLOG_Error);
    ASSERT_EQ(errors.size(), 1u) << m_log.AllText();
    EXPECT_TRUE(errors[0].StartsWith("The extraction file could not be written: out.extraction.csv\nSearched "))
        << errors[0];
    EXPECT_TRUE(errors[0].Contains(" records.\nSearch terminated before completion.\nThe extraction was not written.\n"
                                   "File too large.\nThe earlier file was left as it was.\n\n"))
        << errors[0];
    EXPECT_EQ(TestSupport::ReadBytes(output), earlier);
    EXPECT_EQ(TestSupport::FileNamesIn(m_dir.Path()), std::vector<wxString>{"out.extraction.csv"});
    EXPECT_FALSE(wxIsBusy());
}

// Memory that runs out as a search starts, before its worker runs (here as its file is
// chosen), ended the program. The window now says so, naming the run, and goes on.
TEST_F(MainFrameExtract, MemoryThatRunsOutAsTheSearchStartsIsToldAndTheProgramGoesOn)
{
    const wxString folder = m_dir.File("register");
    RegisterFixtures::WriteRegister(folder, RegisterFixtures::Scaled(0.0001));
    m_frame->DBtype = 1;
    m_frame->RRL_PATH = folder;
    m_frame->Freqsearch = true;
    m_frame->Lofreq = 400;
    m_frame->Hifreq = 520;
    m_frame->TransferDataToWindow();
    Notebook()->ChangeSelection(MainFrame::ExtractionPageIndex);
    wxTEST_DIALOG(DialogDriving::PushButton(*m_frame, wxID_OK), TestSupport::ChooserWithoutMemory());
    EXPECT_EQ(m_log.Errors(), std::vector<wxString>{"Error - Out of memory: the search needed more memory than this "
                                                    "computer had free and was stopped."});
    EXPECT_EQ(m_frame->GetWorkerMode(), WorkerMode::None);
    EXPECT_EQ(m_frame->GetProgressDialog(), nullptr);
    EXPECT_FALSE(wxIsBusy());

    m_log.Clear();
    const wxString output = m_dir.File("out.extraction.csv");
    wxTEST_DIALOG(DialogDriving::PushButton(*m_frame, wxID_OK), TestSupport::FileChoice(output));
    ASSERT_TRUE(WaitFor([&] { return RunEnded() && !Shown(wxLOG_Message).empty(); }, 60000));
    EXPECT_TRUE(Shown(wxLOG_Message)[0].EndsWith("Search completed succesfully.\n")) << Shown(wxLOG_Message)[0];
}

// A device table cut mid-row was searched as if whole and reported as a success.
TEST_F(MainFrameExtract, RegisterCutInsideARowIsNamedInTheReportItself)
{
    const wxString folder = m_dir.File("register");
    RegisterFixtures::WriteRegister(folder, RegisterFixtures::Scaled(0.0001));
    RegisterFixtures::CutInsideLastRow(folder + "/device_details.csv");
    m_frame->RRL_PATH = folder;
    m_frame->Freqsearch = false;

    const wxString output = m_dir.File("out.extraction.csv");
    m_frame->StartExtractThread(output);
    ASSERT_TRUE(WaitFor([&] { return RunEnded() && !m_log.Messages().empty(); }, 60000));
    TestSupport::PumpEvents(30);
    const wxString cut = "The register file " + folder + "/device_details.csv"
        + " ends in the middle of a row: the register copy may be incomplete. Only its whole rows were searched.";
    // One message, the summary whole and the raised message under it: a search over
    // whole rows did its work, so it is a warning. As an error among others it went to the
    // toolkit's list, which cut the summary at "Extracted 1 r". The cut is said once, under
    // the summary, which said it again.
    EXPECT_TRUE(m_log.Errors().empty()) << m_log.AllText();
    const std::vector<wxString> warnings = Shown(wxLOG_Warning);
    ASSERT_EQ(warnings.size(), 1u) << m_log.AllText();
    EXPECT_TRUE(warnings[0].StartsWith("Searched ")) << warnings[0];
    EXPECT_TRUE(warnings[0].EndsWith(" records.\n\n" + cut)) << warnings[0];
    EXPECT_FALSE(warnings[0].Left(warnings[0].length() - cut.length()).Contains("middle of a row")) << warnings[0];
    EXPECT_FALSE(warnings[0].Contains("completed")) << warnings[0];
}

// A device table that ends in a DOS end-of-file byte was reported as cut inside a row,
// in an error box without "Search completed succesfully.".
TEST_F(MainFrameExtract, RegisterEndingInTheEndOfFileByteSearchesToCompletion)
{
    const wxString folder = m_dir.File("register");
    RegisterFixtures::WriteRegister(folder, RegisterFixtures::Scaled(0.0001));
    ExtractRequest request;
    request.RegisterFolder = folder;
    request.OutputFile = m_dir.File("whole.csv");
    TestSupport::FakeWorkerHost host;
    RegisterSearch(request, host).Run();
    const wxString device = folder + "/device_details.csv";
    TestSupport::WriteBytes(device, TestSupport::ReadBytes(device) + "\x1A");
    m_frame->RRL_PATH = folder;
    m_frame->Freqsearch = false;

    const wxString output = m_dir.File("out.extraction.csv");
    m_frame->StartExtractThread(output);
    ASSERT_TRUE(WaitFor([&] { return RunEnded() && !Shown(wxLOG_Message).empty(); }, 60000));
    TestSupport::PumpEvents(30);
    EXPECT_TRUE(m_log.Errors().empty()) << m_log.AllText();
    EXPECT_EQ(Shown(wxLOG_Message), std::vector<wxString>{host.FinalReport()});
    EXPECT_TRUE(Shown(wxLOG_Message)[0].EndsWith("\nSearch completed succesfully.\n")) << Shown(wxLOG_Message)[0];
    EXPECT_TRUE(TestSupport::ReadBytes(output) == TestSupport::ReadBytes(request.OutputFile));
}

// A missing device table showed "Searched 0 ... terminated" with its cause only under
// Details.
TEST_F(MainFrameExtract, MissingRegisterFileIsNamedInTheReportItself)
{
    const wxString folder = m_dir.File("register");
    RegisterFixtures::WriteRegister(folder, RegisterFixtures::Scaled(0.0001));
    struct Case {
        const char* name;
        const char* removed;
        const char* summary;
    };
    const Case cases[] = {
        {"device table", "device_details.csv", "Error - File not found: device_details.csv\n"
                                              "Searched 0 assignments.\nExtracted 0 records.\n"
                                              "Search terminated before completion."},
        {"the register's key file", "licence.csv", "Errors during Extraction\nError - File not found: licence.csv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const wxString removed = folder + "/" + c.removed;
        const std::string bytes = TestSupport::ReadBytes(removed);
        ASSERT_TRUE(wxRemoveFile(removed));
        m_log.Clear();
        m_frame->RRL_PATH = folder;
        m_frame->StartExtractThread(m_dir.File("out.extraction.csv"));
        ASSERT_TRUE(WaitFor([&] { return RunEnded() && !Shown(wxLOG_Error).empty(); }, 60000));
        TestSupport::PumpEvents(30);
        // One error: a search that could not go on failed.
        EXPECT_EQ(Shown(wxLOG_Error),
                  std::vector<wxString>{wxString(c.summary) + "\n\nError - File not found: " + removed});
        TestSupport::WriteBytes(removed, bytes);
    }
}
