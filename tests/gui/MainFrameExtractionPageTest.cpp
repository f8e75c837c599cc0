// The main window's Extraction page for real: its eight boxes and their controls, the
// number fields' texts and keys (also under a comma-decimal locale), which controls each
// filter's check box enables, the direction radios, EXECUTE's rule driven through the
// controls, and a whole search from EXECUTE with a scripted save chooser to the file and
// the report.
#include "mainframe/MainFrame.h"

#include "DialogDriving.h"
#include "GuiTestSupport.h"
#include "MainFrameFixture.h"
#include "RegisterFixtures.h"
#include "TestSupport.h"
#include "base/Platform.h"
#include "base/PreferencesFile.h"
#include "workers/MainFrameIds.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filename.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <algorithm>
#include <array>
#include <clocale>
#include <functional>
#include <map>
#include <vector>

using TestSupport::FileChoice;
using TestSupport::Offer;
using TestSupport::WaitFor;

namespace {

// Sets an environment variable for its lifetime.
class ScopedEnvironment {
public:
    // Records whether the variable was set, and to what, before overwriting it, so the destructor
    // can put back exactly what the process had.
    ScopedEnvironment(const wxString& name, const wxString& value) : m_name(name)
    {
        m_had = wxGetEnv(name, &m_previous);
        wxSetEnv(name, value);
    }
    // A variable that was absent before stays absent after, rather than being left set to an empty
    // string. The members are destroyed when the test body returns, so the rest of that test runs
    // under the new value.
    ~ScopedEnvironment()
    {
        if (m_had)
            wxSetEnv(m_name, m_previous);
        else
            wxUnsetEnv(m_name);
    }

private:
    wxString m_name;
    wxString m_previous;
    bool m_had = false;
};

// The page's text fields, in page order.
enum Field { LofreqField, HifreqField, LatField, RangeField, LonField, SiteField, ClientField, AreaField, ServiceField,
             // The members index All<wxTextCtrl>() and so follow the page's order of text fields,
             // where the Location box holds Latitude, then Range, then Longitude. FieldCount
             // (nine) ends the list and is not a field; loops stop before it.
             FieldCount };

// The state check boxes' labels in the order the page shows them. Index i is both StateBoxes()[i]
// and StatesList[i]; "blank" is the thirteenth.
const char* const StateLabels[] = {"ACT", "NSW", "NT", "QLD", "SA", "TAS", "VIC",
                                   "WA",  "ANT", "ISL", "EXT", "AUS", "blank"};

class MainFrameExtractionPage : public MainFrameFixture {
protected:
    void SetUp() override
    {
        // The base SetUp builds m_frame. Tests that destroy the frame call SetUp again to get a
        // new frame on the same page.
        MainFrameFixture::SetUp();
        Notebook()->SetSelection(MainFrame::ExtractionPageIndex);
    }

    wxWindow* Page() const { return Notebook()->GetPage(MainFrame::ExtractionPageIndex); }

    std::vector<wxStaticBox*> Boxes() const { return BoxesOn(Page()); }

    // The controls of the page of class T, in page order.
    template <class T>
    std::vector<T*> All() const
    {
        // Walks only the direct children of each static box, box by box. A control placed outside
        // a box is never found, and the order is box order, then child order.
        std::vector<T*> found;
        for (wxStaticBox* box : Boxes()) {
            for (wxWindow* child : box->GetChildren()) {
                if (auto* control = dynamic_cast<T*>(child))
                    found.push_back(control);
            }
        }
        return found;
    }

    // at() throws when the page has fewer text fields than the index, so a missing field fails the
    // test instead of reading past the vector.
    wxTextCtrl* FieldOf(Field field) const { return All<wxTextCtrl>().at(field); }

    // The thirteen state boxes, in StatesList order.
    std::vector<wxCheckBox*> StateBoxes() const
    {
        std::vector<wxCheckBox*> boxes;
        for (wxCheckBox* box : All<wxCheckBox>()) {
            // The filter boxes and "Include Australia-Wide Assignments" carry fixed ids that are
            // non-negative. The state boxes are the check boxes whose ids are negative.
            if (box->GetId() < 0)
                boxes.push_back(box);
        }
        return boxes;
    }

    template <class T = wxWindow>
    T* ById(int id) const
    {
        // wxDynamicCast yields null both when no window has the id and when the window is not a T.
        return wxDynamicCast(m_frame->FindWindow(id), T);
    }

    // These drive the controls through DialogDriving rather than setting members, so the page's
    // handlers run as they would for a user.
    void Tick(int id, bool tick) { DialogDriving::TickBox(*m_frame, id, tick); }

    void ClickRadio(int id) { DialogDriving::ChooseRadio(*m_frame, id); }
    void Press(int id) { DialogDriving::PushButton(*m_frame, id); }

