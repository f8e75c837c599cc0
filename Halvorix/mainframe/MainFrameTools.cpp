// The main window's small tools: the update check (Help menu), the regulator's
// licence-data page and the emission decoder (Tools menu).
#include "mainframe/MainFrame.h"

#include "assignments/EmissionDialog.h"
#include "base/AppIdentity.h"
#include "base/ComLog.h"
#include "net/CheckUpdatesCurl.h"
#include "net/VersionCompare.h"

#include <wx/log.h>
#include <wx/msgdlg.h>

namespace {

// Help topic of the emission decoder.
constexpr int EmissionTopic = 12;

} // namespace

void MainFrame::OnCheckUpdate(wxCommandEvent&)
{
    SetStatus(wxString());
    // Waits on the main thread, within the client's connect time-out and stall limit.
    const CheckUpdates::Result found = CheckUpdates::GetVersion(AppIdentity::AppName, VersionListUrl);
    if (!found.Failure.empty()) {
        // A check that never read the list found nothing out: it failed, and says why.
        ComLog().LogError("The update check failed: the list of versions could not be fetched.\n\n" + found.Failure
                          + "\n\nURL:\n" + VersionListUrl);
        return;
    }
    if (!found) {
        wxLogMessage("%s", "No updates found.");
        return;
    }
    const wxString& online = found.Version;
    switch (CompareVersions(online, AppIdentity::VersionNumber)) {
    case VersionVerdict::Unknown:
        wxLogMessage("%s", "No updates found.");
        return;
    case VersionVerdict::UpToDate:
        wxLogMessage("%s", wxString::Format("%s is up to date.", AppIdentity::AppName));
        return;
    case VersionVerdict::Newer:
        break;
    }
    const wxString question = wxString::Format(
        "A newer version of %s (%s) is available.\n\nDo you want to go online to download it?\n", AppIdentity::AppName,
        online);
    wxMessageDialog ask(this, question, "Update Available", wxYES_NO | wxICON_QUESTION);
    if (ask.ShowModal() != wxID_YES)
        return;
    // After a Yes, a browser that does not start must not go unnoticed.
    if (!Browser->Open(ProductPageUrl))
        ComLog().LogError("Failed to open browser: " + ProductPageUrl);
}

void MainFrame::OnACMA(wxCommandEvent&)
{
    SetStatus(wxString());
    if (!Browser->Open(RrlLicenceDataUrl))
        ComLog().LogError("Failed to open ACMA RRL Download page in default browser.");
}

void MainFrame::OnEmission(wxCommandEvent&)
{
    SetStatus(wxString());
    HelpTopic = EmissionTopic;
    {
        EmissionDialog dialog(this, wxID_ANY, _("Decipher ITUR Emission Code"));
        dialog.ShowModal();
    }
    HelpTopic = -1;
}
