// The location chooser on a site list built from a map file written for the test, driven
// with the pointer: row clicks, OK, double clicks, the column header.
#include "widgets/CitySelectDlg.h"

#include "DialogDriving.h"
#include "maps/MapList.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/uiaction.h>

#include <clocale>
#include <string>
#include <vector>

using TestSupport::PumpEvents;
using TestSupport::TempDir;
using TestSupport::WaitFor;

namespace {

// Sites in no particular order; Sydney twice (one row), the tower's height is above
// ground, the circle adds its centre only, the unlabelled vertices add nothing.
const char SiteFile[] = "// test sites\n"
                        "L\n"
                        "-33.8688,151.2093,58,\"Sydney, NSW\"\n"
                        "-37.8136,144.9631,31,melbourne\n"
                        "-33.8688,151.2093,58,\"Sydney, NSW\"\n"
                        "H\n"
                        "-35.2809,149.1300,195,Canberra Tower\n"
                        "A\n"
                        "R 5\n"
                        "-42.8821,147.3272,12,Hobart\n"
                        "R 0\n"
                        "W\n"
                        "-30,150\n"
                        "-31,151\n";

// Before each test the fixture writes SiteFile into a temporary folder and loads it into Map; a
// failed load stops the test in SetUp.
class CitySelectDlgTest : public testing::Test {
protected:
    void SetUp() override
    {
        Main = new DialogDriving::HelpCountingFrame;
        Main->Show();
        const wxString path = Dir.File("sites.maplist");
        TestSupport::WriteBytes(path, SiteFile);
        ASSERT_TRUE(Map.LoadFile(path, false, false));
    }
    void TearDown() override
    {
        Main->Destroy();
        PumpEvents();
    }

    // Shows the chooser (not modally: OK and Cancel then hide it with their code).
    void Open(CitySelectDlg& dialog, const wxString& listName = "sites.maplist")
    {
        // Map is a fixture member, so it outlives every dialog made in a test body that points at
        // it.
        dialog.SetMapList(&Map);
        // The list name ends up in the title: "sites.maplist" gives "Select Location :
        // sites.maplist", and an empty name gives plain "Select Location".
        dialog.SetListName(listName);
        dialog.Show();
        ASSERT_TRUE(WaitFor([&] { return dialog.IsShownOnScreen(); }, 5000));
    }

    // Reads each row's first-column text in display order, so the result follows any sorting the
    // dialog has done.
    static std::vector<wxString> Rows(const CitySelectDlg& dialog)
    {
        std::vector<wxString> rows;
        for (long row = 0; row < dialog.GetSiteListCtrl()->GetItemCount(); ++row)
            rows.push_back(dialog.GetSiteListCtrl()->GetItemText(row));
        return rows;
    }

    static long RowOf(const CitySelectDlg& dialog, const wxString& city)
    {
        // FindItem with a start of -1 searches from the first row for the exact label and gives -1
        // when no row has it.
        return dialog.GetSiteListCtrl()->FindItem(-1, city);
    }

    // The middle of a row, on the screen.
    static wxPoint RowPoint(const CitySelectDlg& dialog, long row)
    {
        // The point lies a quarter of the row's width in and halfway down, converted to screen
        // coordinates for the simulator: a row at (0, 40) measuring 200 by 20 gives client point
        // (50, 50).
        wxListCtrl* list = dialog.GetSiteListCtrl();
        wxRect rect;
        list->GetItemRect(row, rect);
        return list->ClientToScreen(rect.GetPosition() + wxSize(rect.GetWidth() / 4, rect.GetHeight() / 2));
    }

    static void ClickRow(const CitySelectDlg& dialog, long row, bool twice = false)
    {
        wxUIActionSimulator simulator;
        simulator.MouseMove(RowPoint(dialog, row));
        // Pumping between the move and the click lets the pointer's arrival be handled before the
        // button events, and again afterwards so the click's effects land.
        PumpEvents(30);
        if (twice)
            simulator.MouseDblClick();
        else
            simulator.MouseClick();
        PumpEvents(30);
    }

