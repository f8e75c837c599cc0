/*
 * Builds a terrain height profile along the geodesic between a Tx and an Rx point from one
 * selected elevation model, and answers heights and zones along it. The class is itself a
 * container of PathPoint, filled through clear and push_back. The constructor loads the external
 * AusDEM height library at run time and the shared ITU-R topography and climate tables. LoadDEM,
 * SetSRTMFolder or ClearDEM then select the model. IsDEMReady gates GetAltitude and CalcProfile.
 * CalcProfile samples heights at a fixed step with Vincenty's direct formula, HeightAtDistance
 * interpolates between the samples, and SaveProfileCSV writes them out. The destructor closes the
 * AusDEM data before unloading the library.
 */
#include "PathProfile.h"

#include "Geodesy.h"
#include "ITURClimate.h"
#include "ITURTopo.h"
#include "Maths.h"
#include "NumberText.h"
#include "Platform.h"
#include "TextFileWriter.h"
#include "vowxFileCommon.h"

#include <wx/dir.h>
#include <wx/dynlib.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

namespace {

// The display name of a model; a value outside the table gives an empty name.
const char* DemKindName(DemKind kind)
{
    const int index = static_cast<int>(kind);
    return index >= 0 && index < DemKindCount ? DemKindNames[index] : "";
}

// The library reads its data path as ASCII text.
std::string ToAsciiPath(const wxString& path)
{
    std::string ascii;
    ascii.reserve(path.length());
    for (const wxUniChar c : path)
        ascii += c.IsAscii() ? static_cast<char>(c.GetValue()) : '_';
    return ascii;
}

// The height used for a model height: a sentinel (or NaN) counts as sea level.
float UsedHeight(double modelHeight)
{
    // Any value at or below HeightNoCoverage counts as sea level, and so does NaN, because the
    // comparison is false for it.
    return modelHeight > HeightNoCoverage ? static_cast<float>(modelHeight) : 0.0f;
}

} // namespace

bool ComparePathPointDistance(const PathPoint& a, const PathPoint& b)
{
    // Orders points by distance from the Tx, for use with sorting and searching.
    return a.distance < b.distance;
}

PathProfile::PathProfile() : m_programFolder(Platform::GetProgramFolder())
{
    // If linking fails, m_demLinked stays false: AusDEM can then never be ready, while the other
    // models still work.
    LinkDEMDLL();
    // The topography and climate tables are process-wide, so only the first profile loads them.
    if (!GlobalITURTopo.IsLoaded())
        GlobalITURTopo.LoadTopo();
    if (!GlobalITURClimate.IsClimateLoaded())
        GlobalITURClimate.LoadClimate();
    m_loss = PathLossResults();
}

PathProfile::~PathProfile()
{
    // Closed before the unload, so the library is never called once it is gone.
    ClearDEM();
    UnlinkDEMDLL();
}

void PathProfile::LinkDEMDLL()
{
    // Linking is done once; later calls do nothing.
    if (m_demLinked)
        return;
    // CanonicalizeName adds the platform's prefix and suffix, and only the program folder is
    // searched.
    const wxString path = wxFileName(m_programFolder, wxDynamicLibrary::CanonicalizeName("ESHEIGHT")).GetFullPath();
    if (!wxFileExists(path)) {
        voFileCommon::FileNotFoundMessage(path);
        return;
    }
    auto library = std::make_unique<wxDynamicLibrary>();
    // wxDL_QUIET suppresses the toolkit's own error, so that OpenFailedMessage reports it instead.
    if (!library->Load(path, wxDL_DEFAULT | wxDL_VERBATIM | wxDL_QUIET)) {
        voFileCommon::OpenFailedMessage(path);
        return;
    }
    void* initialise = library->RawGetSymbol("InitialiseDEM");
    void* close = library->RawGetSymbol("CloseDEM");
    void* getHeight = library->RawGetSymbol("GetHeight");
    // All three entry points are required; a library that lacks any of them is unloaded, so no
    // pointer into it is kept.
    if (!initialise || !close || !getHeight) {
        library->Unload();
        wxLogError("Error Linking to %s\n", path);
        return;
    }
    m_initialiseDEM = reinterpret_cast<InitialiseDEMFunction>(initialise);
    m_closeDEM = reinterpret_cast<CloseDEMFunction>(close);
    m_getHeight = reinterpret_cast<GetHeightFunction>(getHeight);
    // The library and the linked flag are stored only after every lookup has succeeded.
    m_demLibrary = std::move(library);
    m_demLinked = true;
}

