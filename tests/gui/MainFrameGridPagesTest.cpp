// The two grid pages for real: their boxes and controls, the twin inputs handed over when
// a page is left (the PFD settings between the PFD Single Site and PFD Map Grid pages, the
// grid box between the PFD Map Grid and Data Map Grid pages), the shared "Use extraction
// frequencies" state, the radios following their inputs, and what closing the window
// keeps in the preferences file.
#include "mainframe/MainFrame.h"

#include "DialogDriving.h"
#include "MainFrameFixture.h"
#include "TestSupport.h"
#include "base/PreferencesFile.h"
#include "mainframe/DataGridSource.h"
#include "workers/MainFrameIds.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class MainFrameGridPages : public MainFrameFixture {
protected:
    std::vector<wxStaticBox*> Boxes(int page) const { return BoxesOn(Notebook()->GetPage(page)); }

    // The page's number fields in page order.
    std::vector<wxTextCtrl*> Fields(int page) const
    {
        std::vector<wxTextCtrl*> fields;
        for (wxStaticBox* box : Boxes(page)) {
            for (wxWindow* child : box->GetChildren()) {
                if (auto* field = wxDynamicCast(child, wxTextCtrl))
                    fields.push_back(field);
            }
        }
        return fields;
    }

    // The PFD Single Site page's parameter fields, in page order.
    std::vector<wxTextCtrl*> SingleSiteParameters() const
    {
        std::vector<wxTextCtrl*> fields;
        for (wxStaticBox* box : Boxes(MainFrame::PFDSingleSitePageIndex)) {
            if (box->GetLabel() != "Parameters:")
                continue;
            for (wxWindow* child : box->GetChildren()) {
                if (auto* field = wxDynamicCast(child, wxTextCtrl))
                    fields.push_back(field);
            }
        }
        return fields;
    }

    wxRadioButton* Radio(int id) const { return wxDynamicCast(m_frame->FindWindow(id), wxRadioButton); }
    wxCheckBox* GridUseExtractBox() const
    {
        return wxDynamicCast(m_frame->FindWindow(ID_CHECK_GRIDUSEEXTRACT), wxCheckBox);
    }

    // The user selects the page's tab: the change is announced as by a click.
    void GoTo(int page)
    {
        Notebook()->SetSelection(page);
        ASSERT_EQ(Notebook()->GetSelection(), page);
    }

    void Click(wxCheckBox& box, bool value) { DialogDriving::ClickBox(box, value); }

    // The value of key in group of the preferences file, as written.
    static std::string Stored(const std::string& group, const std::string& key)
    {
        const std::string bytes = TestSupport::ReadBytes(PreferencesFile::GetPath());
        const size_t start = bytes.find("[" + group + "]\r\n");
        if (start == std::string::npos)
            return "(no group)";
        const size_t end = bytes.find("\r\n[", start);
        const size_t at = bytes.find("\r\n" + key + "=", start);
        if (at == std::string::npos || at > end)
            return "(no key)";
        const size_t value = at + 3 + key.size();
        return bytes.substr(value, bytes.find("\r\n", value) - value);
    }
};

// The six box fields of either page, then (PFD Map Grid) the four parameter fields.
enum Field { Top, Left, Bottom, Right, LatStep, LonStep, GridAnt, GridPercent, GridFreq, GridExtra };
// The PFD Single Site page's parameter fields.
enum SingleField { Ant, Percent, Freq, Extra };

} // namespace

