// The main window's side of the worker contract, with real detached threads: values
// handed over under the locks reach the progress dialog intact, Cancel reaches the
// worker, the end event tears the run down once, the report is shown at idle time and
// classified, failed starts leave nothing behind, and a close stops the worker first: it
// is refused while the worker runs, or, when it cannot be refused, waits for the worker's
// end. The stress case (many runs that end at once) is also the AddressSanitizer run.
#include "mainframe/MainFrame.h"

#include "FailingAllocations.h"
#include "MainFrameFixture.h"
#include "workers/MainFrameIds.h"
#include "TestSupport.h"
#include "widgets/StagedProgressDialog.h"
#include "workers/WorkerThread.h"

#include <gtest/gtest.h>
#include <wx/progdlg.h>
#include <wx/statusbr.h>
#include <wx/thread.h>
#include <wx/utils.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <random>
#include <new>
#include <thread>

#ifndef _WIN32
#include <unistd.h>
#endif

using TestSupport::WaitFor;

namespace {

// Lets the test release a worker one step at a time.
class Gate {
public:
    void Open(int step)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_step = step;
        m_changed.notify_all();
    }
    // Waits until the gate reaches step; false after 20 s (the test failed).
    bool WaitFor(int step)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        return m_changed.wait_for(lock, std::chrono::seconds(20), [&] { return m_step >= step; });
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    int m_step = 0;
};

// Hands over "Row i" with percentage i * 30 for each step the gate releases, then its
// report. Percentages above 99 check the dialog's clamp.
class SteppedThread : public WorkerThread {
public:
    SteppedThread(WorkerHost* host, Gate& gate, int steps, wxString report)
        : m_host(host), m_gate(gate), m_steps(steps), m_report(std::move(report))
    {
    }

protected:
    ExitCode Entry() override
    {
        for (int i = 1; i <= m_steps; ++i) {
            if (!m_gate.WaitFor(i))
                break;
            m_host->SetThreadMessage(wxString::Format("Row %d", i), i * 30);
        }
        if (m_gate.WaitFor(m_steps + 1))
            m_host->FinishWork(m_report, ID_EXTRACT_THREAD, RunEnd::Completed);
        return 0;
    }

private:
    WorkerHost* m_host;
    Gate& m_gate;
    int m_steps;
    wxString m_report;
};

// Polls the cancel flag until it is set (at most 20 s), then reports how it ended.
class PollingThread : public WorkerThread {
public:
    explicit PollingThread(WorkerHost* host) : m_host(host) {}

protected:
    ExitCode Entry() override
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        bool cancelled = false;
        while (!(cancelled = m_host->IsCancelled()) && std::chrono::steady_clock::now() < deadline) {
            m_host->SetThreadMessage("Searching", 50);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        m_host->FinishWork(cancelled ? "Terminated by user" : "Never cancelled", ID_GRIDPFD_THREAD,
                           RunEnd::Completed);
        return 0;
    }

private:
    WorkerHost* m_host;
};

// Hands over its report with 100 and queues its end event at once, after a pause of up
// to a few milliseconds so that refresh ticks fall before, between and after them.
class ImmediateThread : public WorkerThread {
public:
    ImmediateThread(WorkerHost* host, wxString report, int pauseMs, int threadId, RunEnd end = RunEnd::Completed)
        : m_host(host), m_report(std::move(report)), m_pauseMs(pauseMs),
          m_threadId(threadId), m_end(end)
    {
    }

protected:
    ExitCode Entry() override
    {
        if (m_pauseMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(m_pauseMs));
        m_host->FinishWork(m_report, m_threadId, m_end);
        return 0;
    }

private:
    WorkerHost* m_host;
    wxString m_report;
    int m_pauseMs;
    int m_threadId;
    RunEnd m_end;
};

// Hands over a progress text, says it waits for memory, waits for the gate, and ends as
// end says, its report kept back by memory too short.
class ReportLostThread : public WorkerThread {
public:
    ReportLostThread(WorkerHost* host, Gate& gate, RunEnd end) : m_host(host), m_gate(gate), m_end(end) {}

protected:
    ExitCode Entry() override
    {
        m_host->SetThreadMessage("Grid point 3 of 9", 40);
        m_host->MarkWaitingForMemory();
        if (m_gate.WaitFor(1))
            m_host->MarkEnd(ID_GRIDPFD_THREAD, m_end, false);
        return 0;
    }

private:
    WorkerHost* m_host;
    Gate& m_gate;
    RunEnd m_end;
};

