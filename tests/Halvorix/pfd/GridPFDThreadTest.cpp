// The grid PFD worker on a real detached thread with a fake host: the grid file byte by
// byte against the PFD computed point by point, the parameter lines, progress, cancel,
// the final reports of every failure, messages once per run, and the elevation model
// cleared at the end.
#include "pfd/GridPFDThread.h"

#include "AusDemFixtures.h"
#include "AusDemProgramFolder.h"
#include "base/ByteAmount.h"
#include "base/ComLog.h"
#include "base/Maths.h"
#include "base/OutOfMemoryText.h"
#include "ChildTrial.h"
#include "FailingAllocations.h"
#include "FakeWorkerHost.h"
#include "FreedMemoryProbe.h"
#include "workers/MainFrameIds.h"
#include "PFDFixtures.h"
#include "TestSupport.h"
#include "workers/ThreadLogBuffer.h"
#include "workers/WorkerThread.h"

#include <gtest/gtest.h>
#include <wx/arrstr.h>
#include <wx/filefn.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

using PFDFixtures::WithoutTime;
using TestSupport::FakeWorkerHost;

namespace {

const char* const Tile = "S34E151";

class GridPFDThreadTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        PFDFixtures::LoadFlatSeaMaps();
        s_tiles = std::make_unique<TestSupport::TempDir>();
        TerrainFixtures::WriteTile(s_tiles->Path(), Tile, TerrainFixtures::CoarseTileSide);
    }
    static void TearDownTestSuite() { s_tiles.reset(); }

    void SetUp() override
    {
        m_profile = std::make_unique<PathProfile>();
        ASSERT_TRUE(m_profile->SetSRTMFolder(s_tiles->Path()));
        m_input = PFDFixtures::WriteExtraction(m_dir.File("sites.extraction.csv"), PFDFixtures::SiteRecords());
        m_output = m_dir.File("grid.warray");
    }

    // The settings of a 3 x 4 grid over the tile, 0.05 degrees apart.
    void Defaults(GridPFDThread& worker)
    {
        worker.Profile = m_profile.get();
        worker.InputFile = m_input;
        worker.OutputFile = m_output;
        worker.DEMtype = DemKind::SRTM;
        worker.Ant = 2;
        worker.Percent = 10;
        worker.Extra = 1.5;
        worker.Freq = 0;
        worker.UseExtract = true;
        worker.Type = PfdResultType::Largest;
        worker.TopLat = -33.40;
        worker.LeftLon = 151.40;
        worker.BotLat = -33.50;
        worker.RightLon = 151.55;
        worker.LatStep = 0.05;
        worker.LonStep = 0.05;
    }

    // Runs a worker with the defaults changed by change, until its end event.
    void RunGrid(const std::function<void(GridPFDThread&)>& change = {})
    {
        auto* worker = new GridPFDThread(m_host.get());
        Defaults(*worker);
        if (change)
            change(*worker);
        ASSERT_EQ(worker->Create(), wxTHREAD_NO_ERROR);
        ASSERT_EQ(worker->Run(), wxTHREAD_NO_ERROR);
        ASSERT_TRUE(m_host->WaitForEnd(60000));
        ASSERT_TRUE(WorkerThread::WaitForAllToExit(10000));
        const auto events = m_host->EndEvents();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].id, ID_GRIDPFD_THREAD);
        EXPECT_TRUE(events[0].reportGiven);
        EXPECT_EQ(events[0].messagesBefore, m_host->Messages().size());
        EXPECT_EQ(m_host->Messages().back().percent, 100);
    }

    // Runs a worker as RunGrid does, on a new host that cancels the run at its question
    // cancelAtPoll (0: never) or as the message cancelAtMessage is handed over (empty:
    // never), with the model the run before let go loaded again.
    void RunAgain(int cancelAtPoll, const std::function<void(GridPFDThread&)>& change = {},
                  const wxString& cancelAtMessage = wxString())
    {
        m_host = std::make_unique<FakeWorkerHost>();
        if (cancelAtPoll > 0)
            m_host->CancelAfterPolls(cancelAtPoll);
        if (!cancelAtMessage.empty())
            m_host->CancelOnMessage(cancelAtMessage);
        ASSERT_TRUE(m_profile->SetSRTMFolder(s_tiles->Path()));
        RunGrid(change);
    }

    // The cells as computed point by point on a second profile with the same model.
    std::string ExpectedRows(const PFDFixtures::GridBox& box, PfdResultType type = PfdResultType::Largest)
    {
        return PFDFixtures::ExpectedSRTMGridRows(s_tiles->Path(), m_input, type, box);
    }

    wxString ActivityLog() const { return wxString::FromUTF8(TestSupport::ReadBytes(ComLog().GetFullPath())); }

    // How the worker said its run ended.
    RunEnd Ended() const { return m_host->EndEvents().at(0).end; }

    // The messages handed over by a stage that prepares the transmitters: the reading of
    // the extraction file, the sorting and the checking.
    static bool Preparing(const FakeWorkerHost::Message& message)
    {
        for (const char* stage : {"Reading the extraction file:\n", "Sorting the transmitters by location:\n",
                                  "Checking the transmitters:\n"}) {
            if (message.text.StartsWith(stage))
                return true;
        }
        return false;
    }

    // The messages handed over, those of the stages that prepare the transmitters apart.
    std::vector<FakeWorkerHost::Message> MessagesAfterPreparing() const
    {
        std::vector<FakeWorkerHost::Message> messages = m_host->Messages();
        messages.erase(std::remove_if(messages.begin(), messages.end(), Preparing), messages.end());
        return messages;
    }

    bool ModelCleared() const
    {
        return m_profile->GetDemKind() == DemKind::ITUR && m_profile->GetSRTMFolder().empty() && m_profile->empty();
    }

    static std::unique_ptr<TestSupport::TempDir> s_tiles;
    TestSupport::ScopedUserDataFolder m_data;
    AusDemProgramFolder m_program{HALVORIX_ESHEIGHT_FILE};
    TestSupport::TempDir m_dir;
    std::unique_ptr<PathProfile> m_profile;
    wxString m_input;
    wxString m_output;
    std::unique_ptr<FakeWorkerHost> m_host = std::make_unique<FakeWorkerHost>();
};

std::unique_ptr<TestSupport::TempDir> GridPFDThreadTest::s_tiles;

} // namespace

TEST_F(GridPFDThreadTest, WritesTheGridAndItsParameters)
{
    // One thread: the points are computed, and reported, in grid order.
    RunGrid([](GridPFDThread& w) { w.Threads = 1; });
    const PFDFixtures::GridBox box{-33.40, 151.40, 3, 4, 0.05, 0.05};
    const std::string rows = ExpectedRows(box);
    EXPECT_EQ(TestSupport::ReadBytes(m_output),
              PFDFixtures::FileBytes("-33.4,151.4\n-33.5,151.55\n0.05,0.05\n" + rows + "\n\n" +
                                     PFDFixtures::GridParameterLines));
    EXPECT_EQ(rows.find("-999"), std::string::npos);
    EXPECT_EQ(Ended(), RunEnd::Completed);

    const wxString report = m_host->FinalReport();
    EXPECT_EQ(WithoutTime(report), "Calculation completed succesfully.\n \n"
                                   "Calculated PFD from 3 transmitters at 12 grid points.\n"
                                   "Total elapsed time: T seconds.\n");
    EXPECT_TRUE(ModelCleared());

    // Progress: the point being computed, from before the first, and the share done.
    const auto messages = MessagesAfterPreparing();
    ASSERT_EQ(messages.size(), 12u + 1u);
    EXPECT_EQ(messages[0].text, "Grid point 0 of 12\nLatitude: -33.4000\nLongitude: 151.4000\n");
    EXPECT_EQ(messages[0].percent, 1);
    EXPECT_EQ(messages[1].text, "Grid point 1 of 12\nLatitude: -33.4000\nLongitude: 151.4500\n");
    EXPECT_EQ(messages[1].percent, 8);
    EXPECT_EQ(messages[11].text, "Grid point 11 of 12\nLatitude: -33.5000\nLongitude: 151.5500\n");
    EXPECT_EQ(messages[11].percent, 91);

    TestSupport::ExpectInOrder(ActivityLog(), {"\"Start Calculation\"", "\"Do Calculation\"",
                                               "\"Write to output file.\"",
                                               ComLog::QuoteMessage("GridPFDThread Ends: " + report)});
}

TEST_F(GridPFDThreadTest, PowerSumAndHalfStepRows)
{
    // A latitude span of half a step still gives two rows (halves round up); the values
    // are exact in binary, so the span is exactly half.
    RunGrid([](GridPFDThread& w) {
        w.Type = PfdResultType::PowerSum;
        w.TopLat = -33.375;
        w.BotLat = -33.4375;
        w.LatStep = 0.125;
        w.RightLon = 151.50;
    });
    const std::string rows = ExpectedRows({-33.375, 151.40, 2, 3, 0.125, 0.05}, PfdResultType::PowerSum);
    const std::string bytes = TestSupport::ReadBytes(m_output);
    EXPECT_EQ(bytes.substr(0, bytes.find("\r\n\r\n") + 2),
              PFDFixtures::FileBytes("-33.375,151.4\n-33.4375,151.5\n0.125,0.05\n" + rows));
    EXPECT_NE(bytes.find("\"Calculation Type:\",\"Aggregate Sum of all PFD levels.\"\r\n"), std::string::npos);
    EXPECT_TRUE(WithoutTime(m_host->FinalReport()).Contains("from 3 transmitters at 6 grid points.\n"));
}

