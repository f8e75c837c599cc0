// The main window's Conversion page, page 6 of the notebook: one choice of the four file
// conversions that EXECUTE runs (ConversionType).
#include "mainframe/MainFrame.h"

#include "workers/MainFrameIds.h"

#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

wxPanel* MainFrame::CreateConversionPage(wxNotebook* parent)
{
    wxPanel* page = NewPage(parent);
    wxSizer* pageSizer = page->GetSizer();
    pageSizer->AddSpacer(15);

    wxStaticBoxSizer* box = NewTitledBox(page, _("File Conversion:"));
    wxStaticBox* boxParent = box->GetStaticBox();
    const wxString labels[] = {
        _("Convert Extraction to GIS map data file, with Labels (MapList, KML, GeoJSON)"),
        _("Convert Extraction to GIS map data file, without Labels (MapList, KML, GeoJSON)"),
        _("Convert Extraction to Plovex Carrier File"),
        _("Convert Single Site PFD Calculation to Plovex Carrier File"),
    };
    const wxWindowID ids[] = {ID_RADIO_CONVERSIONTYPE_0, ID_RADIO_CONVERSIONTYPE_1, ID_RADIO_CONVERSIONTYPE_2,
                              ID_RADIO_CONVERSIONTYPE_3};
    std::vector<wxRadioButton*> radios;
    for (size_t i = 0; i < std::size(ids); ++i) {
        auto* radio = new wxRadioButton(boxParent, ids[i], labels[i], wxDefaultPosition, wxDefaultSize,
                                        i == 0 ? wxRB_GROUP : 0);
        // GTK passes the box's bold title font on to the controls inside it.
        radio->SetFont(page->GetFont());
        box->Add(radio, 0, wxALL, 5);
        radios.push_back(radio);
    }
    Choices.AddRadioGroup(ConversionType, radios, 0);
    pageSizer->Add(box, 0, wxEXPAND | wxALL, 10);

    page->Layout();
    pageSizer->Fit(page);
    return page;
}
