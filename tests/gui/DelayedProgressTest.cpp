// The progress dialog of long jobs the main window runs without a worker: it stays away
// from a job still within its delay, appears after it, holds the other windows while shown
// and gives them back at its end; a job handed to Run runs on a thread of its own, and its
// effects, its logged messages and its exception reach the caller, and the share it tells
// is shown with the time left; Cancel, Escape or closing the dialog, where Cancel is
// offered, tell the job to stop.
#include "widgets/DelayedProgress.h"

#include "widgets/StagedProgressDialog.h"

#include "DialogDriving.h"
#include "GuiTestSupport.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/progdlg.h>
#include <wx/timer.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// The progress dialog on screen, or nullptr.
wxGenericProgressDialog* ShownProgressDialog()
{
    for (wxWindow* window : wxTopLevelWindows) {
        auto* dialog = wxDynamicCast(window, wxGenericProgressDialog);
        if (dialog && dialog->IsShown())
            return dialog;
    }
    return nullptr;
}

// A shown frame to parent the dialog, destroyed at the end.
class Owner {
public:
    Owner() { m_frame->Show(); }
    ~Owner()
    {
        m_frame->Destroy();
        TestSupport::PumpEvents();
    }
    wxFrame* Frame() const { return m_frame; }

private:
    wxFrame* m_frame = new wxFrame(nullptr, wxID_ANY, "owner");
};

constexpr int Hour = 3600 * 1000;

} // namespace

TEST(DelayedProgress, AppearsOnlyOnceTheDelayHasPassed)
{
    struct Row {
        const char* name;
        int delayMs;
        size_t done;
        size_t total;
        bool shown;
        int value;
    };
    const Row rows[] = {
        {"a job still within the delay shows nothing", Hour, 1, 4, false, 0},
        {"past the delay the dialog shows how far the job is", 0, 1, 4, true, 25},
        // At its maximum the dialog would wait for the user in a loop of its own.
        {"a job at its end is shown short of the maximum", 0, 4, 4, true, 99},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Owner owner;
        {
            DelayedProgress progress(owner.Frame(), "Conversion", row.delayMs);
            progress.Update(row.done, row.total, "Writing the map file:\n/tmp/map.kml");
            EXPECT_EQ(progress.Shown(), row.shown);
            wxGenericProgressDialog* dialog = ShownProgressDialog();
            ASSERT_EQ(dialog != nullptr, row.shown);
            if (dialog) {
                EXPECT_EQ(dialog->GetTitle(), "Conversion");
                EXPECT_EQ(dialog->GetMessage(), "Writing the map file:\n/tmp/map.kml");
                EXPECT_EQ(dialog->GetValue(), row.value);
                // No other window takes input meanwhile.
                EXPECT_FALSE(owner.Frame()->IsEnabled());
            }
        }
        // Gone at once, the other windows taking input again before the caller goes on.
        EXPECT_EQ(ShownProgressDialog(), nullptr);
        EXPECT_TRUE(owner.Frame()->IsEnabled());
    }
}

TEST(DelayedProgress, RunRunsTheJobOnAThreadOfItsOwn)
{
    Owner owner;
    TestSupport::CapturingLog log;
    std::thread::id jobThread;
    int result = 0;
    DelayedProgress progress(owner.Frame(), "Conversion");
    progress.Run(
        [&]() {
            jobThread = std::this_thread::get_id();
            wxLogError("Read failed");
            result = 42;
        },
        "Reading the input file");
    EXPECT_NE(jobThread, std::this_thread::get_id());
    EXPECT_EQ(result, 42);
    EXPECT_FALSE(progress.Shown());
    EXPECT_TRUE(owner.Frame()->IsEnabled());
    // Logged on the job's thread, shown as soon as the job has ended.
    EXPECT_EQ(log.Errors(), std::vector<wxString>{"Read failed"});
}

TEST(DelayedProgress, AnExceptionOfTheJobReachesTheCaller)
{
    Owner owner;
    DelayedProgress progress(owner.Frame(), "Conversion");
    EXPECT_THROW(progress.Run([]() { throw std::runtime_error("out of memory"); }, "Reading the input file"),
                 std::runtime_error);
    EXPECT_TRUE(owner.Frame()->IsEnabled());
}