TEST_F(GridPFDThreadTest, ParameterLines)
{
    const struct {
        const char* name;
        std::function<void(GridPFDThread&)> set;
        const char* line;
    } cases[] = {
        {"fixed frequency in GHz", [](GridPFDThread& w) { w.UseExtract = false; w.Freq = 4000; },
         "\"Frequency:\",4.000,\"GHz\""},
        {"percent, height and extra loss with three decimals",
         [](GridPFDThread& w) { w.Percent = 0.0125; w.Ant = 12.3456; w.Extra = -2; },
         "\"Percent Time:\",0.013,\"%\"\r\n\"Rx Antenna Height:\",12.346,\"m\""},
        {"ITU-R model", [](GridPFDThread& w) { w.DEMtype = DemKind::ITUR; },
         "\"Digital Elevation Model:\",\"ITU-R Rec. P.1511-2 (2019).\""},
        {"AusDEM", [](GridPFDThread& w) { w.DEMtype = DemKind::AusDEM; },
         "\"Digital Elevation Model:\",\"ACMA AusDEM.\""},
        {"contours", [](GridPFDThread& w) { w.DEMtype = DemKind::Contours; },
         "\"Digital Elevation Model:\",\"User Supplied Contour File.\""},
        {"a stored model number outside the table", [](GridPFDThread& w) { w.DEMtype = static_cast<DemKind>(9); },
         "\"Digital Elevation Model:\",\".\""},
        {"any type but 1 is the maximum", [](GridPFDThread& w) { w.Type = static_cast<PfdResultType>(2); },
         "\"Calculation Type:\",\"Maximum Single PFD level.\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RunAgain(0, [&](GridPFDThread& w) {
            // One row of two points is enough for the parameter lines.
            w.BotLat = -33.42;
            w.RightLon = 151.45;
            c.set(w);
        });
        const std::string bytes = TestSupport::ReadBytes(m_output);
        EXPECT_NE(bytes.find(std::string("\r\n") + c.line + "\r\n"), std::string::npos) << bytes;
    }
}

TEST_F(GridPFDThreadTest, CancelWritesTheFileWithTheRestUncomputed)
{
    const std::string uncomputedRow = "-999,-999,-999,-999\n";
    const std::string firstCell = ExpectedRows({-33.40, 151.40, 1, 1, 0.05, 0.05});
    const struct {
        const char* name;
        int cancelAtPoll;
        std::string rows;
        const char* incomplete;
        wxString report;
    } cases[] = {
        // Asked once the checking's last count is told, then, on one thread, before row 0
        // and each of its 4 points, then before row 1.
        {"after the first row", 8, ExpectedRows({-33.40, 151.40, 1, 4, 0.05, 0.05}) + uncomputedRow + uncomputedRow,
         "\"Incomplete:\",\"Calculation cancelled after 4 of 12 grid points; the points not calculated hold -999.\"\n",
         "Calculation cancelled before completion.\n \n"
         "Calculated PFD from 3 transmitters at 4 grid points.\n"
         "Grid points not calculated hold -999 in the output file.\n"
         "Total elapsed time: T seconds.\n"},
        // Before point 1.
        {"after the first point", 5,
         firstCell.substr(0, firstCell.size() - 1) + ",-999,-999,-999\n" + uncomputedRow + uncomputedRow,
         "\"Incomplete:\",\"Calculation cancelled after 1 of 12 grid points; the points not calculated hold -999.\"\n",
         "Calculation cancelled before completion.\n \n"
         "Calculated PFD from 3 transmitters at 1 grid points.\n"
         "Grid points not calculated hold -999 in the output file.\n"
         "Total elapsed time: T seconds.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RunAgain(c.cancelAtPoll, [](GridPFDThread& w) { w.Threads = 1; });
        EXPECT_EQ(TestSupport::ReadBytes(m_output),
                  PFDFixtures::FileBytes("-33.4,151.4\n-33.5,151.55\n0.05,0.05\n" + c.rows + "\n\n" +
                                         PFDFixtures::GridParameterLines + c.incomplete));
        // Without an empty line, so shown as information: it was an error on every line.
        EXPECT_EQ(WithoutTime(m_host->FinalReport()), c.report);
        EXPECT_EQ(Ended(), RunEnd::Completed);
        EXPECT_TRUE(ModelCleared());
    }
}

// A cancel before the first grid point was complete wrote a grid of -999 over the file the
// user had agreed to replace. No point calculated, no file: the earlier one stays, byte for
// byte, and the report says so as a cancel while the transmitters are prepared does.
TEST_F(GridPFDThreadTest, ACancelBeforeTheFirstPointIsCompleteWritesNoFile)
{
    const wxString cancelled = "Grid PFD calculation cancelled before the first grid point was complete:\n";
    const struct {
        const char* name;
        int cancelAtPoll;
        bool earlierFile;
        const char* kept;
    } cases[] = {
        // Asked once at the end of the reading, once the checking's last count is told,
        // then, on one thread, before row 0.
        {"before the first row", 3, true, "The earlier file was left as it was."},
        {"before the first point", 4, true, "The earlier file was left as it was."},
        {"without an earlier file", 3, false, "No file was written."},
    };
    const std::string earlier = "the user's earlier grid";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        wxRemoveFile(m_output);
        if (c.earlierFile)
            TestSupport::WriteBytes(m_output, earlier);
        RunAgain(c.cancelAtPoll, [](GridPFDThread& w) { w.Threads = 1; });
        EXPECT_EQ(m_host->PollCount(), c.cancelAtPoll);
        EXPECT_EQ(wxFileExists(m_output), c.earlierFile);
        if (c.earlierFile) {
            EXPECT_EQ(TestSupport::ReadBytes(m_output), earlier);
        }
        EXPECT_EQ(TestSupport::FileNamesIn(m_dir.Path()),
                  c.earlierFile ? (std::vector<wxString>{"grid.warray", "sites.extraction.csv"})
                                : (std::vector<wxString>{"sites.extraction.csv"}));
        EXPECT_EQ(m_host->FinalReport(), cancelled + m_input + "\n" + c.kept);
        // Shown as information: the user's own doing.
        EXPECT_EQ(Ended(), RunEnd::Completed);
        EXPECT_TRUE(ModelCleared());
    }
}

