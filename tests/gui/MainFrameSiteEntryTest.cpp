// The main window's site buttons and elevation model under a display: "From File..." with
// a site list and the site chooser, "AMG..." with the entry dialog and the altitude
// estimate, "Check DEM" on every model (a synthetic SRTM tile, the project's AusDEM
// library over a small grid, a contour map and the ITU-R topography), loading the model for
// a run, and the missing-tile prompt. Dialogs are answered by expectations; one nobody
// expected fails the test.
#include "mainframe/MainFrame.h"

#include "AusDemProgramFolder.h"
#include "DialogDriving.h"
#include "GuiTestSupport.h"
#include "MainFrameFixture.h"
#include "PFDFixtures.h"
#include "TerrainFixtures.h"
#include "TestSupport.h"
#include "base/Platform.h"
#include "geo/AMGEntry.h"
#include "mainframe/DemMessages.h"
#include "propagation/PathProfile.h"
#include "widgets/AMGEntryDlg.h"
#include "widgets/CitySelectDlg.h"
#include "widgets/HelpController.h"
#include "workers/MainFrameIds.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/filename.h>
#include <wx/listctrl.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include <memory>
#include <vector>

using TestSupport::ExpectDialog;
using TestSupport::ExpectMessageBox;
using TestSupport::FileChoice;
using TestSupport::Offer;
using TestSupport::RecordingHelpController;
using TestSupport::SeenBox;

namespace {

// The ITU-R topography of these tests: 57 m everywhere.
constexpr double TopoHeightM = 57;
// The SRTM tile S34E151: 250 m everywhere but a void at -33.5, 151.5.
constexpr double TileHeightM = 250;
// The AusDEM grid: nodes every 0.5 degree from -33 to -34 and 151 to 152, 123.4 m but
// none at -34, 152.
constexpr float GridHeightM = 123.4f;

// The ending of the Check DEM report after a height: OK takes the height and Cancel keeps the
// site's altitude, as CheckDEMOffersTheModelsHeight checks for both answers.
const char* const Accept = "Select OK to accept new altitude, or\nSelect CANCEL to keep current altitude.\n";
// The ending after an "OUT OF MAP" or no-data report, where OK sets the altitude to 0.
const char* const UseZero = "\nSelect OK to use altitude=0 (sea level), or\nSelect CANCEL to keep current altitude.\n";

// The site inputs the buttons write, compared as a whole so that a button that writes
// another page's inputs shows.
struct SiteState {
    // Lat, Lon, Locsearch and Area are the Extraction page's inputs. The P1, P2 and S groups are
    // the transmit, receive and PFD sites that RefOf maps the buttons to.
    double Lat, Lon;
    bool Locsearch, Area;
    double P1Lat, P1Lon, P1Alt;
    wxString P1Name;
    double P2Lat, P2Lon, P2Alt;
    wxString P2Name;
    double SLat, SLon, SAlt;
    wxString SName;
};

// The braced list follows the declaration order of SiteState's members. A new member must
// therefore go into the same place here, in Apply and in ExpectSame.
SiteState StateOf(const MainFrame& f)
{
    return {f.Lat,   f.Lon,    f.Locsearch, f.Area,  f.P1Lat, f.P1Lon, f.P1Alt, f.P1Name,
            f.P2Lat, f.P2Lon, f.P2Alt,     f.P2Name, f.SLat,  f.SLon,  f.SAlt,  f.SName};
}

// Writes a state back into the frame; CheckDEMOffersTheModelsHeight uses it to move one site to
// the position it looks up.
void Apply(MainFrame& f, const SiteState& s)
{
    f.Lat = s.Lat;
    f.Lon = s.Lon;
    f.Locsearch = s.Locsearch;
    f.Area = s.Area;
    f.P1Lat = s.P1Lat;
    f.P1Lon = s.P1Lon;
    f.P1Alt = s.P1Alt;
    f.P1Name = s.P1Name;
    f.P2Lat = s.P2Lat;
    f.P2Lon = s.P2Lon;
    f.P2Alt = s.P2Alt;
    f.P2Name = s.P2Name;
    f.SLat = s.SLat;
    f.SLon = s.SLon;
    f.SAlt = s.SAlt;
    f.SName = s.SName;
}

void ExpectSame(const SiteState& actual, const SiteState& expected)
{
    // Positions use EXPECT_DOUBLE_EQ, which allows a few units in the last place. Altitudes get an
    // absolute 1e-6 m, so a float height such as GridHeightM, widened to double, still matches.
    EXPECT_DOUBLE_EQ(actual.Lat, expected.Lat);
    EXPECT_DOUBLE_EQ(actual.Lon, expected.Lon);
    EXPECT_EQ(actual.Locsearch, expected.Locsearch);
    EXPECT_EQ(actual.Area, expected.Area);
    EXPECT_DOUBLE_EQ(actual.P1Lat, expected.P1Lat);
    EXPECT_DOUBLE_EQ(actual.P1Lon, expected.P1Lon);
    EXPECT_NEAR(actual.P1Alt, expected.P1Alt, 1e-6);
    EXPECT_EQ(actual.P1Name, expected.P1Name);
    EXPECT_DOUBLE_EQ(actual.P2Lat, expected.P2Lat);
    EXPECT_DOUBLE_EQ(actual.P2Lon, expected.P2Lon);
    EXPECT_NEAR(actual.P2Alt, expected.P2Alt, 1e-6);
    EXPECT_EQ(actual.P2Name, expected.P2Name);
    EXPECT_DOUBLE_EQ(actual.SLat, expected.SLat);
    EXPECT_DOUBLE_EQ(actual.SLon, expected.SLon);
    EXPECT_NEAR(actual.SAlt, expected.SAlt, 1e-6);
    EXPECT_EQ(actual.SName, expected.SName);
}

// The inputs of the site that a button of that row fills.
struct SiteRef {
    // Pointers to members of SiteState. A test applies one as expected.*ref.lat, so one case table
    // can change the fields of whichever site its button serves.
    double SiteState::*lat;
    double SiteState::*lon;
    double SiteState::*alt;  // null for the Extraction page
    wxString SiteState::*name;
};

// Each site's From File, AMG and Check DEM buttons map to that site's four fields. Every other id,
// ID_LOC_EXTRACT and ID_AMG_EXTRACT among them, falls to the Extraction page's Lat and Lon with a
// null altitude and name, so callers test alt before using it.
SiteRef RefOf(wxWindowID id)
{
    if (id == ID_LOC_P1 || id == ID_AMG_P1 || id == ID_CHECKDEM_P1)
        return {&SiteState::P1Lat, &SiteState::P1Lon, &SiteState::P1Alt, &SiteState::P1Name};
    if (id == ID_LOC_P2 || id == ID_AMG_P2 || id == ID_CHECKDEM_P2)
        return {&SiteState::P2Lat, &SiteState::P2Lon, &SiteState::P2Alt, &SiteState::P2Name};
    if (id == ID_LOC_PFD || id == ID_AMG_PFD || id == ID_CHECKDEM_PFD)
        return {&SiteState::SLat, &SiteState::SLon, &SiteState::SAlt, &SiteState::SName};
    return {&SiteState::Lat, &SiteState::Lon, nullptr, nullptr};
}

// Two sites: Sydney with its altitude above sea level, a tower whose height is given
// above ground.
const char SiteFile[] = "// sites\n"
                        "L\n"
                        "-33.8688,151.2093,58,Sydney\n"
                        "H\n"
                        "-35.2809,149.1300,195,Canberra Tower\n";

// A button label as the toolkit keeps it (GTK turns the mnemonic '&' into '_').
wxString LabelAsKept(const wxString& label)
{
    // A dialog that is never shown only passes the label through the same conversion the toolkit
    // applies to a box's button. The test then compares like with like on any port.
    wxMessageDialog probe(nullptr, "");
    probe.SetOKLabel(label);
    return probe.GetOKLabel();
}

// Zone 56, easting 334000 m, northing 6252000 m on GDA94: in Sydney, on the tile S34E151.
AMGConversion SydneyGridPoint()
{
    // Uses the same zone, easting and northing that EnterSydney types, so the expected position
    // and the dialog's come from one conversion. The result tests false when the conversion fails.
    AMGEntry entry;
    entry.Zone = 56;
    entry.EastingM = 334000;
    entry.NorthingM = 6252000;
    return entry.Convert();
}

class MainFrameSiteEntry : public MainFrameFixture {
protected:
    // Loads the global maps once for the suite, with the topography at 57 m, the height every
    // ITU-R case expects.
    static void SetUpTestSuite() { TerrainFixtures::LoadGlobalMaps({TopoHeightM, 0.0, 0.0}); }
    // The other suites find the flat sea they load for themselves.
    static void TearDownTestSuite() { PFDFixtures::LoadFlatSeaMaps(); }

