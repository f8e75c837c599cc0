// A worker's own log: what it collects, in which form, and that it leaves the thread's
// and the main thread's log targets as it found them.
#include "workers/ThreadLogBuffer.h"

#include "base/ComLog.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <wx/log.h>

#include <thread>

namespace {

// A log target that only counts what reaches it.
class ProbeLog : public wxLog {
public:
    std::vector<wxString> Texts;

protected:
    void DoLogRecord(wxLogLevel, const wxString& msg, const wxLogRecordInfo&) override { Texts.push_back(msg); }
};

} // namespace

TEST(ThreadLogBuffer, FoldsEachMessageIntoOneLine)
{
    struct Case {
        const char* name;
        wxString message;
        wxString line;
    };
    const Case cases[] = {
        {"plain", "Error - Failed to open file: /x", "Error - Failed to open file: /x"},
        {"file message with its line break", "Error - File not found:\n/data/licence.csv",
         "Error - File not found: /data/licence.csv"},
        {"trailing line break dropped", "Error - empty file name?\n", "Error - empty file name?"},
        {"CR LF and blank lines become one blank", "Network Error!\r\n\r\nURL:\nhttp://127.0.0.1/x",
         "Network Error! URL: http://127.0.0.1/x"},
        {"leading line break dropped", "\nText", "Text"},
        {"inner blanks kept", "a  b\tc", "a  b\tc"},
        {"quotes kept", "File \"x,y.csv\" not found", "File \"x,y.csv\" not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ThreadLogBuffer::FoldMessage(c.message), c.line);
    }
}

TEST(ThreadLogBuffer, ComposesTheFinalReport)
{
    struct Case {
        const char* name;
        wxString summary;
        wxString collected;
        wxString report;
    };
    const Case cases[] = {
        {"nothing raised: the summary alone", "Found 12 matches", "", "Found 12 matches"},
        {"nothing raised, no summary", "", "", ""},
        {"raised messages after an empty line", "Found 12 matches", "Error A\nError B",
         "Found 12 matches\n\nError A\nError B"},
        {"empty summary replaced", "", "Error A", "Errors during Extraction\n\nError A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ThreadLogBuffer::ComposeReport(c.summary, "Errors during Extraction", c.collected), c.report);
    }
}

TEST(ThreadLogBuffer, CollectsTheWorkerThreadsMessagesAndRestoresItsTarget)
{
    std::vector<wxString> lines;
    wxString report;
    std::vector<wxString> afterwards;
    bool hadText = true;
    std::thread worker([&] {
        ProbeLog earlier;
        wxLog::SetThreadActiveTarget(&earlier);
        {
            ThreadLogBuffer log;
            hadText = log.HasText();
            wxLogError("Error - File not found:\n%s", "/reg/site.csv");
            wxLogWarning("Warning %d", 2);
            wxLogMessage("Note");
            wxLogStatus("Extracting...");
            wxLogDebug("debug detail");
            ComLog().LogError("Error - Failed to open file: /out.csv");
            lines = log.Lines();
            report = log.FinalReport("", "Errors during Grid PFD Calc");
        }
        wxLogError("after the worker's log");
        wxLog::SetThreadActiveTarget(nullptr);
        afterwards = earlier.Texts;
    });
    worker.join();

    EXPECT_FALSE(hadText);
    const std::vector<wxString> expected = {"Error - File not found: /reg/site.csv", "Warning 2", "Note",
                                            "Error - Failed to open file: /out.csv"};
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(report, "Errors during Grid PFD Calc\n\nError - File not found: /reg/site.csv\nWarning 2\nNote\n"
                      "Error - Failed to open file: /out.csv");
    EXPECT_EQ(afterwards, std::vector<wxString>{"after the worker's log"});
}

TEST(ThreadLogBuffer, ConcurrentWorkersKeepTheirOwnMessages)
{
    constexpr int kMessages = 200;
    std::vector<wxString> first;
    std::vector<wxString> second;
    auto body = [](const char* name, std::vector<wxString>& out) {
        ThreadLogBuffer log;
        for (int i = 0; i < kMessages; ++i)
            wxLogError("%s %d", name, i);
        out = log.Lines();
    };
    std::thread a(body, "first", std::ref(first));
    std::thread b(body, "second", std::ref(second));
    a.join();
    b.join();

    ASSERT_EQ(first.size(), size_t(kMessages));
    ASSERT_EQ(second.size(), size_t(kMessages));
    for (int i = 0; i < kMessages; ++i) {
        EXPECT_EQ(first[i], wxString::Format("first %d", i));
        EXPECT_EQ(second[i], wxString::Format("second %d", i));
    }
}

TEST(ThreadLogBuffer, OnTheMainThreadStandsInForTheMainTargetAndRestoresIt)
{
    TestSupport::CapturingLog capture;
    {
        ThreadLogBuffer log;
        wxLogError("collected");
        EXPECT_EQ(log.Text(), "collected");
    }
    wxLogError("shown again");
    wxLog::FlushActive();
    EXPECT_EQ(capture.Errors(), std::vector<wxString>{"shown again"});
}

TEST(ThreadLogBuffer, NestedBufferTakesItsMessagesApart)
{
    // The grid worker collects its points' messages apart from the rest of its run and
    // takes them point by point.
    std::vector<wxString> outer;
    std::vector<wxString> firstPoint;
    std::vector<wxString> secondPoint;
    bool emptyAfterTaking = false;
    std::thread worker([&] {
        ThreadLogBuffer run;
        wxLogError("before the points");
        {
            ThreadLogBuffer points;
            wxLogError("point 0: a");
            wxLogError("point 0: b");
            firstPoint = points.TakeLines();
            emptyAfterTaking = !points.HasText();
            wxLogError("point 1");
            secondPoint = points.TakeLines();
        }
        wxLogError("after the points");
        outer = run.Lines();
    });
    worker.join();
    EXPECT_EQ(firstPoint, (std::vector<wxString>{"point 0: a", "point 0: b"}));
    EXPECT_TRUE(emptyAfterTaking);
    EXPECT_EQ(secondPoint, std::vector<wxString>{"point 1"});
    EXPECT_EQ(outer, (std::vector<wxString>{"before the points", "after the points"}));
}