TEST_F(MainFrameGridPages, TheDataMapGridPageHoldsTheBoxAndTheEightQuantities)
{
    std::vector<wxString> titles;
    for (wxStaticBox* box : Boxes(MainFrame::DataMapGridPageIndex))
        titles.push_back(box->GetLabel());
    EXPECT_EQ(titles, (std::vector<wxString>{"Top Left Grid Location:", "Bottom Right Grid Location:",
                                             "Grid Resolution (step size):", "Data Source:"}));
    const std::vector<wxTextCtrl*> fields = Fields(MainFrame::DataMapGridPageIndex);
    ASSERT_EQ(fields.size(), 6u);
    for (wxTextCtrl* field : fields)
        EXPECT_GE(field->GetSize().GetWidth(), m_frame->NumericFieldWidth);
    // After start-up: the stored box, and the first quantity.
    EXPECT_EQ(fields[Top]->GetValue(), "-33");
    EXPECT_EQ(fields[Left]->GetValue(), "150");
    EXPECT_EQ(fields[Bottom]->GetValue(), "-35");
    EXPECT_EQ(fields[Right]->GetValue(), "152");
    EXPECT_EQ(fields[LatStep]->GetValue(), "0.1");
    EXPECT_EQ(fields[LonStep]->GetValue(), "0.1");
    for (int source = 0; source < DataGridSourceCount; ++source) {
        SCOPED_TRACE(source);
        wxRadioButton* radio = Radio(ID_RADIO_DATASOURCE_0 + source);
        ASSERT_NE(radio, nullptr);
        EXPECT_EQ(radio->GetLabel(), wxString::FromUTF8(DataGridSourceTitles[source]));
        EXPECT_EQ(radio->GetValue(), source == 0);
        EXPECT_TRUE(radio->IsEnabled());
        EXPECT_FALSE(radio->GetFont().GetWeight() == wxFONTWEIGHT_BOLD);
    }
    EXPECT_TRUE(Radio(ID_RADIO_DATASOURCE_6)->GetLabel().Contains(wxUniChar(0x394)));
    EXPECT_TRUE(Radio(ID_RADIO_DATASOURCE_7)->GetLabel().Contains(wxUniChar(0xB0)));
}

TEST_F(MainFrameGridPages, ThePFDMapGridPageHoldsTheBoxAndTheSettings)
{
    std::vector<wxString> titles;
    for (wxStaticBox* box : Boxes(MainFrame::PFDMapGridPageIndex))
        titles.push_back(box->GetLabel());
    EXPECT_EQ(titles, (std::vector<wxString>{"Top Left Grid Location:", "Bottom Right Grid Location:",
                                             "Grid Resolution (step size):", "Parameters:", "Result Type:"}));
    const std::vector<wxTextCtrl*> fields = Fields(MainFrame::PFDMapGridPageIndex);
    ASSERT_EQ(fields.size(), 10u);
    for (int field : {GridAnt, GridPercent, GridFreq, GridExtra})
        EXPECT_GE(fields[field]->GetSize().GetWidth(), 90);
    EXPECT_EQ(fields[GridAnt]->GetValue(), "2");
    EXPECT_EQ(fields[GridPercent]->GetValue(), "50");
    EXPECT_EQ(fields[GridFreq]->GetValue(), "0");
    EXPECT_EQ(fields[GridExtra]->GetValue(), "0");
    ASSERT_NE(GridUseExtractBox(), nullptr);
    EXPECT_EQ(GridUseExtractBox()->GetLabel(), "Use extraction frequencies");
    EXPECT_TRUE(GridUseExtractBox()->GetValue());
    // The frequency field is off while the assignments' own frequencies are used.
    EXPECT_FALSE(fields[GridFreq]->IsEnabled());
    EXPECT_EQ(Radio(ID_RADIO_GRIDTYPE_0)->GetLabel(), "Max Single PFD");
    EXPECT_EQ(Radio(ID_RADIO_GRIDTYPE_1)->GetLabel(), "Aggregate Sum PFD");
    EXPECT_TRUE(Radio(ID_RADIO_GRIDTYPE_0)->GetValue());

    // Two decimals on the percentage and the extra loss, six elsewhere, the steps included.
    m_frame->GridPercent = 12.345;
    m_frame->GridExtra = 0.126;
    m_frame->GridAnt = 1.2345678;
    m_frame->LatStep = 0.0004;
    m_frame->TransferDataToWindow();
    EXPECT_EQ(fields[GridPercent]->GetValue(), "12.35");
    EXPECT_EQ(fields[GridExtra]->GetValue(), "0.13");
    EXPECT_EQ(fields[GridAnt]->GetValue(), "1.234568");
    EXPECT_EQ(fields[LatStep]->GetValue(), "0.0004");
}

