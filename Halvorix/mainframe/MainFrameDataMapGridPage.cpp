// The main window's Data Map Grid page, page 3 of the notebook: the grid box (a copy of
// the PFD Map Grid page's) and the quantity to map over it.
#include "mainframe/MainFrame.h"

#include "mainframe/DataGridSource.h"
#include "workers/MainFrameIds.h"

#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

wxPanel* MainFrame::CreateDataMapGridPage(wxNotebook* parent)
{
    wxPanel* page = NewPage(parent);
    AddGridBoxes(page, DataTopLat, DataLeftLon, DataBotLat, DataRightLon, DataLatStep, DataLonStep);

    wxStaticBoxSizer* sourceBox = NewTitledBox(page, _("Data Source:"));
    wxStaticBox* sourceParent = sourceBox->GetStaticBox();
    const wxWindowID ids[DataGridSourceCount] = {ID_RADIO_DATASOURCE_0, ID_RADIO_DATASOURCE_1, ID_RADIO_DATASOURCE_2,
                                                 ID_RADIO_DATASOURCE_3, ID_RADIO_DATASOURCE_4, ID_RADIO_DATASOURCE_5,
                                                 ID_RADIO_DATASOURCE_6, ID_RADIO_DATASOURCE_7};
    wxRadioButton* radios[DataGridSourceCount] = {};
    for (int source = 0; source < DataGridSourceCount; ++source) {
        // The titles are the file's title lines too, so they are shown untranslated.
        radios[source] = new wxRadioButton(sourceParent, ids[source], wxString::FromUTF8(DataGridSourceTitles[source]),
                                           wxDefaultPosition, wxDefaultSize, source == 0 ? wxRB_GROUP : 0);
        radios[source]->SetFont(page->GetFont());
        sourceBox->Add(radios[source], 0, wxALL, 3);
    }
    page->GetSizer()->Add(sourceBox, 0, wxEXPAND | wxALL, 10);
    Choices.AddRadioGroup(DataSource, {std::begin(radios), std::end(radios)}, 0);

    page->Layout();
    page->GetSizer()->Fit(page);
    return page;
}
