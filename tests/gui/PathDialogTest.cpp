// The path window under the virtual display, with a frame standing in for the main
// window: the modal cycle (the main window hidden, then shown, enabled and focused again;
// one window and event loop for every show), the curvature choice, the three exports with
// scripted choosers, the view options copied in and out, the help it forwards, and its
// preferences and size in a preferences file of the test's own.
#include "pathwindow/PathDialog.h"

#include "base/ComLog.h"
#include "base/Maths.h"
#include "base/Platform.h"
#include "base/PreferencesFile.h"
#include "DialogDriving.h"
#include "FailingAllocations.h"
#include "GuiTestSupport.h"
#include "pathwindow/OptionsDlg.h"
#include "pathwindow/PathWindowText.h"
#include "TerrainFixtures.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/statusbr.h>
#include <wx/utils.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using DialogDriving::ModalScript;
using TestSupport::CapturingLog;
using TestSupport::ExpectDialog;
using TestSupport::FailingAllocations;
using TestSupport::FileChoice;
using TestSupport::PumpEvents;
using TestSupport::TempDir;
using TestSupport::WaitFor;

namespace {

const wxColour Beam(10, 20, 30);

// The path window with its kept event loop visible to the test.
class ProbePathDialog : public PathDialog {
public:
    using PathDialog::PathDialog;
    const wxGUIEventLoop* Loop() const { return EventLoop; }
};

// Stands in for the main window: a status bar, a button that can take the focus, and the
// help numbers it is sent. Painted once the X server has mapped it.
class MainStandIn : public DialogDriving::HelpCountingFrame {
public:
    explicit MainStandIn(long style) : HelpCountingFrame(style)
    {
        CreateStatusBar();
        auto* panel = new wxPanel(this);
        new wxButton(panel, wxID_ANY, "EXECUTE");
        panel->Bind(wxEVT_PAINT, [this, panel](wxPaintEvent&) {
            wxPaintDC dc(panel);
            Painted = true;
        });
    }
    bool Painted = false;
};

wxString ActivityLog()
{
    return wxString::FromUTF8(TestSupport::ReadBytes(ComLog().GetFullPath()));
}

wxString PreferencesText()
{
    return wxString::FromUTF8(TestSupport::ReadBytes(PreferencesFile::GetPath()));
}

void WritePreferences(const std::string& text)
{
    Platform::MakeFolderWithParents(Platform::GetUserDataFolder());
    TestSupport::WriteBytes(PreferencesFile::GetPath(), text);
}

// The pixels of two images of the same size are the same.
bool SamePixels(const wxImage& a, const wxImage& b)
{
    return a.IsOk() && b.IsOk() && a.GetSize() == b.GetSize()
        && std::memcmp(a.GetData(), b.GetData(), static_cast<size_t>(a.GetWidth()) * a.GetHeight() * 3) == 0;
}

class PathDialogTest : public testing::Test {
protected:
    // Three points due north over flat SRTM ground at 123 m, ends at 10 m and 20 m.
    static void SetUpTestSuite()
    {
        s_tiles = new TempDir;
        TerrainFixtures::WriteTile(s_tiles->Path(), "S34E151", TerrainFixtures::CoarseTileSide,
                                   TerrainFixtures::LinearField{123.0, 0.0, 0.0});
        // No ITU-R maps or AusDEM library beside the test program: their messages are not
        // under test.
        wxLogNull quiet;
        s_profile = new PathProfile;
        ASSERT_TRUE(s_profile->SetSRTMFolder(s_tiles->Path()));
        s_profile->SetStep(0.5);
        s_profile->CalcProfile(-33.5, 151.5, DemKind::SRTM, -33.49, 151.5, 10.0, 20.0);
        ASSERT_EQ(s_profile->size(), 3u);
        s_empty = new PathProfile;
    }
    static void TearDownTestSuite()
    {
        delete s_empty;
        delete s_profile;
        delete s_tiles;
    }

    explicit PathDialogTest(long mainStyle = wxDEFAULT_FRAME_STYLE)
    {
        TestSupport::RegisterImageHandlers();
        m_main = new MainStandIn(mainStyle);
        m_main->Show();
        // Hidden by the path window at once, before the X server reports the map, the
        // toolkit would take the late report for a show.
        EXPECT_TRUE(WaitFor([&] { return m_main->Painted; }, 5000));
    }
    ~PathDialogTest() override
    {
        if (m_window)
            m_window->Destroy();
        m_main->Destroy();
        PumpEvents(20);
    }

    // The window as the path action fills it before a show.
    ProbePathDialog& Make()
    {
        m_window = new ProbePathDialog(m_main, wxID_ANY, "Path Profile");
        m_windowPainted = false;
        m_window->GetPlotPanel()->Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
            m_windowPainted = true;
            event.Skip();
        });
        m_window->Notifier = &m_notifier;
        m_window->Profile = s_profile;
        m_window->LastPath = m_out.Path();
        m_window->P1Lat = -33.5;
        m_window->P1Lon = 151.5;
        m_window->P1Ant = 10;
        m_window->P1Name = "Alpha";
        m_window->P2Lat = -33.49;
        m_window->P2Lon = 151.5;
        m_window->P2Ant = 5;
        m_window->FreqGHz = 6.7;
        m_window->DEMtype = DemKind::SRTM;
        return *m_window;
    }

    // Shows the window modally, runs the steps once it is on screen, then closes it.
    void WhileShown(std::vector<ModalScript::Step> steps)
    {
        steps.insert(steps.begin(), [&] { return m_windowPainted; });
        steps.push_back([&] {
            m_window->Close();
            return true;
        });
        ModalScript script(*m_window, std::move(steps));
        EXPECT_EQ(m_window->ShowModal(), wxID_OK);
        EXPECT_TRUE(script.Finished());
    }

    static TempDir* s_tiles;
    static PathProfile* s_profile;
    static PathProfile* s_empty;

    TestSupport::ScopedUserDataFolder m_data;
    CapturingLog m_log;
    TempDir m_out;
    TestSupport::NotifierRecord m_notices;
    TestSupport::RecordingNotifier m_notifier{m_notices};
    MainStandIn* m_main = nullptr;
    ProbePathDialog* m_window = nullptr;
    // The window's picture has been painted: the X server has mapped the window.
    bool m_windowPainted = false;
};

TempDir* PathDialogTest::s_tiles = nullptr;
PathProfile* PathDialogTest::s_profile = nullptr;
PathProfile* PathDialogTest::s_empty = nullptr;