    // Every filter unticked with valid values behind it, the current register chosen with
    // a folder.
    void ClearFilters()
    {
        // Every value here is valid, so ticking any one filter alone enables EXECUTE unless the
        // case breaks it. The only exceptions are Site, Client, States, Area and Service, which
        // are left empty or unchosen (id 0).
        m_frame->DBtype = 1;
        m_frame->RRL_PATH = "/data/rrl";
        m_frame->BREVAN_PATH = "/data/cd";
        m_frame->Lofreq = 3625;
        m_frame->Hifreq = 4200;
        m_frame->Lat = -34;
        m_frame->Lon = 151;
        m_frame->Range = 100;
        m_frame->Site.clear();
        m_frame->Client.clear();
        m_frame->StatesList = {};
        m_frame->AreaId = m_frame->ServiceTypeId = m_frame->ServiceSubtypeId = 0;
        // The values are pushed into the controls first. The rule reads the fields back, so stale
        // field text would override the members.
        m_frame->TransferDataToWindow();
        // Unticked through the controls so each handler disables its filter's controls.
        for (int id : {ID_CHECK_FREQSEARCH, ID_CHECK_LOCSEARCH, ID_CHECK_SITESEARCH, ID_CHECK_CLIENTSEARCH,
                       ID_CHECK_STATESEARCH, ID_CHECK_AREASEARCH, ID_CHECK_SERVICESEARCH})
            Tick(id, false);
    }

    // Changes a folder the way the Data Sources page does: into its field too, since every
    // transfer from the window reads it back.
    void SetFolder(wxString MainFrame::*folder, const wxString& value)
    {
        m_frame->*folder = value;
        m_frame->TransferDataToWindow();
    }

    TestSupport::TempDir m_dir;
};

} // namespace