    static bool Closed(const CitySelectDlg& dialog)
    {
        return WaitFor([&] { return !dialog.IsShown(); }, 5000);
    }

    TempDir Dir;
    MapList Map;
    DialogDriving::HelpCountingFrame* Main = nullptr;
};

} // namespace

TEST_F(CitySelectDlgTest, ListsTheNamedSitesSortedWithOkDisabledUntilARowIsSelected)
{
    CitySelectDlg dialog(Main, wxID_ANY, "Select City:");
    Open(dialog);

    EXPECT_EQ(dialog.GetTitle(), "Select Location : sites.maplist");
    // Sydney appears once although the file lists it twice, and the lower-case "melbourne" sorts
    // between "Hobart" and "Sydney, NSW", so the order ignores letter case.
    EXPECT_EQ(Rows(dialog), (std::vector<wxString>{"Canberra Tower", "Hobart", "melbourne", "Sydney, NSW"}));
    wxListItem column;
    column.SetMask(wxLIST_MASK_TEXT);
    ASSERT_TRUE(dialog.GetSiteListCtrl()->GetColumn(0, column));
    EXPECT_EQ(column.GetText(), "Location");
    EXPECT_EQ(dialog.GetSiteListCtrl()->GetColumnCount(), 1);
    // With no row selected OK stays disabled; the wait gives the dialog time to update its
    // buttons.
    EXPECT_TRUE(WaitFor([&] { return !dialog.GetOkButton()->IsEnabled(); }, 5000));

    ClickRow(dialog, RowOf(dialog, "Hobart"));
    EXPECT_TRUE(WaitFor([&] { return dialog.GetOkButton()->IsEnabled(); }, 5000));
    dialog.Hide();
}