#ifdef HALVORIX_FAILING_ALLOCATIONS
// Ends with its report while its own allocations from the spared + 1st on are refused,
// refused of them, as a run that ran out of memory ends.
// Made with spared -1 it refuses none and counts them.
class ShortOfMemoryThread : public WorkerThread {
public:
    ShortOfMemoryThread(WorkerHost* host, wxString report, int spared, int refused)
        : m_host(host), m_report(std::move(report)), m_spared(spared), m_refused(refused)
    {
    }
    static inline std::atomic<long> Counted{0};

protected:
    ExitCode Entry() override
    {
        using TestSupport::FailingAllocations;
        if (m_spared < 0) {
            FailingAllocations counting(1 << 30, 0, FailingAllocations::Counted::ThisThread);
            m_host->FinishWork(m_report, ID_EXTRACT_THREAD, RunEnd::Failed);
            Counted = counting.Allocations();
        } else {
            FailingAllocations failing(m_spared, m_refused, FailingAllocations::Counted::ThisThread);
            m_host->FinishWork(m_report, ID_EXTRACT_THREAD, RunEnd::Failed);
        }
        return 0;
    }

private:
    WorkerHost* m_host;
    wxString m_report;
    int m_spared;
    int m_refused;
};
#endif

// Stands in for a worker whose thread cannot be created or started.
struct FailingThread {
    wxThreadError createResult = wxTHREAD_NO_ERROR;
    wxThreadError runResult = wxTHREAD_NO_ERROR;
    bool filled = false;
    bool* deleted = nullptr;

    wxThreadError Create() { return createResult; }
    wxThreadError Run() { return runResult; }
    wxThreadError Delete()
    {
        delete this;
        return wxTHREAD_NO_ERROR;
    }
    ~FailingThread()
    {
        if (deleted)
            *deleted = true;
    }
};

const MainFrame::WorkerLaunch ExtractionLaunch{WorkerMode::Extraction, "Extraction Progress", "Extracting...",
                                               "Extracting...", "Can't create extraction thread!",
                                               "Errors during Extraction", "search", ""};
const MainFrame::WorkerLaunch DownloadLaunch{WorkerMode::Download, "Download Progress", "Downloading...",
                                             "Downloading...", "Can't create download thread!",
                                             "Errors during Download", "register download", ""};

int CountLines(const wxString& text, const wxString& fragment)
{
    int count = 0;
    for (size_t at = text.find(fragment); at != wxString::npos; at = text.find(fragment, at + 1))
        ++count;
    return count;
}

class MainFrameWorkers : public MainFrameFixture {};

} // namespace

TEST_F(MainFrameWorkers, ValuesReachTheDialogIntactAndTheEndIsHandledOnce)
{
    Gate gate;
    wxBeginBusyCursor();
    auto* worker = new SteppedThread(m_frame, gate, 4, "Found 4 matches");
    ASSERT_TRUE(m_frame->StartWorker(worker, ExtractionLaunch, [](SteppedThread&) {}));

    wxGenericProgressDialog* dialog = m_frame->GetProgressDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetTitle(), "Extraction Progress");
    EXPECT_EQ(dialog->GetMessage(), "Processing...\n\n\n\n\nPlease wait or press [Cancel]\n");
    EXPECT_EQ(m_frame->GetWorkerMode(), WorkerMode::Extraction);
    EXPECT_EQ(m_frame->GetStatusBar()->GetStatusText(), "Extracting...");
    EXPECT_FALSE(m_frame->IsEnabled()); // application-modal
    // The times to come are the stage's, unknown until its rate is steady.
    const auto* staged = dynamic_cast<const StagedProgressDialog*>(dialog);
    ASSERT_NE(staged, nullptr);
    EXPECT_EQ(staged->GetEstimatedText(), "unknown");
    EXPECT_EQ(staged->GetRemainingText(), "unknown");

    for (int step = 1; step <= 4; ++step) {
        SCOPED_TRACE(step);
        gate.Open(step);
        const wxString expected = wxString::Format("Processing...\nRow %d\nPlease wait or press [Cancel]\n", step);
        const int percent = std::min(step * 30, 99);
        EXPECT_TRUE(WaitFor([&] { return dialog->GetMessage() == expected && dialog->GetValue() == percent; }))
            << dialog->GetMessage() << " " << dialog->GetValue();
    }
    EXPECT_TRUE(wxIsBusy());

    gate.Open(5);
    ASSERT_TRUE(WaitFor([&] { return RunEnded() && !Shown(wxLOG_Message).empty(); }));
    TestSupport::PumpEvents(50);

    EXPECT_TRUE(m_frame->IsEnabled());
    EXPECT_FALSE(wxIsBusy());
    EXPECT_EQ(m_frame->GetStatusBar()->GetStatusText(), "");
    ASSERT_EQ(Shown(wxLOG_Message).size(), 1u);
    EXPECT_EQ(Shown(wxLOG_Message)[0], "Found 4 matches");
    EXPECT_TRUE(m_log.Errors().empty());
    const wxString log = ActivityLog();
    EXPECT_EQ(CountLines(log, "\"Thread ends.\""), 1);
    EXPECT_EQ(CountLines(log, "\"Extracting...\""), 1);
    EXPECT_EQ(CountLines(log, "\"Found 4 matches\""), 1);
    EXPECT_LT(log.find("\"Thread ends.\""), log.find("\"Found 4 matches\""));
}

