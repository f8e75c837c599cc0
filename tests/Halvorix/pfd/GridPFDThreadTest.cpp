// The grid PFD worker on a real detached thread with a fake host: the grid file byte by
// byte against the PFD computed point by point, the parameter lines, progress, cancel,
// the final reports of every failure, messages once per run, and the elevation model
// cleared at the end.
#include "pfd/GridPFDThread.h"

#include "AusDemProgramFolder.h"
#include "base/ComLog.h"
#include "FakeWorkerHost.h"
#include "workers/MainFrameIds.h"
#include "PFDFixtures.h"
#include "TestSupport.h"
#include "workers/WorkerThread.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>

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
        EXPECT_EQ(events[0].value, -1);
        EXPECT_EQ(events[0].messagesBefore, m_host->Messages().size());
        EXPECT_EQ(m_host->Messages().back().percent, 100);
    }

    // The cells as computed point by point on a second profile with the same model.
    std::string ExpectedRows(const PFDFixtures::GridBox& box, PfdResultType type = PfdResultType::Largest)
    {
        return PFDFixtures::ExpectedSRTMGridRows(s_tiles->Path(), m_input, type, box);
    }

    wxString ActivityLog() const { return wxString::FromUTF8(TestSupport::ReadBytes(ComLog().GetFullPath())); }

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
    RunGrid();
    const PFDFixtures::GridBox box{-33.40, 151.40, 3, 4, 0.05, 0.05};
    const std::string rows = ExpectedRows(box);
    EXPECT_EQ(TestSupport::ReadBytes(m_output),
              PFDFixtures::FileBytes("-33.4,151.4\n-33.5,151.55\n0.05,0.05\n" + rows + "\n\n" +
                                     PFDFixtures::GridParameterLines));
    EXPECT_EQ(rows.find("-999"), std::string::npos);

    const wxString report = m_host->FinalReport();
    EXPECT_EQ(WithoutTime(report), "Calculation completed succesfully.\n \n"
                                   "Calculated PFD from 3 transmitters at 12 grid points.\n"
                                   "Total elapsed time: T seconds.\n");
    EXPECT_TRUE(ModelCleared());

    // Progress: once before the first point, then after each with the count before it.
    const auto messages = m_host->Messages();
    ASSERT_EQ(messages.size(), 1u + 12u + 1u);
    EXPECT_EQ(messages[0].text, "Grid point 0 of 12\nLatitude: -33.4000\nLongitude: 151.4000\n");
    EXPECT_EQ(messages[0].percent, 1);
    EXPECT_EQ(messages[1].text, "Grid point 0 of 12\nLatitude: -33.4000\nLongitude: 151.4000\n");
    EXPECT_EQ(messages[2].text, "Grid point 1 of 12\nLatitude: -33.4000\nLongitude: 151.4500\n");
    EXPECT_EQ(messages[2].percent, 8);
    EXPECT_EQ(messages[12].text, "Grid point 11 of 12\nLatitude: -33.5000\nLongitude: 151.5500\n");
    EXPECT_EQ(messages[12].percent, 91);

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
        m_host = std::make_unique<FakeWorkerHost>();
        ASSERT_TRUE(m_profile->SetSRTMFolder(s_tiles->Path()));
        RunGrid([&](GridPFDThread& w) {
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
    // Polls: before row 0, before each of its 4 points, before row 1, before its first point.
    m_host->CancelAfterPolls(7);
    RunGrid();
    const std::string rows = ExpectedRows({-33.40, 151.40, 1, 4, 0.05, 0.05});
    EXPECT_EQ(TestSupport::ReadBytes(m_output),
              PFDFixtures::FileBytes("-33.4,151.4\n-33.5,151.55\n0.05,0.05\n" + rows +
                                     "-999,-999,-999,-999\n-999,-999,-999,-999\n\n\n" +
                                     PFDFixtures::GridParameterLines));
    EXPECT_EQ(WithoutTime(m_host->FinalReport()), "Calculation terminated before completion.\n\n"
                                                 "Calculated PFD from 3 transmitters at 4 grid points.\n"
                                                 "Total elapsed time: T seconds.\n");
    EXPECT_TRUE(ModelCleared());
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
        {"elevation model not ready", [](GridPFDThread& w) { w.Profile->SetSRTMFolder("/no/such/tiles"); },
         "Error: the elevation model is not ready."},
        {"no profile", [](GridPFDThread& w) { w.Profile = nullptr; }, "Error: the elevation model is not ready."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_host = std::make_unique<FakeWorkerHost>();
        ASSERT_TRUE(m_profile->SetSRTMFolder(s_tiles->Path()));
        RunGrid(c.set);
        EXPECT_EQ(m_host->FinalReport(), "Errors during Grid PFD Calc\n\n" + c.detail);
        EXPECT_FALSE(wxFileExists(m_output));
        EXPECT_EQ(m_host->Messages().size(), 1u);
    }
    // A run that never calculated leaves the model to its owner.
    EXPECT_FALSE(m_profile->GetSRTMFolder().empty());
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
        {"folder missing", noFolder, false, "Error - Failed to open file: " + noFolder},
        // Reported as a completed run before: the disk filled after the grid.
        {"disk full at the close", "/dev/full", false, "Error Writing to File: /dev/full"},
        // A grid of more text than the writer buffers, all -999 after an immediate cancel.
        {"disk full in the grid", "/dev/full", true, "Error saving map grid data to file: /dev/full"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.output == "/dev/full" && !std::filesystem::exists("/dev/full"))
            GTEST_SKIP() << "no /dev/full here";
        m_host = std::make_unique<FakeWorkerHost>();
        if (c.cancelAtOnce)
            m_host->Cancel();
        ASSERT_TRUE(m_profile->SetSRTMFolder(s_tiles->Path()));
        RunGrid([&](GridPFDThread& w) {
            w.OutputFile = c.output;
            if (c.cancelAtOnce) {
                w.LatStep = 0.001;
                w.LonStep = 0.001;
            }
        });
        EXPECT_EQ(WithoutTime(m_host->FinalReport()), "Calculation terminated before completion.\n\n"
                                                     "Total elapsed time: T seconds.\n\n\n" +
                                                         c.detail);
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
    // The good transmitter alone fills the grid.
    const std::string bytes = TestSupport::ReadBytes(m_output);
    EXPECT_EQ(bytes.find("-999"), std::string::npos);
}