void PathProfile::UnlinkDEMDLL()
{
    // The function pointers are cleared before the unload, so nothing is left pointing into
    // unloaded code.
    m_demLinked = false;
    m_initialiseDEM = nullptr;
    m_closeDEM = nullptr;
    m_getHeight = nullptr;
    if (m_demLibrary)
        m_demLibrary->Unload();
    m_demLibrary.reset();
}

void PathProfile::ClearDEM()
{
    // Drops the samples, forgets the SRTM folder, closes AusDEM and falls back to the ITU-R model.
    clear();
    m_tiles.SetFolder(wxString());
    CloseAusDEM();
    m_demKind = DemKind::ITUR;
}

void PathProfile::CloseAusDEM()
{
    // Only data that was initialised is closed; resetting the flag lets a later LoadDEM initialise
    // again.
    if (m_demLinked && m_demInitialised) {
        m_closeDEM();
        m_demInitialised = false;
    }
}

bool PathProfile::LoadDEM(const wxString& folder)
{
    // A DEM that is already initialised keeps its data and ignores the folder; the call then
    // returns true.
    if (m_demLinked && !m_demInitialised && !folder.empty()) {
        // The data file is found without regard to case, in an existing folder only.
        const wxString found = wxDirExists(folder) ? Platform::FindFileNoCase(folder, AusDEMFileName) : wxString();
        if (found.empty()) {
            voFileCommon::FileNotFoundMessage(wxFileName(folder, AusDEMFileName).GetFullPath());
        } else if (m_initialiseDEM(ToAsciiPath(found).c_str()) == 1) {
            m_demInitialised = true;
        } else {
            wxLogError("Error Initialising DEM File.\n%s", found);
        }
    }
    // The kind is set even on failure, so IsDEMReady(AusDEM) then reports false instead of the
    // earlier model staying selected.
    m_demKind = DemKind::AusDEM;
    return m_demInitialised;
}

bool PathProfile::SetSRTMFolder(const wxString& folder)
{
    // ClearDEM also closes AusDEM and empties the profile before the tile folder is set.
    ClearDEM();
    m_tiles.SetFolder(folder);
    m_demKind = DemKind::SRTM;
    return SRTMFolderUsable();
}

bool PathProfile::SRTMFolderUsable() const
{
    // The folder must be set, must exist, and must not have been marked invalid by the tile set;
    // CalcProfile clears that mark on each run.
    return !m_tiles.GetFolder().empty() && wxDirExists(m_tiles.GetFolder()) && !m_tiles.InvalidFolder();
}

bool PathProfile::IsDEMReady(DemKind kind) const
{
    // Only the selected model can be ready; asking about another one gives false even when its
    // data is loaded.
    if (kind != m_demKind)
        return false;
    switch (kind) {
    case DemKind::ITUR:
        return GlobalITURTopo.IsLoaded();
    case DemKind::AusDEM:
        return m_demLinked && m_demInitialised;
    case DemKind::SRTM:
        return SRTMFolderUsable();
    case DemKind::Contours:
        return false;
    }
    return false;
}

double PathProfile::GetAltitude(double lat, double lon, DemKind kind)
{
    if (!IsDEMReady(kind))
        return HeightNoData;
    switch (kind) {
    case DemKind::ITUR:
        // The table's value is scaled by 1000 to give metres.
        return GlobalITURTopo.HeightAt(lat, lon) * 1000.0;
    case DemKind::AusDEM:
        // The library covers Australia north of 44 S only and checks no range itself.
        if (lat < -44.0)
            return HeightNoCoverage;
        // The library takes longitude first.
        return m_getHeight(lon, lat);
    case DemKind::SRTM: {
        const std::int16_t height = m_tiles.GetAltitude(lat, lon);
        // The tile set's two sentinels are mapped onto the profile's own no-data and no-coverage
        // values.
        if (height == HGTList::NoValue)
            return HeightNoData;
        if (height == HGTList::TileAbsent)
            return HeightNoCoverage;
        return height;
    }
    case DemKind::Contours:
        break;
    }
    return HeightNoData;
}

