/*
 * Lets the user pick one location from a single-column list. OnInitDialog resets the results and
 * rebuilds Sites from Map when one is set, sorted with duplicates removed. Each row stores its
 * index into Sites, so sorting the rows keeps every row tied to its entry. OK is enabled only
 * while a row is selected. OnOK copies the chosen site's position and name, and activating a row
 * queues an OK press.
 */
#include "widgets/CitySelectDlg.h"

#include "widgets/AppResources.h"
#include "widgets/DialogKeys.h"
#include "maps/MapList.h"

#include <wx/button.h>
#include <wx/itemattr.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

namespace {

const wxWindowID ID_CITY_LIST = wxNewId();

} // namespace

wxBEGIN_EVENT_TABLE(CitySelectDlg, wxDialog)
    EVT_BUTTON(wxID_OK,                   CitySelectDlg::OnOK)
    EVT_LIST_COL_CLICK(ID_CITY_LIST,      CitySelectDlg::OnColumnClick)
    EVT_LIST_ITEM_ACTIVATED(ID_CITY_LIST, CitySelectDlg::OnItemActivated)
    EVT_INIT_DIALOG(                      CitySelectDlg::OnInitDialog)
    EVT_CHAR_HOOK(                        CitySelectDlg::OnCharHook)
    EVT_UPDATE_UI(wxID_OK,                CitySelectDlg::OnUpdateOK)
wxEND_EVENT_TABLE()

CitySelectDlg::CitySelectDlg(wxWindow* parent, wxWindowID id, const wxString& title)
    : wxDialog(parent, id, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE)
{
    CreateControls();
    SetIcon(AppResources::ProgramIcon());
    CentreOnScreen(wxBOTH);
}

CitySelectDlg::~CitySelectDlg() = default;

void CitySelectDlg::CreateControls()
{
    const wxFont bold = GetFont().Bold();
    auto* top = new wxBoxSizer(wxVERTICAL);

    TitleLabel = new wxStaticText(this, wxID_STATIC, "Select Location:");
    TitleLabel->SetFont(bold);
    top->Add(TitleLabel, 0, wxLEFT | wxRIGHT | wxTOP, 10);

    SiteList = new wxListCtrl(this, ID_CITY_LIST, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_SINGLE_SEL);
    SiteList->SetMinSize(wxSize(-1, 200));
    // Lightness 97 shades the list's background slightly darker.
    SiteList->SetBackgroundColour(SiteList->GetBackgroundColour().ChangeLightness(97));
    top->Add(SiteList, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);

    auto* buttons = new wxStdDialogButtonSizer;
    OkButton = new wxButton(this, wxID_OK);
    CancelButton = new wxButton(this, wxID_CANCEL);
    buttons->AddButton(OkButton);
    buttons->AddButton(CancelButton);
    buttons->Realize();
    OkButton->SetDefault();
    top->Add(buttons, 0, wxEXPAND | wxALL, 10);

    SetSizerAndFit(top);
}

void CitySelectDlg::FillList()
{
    for (size_t i = 0; i < Sites.size(); ++i) {
        const long row = SiteList->InsertItem(SiteList->GetItemCount(), Sites[i].city);
        // The row's item data is its index in Sites, which OnOK and CompareColumn0 read back.
        SiteList->SetItemPtrData(row, static_cast<wxUIntPtr>(i));
    }
}

int wxCALLBACK CitySelectDlg::CompareColumn0(wxIntPtr item1, wxIntPtr item2, wxIntPtr sortData)
{
    // sortData is the address of Sites, passed in by OnColumnClick.
    const CityList& sites = *reinterpret_cast<const CityList*>(sortData);
    return CityList::CompareCityBytes(sites[static_cast<size_t>(item1)].city, sites[static_cast<size_t>(item2)].city);
}

void CitySelectDlg::OnOK(wxCommandEvent& event)
{
    const long row = SiteList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    // No selection maps to Sites.size(), which fails the bound check below, so Chosen becomes
    // false.
    const size_t index = row < 0 ? Sites.size() : static_cast<size_t>(SiteList->GetItemData(row));
    Chosen = index < Sites.size();
    if (Chosen) {
        const CityPoint& site = Sites[index];
        ResultLat = site.latitude;
        ResultLon = site.longitude;
        ResultAlt = site.altitude;
        ResultName = site.city;
    }
    event.Skip();
}

void CitySelectDlg::OnColumnClick(wxListEvent& event)
{
    // A click on the header always sorts by city in the same order; a second click does not
    // reverse it.
    SiteList->SortItems(CompareColumn0, reinterpret_cast<wxIntPtr>(&Sites));
    event.Skip();
}

void CitySelectDlg::OnItemActivated(wxListEvent& event)
{
    event.Skip();
    // Queued rather than handled at once, so OK is handled after the activation event has
    // finished.
    auto* ok = new wxCommandEvent(wxEVT_BUTTON, wxID_OK);
    ok->SetEventObject(OkButton);
    GetEventHandler()->QueueEvent(ok);
}

void CitySelectDlg::OnInitDialog(wxInitDialogEvent& event)
{
    // Marker values that stay in place unless OnOK accepts a site.
    ResultLat = -999;
    ResultLon = -999;
    ResultAlt = -9999;
    Chosen = false;

    OkButton->Show();
    OkButton->Disable();
    OkButton->SetDefault();

    Sites.clear();
    if (Map)
        Sites.BuildFromMapList(*Map);
    Sites.SortUnique();

    // ClearAll removes both the columns and the rows, so each opening rebuilds the list from
    // scratch.
    SiteList->ClearAll();
    SiteList->InsertColumn(0, "Location");
    // Where the toolkit draws the header itself (GTK) this has no effect.
    SiteList->SetHeaderAttr(wxItemAttr(SiteList->GetTextColour(), GetBackgroundColour(), GetFont().Bold()));
    SetTitle(ListName.empty() ? wxString("Select Location") : "Select Location : " + ListName);
    FillList();

    // The column takes the wider of its content and its header. For example, content 120 px and
    // header 70 px give 120.
    SiteList->SetColumnWidth(0, wxLIST_AUTOSIZE);
    const int contentWidth = SiteList->GetColumnWidth(0);
    SiteList->SetColumnWidth(0, wxLIST_AUTOSIZE_USEHEADER);
    SiteList->SetColumnWidth(0, std::max(contentWidth, SiteList->GetColumnWidth(0)));

    event.Skip();
    // Fitted after the column width is set, so the dialog grows to the list's new width.
    GetSizer()->Fit(this);
    CentreOnScreen(wxBOTH);
}

void CitySelectDlg::OnCharHook(wxKeyEvent& event)
{
    DialogKeys::OnCharHook(*this, event);
}

void CitySelectDlg::OnUpdateOK(wxUpdateUIEvent& event)
{
    event.Enable(SiteList->GetSelectedItemCount() > 0);
}
