/*
 * Builds the decoder dialog and binds each result field to a member string through a
 * wxTextValidator. Decode copies the entry text and runs EmissionDecoding on it. It stores the six
 * result texts in those strings and then calls TransferDataToWindow to hand them to the fields.
 * Any edit of the entry field empties the strings and transfers again, so stale results never stay
 * beside a changed code.
 */
#include "assignments/EmissionDialog.h"

#include "widgets/AppResources.h"
#include "base/ComLog.h"
#include "widgets/DialogKeys.h"
#include "assignments/EmissionDecoding.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

namespace {

// One id for the entry field, so the event table can route its text events alone.
const wxWindowID ID_EMISSION_CODE = wxNewId();

// A group box holding a two-column grid of labels and result fields.
struct ResultGroup {
    wxStaticBoxSizer* Box;
    wxFlexGridSizer* Grid;
};

// The caller adds the returned box to a sizer. Column 1 of the grid is growable, so the result
// fields take any extra width while the labels keep theirs.
ResultGroup MakeGroup(wxWindow* parent, const wxString& title)
{
    auto* box = new wxStaticBoxSizer(wxVERTICAL, parent, title);
    auto* grid = new wxFlexGridSizer(2, 0, 0);
    grid->AddGrowableCol(1);
    grid->SetFlexibleDirection(wxBOTH);
    grid->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);
    box->Add(grid, 1, wxEXPAND, 5);
    return {box, grid};
}

} // namespace

// Handling wxID_OK here without skipping replaces the dialog's own OK handling, so Decode never
// closes the dialog; Cancel keeps the default closing.
wxBEGIN_EVENT_TABLE(EmissionDialog, wxDialog)
    EVT_BUTTON(wxID_OK,        EmissionDialog::OnDecode)
    EVT_CHAR_HOOK(             EmissionDialog::OnCharHook)
    EVT_TEXT(ID_EMISSION_CODE, EmissionDialog::OnTextChanged)
wxEND_EVENT_TABLE()

EmissionDialog::EmissionDialog(wxWindow* parent, wxWindowID id, const wxString& title)
    : wxDialog(parent, id, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE, "dialog")
{
    CreateControls();
}

EmissionDialog::~EmissionDialog() = default;