    void SetUp() override
    {
        MainFrameFixture::SetUp();
        // The frame sends its help requests to this recorder, whose Sections list shows which
        // sections were asked for.
        m_frame->SetHelpController(&m_help);
        // Each SetUp rebuilds these files, so Reopen gives every case fresh data.
        std::string tile = TerrainFixtures::TileBytes(TerrainFixtures::CoarseTileSide, {TileHeightM, 0.0, 0.0});
        TerrainFixtures::SetTileSample(tile, TerrainFixtures::CoarseTileSide, 600, 600, -32768);
        TerrainFixtures::WriteFixtureFile(m_tiles.Path(), "S34E151.hgt", tile);
        // Three by three nodes from -33, 151 in 0.5 degree steps. Node (2, 2) is the -34, 152
        // corner with no data; the AusDEM void case looks up -33.75, 151.75, in the cell at that
        // corner.
        const AusDemFixtures::GridShape shape{3, 3, -33, 151, 0.5, 0.5};
        std::string grid = AusDemFixtures::GridBytes(shape, [](double, double) { return GridHeightM; });
        AusDemFixtures::SetNode(grid, shape, 2, 2, AusDemFixtures::NoData);
        AusDemFixtures::WriteGridFile(m_ausdem.Path(), grid);
        // Contour lines of 300 m at -33, 151 and 400 m at -34, 152.
        m_contours = m_dir.File("contours.maplist");
        // CheckDEMWithTheContourModel looks up -33.25, 151.25, which is nearer the 300 m line at
        // -33, 151, and expects 300 m.
        TestSupport::WriteBytes(m_contours, "A\n-33,151,300,low\n-34,152,400,high\n");

        m_frame->AUSDEM_PATH = m_ausdem.Path();
        m_frame->SRTM_PATH = m_tiles.Path();
        m_frame->ContourFile = m_contours;
        // Starting values that no button writes: both flags false, altitudes of 99, "old" names,
        // and receive and PFD latitudes apart from the transmit site. Any field a press changes
        // then differs from the start.
        m_frame->Locsearch = false;
        m_frame->Area = false;
        m_frame->P1Alt = m_frame->P2Alt = m_frame->SAlt = 99;
        m_frame->P1Name = "old transmitter";
        m_frame->P2Name = "old receiver";
        m_frame->SName = "old site";
        m_frame->P2Lat = -35;
        m_frame->SLat = -36;
    }

    // A fresh window for the next case of a table.
    void Reopen()
    {
        // Destroy on a top-level window is deferred until idle time. Events are pumped so the old
        // window is gone before the log is cleared and SetUp builds the next one.
        m_frame->Destroy();
        TestSupport::PumpEvents(20);
        m_log.Clear();
        SetUp();
    }

    // The messages of the activity log's last count lines, without their dates and times.
    static std::vector<wxString> LastLogMessages(size_t count)
    {
        wxString log = ActivityLog();
        log.Replace("\r\n", "\n");
        // wxSplit with escape character 0 keeps backslashes as text, and Trim drops the final
        // newline so no empty last line is counted.
        const wxArrayString lines = wxSplit(log.Trim(), '\n', 0);
        std::vector<wxString> messages;
        // With fewer than count lines in the log, the loop starts at the first line. Each message
        // is what follows the second comma: "date,time,\"DEM: ITUR\"" gives "\"DEM: ITUR\"".
        for (size_t i = lines.size() > count ? lines.size() - count : 0; i < lines.size(); ++i)
            messages.push_back(lines[i].AfterFirst(',').AfterFirst(','));
        return messages;
    }

    // Clicks the button of id, the controls showing the inputs the test set.
    void Press(wxWindowID id)
    {
        // The handler reads its inputs from the controls, so the members the test set are pushed
        // into them first. The click is processed directly, without a real button.
        m_frame->TransferDataToWindow();
        wxCommandEvent click(wxEVT_BUTTON, id);
        m_frame->ProcessWindowEvent(click);
    }

    // Answers the AMG entry dialog with Sydney's grid point and OK.
    ExpectDialog<AMGEntryDlg> EnterSydney()
    {
        // InitDialog runs the dialog's transfer to its fields first, as showing it would, so that
        // transfer cannot overwrite the typed values afterwards.
        return ExpectDialog<AMGEntryDlg>([](AMGEntryDlg& entry) {
            entry.InitDialog();
            entry.GetZoneField()->SetValue("56");
            entry.GetEastingField()->SetValue("334000");
            entry.GetNorthingField()->SetValue("6252000");
            wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
            // The OK event carries the OK button as its source, as a real click would. The lambda
            // returns OK only when the dialog recorded a chosen point, so an entry it rejects
            // reads as Cancel.
            ok.SetEventObject(entry.GetOkButton());
            entry.GetEventHandler()->ProcessEvent(ok);
            return entry.GetPointChosen() == 1 ? wxID_OK : wxID_CANCEL;
        });
    }

