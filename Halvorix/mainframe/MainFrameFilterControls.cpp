// The main window's choice controls: the radio buttons set their members here, and follow
// the members only through SyncRadioControls (they carry no validators).
#include "mainframe/MainFrame.h"

#include "propagation/PathProfile.h"
#include "workers/MainFrameIds.h"

#include <wx/radiobut.h>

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
    EnableDataSourceRows();
    event.Skip();
}

void MainFrame::SyncRadioControls()
{
    // Selecting from here sends no command, so OnChangeRadio does not run.
    DBtypeRadios[DBtype != 0 ? 1 : 0]->SetValue(true);
    // Only an edited preferences file gives a model outside the table.
    const bool knownModel = DEMtype >= 0 && DEMtype < DemKindCount;
    DEMtypeRadios[knownModel ? DEMtype : 0]->SetValue(true);
    EnableDataSourceRows();
}

void MainFrame::EnableDataSourceRows()
{
    EnableRow(RrlRow, DBtype != 0);
    EnableRow(BrevanRow, DBtype == 0);
    EnableRow(AusDemRow, DEMtype == static_cast<int>(DemKind::AusDEM));
    EnableRow(SrtmRow, DEMtype == static_cast<int>(DemKind::SRTM));
    EnableRow(ContourRow, DEMtype == static_cast<int>(DemKind::Contours));
}
