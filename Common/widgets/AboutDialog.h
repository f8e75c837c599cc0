// The About box: the program's picture, version line, build text, the maker's logo, name
// and web address, the rights notice and the elevation library's credit over a
// background picture. As a splash screen (SetSplash before ShowModal) it has no OK
// button, is centred on the screen and ends itself with wxID_OK after one second;
// otherwise it stays until the user closes it.
// Thread safety: a window; main thread only.
#pragma once

#include "widgets/AboutInfo.h"

#include <wx/dialog.h>

class TransparentStaticText;
class wxButton;
class wxImagePanel;
class wxTimer;
class wxTimerEvent;

class AboutDialog : public wxDialog {
public:
    AboutDialog(wxWindow* parent, const AboutInfo& info);
    ~AboutDialog() override;

    void SetSplash(bool splash) { Splash = splash; }
    bool IsSplash() const { return Splash; }
    const wxString& GetBuildText() const { return BuildText; }
    // The credit line; null when the credit is empty.
    TransparentStaticText* GetCreditLabel() const { return CreditLabel; }
    wxButton* GetOkButton() const { return OkButton; }

    // How long the splash screen stays up.
    static constexpr int SplashMilliseconds = 1000;

private:
    void CreateControls();
    void OnInitDialog(wxInitDialogEvent& event);
    void OnTimer(wxTimerEvent& event);

    bool Splash = false;
    wxString BuildText;
    wxString VersionLine;
    wxString RightsNotice;
    wxString ElevationLibraryCredit;
    wxTimer* Timer = nullptr;
    wxImagePanel* Background = nullptr;
    TransparentStaticText* VersionLabel = nullptr;
    TransparentStaticText* BuildLabel = nullptr;
    TransparentStaticText* RightsLabel = nullptr;
    TransparentStaticText* CreditLabel = nullptr;
    wxButton* OkButton = nullptr;

    wxDECLARE_EVENT_TABLE();
};
