// The main window's Extraction page, page 1 of the notebook: the filters of one register
// search. Every control is bound to its input by a validator (the radios excepted, which
// follow Direction through the radio group); each filter's check box enables its controls.
#include "mainframe/MainFrame.h"

#include "workers/MainFrameIds.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>
#include <wx/valtext.h>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace {

// Narrowest filter check box of the one-line boxes and narrowest frequency field, in pixels.
constexpr int FilterCheckMinWidth = 110;
constexpr int FrequencyFieldMinWidth = 90;
const char* const WidestFrequency = "88888.888888";
// Columns of the state boxes' grid.
constexpr int StateColumns = 7;
// Pixels between a label and the control it names, and between the groups of a line.
constexpr int LabelGap = 4;
constexpr int GroupGap = 12;

// The state boxes' labels in StatesList order; "blank" stands for the empty code.
const std::array<const char*, StateCodeCount> StateLabels = {"ACT", "NSW", "NT",  "QLD", "SA",  "TAS",  "VIC",
                                                             "WA",  "ANT", "ISL", "EXT", "AUS", "blank"};

wxCheckBox* NewCheck(wxWindow* parent, wxWindowID id, const wxString& label, bool& value)
{
    return new wxCheckBox(parent, id, label, wxDefaultPosition, wxDefaultSize, 0, wxGenericValidator(&value));
}

wxTextCtrl* NewTextField(wxWindow* parent, wxString& value, long style = 0)
{
    return new wxTextCtrl(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, style,
                          wxTextValidator(wxFILTER_NONE, &value));
}

wxStaticText* NewLabel(wxWindow* parent, const wxString& text)
{
    return new wxStaticText(parent, wxID_ANY, text);
}

// A line of a box: the filter's check box, then a field that takes the rest of the width
// and, when given, a button after it.
void AddFieldLine(wxStaticBoxSizer& box, wxCheckBox* check, wxWindow* field, wxWindow* button = nullptr)
{
    box.Add(check, 0, wxALIGN_CENTER_VERTICAL | wxALL, LabelGap);
    box.Add(field, 1, wxALIGN_CENTER_VERTICAL | wxALL, LabelGap);
    if (button)
        box.Add(button, 0, wxALIGN_CENTER_VERTICAL | wxALL, LabelGap);
}

} // namespace