// The path window beside a main window without a resize border, as the program's is: a
// window manager gives such a frame less decoration than the path window's, and the
// toolkit guesses the path window's from it until the true ones arrive.
class PathDialogWindowManagerTest : public PathDialogTest {
protected:
    PathDialogWindowManagerTest()
        : PathDialogTest(wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxCLOSE_BOX | wxCLIP_CHILDREN)
    {
    }
};

// The display as the X server sees it: whether a window manager runs, and the size of
// this process's frame on screen, decorations included.
class XScreen {
public:
    XScreen() : m_display(XOpenDisplay(nullptr)) {}
    ~XScreen()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    XScreen(const XScreen&) = delete;
    XScreen& operator=(const XScreen&) = delete;

    bool WindowManagerRuns() const
    {
        return m_display
            && Cardinals(DefaultRootWindow(m_display), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).size() == 1;
    }

    // The size on screen of this process's viewable window whose title begins with
    // title: its own size plus the window manager's frame (_NET_FRAME_EXTENTS: left,
    // right, top, bottom). None while there is no such window, or while a window manager
    // runs and has not framed it yet.
    std::optional<wxSize> FramedSize(const wxString& title) const
    {
        if (!m_display)
            return std::nullopt;
        const Window window = Find(DefaultRootWindow(m_display), title);
        XWindowAttributes attributes;
        if (!window || !XGetWindowAttributes(m_display, window, &attributes))
            return std::nullopt;
        const std::vector<long> extents = Cardinals(window, "_NET_FRAME_EXTENTS", XA_CARDINAL);
        if (extents.size() != 4)
            return WindowManagerRuns() ? std::nullopt : std::optional<wxSize>(wxSize(attributes.width, attributes.height));
        return wxSize(attributes.width + static_cast<int>(extents[0] + extents[1]),
                      attributes.height + static_cast<int>(extents[2] + extents[3]));
    }

private:
    std::vector<long> Cardinals(Window window, const char* name, Atom type) const
    {
        std::vector<long> values;
        Atom actual = 0;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(m_display, window, XInternAtom(m_display, name, False), 0, 16, False, type, &actual,
                               &format, &items, &after, &data) == Success && data) {
            if (format == 32)
                values.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + items);
            XFree(data);
        }
        return values;
    }

    // The viewable window of this process under parent (a window manager puts its frame
    // between the root and the program's window) whose title begins with title.
    Window Find(Window parent, const wxString& title) const
    {
        Window root = 0;
        Window up = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(m_display, parent, &root, &up, &children, &count))
            return 0;
        Window found = 0;
        for (unsigned i = 0; i < count && !found; ++i) {
            XWindowAttributes attributes;
            if (!XGetWindowAttributes(m_display, children[i], &attributes) || attributes.map_state != IsViewable)
                continue;
            char* name = nullptr;
            const std::vector<long> pid = Cardinals(children[i], "_NET_WM_PID", XA_CARDINAL);
            if (pid.size() == 1 && pid[0] == static_cast<long>(getpid()) && XFetchName(m_display, children[i], &name)
                && name) {
                if (wxString::FromUTF8(name).StartsWith(title))
                    found = children[i];
            }
            if (name)
                XFree(name);
            if (!found)
                found = Find(children[i], title);
        }
        if (children)
            XFree(children);
        return found;
    }

    Display* m_display;
};

} // namespace

TEST(PathDialogIds, AllocatedConsecutivelyInTableOrder)
{
    // The event table binds the curvature ids as one range; the others keep the order in
    // which the window has always drawn them.
    const wxWindowID ids[] = {
        ID_PATH_STATUSBAR,  ID_SAVE_IMAGE_BUTTON, ID_SAVE_CSV_BUTTON,  ID_SAVE_GIS_BUTTON,  ID_RADIO_CURVATURE_0,
        ID_RADIO_CURVATURE_1, ID_RADIO_CURVATURE_2, ID_SAVE_IMAGE_MENU, ID_SAVE_CSV_MENU,   ID_SAVE_GIS_MENU,
        ID_SAVE_PREFERENCES, ID_LOAD_PREFERENCES, ID_DEFAULT_FONTS,    ID_DEFAULT_COLOURS, ID_OPTIONS,
    };
    ASSERT_EQ(std::size(ids), 15u);
    for (size_t i = 1; i < std::size(ids); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(ids[i], ids[i - 1] + 1);
    }
    EXPECT_GT(ids[0], wxID_NONE);
}

TEST_F(PathDialogTest, TheExportButtonsShareOneWidthThatShowsEveryLabel)
{
    ProbePathDialog& window = Make();
    const wxWindowID ids[] = {ID_SAVE_IMAGE_BUTTON, ID_SAVE_CSV_BUTTON, ID_SAVE_GIS_BUTTON};
    const int width = window.FindWindow(ids[0])->GetSize().GetWidth();
    EXPECT_GE(width, 90);
    for (wxWindowID id : ids) {
        wxWindow* button = window.FindWindow(id);
        SCOPED_TRACE(button->GetLabel());
        EXPECT_EQ(button->GetSize().GetWidth(), width);
        EXPECT_GE(button->GetSize().GetWidth(), button->GetBestSize().GetWidth());
    }
}