TEST_F(MainFrameGridPages, TheSixPFDSettingsFollowThePageLeft)
{
    // Typed on the PFD Map Grid page, read by the PFD Single Site page's inputs; set on
    // those inputs, shown on the PFD Map Grid page. The pages' own controls are driven in
    // AnEditOnEitherPFDPageShowsOnTheOther.
    const struct {
        const char* name;
        Field field;
        const char* typed;
        double MainFrame::*single;
        double MainFrame::*twin;
        double fromSingle;
        const char* shown;
    } cases[] = {
        {"antenna height", GridAnt, "12.5", &MainFrame::Ant, &MainFrame::GridAnt, 30.25, "30.25"},
        {"percentage of time", GridPercent, "0.01", &MainFrame::Percent, &MainFrame::GridPercent, 99.5, "99.5"},
        {"frequency", GridFreq, "3625.5", &MainFrame::Freq, &MainFrame::GridFreq, 4200, "4200"},
        {"extra loss", GridExtra, "-3.25", &MainFrame::Extra, &MainFrame::GridExtra, 7, "7"},
    };
    m_frame->UseExtract = m_frame->GridUseExtract = false;
    m_frame->TransferDataToWindow();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GoTo(MainFrame::PFDMapGridPageIndex);
        wxTextCtrl* field = Fields(MainFrame::PFDMapGridPageIndex)[c.field];
        field->ChangeValue(c.typed);
        GoTo(MainFrame::PFDSingleSitePageIndex);
        double typed = 0;
        ASSERT_TRUE(wxString(c.typed).ToCDouble(&typed));
        EXPECT_EQ((*m_frame).*c.single, typed);
        EXPECT_EQ((*m_frame).*c.twin, typed);

        // Shown on the PFD Single Site page, as after an edit there.
        (*m_frame).*c.single = c.fromSingle;
        m_frame->TransferDataToWindow();
        GoTo(MainFrame::PFDMapGridPageIndex);
        EXPECT_EQ((*m_frame).*c.twin, c.fromSingle);
        EXPECT_EQ(field->GetValue(), c.shown);
    }

    // The result type follows through the radios.
    GoTo(MainFrame::PFDSingleSitePageIndex);
    m_frame->Type = 1;
    GoTo(MainFrame::PFDMapGridPageIndex);
    EXPECT_EQ(m_frame->GridType, 1);
    EXPECT_TRUE(Radio(ID_RADIO_GRIDTYPE_1)->GetValue());
    DialogDriving::ChooseRadio(*m_frame, ID_RADIO_GRIDTYPE_0);
    EXPECT_EQ(m_frame->GridType, 0);
    GoTo(MainFrame::PFDSingleSitePageIndex);
    EXPECT_EQ(m_frame->Type, 0);
    // A value from outside the two (an edited preferences file) shows as the sum.
    m_frame->Type = 5;
    GoTo(MainFrame::PFDMapGridPageIndex);
    EXPECT_EQ(m_frame->GridType, 5);
    EXPECT_TRUE(Radio(ID_RADIO_GRIDTYPE_1)->GetValue());

    // Leaving another page copies nothing.
    m_frame->Ant = 1;
    GoTo(MainFrame::ConversionPageIndex);
    GoTo(MainFrame::PFDMapGridPageIndex);
    EXPECT_EQ(m_frame->GridAnt, 30.25);
}

TEST_F(MainFrameGridPages, UseExtractionFrequenciesIsOneStateOnBothPages)
{
    GoTo(MainFrame::PFDMapGridPageIndex);
    wxTextCtrl* gridFreq = Fields(MainFrame::PFDMapGridPageIndex)[GridFreq];
    wxCheckBox* box = GridUseExtractBox();
    Click(*box, false);
    EXPECT_FALSE(m_frame->GridUseExtract);
    EXPECT_FALSE(m_frame->UseExtract);
    EXPECT_TRUE(gridFreq->IsEnabled());
    // A frequency typed while the field is on is neither cleared nor lost when it goes off.
    gridFreq->ChangeValue("1500.5");
    Click(*box, true);
    EXPECT_TRUE(m_frame->UseExtract);
    EXPECT_FALSE(gridFreq->IsEnabled());
    EXPECT_EQ(gridFreq->GetValue(), "1500.5");
    EXPECT_EQ(m_frame->GridFreq, 1500.5);
}

