// The main window's Path Profile page, page 2 of the notebook: the transmit site (path
// start) and the receive site (path end), each filled by hand or by its site buttons, the
// button that swaps them, and the settings of the path loss. EXECUTE here runs DoPath.
#include "mainframe/MainFrame.h"

#include "workers/MainFrameIds.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/gbsizer.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>
#include <wx/valtext.h>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

// Least widths of the frequency field and the "Calculate path loss" box, in pixels.
constexpr int FrequencyFieldWidth = 90;
constexpr int CalclossWidth = 150;
// Pixels between the cells of the boxes' grids.
constexpr int CellGap = 5;

// The swap button's label as UTF-8 bytes, so the arrows (U+2191, U+2193) survive any
// source or compiler encoding.
const char* const SwapLabelUtf8 = "\xE2\x86\x91\xE2\x86\x93 Swap Transmit and Receive Sites \xE2\x86\x91\xE2\x86\x93";

// The inputs of one path end and the ids of its "From File...", "AMG..." and "Check DEM"
// buttons.
struct PathSiteInputs {
    double& Lat;
    double& Lon;
    double& Alt;
    wxString& Name;
    double& Ant;
    wxWindowID LocId;
    wxWindowID AmgId;
    wxWindowID CheckDemId;
};

// A number field of the frame on parent, bound to value (MainFrame::NewNumberField).
using NumberFieldMaker = std::function<wxTextCtrl*(wxWindow* parent, double& value)>;

// Fills the site box of one path end: the grid of its inputs and its three buttons.
void FillPathSiteBox(wxStaticBoxSizer& box, const PathSiteInputs& inputs, const NumberFieldMaker& newNumberField)
{
    wxStaticBox* parent = box.GetStaticBox();
    auto* grid = new wxGridBagSizer(CellGap, CellGap);
    const auto label = [&](const wxString& text, int row, int column, int columns = 1) {
        grid->Add(new wxStaticText(parent, wxID_ANY, text), wxGBPosition(row, column), wxGBSpan(1, columns),
                  wxALIGN_CENTER_VERTICAL);
    };
    const auto field = [&](double& value, int row) {
        grid->Add(newNumberField(parent, value), wxGBPosition(row, 1), wxGBSpan(1, 1), wxALIGN_CENTER_VERTICAL);
    };
    const auto button = [&](wxWindowID id, const wxString& text, int row, int column) {
        grid->Add(new wxButton(parent, id, text), wxGBPosition(row, column), wxGBSpan(1, 1), wxALIGN_CENTER_VERTICAL);
    };

    label(_("Latitude:"), 0, 0);
    field(inputs.Lat, 0);
    label(_("deg."), 0, 2);
    button(inputs.LocId, _("From File..."), 0, 3);
    button(inputs.AmgId, _("AMG..."), 0, 4);

    label(_("Longitude:"), 1, 0);
    field(inputs.Lon, 1);
    label(_("deg."), 1, 2);

    label(_("Altitude:"), 2, 0);
    field(inputs.Alt, 2);
    label(_("metres AMSL"), 2, 2);
    button(inputs.CheckDemId, _("Check DEM"), 2, 3);

    label(_("Site Name:"), 3, 0);
    grid->Add(new wxTextCtrl(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                             wxTextValidator(wxFILTER_NONE, &inputs.Name)),
              wxGBPosition(3, 1), wxGBSpan(1, 4), wxEXPAND);

    label(_("Antenna Height:"), 4, 0);
    field(inputs.Ant, 4);
    label(_("metres above ground"), 4, 2, 2);

    // A wider page stretches the last column, and with it the site name.
    grid->AddGrowableCol(4);
    box.Add(grid, 0, wxEXPAND | wxALL, CellGap);
}

} // namespace

