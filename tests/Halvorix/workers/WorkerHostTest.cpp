// The worker contract as a worker sees it: a real detached thread reports, polls the
// cancel flag, collects its messages and ends with its report and the end event; and the
// main window's ids keep the order its event table's ranges rely on.
#include "workers/WorkerHost.h"

#include "FailingAllocations.h"
#include "FakeWorkerHost.h"
#include "workers/MainFrameIds.h"
#include "workers/ThreadLogBuffer.h"
#include "workers/WorkerThread.h"

#include <gtest/gtest.h>
#include <wx/log.h>
#include <wx/thread.h>

#include <algorithm>
#include <new>
#include <stdexcept>
#include <utility>

using TestSupport::FakeWorkerHost;

namespace {

// The smallest worker that keeps the contract: counts rows, stops on cancel, raises one
// error, and ends with its summary and how it ended.
class CountingThread : public WorkerThread {
public:
    CountingThread(WorkerHost* host, int threadId, int rows, RunEnd end = RunEnd::Completed)
        : m_host(host), m_threadId(threadId), m_rows(rows), m_end(end)
    {
    }

protected:
    ExitCode Entry() override
    {
        ThreadLogBuffer log;
        int done = 0;
        for (; done < m_rows; ++done) {
            if (m_host->IsCancelled() || TestDestroy())
                break;
            m_host->SetThreadMessage(wxString::Format("Row %d", done + 1),
                                     std::clamp(100 * (done + 1) / m_rows, 1, 99));
        }
        wxLogError("Error - File not found:\n%s", "/reg/antenna.csv");
        const wxString summary = done == m_rows ? wxString::Format("%d rows", done) : wxString("Terminated by user");
        m_host->FinishWork(log.FinalReport(summary, "Errors during Extraction"), m_threadId, m_end);
        return 0;
    }

private:
    WorkerHost* m_host;
    int m_threadId;
    int m_rows;
    RunEnd m_end;
};

} // namespace

TEST(WorkerHost, DetachedWorkerReportsAndEndsWithItsIdMinusOneAndHowItEnded)
{
    struct Case {
        const char* name;
        const wxWindowID* threadId;
        RunEnd end;
    };
    const Case cases[] = {
        {"register search", &ID_EXTRACT_THREAD, RunEnd::Completed},
        {"grid PFD", &ID_GRIDPFD_THREAD, RunEnd::Warned},
        {"register download", &ID_DOWNLOAD_THREAD, RunEnd::Failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeWorkerHost host;
        auto* thread = new CountingThread(&host, *c.threadId, 50, c.end);
        ASSERT_EQ(thread->Create(), wxTHREAD_NO_ERROR);
        ASSERT_EQ(thread->Run(), wxTHREAD_NO_ERROR);
        ASSERT_TRUE(host.WaitForEnd());

        const auto messages = host.Messages();
        ASSERT_EQ(messages.size(), 51u);
        EXPECT_EQ(messages[0].text, "Row 1");
        EXPECT_EQ(messages[0].percent, 2);
        EXPECT_EQ(messages[49].percent, 99);
        EXPECT_EQ(messages[50].percent, 100);
        EXPECT_EQ(host.FinalReport(), "50 rows\n\nError - File not found: /reg/antenna.csv");

        const auto events = host.EndEvents();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].id, *c.threadId);
        EXPECT_TRUE(events[0].reportGiven);
        EXPECT_EQ(events[0].end, c.end);
        // The report is handed over before the end is marked.
        EXPECT_EQ(events[0].messagesBefore, messages.size());
    }
}

TEST(WorkerHost, CancelStopsTheWorkerAtItsNextPoll)
{
    FakeWorkerHost host;
    host.CancelAfterPolls(3);
    auto* thread = new CountingThread(&host, ID_EXTRACT_THREAD, 1000);
    ASSERT_EQ(thread->Create(), wxTHREAD_NO_ERROR);
    ASSERT_EQ(thread->Run(), wxTHREAD_NO_ERROR);
    ASSERT_TRUE(host.WaitForEnd());

    EXPECT_EQ(host.PollCount(), 3);
    EXPECT_EQ(host.Messages().size(), 3u); // two rows, then the report
    EXPECT_EQ(host.FinalReport(), "Terminated by user\n\nError - File not found: /reg/antenna.csv");
}

// A run that ran out of memory ends while memory may still be short: a report refused
// memory on its way to the window is tried again and arrives; one refused every time is
// given up after the last try, never the end, which is marked once either way, the host
// told meanwhile that the worker waits for memory.
TEST(WorkerHost, TheEndIsMarkedWhetherOrNotMemoryComesBackForTheReport)
{
    class ShortOfMemoryHost : public FakeWorkerHost {
    public:
        explicit ShortOfMemoryHost(int refusals) : m_refusals(refusals) {}
        void SetThreadMessage(wxString text, int percent) override
        {
            if (percent == 100 && m_refusals-- > 0)
                throw std::bad_alloc();
            FakeWorkerHost::SetThreadMessage(std::move(text), percent);
        }

    private:
        int m_refusals;
    };
    struct Case {
        const char* name;
        int refusals;
        bool given;
        int waits;
    };
    const Case cases[] = {
        {"memory back after two tries", 2, true, 2},
        {"memory back at the last try", WorkerHost::ReportTries - 1, true, WorkerHost::ReportTries - 1},
        {"memory never back", 1000, false, WorkerHost::ReportTries},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShortOfMemoryHost host(c.refusals);
        host.FinishWork("Errors during Grid PFD Calc", ID_GRIDPFD_THREAD, RunEnd::Failed);
        EXPECT_EQ(host.FinalReport(), c.given ? "Errors during Grid PFD Calc" : "");
        EXPECT_EQ(host.WaitsForMemory(), c.waits);
        const auto events = host.EndEvents();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].id, ID_GRIDPFD_THREAD);
        EXPECT_EQ(events[0].end, RunEnd::Failed);
        EXPECT_EQ(events[0].reportGiven, c.given);
        EXPECT_EQ(events[0].messagesBefore, c.given ? 1u : 0u);
    }
}

