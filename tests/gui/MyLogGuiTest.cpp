// The application's log target: one error in a box with Copy and OK, Copy putting exactly
// the message on the clipboard; one other message in a plain box; one too long for a box
// in a scrolling one; several in the toolkit's log dialog.
#include "app/MyLogGui.h"

#include "GuiTestSupport.h"
#include "widgets/LongMessageDialog.h"

#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/log.h>
#include <wx/msgdlg.h>

using TestSupport::ExpectLogDialog;
using TestSupport::ExpectMessageBox;
using TestSupport::ScopedLogGui;
using TestSupport::SeenBox;

namespace {

// Returns an empty string when the clipboard can't be opened or holds no text, and closes the
// clipboard only if it was opened.
wxString ClipboardText()
{
    wxString text;
    if (wxTheClipboard->Open()) {
        wxTextDataObject data;
        if (wxTheClipboard->GetData(data))
            text = data.GetText();
        wxTheClipboard->Close();
    }
    return text;
}

// Seeds the clipboard through MyLogGui::CopyToClipboard, the same call the Copy button relies on;
// a failed ASSERT_TRUE returns only from this helper, so the calling test goes on and fails at its
// clipboard check.
void SetClipboardText(const wxString& text)
{
    ASSERT_TRUE(MyLogGui::CopyToClipboard(text));
}

} // namespace

