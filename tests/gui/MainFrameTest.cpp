// The main window's shell under a display: its pages, menus, status bar and size; help
// from the menu, F1 and the context commands on a recording help controller; the About
// box; notices with and without a desktop notifier; the whole-window transfer that
// visits every field; and the close with its end line.
#include "mainframe/MainFrame.h"

#include "GuiTestSupport.h"
#include "MainFrameFixture.h"
#include "TestSupport.h"
#include "base/ComLog.h"
#include "base/PreferencesFile.h"
#include "widgets/AboutDialog.h"
#include "widgets/HelpController.h"
#include "widgets/ValidatorTransfer.h"
#include "workers/MainFrameIds.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/statusbr.h>
#include <wx/stockitem.h>
#include <wx/textctrl.h>
#include <wx/valnum.h>

#include <functional>
#include <memory>
#include <set>
#include <vector>

using TestSupport::ExpectDialog;
using TestSupport::NotifierRecord;
using TestSupport::RecordingHelpController;
using TestSupport::RecordingNotifier;
using TestSupport::TempDir;
using TestSupport::WaitFor;

namespace {

class MainFrameShell : public MainFrameFixture {
protected:
    // F1 (with modifiers wxMOD_CONTROL, wxMOD_SHIFT, wxMOD_ALT) as the keyboard delivers
    // it to the frame; true when the frame let it through.
    bool PressF1(int modifiers = wxMOD_NONE)
    {
        // wxEVT_CHAR_HOOK reaches the top-level frame before the focused control handles the key,
        // so this checks the frame's own F1 handling whatever control has focus.
        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.m_keyCode = WXK_F1;
        key.SetControlDown((modifiers & wxMOD_CONTROL) != 0);
        key.SetShiftDown((modifiers & wxMOD_SHIFT) != 0);
        key.SetAltDown((modifiers & wxMOD_ALT) != 0);
        key.SetEventObject(m_frame);
        m_frame->GetEventHandler()->ProcessEvent(key);
        // Runs pending events so work the key handler queued can happen before the caller checks.
        // The F1 tests still wait separately for the help sections, because the section may be
        // requested after the handler returns.
        TestSupport::PumpEvents(20);
        // GetSkipped is false when a handler took the key without calling Skip. The tests
        // therefore expect false while the frame is enabled and true once it is disabled.
        return key.GetSkipped();
    }

    // The command a dialog or the path window sends for context help.
    void SendContextHelp(int integer)
    {
        // Goes through ProcessWindowEvent, the same route a child's command takes as it propagates
        // up to the frame. The frame adds the integer to HelpTopic when that topic is above zero:
        // topic 14 with integer 3 asks for section 17.
        wxCommandEvent help(wxEVT_MENU, wxID_HELP_CONTEXT);
        help.SetInt(integer);
        m_frame->ProcessWindowEvent(help);
    }

    // A bare menu command as the menu bar would send it. The help-menu test instead uses
    // ProcessCommand, which also reports whether the command was handled.
    void SendMenuCommand(int id)
    {
        wxCommandEvent command(wxEVT_MENU, id);
        m_frame->ProcessWindowEvent(command);
    }

    // Gives the last line of the activity log, or an empty string when the log is empty. CRLF
    // endings are turned into LF, and the trailing newline is trimmed so it does not leave an
    // empty last element. For example, "a\r\nb\r\n" becomes "a\nb", which splits to {"a","b"}, so
    // "b" is returned. An escape character of 0 keeps backslashes in paths as they are.
    static wxString LastLogLine()
    {
        wxString log = ActivityLog();
        log.Replace("\r\n", "\n");
        const wxArrayString lines = wxSplit(log.Trim(), '\n', 0);
        return lines.empty() ? wxString() : lines.back();
    }

