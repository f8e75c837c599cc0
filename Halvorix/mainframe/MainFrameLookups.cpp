// The main window's register lookup choosers: the Extraction page's access area and
// licence service or sub-service, offered from the register's own tables.
#include "mainframe/MainFrame.h"

#include "base/ComLog.h"
#include "register/RegisterLookups.h"
#include "widgets/AppResources.h"

#include <wx/arrstr.h>
#include <wx/choicdlg.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/listbox.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include <algorithm>

namespace {

// The register's tables run to hundreds of rows: the list shows about twenty at once and
// is as wide as its longest entry (at most most of the screen), in a fixed-pitch font so
// that the right-aligned numbers line up in columns.
void FitList(wxDialog& dialog, const wxArrayString& texts)
{
    for (wxWindow* child : dialog.GetChildren()) {
        auto* list = wxDynamicCast(child, wxListBox);
        if (!list)
            continue;
        list->SetFont(wxFontInfo(list->GetFont().GetPointSize()).Family(wxFONTFAMILY_TELETYPE));
        int widest = 0;
        for (const wxString& text : texts)
            widest = std::max(widest, list->GetTextExtent(text).GetWidth());
        const int margin = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, list) + 4 * list->GetCharWidth();
        const int width = std::min(widest + margin, wxGetDisplaySize().GetWidth() * 3 / 4);
        list->SetMinSize(wxSize(std::max(width, list->GetMinSize().GetWidth()), 30 * list->GetCharHeight()));
    }
    dialog.GetSizer()->SetSizeHints(&dialog);
    dialog.Centre(wxBOTH);
}

// Offers the entries in the single-choice dialog; the chosen one, or null when the dialog
// was cancelled. A lookup that failed raises its error instead and offers nothing.
const LookupEntry* ChooseLookup(const LookupResult& lookup, const wxString& caption, const wxString& message)
{
    if (!lookup) {
        ComLog().LogError(lookup.Error);
        return nullptr;
    }
    wxArrayString texts;
    for (const LookupEntry& entry : lookup.Entries)
        texts.Add(entry.Text);
    wxSingleChoiceDialog dialog(nullptr, message, caption, texts, nullptr, wxCHOICEDLG_STYLE);
    dialog.SetIcon(AppResources::ProgramIcon());
    FitList(dialog, texts);
    if (dialog.ShowModal() != wxID_OK)
        return nullptr;
    const int chosen = dialog.GetSelection();
    return chosen >= 0 && static_cast<size_t>(chosen) < lookup.Entries.size() ? &lookup.Entries[chosen] : nullptr;
}

} // namespace

void MainFrame::OnSelectArea(wxCommandEvent&)
{
    SetStatus(wxString());
    TransferDataFromWindow();
    const wxString path = RegisterLookups::AreaFile(DBtype, RRL_PATH, BREVAN_PATH);
    const LookupResult areas = DBtype == 0 ? RegisterLookups::ReadCdAreas(path) : RegisterLookups::ReadRrlAreas(path);
    // The chosen row's own key and line: a name that also stands in an earlier row
    // ("NORTH" after "NORTH COAST") must not take that row's.
    if (const LookupEntry* area = ChooseLookup(areas, "Select Licence Access Area",
                                               "Select a Licence Area from the list\nfor area wide assignments only.")) {
        AreaId = area->Key;
        AreaText = area->Line;
    }
    TransferDataToWindow();
}

void MainFrame::OnSelectService(wxCommandEvent&)
{
    SetStatus(wxString());
    TransferDataFromWindow();
    const wxString services = RegisterLookups::ServiceFile(DBtype, RRL_PATH, BREVAN_PATH);
    const wxString subservices = RegisterLookups::SubserviceFile(DBtype, RRL_PATH, BREVAN_PATH);
    const LookupResult lookup = DBtype == 0 ? RegisterLookups::ReadCdServices(services, subservices)
                                            : RegisterLookups::ReadRrlServices(services, subservices);
    if (const LookupEntry* service =
            ChooseLookup(lookup, "Select Licence Service Type", "Select a Licence Type or Sub-Type from the list.")) {
        const ServiceChoice choice = RegisterLookups::ParseServiceEntry(service->Text);
        ServiceText = choice.Text;
        ServiceTypeId = choice.ServiceTypeId;
        ServiceSubtypeId = choice.ServiceSubtypeId;
    }
    TransferDataToWindow();
}