    // Answers the site chooser by taking the row of name with OK; notes its title.
    static ExpectDialog<CitySelectDlg> ChooseSite(const wxString& name, wxString* title = nullptr)
    {
        // The lambda returns an int, and gtest's ASSERT macros cannot be used in such a function,
        // so a missing row is an EXPECT failure. FindItem(-1, name) searches the row labels from
        // the first row.
        return ExpectDialog<CitySelectDlg>([name, title](CitySelectDlg& chooser) {
            chooser.InitDialog();
            if (title)
                *title = chooser.GetTitle();
            wxListCtrl* list = chooser.GetSiteListCtrl();
            const long row = list->FindItem(-1, name);
            EXPECT_GE(row, 0) << name;
            list->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
            wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
            ok.SetEventObject(chooser.GetOkButton());
            chooser.GetEventHandler()->ProcessEvent(ok);
            // OK only when the chooser marked a site as chosen; otherwise the press sees a cancel.
            return chooser.IsChosen() ? wxID_OK : wxID_CANCEL;
        });
    }

    RecordingHelpController m_help;
    AusDemProgramFolder m_program{HALVORIX_ESHEIGHT_FILE};
    // m_dir holds the site lists, contour files and outputs; m_tiles holds the SRTM tile; m_ausdem
    // holds the grid.
    TestSupport::TempDir m_dir;
    TestSupport::TempDir m_tiles;
    TestSupport::TempDir m_ausdem;
    wxString m_contours;
};

} // namespace

TEST_F(MainFrameSiteEntry, FromFileFillsTheButtonsRow)
{
    const wxString sites = m_dir.File("sites.maplist");
    TestSupport::WriteBytes(sites, SiteFile);
    const char* const warning = "Warning: Input file does not provide altitude AMSL for the selected location.\n\n"
                                "Please enter a value manually or use CheckDEM.\n";
    const struct {
        const char* name;
        wxWindowID id;
        const char* site;
        double lat, lon, alt;
        bool warned;
    } cases[] = {
        // Only the position, and no warning for the height above ground.
        {"Extraction, tower", ID_LOC_EXTRACT, "Canberra Tower", -35.2809, 149.13, 0, false},
        {"transmit site, Sydney", ID_LOC_P1, "Sydney", -33.8688, 151.2093, 58, false},
        {"receive site, tower", ID_LOC_P2, "Canberra Tower", -35.2809, 149.13, 0, true},
        {"PFD site, Sydney", ID_LOC_PFD, "Sydney", -33.8688, 151.2093, 58, false},
        {"PFD site, tower", ID_LOC_PFD, "Canberra Tower", -35.2809, 149.13, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reopen();
        // LAST_PATH starts in the temporary folder, so its change to m_dir afterwards shows that
        // the chosen file's folder was stored.
        m_frame->LAST_PATH = wxFileName::GetTempDir();
        // Words the press must clear from the status bar.
        m_frame->SetStatus("old words");
        m_log.Clear();
        // The expected state is the start state with only the row's site changed. For the
        // Extraction page that is the position plus Locsearch and Area true; for a site, its
        // position, altitude and name.
        SiteState expected = StateOf(*m_frame);
        const SiteRef ref = RefOf(c.id);
        expected.*ref.lat = c.lat;
        expected.*ref.lon = c.lon;
        if (ref.alt) {
            expected.*ref.alt = c.alt;
            expected.*ref.name = c.site;
        } else {
            expected.Locsearch = expected.Area = true;
        }

        Offer offer;
        wxString title;
        // The file chooser is answered first, then the site chooser; Offer records the file
        // chooser's title.
        wxTEST_DIALOG(Press(c.id), FileChoice(sites, &offer), ChooseSite(c.site, &title));
        ExpectSame(StateOf(*m_frame), expected);
        EXPECT_EQ(offer.title, "Choose a Site List file:");
        EXPECT_EQ(title, "Select Location : sites.maplist");
        EXPECT_EQ(m_frame->LAST_PATH, m_dir.Path());
        EXPECT_EQ(m_frame->GetStatusBar()->GetStatusText(), "");
        // The tower's height is above ground, so a site row gets 0 and the warning that asks for
        // an altitude. The Extraction row takes no altitude and gets no warning.
        EXPECT_EQ(Shown(wxLOG_Warning), c.warned ? std::vector<wxString>{warning} : std::vector<wxString>{});
    }
}

TEST_F(MainFrameSiteEntry, FromFileChangesNothingWithoutASite)
{
    const wxString sites = m_dir.File("sites.maplist");
    TestSupport::WriteBytes(sites, SiteFile);
    const wxString empty = m_dir.File("empty.maplist");
    TestSupport::WriteBytes(empty, "");
    // Each block starts from this state and must leave it unchanged, whatever ends the press.
    const SiteState before = StateOf(*m_frame);
    {
        SCOPED_TRACE("file chooser cancelled");
        wxTEST_DIALOG(Press(ID_LOC_P1), FileChoice(sites, nullptr, wxID_CANCEL));
        ExpectSame(StateOf(*m_frame), before);
    }
    {
        SCOPED_TRACE("site chooser cancelled");
        wxTEST_DIALOG(Press(ID_LOC_EXTRACT), FileChoice(sites),
                      ExpectDialog<CitySelectDlg>([](CitySelectDlg&) { return wxID_CANCEL; }));
        ExpectSame(StateOf(*m_frame), before);
    }
    {
        SCOPED_TRACE("the file does not load: no chooser");
        // Only the file chooser is answered, so a site chooser opening on the empty file would
        // fail the test as unexpected.
        wxTEST_DIALOG(Press(ID_LOC_PFD), FileChoice(empty));
        ExpectSame(StateOf(*m_frame), before);
    }
    // No early end leaves the busy cursor on.
    EXPECT_FALSE(wxIsBusy());
}

TEST_F(MainFrameSiteEntry, AMGEntryProposesTheModelsAltitude)
{
    const AMGConversion sydney = SydneyGridPoint();
    ASSERT_TRUE(sydney);
    const wxString question = "Do you want to use this altitude?\n";
    const struct {
        const char* name;
        wxWindowID id;
        int demType;
        bool srtmTileMissing;
        int answer; // 0: no question expected
        wxString message;
        double altitude;
    } cases[] = {
        {"SRTM, Yes", ID_AMG_P1, 2, false, wxID_YES,
         "The estimated altitude from SRTM .hgt DEM Files is 250 metres.\n\n" + question, TileHeightM},
        // Not the altitude it had before.
        {"SRTM, No", ID_AMG_P1, 2, false, wxID_NO,
         "The estimated altitude from SRTM .hgt DEM Files is 250 metres.\n\n" + question, 0},
        {"SRTM tile missing", ID_AMG_P2, 2, true, wxID_NO,
         "The estimated altitude from SRTM .hgt DEM Files is 0 metres.\n(missing: S34E151.hgt)\n\n" + question, 0},
        {"AusDEM", ID_AMG_PFD, 1, false, wxID_YES,
         "The estimated altitude from ACMA AusDEM is 123 metres.\n\n" + question, GridHeightM},
        // The contour map is never searched here: the ITU-R topography stands in.
        {"contours", ID_AMG_PFD, 3, false, wxID_YES,
         "The estimated altitude from ITU-R Rec. P.1511-2 (2019) is 57 metres.\n\n" + question, TopoHeightM},
        {"ITU-R", ID_AMG_P2, 0, false, wxID_YES,
         "The estimated altitude from ITU-R Rec. P.1511-2 (2019) is 57 metres.\n\n" + question, TopoHeightM},
        // Not configured, and unknown: 0 without a question.
        {"AusDEM without a folder", ID_AMG_P1, 1, false, 0, "", 0},
        {"unknown model", ID_AMG_P1, 7, false, 0, "", 0},
    };
    // An empty folder, so the "SRTM tile missing" case finds no S34E151.hgt.
    TestSupport::TempDir noTiles;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reopen();
        m_frame->DEMtype = c.demType;
        if (c.srtmTileMissing)
            m_frame->SRTM_PATH = noTiles.Path();
        // Only the AusDEM case without a question runs with an empty AusDEM folder.
        if (c.demType == 1 && c.answer == 0)
            m_frame->AUSDEM_PATH.clear();
        SiteState expected = StateOf(*m_frame);
        const SiteRef ref = RefOf(c.id);
        expected.*ref.lat = sydney.Latitude;
        expected.*ref.lon = sydney.Longitude;
        // With No, or when no question comes, the altitude is 0 rather than the 99 it started
        // with, and the name is emptied.
        expected.*ref.alt = c.altitude;
        expected.*ref.name = "";

        SeenBox seen;
        if (c.answer != 0) {
            // With only EnterSydney listed, any question box fails the test, which covers the
            // cases where answer is 0.
            wxTEST_DIALOG(Press(c.id), EnterSydney(), ExpectMessageBox(c.answer, seen));
        } else {
            wxTEST_DIALOG(Press(c.id), EnterSydney());
        }
        ExpectSame(StateOf(*m_frame), expected);
        EXPECT_EQ(seen.message, c.message);
        if (c.answer != 0) {
            EXPECT_EQ(seen.caption, "Altitude Estimate");
            EXPECT_EQ(seen.parent, m_frame);
            EXPECT_TRUE(seen.style & wxYES_NO);
        }
        // While the entry dialog is open, HelpTopic holds its section (11 in
        // AMGEntryCancelledOrAskingForHelp); afterwards it is back at -1.
        EXPECT_EQ(m_frame->HelpTopic, -1);
        EXPECT_TRUE(ModelCleared());
    }
}

