// The view options dialog run modally under the virtual display: what it shows, the
// altitude limit and when it counts as changed, the background buttons, every colour and
// font button with a scripted chooser, the font samples' look, the help it asks for and
// its keys.
#include "pathwindow/OptionsDlg.h"

#include "DialogDriving.h"
#include "GuiTestSupport.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/colordlg.h>
#include <wx/fontdlg.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <dlfcn.h>

#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using DialogDriving::ChooseRadio;
using DialogDriving::ModalScript;
using DialogDriving::PushButton;
using TestSupport::ExpectDialog;
using TestSupport::PumpEvents;
using TestSupport::WaitFor;

namespace {

// The toolkit reads the chosen colour back from GTK's own chooser when the chooser ends
// with OK, so an answered chooser gets it there (through the running GTK library).
void SetChosenColour(wxColourDialog& chooser, const wxColour& colour)
{
    // Same layout as GdkRGBA: four doubles, each from 0 to 1.
    struct Rgba {
        double red, green, blue, alpha;
    };
    // The GTK 3 build of the toolkit shows GTK's colour selection dialog.
    using GetSelection = void* (*)(void* dialog);
    using SetRgba = void (*)(void* selection, const Rgba* colour);
    // RTLD_DEFAULT searches the libraries already loaded, so the test needs no GTK link of its
    // own; a missing symbol gives null and fails the asserts below.
    const auto selection =
        reinterpret_cast<GetSelection>(dlsym(RTLD_DEFAULT, "gtk_color_selection_dialog_get_color_selection"));
    const auto set = reinterpret_cast<SetRgba>(dlsym(RTLD_DEFAULT, "gtk_color_selection_set_current_rgba"));
    ASSERT_NE(selection, nullptr);
    ASSERT_NE(set, nullptr);
    // Each channel from 0 to 255 maps to 0 to 1, for example 10 / 255 ≈ 0.039; alpha is opaque.
    const Rgba rgba{colour.Red() / 255.0, colour.Green() / 255.0, colour.Blue() / 255.0, 1.0};
    set(selection(chooser.GetHandle()), &rgba);
}

// Running the update-UI handlers first makes the enabled state follow the radio just chosen. The
// id must name an existing window, since FindWindow's result is not checked.
bool IsEnabled(wxWindow& dialog, wxWindowID id)
{
    dialog.UpdateWindowUI(wxUPDATE_UI_RECURSE);
    return dialog.FindWindow(id)->IsEnabled();
}

wxFont PixelFont(const wxString& face, int pixels)
{
    // wxSize(0, pixels) gives the height in pixels and leaves the width to the toolkit.
    return wxFont(wxFontInfo(wxSize(0, pixels)).Family(wxFONTFAMILY_SWISS).FaceName(face));
}

class OptionsDlgTest : public testing::Test {
protected:
    // The parent frame counts help requests. The dialog is owned by the unique_ptr, and the path
    // window's defaults are set on it before any Run.
    OptionsDlgTest()
    {
        m_parent = new DialogDriving::HelpCountingFrame;
        m_parent->Show();
        m_dialog = std::make_unique<OptionsDlg>(m_parent, wxID_ANY, "Path Profile View Options");
        // The path window's defaults.
        m_dialog->Subtitle = "From: (-34 N, 151 E)  -  To: (-35 N, 150 E)";
        m_dialog->ColourBack = wxColour(255, 255, 255);
        m_dialog->ColourTitle = wxColour(0, 0, 0);
        m_dialog->ColourAxis = wxColour(128, 128, 128);
        m_dialog->ColourTx = wxColour(255, 0, 0);
        m_dialog->ColourRx = wxColour(0, 0, 180);
        m_dialog->ColourBeam = wxColour(0, 255, 0);
        m_dialog->ColourDiff = wxColour(255, 128, 0);
        m_dialog->ColourTerrain = wxColour(121, 86, 57);
        m_dialog->FontTitle = PixelFont("Arial", 17).Bold();
        m_dialog->FontLabels = PixelFont("Arial", 13).Bold();
        m_dialog->FontAxis = PixelFont("Arial", 9).Bold();
        m_dialog->FontLegend = PixelFont("Arial", 9);
    }
    ~OptionsDlgTest() override
    {
        // The dialog goes first while its parent still exists. Destroy on a top-level frame is
        // deferred, so PumpEvents lets it finish before the next test.
        m_dialog.reset();
        m_parent->Destroy();
        PumpEvents();
    }

