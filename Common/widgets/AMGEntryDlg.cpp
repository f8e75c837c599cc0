/*
 * Builds and runs the dialog for entering an Australian Map Grid position. The zone, easting and
 * northing fields are tied by validators to the Zone, Easting and Northing members, and three
 * radio buttons choose the datum. OnInitDialog resets the datum to GDA94, then lets the default
 * initialisation copy the members into the fields. On OK, ConvertToLatLong reads each field, hands
 * the values to AMGEntry::Convert and keeps the latitude and longitude on success. A failure
 * instead logs the message, focuses the field at fault and leaves the dialog open.
 */
#include "widgets/AMGEntryDlg.h"

#include "widgets/AppResources.h"
#include "widgets/DialogKeys.h"

#include <wx/button.h>
#include <wx/log.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valnum.h>

#include <algorithm>

// OK reaches OnOK first; the dialog's own OK handling runs only when OnOK calls Skip.
wxBEGIN_EVENT_TABLE(AMGEntryDlg, wxDialog)
    EVT_BUTTON(wxID_OK,  AMGEntryDlg::OnOK)
    EVT_INIT_DIALOG(     AMGEntryDlg::OnInitDialog)
    EVT_CHAR_HOOK(       AMGEntryDlg::OnCharHook)
wxEND_EVENT_TABLE()

AMGEntryDlg::AMGEntryDlg(wxWindow* parent, wxWindowID id, const wxString& title)
    : wxDialog(parent, id, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE)
{
    CreateControls();
    SetIcon(AppResources::ProgramIcon());
    // Runs after CreateControls has fitted the dialog, so the centring uses its final size.
    Centre(wxBOTH);
}

AMGEntryDlg::~AMGEntryDlg() = default;