// A dialog made with Cancel offered has the button; pressing it is the job's signal to
// stop. Without it there is no button, and nothing the user does stops the job.
TEST(DelayedProgress, CancelIsOfferedOnlyWhenAsked)
{
    for (const bool offered : {false, true}) {
        SCOPED_TRACE(offered);
        Owner owner;
        DelayedProgress progress(owner.Frame(), "Conversion", 0,
                                 offered ? DelayedProgress::Cancel::Offered : DelayedProgress::Cancel::NotOffered);
        EXPECT_TRUE(progress.Update(1, 4, "Writing the map file:\n/tmp/map.kml"));
        wxGenericProgressDialog* dialog = ShownProgressDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->FindWindow(wxID_CANCEL) != nullptr, offered);
        EXPECT_FALSE(progress.Cancelled());
        if (!offered)
            continue;
        ASSERT_TRUE(TestSupport::PressCancel(*dialog));
        // Told at the next report, however soon it comes, and at every one after it.
        EXPECT_FALSE(progress.Update(2, 4, "Writing the map file:\n/tmp/map.kml"));
        EXPECT_FALSE(progress.Update(3, 4, "Writing the map file:\n/tmp/map.kml"));
        EXPECT_TRUE(progress.Cancelled());
    }
}

// A job run on its own thread that tells how far it is: the dialog shows the share done
// with the time left, as the search's does; one that cannot tell (a pipe has no size)
// pulses, with no estimate to show. The reading of a register-wide extraction showed a
// pulsing bar for a minute.
TEST(DelayedProgress, ARunJobThatTellsItsShareShowsItWithTheTimeLeft)
{
    const struct {
        const char* name;
        uint64_t done;
        uint64_t total;
        int value; // the bar's value: a pulsing bar keeps 0
        bool estimates;
    } cases[] = {
        {"a third of a file read", 1000, 3000, 33, true},
        {"a file whose size is not known", 1000, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Owner owner;
        DelayedProgress progress(owner.Frame(), "PFD Map Grid", 0);
        // What the dialog shows, as last seen while the job ran.
        int seen = 0;
        int value = 0;
        wxString estimated;
        wxTimer watcher;
        watcher.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (auto* dialog = wxDynamicCast(ShownProgressDialog(), StagedProgressDialog)) {
                ++seen;
                value = dialog->GetValue();
                estimated = dialog->GetEstimatedText();
            }
        });
        watcher.Start(20);
        progress.Run(
            [&]() {
                progress.SetShare(c.done, c.total);
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
            },
            "Reading the extraction file:\n/tmp/big.extraction.csv");
        watcher.Stop();
        ASSERT_GT(seen, 0);
        EXPECT_EQ(value, c.value);
        // "unknown" until the rate is steady; no such row without a share.
        EXPECT_EQ(estimated, c.estimates ? "unknown" : "");
    }
}

