// The AMG entry dialog driven by typing into its fields, choosing a datum and pressing OK.
#include "widgets/AMGEntryDlg.h"

#include "DialogDriving.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/numformatter.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <cmath>
#include <vector>

using TestSupport::CapturingLog;
using TestSupport::PumpEvents;
using TestSupport::WaitFor;

namespace {

// The sign of the degrees applies to the whole angle, and the minutes and seconds add to its
// magnitude: Dms(-37, 57, 3.72030) = -(37 + 0.95 + 0.0010334) = -37.9510334.
double Dms(double degrees, double minutes, double seconds)
{
    const double magnitude = std::fabs(degrees) + minutes / 60.0 + seconds / 3600.0;
    return degrees < 0 ? -magnitude : magnitude;
}

// A decimal number as the user types it: the fields follow the user's locale.
wxString Typed(const char* number)
{
    // Every point is replaced by the locale's separator, so "273741.3" becomes "273741,3" under a
    // comma locale; text with no point, including an empty field, passes through unchanged.
    wxString text(number);
    text.Replace(".", wxString(wxNumberFormatter::GetDecimalSeparator()));
    return text;
}

// Each test gets a fresh shown frame as the parent of its dialogs, and it is taken down again
// afterwards.
class AMGEntryDlgTest : public testing::Test {
protected:
    void SetUp() override
    {
        Main = new DialogDriving::HelpCountingFrame;
        Main->Show();
    }
    void TearDown() override
    {
        // A top-level window's Destroy is deferred to idle time, so events are pumped to finish it
        // before the next test makes its own frame.
        Main->Destroy();
        PumpEvents();
    }

    // Types the three fields; false when one of them did not take its text.
    static bool Enter(AMGEntryDlg& dialog, const char* zone, const char* easting, const char* northing)
    {
        // The && chain stops at the first field that refuses its text, leaving the later fields
        // untyped, so a script step built on this reports false.
        return DialogDriving::TypeInto(dialog.GetZoneField(), zone)
            && DialogDriving::TypeInto(dialog.GetEastingField(), Typed(easting))
            && DialogDriving::TypeInto(dialog.GetNorthingField(), Typed(northing));
    }

    DialogDriving::HelpCountingFrame* Main = nullptr;
};

} // namespace

TEST_F(AMGEntryDlgTest, ConvertsAKnownGridPoint)
{
    // Each case pairs a typed grid entry and datum with the latitude and longitude the dialog
    // should return.
    struct Case {
        const char* name;
        GridDatum datum;
        const char *zone, *easting, *northing;
        double latitude, longitude;
    };
    // Flinders Peak: the GDA Technical Manual's worked example, typed to the decimetre the
    // field holds (1e-6 degree covers the 2 cm rounding). Sydney on AGD66: the geodesy
    // tests' grid point moved by their AGD66 shift for Sydney.
    const Case cases[] = {
        {"Flinders Peak, GDA94", GridDatum::GDA94, "55", "273741.3", "5796489.8", Dms(-37, 57, 3.72030),
         Dms(144, 25, 29.52440)},
        {"Sydney, AGD66", GridDatum::AGD66, "56", "334000", "6252000", -33.859144572711379 + 0.001585730866616,
         151.205523653107889 + 0.001160430308325},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds a new dialog, so no entry or datum carries over from the previous case.
        AMGEntryDlg dialog(Main, wxID_ANY, "Enter AMG Coordinates");
        // Inside the modal loop the script types the three fields, clicks the datum's radio button
        // (that step holds only once the button reads as set) and then presses OK.
        DialogDriving::ModalScript script(dialog, {
            [&] { return Enter(dialog, c.zone, c.easting, c.northing); },
            [&] {
                DialogDriving::Click(dialog.GetDatumButton(c.datum));
                return dialog.GetDatumButton(c.datum)->GetValue();
            },
            [&] {
                DialogDriving::Click(dialog.GetOkButton());
                return true;
            },
        });
        EXPECT_EQ(dialog.ShowModal(), wxID_OK);
        EXPECT_TRUE(script.Finished());
        // A successful conversion sets the chosen-point count to 1; a refused entry leaves it at
        // 0.
        EXPECT_EQ(dialog.GetPointChosen(), 1);
        EXPECT_NEAR(dialog.GetResultLatitude(), c.latitude, 1e-6);
        EXPECT_NEAR(dialog.GetResultLongitude(), c.longitude, 1e-6);
    }
}

