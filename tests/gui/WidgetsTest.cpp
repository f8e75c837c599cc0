// The About box (splash and menu forms), the modal frame, the transparent label's paint
// routine, the image panel's paint routine and the browser launcher, under the virtual
// display.
#include "widgets/AboutDialog.h"
#include "PixelProbe.h"
#include "widgets/ToolkitBrowserLauncher.h"
#include "widgets/TransparentStaticText.h"
#include "TestSupport.h"
#include "widgets/wxImagePanel.h"
#include "widgets/wxModalWindow.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <functional>

using TestSupport::WaitFor;

namespace {

// Runs action once, from the event loop, after the given delay.
class Later : public wxTimer {
public:
    // StartOnce fires a single time; the timer lives on the test's stack, so it must outlast the
    // ShowModal call it is meant to act inside, where the nested modal loop delivers Notify.
    Later(int milliseconds, std::function<void()> action) : m_action(std::move(action)) { StartOnce(milliseconds); }
    void Notify() override { m_action(); }

private:
    std::function<void()> m_action;
};

// The modal frame with its kept event loop visible to the test.
class ProbeModalWindow : public wxModalWindow {
public:
    ProbeModalWindow() : wxModalWindow(nullptr, wxID_ANY, "Path") {}
    // Returns the event loop the modal frame holds, so a test can compare its address from one
    // modal run to the next.
    const wxGUIEventLoop* Loop() const { return EventLoop; }
};

} // namespace

TEST(AboutDialog, SplashHasNoOkButtonIsCentredAndClosesItself)
{
    wxFrame* owner = new wxFrame(nullptr, wxID_ANY, "owner");
    AboutInfo info = AboutInfo::FromIdentity();
    AboutDialog about(owner, info);
    about.SetSplash(true);
    bool okShown = true;
    wxRect rect;
    wxRect screen;
    // Fires 300 ms into the modal run, while the splash is still up, and copies what it sees into
    // locals that the checks read after ShowModal returns.
    Later look(300, [&] {
        okShown = about.GetOkButton()->IsShown();
        rect = about.GetScreenRect();
        screen = wxRect(wxPoint(0, 0), wxGetDisplaySize());
    });
    // Only reached when the splash failed to end itself: the test then fails, not hangs.
    Later rescue(10000, [&] { about.EndModal(wxID_CANCEL); });
    // A splash that ends itself returns wxID_OK; if the rescue timer has to end it, the result is
    // wxID_CANCEL and this check fails.
    EXPECT_EQ(about.ShowModal(), wxID_OK);

    EXPECT_FALSE(okShown);
    // Compares the rect's centre with the screen's: on a 1024-wide screen, a 400-wide box at left
    // 312 gives 312 + 200 = 512 = 1024 / 2. The 2-pixel margin allows for integer halving.
    EXPECT_NEAR(rect.GetLeft() + rect.GetWidth() / 2, screen.GetWidth() / 2, 2);
    EXPECT_NEAR(rect.GetTop() + rect.GetHeight() / 2, screen.GetHeight() / 2, 40); // the caption is outside the rect
    EXPECT_EQ(about.GetTitle(), "About Halvorix...");
    owner->Destroy();
}

TEST(AboutDialog, FromTheMenuShowsOkAndStaysUntilClosed)
{
    wxFrame* owner = new wxFrame(nullptr, wxID_ANY, "owner");
    AboutDialog about(owner, AboutInfo::FromIdentity());
    bool okShown = false;
    bool stillUp = false;
    // Waits past the splash's own time, so a dialog that closed itself like the splash would no
    // longer be modal when this runs.
    Later close(AboutDialog::SplashMilliseconds + 300, [&] {
        okShown = about.GetOkButton()->IsShown();
        stillUp = about.IsModal();
        wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
        click.SetEventObject(about.GetOkButton());
        // Sends the OK button's click event straight to the button's handler, as a real click
        // would, so ShowModal can return wxID_OK.
        about.GetOkButton()->GetEventHandler()->ProcessEvent(click);
    });
    EXPECT_EQ(about.ShowModal(), wxID_OK);
    EXPECT_TRUE(okShown);
    EXPECT_TRUE(stillUp);
    owner->Destroy();
}

