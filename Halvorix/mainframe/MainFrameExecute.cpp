// EXECUTE: when it is enabled on each notebook page, and what pressing it runs there.
#include "mainframe/MainFrame.h"

#include <wx/button.h>
#include <wx/notebook.h>

bool MainFrame::CanExecute(int page)
{
    switch (page) {
    case PFDSingleSitePageIndex:
        TransferDataFromWindow();
        return IsDEMConfigured();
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
    default:
        break;
    }
}