TEST_F(MainFrameSiteEntry, AMGEntryOnTheExtractionPageTakesThePositionOnly)
{
    const AMGConversion sydney = SydneyGridPoint();
    SiteState expected = StateOf(*m_frame);
    expected.Lat = sydney.Latitude;
    expected.Lon = sydney.Longitude;
    expected.Locsearch = expected.Area = true;
    // An SRTM model with its tile present, where a site button would ask about the altitude. This
    // button takes the position and sets Locsearch and Area without asking.
    m_frame->DEMtype = 2;
    // No altitude question: an unexpected dialog fails the test.
    wxTEST_DIALOG(Press(ID_AMG_EXTRACT), EnterSydney());
    ExpectSame(StateOf(*m_frame), expected);
}

TEST_F(MainFrameSiteEntry, AMGEntryCancelledOrAskingForHelp)
{
    const SiteState before = StateOf(*m_frame);
    int topicWhileOpen = 0;
    wxTEST_DIALOG(Press(ID_AMG_P1), ExpectDialog<AMGEntryDlg>([&](AMGEntryDlg& entry) {
                      topicWhileOpen = m_frame->HelpTopic;
                      // F1 as the keyboard delivers it to the dialog.
                      wxKeyEvent key(wxEVT_CHAR_HOOK);
                      key.m_keyCode = WXK_F1;
                      key.SetEventObject(&entry);
                      entry.GetEventHandler()->ProcessEvent(key);
                      // The pump lets any events the key raised run while the dialog is still
                      // open.
                      TestSupport::PumpEvents(30);
                      return wxID_CANCEL;
                  }));
    EXPECT_EQ(topicWhileOpen, 11);
    // One request, for section 11. After Cancel, HelpTopic is back at -1 and no site input has
    // changed.
    EXPECT_EQ(m_help.Sections, std::vector<int>{11});
    EXPECT_EQ(m_frame->HelpTopic, -1);
    ExpectSame(StateOf(*m_frame), before);
}

