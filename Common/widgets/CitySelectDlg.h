// The location chooser: lists the labelled points of a loaded map file by name (sorted,
// repeats dropped) and returns the site the user takes with OK, a double click or Enter:
// its latitude, longitude, altitude above sea level (-9999 when the file gives none) and
// name. One site is picked; labels are shown whole in the one column "Location". Esc
// cancels, F1 asks the parent for context help. The site list is CityList's.
// Thread safety: a window; main thread only.
#pragma once

#include "maps/CityList.h"

#include <wx/dialog.h>

class MapList;
class wxButton;
class wxInitDialogEvent;
class wxKeyEvent;
class wxListCtrl;
class wxListEvent;
class wxStaticText;
class wxUpdateUIEvent;

class CitySelectDlg : public wxDialog {
public:
    // The main window passes itself, -1 and "Select City:".
    CitySelectDlg(wxWindow* parent, wxWindowID id, const wxString& title);
    ~CitySelectDlg() override;

    // Set before showing: the map list to offer (not owned; it must outlive the dialog)
    // and the name shown in the title after "Select Location : " (nothing when empty).
    void SetMapList(const MapList* mapList) { Map = mapList; }
    void SetListName(const wxString& name) { ListName = name; }

    // True when a site was taken; the results below are then the site's.
    bool IsChosen() const { return Chosen; }
    double GetResultLatitude() const { return ResultLat; }   // degrees; -999 when none
    double GetResultLongitude() const { return ResultLon; }  // degrees; -999 when none
    double GetResultAltitude() const { return ResultAlt; }   // metres AMSL; -9999 when none
    const wxString& GetResultName() const { return ResultName; }

    const CityList& GetSites() const { return Sites; }
    wxListCtrl* GetSiteListCtrl() const { return SiteList; }
    wxButton* GetOkButton() const { return OkButton; }

private:
    void CreateControls();
    // One row per site, in the list's order; a row's item data is its site's index.
    void FillList();
    static int wxCALLBACK CompareColumn0(wxIntPtr item1, wxIntPtr item2, wxIntPtr sortData);

    void OnOK(wxCommandEvent& event);
    void OnColumnClick(wxListEvent& event);
    void OnItemActivated(wxListEvent& event);
    void OnInitDialog(wxInitDialogEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnUpdateOK(wxUpdateUIEvent& event);

    const MapList* Map = nullptr;
    wxString ListName;
    double ResultLat = -999;
    double ResultLon = -999;
    double ResultAlt = -9999;
    wxString ResultName;
    bool Chosen = false;
    wxStaticText* TitleLabel = nullptr;
    wxListCtrl* SiteList = nullptr;
    wxButton* OkButton = nullptr;
    wxButton* CancelButton = nullptr;
    CityList Sites;

    wxDECLARE_EVENT_TABLE();
};