TEST_F(GridPFDThreadTest, FailuresBeforeTheCalculation)
{
    const wxString missing = m_dir.File("missing.extraction.csv");
    const wxString receivers = m_dir.File("receivers.extraction.csv");
    Assignment receiver = PFDFixtures::Transmitter(-33.45, 151.30);
    receiver.mode = "R";
    PFDFixtures::WriteExtraction(receivers, {receiver, receiver});
    const struct {
        const char* name;
        std::function<void(GridPFDThread&)> set;
        wxString detail;
    } cases[] = {
        {"top not above bottom", [](GridPFDThread& w) { w.TopLat = w.BotLat; }, "Error: invalid grid parameters?"},
        {"right not east of left", [](GridPFDThread& w) { w.RightLon = 151.0; }, "Error: invalid grid parameters?"},
        {"no latitude step", [](GridPFDThread& w) { w.LatStep = 0; }, "Error: invalid grid parameters?"},
        {"negative longitude step", [](GridPFDThread& w) { w.LonStep = -0.05; },
         "Error: invalid grid parameters?"},
        {"step not a number", [](GridPFDThread& w) { w.LonStep = std::nan(""); }, "Error: invalid grid parameters?"},
        // An infinite edge passed the comparisons and sized the grid by an infinite span.
        {"infinite edge", [](GridPFDThread& w) { w.RightLon = HUGE_VAL; }, "Error: invalid grid parameters?"},
        {"no input file name", [](GridPFDThread& w) { w.InputFile.clear(); }, "Error: empty file name?"},
        {"no output file name", [](GridPFDThread& w) { w.OutputFile.clear(); }, "Error: empty file name?"},
        {"extraction file missing", [&](GridPFDThread& w) { w.InputFile = missing; },
         "Error - Failed to open file: " + missing + "\nError: Failed loading Extraction file: " + missing},
        {"receivers only", [&](GridPFDThread& w) { w.InputFile = receivers; },
         "Extraction file contains no transmitters: " + receivers},
        // Counted in 64 bits: 200,001 x 200,001 points would wrap an int.
        {"grid beyond the cell limit", [](GridPFDThread& w) { w.LatStep = 1e-6; w.LonStep = 1e-6; },
         "Error: the grid is too large: more than 100,000,000 points."},
        {"one edge alone beyond the limit", [](GridPFDThread& w) { w.LonStep = 1e-12; },
         "Error: the grid is too large: more than 100,000,000 points."},
        // Told only once a register-wide extraction had been read, sorted and checked.
        {"grid beyond the limit, before the extraction is read",
         [&](GridPFDThread& w) {
             w.LonStep = 1e-12;
             w.InputFile = missing;
         },
         "Error: the grid is too large: more than 100,000,000 points."},
        {"elevation model not ready", [](GridPFDThread& w) { w.Profile->SetSRTMFolder("/no/such/tiles"); },
         "Error: the elevation model is not ready."},
        {"no profile", [](GridPFDThread& w) { w.Profile = nullptr; }, "Error: the elevation model is not ready."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RunAgain(0, c.set);
        EXPECT_EQ(m_host->FinalReport(), "Errors during Grid PFD Calc\n\n" + c.detail);
        EXPECT_EQ(Ended(), RunEnd::Failed);
        EXPECT_FALSE(wxFileExists(m_output));
        EXPECT_EQ(MessagesAfterPreparing().size(), 1u);
        // Let go also by a run that never calculated: the memory it held is given back
        // as it ends, the model's tiles with it. A worker lent no profile left it alone.
        EXPECT_EQ(ModelCleared(), std::string(c.name) != "no profile");
    }
}

TEST_F(GridPFDThreadTest, OutputFailuresEndAsTerminated)
{
    const wxString noFolder = m_dir.File("no-folder/grid.warray");
    const struct {
        const char* name;
        wxString output;
        bool cancelAtOnce;
        wxString detail;
    } cases[] = {
        // The report holds each message on one line: the cause follows the path after a blank.
        {"folder missing", noFolder, false,
         "Error - Failed to open file: " + noFolder + " Folder " + m_dir.File("no-folder") +
             ": No such file or directory. No file was written."},
        // Reported as a completed run before: the disk filled after the grid.
        {"disk full at the close", "/dev/full", false, "Error Writing to File: /dev/full No space left on device."},
        // A grid of more text than the writer buffers, all -999 but the first point after a
        // cancel.
        {"disk full in the grid", "/dev/full", true,
         "Error saving map grid data to file: /dev/full No space left on device."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.output == "/dev/full" && !std::filesystem::exists("/dev/full"))
            GTEST_SKIP() << "no /dev/full here";
        m_host = std::make_unique<FakeWorkerHost>();
        // Asked once at the end of the reading, once the checking's last count is told,
        // then, on one thread, before the first row and each point: before point 1.
        if (c.cancelAtOnce)
            m_host->CancelAfterPolls(5);
        ASSERT_TRUE(m_profile->SetSRTMFolder(s_tiles->Path()));
        RunGrid([&](GridPFDThread& w) {
            w.OutputFile = c.output;
            if (c.cancelAtOnce) {
                w.Threads = 1;
                w.LatStep = 0.001;
                w.LonStep = 0.001;
            }
        });
        EXPECT_EQ(WithoutTime(m_host->FinalReport()), "Calculation terminated before completion.\n\n"
                                                     "Total elapsed time: T seconds.\n\n\n" +
                                                         c.detail);
        EXPECT_EQ(Ended(), RunEnd::Failed);
        EXPECT_TRUE(ModelCleared());
    }
}

TEST_F(GridPFDThreadTest, EachProblemOfATransmitterIsReportedOnce)
{
    Assignment good = PFDFixtures::Transmitter(-33.45, 151.30);
    Assignment noFrequency = good;
    noFrequency.access_id = 3001;
    noFrequency.freq_ass = 0;
    Assignment noPower = good;
    noPower.access_id = 3002;
    noPower.eirp = 0;
    Assignment noPower2 = noPower;
    noPower2.access_id = 3003;
    m_input = PFDFixtures::WriteExtraction(m_dir.File("sites.extraction.csv"), {good, noFrequency, noPower, noPower2});
    RunGrid();
    EXPECT_EQ(WithoutTime(m_host->FinalReport()),
              "Calculation completed succesfully.\n \n"
              "Calculated PFD from 4 transmitters at 12 grid points.\n"
              "Total elapsed time: T seconds.\n\n\n"
              "No PFD for assignment 3001/1 at Test Site: its frequency is 0 or less.\n"
              "No off-axis calcs for this case yet!! Omni Transmitter with eirp and tx_power both zero!");
    // The run did its work: what its transmitters raised are warnings, not errors.
    EXPECT_EQ(Ended(), RunEnd::Completed);
    // The good transmitter alone fills the grid.
    const std::string bytes = TestSupport::ReadBytes(m_output);
    EXPECT_EQ(bytes.find("-999"), std::string::npos);
}

TEST_F(GridPFDThreadTest, TransmittersWithoutAPositionAreToldInTheReport)
{
    // Taken at every grid point itself, one made a flat map and nothing said why.
    Assignment near = PFDFixtures::Transmitter(-33.45, 151.30);
    Assignment everywhere = PFDFixtures::Transmitter(0.0, 0.0);
    everywhere.access_id = 3001;
    Assignment everywhere2 = everywhere;
    everywhere2.access_id = 3002;
    m_input = PFDFixtures::WriteExtraction(m_dir.File("wide.extraction.csv"), {near, everywhere, everywhere2});
    RunGrid();
    EXPECT_EQ(WithoutTime(m_host->FinalReport()),
              "Calculation completed succesfully.\n \n"
              "Calculated PFD from 3 transmitters at 12 grid points.\n"
              "2 transmitters have no position (Australia-wide assignments have none): they are taken at the "
              "receive point itself, with no path loss.\n"
              "Total elapsed time: T seconds.\n");

    // In an aggregate they swamped every point (+73.1 dBW/m2.Hz over a whole extraction):
    // the report gives what they add. Each: 10 dBW + 21.45 dB at 1 GHz - 60 dB for 1 MHz
    // - 1.5 dB extra.
    RunAgain(0, [](GridPFDThread& w) { w.Type = PfdResultType::PowerSum; });
    EXPECT_EQ(WithoutTime(m_host->FinalReport()),
              "Calculation completed succesfully.\n \n"
              "Calculated PFD from 3 transmitters at 12 grid points.\n"
              "2 transmitters have no position (Australia-wide assignments have none): they are taken at the "
              "receive point itself, with no path loss.\n" +
                  CFormat("The 2 transmitters without a position add an aggregate of %5.3f dBW/m2.Hz at every grid "
                          "point.\n",
                          PowerSumDB(-30.05, -30.05)) +
                  "Total elapsed time: T seconds.\n");
}

// A typo in the position of an edited extraction row ("abc", "1e999", a blank latitude
// beside a good longitude) made the row a transmitter without a position, taken at every
// grid point with no path loss: an aggregate rose by tens of dB at every point. Such a
// row gives no PFD, so the grid is that of the others, and the report names it apart from
// the one without a position (two zeros).
TEST_F(GridPFDThreadTest, TransmittersWhosePositionIsUnreadableGiveNoPFDAndAreNamed)
{
    Assignment near = PFDFixtures::Transmitter(-33.45, 151.30);
    Assignment everywhere = near;
    everywhere.access_id = 3001;
    std::string nearRow;
    near.FormatCSVLine(nearRow);
    const std::string everywhereRow = PFDFixtures::RowWithPosition(everywhere, "0", "0");
    std::vector<std::string> rows{nearRow};
    wxString named;
    for (const std::string& row : PFDFixtures::UnreadablePositionRows(near, 4001, named))
        rows.push_back(row);
    rows.push_back(everywhereRow);
    const wxString clean =
        PFDFixtures::WriteExtractionRows(m_dir.File("clean.extraction.csv"), {nearRow, everywhereRow});
    const wxString typed = PFDFixtures::WriteExtractionRows(m_dir.File("typo.extraction.csv"), rows);
    // The grid's rows, without the parameter lines, which name the input.
    const auto gridOf = [this](const wxString& input, PfdResultType type) {
        RunAgain(0, [&](GridPFDThread& w) {
            w.InputFile = input;
            w.Type = type;
        });
        const std::string bytes = TestSupport::ReadBytes(m_output);
        return bytes.substr(0, bytes.find("\r\n\r\n"));
    };
    const wxString withoutPosition = "1 transmitter has no position (Australia-wide assignments have none): it is "
                                     "taken at the receive point itself, with no path loss.\n";
    for (const PfdResultType type : {PfdResultType::Largest, PfdResultType::PowerSum}) {
        SCOPED_TRACE(static_cast<int>(type));
        const std::string expected = gridOf(clean, type);
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(gridOf(typed, type), expected);
        // The one without a position: 10 dBW + 21.45 dB at 1 GHz - 60 dB for 1 MHz - 1.5 dB extra.
        const wxString aggregate =
            type == PfdResultType::PowerSum
                ? CFormat("The transmitter without a position adds %5.3f dBW/m2.Hz at every grid point.\n", -30.05)
                : wxString();
        EXPECT_EQ(WithoutTime(m_host->FinalReport()),
                  "Calculation completed succesfully.\n \n"
                  "Calculated PFD from 7 transmitters at 12 grid points.\n" +
                      withoutPosition + aggregate + named + "Total elapsed time: T seconds.\n");
        EXPECT_EQ(Ended(), RunEnd::Completed);
    }
}

TEST_F(GridPFDThreadTest, FrequenciesOutsideTheLossMethodsRangeAreComputedAndToldInTheReport)
{
    // An FM transmitter at 88 MHz and one at 60 GHz, each with a PFD at every point.
    Assignment fm = PFDFixtures::Transmitter(-33.45, 151.30);
    fm.freq_ass = 88e6;
    Assignment millimetre = PFDFixtures::Transmitter(-33.45, 151.50);
    millimetre.access_id = 1002;
    millimetre.freq_ass = 60e9;
    Assignment inside = PFDFixtures::Transmitter(-33.60, 151.60);
    inside.access_id = 1003;
    m_input = PFDFixtures::WriteExtraction(m_dir.File("fm.extraction.csv"), {fm, millimetre, inside});
    RunGrid();
    EXPECT_EQ(WithoutTime(m_host->FinalReport()),
              "Calculation completed succesfully.\n \n"
              "Calculated PFD from 3 transmitters at 12 grid points.\n"
              "2 transmitters have frequencies outside 100 to 50000 MHz, the range of the path loss method "
              "(ITU-R P.452): their path losses are extrapolated.\n"
              "Total elapsed time: T seconds.\n");
    EXPECT_EQ(TestSupport::ReadBytes(m_output).find("-999"), std::string::npos);

    // One frequency for all, set on the page.
    m_host = std::make_unique<FakeWorkerHost>();
    RunGrid([](GridPFDThread& w) {
        w.UseExtract = false;
        w.Freq = 30;
    });
    EXPECT_TRUE(WithoutTime(m_host->FinalReport())
                    .Contains("\nThe frequency, 30 MHz, lies outside 100 to 50000 MHz, the range of the path loss "
                              "method (ITU-R P.452): the path losses are extrapolated.\nTotal elapsed time: "))
        << m_host->FinalReport();
    EXPECT_EQ(TestSupport::ReadBytes(m_output).find("-999"), std::string::npos);
}

TEST_F(GridPFDThreadTest, AnAggregateWithoutAnyPFDIsNoPFD)
{
    // A mode the PFD does not know gives no PFD, without a message.
    Assignment silent = PFDFixtures::Transmitter(-33.45, 151.30);
    silent.mode = "X";
    Assignment other = silent;
    other.access_id = 1002;
    m_input = PFDFixtures::WriteExtraction(m_dir.File("silent.extraction.csv"), {silent, other});
    RunGrid([](GridPFDThread& w) { w.Type = PfdResultType::PowerSum; });
    const std::string bytes = TestSupport::ReadBytes(m_output);
    const std::string grid = bytes.substr(0, bytes.find("\r\n\r\n"));
    // Every cell was -995.98970004, a level where there is none.
    EXPECT_EQ(grid, PFDFixtures::FileBytes("-33.4,151.4\n-33.5,151.55\n0.05,0.05\n-999,-999,-999,-999\n"
                                           "-999,-999,-999,-999\n-999,-999,-999,-999"));
    // It said it calculated the PFD, and nowhere that none was obtained, or why.
    EXPECT_EQ(WithoutTime(m_host->FinalReport()), "Calculation completed succesfully.\n \n"
                                                 "Calculated PFD from 2 transmitters at 12 grid points.\n"
                                                 "None of the 2 transmitters gave a PFD at any grid point:\n"
                                                 "2 have a mode other than T and T/R.\n"
                                                 "Total elapsed time: T seconds.\n");
    EXPECT_EQ(Ended(), RunEnd::Warned);
}

TEST_F(GridPFDThreadTest, NoPFDAtTheGridPointsOfACancelledRunIsTold)
{
    Assignment noPower = PFDFixtures::Transmitter(-33.45, 151.30);
    noPower.eirp = 0;
    m_input = PFDFixtures::WriteExtraction(m_dir.File("nopower.extraction.csv"), {noPower});
    // Cancelled after the first row, as in CancelWritesTheFileWithTheRestUncomputed.
    m_host->CancelAfterPolls(8);
    RunGrid([](GridPFDThread& w) { w.Threads = 1; });
    EXPECT_EQ(WithoutTime(m_host->FinalReport()),
              "Calculation cancelled before completion.\n \n"
              "Calculated PFD from 1 transmitters at 4 grid points.\n"
              "The transmitter gave no PFD at the grid points calculated:\n"
              "1 has neither eirp nor tx_power.\n"
              "Grid points not calculated hold -999 in the output file.\n"
              "Total elapsed time: T seconds.\n\n\n"
              "No off-axis calcs for this case yet!! Omni Transmitter with eirp and tx_power both zero!");
    EXPECT_EQ(Ended(), RunEnd::Warned);
}

namespace {

// The cells of a grid file, row by row, as written.
std::vector<std::string> GridCells(const std::string& bytes)
{
    std::vector<std::string> cells;
    std::istringstream lines(bytes);
    std::string line;
    for (int header = 0; header < 3 && std::getline(lines, line); ++header) {
    }
    while (std::getline(lines, line) && line != "\r") {
        line.pop_back();
        std::istringstream row(line);
        for (std::string cell; std::getline(row, cell, ',');)
            cells.push_back(cell);
    }
    return cells;
}

size_t Occurrences(const wxString& text, const wxString& fragment)
{
    size_t count = 0;
    for (size_t at = text.find(fragment); at != wxString::npos; at = text.find(fragment, at + 1))
        ++count;
    return count;
}

// SRTM heights of 8.9 to 11.9 km over the tile, rising to the east: the mean ground of most
// paths lies above the reference atmospheres' 10 km, which raises a warning naming that
// mean, to a tenth of a km. A run raises each such warning once, first at a point of its
// own: several warnings, each first met at another grid point.
const TerrainFixtures::LinearField HighTileField{9500.0, -0.5, 2.0};

// A contour map over the sites and the grid: lines along meridians, rising to the east.
const char* const GridContours = "W\n"
                                 "-33.2,151.25,40\n-33.8,151.25,40\n\n"
                                 "-33.2,151.35,120\n-33.8,151.35,120\n\n"
                                 "-33.2,151.45,90\n-33.8,151.45,90\n\n"
                                 "-33.2,151.52,300\n-33.8,151.52,300\n\n"
                                 "-33.2,151.58,180\n-33.8,151.58,180\n\n"
                                 "-33.2,152.02,60\n-33.8,152.02,60\n";

} // namespace

TEST_F(GridPFDThreadTest, AnyNumberOfThreadsGivesTheFileAndReportOfOne)
{
    // SRTM: the high tile, and east of it a tile that does not load, which every profile
    // from the east site meets.
    TestSupport::TempDir high;
    TerrainFixtures::WriteTile(high.Path(), Tile, TerrainFixtures::CoarseTileSide, HighTileField);
    const wxString badTile = TerrainFixtures::WriteFixtureFile(high.Path(), "S34E152.hgt", "too short");
    const wxString contours = TerrainFixtures::WriteFixtureFile(m_dir.Path(), "contours.maplist", GridContours);
    TestSupport::TempDir ausdem;
    const AusDemFixtures::GridShape shape{21, 25, -33.0, 151.0, 0.05, 0.05};
    AusDemFixtures::WriteGridFile(ausdem.Path(), AusDemFixtures::GridBytes(shape, [](double lat, double lon) {
                                      return 50.0 + 400.0 * (lon - 151.0) + 150.0 * (lat + 34.0);
                                  }));
    std::vector<Assignment> records = PFDFixtures::SiteRecords();
    Assignment east = PFDFixtures::Transmitter(-33.45, 152.05);
    east.access_id = 4001;
    east.location = "East Site";
    records.push_back(east);
    m_input = PFDFixtures::WriteExtraction(m_dir.File("sites.extraction.csv"), records);

    const struct {
        const char* name;
        DemKind kind;
        std::function<bool(PathProfile&)> load;
    } models[] = {
        {"SRTM tiles", DemKind::SRTM, [&](PathProfile& p) { return p.SetSRTMFolder(high.Path()); }},
        {"ITU-R topography", DemKind::ITUR,
         [](PathProfile& p) {
             p.ClearDEM();
             return p.IsDEMReady(DemKind::ITUR);
         }},
        {"contours", DemKind::Contours, [&](PathProfile& p) { return p.LoadContourFile(contours); }},
        {"AusDEM", DemKind::AusDEM,
         [&](PathProfile& p) {
             p.ClearDEM();
             return p.LoadDEM(ausdem.Path());
         }},
    };
    for (const auto& model : models) {
        SCOPED_TRACE(model.name);
        std::string oneThreadFile;
        wxString oneThreadReport;
        for (const int threads : {1, 3, 8}) {
            SCOPED_TRACE(testing::Message() << threads << " threads");
            m_host = std::make_unique<FakeWorkerHost>();
            ASSERT_TRUE(model.load(*m_profile));
            // 6 rows of 8 points.
            RunGrid([&](GridPFDThread& w) {
                w.Threads = threads;
                w.DEMtype = model.kind;
                w.RightLon = 151.54;
                w.LatStep = 0.02;
                w.LonStep = 0.02;
            });
            const std::string file = TestSupport::ReadBytes(m_output);
            const wxString report = WithoutTime(m_host->FinalReport());
            EXPECT_TRUE(ModelCleared());
            if (threads == 1) {
                oneThreadFile = file;
                oneThreadReport = report;
                EXPECT_EQ(GridCells(file).size(), 48u);
                EXPECT_EQ(file.find("-999"), std::string::npos);
                EXPECT_TRUE(report.StartsWith("Calculation completed succesfully.\n \n"
                                              "Calculated PFD from 4 transmitters at 48 grid points.\n"))
                    << report;
            } else {
                EXPECT_EQ(file, oneThreadFile);
                EXPECT_EQ(report, oneThreadReport);
            }
        }
        if (model.kind == DemKind::SRTM) {
            // The warnings the comparison stands on: the tile's, once, and several heights.
            EXPECT_EQ(Occurrences(oneThreadReport, "Error: Unsupported HGT file size: " + badTile), 1u);
            EXPECT_GE(Occurrences(oneThreadReport, "Function was called for altitude"), 4u) << oneThreadReport;
        }
    }
}

namespace {

// A host whose hand-over of the given progress message of a grid point throws: a failure
// of the run at that point, on the worker's own thread.
class FailingHost : public FakeWorkerHost {
public:
    explicit FailingHost(int failAt) : m_left(failAt) {}

    void SetThreadMessage(wxString text, int percent) override
    {
        if (text.StartsWith("Grid point ") && --m_left == 0)
            throw std::runtime_error("the host refused a message");
        FakeWorkerHost::SetThreadMessage(std::move(text), percent);
    }

private:
    int m_left;
};

// The messages of a report, after its first empty line, one a line.
std::vector<wxString> ReportMessages(const wxString& report)
{
    const size_t at = report.find("\n\n");
    if (at == wxString::npos)
        return {};
    const size_t first = report.find_first_not_of('\n', at);
    const wxArrayString lines = wxSplit(first == wxString::npos ? wxString() : report.substr(first), '\n', '\0');
    return std::vector<wxString>(lines.begin(), lines.end());
}

} // namespace

// The messages raised at the points, which the computing threads hold back to raise them
// in list order, were lost when the run failed. They come before the failure's cause, each
// once, as a run on one thread raised them.
TEST_F(GridPFDThreadTest, WhatThePointsRaisedIsReportedWhenTheRunFails)
{
    TestSupport::TempDir high;
    TerrainFixtures::WriteTile(high.Path(), Tile, TerrainFixtures::CoarseTileSide, HighTileField);
    const auto sixByEight = [](GridPFDThread& w) {
        w.RightLon = 151.54;
        w.LatStep = 0.02;
        w.LonStep = 0.02;
    };
    for (const int threads : {1, 4}) {
        SCOPED_TRACE(testing::Message() << threads << " threads");
        m_host = std::make_unique<FakeWorkerHost>();
        ASSERT_TRUE(m_profile->SetSRTMFolder(high.Path()));
        RunGrid([&](GridPFDThread& w) {
            sixByEight(w);
            w.Threads = threads;
        });
        const std::vector<wxString> whole = ReportMessages(WithoutTime(m_host->FinalReport()));
        ASSERT_FALSE(whole.empty());

        // At the report of point 2 on one thread; on several, at the first report, the one
        // message sure to come, while the other threads compute.
        m_host = std::make_unique<FailingHost>(threads == 1 ? 3 : 1);
        ASSERT_TRUE(m_profile->SetSRTMFolder(high.Path()));
        RunGrid([&](GridPFDThread& w) {
            sixByEight(w);
            w.Threads = threads;
        });
        EXPECT_EQ(Ended(), RunEnd::Failed);
        std::vector<wxString> told = ReportMessages(m_host->FinalReport());
        ASSERT_FALSE(told.empty());
        EXPECT_EQ(told.back(), "Error - The grid PFD calculation failed: the host refused a message");
        told.pop_back();
        // Those of the points computed before the failure, each once; on one thread the
        // first of the whole run's, in its order.
        ASSERT_LE(told.size(), whole.size());
        if (threads == 1) {
            ASSERT_FALSE(told.empty());
            EXPECT_EQ(told,
                      std::vector<wxString>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(told.size())));
            EXPECT_LT(told.size(), whole.size());
        }
        for (const wxString& message : told) {
            EXPECT_EQ(std::count(told.begin(), told.end(), message), 1) << message;
            EXPECT_NE(std::find(whole.begin(), whole.end(), message), whole.end()) << message;
        }
        EXPECT_TRUE(ModelCleared());
    }
}