TEST_F(AMGEntryDlgTest, RefusesAnEntryItCannotConvertAndStaysOpen)
{
    struct Case {
        const char* name;
        const char *zone, *easting, *northing;
        AMGField field; // the field that gets the focus
        const char* message;
    };
    // Before the checks an empty easting kept the previous value and converted that.
    const Case cases[] = {
        {"empty easting", "55", "", "5796489.8", AMGField::Easting,
         "Invalid AMG Coordinates.\nEasting: enter a number from 100000 to 900000 m.\n"},
        {"empty zone", "", "273741.3", "5796489.8", AMGField::Zone,
         "Invalid AMG Coordinates.\nZone: enter a whole number from 1 to 60.\n"},
        {"zone 61", "61", "273741.3", "5796489.8", AMGField::Zone,
         "Invalid AMG Coordinates.\nZone: enter a whole number from 1 to 60.\n"},
        {"northing beyond the origin", "55", "273741.3", "10000000.1", AMGField::Northing,
         "Invalid AMG Coordinates.\nNorthing: enter a number from 0 to 10000000 m.\n"},
        {"northing beyond the pole", "55", "500000", "0", AMGField::None, "Invalid AMG Coordinates.\n"},
    };
    // The dialog is shown without a modal loop, so after the refused OK the test can inspect it
    // while it stays open.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AMGEntryDlg dialog(Main, wxID_ANY, "Enter AMG Coordinates");
        dialog.Show();
        ASSERT_TRUE(WaitFor([&] { return dialog.IsShownOnScreen(); }, 5000));
        ASSERT_TRUE(Enter(dialog, c.zone, c.easting, c.northing));

        // The log is captured only from here on, so the refusal must log exactly one message at
        // wxLOG_Message level, including its trailing newline.
        CapturingLog log;
        DialogDriving::Click(dialog.GetOkButton());
        ASSERT_TRUE(WaitFor([&] { return !log.Messages().empty(); }, 5000));
        ASSERT_EQ(log.Messages().size(), 1u);
        EXPECT_EQ(log.Messages()[0].level, wxLOG_Message);
        EXPECT_EQ(log.Messages()[0].text, c.message);
        // The pause gives a wrongly accepted entry time to close the dialog before it is checked
        // as still shown.
        PumpEvents(100);
        EXPECT_TRUE(dialog.IsShown());
        EXPECT_EQ(dialog.GetPointChosen(), 0);
        // In the "northing beyond the pole" case every field is within its own range and the
        // message names none, so no focus is checked.
        if (c.field != AMGField::None) {
            wxTextCtrl* field = c.field == AMGField::Zone      ? dialog.GetZoneField()
                                : c.field == AMGField::Easting ? dialog.GetEastingField()
                                                               : dialog.GetNorthingField();
            EXPECT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == field; }, 5000));
        }
        // The user's entries stay for correcting.
        EXPECT_EQ(dialog.GetZoneField()->GetValue(), c.zone);
        // The easting is compared in its typed form because Typed may have swapped the decimal
        // point for the locale's separator.
        EXPECT_EQ(dialog.GetEastingField()->GetValue(), Typed(c.easting));
        dialog.Hide();
    }
}

// The empty easting is refused on the first OK, the focus then moves to the easting, the corrected
// value is typed, and the second OK converts it.
TEST_F(AMGEntryDlgTest, AcceptsTheEntryOnceCorrected)
{
    AMGEntryDlg dialog(Main, wxID_ANY, "Enter AMG Coordinates");
    DialogDriving::ModalScript script(dialog, {
        [&] { return Enter(dialog, "55", "", "5796489.8"); },
        [&] {
            DialogDriving::Click(dialog.GetOkButton());
            return true;
        },
        [&] { return wxWindow::FindFocus() == dialog.GetEastingField(); },
        [&] { return DialogDriving::TypeInto(dialog.GetEastingField(), Typed("273741.3")); },
        [&] {
            DialogDriving::Click(dialog.GetOkButton());
            return true;
        },
    });
    // The log starts before the modal loop, so one message in total means the refusal logged once
    // and the accepted entry logged nothing.
    CapturingLog log;
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_EQ(log.Messages().size(), 1u);
    EXPECT_EQ(dialog.GetPointChosen(), 1);
    EXPECT_NEAR(dialog.GetResultLatitude(), Dms(-37, 57, 3.72030), 1e-6);
    EXPECT_NEAR(dialog.GetResultLongitude(), Dms(144, 25, 29.52440), 1e-6);
}

TEST_F(AMGEntryDlgTest, OpensWithGda94AndZeroes)
{
    AMGEntryDlg dialog(Main, wxID_ANY, "Enter AMG Coordinates");
    // One dialog object is shown twice, to check that each showing resets its fields and datum,
    // not only construction.
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        dialog.Show();
        ASSERT_TRUE(WaitFor([&] { return dialog.IsShownOnScreen(); }, 5000));
        EXPECT_TRUE(dialog.GetDatumButton(GridDatum::GDA94)->GetValue());
        EXPECT_EQ(dialog.GetZoneField()->GetValue(), "0");
        EXPECT_EQ(dialog.GetEastingField()->GetValue(), "0");
        EXPECT_EQ(dialog.GetNorthingField()->GetValue(), "0");
        // OK is enabled even with zeroes in the fields; a bad entry is refused only when OK is
        // pressed.
        EXPECT_TRUE(dialog.GetOkButton()->IsEnabled());
        // A datum chosen before is not remembered at the next opening.
        DialogDriving::Click(dialog.GetDatumButton(GridDatum::AGD66));
        // The AGD66 click must take effect before hiding, otherwise the second opening could pass
        // because the click was never processed.
        EXPECT_TRUE(WaitFor([&] { return dialog.GetDatumButton(GridDatum::AGD66)->GetValue(); }, 5000));
        dialog.Hide();
        PumpEvents();
    }
}