// The toolkit's end of a worker's thread allocates, and a refusal there ended the program:
// the worker waits until memory is back.
TEST(WorkerHost, TheWorkerWaitsForMemoryBeforeItsThreadEnds)
{
    TestSupport::FailingAllocations failing(0, 5, TestSupport::FailingAllocations::Counted::ThisThread);
    WorkerHost::WaitForMemory();
    EXPECT_EQ(failing.Refused(), 5);
    EXPECT_EQ(failing.Allocations(), 6);
}

// What reached a worker's entry is its report, but for memory that ran out, which leaves
// the report to the window.
TEST(WorkerHost, FailureReportNamesTheCauseButLeavesMemoryThatRanOutToTheWindow)
{
    struct Case {
        const char* name;
        std::exception_ptr failure;
        wxString report;
    };
    const Case cases[] = {
        {"memory", std::make_exception_ptr(std::bad_alloc()), ""},
        {"a library's error", std::make_exception_ptr(std::runtime_error("stoi")),
         "Errors during Extraction\n\nError - The search failed: stoi"},
        {"anything else", std::make_exception_ptr(7), "Errors during Extraction\n\nError - The search failed on an unknown error."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WorkerHost::FailureReport(c.failure, "Errors during Extraction", "search"), c.report);
    }
}

TEST(MainFrameIds, AllocatedConsecutivelyInTableOrder)
{
    // The event table binds ranges of these; a gap or a reordering would send a control
    // to another handler.
    const wxWindowID ids[] = {
        ID_STATUSBAR, ID_LICENCE, ID_EMISSION, ID_BROWSE_RRL_SITE, ID_DOWNLOAD_RRL, ID_CHECK_UPDATE,
        ID_BROWSE_OLD, ID_BROWSE_NEW, ID_BROWSE_AUSDEM, ID_BROWSE_SRTM, ID_BROWSE_CONTOUR, ID_LOC_EXTRACT,
        ID_LOC_P1, ID_LOC_P2, ID_LOC_PFD, ID_CHECKDEM_PFD, ID_CHECKDEM_P1, ID_CHECKDEM_P2, ID_AMG_EXTRACT,
        ID_AMG_P1, ID_AMG_P2, ID_AMG_PFD, ID_SELECT_AREA, ID_SELECT_SERVICE, ID_SWAP_SITES,
        ID_CHECK_FREQSEARCH, ID_CHECK_LOCSEARCH, ID_CHECK_AREA, ID_CHECK_SITESEARCH, ID_CHECK_CLIENTSEARCH,
        ID_CHECK_CALCLOSS, ID_CHECK_USEEXTRACT, ID_CHECK_GRIDUSEEXTRACT, ID_CHECK_STATESEARCH,
        ID_CHECK_AREASEARCH, ID_CHECK_SERVICESEARCH, ID_RADIO_DBTYPE_1, ID_RADIO_DBTYPE_0, ID_RADIO_DEMTYPE_0,
        ID_RADIO_DEMTYPE_1, ID_RADIO_DEMTYPE_2, ID_RADIO_DEMTYPE_3, ID_RADIO_DIRECTION_0, ID_RADIO_DIRECTION_1,
        ID_RADIO_DIRECTION_2, ID_RADIO_DATASOURCE_0, ID_RADIO_DATASOURCE_1, ID_RADIO_DATASOURCE_2,
        ID_RADIO_DATASOURCE_3, ID_RADIO_DATASOURCE_4, ID_RADIO_DATASOURCE_5, ID_RADIO_DATASOURCE_6,
        ID_RADIO_DATASOURCE_7, ID_RADIO_TYPE_0, ID_RADIO_TYPE_1, ID_RADIO_GRIDTYPE_0, ID_RADIO_GRIDTYPE_1,
        ID_RADIO_CONVERSIONTYPE_0, ID_RADIO_CONVERSIONTYPE_1, ID_RADIO_CONVERSIONTYPE_2,
        ID_RADIO_CONVERSIONTYPE_3, ID_NOTEBOOK, ID_PROGRESS_TIMER, ID_EXTRACT_THREAD, ID_GRIDPFD_THREAD,
        ID_DOWNLOAD_THREAD, ID_MESSAGE, ID_LAST,
    };
    ASSERT_EQ(std::size(ids), 68u);
    for (size_t i = 1; i < std::size(ids); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(ids[i], ids[i - 1] + 1);
    }
    EXPECT_GT(ids[0], wxID_NONE);
    EXPECT_EQ(SystemMenuAboutId, SystemMenuAboutIdFor(ID_LAST));
}

TEST(MainFrameIds, SystemMenuAboutIdIsTheNextMultipleOfSixteen)
{
    struct Case {
        wxWindowID last;
        wxWindowID about;
    };
    const Case cases[] = {{170, 176}, {176, 192}, {175, 176}, {1, 16}, {0, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.last);
        EXPECT_EQ(SystemMenuAboutIdFor(c.last), c.about);
    }
}