namespace {

// The point a progress message names, checked against the grid's coordinates: -1 when the
// message is not one of a grid point or names coordinates of another point.
int NamedPoint(const wxString& text, const PFDFixtures::GridBox& box, int points)
{
    for (int point = 0; point < points; ++point) {
        const int row = point / box.columns;
        const int column = point % box.columns;
        if (text == CFormat("Grid point %i of %i\nLatitude: %6.4f\nLongitude: %6.4f\n", point, points,
                            box.top - row * box.latStep, column * box.lonStep + box.left))
            return point;
    }
    return -1;
}

} // namespace

// Four points over 40,000 transmitters kept 3.5 processors of 8 busy, and their progress
// came in the last half second of the run; a 9-point run named a later point's latitude
// and longitude beside "Grid point 0 of 9". The transmitters of a point are shared among
// the threads, the share done moves within a point, and the point named is one being
// computed, with its own coordinates.
TEST_F(GridPFDThreadTest, FewPointsShareTheirTransmittersAndTheirProgressMoves)
{
    std::vector<Assignment> records;
    for (int i = 0; i < 2000; ++i) {
        Assignment a = PFDFixtures::Transmitter(i < 1000 ? -33.45 : -33.60, i < 1000 ? 151.30 : 151.60);
        a.access_id = 5000 + i;
        a.freq_ass = (1.0 + i % 5) * 1e9;
        records.push_back(a);
    }
    m_input = PFDFixtures::WriteExtraction(m_dir.File("sites.extraction.csv"), records);
    // Two rows of two points, or three rows of three.
    const struct {
        const char* name;
        PFDFixtures::GridBox box;
        PfdResultType type;
    } grids[] = {
        {"4 points, largest", {-33.40, 151.40, 2, 2, 0.05, 0.05}, PfdResultType::Largest},
        {"9 points, power sum", {-33.40, 151.40, 3, 3, 0.05, 0.05}, PfdResultType::PowerSum},
    };
    for (const auto& grid : grids) {
        SCOPED_TRACE(grid.name);
        const int points = grid.box.rows * grid.box.columns;
        std::string oneThreadFile;
        for (const int threads : {1, 4}) {
            SCOPED_TRACE(testing::Message() << threads << " threads");
            m_host = std::make_unique<FakeWorkerHost>();
            ASSERT_TRUE(m_profile->SetSRTMFolder(s_tiles->Path()));
            RunGrid([&](GridPFDThread& w) {
                w.Threads = threads;
                w.Type = grid.type;
                w.BotLat = grid.box.top - (grid.box.rows - 1) * grid.box.latStep;
                w.RightLon = grid.box.left + (grid.box.columns - 1) * grid.box.lonStep;
            });
            const std::string file = TestSupport::ReadBytes(m_output);
            if (threads == 1)
                oneThreadFile = file;
            else
                EXPECT_EQ(file, oneThreadFile) << "the same file on any number of threads";

            const auto messages = MessagesAfterPreparing();
            ASSERT_GE(messages.size(), 2u) << m_host->FinalReport();
            int lastPoint = 0;
            int lastPercent = 1;
            bool movedWithinTheFirstPoint = false;
            for (size_t i = 0; i + 1 < messages.size(); ++i) {
                SCOPED_TRACE(messages[i].text);
                const int point = NamedPoint(messages[i].text, grid.box, points);
                ASSERT_GE(point, 0);
                EXPECT_GE(point, lastPoint);
                EXPECT_GE(messages[i].percent, lastPercent);
                movedWithinTheFirstPoint = movedWithinTheFirstPoint || (point == 0 && messages[i].percent > 1);
                lastPoint = point;
                lastPercent = messages[i].percent;
            }
            EXPECT_TRUE(movedWithinTheFirstPoint);
            // Told as the share moves by 1 %, not at the end of each point alone.
            EXPECT_GE(messages.size(), 40u);
        }
        // Each cell as one thread computes the list at that point: a sum of pieces may
        // differ in its last bits, which the file's six decimals do not show.
        const std::vector<std::string> cells = GridCells(oneThreadFile);
        const std::vector<std::string> expected = GridCells(
            PFDFixtures::FileBytes("a\nb\nc\n" + ExpectedRows(grid.box, grid.type) + "\n"));
        ASSERT_EQ(cells.size(), static_cast<size_t>(points));
        ASSERT_EQ(expected.size(), cells.size());
        for (size_t i = 0; i < cells.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(std::stod(cells[i]), std::stod(expected[i]), 1e-6);
            EXPECT_NE(cells[i], "-999");
        }
    }
}