TEST_F(MainFrameSiteEntry, CheckDEMOffersTheModelsHeight)
{
    // SRTM tiles are named by the corner south-west of a point. So -35.5, 150.5 lies in S36E150,
    // which the folder lacks, while the other SRTM points lie in S34E151.
    const struct {
        const char* name;
        wxWindowID id;
        int demType;
        double lat, lon;
        wxString message;
        double altitude;
    } cases[] = {
        {"AusDEM", ID_CHECKDEM_PFD, 1, -33.25, 151.25, wxString("ACMA AusDEM reports altitude 123m.\n") + Accept,
         GridHeightM},
        {"AusDEM south of 44 S", ID_CHECKDEM_P1, 1, -44.5, 147,
         wxString("ACMA AusDEM reports coordinates \"OUT OF MAP\".\n") + UseZero, 0},
        // Once "reports altitude 0m.", as if measured.
        {"AusDEM void", ID_CHECKDEM_P2, 1, -33.75, 151.75,
         wxString("ACMA AusDEM has no altitude data at these coordinates.\n") + UseZero, 0},
        {"SRTM", ID_CHECKDEM_P1, 2, -33.25, 151.25, wxString("SRTM .hgt DEM Files reports altitude 250m.\n") + Accept,
         TileHeightM},
        {"SRTM tile missing", ID_CHECKDEM_P2, 2, -35.5, 150.5,
         wxString("SRTM .hgt DEM Files reports coordinates \"OUT OF MAP\".\n(missing: S36E150.hgt)\n") + UseZero, 0},
        {"SRTM void", ID_CHECKDEM_PFD, 2, -33.5, 151.5,
         wxString("SRTM .hgt DEM Files has no altitude data at these coordinates.\n") + UseZero, 0},
        {"ITU-R", ID_CHECKDEM_P1, 0, -20, 130,
         wxString("ITU-R Rec. P.1511-2 (2019) reports altitude 57m.\n") + Accept, TopoHeightM},
    };
    for (const auto& c : cases) {
        // Each case runs once with OK and once with Cancel, each time on a fresh window; Cancel
        // must leave the altitude at 99.
        for (const int answer : {wxID_OK, wxID_CANCEL}) {
            SCOPED_TRACE(testing::Message() << c.name << (answer == wxID_OK ? ", OK" : ", Cancel"));
            Reopen();
            m_frame->DEMtype = c.demType;
            const SiteRef ref = RefOf(c.id);
            SiteState site = StateOf(*m_frame);
            site.*ref.lat = c.lat;
            site.*ref.lon = c.lon;
            // Only the looked-up site moves; the others keep their start positions.
            Apply(*m_frame, site);
            SiteState expected = site;
            if (answer == wxID_OK)
                expected.*ref.alt = c.altitude;

            SeenBox seen;
            wxTEST_DIALOG(Press(c.id), ExpectMessageBox(answer, seen));
            EXPECT_EQ(seen.message, c.message);
            EXPECT_EQ(seen.caption, "Altitude Selection");
            // The mask checks that OK, Cancel and the question icon are all set, whatever other
            // style bits the box carries.
            EXPECT_EQ(seen.style & (wxOK | wxCANCEL | wxICON_QUESTION), wxOK | wxCANCEL | wxICON_QUESTION);
            ExpectSame(StateOf(*m_frame), expected);
            EXPECT_TRUE(m_log.Errors().empty());
            EXPECT_TRUE(ModelCleared());
        }
    }
}

TEST_F(MainFrameSiteEntry, CheckDEMRefusesAPositionFieldForEXECUTEsReason)
{
    // A blank, unreadable or out-of-range latitude was looked up at the last number the
    // field held (561 m offered for a blank one), while EXECUTE refused the field.
    const struct {
        const char* name;
        wxWindowID id;
        int page;
        size_t latField; // the longitude's field follows it
        wxString label;
        double SiteState::*alt;
    } buttons[] = {
        {"transmit site", ID_CHECKDEM_P1, MainFrame::PathProfilePageIndex, 0, "Transmit Site ", &SiteState::P1Alt},
        {"receive site", ID_CHECKDEM_P2, MainFrame::PathProfilePageIndex, 4, "Receive Site ", &SiteState::P2Alt},
        {"PFD site", ID_CHECKDEM_PFD, MainFrame::PFDSingleSitePageIndex, 0, "", &SiteState::SAlt},
    };
    // A bad latitude goes into the latitude field and a bad longitude into the longitude field. 95
    // is outside the latitude range of -90 to 90 and 400 outside the longitude range of -360 to
    // 360, while -20.5 and 130.5 are accepted.
    const struct {
        size_t field; // 0 the latitude, 1 the longitude
        const char* typed;
        const char* reason; // after the site's label; null: looked up
    } texts[] = {
        {0, "", "Latitude is empty"},
        {0, "abc", "Latitude is not a number"},
        {0, "95", "Latitude must be from -90 to 90"},
        {0, "-20.5", nullptr},
        {1, "", "Longitude is empty"},
        {1, "abc", "Longitude is not a number"},
        {1, "400", "Longitude must be from -360 to 360"},
        {1, "130.5", nullptr},
    };
    for (const auto& b : buttons) {
        for (const auto& t : texts) {
            SCOPED_TRACE(testing::Message() << b.name << ", field " << t.field << " typed \"" << t.typed << '"');
            Reopen();
            // The ITU-R topography is 57 m everywhere, so any accepted position gives the same
            // report.
            m_frame->DEMtype = 0;
            // Each site in a place of its own, apart from the others.
            m_frame->P1Lat = -20;
            m_frame->P1Lon = 130;
            m_frame->P2Lat = -21;
            m_frame->P2Lon = 131;
            m_frame->SLat = -22;
            m_frame->SLon = 132;
            m_frame->TransferDataToWindow();
            Notebook()->SetSelection(b.page);
            // NumberFieldsOn lists the page's number fields in order: the site's latitude is at
            // latField and its longitude is the next one.
            wxTextCtrl* field = NumberFieldsOn(b.page).at(b.latField + t.field);
            // Stops the case at once if the field would not take the text, printing what it holds.
            ASSERT_TRUE(DialogDriving::TypeInto(field, t.typed)) << field->GetValue();
            // The inputs as the press takes them from the fields.
            m_frame->TransferDataFromWindow();
            const SiteState before = StateOf(*m_frame);

            SeenBox seen;
            if (t.reason) {
                // Shown as the program shows an error: through its own log target.
                TestSupport::ScopedLogGui shown;
                const auto press = [&] {
                    DialogDriving::PushButton(*m_frame, b.id);
                    // wxLogGui holds messages until they are flushed. The flush makes the error
                    // box come while wxTEST_DIALOG is waiting for it.
                    wxLog::FlushActive();
                };
                wxTEST_DIALOG(press(), ExpectMessageBox(wxID_CANCEL, seen));
                // The reason is the site's label followed by the field's complaint, e.g. "Receive
                // Site Latitude is empty". The PFD page's label is empty, so its reason starts
                // with the field's name.
                const wxString reason = b.label + t.reason;
                EXPECT_EQ(seen.message, reason);
                EXPECT_TRUE(seen.style & wxICON_ERROR);
                // EXECUTE gives the same text for the page and the activity log holds the same
                // quoted line, so the button and the run refuse a field for one reason.
                EXPECT_EQ(m_frame->ExecuteReason(b.page), reason);
                EXPECT_TRUE(ActivityLog().Contains(ComLog::QuoteMessage(reason)));
                ExpectSame(StateOf(*m_frame), before);
                // The refused text stays in the field for the user to correct.
                EXPECT_EQ(field->GetValue(), t.typed);
            } else {
                // A valid value: the lookup proceeds, reports 57 m, and OK sets only the pressed
                // site's altitude.
                wxTEST_DIALOG(DialogDriving::PushButton(*m_frame, b.id), ExpectMessageBox(wxID_OK, seen));
                EXPECT_EQ(seen.message, wxString("ITU-R Rec. P.1511-2 (2019) reports altitude 57m.\n") + Accept);
                EXPECT_EQ(m_frame->ExecuteReason(b.page), "");
                SiteState expected = before;
                expected.*b.alt = TopoHeightM;
                ExpectSame(StateOf(*m_frame), expected);
            }
            EXPECT_TRUE(ModelCleared());
        }
    }
}