    // Handed to the frame by pointer in the tests that need it. Sections records every section
    // requested, in order. A section listed in Failing is refused, which shows up as a -1 request
    // right after it.
    RecordingHelpController m_help;
};

// A frame holding a panel with two number fields and, one level down, a third, each bound
// to a member by the toolkit's floating-point validator.
class ThreeFields {
public:
    // a, b and c get their values from their default initializers before this body runs, so each
    // validator binds to a live member. Precision 6 with no trailing zeroes makes 1 display as
    // "1", not "1.000000".
    ThreeFields() : m_frame(new wxFrame(nullptr, wxID_ANY, "fields"))
    {
        m_panel = new wxPanel(m_frame);
        first = new wxTextCtrl(m_panel, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, 0,
                               wxFloatingPointValidator<double>(6, &a, wxNUM_VAL_NO_TRAILING_ZEROES));
        second = new wxTextCtrl(m_panel, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, 0,
                                wxFloatingPointValidator<double>(6, &b, wxNUM_VAL_NO_TRAILING_ZEROES));
        // The third field sits in a nested panel, so a transfer must go below the panel's direct
        // children to reach it. The second validator test shows TransferAllFromWindow does, since
        // c takes the new value.
        auto* inner = new wxPanel(m_panel);
        third = new wxTextCtrl(inner, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, 0,
                               wxFloatingPointValidator<double>(6, &c, wxNUM_VAL_NO_TRAILING_ZEROES));
    }
    // Destroying the frame takes both panels and all three controls with it. The field pointers
    // must not be used after this.
    ~ThreeFields() { m_frame->Destroy(); }

    wxPanel& Panel() { return *m_panel; }

    // These starting values are what TransferAllToWindow shows ("3", and "1" again after a failed
    // read). They are also what a failing field leaves in place.
    double a = 1;
    double b = 2;
    double c = 3;
    wxTextCtrl* first = nullptr;
    wxTextCtrl* second = nullptr;
    wxTextCtrl* third = nullptr;

private:
    wxFrame* m_frame;
    wxPanel* m_panel = nullptr;
};

} // namespace