TEST_F(MainFrameWorkers, ReportIsShownWholeAsOneMessageAtIdleTime)
{
    // A report with messages was shown as the messages and the summary, each an error: in
    // the toolkit's list, which cut every line at its edge, and in red for a run that had
    // done its work.
    struct Case {
        const char* name;
        wxString report;
        RunEnd end;
        wxLogLevel level;
        wxString shown;
        // Activity-log line of the summary.
        wxString logged;
    };
    const Case cases[] = {
        {"no empty line: information", "Found 2\nin 3 files", RunEnd::Completed, wxLOG_Message, "Found 2\nin 3 files",
         "\"Found 2\\nin 3 files\""},
        {"a line holding one blank is not empty", "Found 2\n \nSee log", RunEnd::Completed, wxLOG_Message,
         "Found 2\n \nSee log", "\"Found 2\\n \\nSee log\""},
        {"a summary that warns", "No PFD anywhere", RunEnd::Warned, wxLOG_Warning, "No PFD anywhere",
         "\"No PFD anywhere\""},
        {"messages of a run that did its work", "Found 2\nOnly whole rows were searched.\n\n\nFile cut",
         RunEnd::Completed, wxLOG_Warning, "Found 2\nOnly whole rows were searched.\n\nFile cut",
         "\"Found 2\\nOnly whole rows were searched.\""},
        {"messages of a failed run", "Found 2\n\nError - File not found: /a\nFile \"b\" bad", RunEnd::Failed,
         wxLOG_Error, "Found 2\n\nError - File not found: /a\nFile \"b\" bad", "\"Found 2\""},
        {"empty summary", "\n\nError A\n\nError B", RunEnd::Failed, wxLOG_Error,
         "Errors during processing.\n\nError A\nError B", "\"Errors during processing.\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_log.Clear();
        ASSERT_TRUE(m_frame->StartWorker(new ImmediateThread(m_frame, c.report, 0, ID_DOWNLOAD_THREAD, c.end),
                                         DownloadLaunch, [](ImmediateThread&) {}));
        ASSERT_TRUE(WaitFor([&] { return RunEnded() && !m_log.Messages().empty(); }));
        TestSupport::PumpEvents(30);

        const std::vector<TestSupport::LoggedMessage> messages = m_log.Messages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].level, c.level);
        EXPECT_EQ(messages[0].text, c.shown);
        EXPECT_TRUE(ActivityLog().Contains(c.logged)) << ActivityLog();
        // The messages of the run are shown, not logged again.
        EXPECT_FALSE(ActivityLog().Contains("Error A"));
    }
}

TEST_F(MainFrameWorkers, CancelInTheDialogReachesTheWorker)
{
    ASSERT_TRUE(m_frame->StartWorker(new PollingThread(m_frame), ExtractionLaunch, [](PollingThread&) {}));
    wxGenericProgressDialog* dialog = m_frame->GetProgressDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(WaitFor([&] { return dialog->GetMessage().Contains("Searching"); }));
    EXPECT_FALSE(m_frame->IsCancelled());

    ASSERT_NO_FATAL_FAILURE(ClickCancel(*dialog));

    ASSERT_TRUE(WaitFor([&] { return RunEnded() && !Shown(wxLOG_Message).empty(); }));
    EXPECT_TRUE(m_frame->IsCancelled());
    EXPECT_EQ(Shown(wxLOG_Message)[0], "Terminated by user");
}

