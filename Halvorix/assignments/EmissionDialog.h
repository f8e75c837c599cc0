// The emission decoder: the user types an ITU emission designator and Decode (the default
// button, so Enter in the entry field) shows its necessary bandwidth and the description
// of each classification symbol; an undecodable designator is reported as an error and
// in the activity log. Editing the designator clears the results. The dialog stays open
// until Cancel, the close box or Esc; F1 asks the parent for context help. The decoding
// is EmissionDecoding's.
// Thread safety: a window; main thread only.
#pragma once

#include <wx/dialog.h>

class wxButton;
class wxKeyEvent;
class wxStaticText;
class wxStdDialogButtonSizer;
class wxTextCtrl;

class EmissionDialog : public wxDialog {
public:
    // The main window passes itself, -1 and "Decipher ITUR Emission Code".
    EmissionDialog(wxWindow* parent, wxWindowID id, const wxString& title);
    ~EmissionDialog() override;

    // Decodes the entry field's text and shows the results; the dialog stays open.
    void Decode();

    wxTextCtrl* GetCodeField() const { return CodeField; }
    // The six result fields: bandwidth, main carrier modulation, nature of signal
    // modulating, type of information, details of signal, nature of multiplexing.
    wxTextCtrl* GetBandwidthField() const { return BandwidthField; }
    wxTextCtrl* GetModulationField() const { return ModulationField; }
    wxTextCtrl* GetSignalField() const { return SignalField; }
    wxTextCtrl* GetInformationField() const { return InformationField; }
    wxTextCtrl* GetDetailsField() const { return DetailsField; }
    wxTextCtrl* GetMultiplexingField() const { return MultiplexingField; }
    wxButton* GetDecodeButton() const { return DecodeButton; }

private:
    void CreateControls();
    void OnDecode(wxCommandEvent& event);
    void OnTextChanged(wxCommandEvent& event);
    void OnCharHook(wxKeyEvent& event);

    wxStaticText* PromptLabel = nullptr;
    wxTextCtrl* CodeField = nullptr;
    wxStaticText* BandwidthLabel = nullptr;
    wxTextCtrl* BandwidthField = nullptr;
    wxStaticText* ModulationLabel = nullptr;
    wxTextCtrl* ModulationField = nullptr;
    wxStaticText* SignalLabel = nullptr;
    wxTextCtrl* SignalField = nullptr;
    wxStaticText* InformationLabel = nullptr;
    wxTextCtrl* InformationField = nullptr;
    wxStaticText* DetailsLabel = nullptr;
    wxTextCtrl* DetailsField = nullptr;
    wxStaticText* MultiplexingLabel = nullptr;
    wxTextCtrl* MultiplexingField = nullptr;
    wxStdDialogButtonSizer* ButtonSizer = nullptr;
    wxButton* DecodeButton = nullptr;
    wxButton* CancelButton = nullptr;

    wxString Code;
    wxString BandwidthText;
    wxString ModulationText;
    wxString SignalText;
    wxString InformationText;
    wxString DetailsText;
    wxString MultiplexingText;

    wxDECLARE_EVENT_TABLE();
};
