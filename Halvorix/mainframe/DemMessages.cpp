#include "mainframe/DemMessages.h"

#include "base/NumberText.h"
#include "earth/ITURClimate.h"
#include "earth/ITURTopo.h"

#include <algorithm>
#include <string>

namespace {

const char* const ConfirmUseZero = "\nSelect OK to use altitude=0 (sea level), or\nSelect CANCEL to keep current altitude.\n";
const char* const ConfirmAccept = "Select OK to accept new altitude, or\nSelect CANCEL to keep current altitude.\n";

wxString NameOf(DemKind kind)
{
    return DemKindNames[static_cast<int>(kind)];
}

const char* const ElsewhereOnDataSources = ", or another elevation model, on the Data Sources page.\n";

// Where the ITU-R map files go, as ITURDataFile looks for them.
wxString PlaceInSearchFolders(const wxString& names)
{
    return "Place " + names + " in the program folder or in the per-user data folder (searched in this order)";
}

} // namespace

namespace DemMessages {

wxString LoadLogLine(DemLoadLog which, int demType, const wxString& source)
{
    const bool known = demType >= 1 && demType < DemKindCount;
    switch (which) {
    case DemLoadLog::None:
        return wxString();
    case DemLoadLog::PathAction: {
        // The path action's own names: "Contour", not the code "Contours".
        static const char* const pathNames[DemKindCount] = {"ITUR", "AusDEM", "SRTM", "Contour"};
        return known ? wxString("PathProfile - ") + pathNames[demType] + ": " + source : wxString("PathProfile - ITUR");
    }
    case DemLoadLog::GridAction:
        return known ? wxString("DEM: ") + DemKindCodes[demType] + ": " + source : wxString("DEM: ITUR");
    }
    return wxString();
}

wxString MissingTileNote(const std::vector<wxString>& missing)
{
    return missing.empty() ? wxString() : "(missing: " + missing.front() + ")\n";
}

wxString AltitudeEstimateQuestion(DemKind kind, double altitudeM, const wxString& note)
{
    return "The estimated altitude from " + NameOf(kind) + " is " + CFormat("%1.0f", altitudeM) + " metres.\n" +
           note + "\nDo you want to use this altitude?\n";
}

AltitudeCheck CheckAltitude(DemKind kind, double heightM, const wxString& note)
{
    if (heightM <= HeightNoData)
        return {NameOf(kind) + " has no altitude data at these coordinates.\n" + ConfirmUseZero, 0};
    if (heightM <= HeightNoCoverage)
        return {NameOf(kind) + " reports coordinates \"OUT OF MAP\".\n" + note + ConfirmUseZero, 0};
    return {NameOf(kind) + " reports altitude " + CFormat("%1.0f", heightM) + "m.\n" + ConfirmAccept, heightM};
}

namespace {

wxString JoinedNames(const std::vector<wxString>& names, size_t count)
{
    wxString joined;
    for (size_t i = 0; i < count; ++i)
        joined += (joined.empty() ? "" : ", ") + names[i];
    return joined;
}

} // namespace

wxString MissingTilesMessage(std::vector<wxString> names)
{
    std::sort(names.begin(), names.end());
    wxString joined = JoinedNames(names, std::min(names.size(), MissingTilesListed));
    if (names.size() > MissingTilesListed)
        joined += " and " + std::to_string(names.size() - MissingTilesListed) + " more (" +
                  std::to_string(names.size()) + " in all, listed in the activity log)";
    return "Missing HGT files:\n\n" + joined +
           "\n\n Click Proceed, if missing files are all sea level tiles.\n Click Cancel to stop and locate the "
           "missing files.";
}

wxString MissingTilesLogLine(std::vector<wxString> names)
{
    if (names.size() <= MissingTilesListed)
        return wxString();
    std::sort(names.begin(), names.end());
    return "Missing HGT files: " + JoinedNames(names, names.size());
}

wxString TopographyUnavailable(const wxString& problem)
{
    return "The ITU-R topography cannot be loaded: " + problem + ".\n" + PlaceInSearchFolders(ITURTopo::FileName) +
           ", or choose another elevation model on the Data Sources page.\n";
}

wxString AusDEMUnavailable(const wxString& errors, const wxString& programFolder)
{
    if (errors.empty())
        return "AusDEM cannot be used: its library ESHEIGHT could not be loaded from the program folder " +
               programFolder + ".\nChoose another elevation model on the Data Sources page.\n";
    return "AusDEM cannot be used:\n" + errors + "\nChoose the folder that holds " + AusDEMFileName +
           ElsewhereOnDataSources;
}

wxString SRTMUnavailable(const wxString& folder)
{
    return "The folder of the SRTM tiles does not exist:\n" + folder + "\nChoose the folder that holds the tiles" +
           ElsewhereOnDataSources;
}

wxString ContourProblem(const wxString& path, const wxString& errors)
{
    return errors.empty() ? "The contour file holds no line with a height:\n" + path
                          : "The contour file could not be loaded:\n" + errors;
}

wxString ContourUnavailable(const wxString& path, const wxString& errors)
{
    return ContourProblem(path, errors) + "\nChoose another contour file or elevation model on the Data Sources "
                                          "page.\n";
}

wxString ClimateUnavailable(const std::vector<MapFileProblem>& problems)
{
    wxString causes;
    wxString names;
    for (size_t i = 0; i < problems.size(); ++i) {
        causes += (i == 0 ? "" : "; ") + problems[i].Problem;
        names += (i == 0 ? "" : " and ") + problems[i].Name;
    }
    return "The ITU-R climate maps cannot be loaded: " + causes + ".\n" + PlaceInSearchFolders(names) + ".\n";
}

wxString StandardClimateNote(const wxString& problem)
{
    return "The ITU-R climate map cannot be loaded: " + problem +
           ".\nPath losses take the standard refractivity (N0 330, delta N 50 N-units) in place of its local "
           "values.\n" + PlaceInSearchFolders(ITURClimate::ClimateFileName) + " for the local values.\n";
}

wxString NoCoastNote(const wxString& problem)
{
    return "The ITU-R topography cannot be loaded: " + problem +
           ".\nPath losses take land near the sea as inland: telling coastal land needs the topography.\n" +
           PlaceInSearchFolders(ITURTopo::FileName) + " for the coastal zones.\n";
}

wxString ContourFallbackNote(const wxString& cause)
{
    return cause + "\nThe ITU-R topography is checked instead.\n\n";
}

} // namespace DemMessages