TEST_F(MainFrameWorkers, CloseIsRefusedWhileAWorkerRuns)
{
    Gate gate;
    ASSERT_TRUE(m_frame->StartWorker(new SteppedThread(m_frame, gate, 0, "Done"), ExtractionLaunch,
                                     [](SteppedThread&) {}));
    EXPECT_FALSE(m_frame->IsCancelled());
    EXPECT_FALSE(m_frame->Close(false));
    TestSupport::PumpEvents(20);
    EXPECT_EQ(m_frame->GetWorkerMode(), WorkerMode::Extraction);
    // The refused close asks the worker to stop.
    EXPECT_TRUE(m_frame->IsCancelled());
    EXPECT_FALSE(ActivityLog().Contains("- END PROGRAM"));

    gate.Open(1);
    ASSERT_TRUE(WaitFor([&] { return RunEnded() && !Shown(wxLOG_Message).empty(); }));
    EXPECT_TRUE(m_frame->Close(false));
    EXPECT_TRUE(ActivityLog().Contains("\"Halvorix version 2.7- END PROGRAM\""));
    // The close destroyed the frame.
    m_frame = nullptr;
}

TEST_F(MainFrameWorkers, CloseThatCannotBeRefusedEndsTheFrameAfterTheWorkersEnd)
{
    ASSERT_TRUE(m_frame->StartWorker(new PollingThread(m_frame), ExtractionLaunch, [](PollingThread&) {}));
    ASSERT_TRUE(WaitFor([&] { return m_frame->GetProgressDialog()->GetMessage().Contains("Searching"); }));

    // Returns only once the worker, told to stop, has ended and the frame has closed.
    EXPECT_TRUE(m_frame->Close(true));
    EXPECT_TRUE(RunEnded());
    const wxString log = ActivityLog();
    ASSERT_EQ(CountLines(log, "\"Thread ends.\""), 1);
    ASSERT_EQ(CountLines(log, "- END PROGRAM"), 1);
    EXPECT_LT(log.find("\"Thread ends.\""), log.find("- END PROGRAM"));
    // The close destroyed the frame.
    m_frame = nullptr;
}

