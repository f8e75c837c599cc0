/*
 * Tests RaiseMessage, which logs a text at a given level through the active wxLog target with no
 * printf formatting applied. It can mark the record with a named numeric value and throws
 * std::bad_alloc to its caller when an allocation fails. MarkLog stands in as the active target to
 * read the mark.
 */
#include "base/RaiseMessage.h"

#include "FailingAllocations.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <new>
#include <string>

namespace {

// Keeps the mark of each record it is given.
class MarkLog : public wxLog {
public:
    std::vector<bool> Marked;

protected:
    void DoLogRecord(wxLogLevel, const wxString&, const wxLogRecordInfo& info) override
    {
        wxUIntPtr mark = 0;
        // GetNumValue is false when the record carries no such key, and then false is kept.
        Marked.push_back(info.GetNumValue("test.mark", &mark) && mark == 1);
    }
};

// Long enough to need heap storage, so raising it must allocate.
const wxString LongText = "Unknown dBW Unit: a text long enough that no string keeps it in its own room";

} // namespace

TEST(RaiseMessage, RaisesTheTextAsItStandsAtItsLevel)
{
    TestSupport::CapturingLog log;
    const struct {
        wxLogLevel level;
        wxString text;
    } cases[] = {
        {wxLOG_Error, LongText},
        {wxLOG_Warning, "100% of %s and %i: no format is applied"},
        {wxLOG_Message, "two\nlines"},
    };
    for (const auto& c : cases)
        RaiseMessage(c.level, c.text);
    const std::vector<TestSupport::LoggedMessage> messages = log.Messages();
    ASSERT_EQ(messages.size(), std::size(cases));
    for (size_t i = 0; i < messages.size(); ++i) {
        SCOPED_TRACE(cases[i].text);
        EXPECT_EQ(messages[i].level, cases[i].level);
        EXPECT_EQ(messages[i].text, cases[i].text);
    }
}

TEST(RaiseMessage, MarksTheRecordWhenAsked)
{
    MarkLog log;
    wxLog* previous = wxLog::SetActiveTarget(&log);
    RaiseMessage(wxLOG_Error, LongText, "test.mark");
    RaiseMessage(wxLOG_Error, LongText);
    // The previous target is restored before checking, so failure output goes to it.
    wxLog::SetActiveTarget(previous);
    EXPECT_EQ(log.Marked, (std::vector<bool>{true, false}));
}

// wxLogError("%s", text) assigns the formatted text in a destructor: a refusal there, as a
// computing thread raised a warning while memory was short, ended the program.
TEST(RaiseMessage, ShortOfMemoryThrowsToTheCaller)
{
    using TestSupport::FailingAllocations;
    TestSupport::CapturingLog log;
    const auto raise = [](const FailingAllocations::Arm& arm) {
        arm();
        RaiseMessage(wxLOG_Error, LongText);
    };
    // raise calls arm() just before RaiseMessage, marking where this thread's allocations begin to
    // be counted.
    const long allocations = FailingAllocations::CountIn(raise, FailingAllocations::Counted::ThisThread, 0);
    ASSERT_GT(allocations, 0);
    // Each run spares the first `spared` allocations and refuses the next, so every allocation is
    // refused once; with three allocations, the runs refuse the first, the second and the third.
    for (long spared = 0; spared < allocations; ++spared) {
        SCOPED_TRACE("allocation " + std::to_string(spared + 1) + " refused");
        FailingAllocations failing(static_cast<int>(spared), 1, FailingAllocations::Counted::ThisThread);
        // The arm is empty because `failing` is already in force.
        EXPECT_THROW(raise([] {}), std::bad_alloc);
    }
}