TEST_F(MainFrameSiteEntry, CheckDEMWithTheContourModel)
{
    // Type 3, the user's contour file, first asks whether to check the ITU-R topography instead.
    m_frame->DEMtype = 3;
    m_frame->P1Lat = -33.25;
    m_frame->P1Lon = 151.25;
    const wxString itur = wxString("ITU-R Rec. P.1511-2 (2019) reports altitude 57m.\n") + Accept;
    {
        SCOPED_TRACE("the contour file, as the user asks");
        SeenBox question;
        SeenBox report;
        // No answers with the box's "Contour File" button, so the contour file is searched. The
        // 300 m line is the nearer one to -33.25, 151.25, and OK takes 300.
        wxTEST_DIALOG(Press(ID_CHECKDEM_P1), ExpectMessageBox(wxID_NO, question), ExpectMessageBox(wxID_OK, report));
        EXPECT_EQ(question.message, "You have selected User Supplied Contour File as your DEM.\nSearching for nearest "
                                    "contour may take time.\nDo you want to check ITU-R DEM instead?\n");
        EXPECT_EQ(question.caption, "Please confirm");
        // Labels pass through LabelAsKept because the toolkit may rewrite the mnemonic.
        EXPECT_EQ(question.yesLabel, LabelAsKept("&ITU-R DEM"));
        EXPECT_EQ(question.noLabel, LabelAsKept("&Contour File"));
        EXPECT_EQ(question.style & (wxYES_NO | wxCANCEL | wxICON_WARNING), wxYES_NO | wxCANCEL | wxICON_WARNING);
        EXPECT_EQ(report.message, wxString("User Supplied Contour File reports altitude 300m.\n") + Accept);
        EXPECT_EQ(m_frame->P1Alt, 300);
        EXPECT_EQ(m_frame->GetStatusBar()->GetStatusText(), "");
        EXPECT_TRUE(ModelCleared());
    }
    {
        SCOPED_TRACE("the ITU-R topography, as the user asks");
        SeenBox question;
        SeenBox report;
        // Yes picks the ITU-R topography, whose 57 m OK takes.
        wxTEST_DIALOG(Press(ID_CHECKDEM_P1), ExpectMessageBox(wxID_YES, question), ExpectMessageBox(wxID_OK, report));
        EXPECT_EQ(report.message, itur);
        EXPECT_DOUBLE_EQ(m_frame->P1Alt, TopoHeightM);
    }
    {
        // It was reported as "Path Profile Error.", an error the user had not made.
        SCOPED_TRACE("Cancel on the question stops the check quietly");
        // Back to 99, so an altitude written by the cancelled check would show.
        m_frame->P1Alt = 99;
        SeenBox question;
        wxTEST_DIALOG(Press(ID_CHECKDEM_P1), ExpectMessageBox(wxID_CANCEL, question));
        EXPECT_TRUE(m_log.Messages().empty()) << m_log.AllText();
        EXPECT_EQ(m_frame->P1Alt, 99);
        EXPECT_TRUE(ModelCleared());
    }
    const auto flat = m_dir.File("flat.maplist");
    // "L" lines with empty height fields: the file loads, but no line has a height.
    TestSupport::WriteBytes(flat, "L\n-33,151,,low\n-34,152,,high\n");
    const auto broken = m_dir.File("broken.kml");
    // A KML document cut off after its opening tags, which the reader refuses with a tag mismatch.
    TestSupport::WriteBytes(broken, "<kml><Document>");
    const struct {
        const char* name;
        wxString file;
        bool asked; // the question comes before the load
        wxString note;
    } fallbacks[] = {
        {"a contour file without altitudes", flat, true,
         "The contour file holds no line with a height:\n" + flat + "\nThe ITU-R topography is checked instead.\n\n"},
        {"a contour file the reader refuses", broken, true,
         "The contour file could not be loaded:\nError loading KML file:\n" + broken +
             "\nResult: Start-end tags mismatch\nAt char #: 14\nThe ITU-R topography is checked instead.\n\n"},
        {"the contour file deleted from disk: no question", m_dir.File("deleted.maplist"), false,
         "The contour file could not be loaded:\nError - File not found:\n" + m_dir.File("deleted.maplist") +
             "\nThe ITU-R topography is checked instead.\n\n"},
    };
    for (const auto& c : fallbacks) {
        // The fall-back was silent, or told in an error box of its own before the report.
        SCOPED_TRACE(c.name);
        m_log.Clear();
        m_frame->ContourFile = c.file;
        SeenBox question;
        SeenBox report;
        // For a file that exists, the question comes first and No chooses the contour file. For a
        // deleted file no question is asked and only the report box comes.
        if (c.asked) {
            wxTEST_DIALOG(Press(ID_CHECKDEM_P1), ExpectMessageBox(wxID_NO, question),
                          ExpectMessageBox(wxID_CANCEL, report));
        } else {
            wxTEST_DIALOG(Press(ID_CHECKDEM_P1), ExpectMessageBox(wxID_CANCEL, report));
        }
        // The report starts with a note on why the contour file was not used, then gives the ITU-R
        // report. Cancel keeps 99, and nothing goes to the log.
        EXPECT_EQ(report.message.ToStdString(), (c.note + itur).ToStdString());
        EXPECT_TRUE(m_log.Messages().empty()) << m_log.AllText();
        EXPECT_EQ(m_frame->P1Alt, 99);
        EXPECT_TRUE(ModelCleared());
    }
}