TEST_F(MainFrameWorkers, FailedStartLeavesNoDialogTimerOrBusyCursor)
{
    struct Case {
        const char* name;
        wxThreadError create;
        wxThreadError run;
        bool deleted;
        bool filled;
    };
    const Case cases[] = {
        {"thread cannot be created: worker discarded", wxTHREAD_NO_RESOURCE, wxTHREAD_NO_ERROR, true, false},
        // Only creation was checked once, leaving the application-modal dialog up for ever.
        {"thread cannot be started", wxTHREAD_NO_ERROR, wxTHREAD_RUNNING, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_log.Clear();
        bool deleted = false;
        auto* worker = new FailingThread;
        worker->createResult = c.create;
        worker->runResult = c.run;
        worker->deleted = &deleted;
        wxBeginBusyCursor();
        EXPECT_FALSE(m_frame->StartWorker(worker, ExtractionLaunch, [](FailingThread& w) { w.filled = true; }));
        EXPECT_EQ(deleted, c.deleted);
        if (!deleted) {
            EXPECT_EQ(worker->filled, c.filled);
            delete worker;
        }
        EXPECT_EQ(m_frame->GetProgressDialog(), nullptr);
        EXPECT_EQ(m_frame->GetWorkerMode(), WorkerMode::None);
        EXPECT_FALSE(wxIsBusy());
        // The dialog had written "Extracting..." and it stayed.
        EXPECT_EQ(m_frame->GetStatusBar()->GetStatusText(), "");
        EXPECT_EQ(m_log.Errors(), std::vector<wxString>{"Can't create extraction thread!"});
        EXPECT_TRUE(ActivityLog().Contains("\"Can't create extraction thread!\""));
        EXPECT_TRUE(WaitFor([&] { return m_frame->IsEnabled(); }));
    }
}

// Memory refused while the request is copied into the worker, after its thread was made:
// the thread, never run, was left waiting, and the exit waited its full time for it.
TEST_F(MainFrameWorkers, MemoryRefusedAsTheWorkerIsFilledLeavesNoThreadBehind)
{
    wxBeginBusyCursor();
    EXPECT_THROW(m_frame->StartWorker(new ImmediateThread(m_frame, "Never run", 0, ID_EXTRACT_THREAD),
                                      ExtractionLaunch, [](ImmediateThread&) { throw std::bad_alloc(); }),
                 std::bad_alloc);
    wxEndBusyCursor();
    EXPECT_TRUE(WorkerThread::WaitForAllToExit(2000));
    EXPECT_EQ(WorkerThread::LiveCount(), 0);
    EXPECT_EQ(m_frame->GetProgressDialog(), nullptr);
    EXPECT_EQ(m_frame->GetWorkerMode(), WorkerMode::None);
    TestSupport::PumpEvents(20);
    EXPECT_TRUE(m_log.Messages().empty());
    EXPECT_FALSE(ActivityLog().Contains("Never run"));
}

#if defined(HALVORIX_FAILING_ALLOCATIONS) && !defined(__WINDOWS__)
// Memory refused in turn at each allocation of a worker's end, alone or from there on: the
// end once queued through the toolkit, which left its queue locked when one of its
// allocations was refused, and the window froze at its next dispatch. The window ends
// every run (an alarm ends the suite rather than let it hang), and a report that could not
// be handed over is the window's own, naming the run and the output that stayed.
TEST_F(MainFrameWorkers, EveryEndArrivesWhateverMemoryItsWorkerIsRefused)
{
    TestSupport::TempDir dir;
    const wxString output = dir.File("out.csv");
    TestSupport::WriteBytes(output, "earlier");
    MainFrame::WorkerLaunch launch = ExtractionLaunch;
    launch.OutputFile = output;
    const wxString report = "Errors during Extraction\n\nError - File not found: /reg/site.csv";

    ASSERT_TRUE(m_frame->StartWorker(new ShortOfMemoryThread(m_frame, report, -1, 0), launch,
                                     [](ShortOfMemoryThread&) {}));
    ASSERT_TRUE(WaitFor([&] { return RunEnded() && !m_log.Messages().empty(); }));
    ASSERT_TRUE(WorkerThread::WaitForAllToExit(10000));
    const long allocations = ShortOfMemoryThread::Counted;
    ASSERT_GT(allocations, 0);

    const wxString lost = "Errors during Extraction\n\nError - Out of memory: the search needed more memory than "
                          "this computer had free and was stopped.\n"
                          + output + "\nThe earlier file was left as it was.";
    // Refused alone, or with enough after it that every try of the report is refused; then
    // memory comes back for the thread's end, which the worker waits for.
    for (const int refused : {1, 40}) {
        for (long spared = 0; spared <= allocations; ++spared) {
            SCOPED_TRACE(testing::Message() << "allocation " << spared + 1 << " of " << allocations << ", refused "
                                            << refused);
            m_log.Clear();
            alarm(60);
            ASSERT_TRUE(m_frame->StartWorker(new ShortOfMemoryThread(m_frame, report, int(spared), refused), launch,
                                             [](ShortOfMemoryThread&) {}));
            ASSERT_TRUE(WaitFor([&] { return RunEnded() && !m_log.Messages().empty(); }, 20000));
            ASSERT_TRUE(WorkerThread::WaitForAllToExit(10000));
            TestSupport::PumpEvents(20);
            alarm(0);
            const std::vector<TestSupport::LoggedMessage> messages = m_log.Messages();
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].level, wxLOG_Error);
            // The report, or when it could not be handed over the window's own. The last
            // allocation is the worker's wait for memory, after the report.
            const bool given = refused == 1 || spared >= allocations - 1;
            EXPECT_EQ(messages[0].text, given ? report : lost);
            EXPECT_EQ(TestSupport::ReadBytes(output), "earlier");
        }
    }
}
#endif

