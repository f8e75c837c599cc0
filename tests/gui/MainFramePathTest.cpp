// The main window's Path Profile page and its run, for real under the display: the page's
// boxes, fields and buttons, the swap of the two ends, the path-loss box's enabling, the
// six site buttons each reaching its end, EXECUTE's rule on the page, and EXECUTE itself on
// a synthetic SRTM tile: the path window shown modally with the main window hidden, its
// help topics, its picture and export, then the main window back with the export folder,
// the model cleared and no busy cursor; a reused window; and the runs that stop early.
#include "mainframe/MainFrame.h"

#include "DialogDriving.h"
#include "GuiTestSupport.h"
#include "MainFrameFixture.h"
#include "PFDFixtures.h"
#include "PixelProbe.h"
#include "TerrainFixtures.h"
#include "base/Platform.h"
#include "TestSupport.h"
#include "pathwindow/OptionsDlg.h"
#include "pathwindow/PathDialog.h"
#include "propagation/PathProfile.h"
#include "widgets/AMGEntryDlg.h"
#include "widgets/CitySelectDlg.h"
#include "workers/MainFrameIds.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listctrl.h>
#include <wx/log.h>
#include <wx/notebook.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

using DialogDriving::PushButton;
using TestSupport::ExpectDialog;
using TestSupport::ExpectMessageBox;
using TestSupport::FileChoice;
using TestSupport::RecordingHelpController;
using TestSupport::SeenBox;
using TestSupport::TempDir;
using TestSupport::WaitFor;

namespace {

// The swap button's label: the arrows U+2191 and U+2193 on either side.
const wxString SwapLabel = wxString(wchar_t(0x2191)) + wchar_t(0x2193) + " Swap Transmit and Receive Sites " +
                           wchar_t(0x2191) + wchar_t(0x2193);

// One end of the path as the page's inputs hold it.
struct PathEnd {
    double Lat, Lon, Alt, Ant;
    wxString Name;
};

PathEnd TxOf(const MainFrame& f)
{
    return {f.P1Lat, f.P1Lon, f.P1Alt, f.P1Ant, f.P1Name};
}

PathEnd RxOf(const MainFrame& f)
{
    return {f.P2Lat, f.P2Lon, f.P2Alt, f.P2Ant, f.P2Name};
}

void SetEnds(MainFrame& f, const PathEnd& tx, const PathEnd& rx)
{
    f.P1Lat = tx.Lat;
    f.P1Lon = tx.Lon;
    f.P1Alt = tx.Alt;
    f.P1Ant = tx.Ant;
    f.P1Name = tx.Name;
    f.P2Lat = rx.Lat;
    f.P2Lon = rx.Lon;
    f.P2Alt = rx.Alt;
    f.P2Ant = rx.Ant;
    f.P2Name = rx.Name;
}

// Exactly the same values, bit for bit.
void ExpectSameEnd(const PathEnd& actual, const PathEnd& expected)
{
    EXPECT_EQ(actual.Lat, expected.Lat);
    EXPECT_EQ(actual.Lon, expected.Lon);
    EXPECT_EQ(actual.Alt, expected.Alt);
    EXPECT_EQ(actual.Ant, expected.Ant);
    EXPECT_EQ(actual.Name, expected.Name);
}

// The same values within rounding (a site list's text read back).
void ExpectNearEnd(const PathEnd& actual, const PathEnd& expected)
{
    EXPECT_DOUBLE_EQ(actual.Lat, expected.Lat);
    EXPECT_DOUBLE_EQ(actual.Lon, expected.Lon);
    EXPECT_DOUBLE_EQ(actual.Alt, expected.Alt);
    EXPECT_DOUBLE_EQ(actual.Ant, expected.Ant);
    EXPECT_EQ(actual.Name, expected.Name);
}

// Names that a CSV or a quoting mistake would break.
const PathEnd Ainslie{-35.2712, 149.1589, 842.5, 12.25, "Mt \"Ainslie\", ACT"};
const PathEnd BlackMountain{-35.2753, 149.0972, 812, 195, "Black Mountain, \"Tower\""};

// Sydney in a site list, and as the AMG grid point zone 56, 334000 E, 6252000 N.
const char SiteFile[] = "// sites\nL\n-33.8688,151.2093,58,Sydney\n";

// The Path Profile page: its boxes and controls, in the order they were made.
class PathPageFixture : public MainFrameFixture {
protected:
    static void SetUpTestSuite() { PFDFixtures::LoadFlatSeaMaps(); }

    void SetUp() override
    {
        MainFrameFixture::SetUp();
        m_frame->SetHelpController(&m_help);
        MakeModelQuietly();
        Notebook()->ChangeSelection(MainFrame::PathProfilePageIndex);
    }

    wxWindow* Page() const { return Notebook()->GetPage(MainFrame::PathProfilePageIndex); }

    std::vector<wxStaticBox*> Boxes() const { return BoxesOn(Page()); }

    template <class Control>
    static std::vector<Control*> ControlsIn(const wxWindow* parent)
    {
        std::vector<Control*> controls;
        for (wxWindow* child : parent->GetChildren()) {
            if (auto* control = dynamic_cast<Control*>(child))
                controls.push_back(control);
        }
        return controls;
    }

    // The fields of a site box: latitude, longitude, altitude, name, antenna height.
    enum SiteField { LatField, LonField, AltField, NameField, AntField };
    wxTextCtrl* Field(int box, SiteField field) const { return ControlsIn<wxTextCtrl>(Boxes().at(box)).at(field); }
    wxTextCtrl* FrequencyField() const { return ControlsIn<wxTextCtrl>(Boxes().at(2)).at(0); }
    wxCheckBox* CalclossBox() const { return wxDynamicCast(Page()->FindWindow(ID_CHECK_CALCLOSS), wxCheckBox); }

    // A click on the check box: it changes, then sends its command.
    void ClickCalcloss(bool ticked) { DialogDriving::ClickBox(*CalclossBox(), ticked); }

    RecordingHelpController m_help;
    TempDir m_dir;
};

using MainFramePathPage = PathPageFixture;

// Runs the steps, one per tick of its own timer, while the main window's path window is
// shown modally, from the first time it is; a step returning false is tried again at the
// next tick. A script not finished in time fails the test and closes the window, so the
// suite never hangs.
class PathWindowScript : public wxTimer {
public:
    using Step = std::function<bool(PathDialog&)>;