TEST(MyLogGui, ErrorBoxOffersCopyAndOkAndCopyTakesExactlyTheMessage)
{
    // Newline, quotes, tab, comma, semicolon and percent are all in the message, so a copy that
    // escapes, trims or formats anything will differ; passing it through "%s" keeps the percent
    // from being read as a format.
    const wxString message = "Error - File not found:\n/data/\"spectra rrl\"/site.csv\ttab, comma; 100%";
    struct Case {
        const char* name;
        int answer;
        wxString clipboard;
    };
    // The box reuses its OK and Cancel slots as Copy and OK, so wxID_OK answers Copy and
    // wxID_CANCEL answers OK; only Copy replaces the seeded "before".
    const Case cases[] = {
        {"Copy pressed", wxID_OK, message},
        {"OK pressed: clipboard untouched", wxID_CANCEL, "before"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetClipboardText("before");
        ScopedLogGui target;
        SeenBox seen;
        auto raise = [&] {
            wxLogError("%s", message);
            // Flushing inside wxTEST_DIALOG makes the target show the queued error now, while the
            // expectation is there to answer it.
            wxLog::FlushActive();
        };
        wxTEST_DIALOG(raise(), ExpectMessageBox(c.answer, seen));
        EXPECT_EQ(seen.message, message);
        EXPECT_TRUE(seen.style & wxICON_ERROR);
        EXPECT_TRUE(seen.style & wxOK);
        EXPECT_TRUE(seen.style & wxCANCEL);
        // With Cancel as the default, Enter presses the OK slot and not Copy.
        EXPECT_TRUE(seen.style & wxCANCEL_DEFAULT);
        // The expected labels come from the toolkit's own stock labels for wxID_COPY and wxID_OK,
        // not from hard-coded text.
        wxMessageDialog labels(nullptr, "");
        labels.SetOKCancelLabels(wxID_COPY, wxID_OK);
        EXPECT_EQ(seen.okLabel, labels.GetOKLabel());
        EXPECT_EQ(seen.cancelLabel, labels.GetCancelLabel());
        EXPECT_EQ(ClipboardText(), c.clipboard);
    }
}

TEST(MyLogGui, OtherSingleMessagesShowAPlainOkBox)
{
    struct Case {
        const char* name;
        wxLogLevel level;
        long icon;
    };
    const Case cases[] = {
        {"warning", wxLOG_Warning, wxICON_WARNING},
        {"information", wxLOG_Message, wxICON_INFORMATION},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedLogGui target;
        SeenBox seen;
        auto raise = [&] {
            wxLogGeneric(c.level, "%s", "Register file missing");
            wxLog::FlushActive();
        };
        wxTEST_DIALOG(raise(), ExpectMessageBox(wxID_OK, seen));
        EXPECT_EQ(seen.message, "Register file missing");
        EXPECT_TRUE(seen.style & c.icon);
        EXPECT_TRUE(seen.style & wxOK);
        // Without Cancel there is no second slot, so no Copy is offered for warnings or
        // information.
        EXPECT_FALSE(seen.style & wxCANCEL);
    }
}

TEST(MyLogGui, SeveralMessagesShowTheToolkitsLogDialog)
{
    ScopedLogGui target;
    // Starts true, so the later check passes only once ExpectLogDialog has cleared it.
    bool wasMessageBox = true;
    // Two messages of different levels are queued before one flush, so the target sees them
    // together.
    auto raise = [] {
        wxLogError("first");
        wxLogWarning("second");
        wxLog::FlushActive();
    };
    wxTEST_DIALOG(raise(), ExpectLogDialog(wasMessageBox));
    EXPECT_FALSE(wasMessageBox);
}

TEST(MyLogGui, AMessageTooLongForABoxScrollsInAnotherWholeAndCopyable)
{
    // A report with hundreds of lines grew the toolkit's box beyond the screen, its lower
    // lines and its buttons out of reach.
    wxString detail;
    // 40 lines, each ending in a newline, which stays part of the expected detail.
    for (int i = 1; i <= 40; ++i)
        detail += wxString::Format("No PFD for assignment %d/1 at Site %d: its frequency is 0 or less.\n", i, i);
    const wxString summary = "Calculated PFD at single site for 40 Assignments.";
    const wxString message = summary + "\n\n" + detail;
    // This precondition keeps the cases from passing through a plain box by accident.
    ASSERT_TRUE(LongMessageDialog::IsTooLong(message));
    struct Case {
        const char* name;
        wxLogLevel level;
        bool copyOffered;
        int answer;
        wxString clipboard;
    };
    // Here Copy has its own wxID_COPY button, unlike the plain box. The warning case is answered
    // with OK and expects no Copy button.
    const Case cases[] = {
        {"error, Copy pressed", wxLOG_Error, true, wxID_COPY, message},
        {"error, OK pressed", wxLOG_Error, true, wxID_OK, "before"},
        {"warning", wxLOG_Warning, false, wxID_OK, "before"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetClipboardText("before");
        ScopedLogGui target;
        wxString head;
        wxString shownDetail;
        bool copyOffered = false;
        auto raise = [&] {
            wxLogGeneric(c.level, "%s", message);
            wxLog::FlushActive();
        };
        wxTEST_DIALOG(raise(), TestSupport::ExpectDialog<LongMessageDialog>([&](LongMessageDialog& dialog) {
                          head = dialog.GetHead();
                          shownDetail = dialog.GetDetail();
                          copyOffered = dialog.FindWindow(wxID_COPY) != nullptr;
                          return c.answer;
                      }));
        EXPECT_EQ(head, summary);
        EXPECT_EQ(shownDetail, detail);
        EXPECT_EQ(copyOffered, c.copyOffered);
        EXPECT_EQ(ClipboardText(), c.clipboard);
    }
}

// From the cases: 25 lines fit and 26 do not. wxString('\n', 24) is 24 newlines, which makes 25
// lines. A line wraps every 60 characters, so 1500 characters make 25 lines and 1501 make 26.
TEST(LongMessageDialog, TooLongByItsLinesWrapped)
{
    const struct {
        const char* name;
        wxString message;
        bool tooLong;
    } cases[] = {
        {"one line", "Done.", false},
        {"25 short lines", wxString('\n', 24), false},
        {"26 short lines", wxString('\n', 25), true},
        {"one line wrapped to 25", wxString('x', 25 * 60), false},
        {"one line wrapped to 26", wxString('x', 25 * 60 + 1), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LongMessageDialog::IsTooLong(c.message), c.tooLong);
    }
}