// A job of stages names the one it is in, and a reading tells the bytes read of the file
// under its message: the readings showed a bar and an estimate but no amount, and the map
// conversion's two stages shared one message, its bar running full and then again from 0.
// A writing that counts what it writes tells the count: the carrier file's told nothing.
TEST(DelayedProgress, ARunJobNamesItsStageAndTheAmountItHasRead)
{
    const wxString reading = "Reading the extraction file (stage 1 of 2):\n/tmp/big.extraction.csv";
    const wxString building = "Making the map of the extraction file (stage 2 of 2):\n/tmp/big.extraction.csv";
    const wxString writing = "Writing the carrier file:\n/tmp/big.carriers";
    // How the job tells its stage.
    enum class Told { Share, Read, Count };
    const struct {
        const char* name;
        Told told;
        const wxString& message;
        uint64_t done;
        uint64_t total;
        wxString shown;
        int value;
    } cases[] = {
        {"a reading", Told::Read, reading, 412000000, 1110000000, reading + "\n412 MB of 1.11 GB", 37},
        // Not 28 beside it.
        {"a reading of a whole percentage", Told::Read, reading, 290000000, 1000000000,
         reading + "\n290 MB of 1.00 GB", 29},
        {"the stage after it", Told::Share, building, 300000, 1000000, building, 30},
        {"a reading of a pipe", Told::Read, reading, 2500, 0, reading + "\n2.50 kB read", 0},
        {"a writing that counts", Told::Count, writing, 4096, 12388, writing + "\n4,096 of 12,388 carriers", 33},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Owner owner;
        DelayedProgress progress(owner.Frame(), "Conversion", 0, DelayedProgress::Cancel::Offered);
        wxString shown;
        int value = -1;
        wxTimer watcher;
        watcher.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (wxGenericProgressDialog* dialog = ShownProgressDialog()) {
                shown = dialog->GetMessage();
                value = dialog->GetValue();
            }
        });
        watcher.Start(20);
        const auto report = c.told == Told::Read    ? progress.ReadReport(c.message)
                            : c.told == Told::Count ? progress.CountReport(c.message, "carriers")
                                                    : progress.ShareReport(c.message);
        progress.Run(
            [&]() {
                report(c.done, c.total);
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
            },
            "Run's own message");
        watcher.Stop();
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(value, c.value);
    }
}

// The bar stood at 61 % beside "518 MB of 1.11 GB": the bar and the amount under the
// message are shown from one report, however fast the reports come.
TEST(DelayedProgress, TheBarAndTheAmountReadAgree)
{
    Owner owner;
    DelayedProgress progress(owner.Frame(), "PFD Map Grid", 0);
    const wxString message = "Reading the extraction file:\n/tmp/big.extraction.csv";
    // Amounts of 10 MB steps of 1.00 GB: each text names its percentage exactly.
    const uint64_t total = 1000000000;
    const uint64_t step = 10000000;
    int seen = 0;
    wxTimer watcher;
    watcher.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        wxGenericProgressDialog* dialog = ShownProgressDialog();
        // Every report is of 1 % or more: a bar at 0 is the dialog's first moment, made
        // with the message and not yet given the bar.
        if (!dialog || dialog->GetValue() == 0)
            return;
        ++seen;
        const wxString amount = dialog->GetMessage().AfterLast('\n');
        double megabytes = 0;
        ASSERT_TRUE(amount.EndsWith(" MB of 1.00 GB")) << amount;
        ASSERT_TRUE(amount.BeforeFirst(' ').ToCDouble(&megabytes)) << amount;
        EXPECT_EQ(dialog->GetValue(), static_cast<int>(std::lround(megabytes)) / 10) << amount;
    });
    watcher.Start(20);
    const auto report = progress.ReadReport(message);
    progress.Run(
        [&]() {
            const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(800);
            for (uint64_t k = 1; std::chrono::steady_clock::now() < end; k = k % 99 + 1)
                report(k * step, total);
        },
        "Run's own message");
    watcher.Stop();
    EXPECT_GT(seen, 5);
}

// A job run on its own thread that asks whether to stop ends once the user cancels: with
// Cancel, Escape or by closing the dialog, the last two doing nothing where the dialog
// offered no Cancel.
TEST(DelayedProgress, EveryWayOfCancellingStopsARunJob)
{
    for (const DialogDriving::CancelWay& way : DialogDriving::CancelWays()) {
        SCOPED_TRACE(way.name);
        Owner owner;
        DelayedProgress progress(owner.Frame(), "PFD Map Grid", 0, DelayedProgress::Cancel::Offered);
        DialogDriving::CancelPresser presser("Reading", way.act);
        bool stopped = false;
        progress.Run(
            [&]() {
                for (int i = 0; i < 1000 && !progress.Cancelled(); ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                stopped = progress.Cancelled();
            },
            "Reading the extraction file:\n/tmp/big.extraction.csv");
        EXPECT_TRUE(presser.Pressed());
        EXPECT_TRUE(stopped);
        EXPECT_TRUE(progress.Cancelled());
        EXPECT_FALSE(progress.Shown());
        EXPECT_TRUE(owner.Frame()->IsEnabled());
    }
}