    PathWindowScript(MainFrame& frame, std::vector<Step> steps)
        : m_frame(frame), m_steps(std::move(steps)),
          m_deadline(std::chrono::steady_clock::now() + std::chrono::seconds(20))
    {
        Start(50);
    }
    ~PathWindowScript() override { Stop(); }

    bool Finished() const { return m_next == m_steps.size(); }

    void Notify() override
    {
        auto* window = dynamic_cast<PathDialog*>(m_frame.PathWindow);
        if (std::chrono::steady_clock::now() > m_deadline) {
            Stop();
            ADD_FAILURE() << "the path window script stopped at step " << m_next;
            if (window && window->IsModal())
                window->Close();
            return;
        }
        if (m_inStep || Finished() || !window || !window->IsModal() || !window->IsShownOnScreen())
            return;
        m_inStep = true;
        const bool done = m_steps[m_next](*window);
        m_inStep = false;
        if (done)
            ++m_next;
    }

private:
    MainFrame& m_frame;
    std::vector<Step> m_steps;
    size_t m_next = 0;
    bool m_inStep = false;
    std::chrono::steady_clock::time_point m_deadline;
};

// What the path window held while it was shown.
struct WindowSeen {
    PathDialog* window = nullptr;
    PathProfile* profile = nullptr;
    DesktopNotifier* notifier = nullptr;
    wxString lastPath;
    PathEnd tx{}, rx{};
    wxString contourFile;
    double freqGHz = 0;
    DemKind dem = DemKind::ITUR;
    size_t points = 0;
    // The loss took the climate map's refractivity, not the standard one.
    bool refractivityFromMap = false;
};

// The page's runs on a synthetic SRTM tile, S34E151: ground from 100 m in its north-west
// corner, rising southwards and eastwards.
class MainFramePathRun : public PathPageFixture {
protected:
    static void SetUpTestSuite()
    {
        PFDFixtures::LoadFlatSeaMaps();
        TestSupport::RegisterImageHandlers();
        s_tiles = std::make_unique<TempDir>();
        TerrainFixtures::WriteTile(s_tiles->Path(), "S34E151", TerrainFixtures::CoarseTileSide, {100.0, 0.2, 0.1});
    }
    static void TearDownTestSuite() { s_tiles.reset(); }

    void SetUp() override
    {
        PathPageFixture::SetUp();
        PrepareFrame();
    }

    // The run's inputs on the window, once it has painted its page.
    void PrepareFrame()
    {
        m_pagePainted = false;
        Page()->Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
            m_pagePainted = true;
            event.Skip();
        });
        m_frame->Notifier = std::make_unique<TestSupport::RecordingNotifier>(m_notices);
        m_frame->DEMtype = static_cast<int>(DemKind::SRTM);
        m_frame->SRTM_PATH = s_tiles->Path();
        m_frame->LAST_PATH = m_start.Path();
        SetEnds(*m_frame, {-33.5, 151.5, 150, 30, "Alpha, \"Hill\""}, {-33.3, 151.6, 200, 20, "Beta"});
        m_frame->Calcloss = true;
        m_frame->PFreq = 4000;
        m_frame->TransferDataToWindow();
        // Hidden by the path window before the X server reports the map, the frame would
        // take the late report for a show.
        EXPECT_TRUE(WaitFor([&] { return m_pagePainted; }, 5000));
    }

    // Presses EXECUTE with the inputs the test set shown in the controls; returns when
    // the run has ended.
    void Execute()
    {
        m_frame->TransferDataToWindow();
        PushButton(*m_frame, wxID_OK);
    }

    // Presses EXECUTE, notes what the path window holds once it is up, then closes it.
    WindowSeen RunAndClose()
    {
        WindowSeen seen;
        PathWindowScript script(*m_frame, {[&](PathDialog& window) {
            seen = {&window,          window.Profile, window.Notifier, window.LastPath,
                    {window.P1Lat, window.P1Lon, window.P1Alt, window.P1Ant, window.P1Name},
                    {window.P2Lat, window.P2Lon, window.P2Alt, window.P2Ant, window.P2Name},
                    window.ContourFile, window.FreqGHz, window.DEMtype, window.Profile->size()};
            seen.refractivityFromMap = window.Profile->Loss().refractivityFromMap;
            window.Close();
            return true;
        }});
        Execute();
        EXPECT_TRUE(script.Finished());
        return seen;
    }

    static std::unique_ptr<TempDir> s_tiles;
    // A program folder without the AusDEM library, so the library is never there.
    TempDir m_programDir;
    TerrainFixtures::ScopedProgramFolder m_program{m_programDir.Path()};
    TempDir m_start;
    TestSupport::NotifierRecord m_notices;
    bool m_pagePainted = false;
};

std::unique_ptr<TempDir> MainFramePathRun::s_tiles;

} // namespace

