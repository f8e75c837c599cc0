// The main window's PFD Map Grid page, page 5 of the notebook: the grid box (stored in the
// preferences) and the page's own copies of the PFD settings of the PFD Single Site page.
#include "mainframe/MainFrame.h"

#include "workers/MainFrameIds.h"

#include <wx/checkbox.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>

#include <algorithm>

namespace {

// The least width of the parameter fields.
constexpr int ParameterFieldWidth = 90;

} // namespace

wxPanel* MainFrame::CreatePFDMapGridPage(wxNotebook* parent)
{
    wxPanel* page = NewPage(parent);
    // The page font is captured before any control is added. It is used below to reset the fonts
    // of the boxes' children.
    const wxFont normal = page->GetFont();
    // The shared grid boxes are bound to the frame's grid fields, so this page edits the same box
    // that the grid run reads.
    AddGridBoxes(page, TopLat, LeftLon, BotLat, RightLon, LatStep, LonStep);

    wxStaticBoxSizer* parametersBox = NewTitledBox(page, _("Parameters:"));
    wxStaticBox* parameters = parametersBox->GetStaticBox();
    // There are four columns: label, field, unit, and a fourth cell. That cell is a spacer, or the
    // checkbox on the frequency row, so every row fills exactly four cells.
    auto* table = new wxFlexGridSizer(4, 5, 10);
    const auto addRow = [&](const wxString& label, double& value, int precision, const wxString& unit) {
        wxTextCtrl* field = NewNumberField(parameters, value, precision);
        // The field is never narrower than ParameterFieldWidth, nor narrower than its own minimum
        // width.
        field->SetMinSize(wxSize(std::max(ParameterFieldWidth, field->GetMinSize().GetWidth()), -1));
        table->Add(new wxStaticText(parameters, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
        table->Add(field, 0, wxALIGN_CENTER_VERTICAL);
        table->Add(new wxStaticText(parameters, wxID_ANY, unit), 0, wxALIGN_CENTER_VERTICAL);
        return field;
    };
    addRow(_("Antenna height:"), GridAnt, 6, _("metres"));
    table->AddSpacer(0);
    addRow(_("Percent Time:"), GridPercent, 2, _("%"));
    table->AddSpacer(0);
    // The frequency field is kept so that the enable rule below can tie it to GridUseExtract, the
    // value behind the checkbox.
    wxTextCtrl* freqField = addRow(_("Frequency:"), GridFreq, 6, _("MHz"));
    table->Add(new wxCheckBox(parameters, ID_CHECK_GRIDUSEEXTRACT, _("Use extraction frequencies"), wxDefaultPosition,
                              wxDefaultSize, 0, wxGenericValidator(&GridUseExtract)),
               0, wxALIGN_CENTER_VERTICAL | wxLEFT, 10);
    addRow(_("Extra Loss:"), GridExtra, 2, _("dB"));
    table->AddSpacer(0);
    parametersBox->Add(table, 0, wxALL, 5);
    // GTK passes a box's bold font on to the controls inside it. Resetting them to the page font
    // leaves only the title bold.
    for (wxWindow* control : parameters->GetChildren())
        control->SetFont(normal);
    page->GetSizer()->Add(parametersBox, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 10);
    Choices.AddEnableRule(GridUseExtract, false, {freqField});

    wxStaticBoxSizer* typeBox = NewTitledBox(page, _("Result Type:"), wxHORIZONTAL);
    wxStaticBox* typeParent = typeBox->GetStaticBox();
    // wxRB_GROUP on the first button starts the group, so the two buttons are mutually exclusive.
    wxRadioButton* const typeRadios[] = {
        new wxRadioButton(typeParent, ID_RADIO_GRIDTYPE_0, _("Max Single PFD"), wxDefaultPosition, wxDefaultSize,
                          wxRB_GROUP),
        new wxRadioButton(typeParent, ID_RADIO_GRIDTYPE_1, _("Aggregate Sum PFD")),
    };
    for (wxRadioButton* radio : typeRadios) {
        radio->SetFont(normal);
        typeBox->Add(radio, 1, wxALL, 5);
    }
    page->GetSizer()->Add(typeBox, 0, wxEXPAND | wxALL, 10);
    // Only 0 is the largest single value; any other value is the sum.
    Choices.AddRadioGroup(GridType, {typeRadios[0], typeRadios[1]}, 1);

    // Layout followed by Fit sizes the page to its sizer's minimum, so every box shows in full.
    page->Layout();
    page->GetSizer()->Fit(page);
    return page;
}
