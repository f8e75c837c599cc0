// The AMG entry dialog: the user types an Australian Map Grid zone, easting and northing
// and picks their datum (AGD66, AGD84 or GDA94, GDA94 at every opening); OK converts them
// to latitude and longitude on WGS84 and closes only when the entry is sound, otherwise
// it says what is wrong and stays open with the user's entries. Esc cancels, F1 asks the
// parent for context help. The checks and the conversion are AMGEntry's.
// Thread safety: a window; main thread only.
#pragma once

#include "geo/AMGEntry.h"

#include <wx/dialog.h>

class wxButton;
class wxInitDialogEvent;
class wxKeyEvent;
class wxRadioButton;
class wxTextCtrl;

class AMGEntryDlg : public wxDialog {
public:
    // The main window passes itself, -1 and "Enter AMG Coordinates".
    AMGEntryDlg(wxWindow* parent, wxWindowID id, const wxString& title);
    ~AMGEntryDlg() override;

    // 1 when OK accepted a point, 0 otherwise.
    int GetPointChosen() const { return PointChosen; }
    // The accepted point, degrees on WGS84/GDA94 (0 and 0 until one is accepted).
    double GetResultLatitude() const { return ResultLat; }
    double GetResultLongitude() const { return ResultLon; }

    // Moves the fields into zone, easting and northing and the radio buttons into the
    // datum, and converts them; the result's message says what to correct.
    AMGConversion ConvertToLatLong();

    wxTextCtrl* GetZoneField() const { return ZoneField; }
    wxTextCtrl* GetEastingField() const { return EastingField; }
    wxTextCtrl* GetNorthingField() const { return NorthingField; }
    wxRadioButton* GetDatumButton(GridDatum datum) const;
    wxButton* GetOkButton() const { return OkButton; }

private:
    void CreateControls();
    void OnOK(wxCommandEvent& event);
    void OnInitDialog(wxInitDialogEvent& event);
    void OnCharHook(wxKeyEvent& event);

    int PointChosen = 0;
    double ResultLat = 0;
    double ResultLon = 0;
    wxTextCtrl* ZoneField = nullptr;
    wxTextCtrl* EastingField = nullptr;
    wxTextCtrl* NorthingField = nullptr;
    wxRadioButton* Agd66Button = nullptr;
    wxRadioButton* Agd84Button = nullptr;
    wxRadioButton* Gda94Button = nullptr;
    wxButton* OkButton = nullptr;
    wxButton* CancelButton = nullptr;
    int Zone = 0;
    double Easting = 0;  // m
    double Northing = 0; // m
    int Datum = static_cast<int>(GridDatum::GDA94);

    wxDECLARE_EVENT_TABLE();
};
