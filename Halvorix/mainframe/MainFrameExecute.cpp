// EXECUTE: when it is enabled on each notebook page, and what pressing it runs there.
#include "mainframe/MainFrame.h"

#include <wx/button.h>
#include <wx/notebook.h>
#include <wx/utils.h>

#include <algorithm>
#include <cmath>

bool MainFrame::CanExecute(int page)
{
    switch (page) {
    case DataSourcesPageIndex:
        return false;
    case ExtractionPageIndex:
        return IsExtractionValid();
    case PathProfilePageIndex:
        TransferDataFromWindow();
        return PathEndsApart() && IsDEMConfigured();
    case DataMapGridPageIndex:
        TransferDataFromWindow();
        // Only the altitude needs the elevation model.
        return (DataSource != 0 || IsDEMConfigured()) && DataTopLat > DataBotLat && DataRightLon > DataLeftLon &&
               DataLatStep > 0 && DataLonStep > 0;
    case PFDSingleSitePageIndex:
        TransferDataFromWindow();
        return IsDEMConfigured();
    case PFDMapGridPageIndex:
        TransferDataFromWindow();
        return IsDEMConfigured() && TopLat > BotLat && RightLon > LeftLon && LatStep > 0 && LonStep > 0;
    case ConversionPageIndex:
        return true;
    default:
        return false;
    }
}

bool MainFrame::IsExtractionValid()
{
    TransferDataFromWindow();
    const wxString* folder = DBtype == 0 ? &BREVAN_PATH : DBtype == 1 ? &RRL_PATH : nullptr;
    if (!folder || folder->empty())
        return false;
    if (!Freqsearch && !Locsearch && !Sitesearch && !Clientsearch && !Statesearch && !Areasearch && !Servicesearch)
        return false;
    if (Freqsearch && !(Hifreq > 0 && Lofreq >= 0 && Lofreq <= Hifreq))
        return false;
    if (Locsearch && !(Range > 0 && std::fabs(Lat) <= 90))
        return false;
    if (Sitesearch && Site.empty())
        return false;
    if (Clientsearch && Client.empty())
        return false;
    if (Statesearch && std::none_of(StatesList.begin(), StatesList.end(), [](bool flag) { return flag; }))
        return false;
    if (Areasearch && AreaId == 0)
        return false;
    return !(Servicesearch && ServiceTypeId == 0);
}

void MainFrame::OnUpdateExecute(wxUpdateUIEvent& event)
{
    ExecuteButton->Enable(CanExecute(Notebook->GetSelection()));
    event.Skip();
}

void MainFrame::OnExecute(wxCommandEvent&)
{
    SetStatus(wxString());
    TransferDataFromWindow();
    switch (Notebook->GetSelection()) {
    case DataSourcesPageIndex:
        break;
    case ExtractionPageIndex:
        DoExtract();
        break;
    case PathProfilePageIndex:
        DoPath();
        break;
    case DataMapGridPageIndex:
        DoDataGrid();
        break;
    case PFDSingleSitePageIndex:
        DoPFDSingleSite();
        break;
    case PFDMapGridPageIndex:
        // The run, and the preferences it saves, take the settings this page shows.
        TakeGridPfdParameters();
        TransferDataToWindow();
        SyncRadioControls();
        DoPFDGrid();
        break;
    case ConversionPageIndex:
        DoConversion();
        // Also after a cancelled conversion: the press is always answered.
        wxBell();
        break;
    default:
        break;
    }
}