TEST_F(MainFrameShell, PagesMenusAndSize)
{
    wxNotebook* notebook = Notebook();
    ASSERT_NE(notebook, nullptr);
    const wxString labels[] = {"Data Sources",    "Extraction",   "Path Profile", "Data Map Grid",
                               "PFD Single Site", "PFD Map Grid", "Conversion"};
    // Asserting the count first keeps the loop below from asking for a page the notebook lacks.
    ASSERT_EQ(notebook->GetPageCount(), std::size(labels));
    for (size_t i = 0; i < std::size(labels); ++i)
        EXPECT_EQ(notebook->GetPageText(i), labels[i]);
    EXPECT_EQ(notebook->GetSelection(), 0);
    EXPECT_EQ(notebook->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);

    wxMenuBar* menuBar = m_frame->GetMenuBar();
    ASSERT_NE(menuBar, nullptr);
    ASSERT_EQ(menuBar->GetMenuCount(), 2u);
    EXPECT_EQ(menuBar->GetMenuLabel(0), "&Tools");
    EXPECT_EQ(menuBar->GetMenuLabel(1), "&Help");
    struct Item {
        int menu;
        int id;
        wxString label;
        wxString help;
    };
    const Item items[] = {
        {0, ID_EMISSION, "Decode Emission", "Decode an Emission Code per Radio Regs."},
        {0, ID_BROWSE_RRL_SITE, "Browse ACMA RRL website...", "Open ACMA RRL Download page in browser"},
        {0, ID_DOWNLOAD_RRL, "Download ACMA spectra_rrl.zip", "Download the latest ACMA spectra_rrl.zip file"},
        {1, wxID_HELP, "&View Help\tCtrl+F1", "Open help file"},
        {1, ID_LICENCE, "&Licence", "View software licence information"},
        {1, ID_CHECK_UPDATE, "&Check for Updates...", "Check online for program updates"},
        // An empty help text showed the toolkit's own English "Show about dialog".
        {1, wxID_ABOUT, "&About Halvorix...", "Show the program's version and credits"},
    };
    for (const Item& item : items) {
        SCOPED_TRACE(item.label);
        wxMenu* menu = menuBar->GetMenu(item.menu);
        wxMenuItem* found = menu->FindItem(item.id);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->GetItemLabel(), item.label);
        EXPECT_EQ(found->GetHelp(), item.help);
    }
    // Separators after Decode Emission, View Help and Check for Updates.
    const std::vector<size_t> separators[] = {{1}, {1, 4}};
    // Separator positions counted from 0. Tools holds Decode Emission (0), a separator (1), then
    // the two RRL items. Help holds View Help (0), a separator (1), Licence (2), Check for Updates
    // (3), a separator (4) and About (5).
    for (int menu = 0; menu < 2; ++menu) {
        std::vector<size_t> seen;
        const wxMenu* items = menuBar->GetMenu(menu);
        for (size_t i = 0; i < items->GetMenuItemCount(); ++i) {
            if (items->FindItemByPosition(i)->IsSeparator())
                seen.push_back(i);
        }
        EXPECT_EQ(seen, separators[menu]);
    }
    // GetAccel returns a new entry that the caller must delete, hence the unique_ptr.
    std::unique_ptr<wxAcceleratorEntry> accel(menuBar->FindItem(wxID_HELP)->GetAccel());
    ASSERT_NE(accel, nullptr);
    EXPECT_EQ(accel->GetKeyCode(), WXK_F1);
    EXPECT_EQ(accel->GetFlags(), wxACCEL_CTRL);

    // With no resize border and no maximize box the frame keeps a fixed size, while minimizing
    // stays available.
    const long style = m_frame->GetWindowStyleFlag();
    EXPECT_FALSE(style & wxRESIZE_BORDER);
    EXPECT_FALSE(style & wxMAXIMIZE_BOX);
    EXPECT_TRUE(style & wxMINIMIZE_BOX);
    EXPECT_GE(m_frame->GetSize().GetWidth(), 450);
    EXPECT_GE(m_frame->NumericFieldWidth, 80);
    EXPECT_EQ(m_frame->GetName(), "frame");
    EXPECT_EQ(m_frame->GetTitle(), "Halvorix");

    // wxDynamicCast yields null when the window with that id is missing or is not a button, and
    // the ASSERTs below catch either case.
    auto* execute = wxDynamicCast(m_frame->FindWindow(wxID_OK), wxButton);
    auto* quit = wxDynamicCast(m_frame->FindWindow(wxID_CANCEL), wxButton);
    ASSERT_NE(execute, nullptr);
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(execute->GetLabel(), "EXECUTE");
    EXPECT_EQ(quit->GetLabel(), "QUIT");
    EXPECT_EQ(execute->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(quit->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_FALSE(execute->IsEnabled());

    ASSERT_NE(m_frame->GetStatusBar(), nullptr);
    EXPECT_EQ(m_frame->GetStatusBar()->GetId(), ID_STATUSBAR);
    EXPECT_EQ(m_frame->GetStatusBar()->GetFieldsCount(), 3);
    // At least 200 and 100 pixels, and wide enough for the longest texts in this font.
    wxStatusBar* bar = m_frame->GetStatusBar();
    // These are the widths given to the status bar. The rectangles that follow check the pixel
    // widths actually laid out in the bar's own font.
    EXPECT_GE(bar->GetStatusWidth(1), 200);
    EXPECT_GE(bar->GetStatusWidth(2), 100);
    wxRect field;
    ASSERT_TRUE(bar->GetFieldRect(1, field));
    EXPECT_GT(field.GetWidth(), bar->GetTextExtent("BREVAN: Old-Style CD (2023-05-01)").GetWidth());
    ASSERT_TRUE(bar->GetFieldRect(2, field));
    EXPECT_GT(field.GetWidth(), bar->GetTextExtent("DEM: Contours").GetWidth());

    // The fixture has already shown the frame. No dialog has set a help topic (-1), and no help
    // controller exists until a test passes one in.
    EXPECT_TRUE(m_frame->WasShown);
    EXPECT_EQ(m_frame->HelpTopic, -1);
    EXPECT_NE(m_frame->Notifier, nullptr);
    EXPECT_EQ(m_frame->GetHelpController(), nullptr);
}

// Uses no fixture, because the documents and user-data folders must be in place before the first
// MainFrame is built. The first frame starts in the plain documents folder. Once a Halvorix
// subfolder exists and the preferences file is removed, a new frame starts in the subfolder.
TEST(MainFrameInputs, FileChoosersStartInTheApplicationsDocumentsFolder)
{
    TestSupport::ScopedUserDataFolder data;
    TestSupport::ScopedDocumentsFolder documents;
    auto* frame = new MainFrame;
    EXPECT_EQ(frame->LAST_PATH, documents.Documents());
    frame->Destroy();
    ASSERT_TRUE(wxFileName::Mkdir(documents.Documents() + "/Halvorix"));
    // Otherwise the folder kept by the first start would come back.
    ASSERT_TRUE(wxRemoveFile(PreferencesFile::GetPath()));
    frame = new MainFrame;
    EXPECT_EQ(frame->LAST_PATH, documents.Documents() + "/Halvorix");
    EXPECT_EQ(frame->CdDateText, "????");
    EXPECT_EQ(frame->RrlDateText, "????");
    EXPECT_FALSE(frame->WasShown);
    frame->Destroy();
    // Destroy on a top-level window deletes it later, so pumping lets the deletion happen while
    // the scoped folders still exist.
    TestSupport::PumpEvents(20);
}

// The status texts are set during the update-UI pass, so every change to DBtype or DEMtype is
// followed by UpdateWindowUI. DBtype picks the register and its date text: 1 gives "BREVAN:
// SPECTRA (2024-02-29)" from RrlDateText. DEMtype 7 checks the fallback text.
TEST_F(MainFrameShell, StatusFieldsFollowTheRegisterAndTheElevationModel)
{
    m_frame->CdDateText = "2023-05-01";
    m_frame->RrlDateText = "2024-02-29";
    const wxString registers[] = {"BREVAN: Old-Style CD (2023-05-01)", "BREVAN: SPECTRA (2024-02-29)"};
    const wxString models[] = {"DEM: ITUR", "DEM: AusDEM", "DEM: SRTM", "DEM: Contours"};
    wxStatusBar* bar = m_frame->GetStatusBar();
    for (int dbType : {0, 1}) {
        for (int demType : {0, 1, 2, 3, 7}) {
            SCOPED_TRACE(wxString::Format("DBtype %d DEMtype %d", dbType, demType));
            m_frame->DBtype = dbType;
            m_frame->DEMtype = demType;
            // Recursing sends update-UI events to the frame's descendants as well, which includes
            // the status bar.
            m_frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
            EXPECT_EQ(bar->GetStatusText(1), registers[dbType]);
            // Only an edited preferences file gives a model outside the table.
            EXPECT_EQ(bar->GetStatusText(2), demType < 4 ? models[demType] : wxString("DEM: ?"));
        }
    }
    // Field 0 is the progress words' own.
    m_frame->SetStatus("Loading...");
    m_frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_EQ(bar->GetStatusText(0), "Loading...");
}

// With no dialog topic, F1 asks for section page + 4: page 0 gives 4 and page 6 gives 10. F1 also
// replaces the "Done." left in status field 0.
TEST_F(MainFrameShell, F1ShowsTheTopicOfThePageOrOfTheOpenDialog)
{
    m_frame->SetHelpController(&m_help);
    wxNotebook* notebook = Notebook();
    ASSERT_NE(notebook, nullptr);
    for (int page = 0; page < 7; ++page) {
        SCOPED_TRACE(page);
        m_help.Sections.clear();
        notebook->ChangeSelection(page);
        m_frame->SetStatus("Done.");
        EXPECT_FALSE(PressF1());
        // The section is requested after the key handler returns, so the test waits up to two
        // seconds for it.
        ASSERT_TRUE(WaitFor([&] { return !m_help.Sections.empty(); }, 2000));
        EXPECT_EQ(m_help.Sections, std::vector<int>{page + 4});
        // The old words are gone; a page whose EXECUTE is unavailable says why again.
        const wxString reason = page == MainFrame::DataSourcesPageIndex ? wxString() : m_frame->ExecuteReason(page);
        EXPECT_EQ(m_frame->GetStatusBar()->GetStatusText(0), reason);
    }

    const struct {
        const char* name;
        int helpTopic;
        int integer;
        std::vector<int> sections;
    } cases[] = {
        {"AMG entry dialog", 11, 0, {11}},
        {"emission decoder", 12, 0, {12}},
        {"path window", 14, 0, {14}},
        {"path window, command 1", 14, 1, {15}},
        {"path window, command 2", 14, 2, {16}},
        {"path window, command 3", 14, 3, {17}},
        {"path window, command 4", 14, 4, {18}},
        {"a topic of 0 or less means the page", 0, 3, {7}},
    };
    // Page 3 is selected so that the last case can be traced. Topic 0 ignores the integer 3 and
    // gives section 3 + 4 = 7.
    notebook->ChangeSelection(3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_help.Sections.clear();
        m_frame->HelpTopic = c.helpTopic;
        SendContextHelp(c.integer);
        EXPECT_EQ(m_help.Sections, c.sections);
    }
    // No case fell back to the contents page, and no case logged anything.
    EXPECT_EQ(m_help.ContentsShown, 0);
    EXPECT_TRUE(m_log.Messages().empty());
}

// 14 + 5 = 19 has no section, so the frame logs an error instead of asking for one, and the
// activity log records the quoted text. Page 5 maps to section 9; making 9 fail shows the -1
// fallback request. Page 5 stays selected, so the modifier cases expect 9 as well.
TEST_F(MainFrameShell, UnknownTopicFailingSectionAndKeysLetThrough)
{
    m_frame->SetHelpController(&m_help);

    // The path window's command 5 is beyond the help file's topics.
    m_frame->HelpTopic = 14;
    SendContextHelp(5);
    EXPECT_TRUE(m_help.Sections.empty());
    EXPECT_EQ(m_log.Errors(), std::vector<wxString>{"Unknown Help Topic 19"});
    EXPECT_TRUE(ActivityLog().Contains("\"Unknown Help Topic 19\""));

    // A section the help file lacks falls back to its index.
    m_log.Clear();
    m_frame->HelpTopic = -1;
    Notebook()->ChangeSelection(5);
    m_help.Failing = {9};
    EXPECT_FALSE(PressF1());
    ASSERT_TRUE(WaitFor([&] { return m_help.Sections.size() == 2; }, 2000));
    EXPECT_EQ(m_help.Sections, (std::vector<int>{9, -1}));
    m_help.Failing.clear();

    // Ctrl+F1 is View Help, taken before a GTK control makes it show its tooltip.
    m_help.Sections.clear();
    EXPECT_FALSE(PressF1(wxMOD_CONTROL));
    ASSERT_TRUE(WaitFor([&] { return !m_help.Sections.empty(); }, 2000));
    EXPECT_EQ(m_help.Sections, std::vector<int>{1});

    // Shift+F1, Alt+F1 and the like are F1: they were let through, and GTK showed nothing.
    for (const int modifiers : {int(wxMOD_SHIFT), int(wxMOD_ALT), int(wxMOD_ALT | wxMOD_SHIFT)}) {
        SCOPED_TRACE(modifiers);
        m_help.Sections.clear();
        EXPECT_FALSE(PressF1(modifiers));
        ASSERT_TRUE(WaitFor([&] { return !m_help.Sections.empty(); }, 2000));
        EXPECT_EQ(m_help.Sections, std::vector<int>{9});
    }

    // A disabled frame (a modal dialog or the path window is up) lets F1 through.
    m_help.Sections.clear();
    // While disabled the frame skips F1 with every modifier. Nothing reaches the controller even
    // after pumping, and nothing is logged.
    m_frame->Disable();
    EXPECT_TRUE(PressF1());
    EXPECT_TRUE(PressF1(wxMOD_CONTROL));
    EXPECT_TRUE(PressF1(wxMOD_SHIFT));
    m_frame->Enable();
    TestSupport::PumpEvents(50);
    EXPECT_TRUE(m_help.Sections.empty());
    EXPECT_TRUE(m_log.Messages().empty());

    // Without a help controller no help is shown, and nothing fails.
    m_frame->SetHelpController(nullptr);
    // The key is still taken (not skipped) with no controller, yet neither it nor the View Help
    // command logs anything.
    EXPECT_FALSE(PressF1());
    SendMenuCommand(wxID_HELP);
    TestSupport::PumpEvents(50);
    EXPECT_TRUE(m_log.Messages().empty());
}

// ProcessCommand returns true once the frame handles the id. View Help asks for section 1 and
// Licence for 2, each followed by -1 when that section fails. Either one clears the status text.
TEST_F(MainFrameShell, HelpMenuShowsTheMainAndLicenceSections)
{
    m_frame->SetHelpController(&m_help);
    const struct {
        const char* name;
        int id;
        std::set<int> failing;
        std::vector<int> sections;
    } cases[] = {
        {"View Help", wxID_HELP, {}, {1}},
        {"Licence", ID_LICENCE, {}, {2}},
        {"View Help, section missing", wxID_HELP, {1}, {1, -1}},
        {"Licence, section missing", ID_LICENCE, {2}, {2, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_help.Sections.clear();
        m_help.Failing = c.failing;
        m_frame->SetStatus("Done.");
        EXPECT_TRUE(m_frame->ProcessCommand(c.id));
        EXPECT_EQ(m_help.Sections, c.sections);
        EXPECT_EQ(m_frame->GetStatusBar()->GetStatusText(0), "");
    }
}

TEST_F(MainFrameShell, EveryWayIntoHelpSaysOnceThatThereIsNoHelpHere)
{
    // Only builds that cannot show help reach the checks. Each of the eight ways must produce
    // exactly one informational message and no file error.
    if (HelpController::CanShowHelp())
        GTEST_SKIP() << "this build shows CHM help";
    // Even with a help file beside the program: nothing here can show it.
    TempDir programFolder;
    // A file with the help file's name is placed beside the program's path, so that Initialize
    // finds one.
    TestSupport::WriteBytes(programFolder.File("Halvorix.chm"), "ITSF");
    HelpController help;
    help.Initialize(programFolder.File("Halvorix"));
    m_frame->SetHelpController(&help);
    const struct {
        const char* name;
        std::function<void()> ask;
    } ways[] = {
        {"F1", [&] { PressF1(); }},
        {"Shift+F1", [&] { PressF1(wxMOD_SHIFT); }},
        {"Alt+F1", [&] { PressF1(wxMOD_ALT); }},
        {"Ctrl+F1", [&] { PressF1(wxMOD_CONTROL); }},
        {"View Help", [&] { SendMenuCommand(wxID_HELP); }},
        {"Licence", [&] { SendMenuCommand(ID_LICENCE); }},
        {"F1 in the AMG entry dialog", [&] {
             m_frame->HelpTopic = 11;
             SendContextHelp(0);
         }},
        {"Help of the path window's options dialog", [&] {
             m_frame->HelpTopic = 14;
             SendContextHelp(3);
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        m_log.Clear();
        way.ask();
        TestSupport::PumpEvents(30);
        // Reset after each way so the two context-help ways do not leave a topic for the key ways
        // that follow.
        m_frame->HelpTopic = -1;
        // Several of them said "Error - File not found: .../Halvorix.chm".
        const std::vector<TestSupport::LoggedMessage> shown = m_log.Messages();
        ASSERT_EQ(shown.size(), 1u) << m_log.AllText();
        EXPECT_EQ(shown[0].level, wxLOG_Message);
        EXPECT_EQ(shown[0].text, "Help is not available on Linux.");
    }
    m_frame->SetHelpController(nullptr);
}

// wxTEST_DIALOG expects the command to open a modal AboutDialog. The lambda records whether it was
// a splash and who its parent is, then closes it with wxID_OK.
TEST_F(MainFrameShell, BothAboutItemsOpenTheAboutBoxNotASplash)
{
    for (const int id : {int(wxID_ABOUT), int(SystemMenuAboutId)}) {
        SCOPED_TRACE(id);
        m_frame->SetStatus("Done.");
        bool splash = true;
        wxWindow* parent = nullptr;
        wxTEST_DIALOG(SendMenuCommand(id), ExpectDialog<AboutDialog>([&](AboutDialog& about) {
                          splash = about.IsSplash();
                          parent = about.GetParent();
                          return wxID_OK;
                      }));
        EXPECT_FALSE(splash);
        EXPECT_EQ(parent, m_frame);
        EXPECT_EQ(m_frame->GetStatusBar()->GetStatusText(0), "");
    }
}

// With a notifier that shows the notice, no warning box appears. A warning falls back to a warning
// box when there is no notifier or it fails; information and error notices do not. Every case
// writes the quoted text as the last activity-log line.
TEST_F(MainFrameShell, NoticesGoToTheNotifierOrBecomeWarnings)
{
    // A folder name with "%" and "%s" in it must show as it stands.
    const wxString text = "File \"AUSDEM.BIN\" not found in specified folder.\n/data/100% %s dem";
    enum class Kind { None, Recording, Failing };
    const struct {
        const char* name;
        Kind notifier;
        int flags;
        bool warningBox;
    } cases[] = {
        {"notifier, warning", Kind::Recording, wxICON_WARNING, false},
        {"notifier, information", Kind::Recording, wxICON_INFORMATION, false},
        {"no notifier, warning", Kind::None, wxICON_WARNING, true},
        {"no notifier, information", Kind::None, wxICON_INFORMATION, false},
        {"no notifier, error", Kind::None, wxICON_ERROR, false},
        {"notifier that cannot show, warning", Kind::Failing, wxICON_WARNING, true},
        {"notifier that cannot show, information", Kind::Failing, wxICON_INFORMATION, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_log.Clear();
        // Starting from an empty log file, so the last line read afterwards comes from this case.
        TestSupport::WriteBytes(ComLog().GetFullPath(), "");
        NotifierRecord record;
        record.showFails = c.notifier == Kind::Failing;
        // Resetting first means the None cases really run without a notifier, rather than with the
        // previous case's.
        m_frame->Notifier.reset();
        if (c.notifier != Kind::None)
            m_frame->Notifier = std::make_unique<RecordingNotifier>(record);

        // The timeout of 5 seconds is passed unchanged to the notifier, as the record checks below
        // show.
        m_frame->DoNotify(text, c.flags, 5);

        if (c.notifier == Kind::None) {
            EXPECT_TRUE(record.shown.empty());
        }
        else {
            ASSERT_EQ(record.shown.size(), 1u);
            EXPECT_EQ(record.shown[0].text, text);
            EXPECT_EQ(record.shown[0].flags, c.flags);
            EXPECT_EQ(record.shown[0].timeoutSeconds, 5);
        }
        EXPECT_EQ(Shown(wxLOG_Warning), c.warningBox ? std::vector<wxString>{text} : std::vector<wxString>{});
        EXPECT_EQ(m_log.Messages().size(), c.warningBox ? 1u : 0u);
        EXPECT_TRUE(LastLogLine().EndsWith("," + ComLog::QuoteMessage(text))) << LastLogLine();
    }
}

// An empty field fails the numeric validator. The toolkit's transfer then returns before reaching
// the second field, so b keeps 2 instead of 5.5.
TEST(ValidatorTransfer, TheToolkitsTransferStopsAtTheFirstFailingField)
{
    ThreeFields fields;
    fields.first->ChangeValue("");
    fields.second->ChangeValue("5.5");
    // Without the frame's own transfer the edit of the second field is lost.
    EXPECT_FALSE(fields.Panel().TransferDataFromWindow());
    EXPECT_EQ(fields.b, 2);
}

// Reading back visits all three fields. Only the empty first one is listed in Failed and keeps its
// member (a stays 1), while b and c take 5.5 and -0.25.
TEST(ValidatorTransfer, EveryFieldIsVisitedAndOnlyTheFailingOneKeepsItsValue)
{
    ThreeFields fields;
    ASSERT_TRUE(TransferAllToWindow(fields.Panel()));
    EXPECT_EQ(fields.third->GetValue(), "3");

    fields.first->ChangeValue("");
    fields.second->ChangeValue("5.5");
    fields.third->ChangeValue("-0.25");
    const ValidatorTransferResult result = TransferAllFromWindow(fields.Panel());
    EXPECT_FALSE(result);
    EXPECT_EQ(result.Failed, std::vector<wxWindow*>{fields.first});
    EXPECT_EQ(fields.a, 1);
    EXPECT_EQ(fields.b, 5.5);
    EXPECT_EQ(fields.c, -0.25);

    // Back to the window: the empty field shows its member again.
    EXPECT_TRUE(TransferAllToWindow(fields.Panel()));
    EXPECT_EQ(fields.first->GetValue(), "1");
}

TEST_F(MainFrameShell, TransfersReachTheFieldsOfEveryPageAndShowingFillsThem)
{
    wxNotebook* notebook = Notebook();
    ASSERT_NE(notebook, nullptr);
    // Validated fields on pages 1 and 4, bound to frame members. Being children of the pages, they
    // go when the frame does.
    auto* lofreq = new wxTextCtrl(notebook->GetPage(1), wxID_ANY, "", wxDefaultPosition, wxDefaultSize, 0,
                                  wxFloatingPointValidator<double>(6, &m_frame->Lofreq, wxNUM_VAL_NO_TRAILING_ZEROES));
    auto* ant = new wxTextCtrl(notebook->GetPage(4), wxID_ANY, "", wxDefaultPosition, wxDefaultSize, 0,
                               wxFloatingPointValidator<double>(6, &m_frame->Ant, wxNUM_VAL_NO_TRAILING_ZEROES));

    // Showing the frame moves the members into the controls.
    m_frame->Hide();
    m_frame->WasShown = false;
    m_frame->Show();
    EXPECT_TRUE(m_frame->WasShown);
    EXPECT_EQ(lofreq->GetValue(), "3625");
    EXPECT_EQ(ant->GetValue(), "2");

    lofreq->ChangeValue("");
    ant->ChangeValue("10.5");
    // The frame's transfer returns false because of the empty field. It still stores 10.5 in Ant
    // from another page, while Lofreq keeps 3625.
    EXPECT_FALSE(m_frame->TransferDataFromWindow());
    EXPECT_EQ(m_frame->Lofreq, 3625);
    EXPECT_EQ(m_frame->Ant, 10.5);
}

TEST_F(MainFrameShell, QuitClosesWithTheEndLineAndClosesTheNotifier)
{
    NotifierRecord record;
    m_frame->Notifier = std::make_unique<RecordingNotifier>(record);
    auto* quit = wxDynamicCast(m_frame->FindWindow(wxID_CANCEL), wxButton);
    ASSERT_NE(quit, nullptr);
    wxCommandEvent click(wxEVT_BUTTON, wxID_CANCEL);
    click.SetEventObject(quit);
    // Clicking QUIT closes the frame; the notifier is closed once and the end line is written last
    // to the activity log.
    quit->GetEventHandler()->ProcessEvent(click);
    // The close destroyed the frame.
    m_frame = nullptr;
    EXPECT_EQ(record.closed, 1);
    EXPECT_TRUE(LastLogLine().EndsWith(",\"Halvorix version 2.7- END PROGRAM\"")) << LastLogLine();
}