TEST_F(MainFrameSiteEntry, WithoutTheTopographyCheckDEMAndTheAMGEstimateSayWhy)
{
    // Check DEM said only "Path Profile Error."; the estimate gave 0 without a word.
    const wxString topography = "The ITU-R topography cannot be loaded: " +
                                TerrainFixtures::NotFoundClause("ITURTopo2019.dat") +
                                ".\nPlace ITURTopo2019.dat in the program folder or in the per-user data folder "
                                "(searched in this order), or choose another elevation model on the Data Sources "
                                "page.\n";
    const wxString gone = m_dir.File("gone.maplist");
    // suiteMaps describes the maps as this suite loads them, with the 57 m topography, and is
    // handed over with the missing topography for the scope of noTopography.
    TerrainFixtures::GlobalMapFields suiteMaps;
    suiteMaps.topo = {TopoHeightM, 0.0, 0.0};
    TerrainFixtures::ScopedMapMissing noTopography(TerrainFixtures::GlobalMap::Topography, suiteMaps);
    {
        SCOPED_TRACE("Check DEM on the ITU-R topography");
        m_frame->DEMtype = 0;
        const SiteState before = StateOf(*m_frame);
        // No box comes. The cause goes to the log as one error that starts "Path Profile Error."
        // and carries the topography text.
        TestSupport::ExpectNoDialog([&] { Press(ID_CHECKDEM_P1); });
        EXPECT_EQ(m_log.Errors(), std::vector<wxString>{"Path Profile Error.\n" + topography});
        ExpectSame(StateOf(*m_frame), before);
        EXPECT_TRUE(ModelCleared());
    }
    {
        SCOPED_TRACE("Check DEM falling back from a contour file that is gone");
        m_log.Clear();
        m_frame->DEMtype = 3;
        m_frame->ContourFile = gone;
        TestSupport::ExpectNoDialog([&] { Press(ID_CHECKDEM_PFD); });
        // A contour file that is gone leads to the topography, which is missing too, so the error
        // carries both reasons in that order.
        EXPECT_EQ(m_log.Errors(), std::vector<wxString>{"Path Profile Error.\nThe contour file could not be loaded:\n"
                                                        "Error - File not found:\n" +
                                                        gone + "\nThe ITU-R topography is checked instead.\n\n" +
                                                        topography});
        EXPECT_TRUE(ModelCleared());
    }
    {
        SCOPED_TRACE("the AMG estimate");
        m_log.Clear();
        m_frame->DEMtype = 0;
        const AMGConversion sydney = SydneyGridPoint();
        // The AMG entry still takes the position. With no altitude estimated it sets 0 and logs a
        // warning, with no error and no question.
        wxTEST_DIALOG(Press(ID_AMG_P2), EnterSydney());
        EXPECT_DOUBLE_EQ(m_frame->P2Lat, sydney.Latitude);
        EXPECT_EQ(m_frame->P2Alt, 0);
        EXPECT_TRUE(m_log.Errors().empty()) << m_log.AllText();
        EXPECT_EQ(m_log.Warnings(),
                  std::vector<wxString>{"No altitude could be estimated; it is set to 0.\n" + topography});
        EXPECT_TRUE(ModelCleared());
    }
}