    // Shows the dialog modally while the steps run; returns how it ended.
    int Run(std::vector<ModalScript::Step> steps)
    {
        // The script is attached before ShowModal so its steps run inside the modal loop. Finished
        // checks that every step ran before the dialog ended.
        ModalScript script(*m_dialog, std::move(steps));
        const int result = m_dialog->ShowModal();
        EXPECT_TRUE(script.Finished());
        return result;
    }

    DialogDriving::HelpCountingFrame* m_parent;
    std::unique_ptr<OptionsDlg> m_dialog;
};

} // namespace

TEST(OptionsDlgIds, AllocatedConsecutivelyInTableOrder)
{
    // The event table binds ranges of these; a gap or a reordering would send a button to
    // another handler.
    const wxWindowID ids[] = {
        ID_COLOUR_TITLE,    ID_COLOUR_AXIS,      ID_COLOUR_TX,        ID_COLOUR_RX,       ID_COLOUR_BEAM,
        ID_COLOUR_DIFF,     ID_COLOUR_TERRAIN,   ID_COLOUR_BACK,      ID_COLOUR_BACKTOP,  ID_COLOUR_BACKBOTTOM,
        ID_RADIO_BACKTYPE_0, ID_RADIO_BACKTYPE_1, ID_FONT_TITLE,      ID_FONT_LABELS,     ID_FONT_AXIS,
        ID_FONT_LEGEND,     ID_OPTIONS_NOTEBOOK,
    };
    // 17 ids; each must be one more than the one before, and the first must be above wxID_NONE.
    ASSERT_EQ(std::size(ids), 17u);
    for (size_t i = 1; i < std::size(ids); ++i) {
        // Traces the 1-based position in the list.
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(ids[i], ids[i - 1] + 1);
    }
    EXPECT_GT(ids[0], wxID_NONE);
}