TEST_F(PathDialogTest, ModalCycleHidesTheMainWindowAndGivesItBack)
{
    // The activity log's folder, where the size is kept.
    Platform::MakeFolderWithParents(Platform::GetUserDataFolder());
    ProbePathDialog& window = Make();
    const wxGUIEventLoop* firstLoop = nullptr;
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        bool mainShown = true;
        bool modal = false;
        wxString caption;
        // Closed from a timer once up, as the close box does it.
        m_windowPainted = false;
        ModalScript script(window, {[&] { return m_windowPainted; }, [&] {
            mainShown = m_main->IsShown();
            modal = window.IsModal();
            caption = window.GetTitle();
            // Shown again by the close: painted once mapped.
            m_main->Painted = false;
            window.Close();
            return true;
        }});
        EXPECT_EQ(window.ShowModal(), wxID_OK);
        EXPECT_TRUE(script.Finished());
        EXPECT_FALSE(mainShown);
        EXPECT_TRUE(modal);
        EXPECT_EQ(caption, PathWindowText::Caption("Path Profile", window.GetPlotPanel()->GetMaxX() + 1,
                                                   window.GetPlotPanel()->GetMaxY() + 1));
        if (run == 1) {
            EXPECT_EQ(caption, "Path Profile (640,500) ") << "the layout's size";
        }

        EXPECT_TRUE(m_main->IsShown());
        EXPECT_TRUE(m_main->IsEnabled());
        EXPECT_TRUE(WaitFor([&] { return m_main->Painted; }, 5000));
        EXPECT_TRUE(WaitFor([&] {
            wxWindow* focus = wxWindow::FindFocus();
            return focus && wxGetTopLevelParent(focus) == m_main;
        }, 5000));
        EXPECT_FALSE(window.IsShown());
        EXPECT_FALSE(window.IsModal());
        EXPECT_FALSE(window.IsBeingDeleted());
        if (run == 1)
            firstLoop = window.Loop();
        EXPECT_NE(window.Loop(), nullptr);
        EXPECT_EQ(window.Loop(), firstLoop);

        std::unique_ptr<wxFileConfig> stored = PreferencesFile::Open();
        EXPECT_EQ(stored->Read("Profile/WinMax", "missing"), "0");
        EXPECT_EQ(stored->ReadLong("Profile/XWin", -1), window.GetSize().GetWidth());
        EXPECT_EQ(stored->ReadLong("Profile/YWin", -1), window.GetSize().GetHeight());
    }
    // The ends and the loss of the show.
    EXPECT_EQ(window.Subtitle, "From: Alpha (-33.5 N, 151.5 E)  -  To: (-33.49 N, 151.5 E)");
    EXPECT_EQ(window.Title, "Path Profile");
    EXPECT_GT(window.PathLoss, 100);
    EXPECT_EQ(window.FreeSpaceLoss, s_profile->Loss().Lbfsg);
    EXPECT_EQ(s_profile->Loss().htg, 10);
    EXPECT_EQ(s_profile->Loss().hrg, 5);
}

TEST_F(PathDialogTest, TheLossIsComputedAt4GHzWhenNoneIsAsked)
{
    ProbePathDialog& window = Make();
    window.FreqGHz = -1;
    WhileShown({});
    const double at4GHz = window.FreeSpaceLoss;
    window.FreqGHz = 4;
    WhileShown({});
    EXPECT_EQ(window.FreeSpaceLoss, at4GHz);
    EXPECT_EQ(window.GetPlotPanel()->FreqGHz, 4) << "the picture shows the loss";
    window.FreqGHz = 8;
    WhileShown({});
    EXPECT_GT(window.FreeSpaceLoss, at4GHz + 5);
}

TEST_F(PathDialogTest, ACurvatureChangeResetsTheLimitAndRedraws)
{
    ProbePathDialog& window = Make();
    WhileShown({[&] {
        window.AltitudeLimit = 5000;
        window.Redraw();
        EXPECT_EQ(window.GetPlotPanel()->GetScales().AltitudeMax, 5000);
        for (CurvatureMode mode : {CurvatureMode::FourThirds, CurvatureMode::EarthRadius, CurvatureMode::Flat}) {
            SCOPED_TRACE(static_cast<int>(mode));
            window.AltitudeLimit = 5000;
            DialogDriving::ChooseRadio(window, window.GetCurvatureButton(mode)->GetId());
            EXPECT_EQ(window.Curvature, mode);
            EXPECT_EQ(window.AltitudeLimit, 0);
            // Drawn again: the picture's scales follow the new earth and the automatic top.
            const ProfileScales& scales = window.GetPlotPanel()->GetScales();
            EXPECT_EQ(scales.Curvature, mode);
            EXPECT_EQ(scales.AltitudeMax, scales.RoundedTop);
            EXPECT_LT(scales.AltitudeMax, 5000);
            EXPECT_EQ(window.GetTitle(), "Path Profile (640,500) ");
        }
        return true;
    }});
}

TEST_F(PathDialogTest, AResizeRedrawsAtTheNewSize)
{
    ProbePathDialog& window = Make();
    m_main->SetStatusText("Calculating...");
    WhileShown({
        [&] {
            window.SetSize(window.GetSize() + wxSize(100, 60));
            return true;
        },
        [&] { return window.GetTitle() == "Path Profile (740,560) "; },
        [&] {
            EXPECT_EQ(m_main->GetStatusBar()->GetStatusText(), "") << "a redraw clears the main window's status";
            EXPECT_EQ(window.GetPlotPanel()->GetMaxY(), 559);
            return true;
        },
    });
}

TEST_F(PathDialogTest, TheImageExportWritesThePicture)
{
    ProbePathDialog& window = Make();
    TestSupport::Offer offer;
    TempDir chosen;
    const wxString path = chosen.File("pic.png");
    WhileShown({[&] {
        wxTEST_DIALOG(window.ProcessCommand(ID_SAVE_IMAGE_MENU), FileChoice(path, &offer));
        return true;
    }});
    EXPECT_EQ(offer.title, "Save Image As ...");
    EXPECT_EQ(offer.name, "PathProfile-SRTM-From-Alpha(-33_5N,151_5E)-To-(-33_49N,151_5E).png");
    EXPECT_EQ(offer.folder, m_out.Path());
    EXPECT_EQ(window.LastPath, chosen.Path()) << "the next chooser opens where this one ended";
    EXPECT_EQ(TestSupport::ReadBytes(path).substr(0, 4), "\x89PNG");
    // Lossless: the very picture of the panel, which saves it as a bitmap too.
    ASSERT_TRUE(window.GetPlotPanel()->SaveImage(chosen.File("reference.bmp")));
    const wxImage saved(path);
    EXPECT_EQ(saved.GetSize(), wxSize(640, 500));
    EXPECT_TRUE(SamePixels(saved, wxImage(chosen.File("reference.bmp"))));
    EXPECT_TRUE(m_log.Errors().empty()) << m_log.AllText();
}