TEST_F(MainFrameExtractionPage, EightBoldBoxesHoldTheControlsInOrder)
{
    const std::vector<wxStaticBox*> boxes = Boxes();
    const std::vector<const char*> titles = {"Frequency:",         "Location:",
                                             "Site Name:",         "Licensee:",
                                             "Site State:",        "Wide Area Assignments:",
                                             "Licence Service Type:", "Transmit/Receive:"};
    ASSERT_EQ(boxes.size(), titles.size());
    // Each control as "class label id"; fields show only their class.
    const auto describe = [](wxWindow* control) {
        wxString text = control->GetClassInfo()->GetClassName();
        // A text field's label is its contents, which vary between runs, so only its class is
        // compared.
        if (!wxDynamicCast(control, wxTextCtrl))
            text += " " + wxControl::RemoveMnemonics(control->GetLabel());
        // Negative ids are assigned by the toolkit and are not stable, so only fixed ids are
        // printed.
        if (control->GetId() >= 0)
            text += wxString::Format(" #%d", control->GetId());
        return text;
    };
    // Builds the same " #%d" suffix that describe appends, so expected and seen strings can match.
    const auto id = [](int value) { return wxString::Format(" #%d", value); };
    std::vector<std::vector<wxString>> expected = {
        {"wxCheckBox Filter Frequencies" + id(ID_CHECK_FREQSEARCH), "wxStaticText Low Freq:", "wxTextCtrl",
         "wxStaticText MHz", "wxStaticText High Freq:", "wxTextCtrl", "wxStaticText MHz"},
        {"wxCheckBox Filter All Within Range of Location" + id(ID_CHECK_LOCSEARCH), "wxStaticText Latitude:",
         "wxTextCtrl", "wxStaticText deg.", "wxStaticText Range:", "wxTextCtrl", "wxStaticText km",
         "wxCheckBox Include Australia-Wide Assignments" + id(ID_CHECK_AREA), "wxStaticText Longitude:", "wxTextCtrl",
         "wxStaticText deg.", "wxButton From File..." + id(ID_LOC_EXTRACT), "wxButton AMG..." + id(ID_AMG_EXTRACT)},
        {"wxCheckBox Filter Site Name" + id(ID_CHECK_SITESEARCH), "wxTextCtrl"},
        {"wxCheckBox Filter Licensee" + id(ID_CHECK_CLIENTSEARCH), "wxTextCtrl"},
        {"wxCheckBox Filter Site State" + id(ID_CHECK_STATESEARCH)},
        {"wxCheckBox Filter Access Area" + id(ID_CHECK_AREASEARCH), "wxTextCtrl",
         "wxButton Select..." + id(ID_SELECT_AREA)},
        {"wxCheckBox Filter Service" + id(ID_CHECK_SERVICESEARCH), "wxTextCtrl",
         "wxButton Select..." + id(ID_SELECT_SERVICE)},
        {"wxRadioButton Both Tx & Rx" + id(ID_RADIO_DIRECTION_0), "wxRadioButton Tx Only" + id(ID_RADIO_DIRECTION_1),
         "wxRadioButton Rx Only" + id(ID_RADIO_DIRECTION_2)},
    };
    // Box five, "Site State:", holds its filter box followed by the thirteen state boxes, which
    // are described without ids.
    for (const char* state : StateLabels)
        expected[4].push_back(wxString("wxCheckBox ") + state);
    for (size_t b = 0; b < boxes.size(); ++b) {
        SCOPED_TRACE(titles[b]);
        EXPECT_EQ(boxes[b]->GetLabel(), titles[b]);
        // Only the box titles are bold; every child is checked to be not bold.
        EXPECT_EQ(boxes[b]->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
        std::vector<wxString> seen;
        for (wxWindow* child : boxes[b]->GetChildren()) {
            seen.push_back(describe(child));
            EXPECT_NE(child->GetFont().GetWeight(), wxFONTWEIGHT_BOLD) << describe(child);
        }
        EXPECT_EQ(seen, expected[b]);
    }
    // The radios form one group; the displays cannot be typed into, the other fields can.
    EXPECT_TRUE(ById(ID_RADIO_DIRECTION_0)->GetWindowStyle() & wxRB_GROUP);
    // The Area and Service fields only display what their Select... buttons chose, so they alone
    // are read-only.
    for (int f = 0; f < FieldCount; ++f)
        EXPECT_EQ(FieldOf(Field(f))->IsEditable(), f != AreaField && f != ServiceField) << f;

    // Minimum widths.
    for (int checkId : {ID_CHECK_FREQSEARCH, ID_CHECK_SITESEARCH, ID_CHECK_CLIENTSEARCH, ID_CHECK_STATESEARCH,
                        ID_CHECK_AREASEARCH, ID_CHECK_SERVICESEARCH}) {
        // Each filter's check box is at least 110 pixels wide and never narrower than its best
        // size, so its label is never clipped.
        wxWindow* check = ById(checkId);
        EXPECT_GE(check->GetSize().GetWidth(), 110) << check->GetLabel();
        EXPECT_GE(check->GetSize().GetWidth(), check->GetBestSize().GetWidth()) << check->GetLabel();
    }
    for (Field f : {LofreqField, HifreqField})
        EXPECT_GE(FieldOf(f)->GetSize().GetWidth(), 90) << f;
    for (Field f : {LatField, LonField, RangeField})
        EXPECT_GE(FieldOf(f)->GetSize().GetWidth(), m_frame->NumericFieldWidth) << f;
    // Nothing is cut off: every control gets at least the size it asks for.
    for (wxStaticBox* box : boxes) {
        // Width and height are both compared with GetBestSize for every child in every box.
        for (wxWindow* child : box->GetChildren()) {
            EXPECT_GE(child->GetSize().GetWidth(), child->GetBestSize().GetWidth()) << describe(child);
            EXPECT_GE(child->GetSize().GetHeight(), child->GetBestSize().GetHeight()) << describe(child);
        }
    }
}

TEST_F(MainFrameExtractionPage, ExecuteFollowsTheFiltersAsTheUserSetsThem)
{
    // Each case starts from ClearFilters, applies its change, and states whether EXECUTE must then
    // be enabled.
    const struct {
        const char* name;
        std::function<void()> set;
        bool enabled;
    } cases[] = {
        {"no filter ticked", [] {}, false},
        {"frequency 3625 to 3625",
         [&] {
             // Equal bounds above zero are taken. The next cases show that a reversed range, 0 to
             // 0, and a negative low bound are refused, while 0 to 0.5 is taken.
             Tick(ID_CHECK_FREQSEARCH, true);
             FieldOf(LofreqField)->ChangeValue("3625");
             FieldOf(HifreqField)->ChangeValue("3625");
         },
         true},
        {"frequency 4200 to 3625",
         [&] {
             Tick(ID_CHECK_FREQSEARCH, true);
             FieldOf(LofreqField)->ChangeValue("4200");
             FieldOf(HifreqField)->ChangeValue("3625");
         },
         false},
        {"frequency 0 to 0",
         [&] {
             Tick(ID_CHECK_FREQSEARCH, true);
             FieldOf(LofreqField)->ChangeValue("0");
             FieldOf(HifreqField)->ChangeValue("0");
         },
         false},
        {"frequency 0 to 0.5",
         [&] {
             Tick(ID_CHECK_FREQSEARCH, true);
             FieldOf(LofreqField)->ChangeValue("0");
             FieldOf(HifreqField)->ChangeValue("0.5");
         },
         true},
        {"frequency from below 0",
         [&] {
             Tick(ID_CHECK_FREQSEARCH, true);
             FieldOf(LofreqField)->ChangeValue("-1");
             FieldOf(HifreqField)->ChangeValue("100");
         },
         false},
        {"range at latitude -90, longitude 360",
         [&] {
             // Latitude -90 and longitude 360 are accepted as the ends of their ranges. Range 1
             // keeps the range valid.
             Tick(ID_CHECK_LOCSEARCH, true);
             FieldOf(LatField)->ChangeValue("-90");
             FieldOf(LonField)->ChangeValue("360");
             FieldOf(RangeField)->ChangeValue("1");
         },
         true},
        // A longitude no reader accepts was searched around as it stood.
        {"range at longitude 500",
         [&] {
             // Latitude -34 and range 100 stay from ClearFilters, so only the longitude makes this
             // case invalid.
             Tick(ID_CHECK_LOCSEARCH, true);
             FieldOf(LonField)->ChangeValue("500");
         },
         false},
        {"range at latitude -91",
         [&] {
             // Longitude is set back inside its range so that only latitude -91 is out.
             Tick(ID_CHECK_LOCSEARCH, true);
             FieldOf(LatField)->ChangeValue("-91");
             FieldOf(LonField)->ChangeValue("151");
         },
         false},
        {"range 0",
         [&] {
             Tick(ID_CHECK_LOCSEARCH, true);
             FieldOf(RangeField)->ChangeValue("0");
         },
         false},
        {"site name empty", [&] { Tick(ID_CHECK_SITESEARCH, true); }, false},
        {"site name",
         [&] {
             // ClearFilters emptied Site, so ticking the filter alone (the previous case) leaves
             // nothing to match and is refused.
             Tick(ID_CHECK_SITESEARCH, true);
             FieldOf(SiteField)->ChangeValue("Black Mountain");
         },
         true},
        {"licensee empty", [&] { Tick(ID_CHECK_CLIENTSEARCH, true); }, false},
        {"licensee",
         [&] {
             Tick(ID_CHECK_CLIENTSEARCH, true);
             FieldOf(ClientField)->ChangeValue("Kestrel");
         },
         true},
        {"no state", [&] { Tick(ID_CHECK_STATESEARCH, true); }, false},
        {"one state",
         [&] {
             Tick(ID_CHECK_STATESEARCH, true);
             // Index 12 is the "blank" box. Any single ticked state is enough to enable EXECUTE.
             DialogDriving::ClickBox(*StateBoxes()[12], true);
         },
         true},
        {"access area not chosen", [&] { Tick(ID_CHECK_AREASEARCH, true); }, false},
        {"access area chosen",
         [&] {
             // AreaId 0 from ClearFilters counts as not chosen; a nonzero id such as 17 counts as
             // chosen. It is set before the tick so the rule run by the tick sees it.
             m_frame->AreaId = 17;
             Tick(ID_CHECK_AREASEARCH, true);
         },
         true},
        {"service not chosen", [&] { Tick(ID_CHECK_SERVICESEARCH, true); }, false},
        {"a whole service",
         [&] {
             // A type id with subtype 0 (from ClearFilters) is a whole service.
             m_frame->ServiceTypeId = 22;
             Tick(ID_CHECK_SERVICESEARCH, true);
         },
         true},
        {"a valid filter beside an invalid one",
         [&] {
             // Frequency is valid, but the ticked site filter has an empty name. Every ticked
             // filter must be valid for EXECUTE to be enabled.
             Tick(ID_CHECK_FREQSEARCH, true);
             Tick(ID_CHECK_SITESEARCH, true);
         },
         false},
        {"current register without its folder",
         [&] {
             // DBtype 1 from ClearFilters selects the current register, so RRL_PATH is the folder
             // the rule checks.
             SetFolder(&MainFrame::RRL_PATH, wxString());
             Tick(ID_CHECK_FREQSEARCH, true);
         },
         false},
        {"CD register without its folder",
         [&] {
             // DBtype 0 selects the CD register, whose folder is BREVAN_PATH.
             m_frame->DBtype = 0;
             SetFolder(&MainFrame::BREVAN_PATH, wxString());
             Tick(ID_CHECK_FREQSEARCH, true);
         },
         false},
        {"CD register with its folder",
         [&] {
             // BREVAN_PATH keeps "/data/cd" from ClearFilters, so this CD register has its folder.
             m_frame->DBtype = 0;
             Tick(ID_CHECK_FREQSEARCH, true);
         },
         true},
        {"unknown register form",
         [&] {
             // A DBtype of neither 0 nor 1 is refused even with a valid filter.
             m_frame->DBtype = 2;
             Tick(ID_CHECK_FREQSEARCH, true);
         },
         false},
    };
    // ClearFilters runs before every case, so no case's ticks or values carry into the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearFilters();
        c.set();
        EXPECT_EQ(ExecuteEnabled(), c.enabled);
    }

    // Valid filters do not carry over: the Data Sources page has no run.
    ClearFilters();
    Tick(ID_CHECK_FREQSEARCH, true);
    ASSERT_TRUE(ExecuteEnabled());
    // The same valid filter shows EXECUTE disabled on another page and enabled again on return, so
    // the rule depends on the selected page.
    Notebook()->SetSelection(MainFrame::DataSourcesPageIndex);
    EXPECT_FALSE(ExecuteEnabled());
    Notebook()->SetSelection(MainFrame::ExtractionPageIndex);
    EXPECT_TRUE(ExecuteEnabled());
}