void EmissionDialog::CreateControls()
{
    const wxFont bold = GetFont().Bold();
    auto* outer = new wxBoxSizer(wxVERTICAL);
    auto* inner = new wxBoxSizer(wxVERTICAL);
    outer->Add(inner, 1, wxEXPAND | wxALL, 10);

    PromptLabel = new wxStaticText(this, wxID_STATIC,
                                   "Enter Emission Code:  (Ref. ITU Radio Regulations 2016, Appendix 1) ");
    PromptLabel->SetFont(bold);
    inner->Add(PromptLabel, 0, wxLEFT | wxRIGHT | wxTOP, 5);
    // Only this id reaches OnTextChanged. Result fields use wxID_ANY, so filling them does not
    // clear the results again.
    CodeField = new wxTextCtrl(this, ID_EMISSION_CODE);
    inner->Add(CodeField, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);

    // One row: the label, then a read-only field bound to its result text. Multi-line
    // fields wrap long descriptions and look like labels on the dialog's background.
    auto addRow = [&](const ResultGroup& group, const wxString& text, bool centred, bool multiLine, int minWidth,
                      wxString* value, wxStaticText*& label, wxTextCtrl*& field) {
        // The rows are children of the static box, not of the dialog; the font loop below relies
        // on that to find them.
        wxWindow* box = group.Box->GetStaticBox();
        label = new wxStaticText(box, wxID_STATIC, text);
        group.Grid->Add(label, 0, (centred ? wxALIGN_CENTER_VERTICAL : 0) | wxALL, 5);
        const long style = wxTE_READONLY | (multiLine ? wxTE_MULTILINE | wxTE_NO_VSCROLL : 0);
        // The validator keeps the address of the member string. Decode and OnTextChanged change
        // only those strings and let TransferDataToWindow move them into the fields.
        field = new wxTextCtrl(box, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, style,
                               wxTextValidator(wxFILTER_NONE, value));
        if (multiLine)
            field->SetBackgroundColour(GetBackgroundColour());
        field->SetMinSize(wxSize(minWidth, -1));
        group.Grid->Add(field, 0, wxEXPAND | wxALL, 5);
    };
    // Sample texts are measured in the dialog's own font, which stays normal because only the
    // labels, boxes and buttons are made bold.
    auto widthOf = [&](const wxString& sample) { return GetTextExtent(sample).x; };

    const ResultGroup basic = MakeGroup(this, "Basic Characteristics:");
    addRow(basic, "Necessary Bandwidth (Hz) :", true, false, 70, &BandwidthText, BandwidthLabel, BandwidthField);
    addRow(basic, "Main Carrier Modulation :", false, true, 200, &ModulationText, ModulationLabel, ModulationField);
    addRow(basic, "Nature of Signal Modulating :", false, true,
           widthOf("Single channel containing digital information without the use"), &SignalText, SignalLabel,
           SignalField);
    addRow(basic, "Type of Information Transmitted :", true, false,
           widthOf("Data transmission, telemetry, telecommand"), &InformationText, InformationLabel,
           InformationField);
    inner->Add(basic.Box, 0, wxEXPAND | wxTOP | wxBOTTOM, 10);

    const ResultGroup optional = MakeGroup(this, "Optional Characteristics:");
    addRow(optional, "Details of Signal :", false, true,
           widthOf("Sound of commercial quality with separate frequency-modulated signals"), &DetailsText,
           DetailsLabel, DetailsField);
    addRow(optional, "Nature of Multiplexing :", true, false,
           widthOf("Combination of frequency- and time-division multiplex"), &MultiplexingText, MultiplexingLabel,
           MultiplexingField);
    inner->Add(optional.Box, 1, wxEXPAND | wxBOTTOM, 10);

    // Only the group titles are bold: the toolkit hands a box's font on to its children.
    for (wxStaticBoxSizer* group : {basic.Box, optional.Box}) {
        wxStaticBox* box = group->GetStaticBox();
        box->SetFont(bold);
        for (wxWindow* child : box->GetChildren())
            child->SetFont(GetFont());
    }

    ButtonSizer = new wxStdDialogButtonSizer;
    DecodeButton = new wxButton(this, wxID_OK, "Decode");
    CancelButton = new wxButton(this, wxID_CANCEL, wxString());
    DecodeButton->SetFont(bold);
    CancelButton->SetFont(bold);
    // The default button makes Enter in the entry field run Decode.
    DecodeButton->SetDefault();
    ButtonSizer->AddButton(DecodeButton);
    ButtonSizer->AddButton(CancelButton);
    // Realize places the two buttons in the platform's order.
    ButtonSizer->Realize();
    inner->Add(ButtonSizer, 0, wxEXPAND, 5);

    SetSizer(outer);
    Layout();
    // The dialog is sized to its contents before centring, so Centre uses the final size.
    outer->Fit(this);
    Centre(wxBOTH);
    SetIcon(AppResources::ProgramIcon());
}

void EmissionDialog::Decode()
{
    // Code keeps the text exactly as typed; EmissionDecoding does no trimming or case change.
    Code = CodeField->GetValue();
    const EmissionDecoding result = EmissionDecoding::Decode(Code);
    // Only invalid designators carry a message; empty input logs nothing.
    if (!result.Message.empty())
        ComLog().LogError(result.Message);
    // All six are assigned even after a failure, so the empty texts replace the results of an
    // earlier decode.
    BandwidthText = result.Bandwidth;
    ModulationText = result.Modulation;
    SignalText = result.Signal;
    InformationText = result.Information;
    DetailsText = result.Details;
    MultiplexingText = result.Multiplexing;
    TransferDataToWindow();
}

void EmissionDialog::OnDecode(wxCommandEvent&)
{
    Decode();
}

void EmissionDialog::OnTextChanged(wxCommandEvent&)
{
    // Code keeps the last decoded text; only the displayed results are emptied.
    BandwidthText.clear();
    ModulationText.clear();
    SignalText.clear();
    InformationText.clear();
    DetailsText.clear();
    MultiplexingText.clear();
    TransferDataToWindow();
}

void EmissionDialog::OnCharHook(wxKeyEvent& event)
{
    DialogKeys::OnCharHook(*this, event);
}
