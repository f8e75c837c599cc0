// The main window's elevation model: whether it is configured, loading it for a run, and
// the prompt about missing SRTM tiles.
#include "mainframe/MainFrame.h"

#include "base/ComLog.h"
#include "earth/ITURClimate.h"
#include "earth/ITURDataFile.h"
#include "earth/ITURTopo.h"
#include "mainframe/DemMessages.h"
#include "mainframe/HeldMessages.h"
#include "propagation/PathProfile.h"
#include "widgets/BusyCursor.h"

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/msgdlg.h>

#include <algorithm>

namespace {

// Help section of the missing-tile prompt.
constexpr int MissingTilesTopic = 13;

} // namespace

bool MainFrame::IsDEMConfigured() const
{
    return PageRules::ModelReason(SelectedModel()).empty();
}

PageRules::ModelSources MainFrame::SelectedModel() const
{
    return {DEMtype, AUSDEM_PATH, SRTM_PATH, ContourFile};
}

bool MainFrame::LoadElevationModel(DemLoadLog log, ModelUse use, wxString& why)
{
    why.clear();
    const bool known = DEMtype >= 0 && DEMtype < DemKindCount;
    const wxString sources[DemKindCount] = {wxString(), AUSDEM_PATH, SRTM_PATH, ContourFile};
    ComLog().LogMessage(DemMessages::LoadLogLine(log, DEMtype, known ? sources[DEMtype] : wxString()));
    if (!known) {
        GetPathProfile().ClearDEM();
        return false;
    }
    return PrepareModel(static_cast<DemKind>(DEMtype), use, why);
}

namespace {

// The loaders' bare "file not found" of a map that is not loaded: the runs that read the
// map say themselves what they do without it.
std::vector<HeldMessages::Message> WithoutMapComplaints(const std::vector<HeldMessages::Message>& messages)
{
    const bool topography = GlobalITURTopo.IsLoaded();
    const bool climate = GlobalITURClimate.IsClimateLoaded();
    const wxString topographyName = wxString(ITURTopo::FileName).Lower();
    const wxString climateName = wxString(ITURClimate::ClimateFileName).Lower();
    std::vector<HeldMessages::Message> kept;
    for (const HeldMessages::Message& message : messages) {
        const wxString text = message.Text.Lower();
        if ((topography || !text.Contains(topographyName)) && (climate || !text.Contains(climateName)))
            kept.push_back(message);
    }
    return kept;
}

// What path losses take in place of each map that serves them in every model and is not
// loaded, and what to do.
void AddMapNotes(std::vector<HeldMessages::Message>& messages)
{
    if (!GlobalITURTopo.IsLoaded())
        messages.push_back({wxLOG_Warning, DemMessages::NoCoastNote(ITURDataFile::Problem(ITURTopo::FileName,
                                                                                         ITURTopo::FileBytes))});
    if (!GlobalITURClimate.IsClimateLoaded())
        messages.push_back({wxLOG_Warning, DemMessages::StandardClimateNote(ITURDataFile::Problem(
                                               ITURClimate::ClimateFileName, ITURClimate::ClimateFileBytes))});
}

// Reads the ITU-R topography and climate map again when they are not loaded, quietly: a
// file placed in the program folder since the maps were first read is taken now; each run
// that needs a map tells itself what is still missing. Only while no worker runs.
void LoadMissingITURMaps()
{
    wxLogNull quiet;
    if (!GlobalITURTopo.IsLoaded())
        GlobalITURTopo.LoadTopo();
    if (!GlobalITURClimate.IsClimateLoaded())
        GlobalITURClimate.LoadClimate();
}

// Why the ITU-R topography cannot be used now and what to do.
wxString TopographyUnavailable()
{
    wxString problem = ITURDataFile::Problem(ITURTopo::FileName, ITURTopo::FileBytes);
    if (problem.empty())
        problem = wxString(ITURTopo::FileName) + " could not be read";
    return DemMessages::TopographyUnavailable(problem);
}

} // namespace

bool MainFrame::PrepareModel(DemKind kind, ModelUse use, wxString& why, wxString* loaderErrors)
{
    why.clear();
    // Making the profile, the first time, tells of the ITU-R maps and the AusDEM library.
    std::vector<HeldMessages::Message> making;
    if (!Profile) {
        HeldMessages held;
        GetPathProfile();
        making = WithoutMapComplaints(held.Stop());
    }
    PathProfile& profile = GetPathProfile();
    profile.ClearDEM();
    LoadMissingITURMaps();
    // Only path losses read the maps in every model: told to a run of heights, the notes
    // spoke of losses it does not compute.
    if (use == ModelUse::PathLosses && !MapNotesTold) {
        MapNotesTold = true;
        AddMapNotes(making);
    }
    std::vector<HeldMessages::Message> loading;
    bool ready = false;
    {
        HeldMessages held;
        switch (kind) {
        case DemKind::ITUR:
            break;
        case DemKind::AusDEM:
            profile.LoadDEM(AUSDEM_PATH);
            break;
        case DemKind::SRTM:
            profile.SetSRTMFolder(SRTM_PATH);
            break;
        case DemKind::Contours:
            profile.LoadContourFile(ContourFile);
            break;
        }
        loading = held.Stop();
        ready = profile.IsDEMReady(kind);
    }
    if (ready) {
        HeldMessages::Show(making);
        HeldMessages::Show(loading);
        return true;
    }
    if (loaderErrors)
        *loaderErrors = HeldMessages::ErrorText(loading);
    switch (kind) {
    case DemKind::ITUR:
        why = TopographyUnavailable();
        break;
    case DemKind::AusDEM:
        why = DemMessages::AusDEMUnavailable(HeldMessages::ErrorText(loading), profile.GetProgramFolder());
        break;
    case DemKind::SRTM:
        why = DemMessages::SRTMUnavailable(SRTM_PATH);
        break;
    case DemKind::Contours:
        why = DemMessages::ContourUnavailable(ContourFile, HeldMessages::ErrorText(loading));
        break;
    }
    // What loading said is in why already, and so is the topography's own complaint on
    // making. The rest of what making said joins the run's message: a second message
    // would turn the run's into a list whose lines are cut short.
    std::vector<HeldMessages::Message> notices;
    for (const HeldMessages::Message& message : making) {
        if (kind != DemKind::ITUR || !message.Text.Lower().Contains(wxString(ITURTopo::FileName).Lower()))
            notices.push_back(message);
    }
    const wxString others = HeldMessages::Text(notices, wxLOG_Warning);
    if (!others.empty())
        why += "\n" + others + "\n";
    return false;
}

bool MainFrame::LoadModelForRun(DemLoadLog log, const wxString& refusal)
{
    wxBusyCursor busy(BusyCursor::Get());
    SetStatus("Loading...");
    wxString why;
    const bool ready = LoadElevationModel(log, ModelUse::PathLosses, why);
    SetStatus(wxString());
    if (!ready) {
        ReleaseModel();
        ComLog().LogError(refusal + "\n" + why);
    }
    return ready;
}

void MainFrame::ReleaseModel()
{
    if (Profile)
        Profile->ClearDEM();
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
    const wxString logLine = DemMessages::MissingTilesLogLine(missing);
    if (!logLine.empty())
        ComLog().LogMessage(logLine);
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
