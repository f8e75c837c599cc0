// The main window's elevation model: whether it is configured, loading it for a run, and
// the prompt about missing SRTM tiles.
#include "mainframe/MainFrame.h"

#include "base/ComLog.h"
#include "mainframe/DemMessages.h"
#include "propagation/PathProfile.h"

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>

#include <algorithm>

namespace {

// Help section of the missing-tile prompt.
constexpr int MissingTilesTopic = 13;

} // namespace

bool MainFrame::IsDEMConfigured() const
{
    return ModelReason().empty();
}

wxString MainFrame::ModelReason() const
{
    switch (DEMtype) {
    case static_cast<int>(DemKind::ITUR):
        return wxString();
    case static_cast<int>(DemKind::AusDEM):
        return AUSDEM_PATH.empty() ? _("AusDEM folder is not set (Data Sources)") : wxString();
    case static_cast<int>(DemKind::SRTM):
        return SRTM_PATH.empty() ? _("SRTM folder is not set (Data Sources)") : wxString();
    case static_cast<int>(DemKind::Contours):
        return ContourFile.empty() ? _("Contour file is not set (Data Sources)") : wxString();
    default:
        return _("Unknown elevation model (Data Sources)");
    }
}

bool MainFrame::LoadElevationModel(DemLoadLog log)
{
    PathProfile& profile = GetPathProfile();
    profile.ClearDEM();
    const bool known = DEMtype >= 0 && DEMtype < DemKindCount;
    const wxString sources[DemKindCount] = {wxString(), AUSDEM_PATH, SRTM_PATH, ContourFile};
    ComLog().LogMessage(DemMessages::LoadLogLine(log, DEMtype, known ? sources[DEMtype] : wxString()));
    switch (DEMtype) {
    case static_cast<int>(DemKind::AusDEM):
        profile.LoadDEM(AUSDEM_PATH);
        break;
    case static_cast<int>(DemKind::SRTM):
        profile.SetSRTMFolder(SRTM_PATH);
        break;
    case static_cast<int>(DemKind::Contours):
        profile.LoadContourFile(ContourFile);
        break;
    default:
        break;
    }
    return known && profile.IsDEMReady(static_cast<DemKind>(DEMtype));
}

int MainFrame::ConfirmMissingTiles(double latA, double latB, double lonA, double lonB)
{
    const PathProfile& profile = GetPathProfile();
    const wxString& folder = profile.GetSRTMFolder();
    if (profile.GetDemKind() != DemKind::SRTM || folder.empty() || !wxFileName::DirExists(folder) ||
        profile.SRTMFolderInvalid())
        return wxID_OK;
    const std::vector<wxString> missing = profile.MissingHGTTiles(std::min(latA, latB), std::max(latA, latB),
                                                                  std::min(lonA, lonB), std::max(lonA, lonB));
    if (missing.empty())
        return wxID_OK;
    wxMessageDialog prompt(this, DemMessages::MissingTilesMessage(missing), "Please confirm",
                           wxOK | wxCANCEL | wxHELP | wxICON_WARNING);
    prompt.SetOKLabel("&Proceed");
    const int answer = prompt.ShowModal();
    if (answer == wxID_HELP) {
        ShowHelp(MissingTilesTopic);
        return wxID_CANCEL;
    }
    return answer == wxID_OK ? wxID_OK : wxID_CANCEL;
}

wxString MainFrame::MissingTileNoteAt(DemKind kind, double lat, double lon)
{
    if (kind != DemKind::SRTM)
        return wxString();
    return DemMessages::MissingTileNote(GetPathProfile().MissingHGTTiles(lat, lat + 0.1, lon, lon + 0.1));
}
