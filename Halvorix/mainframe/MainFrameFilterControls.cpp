// The main window's choice controls: the check boxes enable the controls that depend on
// them, and the radio buttons set their members here and follow the members only through
// SyncRadioControls (they carry no validators). Each page registers its own rows when it
// is built (AddEnableRule, AddRadioGroup).
#include "mainframe/MainFrame.h"

#include "propagation/PathProfile.h"
#include "workers/MainFrameIds.h"

#include <wx/radiobut.h>

#include <algorithm>

void MainFrame::AddEnableRule(const bool& condition, bool enabledWhen, std::vector<wxWindow*> controls)
{
    EnableRules.push_back({&condition, enabledWhen, std::move(controls)});
}

void MainFrame::AddRadioGroup(int& member, std::vector<wxRadioButton*> buttons, int fallback)
{
    RadioGroups.push_back({&member, std::move(buttons), fallback});
}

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
    for (const EnableRule& rule : EnableRules) {
        const bool enable = *rule.Condition == rule.EnabledWhen;
        for (wxWindow* control : rule.Controls)
            control->Enable(enable);
    }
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
    for (const RadioGroup& group : RadioGroups) {
        const auto found = std::find_if(group.Buttons.begin(), group.Buttons.end(),
                                        [id](const wxRadioButton* button) { return button->GetId() == id; });
        if (found != group.Buttons.end())
            *group.Member = static_cast<int>(found - group.Buttons.begin());
    }
    EnableDataSourceRows();
    event.Skip();
}

void MainFrame::SyncRadioControls()
{
    // Selecting from here sends no command, so OnChangeRadio does not run. A value outside
    // a group (only an edited preferences file gives one) selects the group's fallback.
    for (const RadioGroup& group : RadioGroups) {
        const int value = *group.Member;
        const bool known = value >= 0 && value < static_cast<int>(group.Buttons.size());
        group.Buttons[known ? value : group.Fallback]->SetValue(true);
    }
    DBtypeRadios[DBtype != 0 ? 1 : 0]->SetValue(true);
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