TEST_F(MainFrameExtractionPage, NumberFieldsShowAndTakeDecimalsWithAPoint)
{
    // Run twice: once in the C locale and once after the frame is rebuilt under a comma-decimal
    // environment.
    const auto check = [&] {
        const struct {
            double value;
            const char* shown;
        } texts[] = {{3625, "3625"}, {0.5, "0.5"}, {-33.8688, "-33.8688"}, {1e-6, "0.000001"}, {0, "0"}};
        for (const auto& t : texts) {
            // Each value is written and shown, then Lat is set to 99 as a sentinel, so reading
            // back the value proves the field's text was parsed and not just left alone. 1e-6 must
            // show as "0.000001", not in exponent form.
            m_frame->Lat = t.value;
            m_frame->TransferDataToWindow();
            EXPECT_EQ(FieldOf(LatField)->GetValue(), t.shown);
            m_frame->Lat = 99;
            EXPECT_TRUE(m_frame->TransferDataFromWindow());
            EXPECT_DOUBLE_EQ(m_frame->Lat, t.value) << t.shown;
        }

        // No key is held back as it is typed: a dropped 'e' read "1e9" as 19, a dropped
        // comma "1,5" as 15. The field takes the whole text as the number it means or
        // refuses it, and the page's rule names it.
        wxTextCtrl* field = FieldOf(LofreqField);
        // ProcessEvent returning false means the validator consumed none of these keys. Even 'x'
        // and ' ' reach the field; whether the text is valid is decided on transfer.
        for (const wxChar key : {'6', '7', '.', '-', 'e', ',', 'x', ' '}) {
            // The same text is reset before each key so every key is typed at the end of it.
            field->ChangeValue("3625.123456");
            field->SetInsertionPointEnd();
            wxKeyEvent event(wxEVT_CHAR);
            event.m_keyCode = key;
            event.m_uniChar = key;
            event.SetEventObject(field);
            EXPECT_FALSE(field->GetValidator()->ProcessEvent(event)) << "'" << char(key) << "'";
        }
        // Six decimals are taken and seven are refused. "3625e3" reads as 3625000. A comma is
        // refused in both locales, and an empty field is refused.
        const struct {
            const char* text;
            bool taken;
            double value;
        } typed[] = {
            {"3625.123456", true, 3625.123456}, {"-3625", true, -3625}, {"3625e3", true, 3625000},
            {"3625.1234567", false, 0},         {"36.5.", false, 0},    {"36-25", false, 0},
            {"3625,5", false, 0},               {"", false, 0},
        };
        for (const auto& t : typed) {
            SCOPED_TRACE(t.text);
            field->ChangeValue(t.text);
            // 1 is a sentinel: a refused text must leave Lofreq at 1, and the field must keep the
            // refused text as typed.
            m_frame->Lofreq = 1;
            EXPECT_EQ(m_frame->TransferDataFromWindow(), t.taken);
            EXPECT_EQ(m_frame->Lofreq, t.taken ? t.value : 1);
            EXPECT_EQ(field->GetValue(), t.text);
        }
    };
    {
        SCOPED_TRACE("C locale");
        check();
    }

    // A user whose locale writes decimals with a comma: the program never takes the
    // user's locale into the C library, so the fields read the same.
    if (!TestSupport::ScopedLocale("de_DE.UTF-8").Active())
        GTEST_SKIP() << "no comma-decimal locale installed";
    // The ScopedLocale temporary in the condition only probes that the locale is installed; it is
    // destroyed at the end of that condition.
    SCOPED_TRACE("comma-decimal user locale");
    ScopedEnvironment language("LANG", "de_DE.UTF-8");
    ScopedEnvironment all("LC_ALL", "de_DE.UTF-8");
    // Events are pumped so the old frame's destruction completes before SetUp builds a new one
    // under the German environment.
    m_frame->Destroy();
    TestSupport::PumpEvents(20);
    SetUp();
    // The rebuilt frame left the C library's numeric locale as "C", which is why the second
    // check() sees the same parsing.
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    check();
}