TEST_F(MainFrameGridPages, TheGridBoxIsOneBoxOnBothGridPages)
{
    GoTo(MainFrame::DataMapGridPageIndex);
    const std::vector<wxTextCtrl*> data = Fields(MainFrame::DataMapGridPageIndex);
    const std::vector<wxTextCtrl*> pfd = Fields(MainFrame::PFDMapGridPageIndex);
    const char* typedOnData[] = {"-20.5", "115.25", "-32", "130", "0.25", "0.5"};
    for (int i = 0; i < 6; ++i)
        data[i]->ChangeValue(typedOnData[i]);
    GoTo(MainFrame::PFDMapGridPageIndex);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(pfd[i]->GetValue(), typedOnData[i]) << i;
    EXPECT_EQ(m_frame->TopLat, -20.5);
    EXPECT_EQ(m_frame->LonStep, 0.5);

    const char* typedOnPFD[] = {"-10", "140", "-12.125", "142.5", "0.01", "0.02"};
    for (int i = 0; i < 6; ++i)
        pfd[i]->ChangeValue(typedOnPFD[i]);
    GoTo(MainFrame::DataMapGridPageIndex);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(data[i]->GetValue(), typedOnPFD[i]) << i;
    EXPECT_EQ(m_frame->DataBotLat, -12.125);

    // A field left empty keeps its value.
    data[Top]->ChangeValue("");
    GoTo(MainFrame::PFDMapGridPageIndex);
    EXPECT_EQ(pfd[Top]->GetValue(), "-10");
    EXPECT_EQ(m_frame->TopLat, -10);
}

TEST_F(MainFrameGridPages, AnSRTMStepTypedOnTheDataPageIsStoredWhole)
{
    GoTo(MainFrame::DataMapGridPageIndex);
    const std::vector<wxTextCtrl*> data = Fields(MainFrame::DataMapGridPageIndex);
    data[LatStep]->ChangeValue("0.000833");
    data[LonStep]->ChangeValue("0.0004");
    GoTo(MainFrame::PFDMapGridPageIndex);
    m_frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    GoTo(MainFrame::DataMapGridPageIndex);
    m_frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_EQ(data[LatStep]->GetValue(), "0.000833");
    EXPECT_EQ(Fields(MainFrame::PFDMapGridPageIndex)[LatStep]->GetValue(), "0.000833");
    EXPECT_TRUE(m_frame->FindWindow(wxID_OK)->IsEnabled());
    // Leaving the page hands the box over to the stored one.
    GoTo(MainFrame::ExtractionPageIndex);
    ASSERT_TRUE(m_frame->SavePreferences());
    EXPECT_EQ(Stored("Grid", "LatStep"), "0.000833");
    EXPECT_EQ(Stored("Grid", "LonStep"), "0.000400");
}

TEST_F(MainFrameGridPages, ClosingKeepsWhatTheCurrentPageShows)
{
    GoTo(MainFrame::PFDMapGridPageIndex);
    Fields(MainFrame::PFDMapGridPageIndex)[GridAnt]->ChangeValue("17.5");
    ASSERT_TRUE(m_frame->Close(true));
    m_frame = nullptr;
    TestSupport::PumpEvents(20);
    EXPECT_EQ(Stored("PFD", "Ant"), "17.500000");
}

TEST_F(MainFrameGridPages, ClosingOnTheDataPageKeepsItsBox)
{
    GoTo(MainFrame::DataMapGridPageIndex);
    Fields(MainFrame::DataMapGridPageIndex)[Right]->ChangeValue("153.5");
    ASSERT_TRUE(m_frame->Close(true));
    m_frame = nullptr;
    TestSupport::PumpEvents(20);
    EXPECT_EQ(Stored("Grid", "RightLon"), "153.500000");
}