TEST_F(PathDialogTest, EachImageTypeWritesItsFormatUnderATypedName)
{
    ProbePathDialog& window = Make();
    const struct {
        int type;
        const char* written;
        std::string start;
    } cases[] = {
        {0, "shot.png", "\x89PNG"},
        {1, "shot.jpg", "\xFF\xD8\xFF"},
        {2, "shot.bmp", "BM"},
        {3, "shot.tif", "II*"},
        {4, "shot.tga", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        WhileShown({[&] {
            wxTEST_DIALOG(window.ProcessCommand(ID_SAVE_IMAGE_MENU),
                          FileChoice(m_out.File("shot"), nullptr, wxID_OK, c.type));
            return true;
        }});
        const std::string bytes = TestSupport::ReadBytes(m_out.File(c.written));
        EXPECT_FALSE(bytes.empty());
        EXPECT_EQ(bytes.substr(0, c.start.size()), c.start);
    }
    EXPECT_FALSE(TestSupport::Exists(m_out.File("shot")));
    EXPECT_TRUE(m_log.Errors().empty()) << m_log.AllText();
}

TEST_F(PathDialogTest, AnImageNameOutsideTheFormatsGetsTheTypesExtension)
{
    ProbePathDialog& window = Make();
    const wxString chosen = m_out.File("x.jpeg");
    const wxString written = m_out.File("x.jpeg.png");
    const struct {
        const char* name;
        int answer;
        const char* expectedFile; // the file holding the new picture; nullptr: none written
    } cases[] = {
        {"Don't Save keeps the file", wxID_NO, nullptr},
        {"RENAME writes a numbered file", wxID_HELP, "x.jpeg(1).png"},
        {"OVERWRITE replaces it", wxID_YES, "x.jpeg.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::WriteBytes(written, "old picture");
        TestSupport::SeenBox seen;
        WhileShown({[&] {
            // Don't Save opens the chooser again, which is then cancelled.
            if (c.answer == wxID_NO) {
                wxTEST_DIALOG(DialogDriving::PushButton(window, ID_SAVE_IMAGE_BUTTON), FileChoice(chosen),
                              TestSupport::ExpectMessageBox(c.answer, seen), FileChoice("", nullptr, wxID_CANCEL));
            } else {
                wxTEST_DIALOG(DialogDriving::PushButton(window, ID_SAVE_IMAGE_BUTTON), FileChoice(chosen),
                              TestSupport::ExpectMessageBox(c.answer, seen));
            }
            return true;
        }});
        EXPECT_NE(seen.message.find(written), wxString::npos) << seen.message;
        EXPECT_FALSE(TestSupport::Exists(chosen));
        if (!c.expectedFile) {
            EXPECT_EQ(TestSupport::ReadBytes(written), "old picture");
            EXPECT_FALSE(TestSupport::Exists(m_out.File("x.jpeg(1).png")));
        } else {
            EXPECT_EQ(TestSupport::ReadBytes(m_out.File(c.expectedFile)).substr(0, 4), "\x89PNG");
        }
    }
    // No question for a file that is not there yet.
    wxRemoveFile(written);
    WhileShown({[&] {
        wxTEST_DIALOG(window.ProcessCommand(ID_SAVE_IMAGE_MENU), FileChoice(chosen));
        return true;
    }});
    EXPECT_EQ(TestSupport::ReadBytes(written).substr(0, 4), "\x89PNG");
}

TEST_F(PathDialogTest, AFailedImageSaveIsReported)
{
    ProbePathDialog& window = Make();
    // A folder standing where the picture should go: the chooser's write check passes on
    // its parent, the picture cannot be written.
    const wxString chosen = m_out.File("shot.gif");
    ASSERT_TRUE(wxFileName::Mkdir(chosen + ".png"));
    WhileShown({[&] {
        wxTEST_DIALOG(window.ProcessCommand(ID_SAVE_IMAGE_MENU), FileChoice(chosen));
        return true;
    }});
    const std::vector<wxString> errors = m_log.Errors();
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.back(), "Error saving image to file: " + chosen + ".png");
    EXPECT_NE(ActivityLog().find("Error saving image to file: "), wxString::npos);
}

TEST_F(PathDialogTest, TheProfileExportsWriteCSVAndAMapInTheBeamColour)
{
    ProbePathDialog& window = Make();
    window.ColourBeam = Beam;
    TestSupport::Offer csvOffer;
    TestSupport::Offer gisOffer;
    const wxString csv = m_out.File("profile.csv");
    const wxString map = m_out.File("profile.maplist");
    WhileShown({[&] {
        wxTEST_DIALOG(DialogDriving::PushButton(window, ID_SAVE_CSV_BUTTON), FileChoice(csv, &csvOffer));
        wxTEST_DIALOG(window.ProcessCommand(ID_SAVE_GIS_MENU), FileChoice(map, &gisOffer));
        return true;
    }});
    const wxString name = "PathProfile-SRTM-From-Alpha(-33_5N,151_5E)-To-(-33_49N,151_5E)";
    for (const TestSupport::Offer* offer : {&csvOffer, &gisOffer})
        EXPECT_EQ(offer->title, "Select Path Profile Output File Name...");
    // Each proposal carries its export's extension.
    EXPECT_EQ(csvOffer.name, name + ".csv");
    EXPECT_EQ(gisOffer.name, name + ".maplist");
    const std::string csvBytes = TestSupport::ReadBytes(csv);
    EXPECT_EQ(csvBytes.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(csvBytes.find("\"Distance(km)\",\"Height(m)\",\"Path Profile Between"), 3u) << csvBytes;
    EXPECT_EQ(csvBytes.find("Type"), std::string::npos) << "without the zone column";
    const std::string mapBytes = TestSupport::ReadBytes(map);
    EXPECT_EQ(mapBytes.find("\xEF\xBB\xBF//\"Path Profile Between Alpha"), 0u) << mapBytes;
    EXPECT_NE(mapBytes.find("C,255,0,0\r\n-33.5,151.5,10,\"Alpha\""), std::string::npos) << mapBytes;
    EXPECT_NE(mapBytes.find("C,10,20,30\r\nW\r\n-33.5,151.5,10\r\n"), std::string::npos) << mapBytes;
}

#ifdef HALVORIX_FAILING_ALLOCATIONS
// Memory that ran out in an export ended the program, and the writer it left gave its cut
// file the chosen name. The window now says so, naming the file, which keeps its earlier
// bytes, and the next export writes it whole. The allocation refused is one of the large
// ones of the GIS export of a long profile (the small ones of the windows redrawn
// meanwhile would fail in the toolkit's handlers): first, middle or last.
TEST_F(PathDialogTest, MemoryThatRunsOutInAnExportKeepsTheEarlierFile)
{
    PathProfile longProfile;
    {
        wxLogNull quiet;
        ASSERT_TRUE(longProfile.SetSRTMFolder(s_tiles->Path()));
        longProfile.SetStep(0.01);
        longProfile.CalcProfile(-33.5, 151.5, DemKind::SRTM, -33.9, 151.5, 10.0, 20.0);
    }
    ProbePathDialog& window = Make();
    window.Profile = &longProfile;
    const wxString map = m_out.File("profile.maplist");
    const FailingAllocations::Counted counted = FailingAllocations::Counted::ThisThread;
    const std::string earlier = "the user's earlier file";
    // Exports the map over the earlier file, whose question is answered just before the
    // export; allocations are refused from there as arm says.
    const auto exportMap = [&](const FailingAllocations::Arm& arm) {
        TestSupport::WriteBytes(map, earlier);
        m_log.Clear();
        WhileShown({[&] {
            wxTEST_DIALOG(window.ProcessCommand(ID_SAVE_GIS_MENU), FileChoice(map), TestSupport::OverwriteThen(arm));
            return true;
        }});
    };
    const long allocations = FailingAllocations::CountIn(exportMap, counted, FailingAllocations::LargeBlock);
    ASSERT_GE(allocations, 1);
    const std::string whole = TestSupport::ReadBytes(map);
    FailingAllocations::RefuseInTurn(exportMap, allocations, counted, FailingAllocations::LargeBlock, [&](long) {
        EXPECT_EQ(m_log.Errors(), std::vector<wxString>{"Error - Out of memory: the export needed more memory than "
                                                        "this computer had free and was stopped.\n" +
                                                        map + "\nThe earlier file was left as it was."});
        EXPECT_EQ(TestSupport::ReadBytes(map), earlier);
        EXPECT_EQ(TestSupport::FileNamesIn(m_out.Path()), std::vector<wxString>{"profile.maplist"});
    });
    exportMap([] {});
    EXPECT_TRUE(m_log.Errors().empty()) << m_log.AllText();
    EXPECT_EQ(TestSupport::ReadBytes(map), whole);
    window.Profile = s_profile;
}
#endif

TEST_F(PathDialogTest, TheGISExportWritesTheChosenFormat)
{
    ProbePathDialog& window = Make();
    const struct {
        int type;
        const char* written;
        const char* fragment;
    } cases[] = {
        {0, "route.maplist", "//\"Path Profile Between Alpha"},
        // KML chosen kept ".maplist" and wrote a maplist.
        {4, "route.kml", "<kml"},
        {5, "route.json", "\"FeatureCollection\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        WhileShown({[&] {
            wxTEST_DIALOG(window.ProcessCommand(ID_SAVE_GIS_MENU), FileChoice(m_out.File("route"), nullptr, wxID_OK, c.type));
            return true;
        }});
        EXPECT_NE(TestSupport::ReadBytes(m_out.File(c.written)).find(c.fragment), std::string::npos);
    }
    EXPECT_FALSE(TestSupport::Exists(m_out.File("route")));
}