TEST_F(MainFrameExtractionPage, EachFilterEnablesItsOwnControls)
{
    const std::vector<wxCheckBox*> states = StateBoxes();
    const std::vector<wxWindow*> stateBoxes(states.begin(), states.end());
    ASSERT_EQ(stateBoxes.size(), 13u);
    // Each filter's id maps to the controls its tick enables. The Australia-wide box belongs to
    // the location filter.
    const std::map<int, std::vector<wxWindow*>> groups = {
        {ID_CHECK_FREQSEARCH, {FieldOf(LofreqField), FieldOf(HifreqField)}},
        {ID_CHECK_LOCSEARCH,
         {FieldOf(LatField), FieldOf(LonField), FieldOf(RangeField), ById(ID_LOC_EXTRACT), ById(ID_AMG_EXTRACT),
          ById(ID_CHECK_AREA)}},
        {ID_CHECK_SITESEARCH, {FieldOf(SiteField)}},
        {ID_CHECK_CLIENTSEARCH, {FieldOf(ClientField)}},
        {ID_CHECK_STATESEARCH, stateBoxes},
        {ID_CHECK_AREASEARCH, {FieldOf(AreaField), ById(ID_SELECT_AREA)}},
        {ID_CHECK_SERVICESEARCH, {FieldOf(ServiceField), ById(ID_SELECT_SERVICE)}},
    };
    // Labels, the filter check boxes themselves and the radios never change.
    std::vector<wxWindow*> always;
    for (wxStaticBox* box : Boxes()) {
        for (wxWindow* child : box->GetChildren()) {
            // The filter boxes are collected here as the keys of groups.
            if (wxDynamicCast(child, wxStaticText) || wxDynamicCast(child, wxRadioButton) || groups.count(child->GetId()))
                always.push_back(child);
        }
    }
    // 10 static texts (4 in Frequency, 6 in Location), 7 filter boxes and 3 radios.
    ASSERT_EQ(always.size(), 10u + 7u + 3u);

    for (const auto& [id, controls] : groups) {
        for (const bool tick : {true, false}) {
            SCOPED_TRACE(ById(id)->GetLabel() + (tick ? " ticked" : " unticked"));
            // Each tick and each untick starts from ClearFilters, where every filter is off.
            ClearFilters();
            m_frame->SetStatus("old words");
            Tick(id, tick);
            // Any tick or untick clears the status bar's old text.
            EXPECT_EQ(m_frame->GetStatusBar()->GetStatusText(), "");
            for (const auto& [otherId, others] : groups) {
                for (wxWindow* control : others)
                    EXPECT_EQ(control->IsEnabled(), tick && otherId == id) << control->GetLabel();
            }
            for (wxWindow* control : always)
                EXPECT_TRUE(control->IsEnabled()) << control->GetLabel();
        }
    }

    // "Include Australia-Wide Assignments" keeps its tick while disabled.
    ClearFilters();
    // Ticking location, then the Australia-wide box, then unticking location disables the box but
    // keeps its tick and Area true. A later transfer to the window keeps the tick as well.
    Tick(ID_CHECK_LOCSEARCH, true);
    Tick(ID_CHECK_AREA, true);
    Tick(ID_CHECK_LOCSEARCH, false);
    auto* area = ById<wxCheckBox>(ID_CHECK_AREA);
    EXPECT_FALSE(area->IsEnabled());
    EXPECT_TRUE(area->GetValue());
    EXPECT_TRUE(m_frame->Area);
    EXPECT_FALSE(m_frame->Locsearch);
    m_frame->TransferDataToWindow();
    EXPECT_TRUE(area->GetValue());
}