TEST(AboutDialog, CreditLineOnlyWhenThereIsACredit)
{
    struct Case {
        const char* name;
        wxString credit;
        wxString suffix;
        bool hasCredit;
    };
    // An empty credit must give no credit label at all (a null pointer), not an empty one.
    const Case cases[] = {
        {"no credit", "", "", false},
        {"credit and build suffix", "ESHEIGHT.DLL (c) ACMA", "-test", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AboutInfo info = AboutInfo::FromIdentity();
        info.ElevationLibraryCredit = c.credit;
        info.BuildSuffix = c.suffix;
        AboutDialog about(nullptr, info);
        EXPECT_EQ(about.GetCreditLabel() != nullptr, c.hasCredit);
        if (c.hasCredit) {
            EXPECT_EQ(about.GetCreditLabel()->GetLabel(), c.credit);
        }
        EXPECT_EQ(about.GetBuildText(), info.BuildText());
        // The build text ends with "-unicode" and then the suffix: "-unicode" for the first case,
        // "-unicode-test" for the second.
        EXPECT_TRUE(about.GetBuildText().EndsWith("-unicode" + c.suffix));
    }
}

TEST(wxModalWindow, HidingEndsTheModalRunAndAgainOnASecondRun)
{
    wxFrame* other = new wxFrame(nullptr, wxID_ANY, "other");
    other->Show();
    auto* window = new ProbeModalWindow;
    const wxGUIEventLoop* firstLoop = nullptr;
    // Both runs use the same window, to check that a second modal run behaves like the first and
    // reuses the same loop.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        bool otherEnabledDuringRun = true;
        bool modalDuringRun = false;
        Later hide(50, [&] {
            otherEnabledDuringRun = other->IsEnabled();
            modalDuringRun = window->IsModal();
            window->Show(false);
        });
        // Hiding the window, not EndModal, ends the run, and the run then returns wxID_CANCEL.
        EXPECT_EQ(window->ShowModal(), wxID_CANCEL);
        EXPECT_FALSE(otherEnabledDuringRun);
        EXPECT_TRUE(modalDuringRun);
        EXPECT_TRUE(other->IsEnabled());
        EXPECT_FALSE(window->IsModal());
        EXPECT_FALSE(window->IsShown());
        if (run == 1)
            firstLoop = window->Loop();
        // In run 1 this holds trivially; in run 2 it shows the loop was kept, not made anew.
        EXPECT_EQ(window->Loop(), firstLoop);
    }
    // EndModal ends a run with its own code.
    Later end(50, [&] { window->EndModal(wxID_OK); });
    EXPECT_EQ(window->ShowModal(), wxID_OK);
    EXPECT_TRUE(other->IsEnabled());

    // Hiding a window that is not modal only hides it.
    window->Show(true);
    window->Show(false);
    EXPECT_FALSE(window->IsShown());
    // The code from the EndModal run stays wxID_OK, so hiding a window that is not modal leaves
    // the return code alone.
    EXPECT_EQ(window->GetReturnCode(), wxID_OK);
    window->Destroy();
    other->Destroy();
    // Lets the pending Destroy calls take effect before the next test starts.
    TestSupport::PumpEvents(20);
}

TEST(TransparentStaticText, CentredLabelIsDrawnInTheMiddleWithoutBackground)
{
    const wxSize size(200, 60);
    wxBitmap bitmap(size);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxBLUE_BRUSH);
    dc.Clear();
    const wxFont font(wxFontInfo(12).Family(wxFONTFAMILY_SWISS));
    // White text on a blue field, so any pixel that is no longer pure blue was drawn by the label.
    TransparentStaticText::DrawLabelText(dc, "Halvorix", font, *wxWHITE, size,
                                         wxALIGN_CENTRE_HORIZONTAL | wxALIGN_CENTRE_VERTICAL);
    dc.SelectObject(wxNullBitmap);
    const wxRect ink = PixelProbe::InkBox(bitmap.ConvertToImage(), *wxBLUE);
    ASSERT_FALSE(ink.IsEmpty());
    // Centred to within the glyphs' own side bearings.
    EXPECT_NEAR(ink.GetLeft() + ink.GetWidth() / 2.0, size.GetWidth() / 2.0, 3);
    EXPECT_NEAR(ink.GetTop() + ink.GetHeight() / 2.0, size.GetHeight() / 2.0, 4);
    // The background was left as it was: the corners are untouched.
    const wxImage image = bitmap.ConvertToImage();
    // The top-left corner keeps blue 255, and the bottom-right corner keeps red 0 where white ink
    // would give 255.
    EXPECT_EQ(image.GetBlue(0, 0), 255);
    EXPECT_EQ(image.GetRed(size.GetWidth() - 1, size.GetHeight() - 1), 0);

    // Created through the toolkit's class factory as a static text.
    wxObject* made = wxCreateDynamicObject("TransparentStaticText");
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsKindOf(wxCLASSINFO(wxStaticText)));
    delete made;
}

