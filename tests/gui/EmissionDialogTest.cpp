// The emission decoder driven through its controls: typing, Enter, the Decode button,
// editing after a decode.
#include "assignments/EmissionDialog.h"

#include "base/ComLog.h"
#include "DialogDriving.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/textctrl.h>

#include <array>

using TestSupport::CapturingLog;
using TestSupport::PumpEvents;
using TestSupport::WaitFor;

namespace {

// Each test gets a fresh HelpCountingFrame and an EmissionDialog parented to it. The dialog's code
// field, six result fields and Decode button are reached only through the dialog's getters.
class EmissionDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        Main = new DialogDriving::HelpCountingFrame;
        Main->Show();
        Dialog = new EmissionDialog(Main, wxID_ANY, "Decipher ITUR Emission Code");
        Dialog->Show();
        // Waits up to 5000 ms for the dialog to be on screen, so that typed keys reach a visible
        // window. A failed ASSERT here ends SetUp, and the test body is skipped.
        ASSERT_TRUE(WaitFor([&] { return Dialog->IsShownOnScreen(); }, 5000));
    }
    void TearDown() override
    {
        // Destroy only schedules deletion. The dialog goes before its parent frame, and PumpEvents
        // lets the pending deletions run before the next test builds new windows.
        Dialog->Destroy();
        Main->Destroy();
        PumpEvents();
    }

    // Gives the fields in a fixed order: bandwidth, modulation, signal, information, details,
    // multiplexing. The "field i" messages below index this order.
    std::array<wxString, 6> Results() const
    {
        return {Dialog->GetBandwidthField()->GetValue(),   Dialog->GetModulationField()->GetValue(),
                Dialog->GetSignalField()->GetValue(),      Dialog->GetInformationField()->GetValue(),
                Dialog->GetDetailsField()->GetValue(),     Dialog->GetMultiplexingField()->GetValue()};
    }

    void ClickDecode()
    {
        // The event is sent straight to the button's handler instead of through a mouse click, so
        // decoding has finished when ProcessEvent returns and the fields can be read at once.
        wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
        click.SetEventObject(Dialog->GetDecodeButton());
        Dialog->GetDecodeButton()->GetEventHandler()->ProcessEvent(click);
    }

    DialogDriving::HelpCountingFrame* Main = nullptr;
    EmissionDialog* Dialog = nullptr;
};

} // namespace

TEST_F(EmissionDialogTest, TypingADesignatorAndEnterFillsTheSixFields)
{
    ASSERT_TRUE(DialogDriving::TypeInto(Dialog->GetCodeField(), "16K0F3EJN"));
    DialogDriving::Press(WXK_RETURN);
    // Keys arrive through the event loop, so the test waits for the bandwidth field to fill before
    // comparing.
    ASSERT_TRUE(WaitFor([&] { return !Dialog->GetBandwidthField()->GetValue().empty(); }, 5000));

    const std::array<wxString, 6> expected = {"16,000",
                                              "Frequency modulation",
                                              "Single channel containing analogue information",
                                              "Telephony (including sound broadcasting)",
                                              "Sound of commercial quality",
                                              "None"};
    EXPECT_EQ(Results(), expected);
    EXPECT_TRUE(Dialog->IsShown()); // Decode keeps the dialog open

    // Any edit of the designator clears all six results at once.
    DialogDriving::Press(WXK_BACK);
    // Backspace removes the last character, "N", and the test waits for the code field to show it.
    // A value-initialised array holds six empty wxStrings, so this checks that every result field
    // was cleared.
    ASSERT_TRUE(WaitFor([&] { return Dialog->GetCodeField()->GetValue() == "16K0F3EJ"; }, 5000));
    EXPECT_EQ(Results(), (std::array<wxString, 6>{}));
}

TEST_F(EmissionDialogTest, DecodeShowsWhatTheDesignatorHolds)
{
    struct Case {
        const char* designator;
        std::array<const char*, 6> results;
        // A non-empty error must be the only captured error. It must also appear in the activity
        // log file as a quoted last field: a comma, the quoted text, then CRLF.
        const char* error; // raised and written to the activity log; empty: none
    };
    const Case cases[] = {
        {"H002A1A",
         {"0", "Amplitude-modulated Double-sideband",
          "Single channel containing quantized or digital information without the use of a modulating sub-carrier",
          "Telegraphy  for aural reception", "", ""},
         ""},
        {"16k0f3e", {"16,000", "", "", "", "", ""}, "Invalid emission code: 16k0f3e"},
        {"16K0F3", {"16,000", "", "", "", "", ""}, "Invalid emission code: 16K0F3"},
        {"XYZ", {"", "", "", "", "", ""}, "Invalid emission code: XYZ"},
        {"", {"", "", "", "", "", ""}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.designator);
        CapturingLog log;
        Dialog->GetCodeField()->SetValue(c.designator);
        ClickDecode();
        for (size_t i = 0; i < c.results.size(); ++i)
            EXPECT_EQ(Results()[i], c.results[i]) << "field " << i;
        // Tests the first character, so an empty string means no error is expected.
        if (*c.error) {
            EXPECT_EQ(log.Errors(), std::vector<wxString>{c.error});
            EXPECT_NE(TestSupport::ReadBytes(ComLog().GetFullPath()).find(std::string(",\"") + c.error + "\"\r\n"),
                      std::string::npos);
        }
        else {
            EXPECT_TRUE(log.Messages().empty());
        }
        EXPECT_EQ(Dialog->GetCodeField()->GetValue(), c.designator); // the entry is kept
    }
}