TEST_F(MainFrameExtractionPage, StateBoxesShowTheStoredMaskAndRaiseNothing)
{
    // The frame is destroyed and the preferences are written before a new frame is built, so the
    // new frame loads them at start.
    m_frame->Destroy();
    TestSupport::PumpEvents(20);
    ASSERT_TRUE(Platform::MakeFolderWithParents(Platform::GetUserDataFolder()));
    // Bits 0 and 12.
    TestSupport::WriteBytes(PreferencesFile::GetPath(), "[Extract]\r\nStatesearch=1\r\nStatesList=4097\r\n");
    MainFrameFixture::SetUp();
    Notebook()->SetSelection(MainFrame::ExtractionPageIndex);

    const std::vector<wxCheckBox*> states = StateBoxes();
    ASSERT_EQ(states.size(), 13u);
    for (size_t i = 0; i < states.size(); ++i) {
        EXPECT_EQ(states[i]->GetLabel(), StateLabels[i]);
        EXPECT_EQ(states[i]->GetValue(), i == 0 || i == 12) << StateLabels[i];
        EXPECT_TRUE(states[i]->IsEnabled());
    }

    // A click is taken by no handler and changes nothing else; the flag follows on the
    // next transfer.
    m_frame->SetStatus("old words");
    const int directionBefore = m_frame->Direction;
    // ClickBox returning false means no handler took the click: the status bar, StatesList and
    // Direction are all unchanged.
    EXPECT_FALSE(DialogDriving::ClickBox(*states[5], true));
    EXPECT_EQ(m_frame->GetStatusBar()->GetStatusText(), "old words");
    EXPECT_FALSE(m_frame->StatesList[5]);
    EXPECT_EQ(m_frame->Direction, directionBefore);
    // Only the transfer from the window reads the boxes. StatesList then holds 0 and 12 from the
    // file plus the clicked 5.
    EXPECT_TRUE(m_frame->TransferDataFromWindow());
    std::array<bool, StateCodeCount> expected{};
    expected[0] = expected[5] = expected[12] = true;
    EXPECT_EQ(m_frame->StatesList, expected);
}