TEST(wxImagePanel, PaintsTheBitmapAtTheCornerOrStretched)
{
    // Four colours, one per pixel. Stretched to 40x40, each pixel covers a 20x20 quarter, so (5,5)
    // is red, (35,5) green, (5,35) blue and (35,35) yellow. Unstretched, the picture is 2x2 at the
    // origin, so (1,1) is the yellow pixel and (35,35) lies outside it.
    wxImage picture(2, 2);
    picture.SetRGB(0, 0, 255, 0, 0);
    picture.SetRGB(1, 0, 0, 255, 0);
    picture.SetRGB(0, 1, 0, 0, 255);
    picture.SetRGB(1, 1, 255, 255, 0);
    wxFrame* owner = new wxFrame(nullptr, wxID_ANY, "owner");
    auto* panel = new wxImagePanel(owner);
    EXPECT_EQ(panel->GetName(), "ImagePanel");
    EXPECT_FALSE(panel->Bitmap.IsOk());
    EXPECT_FALSE(panel->Stretch);
    panel->Bitmap = wxBitmap(picture);

    struct Case {
        const char* name;
        bool stretch;
        wxPoint at;
        wxColour expected;
    };
    const wxColour background = panel->GetBackgroundColour();
    const Case cases[] = {
        {"stretched, top left", true, {5, 5}, {255, 0, 0}},
        {"stretched, top right", true, {35, 5}, {0, 255, 0}},
        {"stretched, bottom left", true, {5, 35}, {0, 0, 255}},
        {"stretched, bottom right", true, {35, 35}, {255, 255, 0}},
        {"at the corner", false, {1, 1}, {255, 255, 0}},
        {"outside the unstretched bitmap", false, {35, 35}, background},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        panel->Stretch = c.stretch;
        wxBitmap target(40, 40);
        wxMemoryDC dc(target);
        // The DC's background brush is the panel's background colour, the value the last case
        // expects where the bitmap does not reach.
        dc.SetBackground(wxBrush(background));
        panel->Render(dc, wxSize(40, 40));
        dc.SelectObject(wxNullBitmap);
        const wxImage image = target.ConvertToImage();
        EXPECT_EQ(wxColour(image.GetRed(c.at.x, c.at.y), image.GetGreen(c.at.x, c.at.y), image.GetBlue(c.at.x, c.at.y)),
                  c.expected);
    }
    owner->Destroy();
}

TEST(ToolkitBrowserLauncher, ABrowserThatCannotStartRaisesNoMessageOfItsOwn)
{
    // No browser to be found: an empty search path and no BROWSER.
    TestSupport::TempDir empty;
    wxString path;
    wxString browser;
    // Notes whether each variable existed and its value, so both can be put back after the launch.
    const bool hadPath = wxGetEnv("PATH", &path);
    const bool hadBrowser = wxGetEnv("BROWSER", &browser);
    wxSetEnv("PATH", empty.Path());
    wxUnsetEnv("BROWSER");
    // Collects every log message raised while the launcher runs, including any that arrive while
    // events are pumped below.
    TestSupport::CapturingLog log;
    ToolkitBrowserLauncher launcher;
    const bool opened = launcher.Open("https://www.acma.gov.au/radiocomms-licence-data");
    // Lets messages queued during the failed launch be delivered before the log is checked.
    TestSupport::PumpEvents(20);
    if (hadPath)
        wxSetEnv("PATH", path);
    if (hadBrowser)
        wxSetEnv("BROWSER", browser);
    EXPECT_FALSE(opened);
    // The toolkit's own box came before the caller's message.
    EXPECT_TRUE(log.Messages().empty()) << log.AllText();
}