void AMGEntryDlg::CreateControls()
{
    const wxFont bold = GetFont().Bold();
    auto* top = new wxBoxSizer(wxVERTICAL);

    auto* coordinates = new wxStaticBoxSizer(wxVERTICAL, this, "Australian Map Grid Coordinates:");
    wxStaticBox* coordinatesBox = coordinates->GetStaticBox();
    top->Add(coordinates, 1, wxEXPAND | wxALL, 10);
    // Three columns: label, field and unit label.
    auto* grid = new wxFlexGridSizer(3);
    coordinates->Add(grid, 0, wxALIGN_CENTER_HORIZONTAL);

    // A field that shows sample in the dialog's font (its text area at least minimum wide)
    // inside the field's own frame and padding.
    auto setFieldWidth = [&](wxTextCtrl* field, const wxString& sample, int minimum) {
        // The text area is the larger of the sample's pixel width and minimum. For example, a
        // sample measuring 21 px gives 30, to which GetSizeFromTextSize adds the frame. A height
        // of -1 keeps the default height.
        field->SetMinSize(wxSize(field->GetSizeFromTextSize(std::max(GetTextExtent(sample).x, minimum)).x, -1));
    };
    auto label = [&](const wxString& text) {
        grid->Add(new wxStaticText(coordinatesBox, wxID_STATIC, text), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    };

    label("Zone:");
    ZoneField = new wxTextCtrl(coordinatesBox, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                               wxIntegerValidator<int>(&Zone));
    setFieldWidth(ZoneField, "888", 30);
    grid->Add(ZoneField, 0, wxALL, 5);
    // Fills the zone row's unit column, so the easting row starts again in the first column.
    grid->AddStretchSpacer();

    // Decimal metres, shown with one decimal and without trailing zeros.
    auto metreRow = [&](const wxString& text, double* value) {
        label(text);
        auto* field = new wxTextCtrl(coordinatesBox, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                                     wxFloatingPointValidator<double>(1, value, wxNUM_VAL_NO_TRAILING_ZEROES));
        setFieldWidth(field, "88888888", 60);
        grid->Add(field, 0, wxALL, 5);
        label("m.");
        return field;
    };
    EastingField = metreRow("Easting:", &Easting);
    NorthingField = metreRow("Northing:", &Northing);

    auto* datum = new wxStaticBoxSizer(wxHORIZONTAL, this, "Datum Standard:");
    wxStaticBox* datumBox = datum->GetStaticBox();
    top->Add(datum, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    // wxRB_GROUP on the first button makes the three buttons exclusive of one another.
    Agd66Button = new wxRadioButton(datumBox, wxID_ANY, "AGD66", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    Agd84Button = new wxRadioButton(datumBox, wxID_ANY, "AGD84");
    Gda94Button = new wxRadioButton(datumBox, wxID_ANY, "GDA94");
    for (wxRadioButton* button : {Agd66Button, Agd84Button, Gda94Button})
        datum->Add(button, 0, wxALL, 5);

    // Only the group titles are bold: the toolkit hands a box's font on to its children.
    for (wxStaticBox* box : {coordinatesBox, datumBox}) {
        box->SetFont(bold);
        // The labels and fields were created as children of the boxes, so they are reset to the
        // dialog's normal font here.
        for (wxWindow* child : box->GetChildren())
            child->SetFont(GetFont());
    }

    auto* buttons = new wxStdDialogButtonSizer;
    OkButton = new wxButton(this, wxID_OK);
    CancelButton = new wxButton(this, wxID_CANCEL);
    OkButton->SetFont(bold);
    CancelButton->SetFont(bold);
    buttons->AddButton(OkButton);
    buttons->AddButton(CancelButton);
    // Realize places OK and Cancel in the platform's usual order.
    buttons->Realize();
    top->Add(buttons, 0, wxEXPAND | wxALL, 5);

    SetSizerAndFit(top);
}

wxRadioButton* AMGEntryDlg::GetDatumButton(GridDatum datum) const
{
    switch (datum) {
    case GridDatum::AGD66:
        return Agd66Button;
    case GridDatum::AGD84:
        return Agd84Button;
    case GridDatum::GDA94:
        return Gda94Button;
    }
    // Reached only for a value outside the three enumerators.
    return nullptr;
}

AMGConversion AMGEntryDlg::ConvertToLatLong()
{
    // Each field on its own: an empty or unreadable one leaves its value unset, so the
    // entry reports it instead of converting the value it held before.
    AMGEntry entry;
    if (ZoneField->GetValidator()->TransferFromWindow())
        entry.Zone = Zone;
    if (EastingField->GetValidator()->TransferFromWindow())
        entry.EastingM = Easting;
    if (NorthingField->GetValidator()->TransferFromWindow())
        entry.NorthingM = Northing;
    // Falls to GDA94 whenever neither of the first two buttons is set.
    const GridDatum datum = Agd66Button->GetValue()   ? GridDatum::AGD66
                            : Agd84Button->GetValue() ? GridDatum::AGD84
                                                      : GridDatum::GDA94;
    Datum = static_cast<int>(datum);
    entry.Datum = datum;

    const AMGConversion result = entry.Convert();
    // A failed conversion leaves the last accepted latitude and longitude as they were.
    if (result) {
        ResultLat = result.Latitude;
        ResultLon = result.Longitude;
    }
    return result;
}

void AMGEntryDlg::OnOK(wxCommandEvent& event)
{
    const AMGConversion result = ConvertToLatLong();
    if (!result) {
        wxLogMessage("%s", result.Message);
        // A failure tied to anything other than the three text fields gives null, and focus stays
        // where it is.
        wxTextCtrl* field = result.Field == AMGField::Zone       ? ZoneField
                            : result.Field == AMGField::Easting  ? EastingField
                            : result.Field == AMGField::Northing ? NorthingField
                                                                 : nullptr;
        if (field) {
            field->SetFocus();
            // Selecting the whole entry lets the user's typing replace it.
            field->SelectAll();
        }
        // Returning without Skip keeps the dialog open with the user's entries.
        return;
    }
    // Set before Skip, so the value is already 1 when the default handling ends the dialog with
    // wxID_OK.
    PointChosen = 1;
    event.Skip();
}

void AMGEntryDlg::OnInitDialog(wxInitDialogEvent& event)
{
    OkButton->Enable();
    OkButton->SetDefault();
    Datum = static_cast<int>(GridDatum::GDA94);
    // Every opening starts at GDA94, whatever was chosen the last time.
    Gda94Button->SetValue(true);
    GetSizer()->Fit(this);
    // The toolkit's own initialisation then fills the fields from zone, easting and northing.
    event.Skip();
}

void AMGEntryDlg::OnCharHook(wxKeyEvent& event)
{
    // Key handling is shared with the other dialogs through DialogKeys.
    DialogKeys::OnCharHook(*this, event);
}
