// The main window's path run: the terrain profile between the Path Profile page's two
// ends on the selected elevation model, shown in the path window.
#include "mainframe/MainFrame.h"

#include "base/ComLog.h"
#include "mainframe/DemMessages.h"
#include "mainframe/PageRules.h"
#include "pathwindow/PathDialog.h"
#include "propagation/PathProfile.h"
#include "widgets/BusyCursor.h"

#include <wx/utils.h>

#include <optional>

namespace {

// Help topic while the path window is up; its own commands add to it.
constexpr int PathWindowTopic = 14;
// The path window's frequency when no path loss is asked for.
constexpr double NoLossFrequency = -1;

} // namespace

void MainFrame::DoPath()
{
    if (!PageRules::PathEndsApart(P1Lat, P1Lon, P2Lat, P2Lon)) {
        ComLog().LogError("No path between identical points!");
        return;
    }
    if (!IsDEMConfigured()) {
        ComLog().LogError("DEM Error - Path Profile.");
        return;
    }
    SetStatus("Calculating...");
    // Ended before the window shows, else when the run ends.
    std::optional<wxBusyCursor> busy(std::in_place, BusyCursor::Get());
    wxString why;
    const bool ready = LoadElevationModel(DemLoadLog::PathAction, ModelUse::PathLosses, why);
    PathProfile& profile = GetPathProfile();
    if (!ready) {
        busy.reset();
        SetStatus(wxString());
        ComLog().LogError("Path Profile Error.\n" + why);
    } else if (DEMtype != static_cast<int>(DemKind::SRTM) ||
               ConfirmMissingTiles(P1Lat, P2Lat, P1Lon, P2Lon) == wxID_OK) {
        const auto kind = static_cast<DemKind>(DEMtype);
        profile.CalcProfile(P1Lat, P1Lon, kind, P2Lat, P2Lon, P1Alt, P2Alt);
        busy.reset();
        SetStatus(wxString());

        HelpTopic = PathWindowTopic;
        if (!PathWindow)
            PathWindow = new PathDialog(this, wxID_ANY, "Path Profile");
        // Only this run makes the window, always as a PathDialog.
        auto* window = static_cast<PathDialog*>(PathWindow);
        window->Notifier = Notifier.get();
        window->Profile = &profile;
        window->LastPath = LAST_PATH;
        window->P1Lat = P1Lat;
        window->P1Lon = P1Lon;
        window->P1Alt = P1Alt;
        window->P1Ant = P1Ant;
        window->P1Name = P1Name;
        window->P2Lat = P2Lat;
        window->P2Lon = P2Lon;
        window->P2Alt = P2Alt;
        window->P2Ant = P2Ant;
        window->P2Name = P2Name;
        // Another model keeps the file the window last named.
        if (kind == DemKind::Contours)
            window->ContourFile = ContourFile;
        window->FreqGHz = Calcloss ? PFreq / 1000 : NoLossFrequency;
        window->DEMtype = kind;
        SetStatus("Path Profile...");
        window->ShowModal();
        LAST_PATH = window->LastPath;
        SetStatus(wxString());
        HelpTopic = -1;
    }
    // Also when the user stopped at the missing-tile prompt.
    SetStatus(wxString());
    profile.ClearDEM();
}