TEST_F(MainFrameExtractionPage, DirectionRadiosSetTheMemberAndFollowIt)
{
    const int radios[] = {ID_RADIO_DIRECTION_0, ID_RADIO_DIRECTION_1, ID_RADIO_DIRECTION_2};
    const auto selected = [&] {
        std::vector<bool> on;
        for (int id : radios)
            on.push_back(ById<wxRadioButton>(id)->GetValue());
        return on;
    };
    // Clicks go 2, 1, 0, so each click must change Direction from the previous value, and a click
    // that did nothing would fail.
    for (int i : {2, 1, 0}) {
        SCOPED_TRACE(i);
        ClickRadio(radios[i]);
        EXPECT_EQ(m_frame->Direction, i);
    }
    // Out-of-range values (7 and -1) show the first radio, "Both Tx & Rx".
    const struct {
        int direction;
        std::vector<bool> shown;
    } cases[] = {{1, {false, true, false}}, {2, {false, false, true}}, {0, {true, false, false}},
                 {7, {true, false, false}}, {-1, {true, false, false}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.direction);
        // The third radio is selected first, so a sync that did nothing would show {false, false,
        // true} and fail every case except direction 2.
        ClickRadio(radios[2]);
        m_frame->Direction = c.direction;
        m_frame->SyncRadioControls();
        EXPECT_EQ(selected(), c.shown);
        // Only a click changes the member.
        EXPECT_EQ(m_frame->Direction, c.direction);
    }
}

TEST_F(MainFrameExtractionPage, AnEmptyNumberFieldKeepsItsValueAndTheOtherEditsAreTaken)
{
    m_frame->Site = "Old Site";
    m_frame->TransferDataToWindow();
    // The empty frequency is refused, so the transfer returns false. The site edit in the same
    // transfer is still taken, and Lofreq keeps 3625.
    FieldOf(LofreqField)->ChangeValue("");
    FieldOf(SiteField)->ChangeValue("Black Mountain");
    EXPECT_FALSE(m_frame->TransferDataFromWindow());
    EXPECT_EQ(m_frame->Site, "Black Mountain");
    EXPECT_EQ(m_frame->Lofreq, 3625);
    // The transfer to the window leaves the empty text in place, because Lofreq did not change.
    // Only after Lofreq is set to 3000 does the field show the member again.
    EXPECT_TRUE(m_frame->TransferDataToWindow());
    EXPECT_EQ(FieldOf(SiteField)->GetValue(), "Black Mountain");
    // The refused text stays in sight, not the old number behind it...
    EXPECT_EQ(FieldOf(LofreqField)->GetValue(), "");
    // ...until the member itself changes.
    m_frame->Lofreq = 3000;
    EXPECT_TRUE(m_frame->TransferDataToWindow());
    EXPECT_EQ(FieldOf(LofreqField)->GetValue(), "3000");
}

