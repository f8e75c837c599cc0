// EXECUTE: when it is enabled on each notebook page, and what pressing it runs there.
#include "mainframe/MainFrame.h"

#include <wx/button.h>
#include <wx/notebook.h>
#include <wx/utils.h>

bool MainFrame::CanExecute(int page)
{
    switch (page) {
    case PFDSingleSitePageIndex:
        TransferDataFromWindow();
        return IsDEMConfigured();
    case ConversionPageIndex:
        return true;
    default:
        return false;
    }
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
    case PFDSingleSitePageIndex:
        DoPFDSingleSite();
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
