// The texts the main window shows and logs around its elevation model: the log lines of
// loading it, the altitude estimate after an AMG entry, the Check DEM report, the
// missing-tile prompt and what a run says when a model or an ITU-R map cannot be used.
// GUI-free; the window only shows them.
// Thread safety: pure functions; any thread.
#pragma once

#include "propagation/PathProfile.h"

#include <wx/string.h>

#include <vector>

// Which activity-log line loading the elevation model writes.
enum class DemLoadLog : int {
    None = 0,       // none (the single-site PFD run)
    PathAction = 1, // the path action's, "PathProfile - SRTM: <folder>"
    GridAction = 2, // the grid PFD run's, "DEM: SRTM: <folder>"
};

// A Check DEM result: the report to confirm and the altitude that OK stores.
struct AltitudeCheck {
    wxString Message;
    double AltitudeM = 0;
};

namespace DemMessages {

// The log line of loading model demType (a DemKind value) from source (the AusDEM or SRTM
// folder, the contour file): "PathProfile - AusDEM: ", "PathProfile - SRTM: ",
// "PathProfile - Contour: " + source, else "PathProfile - ITUR"; for the grid run "DEM: "
// + the model's code + ": " + source, else "DEM: ITUR". Empty for DemLoadLog::None.
wxString LoadLogLine(DemLoadLog which, int demType, const wxString& source);

// "(missing: " + the first name + ")\n"; empty when missing is.
wxString MissingTileNote(const std::vector<wxString>& missing);

// The question after an AMG entry: "The estimated altitude from <model> is <altitude, whole
// metres> metres.\n" + note + "\nDo you want to use this altitude?\n".
wxString AltitudeEstimateQuestion(DemKind kind, double altitudeM, const wxString& note);

// The Check DEM report on a height the model gave: a value above -7777 is offered as it
// is; -7777 down to above -9999 (outside the model) and -9999 or below (no value) offer 0,
// each saying so. note (the missing-tile note) follows the outside-the-model sentence.
AltitudeCheck CheckAltitude(DemKind kind, double heightM, const wxString& note);

// The missing-tile prompt: "Missing HGT files:\n\n", the names sorted and joined by ", ",
// then the two instructions. Beyond MissingTilesListed names (an extraction that spans the
// continent lacks hundreds), the first ones are listed and the rest counted, so that the
// prompt and its buttons stay on the screen; MissingTilesLogLine lists them all.
wxString MissingTilesMessage(std::vector<wxString> names);
constexpr size_t MissingTilesListed = 40;
// The activity-log line of a missing-tile list too long for the prompt: every name,
// sorted; empty when the prompt lists them all.
wxString MissingTilesLogLine(std::vector<wxString> names);

// Why a model cannot be used and what to do, the lines a run's error message gives after
// its first line. Each names the file or folder at fault and ends with a line feed; an
// ITU-R map is to be placed in the program folder or the per-user data folder, which are
// searched in this order.
// problem: why the topography file cannot be read (ITURDataFile::Problem, "ITURTopo2019.dat
// is in neither the program folder /opt/halvorix nor the per-user data folder ...").
wxString TopographyUnavailable(const wxString& problem);
// errors: what opening AUSDEM.BIN raised; none when the library is not there to open it.
wxString AusDEMUnavailable(const wxString& errors, const wxString& programFolder);
wxString SRTMUnavailable(const wxString& folder);
// Why the contour file cannot serve as the model: "The contour file could not be
// loaded:\n" + errors (what the map reader raised), or, without errors, "The contour file
// holds no line with a height:\n" + path.
wxString ContourProblem(const wxString& path, const wxString& errors);
// ContourProblem and what to do.
wxString ContourUnavailable(const wxString& path, const wxString& errors);

// One ITU-R map file that cannot be read: its name and why (ITURDataFile::Problem).
struct MapFileProblem {
    wxString Name;
    wxString Problem;
};
// The climate maps that cannot be read, and where they must be placed.
wxString ClimateUnavailable(const std::vector<MapFileProblem>& problems);

// The warning of a session whose climate map cannot be read: path losses then take the
// standard refractivity (N0 330, delta N 50 N-units) in place of the map's local values.
// problem: ITURDataFile::Problem of the climate file.
wxString StandardClimateNote(const wxString& problem);

// The warning of a session whose topography cannot be read while another elevation model
// serves the path: path losses then find no coastal land (the topography's sea test), so
// they take land near the sea as inland. problem: ITURDataFile::Problem of the file.
wxString NoCoastNote(const wxString& problem);

// The note of a Check DEM that looks at the ITU-R topography in place of the contour file
// it could not use: cause (ContourProblem) and that the topography is checked instead,
// then an empty line.
wxString ContourFallbackNote(const wxString& cause);

} // namespace DemMessages
