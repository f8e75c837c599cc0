// The main window's Data Sources page, page 0 of the notebook: which register form the
// extraction searches and which elevation model the terrain runs use, each with the
// folder or file it needs. The folders are chosen with "Browse...", never typed.
#include "mainframe/MainFrame.h"

#include "workers/MainFrameIds.h"

#include <wx/button.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

namespace {

// Pixels above each radio button after a box's first, so each choice reads as one block.
constexpr int RadioSpacing = 6;

// Binds a read-only field to its folder or file. GTK shows a long path from its start,
// cut off at the end where paths differ: the field is scrolled to the end after each
// transfer.
class PathValidator : public wxTextValidator {
public:
    explicit PathValidator(wxString* value) : wxTextValidator(wxFILTER_NONE, value) {}

    wxObject* Clone() const override { return new PathValidator(*this); }

    bool TransferToWindow() override
    {
        if (!wxTextValidator::TransferToWindow())
            return false;
        if (auto* field = wxDynamicCast(GetWindow(), wxTextCtrl))
            field->SetInsertionPointEnd();
        return true;
    }
};

} // namespace

wxPanel* MainFrame::CreateDataSourcesPage(wxNotebook* parent)
{
    wxPanel* page = NewPage(parent);
    wxSizer* pageSizer = page->GetSizer();
    pageSizer->AddSpacer(15);

    auto* registerBox =
        new wxStaticBoxSizer(wxVERTICAL, page, _("Brevan Database Type: (for license search extractions)"));
    wxStaticBox* registerParent = registerBox->GetStaticBox();
    DBtypeRadios[1] = new wxRadioButton(registerParent, ID_RADIO_DBTYPE_1,
                                        _("Current Spectra RRL Database (from unzipped spectra_rrl.zip)"),
                                        wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    registerBox->Add(DBtypeRadios[1]);
    RrlRow = AddSourceRow(*registerBox, _("Location of spectra_rrl Brevan Database LICENCE.CSV:"), &RRL_PATH,
                          ID_BROWSE_NEW);
    DBtypeRadios[0] = new wxRadioButton(registerParent, ID_RADIO_DBTYPE_0, _("Old-style RRL Database from CD"));
    registerBox->Add(DBtypeRadios[0], 0, wxTOP, RadioSpacing);
    BrevanRow = AddSourceRow(*registerBox, _("Location of Old-Style Brevan Database ASSIGN.CSV:"), &BREVAN_PATH,
                             ID_BROWSE_OLD);

    auto* modelBox = new wxStaticBoxSizer(
        wxVERTICAL, page, _("Digital Elevation Model: (for path profiles and interference PFD calculations)"));
    wxStaticBox* modelParent = modelBox->GetStaticBox();
    // The ITU-R model is built in, so it has no folder row.
    DEMtypeRadios[0] = new wxRadioButton(modelParent, ID_RADIO_DEMTYPE_0, _("ITU-R Rec. P.1511-2 (2019)"),
                                         wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    modelBox->Add(DEMtypeRadios[0]);
    DEMtypeRadios[1] = new wxRadioButton(modelParent, ID_RADIO_DEMTYPE_1, _("ACMA AusDEM"));
    modelBox->Add(DEMtypeRadios[1], 0, wxTOP, RadioSpacing);
    AusDemRow = AddSourceRow(*modelBox, _("Location of AUSDEM Digital Elevation Files:"), &AUSDEM_PATH,
                             ID_BROWSE_AUSDEM);
    DEMtypeRadios[2] = new wxRadioButton(modelParent, ID_RADIO_DEMTYPE_2, _("SRTM .hgt DEM Files"));
    modelBox->Add(DEMtypeRadios[2], 0, wxTOP, RadioSpacing);
    SrtmRow = AddSourceRow(*modelBox, _("Location of .hgt DEM Files:"), &SRTM_PATH, ID_BROWSE_SRTM);
    DEMtypeRadios[3] = new wxRadioButton(modelParent, ID_RADIO_DEMTYPE_3, _("User Supplied Contour File"));
    modelBox->Add(DEMtypeRadios[3], 0, wxTOP, RadioSpacing);
    ContourRow = AddSourceRow(*modelBox, _("GIS Contour File Name:"), &ContourFile, ID_BROWSE_CONTOUR);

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

MainFrame::SourceRow MainFrame::AddSourceRow(wxStaticBoxSizer& box, const wxString& caption, wxString* value,
                                             wxWindowID browseId)
{
    wxStaticBox* parent = box.GetStaticBox();
    SourceRow row;
    row.Caption = new wxStaticText(parent, wxID_ANY, caption);
    row.Field = new wxTextCtrl(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                               wxTE_READONLY | wxTE_RIGHT, PathValidator(value));
    row.Browse = new wxButton(parent, browseId, _("Browse..."));

    auto* captionAndField = new wxBoxSizer(wxVERTICAL);
    captionAndField->Add(row.Caption);
    captionAndField->Add(row.Field, 0, wxEXPAND);
    auto* line = new wxBoxSizer(wxHORIZONTAL);
    line->Add(captionAndField, 1, wxLEFT, 15);
    line->Add(row.Browse, 0, wxALIGN_BOTTOM | wxLEFT | wxRIGHT, 5);
    // The space below keeps the field clear of the box's frame.
    box.Add(line, 0, wxEXPAND | wxBOTTOM, 5);
    return row;
}

void MainFrame::EnableRow(const SourceRow& row, bool enable)
{
    for (wxWindow* control : {static_cast<wxWindow*>(row.Caption), static_cast<wxWindow*>(row.Field),
                              static_cast<wxWindow*>(row.Browse)})
        control->Enable(enable);
}
