/*
 * Builds the About box on a background panel that draws its picture stretched. Every label,
 * picture and the OK button is a child of that panel. A column sizer holds a two-column grid (icon
 * beside version and build text, logo beside the maker's texts), then an optional centred credit
 * line, then the button. The texts are copied from AboutInfo in the constructor. Splash is read
 * only in OnInitDialog, so it must be set before showing. In splash mode OK is hidden and a
 * one-shot timer ends the dialog with wxID_OK.
 */
#include "widgets/AboutDialog.h"

#include "base/AppIdentity.h"
#include "widgets/AppResources.h"
#include "widgets/TransparentStaticText.h"
#include "widgets/wxImagePanel.h"

#include <wx/button.h>
#include <wx/fontenum.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/timer.h>
#include <wx/utils.h>

namespace {

// A run-time id shared by the timer and its event table entry.
const wxWindowID ID_ABOUT_TIMER = wxNewId();

// The box's labels are drawn in this face where it exists; elsewhere the platform's
// face of the same (swiss) family stands in.
wxFont LabelFont(int points, wxFontWeight weight)
{
    // Static, so the face is looked up once per run. An empty face name lets the swiss family
    // choose the font.
    static const wxString face = wxFontEnumerator::IsValidFacename("MS Sans Serif") ? "MS Sans Serif" : "";
    return wxFont(wxFontInfo(points).Family(wxFONTFAMILY_SWISS).FaceName(face).Style(wxFONTSTYLE_NORMAL).Weight(weight));
}

TransparentStaticText* MakeLabel(wxWindow* parent, const wxString& text, int points, wxFontWeight weight,
                                 const wxColour& colour, long alignment = 0)
{
    auto* label = new TransparentStaticText(parent, wxID_STATIC, text, wxDefaultPosition, wxDefaultSize,
                                            alignment | wxTRANSPARENT_WINDOW);
    label->SetFont(LabelFont(points, weight));
    label->SetForegroundColour(colour);
    return label;
}

} // namespace

wxBEGIN_EVENT_TABLE(AboutDialog, wxDialog)
    EVT_INIT_DIALOG(          AboutDialog::OnInitDialog)
    EVT_TIMER(ID_ABOUT_TIMER, AboutDialog::OnTimer)
wxEND_EVENT_TABLE()

AboutDialog::AboutDialog(wxWindow* parent, const AboutInfo& info)
    : wxDialog(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX, "dialog")
    , BuildText(info.BuildText())
    , VersionLine(info.VersionLine)
    , RightsNotice(info.RightsNotice)
    , ElevationLibraryCredit(info.ElevationLibraryCredit)
{
    CreateControls();
    SetIcon(AppResources::ProgramIcon());
    SetTitle("About " + info.ProgramName + "...");
    // Owned by the dialog, so its events reach this event table; it is started only in splash
    // mode.
    Timer = new wxTimer(this, ID_ABOUT_TIMER);
}

AboutDialog::~AboutDialog()
{
    // Null after the splash timer has fired; OnTimer has already freed it by then.
    delete Timer;
}

void AboutDialog::CreateControls()
{
    const wxColour blue(0, 128, 255);

    auto* top = new wxBoxSizer(wxHORIZONTAL);
    // The panel is the parent of every control, so they all draw over its picture.
    Background = new wxImagePanel(this);
    Background->Bitmap = AppResources::AboutBack();
    Background->Stretch = true;
    top->Add(Background, 1, wxEXPAND | wxALL, 0);

    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(2);
    column->Add(grid, 0, wxTOP | wxRIGHT | wxALIGN_CENTER, 10);

    auto* icon = new wxStaticBitmap(Background, wxID_STATIC, AppResources::ProgramIconBitmap());
    icon->SetMinSize(wxSize(32, 32));
    grid->Add(icon, 0, wxALL | wxALIGN_CENTER, 15);

    auto* versionBox = new wxBoxSizer(wxVERTICAL);
    VersionLabel = MakeLabel(Background, VersionLine, 10, wxFONTWEIGHT_BOLD, wxColour(255, 255, 0));
    versionBox->Add(VersionLabel, 0, wxTOP, 5);
    BuildLabel = MakeLabel(Background, BuildText, 6, wxFONTWEIGHT_NORMAL, wxColour(200, 200, 0));
    versionBox->Add(BuildLabel, 0, wxTOP, 4);
    grid->Add(versionBox, 0, wxALL, 10);

    auto* logo = new wxStaticBitmap(Background, wxID_STATIC, AppResources::MakerLogo());
    logo->SetMinSize(wxSize(60, 62));
    grid->Add(logo, 0, wxLEFT | wxRIGHT | wxALIGN_CENTER_HORIZONTAL, 20);

    auto* makerBox = new wxBoxSizer(wxVERTICAL);
    makerBox->Add(MakeLabel(Background, AppIdentity::MakerName, 8, wxFONTWEIGHT_NORMAL, blue), 0, wxBOTTOM, 5);
    makerBox->Add(MakeLabel(Background, AppIdentity::MakerWebAddress, 8, wxFONTWEIGHT_NORMAL, blue), 0, wxBOTTOM, 5);
    RightsLabel = MakeLabel(Background, RightsNotice, 8, wxFONTWEIGHT_NORMAL, blue);
    makerBox->Add(RightsLabel, 0, wxALL, 0);
    grid->Add(makerBox, 1, wxLEFT | wxRIGHT | wxBOTTOM | wxALIGN_CENTER_HORIZONTAL, 15);

    // Without a credit the label is never created, and CreditLabel stays null.
    if (!ElevationLibraryCredit.empty()) {
        CreditLabel = MakeLabel(Background, ElevationLibraryCredit, 8, wxFONTWEIGHT_NORMAL, blue,
                                wxALIGN_CENTRE_HORIZONTAL);
        column->Add(CreditLabel, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);
    }

    auto* buttons = new wxStdDialogButtonSizer;
    OkButton = new wxButton(Background, wxID_OK);
    buttons->AddButton(OkButton);
    buttons->Realize();
    column->Add(buttons, 1, wxALL | wxALIGN_CENTER, 10);

    // The panel takes the column layout; the dialog's own sizer holds only the panel.
    Background->SetSizerAndFit(column);
    SetSizerAndFit(top);
}

void AboutDialog::OnInitDialog(wxInitDialogEvent& event)
{
    if (Splash) {
        OkButton->Hide();
        CentreOnScreen(wxBOTH);
        // One shot of SplashMilliseconds; OnTimer ends the dialog.
        Timer->StartOnce(SplashMilliseconds);
    }
    event.Skip();
}

void AboutDialog::OnTimer(wxTimerEvent& event)
{
    Timer->Stop();
    delete Timer;
    // Nulled so the destructor does not free it a second time.
    Timer = nullptr;
    // Ends a modal run with the same code an OK press gives.
    EndModal(wxID_OK);
    event.Skip();
}