std::vector<wxString> PathProfile::MissingHGTTiles(double latMin, double latMax, double lonMin, double lonMax) const
{
    std::vector<wxString> missing;
    // Non-finite bounds, an empty or reversed box, or an unusable folder all give an empty list.
    if (!std::isfinite(latMin) || !std::isfinite(latMax) || !std::isfinite(lonMin) || !std::isfinite(lonMax) ||
        !(latMax > latMin) || !(lonMax > lonMin) || !SRTMFolderUsable())
        return missing;
    // The folder is listed once; tile names are matched without regard to case, as the
    // tile set finds them.
    std::set<wxString> present;
    // A folder that cannot be listed counts as empty: every tile is then reported missing.
    wxLogNull quiet;
    wxDir dir(m_tiles.GetFolder());
    wxString entry;
    // Only files are listed, and hidden files are included.
    for (bool more = dir.IsOpened() && dir.GetFirst(&entry, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN); more;
         more = dir.GetNext(&entry))
        present.insert(entry.Lower());
    // Every tile holding a point of the box, as the tile set chooses them (a point on a
    // tile's south or west edge belongs to that tile).
    const int southTile = static_cast<int>(std::floor(std::clamp(latMin, -90.0, 89.5)));
    const int northTile = static_cast<int>(std::floor(std::clamp(latMax, -90.0, 89.5)));
    const double westTile = std::floor(lonMin);
    // A box of a whole turn or more holds every longitude once.
    const int columns = static_cast<int>(std::min(std::floor(lonMax) - westTile + 1.0, 360.0));
    for (int lat = southTile; lat <= northTile; ++lat) {
        for (int column = 0; column < columns; ++column) {
            // The tile centre is passed, so the tile named is the one that holds the whole cell.
            const wxString name = HGTList::TileName(lat + 0.5, westTile + column + 0.5) + ".hgt";
            // The name is compared in lower case but reported in TileName's own case.
            if (present.count(name.Lower()) == 0)
                missing.push_back(name);
        }
    }
    return missing;
}

PathPoint PathProfile::EndPoint(double lat, double lon, double distance, DemKind kind, double groundHeight)
{
    PathPoint point;
    point.latitude = lat;
    point.longitude = lon;
    point.distance = distance;
    // A ground height below −900 asks for the model's height; any other value is used as both the
    // model height and the used height.
    if (groundHeight < -900.0) {
        const double model = GetAltitude(lat, lon, kind);
        point.modelHeight = static_cast<float>(model);
        // When the model is not ready, modelHeight keeps HeightNoData while height is 0.
        point.height = IsDEMReady(kind) ? UsedHeight(model) : 0.0f;
    } else {
        point.modelHeight = static_cast<float>(groundHeight);
        point.height = static_cast<float>(groundHeight);
    }
    return point;
}

void PathProfile::CalcProfile(double lat1, double lon1, DemKind kind, double lat2, double lon2,
                              double txGroundHeight, double rxGroundHeight)
{
    // The profile is emptied and the invalid-folder mark reset before the ready check, so an
    // unready model leaves an empty profile.
    clear();
    m_tiles.ClearInvalidFolder();
    if (!IsDEMReady(kind))
        return;

    m_loss = PathLossResults();
    m_txLat = lat1;
    m_txLon = lon1;
    m_rxLat = lat2;
    m_rxLon = lon2;

    // Gives both azimuths and the path length in km, the unit the steps and the CSV use.
    VincentyInverse(lat1, lon1, lat2, lon2, m_txAzimuth, m_rxAzimuth, m_pathLength);
    double backAzimuth;
    // The midpoint is reached by going half the length along the Tx azimuth, and the climate
    // values are sampled there.
    VincentyDirect(lat1, lon1, m_txAzimuth, m_pathLength / 2.0, m_midLat, m_midLon, backAzimuth);
    m_loss.dN = GlobalITURClimate.RefractivityGradientAt(m_midLat, m_midLon);
    m_loss.N0 = GlobalITURClimate.RefractivityN0At(m_midLat, m_midLon);
    // Effective Earth radius: dN = 40 gives 157/117 ≈ 1.342, times 6371, which is about 8549 km.
    m_loss.ae = 157.0 / (157.0 - m_loss.dN) * 6371.0;

    const PathPoint tx = EndPoint(lat1, lon1, 0.0, kind, txGroundHeight);
    m_txGroundHeight = tx.height;
    push_back(tx);

    const double d = m_pathLength;
    double step;
    // SRTM and very short paths use 0.05 km; 3 km gives 0.05, 30 km gives 0.1, 80 km gives 0.8,
    // and 200 km is capped at 1.
    if (kind == DemKind::SRTM || d / 100.0 < 0.05)
        step = 0.05;
    else if (d <= 50.0)
        step = std::min(0.1, d / 100.0);
    else
        step = std::min(1.0, d / 100.0);
    // A positive m_step overrides the computed step.
    if (m_step > 0.0)
        step = m_step;
    m_stepUsed = step;

    // d / (d / 100) lands just below 100 for about one path in twenty; the slack keeps the
    // intended count there instead of dropping the last sample before the Rx.
    const int count = IntPart(d / step + 1e-9);
    if (count > 1)
        reserve(static_cast<size_t>(count) + 1);
    // Sampling stops as soon as the model stops being ready (for SRTM, once its folder is marked
    // invalid); the Rx point is still appended.
    for (int i = 1; i < count && IsDEMReady(kind); ++i) {
        PathPoint point;
        point.distance = static_cast<float>(i) * step;
        // Each sample is placed from the Tx, not from the previous sample, so position errors do
        // not build up.
        VincentyDirect(lat1, lon1, m_txAzimuth, point.distance, point.latitude, point.longitude, backAzimuth);
        const double model = GetAltitude(point.latitude, point.longitude, kind);
        point.modelHeight = static_cast<float>(model);
        point.height = UsedHeight(model);
        push_back(point);
    }

    const PathPoint rx = EndPoint(lat2, lon2, m_pathLength, kind, rxGroundHeight);
    // The Rx sits at the exact path length, which may be less than one step past the last sample.
    m_rxGroundHeight = rx.height;
    push_back(rx);
}