namespace {

// The access ids of the rows of an extraction file, sorted.
std::vector<long> AccessIds(const std::string& bytes)
{
    std::vector<long> ids;
    // substr(3) drops the three-byte BOM the file starts with. The lines keep their '\r', which
    // does not affect the number before the first comma.
    const wxArrayString lines = wxSplit(wxString::FromUTF8(bytes.substr(3)), '\n', 0);
    for (size_t i = 1; i < lines.size(); ++i) {
        if (lines[i].empty())
            continue;
        long id = 0;
        EXPECT_TRUE(lines[i].BeforeFirst(',').ToLong(&id)) << lines[i];
        ids.push_back(id);
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

// The access ids the register's device table holds for the devices whose channel
// touches low..high Hz: the former device key's first number, 0 without one.
std::vector<long> DeviceIdsBetween(const wxString& folder, double lowHz, double highHz)
{
    std::vector<long> ids;
    // ToCDouble parses with a '.' decimal whatever the locale. A column that does not parse leaves
    // its value at 0.
    const wxArrayString lines = wxSplit(wxString::FromUTF8(TestSupport::ReadBytes(folder + "/device_details.csv")), '\n', 0);
    for (size_t i = 1; i < lines.size(); ++i) {
        // The first eleven columns hold no quoted commas.
        const wxArrayString columns = wxSplit(lines[i], ',', 0);
        // Lines with fewer than eleven columns, such as the empty piece after the last newline,
        // are skipped.
        if (columns.size() < 11)
            continue;
        double frequency = 0, bandwidth = 0, carrier = 0;
        columns[8].ToCDouble(&frequency);
        columns[9].ToCDouble(&bandwidth);
        columns[10].ToCDouble(&carrier);
        // The assigned frequency is used when it is positive, otherwise the carrier. The device is
        // kept when [f - bw/2, f + bw/2] touches [low, high]; for example, f = 3620e6 with bw =
        // 10e6 reaches 3625e6 and is kept.
        const double f = frequency > 0 ? frequency : carrier;
        if (f <= 0 || f + bandwidth / 2 < lowHz || f - bandwidth / 2 > highHz)
            continue;
        long id = 0;
        // The access id is the key's text before the first '-'. When that is not a number, ToLong
        // fails and the id stays 0.
        columns[3].BeforeFirst('-').ToLong(&id);
        ids.push_back(id);
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace

TEST_F(MainFrameExtractionPage, ExecuteAsksForTheFileAndRunsTheSearch)
{
    const wxString folder = m_dir.File("register");
    RegisterFixtures::WriteRegister(folder, RegisterFixtures::Scaled(0.002));
    // The same bounds as the fields (3625 to 4200 MHz) in Hz, computed straight from the register.
    // Requiring more than five ids keeps the final comparison meaningful.
    const std::vector<long> expectedIds = DeviceIdsBetween(folder, 3625e6, 4200e6);
    ASSERT_GT(expectedIds.size(), 5u);
    const wxString outputs = m_dir.File("out");
    ASSERT_TRUE(wxFileName::Mkdir(outputs));
    // LAST_PATH is the folder the save chooser is offered, as checked below.
    m_frame->LAST_PATH = outputs;
    ClearFilters();
    SetFolder(&MainFrame::RRL_PATH, folder);
    Tick(ID_CHECK_FREQSEARCH, true);
    FieldOf(LofreqField)->ChangeValue("3625");
    FieldOf(HifreqField)->ChangeValue("4200");
    ASSERT_TRUE(ExecuteEnabled());
    // The lines this run adds to the activity log.
    const size_t logBefore = ActivityLog().size();
    // runLog returns only the activity-log text added after this point.
    const auto runLog = [&] { return ActivityLog().Mid(logBefore); };

    {
        SCOPED_TRACE("chooser cancelled");
        Offer offer;
        // A cancelled chooser starts nothing: no file, no log lines, no status text, and the busy
        // cursor is gone.
        wxTEST_DIALOG(Press(wxID_OK), FileChoice(wxString(), &offer, wxID_CANCEL));
        EXPECT_EQ(offer.title, "Extraction Output File Name...");
        EXPECT_EQ(offer.folder, outputs);
        EXPECT_EQ(offer.name, "");
        EXPECT_EQ(offer.wildcard, "Extraction File (*.extraction.csv)|*.extraction.csv|Comma Separated (*.csv)|*.csv");
        EXPECT_TRUE(RunEnded());
        EXPECT_FALSE(wxIsBusy());
        EXPECT_EQ(m_frame->GetStatusBar()->GetStatusText(), "");
        EXPECT_EQ(runLog(), "");
        EXPECT_TRUE(TestSupport::FileNamesIn(outputs).empty());
    }

    // Typed without its extension: the file was written as "sydney", which the open
    // choosers (*.extraction.csv) never listed.
    const wxString output = outputs + "/sydney.extraction.csv";
    // The chooser returns the name without its extension, and the run must write it with
    // ".extraction.csv" appended.
    wxTEST_DIALOG(Press(wxID_OK), FileChoice(outputs + "/sydney"));
    EXPECT_EQ(m_frame->GetWorkerMode(), WorkerMode::Extraction);
    ASSERT_TRUE(WaitFor([&] { return RunEnded() && !Shown(wxLOG_Message).empty(); }, 60000));
    TestSupport::PumpEvents(30);
    EXPECT_FALSE(wxIsBusy());
    EXPECT_TRUE(m_log.Errors().empty()) << m_log.AllText();
    const std::vector<wxString> reports = Shown(wxLOG_Message);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].EndsWith("Search completed succesfully.\n")) << reports[0];

    const std::string bytes = TestSupport::ReadBytes(output);
    ASSERT_EQ(bytes.compare(0, 3, "\xEF\xBB\xBF"), 0);
    EXPECT_EQ(bytes.compare(3, 25, "access_id,freq_ass,freq_c"), 0);
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    // Equal counts of '\n' and '\r' mean every line ends in CRLF.
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), std::count(bytes.begin(), bytes.end(), '\r'));
    // "ecode5\r\n" is eight bytes, so its first match starting 7 bytes before the first '\n' means
    // it ends the header line.
    EXPECT_EQ(bytes.find("ecode5\r\n"), bytes.find('\n') - 7);
    EXPECT_EQ(AccessIds(bytes), expectedIds);

    // Saving the preferences comes first, so the file read at 1146 holds this run's filters.
    TestSupport::ExpectInOrder(runLog(), {"\"Saved preferences.\"", "\"Extraction to: " + output + "\"",
                                               "\"Extraction from: " + folder + "\"", "\"Thread ends.\""});
    // The report's first line was also written to the activity log.
    EXPECT_TRUE(runLog().Contains(reports[0].BeforeFirst('\n')));
    // What the search used is what the next start finds.
    EXPECT_TRUE(wxString::FromUTF8(TestSupport::ReadBytes(PreferencesFile::GetPath())).Contains("Lofreq=3625"));
}