wxPanel* MainFrame::CreatePathProfilePage(wxNotebook* parent)
{
    wxPanel* page = NewPage(parent);
    wxSizer* pageSizer = page->GetSizer();
    pageSizer->AddSpacer(15);

    const NumberFieldMaker newNumberField = [this](wxWindow* fieldParent, double& value) {
        return NewNumberField(fieldParent, value);
    };
    wxStaticBoxSizer* txBox = NewTitledBox(page, _("Transmit Site (path start):"));
    FillPathSiteBox(*txBox, {P1Lat, P1Lon, P1Alt, P1Name, P1Ant, ID_LOC_P1, ID_AMG_P1, ID_CHECKDEM_P1}, newNumberField);
    pageSizer->Add(txBox, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);

    auto* swapSites = new wxButton(page, ID_SWAP_SITES, wxString::FromUTF8(SwapLabelUtf8));
    pageSizer->Add(swapSites, 0, wxALIGN_CENTER_HORIZONTAL | wxTOP | wxBOTTOM, 8);

    wxStaticBoxSizer* rxBox = NewTitledBox(page, _("Receive Site (path end):"));
    FillPathSiteBox(*rxBox, {P2Lat, P2Lon, P2Alt, P2Name, P2Ant, ID_LOC_P2, ID_AMG_P2, ID_CHECKDEM_P2}, newNumberField);
    pageSizer->Add(rxBox, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);

    wxStaticBoxSizer* lossBox = NewTitledBox(page, _("Path Loss:"));
    wxStaticBox* lossParent = lossBox->GetStaticBox();
    auto* calcloss = new wxCheckBox(lossParent, ID_CHECK_CALCLOSS, _("Calculate path loss"), wxDefaultPosition,
                                    wxDefaultSize, 0, wxGenericValidator(&Calcloss));
    calcloss->SetMinSize(wxSize(std::max(CalclossWidth, calcloss->GetBestSize().GetWidth()), -1));
    auto* freqLabel = new wxStaticText(lossParent, wxID_ANY, _("Frequency:"));
    wxTextCtrl* freqField = NewNumberField(lossParent, PFreq);
    freqField->SetMinSize(wxSize(std::max(FrequencyFieldWidth, freqField->GetMinSize().GetWidth()), -1));
    auto* freqUnit = new wxStaticText(lossParent, wxID_ANY, _("MHz"));
    auto* lossGrid = new wxFlexGridSizer(3, CellGap, CellGap);
    lossGrid->Add(calcloss, 0, wxALIGN_CENTER_VERTICAL);
    lossGrid->AddStretchSpacer();
    lossGrid->AddStretchSpacer();
    lossGrid->Add(freqLabel, 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL);
    lossGrid->Add(freqField, 0, wxALIGN_CENTER_VERTICAL);
    lossGrid->Add(freqUnit, 0, wxALIGN_CENTER_VERTICAL);
    lossGrid->AddGrowableCol(2);
    lossBox->Add(lossGrid, 0, wxEXPAND | wxALL, CellGap);
    pageSizer->Add(lossBox, 0, wxEXPAND | wxALL, 10);
    Choices.AddEnableRule(Calcloss, true, {freqField});

    const wxFont normal = page->GetFont();
    for (wxStaticBoxSizer* box : {txBox, rxBox, lossBox}) {
        // GTK passes a box's font on to the controls inside it: only the title is bold.
        for (wxWindow* control : box->GetStaticBox()->GetChildren())
            control->SetFont(normal);
    }
    // Set now, or the notebook's bold tab font would reach the button after it was sized.
    swapSites->SetFont(normal);
    page->Layout();
    pageSizer->Fit(page);
    return page;
}

void MainFrame::OnSwapProfSites(wxCommandEvent&)
{
    SetStatus(wxString());
    TransferDataFromWindow();
    std::swap(P1Lat, P2Lat);
    std::swap(P1Lon, P2Lon);
    std::swap(P1Alt, P2Alt);
    std::swap(P1Ant, P2Ant);
    std::swap(P1Name, P2Name);
    TransferDataToWindow();
}
