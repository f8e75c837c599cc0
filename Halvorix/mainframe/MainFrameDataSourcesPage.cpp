// The main window's Data Sources page, page 0 of the notebook: which register form the
// extraction searches and which elevation model the terrain runs use, each with the
// folder or file it needs. The folders are chosen with "Browse...", never typed.
#include "mainframe/MainFrame.h"

#include "workers/MainFrameIds.h"

#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

namespace {

// Pixels above each radio button after a box's first, so each choice reads as one block.
constexpr int RadioSpacing = 6;

} // namespace

wxPanel* MainFrame::CreateDataSourcesPage(wxNotebook* parent)
{
    wxPanel* page = NewPage(parent);
    wxSizer* pageSizer = page->GetSizer();
    pageSizer->AddSpacer(15);

    DataSourcesControls& controls = SourceControls;
    auto* registerBox =
        new wxStaticBoxSizer(wxVERTICAL, page, _("Brevan Database Type: (for license search extractions)"));
    wxStaticBox* registerParent = registerBox->GetStaticBox();
    controls.DBtypeRadios[1] = new wxRadioButton(registerParent, ID_RADIO_DBTYPE_1,
                                                 _("Current Spectra RRL Database (from unzipped spectra_rrl.zip)"),
                                                 wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    registerBox->Add(controls.DBtypeRadios[1]);
    controls.RrlRow = SourceRow::Add(*registerBox, _("Location of spectra_rrl Brevan Database LICENCE.CSV:"),
                                     &RRL_PATH, ID_BROWSE_NEW);
    controls.DBtypeRadios[0] =
        new wxRadioButton(registerParent, ID_RADIO_DBTYPE_0, _("Old-style RRL Database from CD"));
    registerBox->Add(controls.DBtypeRadios[0], 0, wxTOP, RadioSpacing);
    controls.BrevanRow = SourceRow::Add(*registerBox, _("Location of Old-Style Brevan Database ASSIGN.CSV:"),
                                        &BREVAN_PATH, ID_BROWSE_OLD);

    auto* modelBox = new wxStaticBoxSizer(
        wxVERTICAL, page, _("Digital Elevation Model: (for path profiles and interference PFD calculations)"));
    wxStaticBox* modelParent = modelBox->GetStaticBox();
    // The ITU-R model is built in, so it has no folder row.
    controls.DEMtypeRadios[0] = new wxRadioButton(modelParent, ID_RADIO_DEMTYPE_0, _("ITU-R Rec. P.1511-2 (2019)"),
                                                  wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    modelBox->Add(controls.DEMtypeRadios[0]);
    controls.DEMtypeRadios[1] = new wxRadioButton(modelParent, ID_RADIO_DEMTYPE_1, _("ACMA AusDEM"));
    modelBox->Add(controls.DEMtypeRadios[1], 0, wxTOP, RadioSpacing);
    controls.AusDemRow = SourceRow::Add(*modelBox, _("Location of AUSDEM Digital Elevation Files:"), &AUSDEM_PATH,
                                        ID_BROWSE_AUSDEM);
    controls.DEMtypeRadios[2] = new wxRadioButton(modelParent, ID_RADIO_DEMTYPE_2, _("SRTM .hgt DEM Files"));
    modelBox->Add(controls.DEMtypeRadios[2], 0, wxTOP, RadioSpacing);
    controls.SrtmRow = SourceRow::Add(*modelBox, _("Location of .hgt DEM Files:"), &SRTM_PATH, ID_BROWSE_SRTM);
    controls.DEMtypeRadios[3] = new wxRadioButton(modelParent, ID_RADIO_DEMTYPE_3, _("User Supplied Contour File"));
    modelBox->Add(controls.DEMtypeRadios[3], 0, wxTOP, RadioSpacing);
    controls.ContourRow = SourceRow::Add(*modelBox, _("GIS Contour File Name:"), &ContourFile, ID_BROWSE_CONTOUR);

    pageSizer->Add(registerBox, 0, wxEXPAND | wxALL, 10);
    pageSizer->Add(modelBox, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    const wxFont normal = page->GetFont();
    for (wxStaticBox* box : {registerParent, modelParent}) {
        box->SetFont(normal.Bold());
        // GTK passes a box's font on to the controls inside it: only the title is bold.
        for (wxWindow* control : box->GetChildren())
            control->SetFont(normal);
    }
    page->Layout();
    pageSizer->Fit(page);
    return page;
}