TEST_F(OptionsDlgTest, PagesAndControls)
{
    OptionsDlg& dialog = *m_dialog;
    EXPECT_EQ(dialog.GetTitle(), "Path Profile View Options");
    EXPECT_EQ(dialog.GetName(), "dialog");
    wxNotebook* notebook = dialog.GetNotebook();
    ASSERT_EQ(notebook->GetPageCount(), 4u);
    // The tab shows "&&" as one "&".
    const char* const labels[] = {"Title & Scale", "Colours", "Background", "Fonts"};
    for (size_t page = 0; page < 4; ++page)
        EXPECT_EQ(notebook->GetPageText(page), labels[page]);
    EXPECT_EQ(notebook->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
    for (wxWindowID id : {wxID_OK, wxID_CANCEL, wxID_HELP})
        EXPECT_EQ(dialog.FindWindow(id)->GetFont().GetWeight(), wxFONTWEIGHT_BOLD) << id;
    EXPECT_EQ(dialog.GetDefaultItem(), dialog.FindWindow(wxID_OK));
    EXPECT_FALSE(dialog.GetLowerLimitField()->IsEditable());
    EXPECT_TRUE(dialog.GetSubtitleField()->IsMultiLine());
    // Walks the consecutive range and skips the two radios; every other id has a read-only sample
    // beside its button.
    for (wxWindowID id = ID_COLOUR_TITLE; id <= ID_FONT_LEGEND; ++id) {
        if (id == ID_RADIO_BACKTYPE_0 || id == ID_RADIO_BACKTYPE_1)
            continue;
        SCOPED_TRACE(id);
        ASSERT_NE(dialog.GetSample(id), nullptr);
        EXPECT_FALSE(dialog.GetSample(id)->IsEditable());
    }

    // Opened at the upper limit 0: "0" shown, the lower limit empty.
    wxString upper;
    wxString lower;
    wxString subtitle;
    // A single step reads the fields as opened, then cancels.
    EXPECT_EQ(Run({[&] {
                  upper = dialog.GetUpperLimitField()->GetValue();
                  lower = dialog.GetLowerLimitField()->GetValue();
                  subtitle = dialog.GetSubtitleField()->GetValue();
                  PushButton(dialog, wxID_CANCEL);
                  return true;
              }}),
              wxID_CANCEL);
    EXPECT_EQ(upper, "0");
    EXPECT_EQ(lower, "");
    EXPECT_EQ(subtitle, dialog.Subtitle);
}

TEST_F(OptionsDlgTest, TheLimitCountsAsChangedOnlyWhenItDiffers)
{
    // Changed means the typed value differs as a number: "2500.000" equals 2500, while "0" from
    // 2500 counts as changed. ChangeValue sends no text event, so the field is read only when OK
    // is pressed.
    const struct {
        const char* name;
        double start;
        const char* typed; // nullptr: left alone
        bool changed;
        double limit;
    } cases[] = {
        {"0 left alone", 0, nullptr, false, 0},
        {"2500 left alone", 2500, nullptr, false, 2500},
        {"typed equal", 2500, "2500", false, 2500},
        {"typed equal with trailing zeros", 2500, "2500.000", false, 2500},
        {"raised", 2500, "3200.5", true, 3200.5},
        {"back to automatic", 2500, "0", true, 0},
        {"the largest accepted", 0, "100000", true, 100000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_dialog->AltitudeLimit = c.start;
        EXPECT_EQ(Run({[&] {
                      if (c.typed)
                          m_dialog->GetUpperLimitField()->ChangeValue(c.typed);
                      PushButton(*m_dialog, wxID_OK);
                      return true;
                  }}),
                  wxID_OK);
        EXPECT_EQ(m_dialog->AltitudeLimitChanged, c.changed);
        EXPECT_EQ(m_dialog->AltitudeLimit, c.limit);
    }
}

TEST_F(OptionsDlgTest, ALimitOutOfRangeIsRefused)
{
    // Far above any terrain, and the altitude ticks would run for ever.
    for (const char* typed : {"200000", "-10", ""}) {
        SCOPED_TRACE(typed);
        m_dialog->AltitudeLimit = 1500;
        bool stayedOpen = false;
        TestSupport::CapturingLog log;
        EXPECT_EQ(Run({[&] {
                      m_dialog->GetUpperLimitField()->ChangeValue(typed);
                      PushButton(*m_dialog, wxID_OK);
                      // Lets the refusal run before asking whether the dialog is still modal.
                      PumpEvents();
                      stayedOpen = m_dialog->IsModal();
                      PushButton(*m_dialog, wxID_CANCEL);
                      return true;
                  }}),
                  wxID_CANCEL);
        EXPECT_TRUE(stayedOpen);
        // The refusal is logged, not shown in a box, and CapturingLog collects its text.
        EXPECT_EQ(log.AllText(), "The upper limit must be a number from 0 to 100000 m.");
        EXPECT_FALSE(m_dialog->AltitudeLimitChanged);
        // Cancel after a refusal keeps the value the dialog was opened with.
        EXPECT_EQ(m_dialog->AltitudeLimit, 1500);
    }
}

TEST_F(OptionsDlgTest, TheBackgroundButtonsFollowTheKind)
{
    OptionsDlg& dialog = *m_dialog;
    for (BackgroundType opened : {BackgroundType::SingleColour, BackgroundType::Gradient}) {
        SCOPED_TRACE(static_cast<int>(opened));
        dialog.BackType = opened;
        bool singleChosen = false;
        // Indexed by step (0 as opened, 1 after the other radio) and then by button: back, top,
        // bottom.
        bool states[2][3] = {};
        EXPECT_EQ(Run({[&] {
                      singleChosen = wxDynamicCast(dialog.FindWindow(ID_RADIO_BACKTYPE_0), wxRadioButton)->GetValue();
                      const wxWindowID other =
                          opened == BackgroundType::Gradient ? ID_RADIO_BACKTYPE_0 : ID_RADIO_BACKTYPE_1;
                      for (int step = 0; step < 2; ++step) {
                          if (step == 1)
                              ChooseRadio(dialog, other);
                          states[step][0] = IsEnabled(dialog, ID_COLOUR_BACK);
                          states[step][1] = IsEnabled(dialog, ID_COLOUR_BACKTOP);
                          states[step][2] = IsEnabled(dialog, ID_COLOUR_BACKBOTTOM);
                      }
                      PushButton(dialog, wxID_OK);
                      return true;
                  }}),
                  wxID_OK);
        const bool single = opened == BackgroundType::SingleColour;
        EXPECT_EQ(singleChosen, single);
        // Opened: only the buttons of that kind; after the other radio, only the other's.
        EXPECT_EQ(states[0][0], single);
        EXPECT_EQ(states[0][1], !single);
        EXPECT_EQ(states[0][2], !single);
        EXPECT_EQ(states[1][0], !single);
        EXPECT_EQ(states[1][1], single);
        EXPECT_EQ(states[1][2], single);
        // After OK the kind follows the radio chosen last, which is the opposite of the kind
        // opened with.
        EXPECT_EQ(dialog.BackType, single ? BackgroundType::Gradient : BackgroundType::SingleColour);
    }
}

TEST_F(OptionsDlgTest, EveryColourButtonSetsItsColourAndSample)
{
    OptionsDlg& dialog = *m_dialog;
    const struct {
        wxWindowID id;
        // Member pointers let one loop drive all ten buttons and their settings.
        wxColour OptionsDlg::*setting;
    } buttons[] = {
        {ID_COLOUR_TITLE, &OptionsDlg::ColourTitle},     {ID_COLOUR_AXIS, &OptionsDlg::ColourAxis},
        {ID_COLOUR_TX, &OptionsDlg::ColourTx},           {ID_COLOUR_RX, &OptionsDlg::ColourRx},
        {ID_COLOUR_BEAM, &OptionsDlg::ColourBeam},       {ID_COLOUR_DIFF, &OptionsDlg::ColourDiff},
        {ID_COLOUR_TERRAIN, &OptionsDlg::ColourTerrain}, {ID_COLOUR_BACK, &OptionsDlg::ColourBack},
        {ID_COLOUR_BACKTOP, &OptionsDlg::BackTop},       {ID_COLOUR_BACKBOTTOM, &OptionsDlg::BackBottom},
    };
    EXPECT_EQ(Run({[&] {
                  for (size_t i = 0; i < std::size(buttons); ++i) {
                      SCOPED_TRACE(buttons[i].id);
                      const wxColour before = dialog.*buttons[i].setting;
                      // Red runs from 10 to 19, one value per button, so a button that wrote
                      // another's setting shows up at the end.
                      const wxColour chosen(10 + static_cast<unsigned char>(i), 20, 30);
                      // Cancel in the chooser leaves the setting.
                      wxColour offered;
                      // The chooser is answered twice: Cancel first, which must leave the setting,
                      // then OK.
                      wxTEST_DIALOG(PushButton(dialog, buttons[i].id), ExpectDialog<wxColourDialog>([&](wxColourDialog& chooser) {
                                        offered = chooser.GetColourData().GetColour();
                                        SetChosenColour(chooser, chosen);
                                        return wxID_CANCEL;
                                    }));
                      EXPECT_EQ(offered, before);
                      EXPECT_EQ(dialog.*buttons[i].setting, before);
                      wxTEST_DIALOG(PushButton(dialog, buttons[i].id), ExpectDialog<wxColourDialog>([&](wxColourDialog& chooser) {
                                        SetChosenColour(chooser, chosen);
                                        return wxID_OK;
                                    }));
                      EXPECT_EQ(dialog.*buttons[i].setting, chosen);
                      // The sample beside the button takes the chosen colour as its background.
                      EXPECT_EQ(dialog.GetSample(buttons[i].id)->GetBackgroundColour(), chosen);
                  }
                  PushButton(dialog, wxID_OK);
                  return true;
              }}),
              wxID_OK);
    // Each button set its own colour, and none overwrote another's.
    for (size_t i = 0; i < std::size(buttons); ++i)
        EXPECT_EQ(dialog.*buttons[i].setting, wxColour(10 + static_cast<unsigned char>(i), 20, 30)) << buttons[i].id;
    // Colour choices leave FontsChanged alone.
    EXPECT_FALSE(dialog.FontsChanged);
}

TEST_F(OptionsDlgTest, EveryFontButtonSetsItsFontAndSample)
{
    OptionsDlg& dialog = *m_dialog;
    const struct {
        wxWindowID id;
        wxFont OptionsDlg::*setting;
    } buttons[] = {
        {ID_FONT_TITLE, &OptionsDlg::FontTitle},
        {ID_FONT_LABELS, &OptionsDlg::FontLabels},
        {ID_FONT_AXIS, &OptionsDlg::FontAxis},
        {ID_FONT_LEGEND, &OptionsDlg::FontLegend},
    };
    // Starts true, so the check passes only if it was actually read as false.
    bool changedAfterCancel = true;
    EXPECT_EQ(Run({[&] {
                  for (size_t i = 0; i < std::size(buttons); ++i) {
                      SCOPED_TRACE(buttons[i].id);
                      const wxFont before = dialog.*buttons[i].setting;
                      // Pixel heights 20 to 23 keep each chosen font distinct.
                      const wxFont chosen = PixelFont("DejaVu Serif", 20 + static_cast<int>(i));
                      wxTEST_DIALOG(PushButton(dialog, buttons[i].id), ExpectDialog<wxFontDialog>([&](wxFontDialog& chooser) {
                                        // The chooser opens with the current setting as its
                                        // initial font.
                                        EXPECT_EQ(chooser.GetFontData().GetInitialFont(), before);
                                        chooser.GetFontData().SetChosenFont(chosen);
                                        return wxID_CANCEL;
                                    }));
                      EXPECT_EQ(dialog.*buttons[i].setting, before);
                      // Only the first button is read after Cancel; after that, earlier OKs have
                      // already set FontsChanged.
                      if (i == 0)
                          changedAfterCancel = dialog.FontsChanged;
                      wxTEST_DIALOG(PushButton(dialog, buttons[i].id), ExpectDialog<wxFontDialog>([&](wxFontDialog& chooser) {
                                        chooser.GetFontData().SetChosenFont(chosen);
                                        return wxID_OK;
                                    }));
                      EXPECT_EQ(dialog.*buttons[i].setting, chosen);
                      EXPECT_EQ(dialog.GetSample(buttons[i].id)->GetFont(), chosen);
                      EXPECT_TRUE(dialog.FontsChanged);
                  }
                  PushButton(dialog, wxID_OK);
                  return true;
              }}),
              wxID_OK);
    EXPECT_FALSE(changedAfterCancel);
}

TEST_F(OptionsDlgTest, TheFontsPageShowsThePlotLook)
{
    OptionsDlg& dialog = *m_dialog;
    // Each colour is distinct, so every comparison names its source.
    dialog.ColourBack = wxColour(250, 250, 210);
    dialog.BackTop = wxColour(200, 220, 255);
    dialog.ColourTitle = wxColour(0, 0, 128);
    for (BackgroundType kind : {BackgroundType::SingleColour, BackgroundType::Gradient}) {
        SCOPED_TRACE(static_cast<int>(kind));
        dialog.BackType = kind;
        // ChangeSelection switches without events and resets the page before opening; SetSelection
        // inside the run then opens the Fonts page with events.
        dialog.GetNotebook()->ChangeSelection(0);
        wxColour background;
        wxColour text;
        EXPECT_EQ(Run({[&] {
                      dialog.GetNotebook()->SetSelection(3);
                      background = dialog.GetSample(ID_FONT_LEGEND)->GetBackgroundColour();
                      text = dialog.GetSample(ID_FONT_LEGEND)->GetForegroundColour();
                      PushButton(dialog, wxID_CANCEL);
                      return true;
                  }}),
                  wxID_CANCEL);
        // With a gradient the samples use the top colour; with a single colour they use the
        // background colour.
        EXPECT_EQ(background, kind == BackgroundType::Gradient ? dialog.BackTop : dialog.ColourBack);
        EXPECT_EQ(text, dialog.ColourTitle);
    }
}

TEST_F(OptionsDlgTest, TheTitleSurvivesAPageChange)
{
    OptionsDlg& dialog = *m_dialog;
    EXPECT_EQ(Run({[&] {
                  // Values typed on page 0 must still be read when OK is pressed after leaving and
                  // returning to the page.
                  dialog.GetSubtitleField()->ChangeValue("Link 7");
                  dialog.GetUpperLimitField()->ChangeValue("4000");
                  dialog.GetNotebook()->SetSelection(1);
                  dialog.GetNotebook()->SetSelection(0);
                  PushButton(dialog, wxID_OK);
                  return true;
              }}),
              wxID_OK);
    EXPECT_EQ(dialog.Subtitle, "Link 7");
    EXPECT_EQ(dialog.AltitudeLimit, 4000);
    EXPECT_TRUE(dialog.AltitudeLimitChanged);
}

// Opened on another page, the dialog kept the first page's layout made before it was
// shown, which measured the bold heading at its normal width: "Title for Display:"
// showed as "Title for".
TEST_F(OptionsDlgTest, EveryLabelIsWholeOnEveryPageWhateverPageItOpensOn)
{
    for (int start = 0; start < 4; ++start) {
        SCOPED_TRACE(wxString::Format("opened on page %d", start));
        // A fresh dialog for each start page, without the fixture's defaults; assigning it
        // destroys the previous one.
        m_dialog = std::make_unique<OptionsDlg>(m_parent, wxID_ANY, "Path Profile View Options");
        OptionsDlg& dialog = *m_dialog;
        dialog.GetNotebook()->SetSelection(start);
        std::vector<std::string> cut;
        // The first step waits until the dialog is on screen, so sizes are measured after it is
        // shown.
        EXPECT_EQ(Run({[&] { return dialog.IsShownOnScreen(); },
                       [&] {
                           for (size_t page = 0; page < 4; ++page) {
                               dialog.GetNotebook()->SetSelection(page);
                               // Lets layout and repaint settle after each page switch.
                               PumpEvents(20);
                               std::function<void(wxWindow*)> check = [&](wxWindow* window) {
                                   for (wxWindow* child : window->GetChildren()) {
                                       check(child);
                                       // The controls that carry a label of their own.
                                       if (!wxDynamicCast(child, wxStaticText) && !wxDynamicCast(child, wxButton)
                                           && !wxDynamicCast(child, wxRadioButton))
                                           continue;
                                       // Drops the cached best size so it is remeasured with the
                                       // control's current font.
                                       child->InvalidateBestSize();
                                       const wxSize best = child->GetBestSize();
                                       const wxSize size = child->GetSize();
                                       // Either dimension smaller than needed counts as cut and is
                                       // recorded with both sizes.
                                       if (size.GetWidth() < best.GetWidth() || size.GetHeight() < best.GetHeight())
                                           cut.push_back(wxString::Format("page %zu: %s \"%s\" %dx%d, needs %dx%d", page,
                                                                          child->GetClassInfo()->GetClassName(),
                                                                          child->GetLabel(), size.GetWidth(),
                                                                          size.GetHeight(), best.GetWidth(),
                                                                          best.GetHeight())
                                                              .ToStdString());
                                   }
                               };
                               check(dialog.GetNotebook()->GetPage(page));
                           }
                           PushButton(dialog, wxID_CANCEL);
                           return true;
                       }}),
                  wxID_CANCEL);
        // Comparing with an empty vector makes a failure list every cut label.
        EXPECT_EQ(cut, std::vector<std::string>{});
    }
}

TEST_F(OptionsDlgTest, HelpAndF1AskForThePageAndEscCancels)
{
    OptionsDlg& dialog = *m_dialog;
    bool openAfterHelp = false;
    EXPECT_EQ(Run({
                  [&] {
                      dialog.GetNotebook()->SetSelection(2);
                      // Points at the dialog so the simulated key goes to it.
                      DialogDriving::PointAt(&dialog);
                      DialogDriving::Press(WXK_F1);
                      return true;
                  },
                  [&] { return m_parent->HelpRequests == 1; },
                  [&] {
                      dialog.GetNotebook()->SetSelection(1);
                      PushButton(dialog, wxID_HELP);
                      return true;
                  },
                  [&] {
                      // Help must leave the dialog open.
                      openAfterHelp = dialog.IsModal();
                      return m_parent->HelpRequests == 2;
                  },
                  [&] {
                      DialogDriving::PointAt(&dialog);
                      DialogDriving::Press(WXK_ESCAPE);
                      return true;
                  },
              }),
              wxID_CANCEL);
    EXPECT_TRUE(openAfterHelp);
    // The requests carry the page shown: 2 for F1, then 1 for the Help button.
    EXPECT_EQ(m_parent->HelpNumbers, (std::vector<int>{2, 1}));
}