TEST_F(MainFrameGridPages, AQuantityOutsideTheEightShowsTheFirst)
{
    DialogDriving::ChooseRadio(*m_frame, ID_RADIO_DATASOURCE_3);
    EXPECT_EQ(m_frame->DataSource, 3);
    // Radios follow their inputs when a PFD page is left.
    m_frame->DataSource = 9;
    GoTo(MainFrame::PFDMapGridPageIndex);
    GoTo(MainFrame::DataMapGridPageIndex);
    EXPECT_TRUE(Radio(ID_RADIO_DATASOURCE_0)->GetValue());
    EXPECT_EQ(m_frame->DataSource, 9);
}

TEST_F(MainFrameGridPages, AnEditOnEitherPFDPageShowsOnTheOther)
{
    m_frame->UseExtract = m_frame->GridUseExtract = false;
    m_frame->TransferDataToWindow();
    const std::vector<wxTextCtrl*> single = SingleSiteParameters();
    ASSERT_EQ(single.size(), 4u);
    const std::vector<wxTextCtrl*> grid = Fields(MainFrame::PFDMapGridPageIndex);
    const struct {
        const char* name;
        SingleField singleField;
        Field gridField;
        const char* onSingle;
        const char* onGrid;
    } cases[] = {
        {"antenna height", Ant, GridAnt, "12.5", "30.125"},
        {"percentage of time", Percent, GridPercent, "0.01", "99.5"},
        {"frequency", Freq, GridFreq, "3625.5", "4200"},
        {"extra loss", Extra, GridExtra, "-3.25", "7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GoTo(MainFrame::PFDSingleSitePageIndex);
        single[c.singleField]->ChangeValue(c.onSingle);
        GoTo(MainFrame::PFDMapGridPageIndex);
        EXPECT_EQ(grid[c.gridField]->GetValue(), c.onSingle);
        grid[c.gridField]->ChangeValue(c.onGrid);
        GoTo(MainFrame::PFDSingleSitePageIndex);
        EXPECT_EQ(single[c.singleField]->GetValue(), c.onGrid);
    }

    // The result type, through the radios of each page.
    DialogDriving::ChooseRadio(*m_frame, ID_RADIO_TYPE_1);
    GoTo(MainFrame::PFDMapGridPageIndex);
    EXPECT_TRUE(Radio(ID_RADIO_GRIDTYPE_1)->GetValue());
    EXPECT_FALSE(Radio(ID_RADIO_GRIDTYPE_0)->GetValue());
    DialogDriving::ChooseRadio(*m_frame, ID_RADIO_GRIDTYPE_0);
    GoTo(MainFrame::PFDSingleSitePageIndex);
    EXPECT_TRUE(Radio(ID_RADIO_TYPE_0)->GetValue());
    EXPECT_EQ(m_frame->Type, 0);
}

TEST_F(MainFrameGridPages, EitherUseExtractionBoxSetsBothAndBothFrequencyFields)
{
    const std::vector<wxTextCtrl*> single = SingleSiteParameters();
    ASSERT_EQ(single.size(), 4u);
    wxTextCtrl* gridFreq = Fields(MainFrame::PFDMapGridPageIndex)[GridFreq];
    auto* singleBox = wxDynamicCast(m_frame->FindWindow(ID_CHECK_USEEXTRACT), wxCheckBox);
    ASSERT_NE(singleBox, nullptr);
    EXPECT_FALSE(single[Freq]->IsEnabled());
    EXPECT_FALSE(gridFreq->IsEnabled());

    GoTo(MainFrame::PFDSingleSitePageIndex);
    Click(*singleBox, false);
    EXPECT_FALSE(m_frame->UseExtract);
    EXPECT_FALSE(m_frame->GridUseExtract);
    EXPECT_TRUE(single[Freq]->IsEnabled());
    EXPECT_TRUE(gridFreq->IsEnabled());
    GoTo(MainFrame::PFDMapGridPageIndex);
    EXPECT_FALSE(GridUseExtractBox()->GetValue());

    Click(*GridUseExtractBox(), true);
    EXPECT_TRUE(m_frame->UseExtract);
    EXPECT_FALSE(single[Freq]->IsEnabled());
    EXPECT_FALSE(gridFreq->IsEnabled());
    GoTo(MainFrame::PFDSingleSitePageIndex);
    EXPECT_TRUE(singleBox->GetValue());
}