TEST_F(PathDialogTest, AnEmptyProfileOpensNoChooser)
{
    ProbePathDialog& window = Make();
    for (PathProfile* profile : {s_empty, static_cast<PathProfile*>(nullptr)}) {
        window.Profile = profile;
        WhileShown({[&] {
            // Any dialog shown now fails the test.
            TestSupport::GTestDialogHook hook(__FILE__, __LINE__, __func__);
            DialogDriving::PushButton(window, ID_SAVE_CSV_BUTTON);
            DialogDriving::PushButton(window, ID_SAVE_GIS_BUTTON);
            window.ProcessCommand(ID_SAVE_CSV_MENU);
            window.ProcessCommand(ID_SAVE_GIS_MENU);
            return true;
        }});
    }
    EXPECT_TRUE(TestSupport::FileNamesIn(m_out.Path()).empty());
}

TEST_F(PathDialogTest, OptionsOkAppliesFontsFactorsAndColours)
{
    ProbePathDialog& window = Make();
    window.OptionsPage = 1;
    const wxFont chosen(wxFontInfo(wxSize(0, 30)).Family(wxFONTFAMILY_ROMAN).FaceName("DejaVu Serif"));
    const wxColour terrain(1, 2, 3);
    const wxColour top(200, 210, 220);
    int redrawnTitleHeight = 0;
    WhileShown({[&] {
        wxTEST_DIALOG(window.ProcessCommand(ID_OPTIONS), ExpectDialog<OptionsDlg>([&](OptionsDlg& dialog) {
                          // Copied in, and opened at the page of the last OK.
                          EXPECT_EQ(dialog.GetTitle(), "Path Profile View Options");
                          EXPECT_EQ(dialog.GetNotebook()->GetSelection(), 1);
                          EXPECT_EQ(dialog.Subtitle, window.Subtitle);
                          EXPECT_EQ(dialog.ColourTerrain, window.ColourTerrain);
                          EXPECT_EQ(dialog.FontAxis, window.FontAxis);
                          dialog.GetNotebook()->ChangeSelection(2);
                          dialog.Subtitle = "Link 7";
                          dialog.AltitudeLimit = 3000;
                          dialog.AltitudeLimitChanged = true;
                          dialog.BackType = BackgroundType::Gradient;
                          dialog.BackTop = top;
                          dialog.FontTitle = chosen;
                          dialog.FontsChanged = true;
                          dialog.ColourTerrain = terrain;
                          return wxID_OK;
                      }));
        return true;
    }, [&] {
        // A redraw scales every font to the picture again.
        wxCommandEvent redraw(wxEVT_MENU, wxID_REFRESH);
        window.ProcessWindowEvent(redraw);
        redrawnTitleHeight = window.FontTitle.GetPixelSize().GetHeight();
        return true;
    }});
    const double height = window.GetPlotPanel()->GetMaxY();
    EXPECT_EQ(window.OptionsPage, 2);
    EXPECT_EQ(window.Subtitle, "Link 7");
    EXPECT_EQ(window.AltitudeLimit, 3000);
    EXPECT_EQ(window.BackType, BackgroundType::Gradient);
    EXPECT_EQ(window.BackTop, top);
    EXPECT_EQ(window.ColourTerrain, terrain);
    EXPECT_EQ(window.FontTitle.GetFaceName(), "DejaVu Serif");
    // The chosen size keeps its proportion to the picture: pixel height x 50 / MaxY.
    EXPECT_DOUBLE_EQ(window.FactorTitle, 30 * 50 / height);
    EXPECT_DOUBLE_EQ(window.FactorAxis, window.FontAxis.GetPixelSize().GetHeight() * 50 / height);
    // So the size chosen is the size drawn, also after the picture is scaled again.
    EXPECT_EQ(redrawnTitleHeight, 30);
    // Drawn with them.
    EXPECT_EQ(window.GetPlotPanel()->ColourTerrain, terrain);
    EXPECT_EQ(window.GetPlotPanel()->FontTitle.GetFaceName(), "DejaVu Serif");
    EXPECT_EQ(window.GetPlotPanel()->GetScales().AltitudeMax, 3000);
}