TEST_F(GridPFDThreadTest, CancelOnSeveralThreadsKeepsEveryComputedCell)
{
    // 10,000 points: the worker's own thread stops before its third point, and the others
    // at their next transmitter, long before the end. A point given up part-way keeps no
    // value, nor does any later point, so how many are kept depends on which thread had
    // which point: none when a point before the worker's own was given up.
    m_host->CancelAfterPolls(5);
    const PFDFixtures::GridBox box{-33.40, 151.40, 100, 100, 0.001, 0.001};
    RunGrid([&](GridPFDThread& w) {
        w.Threads = 4;
        w.BotLat = box.top - (box.rows - 1) * box.latStep;
        w.RightLon = box.left + (box.columns - 1) * box.lonStep;
        w.LatStep = box.latStep;
        w.LonStep = box.lonStep;
    });
    EXPECT_TRUE(ModelCleared());
    // On a loaded machine the thread with point 0 may not finish it before the cancel:
    // then no point is kept, and no file written.
    if (!wxFileExists(m_output)) {
        EXPECT_EQ(m_host->FinalReport(), "Grid PFD calculation cancelled before the first grid point was complete:\n" +
                                             m_input + "\nNo file was written.");
        return;
    }
    const std::vector<std::string> cells = GridCells(TestSupport::ReadBytes(m_output));
    ASSERT_EQ(cells.size(), 10000u);
    // Each computed cell as one thread computes it, on one profile for them all.
    PathProfile profile;
    const PFDCalcs calcs = PFDFixtures::SRTMGridCalcs(profile, s_tiles->Path());
    // The points computed are the first ones in grid order.
    const int computed =
        static_cast<int>(std::find(cells.begin(), cells.end(), "-999") - cells.begin());
    for (size_t i = 0; i < cells.size(); ++i) {
        if (static_cast<int>(i) >= computed) {
            EXPECT_EQ(cells[i], "-999") << "cell " << i;
            continue;
        }
        SCOPED_TRACE(testing::Message() << "cell " << i);
        const int row = static_cast<int>(i) / box.columns;
        const int column = static_cast<int>(i) % box.columns;
        const PFDFixtures::GridBox cell{box.top - row * box.latStep, column * box.lonStep + box.left, 1, 1,
                                        box.latStep, box.lonStep};
        EXPECT_EQ(cells[i] + "\n", PFDFixtures::ExpectedGridRows(calcs, m_input, PfdResultType::Largest, cell));
    }
    EXPECT_GT(computed, 0);
    EXPECT_LT(computed, 10000);
    EXPECT_NE(TestSupport::ReadBytes(m_output).find(
                  CFormat("\"Incomplete:\",\"Calculation cancelled after %i of 10000 grid points;", computed)
                      .ToStdString()),
              std::string::npos);
    EXPECT_EQ(WithoutTime(m_host->FinalReport()),
              "Calculation cancelled before completion.\n \n" +
                  CFormat("Calculated PFD from 3 transmitters at %i grid points.\n"
                          "Grid points not calculated hold -999 in the output file.\n",
                          computed) +
                  "Total elapsed time: T seconds.\n");
}

