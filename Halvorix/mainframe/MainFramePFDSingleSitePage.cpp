// The main window's PFD Single Site page, page 4 of the notebook: the receive site and the
// settings of the PFD that an extraction's transmitters produce there. The page computes
// nothing; EXECUTE runs DoPFDSingleSite.
#include "mainframe/MainFrame.h"

#include "workers/MainFrameIds.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/gbsizer.h>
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

namespace {

// The least width of the parameter fields, in pixels.
constexpr int ParameterFieldWidth = 90;
// The space between a box's cells, in pixels.
constexpr int CellGap = 5;

wxStaticText* Label(wxWindow* parent, const wxString& text)
{
    return new wxStaticText(parent, wxID_ANY, text);
}

} // namespace

wxPanel* MainFrame::CreatePFDSingleSitePage(wxNotebook* parent)
{
    wxPanel* page = NewPage(parent);
    wxSizer* pageSizer = page->GetSizer();
    const wxSizerFlags centred = wxSizerFlags().CentreVertical();

    wxStaticBoxSizer* locationBox = NewTitledBox(page, _("Location:"));
    wxStaticBox* location = locationBox->GetStaticBox();
    auto* locationGrid = new wxGridBagSizer(CellGap, CellGap);
    const auto place = [&](wxWindow* control, int row, int column, int columns = 1, int flags = 0) {
        locationGrid->Add(control, wxGBPosition(row, column), wxGBSpan(1, columns), wxALIGN_CENTER_VERTICAL | flags);
    };
    place(Label(location, _("Latitude:")), 0, 0);
    place(NewNumberField(location, SLat), 0, 1);
    place(Label(location, _("deg.")), 0, 2);
    place(new wxButton(location, ID_LOC_PFD, _("From File...")), 0, 3, 1, wxEXPAND);
    place(new wxButton(location, ID_AMG_PFD, _("AMG...")), 0, 4);
    place(Label(location, _("Longitude:")), 1, 0);
    place(NewNumberField(location, SLon), 1, 1);
    place(Label(location, _("deg.")), 1, 2);
    place(Label(location, _("Altitude:")), 2, 0);
    place(NewNumberField(location, SAlt), 2, 1);
    place(Label(location, _("metres AMSL")), 2, 2);
    place(new wxButton(location, ID_CHECKDEM_PFD, _("Check DEM")), 2, 3, 1, wxEXPAND);
    place(Label(location, _("Site Name:")), 3, 0);
    place(new wxTextCtrl(location, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                         wxTextValidator(wxFILTER_NONE, &SName)),
          3, 1, 4, wxEXPAND);
    locationGrid->AddGrowableCol(4);
    locationBox->Add(locationGrid, 0, wxEXPAND | wxALL, CellGap);

    wxStaticBoxSizer* parametersBox = NewTitledBox(page, _("Parameters:"));
    wxStaticBox* parameters = parametersBox->GetStaticBox();
    auto* parametersGrid = new wxFlexGridSizer(4, CellGap, CellGap);
    // Each row made in order (label, field, unit), so that the tab order follows the rows.
    const auto addRow = [&](const wxString& label, double& value, int precision, const wxString& unit) {
        parametersGrid->Add(Label(parameters, label), centred);
        wxTextCtrl* field = NewNumberField(parameters, value, precision);
        field->SetMinSize(wxSize(std::max(ParameterFieldWidth, field->GetSize().GetWidth()), -1));
        parametersGrid->Add(field, centred);
        parametersGrid->Add(Label(parameters, unit), centred);
        return field;
    };
    addRow(_("Antenna height:"), Ant, 6, _("metres"));
    parametersGrid->AddSpacer(0);
    addRow(_("Percent Time:"), Percent, 2, _("%"));
    parametersGrid->AddSpacer(0);
    wxTextCtrl* freqField = addRow(_("Frequency:"), Freq, 6, _("MHz"));
    parametersGrid->Add(new wxCheckBox(parameters, ID_CHECK_USEEXTRACT, _("Use extraction frequencies"),
                                       wxDefaultPosition, wxDefaultSize, 0, wxGenericValidator(&UseExtract)),
                        centred);
    addRow(_("Extra Loss:"), Extra, 2, _("dB"));
    parametersGrid->AddSpacer(0);
    parametersBox->Add(parametersGrid, 0, wxALL, CellGap);
    Choices.AddEnableRule(UseExtract, false, {freqField});

    wxStaticBoxSizer* typeBox = NewTitledBox(page, _("Result Type:"), wxHORIZONTAL);
    wxStaticBox* type = typeBox->GetStaticBox();
    auto* largest = new wxRadioButton(type, ID_RADIO_TYPE_0, _("Max Single PFD"), wxDefaultPosition, wxDefaultSize,
                                      wxRB_GROUP);
    auto* powerSum = new wxRadioButton(type, ID_RADIO_TYPE_1, _("Aggregate Sum PFD"));
    typeBox->Add(largest, 1, wxALL, CellGap);
    typeBox->Add(powerSum, 1, wxALL, CellGap);
    // Type 0 selects the largest value, any other value the power sum.
    Choices.AddRadioGroup(Type, {largest, powerSum}, 1);

    pageSizer->Add(locationBox, 0, wxEXPAND | wxALL, 10);
    pageSizer->Add(parametersBox, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    pageSizer->Add(typeBox, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    const wxFont normal = page->GetFont();
    for (wxStaticBox* box : {location, parameters, type}) {
        // GTK passes a box's font on to the controls inside it: only the title is bold.
        for (wxWindow* control : box->GetChildren())
            control->SetFont(normal);
    }
    page->Layout();
    pageSizer->Fit(page);
    return page;
}
