// The main window's About box and help: the Help menu, F1 and the context-help commands
// that the dialogs and the path window send.
#include "mainframe/MainFrame.h"

#include "base/ComLog.h"
#include "base/Maths.h"
#include "widgets/AboutDialog.h"
#include "widgets/HelpController.h"

#include <wx/notebook.h>

namespace {

// Help topics (context ids of the help file).
constexpr int ContentsTopic = 0;
constexpr int MainTopic = 1;
constexpr int LicenceTopic = 2;
constexpr int FirstPageTopic = 4;   // + the notebook's page index
constexpr int PathWindowTopic = 14; // + the integer the path window's command carries
constexpr int LastTopic = 18;
constexpr int IndexSection = -1;

} // namespace

void MainFrame::ShowHelp(int section)
{
    if (!Help)
        return;
    // Every way into help ends here, so a platform without help says so once, whatever
    // was asked.
    if (!Help->IsAvailable()) {
        HelpController::ReportUnavailable();
        return;
    }
    if (section == ContentsTopic) {
        Help->DisplayContents();
        return;
    }
    if (!Help->DisplaySection(section))
        Help->DisplaySection(IndexSection);
}

void MainFrame::OnAbout(wxCommandEvent&)
{
    SetStatus(wxString());
    AboutDialog about(this, AboutInfo::FromIdentity());
    about.ShowModal();
}

void MainFrame::OnHelpMain(wxCommandEvent&)
{
    SetStatus(wxString());
    ShowHelp(MainTopic);
}

void MainFrame::OnLicence(wxCommandEvent&)
{
    SetStatus(wxString());
    ShowHelp(LicenceTopic);
}

void MainFrame::OnHelpContext(wxCommandEvent& event)
{
    SetStatus(wxString());
    int topic = HelpTopic > 0 ? HelpTopic : Notebook->GetSelection() + FirstPageTopic;
    if (HelpTopic == PathWindowTopic)
        topic = PathWindowTopic + event.GetInt();
    if (topic < ContentsTopic || topic > LastTopic) {
        ComLog().LogError("Unknown Help Topic " + FormatDecimals(topic, 3));
        return;
    }
    ShowHelp(topic);
}

void MainFrame::OnCharHook(wxKeyEvent& event)
{
    // A disabled frame (a modal dialog or the path window is up) lets F1 through to the
    // window that has it.
    if (event.GetKeyCode() != WXK_F1 || !IsEnabled()) {
        event.Skip();
        return;
    }
    // F1 asks for the topic of the page or the open dialog, with Shift, Alt or any other
    // modifier too. Ctrl+F1, the View Help item's accelerator, is taken here as well: on
    // GTK the focused control would take it for its tooltip (and Shift+F1 for its own
    // help) before the menu bar sees it. Queued, so help is shown after the key.
    const int modifiers = event.GetModifiers();
    auto* help = new wxCommandEvent(wxEVT_MENU, modifiers == wxMOD_CONTROL ? wxID_HELP : wxID_HELP_CONTEXT);
    help->SetInt(0);
    help->SetEventObject(this);
    QueueEvent(help);
}