TEST_F(GridPFDThreadTest, ACancelStopsThePointBeingComputed)
{
    // 2,000 transmitters at one site, 8 pieces of 250 a point: on one thread the host is
    // asked before row 0 (poll 1), before each piece (2, 18, ... 114 in point 0) and after
    // every 16 of its transmitters but the last (15 polls), so point 0 ends after poll 129;
    // point 1 asks from poll 130 to 257, each one later for the question once the
    // checking's last count is told. A cancel waited for the end of the point, 50 s with
    // 327,000 transmitters.
    m_input = PFDFixtures::WriteExtraction(
        m_dir.File("sites.extraction.csv"),
        std::vector<Assignment>(2000, PFDFixtures::Transmitter(-33.45, 151.30)));
    const struct {
        const char* name;
        int cancelAtPoll;
        int pointsKept;
    } cases[] = {
        {"at the first question within point 0", 4, 0},
        {"within point 1", 136, 1},
        {"at the last question within point 1", 258, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RunAgain(c.cancelAtPoll, [](GridPFDThread& w) { w.Threads = 1; });
        // The work stopped at the question that saw the cancel: had the piece gone on, it
        // would have asked once more for every 16 further transmitters.
        EXPECT_LE(m_host->PollCount(), c.cancelAtPoll + 2);
        if (c.pointsKept == 0) {
            // Nothing calculated: no file.
            EXPECT_FALSE(wxFileExists(m_output));
            EXPECT_EQ(m_host->FinalReport(), "Grid PFD calculation cancelled before the first grid point was "
                                             "complete:\n" + m_input + "\nNo file was written.");
            continue;
        }
        const std::vector<std::string> cells = GridCells(TestSupport::ReadBytes(m_output));
        ASSERT_EQ(cells.size(), 12u);
        for (size_t i = 0; i < cells.size(); ++i)
            EXPECT_EQ(cells[i] == "-999", static_cast<int>(i) >= c.pointsKept) << "cell " << i;
        EXPECT_NE(TestSupport::ReadBytes(m_output).find(
                      CFormat("\"Incomplete:\",\"Calculation cancelled after %i of 12 grid points; the points not "
                              "calculated hold -999.\"\r\n",
                              c.pointsKept)
                          .ToStdString()),
                  std::string::npos);
        const wxString calculated = CFormat("Calculated PFD from 2000 transmitters at %i grid points.\n", c.pointsKept);
        EXPECT_NE(m_host->FinalReport().find(calculated), wxString::npos) << m_host->FinalReport();
    }
}

TEST_F(GridPFDThreadTest, ACancelWhileReadingTheTransmittersEndsTheRunWithoutAFile)
{
    // Reading, sorting and checking 327,000 transmitters took seconds without a question to
    // the host. Here the questions come after 4,096 and 8,192 rows of 10,000, at the end of
    // the file, after 4,096 and 8,192 records looked at for receivers, after 4,096 and 8,192
    // transmitters taken for the sort, before the second and third runs of keys sorted and
    // before each of their two merges, after 4,096 and 8,192 transmitters put in their
    // order, after 4,096 and 8,192 transmitters checked, and once the checking's last count
    // is told. A cancel then wrote a grid of -999 over
    // any file of that name.
    m_input = PFDFixtures::WriteExtraction(
        m_dir.File("sites.extraction.csv"),
        std::vector<Assignment>(10000, PFDFixtures::Transmitter(-33.45, 151.30)));
    const wxString reading = "Grid PFD calculation cancelled while reading:\n";
    const wxString sorting = "Grid PFD calculation cancelled while sorting the transmitters by location:\n";
    const wxString checking = "Grid PFD calculation cancelled while checking the transmitters:\n";
    const wxString checkingText = "Checking the transmitters:\n" + m_input + "\n";
    const struct {
        const char* name;
        int cancelAtPoll;        // 0: at the message below
        wxString cancelAtMessage; // the message shown when the user cancels
        bool earlierFile;
        wxString stage;
        const char* kept;
        wxString shown; // the last message handed over; empty: not checked
    } cases[] = {
        {"at the first question of the reading", 1, "", false, reading, "No file was written.", ""},
        {"at the end of the file", 3, "", false, reading, "No file was written.", ""},
        // The sort of a register-wide extraction took seconds without a question, and its
        // cancel was told as one while reading.
        {"while the transmitters are sorted", 6, "", false, sorting, "No file was written.", ""},
        {"while their keys are merged", 10, "", false, sorting, "No file was written.", ""},
        {"while they are put in their order", 13, "", false, sorting, "No file was written.", ""},
        // A cancel as the sorting began waited for the receivers of a register-wide list
        // to be freed: 1.3 s.
        {"while the receivers are removed", 4, "", false, sorting, "No file was written.", ""},
        {"as the sorting begins", 0, "Sorting the transmitters by location:\n" + m_input + "\n", false, sorting,
         "No file was written.", ""},
        // The count shown was 4,095, the transmitter before.
        {"while the transmitters are checked", 14, "", false, checking, "No file was written.",
         checkingText + "4,096 of 10,000 transmitters\n"},
        // The run went on to the points and wrote a file of -999 while the dialog still
        // showed the checking.
        {"while the checking's last count is shown", 0, checkingText + "10,000 of 10,000 transmitters\n", false,
         checking, "No file was written.", checkingText + "10,000 of 10,000 transmitters\n"},
        // It said "No file was written." of a file it had left as it was.
        {"over an earlier file", 3, "", true, reading, "The earlier file was left as it was.", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.earlierFile)
            TestSupport::WriteBytes(m_output, "earlier grid");
        RunAgain(c.cancelAtPoll, {}, c.cancelAtMessage);
        // It stopped at the question that saw the cancel.
        if (c.cancelAtPoll > 0) {
            EXPECT_EQ(m_host->PollCount(), c.cancelAtPoll);
        }
        EXPECT_EQ(wxFileExists(m_output), c.earlierFile);
        if (c.earlierFile) {
            EXPECT_EQ(TestSupport::ReadBytes(m_output), "earlier grid");
        }
        EXPECT_EQ(m_host->FinalReport(), c.stage + m_input + "\n" + c.kept);
        // Shown as information: the user's own doing.
        EXPECT_EQ(Ended(), RunEnd::Completed);
        const std::vector<FakeWorkerHost::Message> messages = m_host->Messages();
        ASSERT_GE(messages.size(), 2u);
        if (!c.shown.empty()) {
            EXPECT_EQ(messages[messages.size() - 2].text, c.shown);
        }
        EXPECT_EQ(MessagesAfterPreparing().size(), 1u);
        EXPECT_TRUE(ModelCleared());
    }
}

TEST_F(GridPFDThreadTest, TheReadingTellsTheShareOfTheFileRead)
{
    // The reading of a register-wide extraction showed no progress for seconds. The share
    // is told once the header is read, at every question to the host and at the end, with
    // the bytes read of the file's size under the path, which it told without them.
    m_input = PFDFixtures::WriteExtraction(
        m_dir.File("sites.extraction.csv"),
        std::vector<Assignment>(10000, PFDFixtures::Transmitter(-33.45, 151.30)));
    const uint64_t size = TestSupport::ReadBytes(m_input).size();
    RunGrid();
    std::vector<int> percents;
    std::vector<wxString> texts;
    for (const FakeWorkerHost::Message& message : m_host->Messages()) {
        if (message.text.StartsWith("Reading the extraction file:")) {
            percents.push_back(message.percent);
            texts.push_back(message.text);
        }
    }
    ASSERT_EQ(percents.size(), 4u);
    EXPECT_EQ(m_host->Messages().front().text, texts.front());
    for (const wxString& text : texts) {
        EXPECT_TRUE(text.StartsWith("Reading the extraction file:\n" + m_input + "\n")) << text;
        EXPECT_TRUE(text.EndsWith(" of " + ByteAmountText(size) + "\n")) << text;
    }
    EXPECT_EQ(texts.back(), "Reading the extraction file:\n" + m_input + "\n" + ReadAmountText(size, size) + "\n");
    // Within 1..99, as every stage of a worker, rising with the rows read.
    EXPECT_EQ(percents.front(), 1);
    EXPECT_NEAR(percents[1], 41, 1);
    EXPECT_NEAR(percents[2], 82, 1);
    EXPECT_EQ(percents.back(), 99);
    EXPECT_EQ(Ended(), RunEnd::Completed);
}

// Once read, a register-wide extraction was sorted and checked for 5 s under the reading's
// words, a full bar and no time left. Each stage has its own words, the count of the
// transmitters and a share rising within 1..99 as every stage of a worker; the checking
// tells how many it has checked, in location order, in which what they raise is reported.
TEST_F(GridPFDThreadTest, TheSortingAndTheCheckingTellTheirShare)
{
    // South first in the file, with a receiver and two transmitters without a frequency.
    std::vector<Assignment> records(10000, PFDFixtures::Transmitter(-33.60, 151.60));
    Assignment receiver = PFDFixtures::Transmitter(-33.45, 151.30);
    receiver.mode = "R";
    records.push_back(receiver);
    Assignment southSilent = PFDFixtures::Transmitter(-33.60, 151.60);
    southSilent.access_id = 4002;
    southSilent.freq_ass = 0;
    Assignment northSilent = southSilent;
    northSilent.access_id = 4001;
    northSilent.latitude = -33.45;
    northSilent.longitude = 151.30;
    records.insert(records.begin(), southSilent);
    records.push_back(northSilent);
    m_input = PFDFixtures::WriteExtraction(m_dir.File("sites.extraction.csv"), records);
    RunGrid();
    EXPECT_EQ(WithoutTime(m_host->FinalReport()),
              "Calculation completed succesfully.\n \n"
              "Calculated PFD from 10002 transmitters at 12 grid points.\n"
              "Total elapsed time: T seconds.\n\n\n"
              "No PFD for assignment 4001/1 at Test Site: its frequency is 0 or less.\n"
              "No PFD for assignment 4002/1 at Test Site: its frequency is 0 or less.");

    const wxString stages[] = {"Reading the extraction file:\n" + m_input + "\n",
                               "Sorting the transmitters by location:\n" + m_input + "\n",
                               "Checking the transmitters:\n" + m_input + "\n", "Grid point "};
    std::vector<FakeWorkerHost::Message> told[3];
    size_t stage = 0;
    for (const FakeWorkerHost::Message& message : m_host->Messages()) {
        SCOPED_TRACE(message.text);
        while (stage < 4 && !message.text.StartsWith(stages[stage]))
            ++stage;
        ASSERT_LT(stage, 4u) << "a stage out of order";
        if (stage == 3)
            break;
        told[stage].push_back(message);
    }
    const auto rising = [](const std::vector<FakeWorkerHost::Message>& messages) {
        ASSERT_GE(messages.size(), 4u);
        EXPECT_EQ(messages.front().percent, 1);
        for (size_t i = 1; i < messages.size(); ++i)
            EXPECT_GE(messages[i].percent, messages[i - 1].percent) << messages[i].text;
        EXPECT_EQ(messages.back().percent, 99);
    };
    {
        SCOPED_TRACE("sorting");
        rising(told[1]);
        // Named at once, counted once the receivers are gone.
        EXPECT_EQ(told[1].front().text, stages[1]);
        for (size_t i = 1; i < told[1].size(); ++i)
            EXPECT_EQ(told[1][i].text, stages[1] + "10,002 transmitters\n");
    }
    {
        SCOPED_TRACE("checking");
        rising(told[2]);
        EXPECT_EQ(told[2].front().text, stages[2] + "0 of 10,002 transmitters\n");
        EXPECT_EQ(told[2].back().text, stages[2] + "10,002 of 10,002 transmitters\n");
    }
}

// The idle program held gigabytes after its runs: the memory a run freed stayed with the
// allocator. The worker hands it back once, as it ends, after its data are freed.
TEST_F(GridPFDThreadTest, TheMemoryOfARunGoesBackToTheSystemWhenItEnds)
{
    TestSupport::FreedMemoryProbe freed;
    freed.Free();
    RunGrid();
    EXPECT_TRUE(freed.Returned());
}

// A transmitter whose designator states no bandwidth read 0 Hz and was left out of the
// grid ("its emission bandwidth is 0 or less"): it takes the bandwidth written in its
// row's column 66, and gives the grid of the same transmitter with a designator. A record
// without device key or location is named by its licensee, frequency and row.
TEST_F(GridPFDThreadTest, ATransmitterWithoutDesignatorTakesItsWrittenBandwidth)
{
    const Assignment designated = PFDFixtures::Transmitter(-33.45, 151.30);
    m_input = PFDFixtures::WriteExtraction(m_dir.File("designated.extraction.csv"), {designated});
    RunGrid();
    const std::vector<std::string> expected = GridCells(TestSupport::ReadBytes(m_output));
    ASSERT_EQ(expected.size(), 12u);
    EXPECT_EQ(std::count(expected.begin(), expected.end(), "-999"), 0);

    Assignment written = designated;
    written.emission = "";
    Assignment unnamed = written;
    unnamed.access_id = 0;
    unnamed.sys_dev_id = 0;
    unnamed.location = "";
    unnamed.licensee = "Acme Radio";
    unnamed.emission_bandwidth = 0;
    m_input = PFDFixtures::WriteExtraction(m_dir.File("written.extraction.csv"), {written, unnamed});
    RunAgain(0);
    EXPECT_EQ(GridCells(TestSupport::ReadBytes(m_output)), expected);
    EXPECT_EQ(WithoutTime(m_host->FinalReport()),
              "Calculation completed succesfully.\n \n"
              "Calculated PFD from 2 transmitters at 12 grid points.\n"
              "Total elapsed time: T seconds.\n\n\n"
              "No PFD for assignment of Acme Radio on 1000 MHz (row 3): its emission bandwidth is 0 or less.");
}

#ifndef _WIN32
using GridPFDThreadDeathTest = GridPFDThreadTest;

namespace {

// A host that, on the worker's own thread, runs arm once as the worker hands over a message
// beginning with armAt (the sorting of the transmitters, or the reading of the extraction
// file), and disarm as it marks its end: between the two, memory runs out for that thread
// or for the others. What the toolkit allocates as the thread ends, after the end, is out
// of the run's reach.
class ArmingHost : public FakeWorkerHost {
public:
    ArmingHost(wxString armAt, std::function<void()> arm, std::function<void()> disarm)
        : m_armAt(std::move(armAt)), m_arm(std::move(arm)), m_disarm(std::move(disarm))
    {
    }

    void SetThreadMessage(wxString text, int percent) override
    {
        if (m_arm && text.StartsWith(m_armAt)) {
            const std::function<void()> arm = std::move(m_arm);
            m_arm = nullptr;
            arm();
        }
        FakeWorkerHost::SetThreadMessage(std::move(text), percent);
    }
    void MarkEnd(int threadId, RunEnd end, bool reportGiven) noexcept override
    {
        m_disarm();
        FakeWorkerHost::MarkEnd(threadId, end, reportGiven);
    }

private:
    wxString m_armAt;
    std::function<void()> m_arm;
    std::function<void()> m_disarm;
};

} // namespace

// A std::bad_alloc in the worker (the sort by location copies every key of a register-wide
// list in one block right after the largest read), in a computing thread or as the worker
// started them, left the run without its end event in 10 of 20 trials, and the window
// waited for ever. Each trial, in a child process of its own bounded in time, refuses one
// allocation of the worker's thread or of the computing threads, or every one from a point
// on (of the worker's, the blocks of 4 KB and more: the report's few small strings still
// find room), from the sorting on, or from the reading on (whose report named the input
// but not the output and what stands there), at points spread through the run: the run
// sends its one
// end event, with the report of memory that ran out naming the output and the earlier file
// kept as it was, byte for byte, and no part file; or, when no refusal reached it, or once
// its file had taken the name, the whole file.
TEST_F(GridPFDThreadDeathTest, MemoryThatRunsOutOnAnyThreadEndsTheRunWithItsReport)
{
    using TestSupport::FailingAllocations;
    // 300 transmitters make two pieces a point: 18 pieces of a 3 x 3 grid for 4 threads.
    m_input = PFDFixtures::WriteExtraction(m_dir.File("sites.extraction.csv"),
                                           std::vector<Assignment>(300, PFDFixtures::Transmitter(-33.45, 151.30)));
    const auto threeByThree = [](GridPFDThread& w) {
        w.Threads = 4;
        w.RightLon = 151.50;
    };
    RunGrid(threeByThree);
    ASSERT_EQ(Ended(), RunEnd::Completed);
    const std::string whole = TestSupport::ReadBytes(m_output);
    ASSERT_EQ(GridCells(whole).size(), 9u);
    const std::string earlier = "the user's earlier grid";
    const auto outOfMemory = [&](const wxString& fileLine) {
        return "Errors during Grid PFD Calc\n\n"
               + ThreadLogBuffer::FoldMessage(OutOfMemoryText("grid PFD calculation", m_output, fileLine));
    };
    const wxString kept = outOfMemory("\nThe earlier file was left as it was.");
    const wxString written = outOfMemory("\nThe file was written.");
    // Memory refused for the grid's cells, which the run reports in words of its own.
    const wxString noGrid = "Errors during Grid PFD Calc\n\nError: Failed to reserve memory for 9 grid points.";
    const std::vector<wxString> files = {"grid.warray", "sites.extraction.csv"};

    // Made and destroyed on the worker's thread, from the sorting to the end event; the
    // allocations it counted.
    std::optional<FailingAllocations> failing;
    long counted = 0;
    // Starts a run over the earlier file whose host makes failing from the message armAt on.
    const auto start = [&](const wxString& armAt, int spared, int refused, FailingAllocations::Counted whose,
                           size_t fromBytes) {
        TestSupport::WriteBytes(m_output, earlier);
        auto* host = new ArmingHost(
            armAt,
            [&failing, spared, refused, whose, fromBytes] { failing.emplace(spared, refused, whose, fromBytes); },
            [&failing, &counted] {
                if (failing) {
                    counted = failing->Allocations();
                    failing.reset();
                }
            });
        host->ReserveMessages(4096);
        m_host.reset(host);
        auto* worker = new GridPFDThread(host);
        Defaults(*worker);
        threeByThree(*worker);
        m_profile->SetSRTMFolder(s_tiles->Path());
        return worker->Create() == wxTHREAD_NO_ERROR && worker->Run() == wxTHREAD_NO_ERROR;
    };
    constexpr int Trials = 12;
    const wxString sorting = "Sorting the transmitters by location:";
    const wxString reading = "Reading the extraction file:";
    const struct {
        const char* name;
        wxString armAt;
        FailingAllocations::Counted counted;
        int refused;
        size_t fromBytes;
    } rows[] = {
        {"an allocation of the worker's thread", sorting, FailingAllocations::Counted::ThisThread, 1, 0},
        {"the worker's blocks of 4 KB and more from one on", sorting, FailingAllocations::Counted::ThisThread,
         INT_MAX, 4096},
        {"an allocation of a computing thread", sorting, FailingAllocations::Counted::OtherThreads, 1, 0},
        {"the computing threads' allocations from one on", sorting, FailingAllocations::Counted::OtherThreads,
         INT_MAX, 0},
        {"an allocation of the worker's thread from the reading on", reading,
         FailingAllocations::Counted::ThisThread, 1, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(start(row.armAt, INT_MAX, 0, row.counted, row.fromBytes));
        ASSERT_TRUE(m_host->WaitForEnd(60000));
        ASSERT_TRUE(WorkerThread::WaitForAllToExit(10000));
        ASSERT_FALSE(failing);
        const long allocations = counted;
        EXPECT_EQ(TestSupport::ReadBytes(m_output), whole);
        ASSERT_GE(allocations, 1);
        std::set<long> points;
        for (int trial = 0; trial < Trials; ++trial)
            points.insert(allocations * trial / Trials);
        for (const long spared : points) {
            SCOPED_TRACE(testing::Message() << "allocation " << spared + 1 << " of " << allocations);
            EXPECT_EXIT(TestSupport::EndWithTrial([&] {
                            TestSupport::TrialChecks checks;
                            if (!start(row.armAt, static_cast<int>(spared), row.refused, row.counted,
                                       row.fromBytes))
                                return std::string("the worker did not start");
                            // Memory comes back with the end event: until then this thread,
                            // counted with the computing threads, allocates nothing.
                            const bool ended = m_host->WaitForEnd(60000);
                            checks.Expect(ended, "the end event");
                            checks.Expect(WorkerThread::WaitForAllToExit(10000), "the worker's end");
                            const std::vector<FakeWorkerHost::EndEvent> events = m_host->EndEvents();
                            checks.Expect(events.size() == 1, "one end event");
                            if (events.empty())
                                return checks.Failures;
                            checks.Expect(events[0].id == ID_GRIDPFD_THREAD && events[0].reportGiven,
                                          "the grid worker's end event");
                            const std::string bytes = TestSupport::ReadBytes(m_output);
                            const wxString report = m_host->FinalReport();
                            if (events[0].end == RunEnd::Completed) {
                                checks.Expect(bytes == whole, "the whole file of a run that completed");
                                checks.Expect(report.StartsWith("Calculation completed succesfully."),
                                              "the report of a run that completed: " + report.ToStdString());
                            } else {
                                checks.Expect(events[0].end == RunEnd::Failed, "a failed run");
                                checks.Expect(((report == kept || report == noGrid) && bytes == earlier)
                                                  || (report == written && bytes == whole),
                                              "the report of memory that ran out and the file it names: "
                                                  + report.ToStdString());
                            }
                            checks.Expect(TestSupport::FileNamesIn(m_dir.Path()) == files, "no part file");
                            checks.Expect(ModelCleared(), "the model cleared");
                            return checks.Failures;
                        }),
                        testing::ExitedWithCode(0), "");
        }
    }
}

// The grid file replaces the user's earlier file only whole. A cancelled run still leaves
// its cells and the "Incomplete:" line under the chosen name (through a link, in the link's
// target); a run whose disk fills part-way keeps the earlier file and says so.
TEST_F(GridPFDThreadTest, OnlyTheRunsWholeFileReplacesTheEarlierOne)
{
    const wxString target = m_dir.File("real.warray");
    ASSERT_EQ(symlink(target.fn_str(), m_output.fn_str()), 0);
    const auto linkKept = [&]() {
        wxString text;
        return TestSupport::ReadLink(m_output, text) && text == target;
    };
    {
        SCOPED_TRACE("cancelled");
        TestSupport::WriteBytes(target, "earlier grid");
        // Asked once at the end of the reading, once the checking's last count is told,
        // then before the first row and each point: on one thread, so that only the first
        // point is computed before the cancel is seen.
        m_host->CancelAfterPolls(5);
        RunGrid([](GridPFDThread& w) { w.Threads = 1; });
        EXPECT_TRUE(linkKept());
        EXPECT_NE(TestSupport::ReadBytes(target).find("\"Incomplete:\",\"Calculation cancelled after 1 of 12"),
                  std::string::npos);
    }
    {
        SCOPED_TRACE("disk full");
        TestSupport::WriteBytes(target, "earlier grid");
        m_host = std::make_unique<FakeWorkerHost>();
        ASSERT_TRUE(m_profile->SetSRTMFolder(s_tiles->Path()));
        TestSupport::ScopedFileSizeLimit limit(4096);
        if (!limit.Active())
            GTEST_SKIP() << "the file size limit cannot be set";
        // 651 points, more text than the limit lets through.
        RunGrid([](GridPFDThread& w) {
            w.LatStep = 0.005;
            w.LonStep = 0.005;
        });
        EXPECT_EQ(Ended(), RunEnd::Failed);
        // The report holds each message on one line.
        EXPECT_NE(m_host->FinalReport().find("Error Writing to File: " + m_output +
                                             " File too large. The earlier file was left as it was."),
                  wxString::npos)
            << m_host->FinalReport();
        EXPECT_TRUE(linkKept());
        EXPECT_EQ(TestSupport::ReadBytes(target), "earlier grid");
    }
    EXPECT_EQ(TestSupport::FileNamesIn(m_dir.Path()),
              (std::vector<wxString>{"grid.warray", "real.warray", "sites.extraction.csv"}));
}
#endif