wxPanel* MainFrame::CreateExtractionPage(wxNotebook* parent)
{
    wxPanel* page = NewPage(parent);
    wxSizer* pageSizer = page->GetSizer();
    std::vector<wxStaticBoxSizer*> boxes;
    std::vector<wxCheckBox*> lineChecks;
    const auto addBox = [&](const wxString& title) {
        boxes.push_back(NewTitledBox(page, title, wxHORIZONTAL));
        return boxes.back();
    };

    wxStaticBoxSizer* frequencyBox = addBox(_("Frequency:"));
    wxStaticBox* in = frequencyBox->GetStaticBox();
    wxCheckBox* freqCheck = NewCheck(in, ID_CHECK_FREQSEARCH, _("Filter Frequencies"), Freqsearch);
    lineChecks.push_back(freqCheck);
    frequencyBox->Add(freqCheck, 0, wxALIGN_CENTER_VERTICAL | wxALL, LabelGap);
    frequencyBox->AddSpacer(GroupGap);
    // Made in the order shown, which is the order of tab traversal.
    std::vector<wxWindow*> frequencyFields;
    for (const auto& [label, value] : {std::make_pair(_("Low Freq:"), &Lofreq), std::make_pair(_("High Freq:"), &Hifreq)}) {
        frequencyBox->Add(NewLabel(in, label), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, GroupGap);
        wxTextCtrl* field = NewNumberField(in, *value);
        // Wide enough, with the field's own borders, for a frequency up to 99 GHz at full
        // precision.
        const int fullWidth = field->GetSizeFromTextSize(field->GetTextExtent(WidestFrequency).GetWidth()).GetWidth();
        field->SetMinSize(wxSize(std::max({FrequencyFieldMinWidth, field->GetMinSize().GetWidth(), fullWidth}), -1));
        frequencyBox->Add(field, 0, wxALIGN_CENTER_VERTICAL | wxALL, LabelGap);
        frequencyBox->Add(NewLabel(in, _("MHz")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, GroupGap);
        frequencyFields.push_back(field);
    }
    Choices.AddEnableRule(Freqsearch, true, frequencyFields);

    wxStaticBoxSizer* locationBox = addBox(_("Location:"));
    in = locationBox->GetStaticBox();
    wxCheckBox* locCheck = NewCheck(in, ID_CHECK_LOCSEARCH, _("Filter All Within Range of Location"), Locsearch);
    wxStaticText* latLabel = NewLabel(in, _("Latitude:"));
    wxTextCtrl* latField = NewNumberField(in, Lat);
    wxStaticText* latUnit = NewLabel(in, _("deg."));
    wxStaticText* rangeLabel = NewLabel(in, _("Range:"));
    wxTextCtrl* rangeField = NewNumberField(in, Range);
    wxStaticText* rangeUnit = NewLabel(in, _("km"));
    wxCheckBox* areaCheck = NewCheck(in, ID_CHECK_AREA, _("Include Australia-Wide Assignments"), Area);
    wxStaticText* lonLabel = NewLabel(in, _("Longitude:"));
    wxTextCtrl* lonField = NewNumberField(in, Lon);
    wxStaticText* lonUnit = NewLabel(in, _("deg."));
    auto* fromFile = new wxButton(in, ID_LOC_EXTRACT, _("From File..."));
    auto* amg = new wxButton(in, ID_AMG_EXTRACT, _("AMG..."));
    auto* grid = new wxFlexGridSizer(2, 5, LabelGap, LabelGap);
    grid->AddGrowableCol(2);
    auto* rangeLine = new wxBoxSizer(wxHORIZONTAL);
    rangeLine->Add(rangeLabel, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, LabelGap);
    rangeLine->Add(rangeField, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, LabelGap);
    rangeLine->Add(rangeUnit, 0, wxALIGN_CENTER_VERTICAL);
    auto* buttonLine = new wxBoxSizer(wxHORIZONTAL);
    buttonLine->Add(fromFile, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, LabelGap);
    buttonLine->Add(amg, 1, wxALIGN_CENTER_VERTICAL);
    grid->Add(locCheck, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, GroupGap);
    grid->Add(latLabel, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(latField, 1, wxALIGN_CENTER_VERTICAL | wxEXPAND);
    grid->Add(latUnit, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, GroupGap);
    grid->Add(rangeLine, 0, wxALIGN_CENTER_VERTICAL | wxEXPAND);
    grid->Add(areaCheck, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, GroupGap);
    grid->Add(lonLabel, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(lonField, 1, wxALIGN_CENTER_VERTICAL | wxEXPAND);
    grid->Add(lonUnit, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, GroupGap);
    grid->Add(buttonLine, 0, wxALIGN_CENTER_VERTICAL | wxEXPAND);
    locationBox->Add(grid, 1, wxEXPAND | wxALL, LabelGap);
    // The box of "Include Australia-Wide Assignments" keeps its tick while disabled.
    Choices.AddEnableRule(Locsearch, true, {latField, lonField, rangeField, fromFile, amg, areaCheck});

    wxStaticBoxSizer* siteBox = addBox(_("Site Name:"));
    in = siteBox->GetStaticBox();
    wxCheckBox* siteCheck = NewCheck(in, ID_CHECK_SITESEARCH, _("Filter Site Name"), Sitesearch);
    lineChecks.push_back(siteCheck);
    wxTextCtrl* siteField = NewTextField(in, Site);
    AddFieldLine(*siteBox, siteCheck, siteField);
    Choices.AddEnableRule(Sitesearch, true, {siteField});

    wxStaticBoxSizer* clientBox = addBox(_("Licensee:"));
    in = clientBox->GetStaticBox();
    wxCheckBox* clientCheck = NewCheck(in, ID_CHECK_CLIENTSEARCH, _("Filter Licensee"), Clientsearch);
    lineChecks.push_back(clientCheck);
    wxTextCtrl* clientField = NewTextField(in, Client);
    AddFieldLine(*clientBox, clientCheck, clientField);
    Choices.AddEnableRule(Clientsearch, true, {clientField});

    wxStaticBoxSizer* stateBox = addBox(_("Site State:"));
    in = stateBox->GetStaticBox();
    wxCheckBox* stateCheck = NewCheck(in, ID_CHECK_STATESEARCH, _("Filter Site State"), Statesearch);
    lineChecks.push_back(stateCheck);
    auto* stateGrid = new wxGridSizer(StateColumns, LabelGap, GroupGap);
    std::vector<wxWindow*> stateBoxes;
    for (size_t i = 0; i < StateCodeCount; ++i) {
        // Automatic ids: a state box reaches no handler.
        stateBoxes.push_back(NewCheck(in, wxID_ANY, wxGetTranslation(StateLabels[i]), StatesList[i]));
        stateGrid->Add(stateBoxes.back(), 0, wxALIGN_CENTER_VERTICAL);
    }
    stateBox->Add(stateCheck, 0, wxALIGN_CENTER_VERTICAL | wxALL, LabelGap);
    stateBox->Add(stateGrid, 1, wxALIGN_CENTER_VERTICAL | wxALL, LabelGap);
    Choices.AddEnableRule(Statesearch, true, stateBoxes);

    wxStaticBoxSizer* areaBox = addBox(_("Wide Area Assignments:"));
    in = areaBox->GetStaticBox();
    wxCheckBox* areaSearchCheck = NewCheck(in, ID_CHECK_AREASEARCH, _("Filter Access Area"), Areasearch);
    lineChecks.push_back(areaSearchCheck);
    wxTextCtrl* areaField = NewTextField(in, AreaText, wxTE_READONLY);
    auto* selectArea = new wxButton(in, ID_SELECT_AREA, _("Select..."));
    AddFieldLine(*areaBox, areaSearchCheck, areaField, selectArea);
    Choices.AddEnableRule(Areasearch, true, {areaField, selectArea});

    wxStaticBoxSizer* serviceBox = addBox(_("Licence Service Type:"));
    in = serviceBox->GetStaticBox();
    wxCheckBox* serviceCheck = NewCheck(in, ID_CHECK_SERVICESEARCH, _("Filter Service"), Servicesearch);
    lineChecks.push_back(serviceCheck);
    wxTextCtrl* serviceField = NewTextField(in, ServiceText, wxTE_READONLY);
    auto* selectService = new wxButton(in, ID_SELECT_SERVICE, _("Select..."));
    AddFieldLine(*serviceBox, serviceCheck, serviceField, selectService);
    Choices.AddEnableRule(Servicesearch, true, {serviceField, selectService});

    wxStaticBoxSizer* directionBox = addBox(_("Transmit/Receive:"));
    in = directionBox->GetStaticBox();
    std::vector<wxRadioButton*> directionRadios = {
        new wxRadioButton(in, ID_RADIO_DIRECTION_0, _("Both Tx && Rx"), wxDefaultPosition, wxDefaultSize, wxRB_GROUP),
        new wxRadioButton(in, ID_RADIO_DIRECTION_1, _("Tx Only")),
        new wxRadioButton(in, ID_RADIO_DIRECTION_2, _("Rx Only")),
    };
    for (wxRadioButton* radio : directionRadios)
        directionBox->Add(radio, 1, wxALIGN_CENTER_VERTICAL | wxALL, LabelGap);
    Choices.AddRadioGroup(Direction, directionRadios);

    const wxFont normal = page->GetFont();
    for (wxStaticBoxSizer* box : boxes) {
        // GTK passes a box's font on to the controls inside it: only the title is bold.
        for (wxWindow* control : box->GetStaticBox()->GetChildren())
            control->SetFont(normal);
        pageSizer->Add(box, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 8);
    }
    pageSizer->AddSpacer(8);
    // The one-line boxes' check boxes share one width, so their fields start in one column.
    int checkWidth = FilterCheckMinWidth;
    for (wxCheckBox* check : lineChecks)
        checkWidth = std::max(checkWidth, check->GetBestSize().GetWidth());
    for (wxCheckBox* check : lineChecks)
        check->SetMinSize(wxSize(checkWidth, -1));
    page->Layout();
    pageSizer->Fit(page);
    return page;
}