TEST_F(MainFramePathPage, TheSiteBoxesTheSwapButtonAndThePathLossBox)
{
    const std::vector<wxStaticBox*> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 3u);
    const char* const titles[] = {"Transmit Site (path start):", "Receive Site (path end):", "Path Loss:"};
    for (size_t b = 0; b < boxes.size(); ++b) {
        SCOPED_TRACE(titles[b]);
        EXPECT_EQ(boxes[b]->GetLabel(), titles[b]);
        EXPECT_EQ(boxes[b]->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
        for (wxWindow* control : boxes[b]->GetChildren()) {
            SCOPED_TRACE(control->GetLabel());
            EXPECT_NE(control->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
            // Nothing cut off; a field's width is its own.
            if (!wxDynamicCast(control, wxTextCtrl)) {
                EXPECT_GE(control->GetSize().GetWidth(), control->GetBestSize().GetWidth());
            }
            EXPECT_TRUE(wxRect(boxes[b]->GetSize()).Contains(control->GetRect()));
        }
    }
    // The 15-pixel strip above the first box.
    EXPECT_GE(boxes[0]->GetPosition().y, 15);

    // Between the site boxes, centred on the page, its label whole.
    auto* swap = wxDynamicCast(Page()->FindWindow(ID_SWAP_SITES), wxButton);
    ASSERT_NE(swap, nullptr);
    EXPECT_EQ(swap->GetLabel(), SwapLabel);
    EXPECT_EQ(swap->GetLabel()[0], wxUniChar(0x2191));
    EXPECT_EQ(swap->GetLabel()[1], wxUniChar(0x2193));
    EXPECT_GT(swap->GetPosition().y, boxes[0]->GetRect().GetBottom());
    EXPECT_LT(swap->GetRect().GetBottom(), boxes[1]->GetPosition().y);
    EXPECT_NEAR(swap->GetRect().GetLeft() + swap->GetSize().GetWidth() / 2.0, Page()->GetClientSize().GetWidth() / 2.0,
                1);
    EXPECT_GE(swap->GetSize().GetWidth(), swap->GetBestSize().GetWidth());
    EXPECT_LT(boxes[1]->GetRect().GetBottom(), boxes[2]->GetPosition().y);

    // Each site box: the labels of its grid, its three buttons, its five fields.
    const struct {
        wxWindowID fromFile, amg, checkDem;
    } ids[] = {{ID_LOC_P1, ID_AMG_P1, ID_CHECKDEM_P1}, {ID_LOC_P2, ID_AMG_P2, ID_CHECKDEM_P2}};
    for (int b = 0; b < 2; ++b) {
        SCOPED_TRACE(b);
        std::vector<wxString> labels;
        for (wxStaticText* label : ControlsIn<wxStaticText>(boxes[b]))
            labels.push_back(label->GetLabel());
        EXPECT_EQ(labels, (std::vector<wxString>{"Latitude:", "deg.", "Longitude:", "deg.", "Altitude:", "metres AMSL",
                                                 "Site Name:", "Antenna Height:", "metres above ground"}));
        std::vector<std::pair<wxWindowID, wxString>> buttons;
        for (wxButton* button : ControlsIn<wxButton>(boxes[b]))
            buttons.emplace_back(button->GetId(), button->GetLabel());
        EXPECT_EQ(buttons, (std::vector<std::pair<wxWindowID, wxString>>{
                               {ids[b].fromFile, "From File..."}, {ids[b].amg, "AMG..."}, {ids[b].checkDem, "Check DEM"}}));
        ASSERT_EQ(ControlsIn<wxTextCtrl>(boxes[b]).size(), 5u);
        for (SiteField f : {LatField, LonField, AltField, AntField})
            EXPECT_GE(Field(b, f)->GetSize().GetWidth(), m_frame->NumericFieldWidth) << f;
        // The name spans the columns of the number, its unit and both buttons.
        const wxRect name = Field(b, NameField)->GetRect();
        EXPECT_EQ(name.GetLeft(), Field(b, LatField)->GetPosition().x);
        EXPECT_GE(name.GetRight(), boxes[b]->FindWindow(ids[b].amg)->GetRect().GetRight());
    }

    // The path loss: the check box, then the right-aligned "Frequency:" beside its field.
    wxCheckBox* calcloss = CalclossBox();
    ASSERT_NE(calcloss, nullptr);
    EXPECT_EQ(calcloss->GetParent(), boxes[2]);
    EXPECT_EQ(calcloss->GetLabel(), "Calculate path loss");
    EXPECT_GE(calcloss->GetSize().GetWidth(), 150);
    const std::vector<wxStaticText*> lossLabels = ControlsIn<wxStaticText>(boxes[2]);
    ASSERT_EQ(lossLabels.size(), 2u);
    EXPECT_EQ(lossLabels[0]->GetLabel(), "Frequency:");
    EXPECT_EQ(lossLabels[1]->GetLabel(), "MHz");
    EXPECT_GE(FrequencyField()->GetSize().GetWidth(), 90);
    EXPECT_LE(FrequencyField()->GetPosition().x - lossLabels[0]->GetRect().GetRight(), 10) << "right-aligned";
    EXPECT_GT(lossLabels[0]->GetPosition().x, calcloss->GetPosition().x);
    EXPECT_GT(FrequencyField()->GetPosition().y, calcloss->GetRect().GetBottom());
}

TEST_F(MainFramePathPage, NumbersShowAsEnteredWithoutTrailingZeros)
{
    SetEnds(*m_frame, {-33.8688, 151.2093, 152, 12.5, "Sydney"}, {-34, 150, 0, 0, ""});
    m_frame->PFreq = 4000;
    m_frame->TransferDataToWindow();
    EXPECT_EQ(Field(0, LatField)->GetValue(), "-33.8688");
    EXPECT_EQ(Field(0, LonField)->GetValue(), "151.2093");
    EXPECT_EQ(Field(0, AltField)->GetValue(), "152");
    EXPECT_EQ(Field(0, AntField)->GetValue(), "12.5");
    EXPECT_EQ(Field(0, NameField)->GetValue(), "Sydney");
    EXPECT_EQ(Field(1, LatField)->GetValue(), "-34");
    EXPECT_EQ(FrequencyField()->GetValue(), "4000");

    // What the user types reaches the inputs.
    Field(1, AltField)->ChangeValue("152");
    Field(1, NameField)->ChangeValue("Typed, \"name\"");
    FrequencyField()->ChangeValue("3625.5");
    m_frame->TransferDataFromWindow();
    EXPECT_EQ(m_frame->P2Alt, 152);
    EXPECT_EQ(m_frame->P2Name, "Typed, \"name\"");
    EXPECT_EQ(m_frame->PFreq, 3625.5);
}

TEST_F(MainFramePathPage, ASeventhDecimalIsRefusedInEveryNumberField)
{
    std::vector<wxTextCtrl*> fields;
    std::vector<wxString> labels;
    for (int b = 0; b < 2; ++b) {
        const wxString site = b == 0 ? "Transmit Site " : "Receive Site ";
        for (SiteField f : {LatField, LonField, AltField, AntField})
            fields.push_back(Field(b, f));
        for (const char* label : {"Latitude", "Longitude", "Altitude", "Antenna Height"})
            labels.push_back(site + label);
    }
    fields.push_back(FrequencyField());
    labels.push_back("Frequency");
    m_frame->Calcloss = true;
    m_frame->TransferDataToWindow();
    for (size_t i = 0; i < fields.size(); ++i) {
        SCOPED_TRACE(labels[i]);
        // Cut off as it was typed, it read as -1.123456, another number than the one typed.
        ASSERT_TRUE(DialogDriving::TypeInto(fields[i], "-1.1234567")) << fields[i]->GetValue();
        TestSupport::PumpEvents(30);
        EXPECT_EQ(fields[i]->GetValue(), "-1.1234567");
        EXPECT_EQ(m_frame->ExecuteReason(MainFrame::PathProfilePageIndex),
                  labels[i] + " takes at most 6 digits after the point");
        ASSERT_TRUE(DialogDriving::TypeInto(fields[i], "1"));
    }
}

TEST_F(MainFramePathPage, SwappingExchangesTheEndsAndTwiceRestoresThem)
{
    SetEnds(*m_frame, Ainslie, BlackMountain);
    m_frame->Calcloss = false;
    m_frame->PFreq = 3625.5;
    m_frame->TransferDataToWindow();
    m_frame->SetStatus("old words");

    PushButton(*Page(), ID_SWAP_SITES);
    ExpectSameEnd(TxOf(*m_frame), BlackMountain);
    ExpectSameEnd(RxOf(*m_frame), Ainslie);
    EXPECT_FALSE(m_frame->Calcloss);
    EXPECT_EQ(m_frame->PFreq, 3625.5);
    EXPECT_EQ(m_frame->GetStatusBar()->GetStatusText(), "");
    // Shown as well.
    EXPECT_EQ(Field(0, NameField)->GetValue(), BlackMountain.Name);
    EXPECT_EQ(Field(0, LatField)->GetValue(), "-35.2753");
    EXPECT_EQ(Field(1, NameField)->GetValue(), Ainslie.Name);
    EXPECT_EQ(Field(1, AntField)->GetValue(), "12.25");
    EXPECT_FALSE(CalclossBox()->GetValue());
    EXPECT_EQ(FrequencyField()->GetValue(), "3625.5");

    PushButton(*Page(), ID_SWAP_SITES);
    ExpectSameEnd(TxOf(*m_frame), Ainslie);
    ExpectSameEnd(RxOf(*m_frame), BlackMountain);
    EXPECT_FALSE(m_frame->Calcloss);
    EXPECT_EQ(m_frame->PFreq, 3625.5);

    // What the user typed is swapped, not the inputs as they were.
    Field(0, NameField)->ChangeValue("typed");
    Field(1, AltField)->ChangeValue("7");
    PushButton(*Page(), ID_SWAP_SITES);
    EXPECT_EQ(m_frame->P2Name, "typed");
    EXPECT_EQ(m_frame->P1Alt, 7);
}

TEST_F(MainFramePathPage, ClearingCalculatePathLossDisablesTheFrequencyAndKeepsIt)
{
    m_frame->Calcloss = true;
    m_frame->PFreq = 4000;
    m_frame->TransferDataToWindow();
    ClickCalcloss(false);
    EXPECT_FALSE(m_frame->Calcloss);
    EXPECT_FALSE(FrequencyField()->IsEnabled());
    EXPECT_EQ(m_frame->PFreq, 4000);
    EXPECT_EQ(FrequencyField()->GetValue(), "4000");
    EXPECT_TRUE(CalclossBox()->IsEnabled());
    // The rest of the page stays usable.
    EXPECT_TRUE(Field(0, LatField)->IsEnabled());
    EXPECT_TRUE(Page()->FindWindow(ID_SWAP_SITES)->IsEnabled());

    ClickCalcloss(true);
    EXPECT_TRUE(m_frame->Calcloss);
    EXPECT_TRUE(FrequencyField()->IsEnabled());
    EXPECT_EQ(FrequencyField()->GetValue(), "4000");
}

TEST_F(MainFramePathPage, EachSiteButtonFillsItsOwnEnd)
{
    const wxString sites = m_dir.File("sites.maplist");
    TestSupport::WriteBytes(sites, SiteFile);
    const PathEnd tx{-35, 149, 99, 10, "old transmitter"};
    const PathEnd rx{-36, 148, 98, 20, "old receiver"};
    // The ITU-R model of these tests lies at sea level everywhere.
    m_frame->DEMtype = static_cast<int>(DemKind::ITUR);

    // Answers the site chooser with Sydney.
    const auto chooseSydney = ExpectDialog<CitySelectDlg>([](CitySelectDlg& chooser) {
        chooser.InitDialog();
        wxListCtrl* list = chooser.GetSiteListCtrl();
        list->SetItemState(list->FindItem(-1, "Sydney"), wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        PushButton(chooser, wxID_OK);
        return chooser.IsChosen() ? wxID_OK : wxID_CANCEL;
    });
    // Answers the AMG entry with Sydney's grid point.
    const auto enterSydney = ExpectDialog<AMGEntryDlg>([](AMGEntryDlg& entry) {
        entry.InitDialog();
        entry.GetZoneField()->SetValue("56");
        entry.GetEastingField()->SetValue("334000");
        entry.GetNorthingField()->SetValue("6252000");
        PushButton(entry, wxID_OK);
        return entry.GetPointChosen() == 1 ? wxID_OK : wxID_CANCEL;
    });

    const struct {
        const char* name;
        wxWindowID id;
        int box; // 0 transmit, 1 receive
    } cases[] = {
        {"transmit From File...", ID_LOC_P1, 0}, {"receive From File...", ID_LOC_P2, 1},
        {"transmit AMG...", ID_AMG_P1, 0},       {"receive AMG...", ID_AMG_P2, 1},
        {"transmit Check DEM", ID_CHECKDEM_P1, 0}, {"receive Check DEM", ID_CHECKDEM_P2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetEnds(*m_frame, tx, rx);
        m_frame->TransferDataToWindow();
        m_log.Clear();
        wxWindow* button = Page()->FindWindow(c.id);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->GetParent(), Boxes()[c.box]);

        SeenBox seen;
        PathEnd expected = c.box == 0 ? tx : rx;
        if (c.id == ID_LOC_P1 || c.id == ID_LOC_P2) {
            wxTEST_DIALOG(PushButton(*Page(), c.id), FileChoice(sites), chooseSydney);
            expected = {-33.8688, 151.2093, 58, expected.Ant, "Sydney"};
        } else if (c.id == ID_AMG_P1 || c.id == ID_AMG_P2) {
            // The altitude estimate is declined: 0, and the name goes with the old site.
            wxTEST_DIALOG(PushButton(*Page(), c.id), enterSydney, ExpectMessageBox(wxID_NO, seen));
            EXPECT_EQ(seen.caption, "Altitude Estimate");
            const PathEnd filled = c.box == 0 ? TxOf(*m_frame) : RxOf(*m_frame);
            EXPECT_NEAR(filled.Lat, -33.84, 0.05);
            EXPECT_NEAR(filled.Lon, 151.2, 0.05);
            expected = {filled.Lat, filled.Lon, 0, expected.Ant, ""};
        } else {
            wxTEST_DIALOG(PushButton(*Page(), c.id), ExpectMessageBox(wxID_OK, seen));
            EXPECT_EQ(seen.caption, "Altitude Selection");
            expected.Alt = 0;
        }
        ExpectNearEnd(c.box == 0 ? TxOf(*m_frame) : RxOf(*m_frame), expected);
        ExpectSameEnd(c.box == 0 ? RxOf(*m_frame) : TxOf(*m_frame), c.box == 0 ? rx : tx);
        // Shown in the box's own fields.
        EXPECT_EQ(Field(c.box, NameField)->GetValue(), expected.Name);
        EXPECT_EQ(Field(c.box, AltField)->GetValue(), c.id == ID_LOC_P1 || c.id == ID_LOC_P2 ? "58" : "0");
        EXPECT_TRUE(m_log.Errors().empty()) << m_log.AllText();
    }
}

TEST_F(MainFramePathPage, ExecuteNeedsTwoPlacesAndAConfiguredModel)
{
    const struct {
        const char* name;
        double lat1, lon1, lat2, lon2;
        int dem;
        bool srtmFolderSet;
        bool enabled;
    } cases[] = {
        {"two places on the ITU-R model", -33.5, 151.5, -33.3, 151.6, 0, false, true},
        {"one place, whatever the names and heights", -33.5, 151.5, -33.5, 151.5, 0, false, false},
        {"one place, its longitude a turn apart", -33.5, 151, -33.5, -209, 0, false, false},
        {"the south pole at two longitudes", -90, 0, -90, 120, 0, false, false},
        {"half a metre apart", -33.5, 151.5, -33.5 + 0.0000045, 151.5, 0, false, false},
        {"over a metre apart", -33.5, 151.5, -33.5 + 0.00001, 151.5, 0, false, true},
        {"the SRTM model without its folder", -33.5, 151.5, -33.3, 151.6, 2, false, false},
        {"the SRTM model with its folder", -33.5, 151.5, -33.3, 151.6, 2, true, true},
        {"an unknown model", -33.5, 151.5, -33.3, 151.6, 5, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetEnds(*m_frame, {c.lat1, c.lon1, 10, 10, "Here"}, {c.lat2, c.lon2, 20, 20, "There"});
        m_frame->DEMtype = c.dem;
        m_frame->SRTM_PATH = c.srtmFolderSet ? m_dir.Path() : wxString();
        m_frame->TransferDataToWindow();
        EXPECT_EQ(ExecuteEnabled(), c.enabled);
    }
    // The rule reads the controls: a typed end counts at once.
    SetEnds(*m_frame, {-33.5, 151.5, 0, 0, ""}, {-33.5, 151.5, 0, 0, ""});
    m_frame->DEMtype = 0;
    m_frame->TransferDataToWindow();
    EXPECT_FALSE(ExecuteEnabled());
    Field(1, LatField)->ChangeValue("-33.4");
    EXPECT_TRUE(ExecuteEnabled());
    EXPECT_EQ(m_frame->P2Lat, -33.4);
}

TEST_F(MainFramePathRun, ThePathWindowShowsTheProfileAndGivesItsExportFolderBack)
{
    TempDir exportDir;
    const wxString csv = exportDir.File("profile.csv");
    // From a call queued before EXECUTE: it runs in the path window's loop.
    bool queuedRan = false;
    bool mainShownThen = true;
    int topicThen = -1;
    m_frame->CallAfter([&] {
        queuedRan = true;
        mainShownThen = m_frame->IsShown();
        topicThen = m_frame->HelpTopic;
    });
    WindowSeen seen;
    int terrainPixels = 0;
    OptionsDlg* options = nullptr;
    PathWindowScript script(*m_frame, {
        [&](PathDialog& window) {
            seen = {&window,          window.Profile, window.Notifier, window.LastPath,
                    {window.P1Lat, window.P1Lon, window.P1Alt, window.P1Ant, window.P1Name},
                    {window.P2Lat, window.P2Lon, window.P2Alt, window.P2Ant, window.P2Name},
                    window.ContourFile, window.FreqGHz, window.DEMtype, window.Profile->size()};
            EXPECT_FALSE(m_frame->IsShown());
            EXPECT_EQ(m_frame->HelpTopic, 14);
            // The picture holds the terrain.
            const wxString picture = m_dir.File("picture.png");
            EXPECT_TRUE(window.GetPlotPanel()->SaveImage(picture));
            terrainPixels = PixelProbe::CountColour(wxImage(picture), window.ColourTerrain);
            return true;
        },
        [&](PathDialog& window) {
            DialogDriving::PointAt(&window);
            DialogDriving::Press(WXK_F1);
            return true;
        },
        [&](PathDialog&) { return m_help.Sections.size() == 1; },
        // The options dialog runs its own loop: opened from a queued call, so these steps
        // go on while it is up.
        [&](PathDialog& window) {
            window.CallAfter([&window] { window.ProcessCommand(ID_OPTIONS); });
            return true;
        },
        [&](PathDialog&) {
            for (wxWindow* top : wxTopLevelWindows) {
                if (auto* dialog = wxDynamicCast(top, OptionsDlg); dialog && dialog->IsShownOnScreen())
                    options = dialog;
            }
            return options != nullptr;
        },
        [&](PathDialog&) {
            options->GetNotebook()->SetSelection(2);
            PushButton(*options, wxID_HELP);
            return true;
        },
        [&](PathDialog&) { return m_help.Sections.size() == 2; },
        [&](PathDialog&) {
            options->EndModal(wxID_CANCEL);
            return true;
        },
        [&](PathDialog&) {
            for (wxWindow* top : wxTopLevelWindows) {
                if (wxDynamicCast(top, OptionsDlg))
                    return false;
            }
            return true;
        },
        [&](PathDialog& window) {
            wxTEST_DIALOG(PushButton(window, ID_SAVE_CSV_BUTTON), FileChoice(csv));
            return true;
        },
        [&](PathDialog& window) {
            window.Close();
            return true;
        },
    });
    Execute();
    EXPECT_TRUE(script.Finished());

    EXPECT_TRUE(queuedRan);
    EXPECT_FALSE(mainShownThen);
    EXPECT_EQ(topicThen, 14);
    // F1 in the window, then Help on the options dialog's page 2.
    EXPECT_EQ(m_help.Sections, (std::vector<int>{14, 17}));
    EXPECT_GT(terrainPixels, 100);

    // Filled from the inputs.
    ASSERT_NE(seen.window, nullptr);
    EXPECT_EQ(seen.window, m_frame->PathWindow);
    EXPECT_EQ(seen.window->GetParent(), m_frame);
    EXPECT_EQ(seen.profile, &m_frame->GetPathProfile());
    EXPECT_EQ(seen.notifier, m_frame->Notifier.get());
    EXPECT_EQ(seen.lastPath, m_start.Path());
    ExpectSameEnd(seen.tx, {-33.5, 151.5, 150, 30, "Alpha, \"Hill\""});
    ExpectSameEnd(seen.rx, {-33.3, 151.6, 200, 20, "Beta"});
    EXPECT_EQ(seen.freqGHz, 4);
    EXPECT_EQ(seen.dem, DemKind::SRTM);
    EXPECT_EQ(seen.contourFile, "");
    EXPECT_GT(seen.points, 100u);

    // Afterwards.
    EXPECT_TRUE(TestSupport::Exists(csv));
    EXPECT_EQ(m_frame->LAST_PATH, exportDir.Path());
    EXPECT_EQ(m_frame->HelpTopic, -1);
    EXPECT_TRUE(ModelCleared());
    EXPECT_FALSE(wxIsBusy());
    EXPECT_TRUE(m_frame->IsShown());
    EXPECT_FALSE(seen.window->IsShown());
    EXPECT_EQ(m_frame->GetStatusBar()->GetStatusText(), "");
    EXPECT_TRUE(m_log.Errors().empty()) << m_log.AllText();
    EXPECT_TRUE(ActivityLog().Contains("\"PathProfile - SRTM: " + s_tiles->Path() + "\""));
    EXPECT_TRUE(WaitFor([&] {
        wxWindow* focus = wxWindow::FindFocus();
        return focus && wxGetTopLevelParent(focus) == m_frame;
    }, 5000)) << "the main window has the focus back";
}

TEST_F(MainFramePathRun, AnFMFrequencyRunsAndItsLossIsComputed)
{
    // 88 MHz kept EXECUTE grey ("must be from 100 to 50000 MHz").
    ASSERT_TRUE(DialogDriving::TypeInto(FrequencyField(), "88"));
    m_frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    ASSERT_TRUE(m_frame->FindWindow(wxID_OK)->IsEnabled()) << Status();
    double loss = 0;
    double freeSpace = 0;
    PathWindowScript script(*m_frame, {[&](PathDialog& window) {
        loss = window.PathLoss;
        freeSpace = window.FreeSpaceLoss;
        EXPECT_EQ(window.FreqGHz, 0.088);
        window.Close();
        return true;
    }});
    PushButton(*m_frame, wxID_OK);
    EXPECT_TRUE(script.Finished());
    EXPECT_TRUE(std::isfinite(loss)) << loss;
    // Free space over the 24 km path at 88 MHz: 32.45 + 20 log(88) + 20 log(d km) = 99 dB.
    EXPECT_NEAR(freeSpace, 99, 1.5);
    EXPECT_GE(loss, freeSpace - 1);
    EXPECT_TRUE(m_log.Errors().empty()) << m_log.AllText();
}

TEST_F(MainFramePathRun, LaterRunsReuseTheWindowAndFillItAgain)
{
    const wxString contours = m_dir.File("contours.maplist");
    TestSupport::WriteBytes(contours, "A\n-33.4,151.4,300,low\n-33.45,151.7,400,high\n");
    const struct {
        const char* name;
        DemKind dem;
        wxString contourFile; // the frame's
        bool calcloss;
        double pfreq;
        double freqGHz;          // the window's
        wxString windowContours; // the window's
    } runs[] = {
        {"contour model", DemKind::Contours, contours, true, 4000, 4, contours},
        {"SRTM keeps the contour file", DemKind::SRTM, m_dir.File("other.maplist"), false, 4000, -1, contours},
        {"ITU-R keeps it too", DemKind::ITUR, wxString(), true, 11200, 11.2, contours},
    };
    wxModalWindow* first = nullptr;
    for (const auto& run : runs) {
        SCOPED_TRACE(run.name);
        m_frame->DEMtype = static_cast<int>(run.dem);
        m_frame->ContourFile = run.contourFile;
        m_frame->Calcloss = run.calcloss;
        m_frame->PFreq = run.pfreq;
        const WindowSeen seen = RunAndClose();
        ASSERT_NE(seen.window, nullptr);
        if (!first)
            first = m_frame->PathWindow;
        EXPECT_EQ(m_frame->PathWindow, first);
        EXPECT_EQ(seen.dem, run.dem);
        EXPECT_EQ(seen.freqGHz, run.freqGHz);
        EXPECT_EQ(seen.contourFile, run.windowContours);
        EXPECT_TRUE(ModelCleared());
        EXPECT_FALSE(wxIsBusy());
        EXPECT_EQ(m_frame->HelpTopic, -1);
        EXPECT_TRUE(m_log.Errors().empty()) << m_log.AllText();
    }
    // Only one path window was ever made for this main window.
    int windows = 0;
    for (wxWindow* top : wxTopLevelWindows)
        windows += wxDynamicCast(top, PathDialog) && top->GetParent() == m_frame ? 1 : 0;
    EXPECT_EQ(windows, 1);
}

TEST_F(MainFramePathRun, RunsThatStopEarlyReportAndLeaveNoBusyCursorNorWindow)
{
    TempDir ausdem;
    TestSupport::WriteBytes(ausdem.File("AUSDEM.BIN"), "grid");
    const struct {
        const char* name;
        double lat1, lon1, lat2, lon2;
        int dem;
        bool srtmFolderSet;
        int tileAnswer; // 0: no tile prompt expected
        std::vector<wxString> errors;
        const char* logLine; // nullptr: no model loaded
    } cases[] = {
        {"identical ends", -33.5, 151.5, -33.5, 151.5, 2, true, 0, {"No path between identical points!"}, nullptr},
        {"longitudes 151 and -209", -33.5, 151, -33.5, -209, 2, true, 0, {"No path between identical points!"}, nullptr},
        {"two points at a pole", 90, 0, 90, 100, 2, true, 0, {"No path between identical points!"}, nullptr},
        {"the SRTM model without its folder", -33.5, 151.5, -33.3, 151.6, 2, false, 0, {"DEM Error - Path Profile."},
         nullptr},
        {"AusDEM without its library", -33.5, 151.5, -33.3, 151.6, 1, true, 0,
         {"Path Profile Error.\nAusDEM cannot be used: its library ESHEIGHT could not be loaded from the program "
          "folder " +
          m_frame->GetPathProfile().GetProgramFolder() + ".\nChoose another elevation model on the Data Sources page.\n"},
         "PathProfile - AusDEM: "},
        {"Cancel on the missing tiles", -35.5, 150.5, -35.3, 150.6, 2, true, wxID_CANCEL, {}, "PathProfile - SRTM: "},
        {"Help on the missing tiles", -35.5, 150.5, -35.3, 150.6, 2, true, wxID_HELP, {}, "PathProfile - SRTM: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_log.Clear();
        m_help.Sections.clear();
        SetEnds(*m_frame, {c.lat1, c.lon1, 10, 5, "Here"}, {c.lat2, c.lon2, 20, 5, "There"});
        m_frame->DEMtype = c.dem;
        m_frame->SRTM_PATH = c.srtmFolderSet ? s_tiles->Path() : wxString();
        m_frame->AUSDEM_PATH = ausdem.Path();
        const size_t logSize = ActivityLog().size();
        // An outer busy cursor shows that the run ends its own exactly once.
        wxBeginBusyCursor();
        SeenBox seen;
        if (c.tileAnswer) {
            wxTEST_DIALOG(Execute(), ExpectMessageBox(c.tileAnswer, seen));
            EXPECT_EQ(seen.caption, "Please confirm");
            EXPECT_TRUE(seen.message.StartsWith("Missing HGT files:\n\nS36E150.hgt")) << seen.message;
        } else {
            TestSupport::ExpectNoDialog([&] { Execute(); });
        }
        EXPECT_TRUE(wxIsBusy());
        wxEndBusyCursor();
        EXPECT_FALSE(wxIsBusy());

        EXPECT_EQ(m_log.Errors(), c.errors);
        // A run stopped by the model or at the tile prompt left "Calculating..." behind.
        EXPECT_EQ(m_frame->GetStatusBar()->GetStatusText(), "");
        EXPECT_EQ(m_frame->PathWindow, nullptr);
        EXPECT_EQ(m_frame->HelpTopic, -1);
        EXPECT_TRUE(m_frame->IsShown());
        EXPECT_TRUE(ModelCleared());
        EXPECT_EQ(m_help.Sections, c.tileAnswer == wxID_HELP ? std::vector<int>{13} : std::vector<int>{});
        const wxString logged = ActivityLog().Mid(logSize);
        for (const wxString& error : c.errors)
            EXPECT_TRUE(logged.Contains(ComLog::QuoteMessage(error))) << logged;
        EXPECT_EQ(logged.Contains("PathProfile - "), c.logLine != nullptr) << logged;
        if (c.logLine) {
            EXPECT_TRUE(logged.Contains(c.logLine)) << logged;
        }
    }
}

TEST_F(MainFramePathRun, AModelThatCannotBeUsedIsToldWithItsCauseEachTime)
{
    // Each said only "Path Profile Error.", the cause shown once per session at most.
    const wxString flat = m_start.File("flat.maplist");
    TestSupport::WriteBytes(flat, "L\n-33.4,151.5,,low\n-33.4,151.6,,high\n");
    const wxString gone = m_start.File("gone.kml");
    const wxString remedy = "\nChoose another contour file or elevation model on the Data Sources page.\n";
    const struct {
        const char* name;
        int dem;
        wxString contour;
        wxString error;
    } cases[] = {
        {"no ITU-R topography", 0, "",
         "Path Profile Error.\nThe ITU-R topography cannot be loaded: " +
             TerrainFixtures::NotFoundClause("ITURTopo2019.dat") +
             ".\nPlace ITURTopo2019.dat in the program folder or in the per-user data folder (searched in this "
             "order), or choose another elevation model on the Data Sources page.\n"},
        {"a contour file without heights", 3, flat,
         "Path Profile Error.\nThe contour file holds no line with a height:\n" + flat + remedy},
        {"a contour file that is gone", 3, gone,
         "Path Profile Error.\nThe contour file could not be loaded:\nError - File not found:\n" + gone + remedy},
    };
    TerrainFixtures::ScopedMapMissing noTopography(TerrainFixtures::GlobalMap::Topography,
                                                   PFDFixtures::FlatSeaFields());
    for (const auto& c : cases) {
        for (int run = 1; run <= 2; ++run) {
            SCOPED_TRACE(testing::Message() << c.name << ", run " << run);
            m_log.Clear();
            m_frame->DEMtype = c.dem;
            m_frame->ContourFile = c.contour;
            TestSupport::ExpectNoDialog([&] { Execute(); });
            EXPECT_EQ(m_log.Errors(), std::vector<wxString>{c.error});
            EXPECT_TRUE(ActivityLog().Contains(ComLog::QuoteMessage(c.error)));
            EXPECT_EQ(m_frame->GetStatusBar()->GetStatusText(), "");
            EXPECT_FALSE(wxIsBusy());
            EXPECT_EQ(m_frame->PathWindow, nullptr);
            EXPECT_TRUE(ModelCleared());
        }
    }
}

TEST_F(MainFramePathRun, AContourRingWithoutAHeightIsToldAndThePathDrawn)
{
    // The ring at 151.55 has its height written "2OO": it was dropped without a word.
    const wxString hill = m_start.File("hill.maplist");
    TestSupport::WriteBytes(hill, "A\n-33.6,151.52,100\n-33.2,151.52,100\n\n-33.6,151.55,2OO\n-33.2,151.55,2OO\n");
    m_frame->DEMtype = 3;
    m_frame->ContourFile = hill;
    const WindowSeen seen = RunAndClose();
    EXPECT_EQ(seen.dem, DemKind::Contours);
    EXPECT_TRUE(m_log.Errors().empty()) << m_log.AllText();
    EXPECT_EQ(m_log.Warnings(),
              std::vector<wxString>{"1 contour line has no usable height above sea level and was left out.\n" + hill});
}

TEST_F(MainFramePathRun, WithoutAMapThePathLossSaysWhatItTakesInstead)
{
    // Each said only "Error - File not found:" and the path, once, while the loss was
    // computed without it; later paths said nothing at all.
    const struct {
        const char* name;
        TerrainFixtures::GlobalMap map;
        const char* file;
        wxString note;
    } cases[] = {
        {"the climate map", TerrainFixtures::GlobalMap::Climate, "Climate2018.dat",
         "The ITU-R climate map cannot be loaded: {clause}.\nPath losses take the standard refractivity (N0 330, "
         "delta N 50 N-units) in place of its local values.\nPlace Climate2018.dat in the program folder or in the "
         "per-user data folder (searched in this order) for the local values."},
        {"the topography", TerrainFixtures::GlobalMap::Topography, "ITURTopo2019.dat",
         "The ITU-R topography cannot be loaded: {clause}.\nPath losses take land near the sea as inland: telling "
         "coastal land needs the topography.\nPlace ITURTopo2019.dat in the program folder or in the per-user data "
         "folder (searched in this order) for the coastal zones."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TerrainFixtures::ScopedMapMissing missing(c.map, PFDFixtures::FlatSeaFields());
        // As on a first start: a window that has made no profile yet, so the run makes it
        // and the profile reads the maps.
        m_frame->Destroy();
        TestSupport::PumpEvents(20);
        m_frame = new MainFrame;
        MainFrameTestAccess::SetProgressInterval(*m_frame, 5);
        m_frame->SetHelpController(&m_help);
        m_frame->Show();
        Notebook()->ChangeSelection(MainFrame::PathProfilePageIndex);
        PrepareFrame();
        m_log.Clear();
        const WindowSeen seen = RunAndClose();
        EXPECT_EQ(seen.dem, DemKind::SRTM);
        // Shown with the rest of what making the profile said (here, that the AusDEM
        // library is not beside the test program).
        wxString note = c.note;
        note.Replace("{clause}", TerrainFixtures::NotFoundClause(c.file));
        const wxString shown = m_log.AllText();
        EXPECT_TRUE(shown.Contains(note)) << shown;
        EXPECT_FALSE(shown.Contains("Error - File not found:\n" + m_programDir.File(c.file))) << shown;
        // The legend says which refractivity the path took, on every run.
        EXPECT_EQ(seen.refractivityFromMap, c.map != TerrainFixtures::GlobalMap::Climate);
        m_log.Clear();
        EXPECT_EQ(RunAndClose().refractivityFromMap, c.map != TerrainFixtures::GlobalMap::Climate);
        EXPECT_TRUE(m_log.Messages().empty()) << m_log.AllText();
    }
}

TEST_F(MainFramePathRun, ATopographyFilePlacedSinceIsTaken)
{
    // Only the program folder was searched: a new user who made the file had to copy the
    // program next to it.
    const struct {
        const char* name;
        wxString folder;
    } cases[] = {
        {"in the program folder", m_programDir.Path()},
        {"in the per-user data folder", Platform::GetUserDataFolder()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            TerrainFixtures::ScopedMapMissing noTopography(TerrainFixtures::GlobalMap::Topography,
                                                           PFDFixtures::FlatSeaFields());
            m_log.Clear();
            m_frame->DEMtype = 0;
            TestSupport::ExpectNoDialog([&] { Execute(); });
            ASSERT_EQ(m_log.Errors().size(), 1u);
            // The user places the file, of its exact size, as told, and runs again without
            // a restart.
            ASSERT_TRUE(Platform::MakeFolderWithParents(c.folder));
            TerrainFixtures::WriteTopoFile(c.folder, {0.0, 0.0, 0.0});
            m_log.Clear();
            const WindowSeen seen = RunAndClose();
            EXPECT_EQ(seen.dem, DemKind::ITUR);
            EXPECT_GT(seen.points, 2u);
            EXPECT_TRUE(m_log.Errors().empty()) << m_log.AllText();
        }
        ASSERT_TRUE(wxRemoveFile(c.folder + "/ITURTopo2019.dat"));
    }
}

TEST_F(MainFramePathRun, TheBusyCursorOfASuccessfulRunEndsBeforeTheWindowShows)
{
    bool busyWhileShown = true;
    wxString statusWhileShown;
    wxBeginBusyCursor();
    PathWindowScript script(*m_frame, {[&](PathDialog& window) {
        // Only the outer one is left.
        wxEndBusyCursor();
        busyWhileShown = wxIsBusy();
        wxBeginBusyCursor();
        statusWhileShown = m_frame->GetStatusBar()->GetStatusText();
        window.Close();
        return true;
    }});
    Execute();
    EXPECT_TRUE(script.Finished());
    EXPECT_FALSE(busyWhileShown);
    EXPECT_EQ(statusWhileShown, "Path Profile...");
    EXPECT_TRUE(wxIsBusy());
    wxEndBusyCursor();
    EXPECT_FALSE(wxIsBusy());
}