TEST_F(CitySelectDlgTest, OkOrADoubleClickReturnsTheChosenSite)
{
    struct Case {
        const char* name;
        const char* city;
        bool doubleClick;
        double latitude, longitude, altitude;
    };
    // The cases cover both ways of choosing, a height given above ground, and a labelled circle
    // centre.
    const Case cases[] = {
        {"row and OK", "Sydney, NSW", false, -33.8688, 151.2093, 58},
        {"double click", "melbourne", true, -37.8136, 144.9631, 31},
        // Heights above ground are no altitude above sea level.
        {"altitude above ground", "Canberra Tower", false, -35.2809, 149.1300, -9999},
        {"circle centre", "Hobart", true, -42.8821, 147.3272, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CitySelectDlg dialog(Main, wxID_ANY, "Select City:");
        dialog.SetMapList(&Map);
        dialog.SetListName("sites.maplist");
        // A double click both chooses and closes, so only the single-click cases add the steps
        // that wait for OK to be enabled and then press it.
        std::vector<DialogDriving::ModalScript::Step> steps = {
            [&] {
                ClickRow(dialog, RowOf(dialog, c.city), c.doubleClick);
                return true;
            },
        };
        if (!c.doubleClick) {
            steps.push_back([&] { return dialog.GetOkButton()->IsEnabled(); });
            steps.push_back([&] {
                DialogDriving::Click(dialog.GetOkButton());
                return true;
            });
        }
        DialogDriving::ModalScript script(dialog, steps);
        EXPECT_EQ(dialog.ShowModal(), wxID_OK);
        EXPECT_TRUE(dialog.IsChosen());
        EXPECT_EQ(dialog.GetResultName(), c.city);
        EXPECT_DOUBLE_EQ(dialog.GetResultLatitude(), c.latitude);
        EXPECT_DOUBLE_EQ(dialog.GetResultLongitude(), c.longitude);
        // Canberra Tower sits under "H", so its 195 is not used and the dialog returns -9999, the
        // same value it gives when nothing is chosen.
        EXPECT_DOUBLE_EQ(dialog.GetResultAltitude(), c.altitude);
    }
}

TEST_F(CitySelectDlgTest, TheColumnHeaderSortsByLowerCasedBytesAndRowsStillFindTheirSites)
{
    // "Émeraude": under the plain C encoding it cannot be converted and sorts as empty,
    // so the header click moves it from last (the list's own order) to first.
    MapPoint accented;
    accented.kind = MapPointKind::Labelled;
    accented.latitude = -23.5;
    accented.longitude = 148.2;
    accented.label = wxString::FromUTF8("\xC3\x89meraude");
    Map.AddBreak();
    Map.AddPoint(accented);

    // setlocale's returned text may be overwritten by the next call, so the previous LC_CTYPE is
    // copied into a std::string before switching to "C".
    const std::string previous = std::setlocale(LC_CTYPE, nullptr);
    ASSERT_NE(std::setlocale(LC_CTYPE, "C"), nullptr);
    CitySelectDlg dialog(Main, wxID_ANY, "Select City:");
    Open(dialog, wxString());
    EXPECT_EQ(dialog.GetTitle(), "Select Location");
    EXPECT_EQ(Rows(dialog).back(), accented.label);

    wxListCtrl* list = dialog.GetSiteListCtrl();
    const std::vector<wxString> sorted = {accented.label, "Canberra Tower", "Hobart", "melbourne", "Sydney, NSW"};
    // Both clicks must give the same order, so a second click on the header does not reverse the
    // sort.
    for (int click = 0; click < 2; ++click) {
        SCOPED_TRACE(click);
        // The header strip lies above the first row.
        wxRect first;
        list->GetItemRect(0, first);
        wxUIActionSimulator simulator;
        // Half the first row's top is halfway between the list's client top and that row, which is
        // inside the header strip: a first row starting at y 24 gives a click at y 12.
        simulator.MouseMove(list->ClientToScreen(wxPoint(first.GetWidth() / 4, first.GetTop() / 2)));
        PumpEvents(30);
        simulator.MouseClick();
        EXPECT_TRUE(WaitFor([&] { return Rows(dialog) == sorted; }, 5000));
    }
    // The locale is restored before the double click; the rows keep their sorted order.
    std::setlocale(LC_CTYPE, previous.c_str());

    // After sorting, row 0 holds the accented site, so its name and coordinates coming back show
    // that sorted rows still map to their own sites.
    ClickRow(dialog, 0, true);
    ASSERT_TRUE(Closed(dialog));
    EXPECT_TRUE(dialog.IsChosen());
    EXPECT_EQ(dialog.GetResultName(), accented.label);
    EXPECT_DOUBLE_EQ(dialog.GetResultLatitude(), -23.5);
    EXPECT_DOUBLE_EQ(dialog.GetResultLongitude(), 148.2);
}

TEST_F(CitySelectDlgTest, AListWithoutNamedPointsOffersNothing)
{
    MapList unnamed;
    MapPoint vertex;
    vertex.latitude = -33;
    vertex.longitude = 151;
    unnamed.AddPoint(vertex);
    CitySelectDlg dialog(Main, wxID_ANY, "Select City:");
    // No list name is set and the only point has no label, so the dialog has no row to offer.
    dialog.SetMapList(&unnamed);
    dialog.Show();
    ASSERT_TRUE(WaitFor([&] { return dialog.IsShownOnScreen(); }, 5000));
    EXPECT_EQ(dialog.GetSiteListCtrl()->GetItemCount(), 0);
    // The pause gives the dialog time to change the state of OK before it is checked as still
    // disabled.
    PumpEvents(100);
    EXPECT_FALSE(dialog.GetOkButton()->IsEnabled());
    EXPECT_FALSE(dialog.IsChosen());
    // With nothing chosen the results keep their defaults: -999 for latitude and longitude, and
    // -9999 for altitude.
    EXPECT_EQ(dialog.GetResultLatitude(), -999);
    EXPECT_EQ(dialog.GetResultLongitude(), -999);
    EXPECT_EQ(dialog.GetResultAltitude(), -9999);
    dialog.Hide();
}