TEST_F(PathDialogTest, OptionsKeepWhatTheDialogDoesNotReportChanged)
{
    ProbePathDialog& window = Make();
    window.AltitudeLimit = 2500;
    wxFont titleBefore;
    const double factorBefore = window.FactorTitle;
    WhileShown({[&] {
        titleBefore = window.FontTitle;
        wxTEST_DIALOG(window.ProcessCommand(ID_OPTIONS), ExpectDialog<OptionsDlg>([&](OptionsDlg& dialog) {
                          dialog.AltitudeLimit = 9000;
                          dialog.FontTitle = wxFont(wxFontInfo(wxSize(0, 40)).FaceName("DejaVu Serif"));
                          return wxID_OK;
                      }));
        return true;
    }});
    EXPECT_EQ(window.AltitudeLimit, 2500);
    EXPECT_EQ(window.FontTitle, titleBefore);
    EXPECT_EQ(window.FactorTitle, factorBefore);
}

TEST_F(PathDialogTest, OptionsCancelChangesNothingButRedraws)
{
    ProbePathDialog& window = Make();
    window.OptionsPage = 3;
    const wxColour terrain(9, 8, 7);
    WhileShown({[&] {
        // Set behind the picture's back: only a redraw carries it into the panel.
        window.ColourTerrain = terrain;
        wxTEST_DIALOG(window.ProcessCommand(ID_OPTIONS), ExpectDialog<OptionsDlg>([&](OptionsDlg& dialog) {
                          dialog.GetNotebook()->ChangeSelection(0);
                          dialog.Subtitle = "Link 7";
                          dialog.ColourTerrain = wxColour(1, 1, 1);
                          dialog.FontLegend = wxFont(wxFontInfo(wxSize(0, 40)).FaceName("DejaVu Serif"));
                          dialog.FontsChanged = true;
                          dialog.AltitudeLimit = 3000;
                          dialog.AltitudeLimitChanged = true;
                          return wxID_CANCEL;
                      }));
        return true;
    }});
    EXPECT_EQ(window.OptionsPage, 3);
    EXPECT_EQ(window.Subtitle, "From: Alpha (-33.5 N, 151.5 E)  -  To: (-33.49 N, 151.5 E)");
    EXPECT_EQ(window.ColourTerrain, terrain);
    EXPECT_EQ(window.FontLegend.GetFaceName(), PlotPanel::DefaultFont(16).GetFaceName());
    EXPECT_EQ(window.AltitudeLimit, 0);
    EXPECT_EQ(window.GetPlotPanel()->ColourTerrain, terrain);
}

TEST_F(PathDialogTest, HelpGoesToTheMainWindow)
{
    ProbePathDialog& window = Make();
    OptionsDlg* options = nullptr;
    auto findOptions = [&] {
        for (wxWindow* top : wxTopLevelWindows) {
            if (auto* dialog = wxDynamicCast(top, OptionsDlg); dialog && dialog->IsShownOnScreen())
                options = dialog;
        }
        return options != nullptr;
    };
    WhileShown({
        [&] {
            DialogDriving::PointAt(&window);
            DialogDriving::Press(WXK_F1);
            return true;
        },
        [&] { return m_main->HelpRequests == 1; },
        [&] {
            window.ProcessCommand(wxID_HELP);
            return true;
        },
        [&] { return m_main->HelpRequests == 2; },
        // The options dialog runs its own modal loop: opened from a queued call, so these
        // steps go on while it is up.
        [&] {
            window.CallAfter([&] { window.ProcessCommand(ID_OPTIONS); });
            return true;
        },
        findOptions,
        [&] {
            options->GetNotebook()->SetSelection(2);
            DialogDriving::PointAt(options);
            DialogDriving::Press(WXK_F1);
            return true;
        },
        [&] { return m_main->HelpRequests == 3; },
        [&] {
            DialogDriving::PushButton(*options, wxID_HELP);
            return true;
        },
        [&] { return m_main->HelpRequests == 4; },
        [&] {
            DialogDriving::Press(WXK_ESCAPE);
            return true;
        },
        // Ended and gone: it lived on the window's stack.
        [&] {
            for (wxWindow* top : wxTopLevelWindows) {
                if (wxDynamicCast(top, OptionsDlg))
                    return false;
            }
            return true;
        },
    });
    // The window's own help is 0, the options dialog's page 2 becomes 3.
    EXPECT_EQ(m_main->HelpNumbers, (std::vector<int>{0, 0, 3, 3}));
}

TEST_F(PathDialogTest, SavePreferencesWritesTheViewSettingsAndKeepsTheMainWindowsKeys)
{
    WritePreferences("[INIT]\r\nRRL_PATH=/data/rrl\r\n[Profile]\r\nP1Lat=-34.000000\r\n");
    ProbePathDialog& window = Make();
    EXPECT_TRUE(window.SavePreferences());
    const wxString text = PreferencesText();
    TestSupport::ExpectInOrder(text, {"[INIT]\r\nRRL_PATH=/data/rrl\r\n", "[Profile]\r\nP1Lat=-34.000000\r\n",
                                      "[Font]\r\nTitle=", "\r\nLabels=", "\r\nAxis=", "\r\nLegend=",
                                      "[Colours]\r\nBack=16777215\r\nTitle=0\r\nAxis=8421504\r\nTx=255\r\n"
                                      "Rx=11796480\r\nBeam=65280\r\nDiff=33023\r\nTerrain=3757689\r\n",
                                      "[Background]\r\nBack-Top=16777215\r\nBack-Bottom=16777215\r\nBack-Type=0\r\n"});
    ASSERT_EQ(m_notices.shown.size(), 1u);
    EXPECT_EQ(m_notices.shown[0].text, "Saved Preferences");
    EXPECT_EQ(m_notices.shown[0].flags, wxICON_INFORMATION);
    EXPECT_EQ(m_notices.shown[0].timeoutSeconds, 5);
    EXPECT_NE(ActivityLog().find("\"Saved Preferences\""), wxString::npos);
}