// A run that ended without a report, as memory too short for one leaves it: the window
// names the run and what became of its output, which it noted before the worker started,
// and never takes the last progress text for the report.
TEST_F(MainFrameWorkers, ARunEndedWithoutItsReportIsToldByTheWindow)
{
    TestSupport::TempDir dir;
    struct Case {
        const char* name;
        const char* before; // null: nothing stands at the output
        bool written;       // the run's file takes the output's place
        RunEnd end;
        wxString line;
    };
    const Case cases[] = {
        {"no earlier file", nullptr, false, RunEnd::Failed, "\nNo file was written."},
        {"the earlier file stays", "earlier", false, RunEnd::Failed, "\nThe earlier file was left as it was."},
        {"the run's file took its place", "earlier", true, RunEnd::Failed, "\nThe file was written."},
        // Its report lost, a run that did its work is told as one that failed.
        {"a first file written by a run that did its work", nullptr, true, RunEnd::Completed,
         "\nThe file was written."},
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_log.Clear();
        const wxString output = dir.File(wxString::Format("grid%d.warray", ++run));
        if (c.before)
            TestSupport::WriteBytes(output, c.before);
        MainFrame::WorkerLaunch launch = ExtractionLaunch;
        launch.Mode = WorkerMode::GridPFD;
        launch.ErrorsTitle = "Errors during Grid PFD Calc";
        launch.RunName = "grid PFD calculation";
        launch.OutputFile = output;
        Gate gate;
        ASSERT_TRUE(m_frame->StartWorker(new ReportLostThread(m_frame, gate, c.end), launch, [](ReportLostThread&) {}));
        if (c.written) {
            // A new file, as a part file renamed over the output makes.
            TestSupport::WriteBytes(output + ".part", "the run's file");
            ASSERT_TRUE(wxRenameFile(output + ".part", output, true));
        }
        // The dialog no longer shows the stage that stopped as if it went on.
        wxGenericProgressDialog* dialog = m_frame->GetProgressDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(WaitFor([&] {
            return dialog->GetMessage()
                   == "Processing...\nOut of memory: the run has stopped and waits for memory to be freed so that it "
                      "can report.\nPlease wait or press [Cancel]\n";
        })) << dialog->GetMessage();
        gate.Open(1);
        ASSERT_TRUE(WaitFor([&] { return RunEnded() && !m_log.Messages().empty(); }));
        ASSERT_TRUE(WorkerThread::WaitForAllToExit(10000));
        TestSupport::PumpEvents(30);
        const std::vector<TestSupport::LoggedMessage> messages = m_log.Messages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].level, wxLOG_Error);
        EXPECT_EQ(messages[0].text, "Errors during Grid PFD Calc\n\nError - Out of memory: the grid PFD calculation "
                                    "needed more memory than this computer had free and was stopped.\n"
                                        + output + c.line);
    }
}

TEST_F(MainFrameWorkers, OpeningStepsStopWithoutInputs)
{
    wxBeginBusyCursor();
    m_frame->SetStatus("Loading...");
    EXPECT_FALSE(m_frame->PrepareWorkerStart("Extraction to: ", false));
    EXPECT_FALSE(wxIsBusy());
    EXPECT_EQ(m_frame->GetStatusBar()->GetStatusText(), "");
    EXPECT_TRUE(ActivityLog().Contains("\"Extraction to: \""));
    EXPECT_TRUE(m_log.Messages().empty());

    wxBeginBusyCursor();
    EXPECT_TRUE(m_frame->PrepareWorkerStart("", true));
    EXPECT_TRUE(wxIsBusy());
}

TEST_F(MainFrameWorkers, StressManyRunsThatEndAtOnce)
{
    // Workers that hand over their report with 100 and end at once, with the refresh
    // shortened to 1 ms. An update with 100 started the dialog's own modal loop, in which
    // the end event destroyed the dialog under that update; a timer re-armed before the
    // update ticked again inside it, nesting until the stack ran out (seen under ASan).
    MainFrameTestAccess::SetProgressInterval(*m_frame, 1);
    std::mt19937 random(7);
    constexpr int kRuns = 300;
    for (int run = 1; run <= kRuns; ++run) {
        SCOPED_TRACE(run);
        const wxString report = wxString::Format("Run %d done", run);
        const int pause = int(random() % 4);
        ASSERT_TRUE(m_frame->StartWorker(new ImmediateThread(m_frame, report, pause, ID_GRIDPFD_THREAD),
                                         ExtractionLaunch, [](ImmediateThread&) {}));
        ASSERT_TRUE(WaitFor([&] { return RunEnded() && int(Shown(wxLOG_Message).size()) == run; }, 20000));
        ASSERT_EQ(Shown(wxLOG_Message).back(), report);
    }
    EXPECT_TRUE(m_log.Errors().empty());
    EXPECT_EQ(CountLines(ActivityLog(), "\"Thread ends.\""), kRuns);
}

TEST(MainFrameProgressText, FirstLineFollowsTheWorker)
{
    EXPECT_EQ(MainFrame::InitialProgressMessage(WorkerMode::Download),
              "Downloading...\n\n\n\n\nPlease wait or press [Cancel]\n");
    EXPECT_EQ(MainFrame::InitialProgressMessage(WorkerMode::GridPFD),
              "Processing...\n\n\n\n\nPlease wait or press [Cancel]\n");
    EXPECT_EQ(MainFrame::ProgressMessage(WorkerMode::Download, "12 MB"),
              "Downloading...\n12 MB\nPlease wait or press [Cancel]\n");
    EXPECT_EQ(MainFrame::ProgressMessage(WorkerMode::Extraction, ""), "Processing...\n\nPlease wait or press [Cancel]\n");
}