double PathProfile::HeightAtDistance(double distanceKm, char* zone) const
{
    char found = '?';
    double height = HeightNoData;
    // An empty profile or a distance outside 0..length gives '?' and HeightNoData.
    if (empty() || distanceKm < 0.0 || distanceKm > m_pathLength) {
        // '?' and no height.
    } else if (distanceKm == 0.0) {
        found = ZoneInland;
        height = m_txGroundHeight;
    } else if (distanceKm == m_pathLength) {
        found = ZoneInland;
        height = m_rxGroundHeight;
    } else {
        found = ZoneInland;
        // Linear search for the first interval (a, b] that holds the distance; if none holds it,
        // the result is ZoneInland with HeightNoData.
        for (size_t i = 1; i < size(); ++i) {
            const PathPoint& a = (*this)[i - 1];
            const PathPoint& b = (*this)[i];
            if (!(a.distance < distanceKm && distanceKm <= b.distance))
                continue;
            if (distanceKm == b.distance) {
                found = b.zone;
                height = b.height;
            } else {
                // For a at 1.0 km (100 m) and b at 1.1 km (120 m), 1.025 km gives a fraction of
                // 0.25 and 105 m, and a's zone because it is below the midpoint 1.05.
                const double fraction = (distanceKm - a.distance) / (b.distance - a.distance);
                height = a.height + (b.height - a.height) * fraction;
                found = distanceKm < (a.distance + b.distance) / 2.0 ? a.zone : b.zone;
            }
            break;
        }
    }
    // The zone output is optional.
    if (zone)
        *zone = found;
    return height;
}

wxString PathProfile::ZoneTypeName(char zone)
{
    switch (zone) {
    case ZoneCoastal:
        return "Coast";
    case ZoneInland:
        return "Inland";
    case ZoneWater:
        return "Water";
    default:
        // An unknown zone gives an empty name, so the CSV's type cell becomes "".
        return wxString();
    }
}

bool PathProfile::SaveProfileCSV(const wxString& path, bool withType) const
{
    // An empty profile or an empty path returns false with no message.
    if (empty() || path.empty())
        return false;
    TextFileWriter out;
    if (!out.Open(path)) {
        voFileCommon::OpenFailedMessage(path);
        return false;
    }
    // The header row holds the column titles, then one quoted cell naming both end points and the
    // model.
    std::string text = withType ? "\"Distance(km)\",\"Height(m)\",\"Type\"," : "\"Distance(km)\",\"Height(m)\",";
    text += CFormatUTF8("\"Path Profile Between (%7.5f,%7.5f) and (%7.5f,%7.5f) using DEM:", m_txLat, m_txLon, m_rxLat,
                        m_rxLon);
    text += DemKindName(m_demKind);
    text += "\"\n";
    out.WriteUTF8(text);
    for (const PathPoint& point : *this) {
        // Writing stops after the first failure; Close then reports it.
        if (!out.IsOk())
            break;
        // Distance is written to metres and height to a tenth of a metre.
        text = CFormatUTF8("%5.3f,%3.1f", point.distance, static_cast<double>(point.height));
        if (withType)
            text += ",\"" + std::string(ZoneTypeName(point.zone).utf8_str()) + "\"";
        text += "\n";
        out.WriteUTF8(text);
    }
    // Close's result decides whether a write error is reported.
    if (!out.Close()) {
        voFileCommon::FileWriteErrorMessage(path);
        return false;
    }
    return true;
}