TEST_F(PathDialogTest, PreferencesRoundTrip)
{
    ProbePathDialog& saver = Make();
    saver.ColourTerrain = wxColour(1, 2, 3);
    saver.BackBottom = wxColour(250, 128, 7);
    saver.BackType = BackgroundType::Gradient;
    saver.FontLegend = wxFont(wxFontInfo(wxSize(0, 12)).FaceName("DejaVu Serif").Italic());
    ASSERT_TRUE(saver.SavePreferences());
    saver.Destroy();
    m_window = nullptr;

    // A new window loads them while it is made; the sizes follow its own factors.
    ProbePathDialog& loaded = Make();
    EXPECT_EQ(loaded.ColourTerrain, wxColour(1, 2, 3));
    EXPECT_EQ(loaded.BackBottom, wxColour(250, 128, 7));
    EXPECT_EQ(loaded.BackType, BackgroundType::Gradient);
    EXPECT_EQ(loaded.FontLegend.GetFaceName(), "DejaVu Serif");
    EXPECT_EQ(loaded.FontLegend.GetStyle(), wxFONTSTYLE_ITALIC);
    EXPECT_EQ(loaded.FontTitle.GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(loaded.FactorLegend, 0.9);
}

// The default fonts named a face this system lacks: its font matching drew them in a
// narrow stand-in without antialiasing, while the same fonts saved and loaded again came
// back in the toolkit's own face, so the two pictures differed.
TEST_F(PathDialogTest, TheDefaultFontsDrawExactlyAsWhenSavedAndLoadedAgain)
{
    const wxString subtitle = PathWindowText::Subtitle("Alpha", -33.5, 151.5, "", -33.49, 151.5);
    // Drawn as a show draws it, at the layout's size.
    auto picture = [&](ProbePathDialog& window, const wxString& file) {
        window.Subtitle = subtitle;
        window.GetPlotPanel()->ResetBuffer();
        window.ScaleFonts();
        window.Redraw();
        EXPECT_EQ(window.GetPlotPanel()->GetMaxY(), 499);
        EXPECT_TRUE(window.GetPlotPanel()->SaveImage(file));
        return wxImage(file);
    };
    auto fonts = [](const ProbePathDialog& window) {
        return std::vector<wxFont>{window.FontTitle, window.FontLabels, window.FontAxis, window.FontLegend};
    };
    ProbePathDialog& saver = Make();
    const std::vector<wxFont> defaults = fonts(saver);
    const wxImage before = picture(saver, m_out.File("defaults.bmp"));
    ASSERT_TRUE(saver.SavePreferences());
    saver.Destroy();
    m_window = nullptr;

    ProbePathDialog& loaded = Make();
    const std::vector<wxFont> read = fonts(loaded);
    for (size_t i = 0; i < defaults.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(read[i].GetFaceName(), defaults[i].GetFaceName());
        EXPECT_EQ(read[i].GetWeight(), defaults[i].GetWeight());
        EXPECT_EQ(read[i].GetStyle(), defaults[i].GetStyle());
        EXPECT_EQ(read[i].GetPixelSize(), defaults[i].GetPixelSize());
        EXPECT_EQ(read[i].GetNativeFontInfoDesc(), defaults[i].GetNativeFontInfoDesc());
    }
    EXPECT_TRUE(SamePixels(picture(loaded, m_out.File("loaded.bmp")), before));
    EXPECT_EQ(defaults[0].GetFaceName(), PlotPanel::DefaultFont(16).GetFaceName());
    EXPECT_EQ(defaults[0].GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(defaults[3].GetWeight(), wxFONTWEIGHT_NORMAL);
}

TEST_F(PathDialogTest, LoadPreferencesNeedsTheTitleFont)
{
    const std::string colours = "[Colours]\r\nBack=255\r\nTitle=65280\r\nAxis=1\r\nTx=2\r\nRx=3\r\nBeam=4\r\n"
                                "Diff=5\r\nTerrain=6\r\n[Background]\r\nBack-Top=7\r\nBack-Bottom=8\r\nBack-Type=1\r\n";
    const struct {
        const char* name;
        std::string file;
        bool loads;
    } cases[] = {
        {"no title font: nothing at all", colours, false},
        {"an empty title font: nothing at all", "[Font]\r\nTitle=\r\n" + colours, false},
        {"a title font: everything", "[Font]\r\nTitle=Sans Bold 10\r\n" + colours, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WritePreferences(c.file);
        ProbePathDialog& window = Make();
        EXPECT_EQ(window.ColourBack, c.loads ? wxColour(255, 0, 0) : wxColour(255, 255, 255));
        EXPECT_EQ(window.ColourTitle, c.loads ? wxColour(0, 255, 0) : wxColour(0, 0, 0));
        EXPECT_EQ(window.BackBottom, c.loads ? wxColour(8, 0, 0) : wxColour(255, 255, 255));
        EXPECT_EQ(window.BackType, c.loads ? BackgroundType::Gradient : BackgroundType::SingleColour);
        EXPECT_EQ(window.LoadPreferences(), c.loads);
        window.Destroy();
        m_window = nullptr;
    }
}

TEST_F(PathDialogTest, LoadPreferencesKeepsWhatItCannotRead)
{
    WritePreferences("[Font]\r\nTitle=Sans Bold 10\r\n"
                     // A font stored by another toolkit, and none for the axis.
                     "Labels=0;-16;0;0;0;700;0;0;0;0;3;2;1;34;Arial\r\nLegend=DejaVu Serif 10\r\n"
                     // No Rx colour; an unreadable beam colour; a kind the picture does not know.
                     "[Colours]\r\nBack=255\r\nTx=2\r\nBeam=green\r\n[Background]\r\nBack-Type=5\r\n");
    ProbePathDialog& window = Make();
    EXPECT_EQ(window.ColourBack, wxColour(255, 0, 0));
    EXPECT_EQ(window.ColourTx, wxColour(2, 0, 0));
    EXPECT_EQ(window.ColourRx, wxColour(0, 0, 180));
    EXPECT_EQ(window.ColourBeam, wxColour(0, 255, 0));
    EXPECT_EQ(window.BackType, BackgroundType::SingleColour);
    EXPECT_EQ(window.FontTitle.GetFaceName(), "Sans");
    EXPECT_EQ(window.FontLabels.GetFaceName(), PlotPanel::DefaultFont(16).GetFaceName());
    EXPECT_EQ(window.FontLabels.GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(window.FontAxis.GetFaceName(), PlotPanel::DefaultFont(16).GetFaceName());
    EXPECT_EQ(window.FontLegend.GetFaceName(), "DejaVu Serif");
    // Sized by the factors, not by the stored description.
    EXPECT_EQ(window.FontLegend.GetPixelSize().GetHeight(),
              std::max(4, RoundToInt(window.GetPlotPanel()->GetMaxY() * 0.9 / 50)));
    EXPECT_NE(ActivityLog().find("\"Loaded Preferences\""), wxString::npos);
}

TEST_F(PathDialogTest, LoadPreferencesWithoutAFileSaysSo)
{
    ProbePathDialog& window = Make();
    m_log.Clear();
    window.ProcessCommand(ID_LOAD_PREFERENCES);
    const std::vector<TestSupport::LoggedMessage> messages = m_log.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].level, wxLOG_Message);
    EXPECT_EQ(messages[0].text, "Saved Preferences not found!");
}

TEST_F(PathDialogTest, FailedSavesAreReported)
{
    const struct {
        const char* name;
        std::function<void()> block;
        const char* notice;
    } cases[] = {
        {"a folder that cannot be made (its parent is a file)",
         [] {
             TestSupport::WriteBytes(Platform::GetUserDataFolder() + "-blocker", "x");
             Platform::SetUserDataFolder(Platform::GetUserDataFolder() + "-blocker/Halvorix");
         },
         "Unable to save preferences. (E2)"},
        {"a folder standing where the file should be",
         [] { wxFileName::Mkdir(PreferencesFile::GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL); },
         "Unable to save preferences. (E5)"},
    };
    for (const auto& c : cases) {
        for (bool notifierWorks : {true, false}) {
            SCOPED_TRACE(c.name + std::string(notifierWorks ? "" : ", no notification service"));
            TestSupport::ScopedUserDataFolder data;
            ProbePathDialog& window = Make();
            c.block();
            m_notices.shown.clear();
            m_notices.showFails = !notifierWorks;
            m_log.Clear();
            EXPECT_FALSE(window.SavePreferences());
            ASSERT_EQ(m_notices.shown.size(), 1u);
            EXPECT_EQ(m_notices.shown[0].text, c.notice);
            EXPECT_EQ(m_notices.shown[0].flags, wxICON_WARNING);
            // Without a notice on the desktop the warning reaches the user as a message.
            EXPECT_EQ(m_log.Warnings(), notifierWorks ? std::vector<wxString>{} : std::vector<wxString>{c.notice});
            window.Destroy();
            m_window = nullptr;
        }
    }
}

// A preferences file that cannot be read holds the main window's entries too: the window
// opens with its defaults, and neither its save nor its close writes over the file.
TEST_F(PathDialogTest, AnUnreadablePreferencesFileIsNeitherReadNorSavedOver)
{
    const std::string stored = "[INIT]\r\nRRL_PATH=/data/rrl\r\n[Colours]\r\nBack=255\r\n";
    WritePreferences(stored);
    wxChmod(PreferencesFile::GetPath(), 0);
    if (wxFileName::IsFileReadable(PreferencesFile::GetPath()))
        GTEST_SKIP() << "file permissions do not apply to this user";
    ProbePathDialog& window = Make();
    EXPECT_EQ(window.ColourBack, wxColour(255, 255, 255));
    EXPECT_FALSE(window.LoadPreferences());
    EXPECT_FALSE(window.SavePreferences());
    ASSERT_EQ(m_notices.shown.size(), 1u);
    EXPECT_EQ(m_notices.shown[0].text, "Unable to save preferences. (E4)");
    window.Close();
    m_window = nullptr;
    wxChmod(PreferencesFile::GetPath(), 0600);
    EXPECT_EQ(TestSupport::ReadBytes(PreferencesFile::GetPath()), stored);
}

TEST_F(PathDialogTest, TheStoredSizeIsRestored)
{
    WritePreferences("[Profile]\r\nWinMax=1\r\nXWin=1000\r\nYWin=760\r\n");
    ProbePathDialog& window = Make();
    EXPECT_EQ(window.GetSize(), wxSize(1000, 760));
    EXPECT_TRUE(window.WinMax);
}

TEST_F(PathDialogTest, DefaultColoursAndFontsComeBack)
{
    ProbePathDialog& window = Make();
    m_main->SetStatusText("Done.");
    window.ColourAxis = wxColour(1, 1, 1);
    window.BackType = BackgroundType::Gradient;
    window.FontAxis = wxFont(wxFontInfo(wxSize(0, 40)).FaceName("DejaVu Serif"));
    window.FactorAxis = 3;
    window.ProcessCommand(ID_DEFAULT_COLOURS);
    EXPECT_EQ(window.ColourAxis, wxColour(128, 128, 128));
    EXPECT_EQ(window.BackType, BackgroundType::SingleColour);
    EXPECT_EQ(window.GetPlotPanel()->ColourAxis, wxColour(128, 128, 128));
    EXPECT_EQ(m_main->GetStatusBar()->GetStatusText(), "");
    window.ProcessCommand(ID_DEFAULT_FONTS);
    EXPECT_EQ(window.FontAxis.GetFaceName(), PlotPanel::DefaultFont(16).GetFaceName());
    EXPECT_EQ(window.FactorAxis, 0.9);
}

TEST_F(PathDialogWindowManagerTest, TheWindowComesBackAtTheSizeItWasClosedAt)
{
    XScreen screen;
    // Run so by the test of the window manager's own (see tests/CMakeLists.txt).
    if (wxGetEnv("HALVORIX_WINDOW_MANAGER", nullptr)) {
        ASSERT_TRUE(WaitFor([&] { return screen.WindowManagerRuns(); }, 10000)) << "no window manager on the display";
    }
    // Each window stands for one start of the program: made with the size stored at the
    // last close, shown, closed, destroyed. Under a window manager its height grew by the
    // difference between its decorations and the main window's at every start.
    const wxSize stored(1013, 777);
    WritePreferences("[Profile]\r\nWinMax=0\r\nXWin=1013\r\nYWin=777\r\n");
    for (int start = 1; start <= 4; ++start) {
        SCOPED_TRACE(start);
        ProbePathDialog& window = Make();
        std::optional<wxSize> onScreen;
        // Waits until the window is framed on screen at the size stored (the script fails
        // when it never is), and closes it there.
        WhileShown({[&] {
            onScreen = screen.FramedSize("Path Profile");
            return onScreen == stored && window.GetSize() == stored;
        }});
        const auto text = [](const wxSize& size) { return wxString::Format("%d x %d", size.x, size.y); };
        EXPECT_EQ(text(onScreen.value_or(wxDefaultSize)), text(stored)) << "on screen";
        std::unique_ptr<wxFileConfig> kept = PreferencesFile::Open();
        EXPECT_EQ(text(wxSize(kept->ReadLong("Profile/XWin", -1), kept->ReadLong("Profile/YWin", -1))), text(stored))
            << "stored";
        window.Destroy();
        m_window = nullptr;
        PumpEvents(20);
    }
}
