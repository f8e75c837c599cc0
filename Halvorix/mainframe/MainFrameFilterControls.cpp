// The main window's choice controls: the check boxes enable the controls that depend on
// them, and the radio buttons set their members here and follow the members only through
// SyncRadioControls (they carry no validators). Each page registers its own rows when it
// is built (Choices).
#include "mainframe/MainFrame.h"

#include "propagation/PathProfile.h"
#include "workers/MainFrameIds.h"

#include <wx/radiobut.h>

void MainFrame::OnFilterCheckbox(wxCommandEvent& event)
{
    TransferDataFromWindow();
    // The two PFD pages' boxes share one state.
    if (event.GetId() == ID_CHECK_USEEXTRACT)
        GridUseExtract = UseExtract;
    else if (event.GetId() == ID_CHECK_GRIDUSEEXTRACT)
        UseExtract = GridUseExtract;
    UpdateFilterControls();
    SetStatus(wxString());
}

void MainFrame::UpdateFilterControls()
{
    Choices.EnableControls();
}

void MainFrame::OnChangeRadio(wxCommandEvent& event)
{
    SetStatus(wxString());
    TransferDataFromWindow();
    const int id = event.GetId();
    if (id == ID_RADIO_DBTYPE_1)
        DBtype = 1;
    else if (id == ID_RADIO_DBTYPE_0)
        DBtype = 0;
    else if (id >= ID_RADIO_DEMTYPE_0 && id <= ID_RADIO_DEMTYPE_3)
        DEMtype = id - ID_RADIO_DEMTYPE_0;
    Choices.Choose(id);
    SourceControls.EnableRows(DBtype, DEMtype);
    event.Skip();
}

void MainFrame::SyncRadioControls()
{
    // Selecting from here sends no command, so OnChangeRadio does not run.
    Choices.SelectRadios();
    SourceControls.DBtypeRadios[DBtype != 0 ? 1 : 0]->SetValue(true);
    const bool knownModel = DEMtype >= 0 && DEMtype < DemKindCount;
    SourceControls.DEMtypeRadios[knownModel ? DEMtype : 0]->SetValue(true);
    SourceControls.EnableRows(DBtype, DEMtype);
}