TEST_F(MainFrameSiteEntry, CheckDEMReportsAModelItCannotUse)
{
    // An empty folder: it holds no AUSDEM.BIN, and its "missing" subfolder does not exist.
    TestSupport::TempDir noGrid;
    // "x" is a non-empty setting for the models not under test, so only the chosen model's own
    // setting is at fault, and type 4 names no model. An empty setting gives the short "DEM Error
    // - Check DEM."; a setting that points nowhere gives its cause.
    const struct {
        const char* name;
        int demType;
        wxString ausdem, srtm, contour;
        std::vector<wxString> errors; // the last ones raised
    } cases[] = {
        {"AusDEM without a folder", 1, "", "x", "x", {"DEM Error - Check DEM."}},
        {"SRTM without a folder", 2, "x", "", "x", {"DEM Error - Check DEM."}},
        {"contours without a file", 3, "x", "x", "", {"DEM Error - Check DEM."}},
        {"unknown model", 4, "x", "x", "x", {"DEM Error - Check DEM."}},
        // The cause came in a box of its own, or not at all.
        {"AusDEM folder without its file", 1, noGrid.Path(), "x", "x",
         {"Path Profile Error.\nAusDEM cannot be used:\nError - File not found:\n" + noGrid.File("AUSDEM.BIN") +
          "\nChoose the folder that holds AUSDEM.BIN, or another elevation model, on the Data Sources page.\n"}},
        {"SRTM folder missing", 2, "x", noGrid.File("missing"), "x",
         {"Path Profile Error.\nThe folder of the SRTM tiles does not exist:\n" + noGrid.File("missing") +
          "\nChoose the folder that holds the tiles, or another elevation model, on the Data Sources page.\n"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_log.Clear();
        m_frame->DEMtype = c.demType;
        m_frame->AUSDEM_PATH = c.ausdem;
        m_frame->SRTM_PATH = c.srtm;
        m_frame->ContourFile = c.contour;
        const SiteState before = StateOf(*m_frame);
        // None of these opens a box. The errors logged are compared whole, and no site input
        // changes.
        TestSupport::ExpectNoDialog([&] { Press(ID_CHECKDEM_PFD); });
        EXPECT_EQ(m_log.Errors(), c.errors);
        ExpectSame(StateOf(*m_frame), before);
        EXPECT_TRUE(ModelCleared());
    }
}

TEST_F(MainFrameSiteEntry, ConfiguredAndLoadedModels)
{
    // A model counts as configured when its own setting is non-empty, whatever the other settings
    // hold. Types outside 0 to 3 are neither configured nor loaded, yet their log lines name
    // ITU-R.
    const struct {
        const char* name;
        int demType;
        wxString ausdem, srtm, contour;
        bool configured;
        bool ready;
        const char* pathLine; // the log lines of the path and the grid runs
        const char* gridLine;
    } cases[] = {
        {"ITU-R", 0, "", "", "", true, true, "PathProfile - ITUR", "DEM: ITUR"},
        {"AusDEM", 1, "{A}", "", "", true, true, "PathProfile - AusDEM: {A}", "DEM: AusDEM: {A}"},
        {"AusDEM unset", 1, "", "{S}", "{C}", false, false, "PathProfile - AusDEM: ", "DEM: AusDEM: "},
        {"SRTM", 2, "", "{S}", "", true, true, "PathProfile - SRTM: {S}", "DEM: SRTM: {S}"},
        {"SRTM unset", 2, "{A}", "", "{C}", false, false, "PathProfile - SRTM: ", "DEM: SRTM: "},
        {"contours", 3, "", "", "{C}", true, true, "PathProfile - Contour: {C}", "DEM: Contours: {C}"},
        {"contours unset", 3, "{A}", "{S}", "", false, false, "PathProfile - Contour: ", "DEM: Contours: "},
        {"unknown", 4, "{A}", "{S}", "{C}", false, false, "PathProfile - ITUR", "DEM: ITUR"},
        {"negative", -1, "{A}", "{S}", "{C}", false, false, "PathProfile - ITUR", "DEM: ITUR"},
    };
    // The placeholders stand for the test's AusDEM folder, tile folder and contour file.
    const auto expand = [&](wxString text) {
        text.Replace("{A}", m_ausdem.Path());
        text.Replace("{S}", m_tiles.Path());
        text.Replace("{C}", m_contours);
        return text;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_log.Clear();
        m_frame->DEMtype = c.demType;
        m_frame->AUSDEM_PATH = expand(c.ausdem);
        m_frame->SRTM_PATH = expand(c.srtm);
        m_frame->ContourFile = expand(c.contour);
        EXPECT_EQ(m_frame->IsDEMConfigured(), c.configured);

        {
            // An unset AusDEM folder is refused without a word; the others load nothing.
            wxLogNull quiet;
            wxString why;
            const auto use = MainFrame::ModelUse::PathLosses;
            // Each load is asked twice, once logged as a path run and once as a grid run, which
            // gives the two lines compared below.
            EXPECT_EQ(m_frame->LoadElevationModel(DemLoadLog::PathAction, use, why), c.ready);
            EXPECT_EQ(m_frame->LoadElevationModel(DemLoadLog::GridAction, use, why), c.ready);
        }
        if (c.ready) {
            // For a loaded model, the profile's DEM kind has the same number as DEMtype.
            EXPECT_EQ(static_cast<int>(m_frame->GetPathProfile().GetDemKind()), c.demType);
        }
        // The two newest lines belong to the path run and the grid run, each quoted as the log
        // stores a message.
        EXPECT_EQ(LastLogMessages(2),
                  (std::vector<wxString>{"\"" + expand(c.pathLine) + "\"", "\"" + expand(c.gridLine) + "\""}));
        // Cleared so the next case starts with no model loaded.
        m_frame->GetPathProfile().ClearDEM();
    }
    // The single-site run writes no line.
    const size_t lines = ActivityLog().Freq('\n');
    m_frame->DEMtype = 2;
    m_frame->SRTM_PATH = m_tiles.Path();
    wxString why;
    // With DemLoadLog::None the load succeeds, and the newline count before and after shows that
    // no line was added.
    EXPECT_TRUE(m_frame->LoadElevationModel(DemLoadLog::None, MainFrame::ModelUse::PathLosses, why));
    EXPECT_EQ(ActivityLog().Freq('\n'), lines);
}

TEST_F(MainFrameSiteEntry, MissingTilePrompt)
{
    const wxString message = "Missing HGT files:\n\nS34E150.hgt, S35E150.hgt, S35E151.hgt\n\n"
                             " Click Proceed, if missing files are all sea level tiles.\n"
                             " Click Cancel to stop and locate the missing files.";
    // The prompt checks the folder of the frame's path profile, so the folder is set there
    // directly.
    ASSERT_TRUE(m_frame->GetPathProfile().SetSRTMFolder(m_tiles.Path()));
    // The box from -34.5 to -33.5 and 150.5 to 151.5 touches S34E150, S34E151, S35E150 and
    // S35E151. Only S34E151 is in the folder, so the other three are listed.
    const struct {
        const char* name;
        int answer;
        bool helpFails;
        int result;
        std::vector<int> sections;
    } cases[] = {
        {"Proceed", wxID_OK, false, wxID_OK, {}},
        {"Cancel", wxID_CANCEL, false, wxID_CANCEL, {}},
        {"Help", wxID_HELP, false, wxID_CANCEL, {13}},
        {"Help, section missing", wxID_HELP, true, wxID_CANCEL, {13, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_help.Sections.clear();
        // Failing makes the recorder fail for section 13; in the "Help, section missing" case it
        // then records -1 after 13.
        m_help.Failing = c.helpFails ? std::set<int>{13} : std::set<int>{};
        SeenBox seen;
        int result = 0;
        // One of the four tiles of the box is there; the corners come in any order.
        wxTEST_DIALOG(result = m_frame->ConfirmMissingTiles(-33.5, -34.5, 151.5, 150.5),
                      ExpectMessageBox(c.answer, seen));
        // Help never ends the question as Proceed: the result is Cancel whether or not the help
        // shows.
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(seen.message, message);
        EXPECT_EQ(seen.caption, "Please confirm");
        EXPECT_EQ(seen.okLabel, LabelAsKept("&Proceed"));
        EXPECT_EQ(seen.parent, m_frame);
        EXPECT_EQ(seen.style & (wxOK | wxCANCEL | wxHELP | wxICON_WARNING), wxOK | wxCANCEL | wxHELP | wxICON_WARNING);
        EXPECT_EQ(m_help.Sections, c.sections);
    }

    // Where help cannot be shown, its button says so once (it said the help file was not
    // found); the question still ends as cancelled.
    if (!HelpController::CanShowHelp()) {
        // A real controller set up with a help file that does not exist, on a platform where help
        // cannot be shown.
        HelpController none;
        none.Initialize(m_dir.File("Halvorix"));
        m_frame->SetHelpController(&none);
        m_log.Clear();
        SeenBox seen;
        int result = 0;
        wxTEST_DIALOG(result = m_frame->ConfirmMissingTiles(-33.5, -34.5, 151.5, 150.5),
                      ExpectMessageBox(wxID_HELP, seen));
        EXPECT_EQ(result, wxID_CANCEL);
        const std::vector<TestSupport::LoggedMessage> shown = m_log.Messages();
        ASSERT_EQ(shown.size(), 1u) << m_log.AllText();
        EXPECT_EQ(shown[0].level, wxLOG_Message);
        EXPECT_EQ(shown[0].text, "Help is not available on Linux.");
        // The frame gets m_help back before none goes out of scope, so it keeps no pointer to a
        // destroyed controller.
        m_frame->SetHelpController(&m_help);
    }

    // No prompt: every tile there, the ITU-R model, a missing folder.
    TestSupport::ExpectNoDialog([&] {
        // The box from -33.2 to -33.8 and 151.2 to 151.8 lies inside S34E151 alone, so no tile is
        // missing.
        EXPECT_EQ(m_frame->ConfirmMissingTiles(-33.2, -33.8, 151.2, 151.8), wxID_OK);
        // With the model cleared, the same box that prompted above brings no prompt.
        m_frame->GetPathProfile().ClearDEM();
        EXPECT_EQ(m_frame->ConfirmMissingTiles(-33.5, -34.5, 151.5, 150.5), wxID_OK);
        // SetSRTMFolder refuses a folder that does not exist, and the prompt then stays away.
        EXPECT_FALSE(m_frame->GetPathProfile().SetSRTMFolder(m_dir.File("missing")));
        EXPECT_EQ(m_frame->ConfirmMissingTiles(-33.5, -34.5, 151.5, 150.5), wxID_OK);
    });
}
