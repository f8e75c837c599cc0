#include "propagation/PathProfile.h"

#include "geo/Geodesy.h"
#include "earth/ITURClimate.h"
#include "earth/ITURTopo.h"
#include "base/AppIdentity.h"
#include "base/Maths.h"
#include "base/NumberText.h"
#include "base/PaletteColours.h"
#include "base/Platform.h"
#include "base/TextFileWriter.h"
#include "base/vowxFileCommon.h"
#include "maps/MapXML.h"

#include <wx/dir.h>
#include <wx/dynlib.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <set>
#include <string>

namespace {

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
    return modelHeight > HeightNoCoverage ? static_cast<float>(modelHeight) : 0.0f;
}

// No terrain lies this far above or below sea level; a contour altitude beyond it (one
// of 3e83 m became an infinite single-precision height and a NaN loss) is no height.
constexpr double MaxTerrainHeightM = 100000.0;

// A contour item that gives a terrain height: a vertex or point with an altitude above
// sea level. Heights above ground say nothing of the terrain itself.
bool GivesHeight(const MapPoint& item)
{
    return item.kind != MapPointKind::Break && item.altitudeReference == AltitudeReference::SeaLevel &&
           item.altitude != HeightNoData && std::fabs(item.altitude) <= MaxTerrainHeightM;
}

// The lines of a contour map (runs of items between breaks) that give no height at all,
// and those that give one at some of their items only. A circle's radius item is no
// point of it.
struct LinesWithoutHeight {
    int none = 0;
    int some = 0;
};

LinesWithoutHeight CountLinesWithoutHeight(const MapList& map)
{
    LinesWithoutHeight count;
    int items = 0;
    int giving = 0;
    const auto endLine = [&] {
        if (items > 0 && giving == 0)
            ++count.none;
        else if (giving < items)
            ++count.some;
        items = 0;
        giving = 0;
    };
    for (size_t k = 0; k < map.size(); ++k) {
        const MapPoint& item = map[k];
        if (item.kind == MapPointKind::Break) {
            endLine();
            continue;
        }
        if (item.kind == MapPointKind::Circle && (k == 0 || map[k - 1].kind != MapPointKind::Circle))
            continue;
        ++items;
        giving += GivesHeight(item) ? 1 : 0;
    }
    endLine();
    return count;
}

// A colour of its own rather than a shared copy: toolkit colours share a reference count
// that is not atomic.
wxColour PaletteColour(int index)
{
    const wxColour& colour = PaletteColours[index];
    return wxColour(colour.Red(), colour.Green(), colour.Blue(), colour.Alpha());
}

// The regulator's AusDEM library is not known to be safe on several threads at once:
// profiles sharing its data on several threads call it one at a time.
std::mutex AusDEMCalls;

// The contour map of every profile without one, made by the first profile: a model cleared
// by a destructor makes nothing new, since memory may be short there.
const std::shared_ptr<const MapList>& NoContours()
{
    static const std::shared_ptr<const MapList> empty = std::make_shared<MapList>();
    return empty;
}

} // namespace

bool ComparePathPointDistance(const PathPoint& a, const PathPoint& b)
{
    return a.distance < b.distance;
}

PathProfile::PathProfile() : m_programFolder(Platform::GetProgramFolder()), m_contours(NoContours())
{
    LinkDEMDLL();
    if (!GlobalITURTopo.IsLoaded())
        GlobalITURTopo.LoadTopo();
    if (!GlobalITURClimate.IsClimateLoaded())
        GlobalITURClimate.LoadClimate();
    m_loss = PathLossResults();
}

PathProfile::PathProfile(ShareModelOf source)
    : m_step(source.model.m_step),
      m_programFolder(source.model.m_programFolder),
      m_demKind(source.model.m_demKind),
      m_tiles(source.model.m_tiles.Share()),
      m_srtmFolderExists(source.model.m_srtmFolderExists),
      m_contours(source.model.m_contours),
      m_contourExtent(source.model.m_contourExtent),
      m_demInitialised(source.model.m_demInitialised),
      m_demLinked(source.model.m_demLinked),
      m_getHeight(source.model.m_getHeight)
{
}

PathProfile::~PathProfile()
{
    // Closed before the unload, so the library is never called once it is gone. The rest
    // goes with the members, which free and never allocate: a run that ran out of memory
    // lets its profiles go while memory is still short.
    CloseAusDEM();
    UnlinkDEMDLL();
}

void PathProfile::LinkDEMDLL()
{
    if (m_demLinked)
        return;
    const wxString path = wxFileName(m_programFolder, wxDynamicLibrary::CanonicalizeName(AppIdentity::ElevationLibraryName)).GetFullPath();
    if (!wxFileExists(path)) {
        voFileCommon::FileNotFoundMessage(path);
        return;
    }
    auto library = std::make_unique<wxDynamicLibrary>();
    if (!library->Load(path, wxDL_DEFAULT | wxDL_VERBATIM | wxDL_QUIET)) {
        voFileCommon::OpenFailedMessage(path);
        return;
    }
    void* initialise = library->RawGetSymbol("InitialiseDEM");
    void* close = library->RawGetSymbol("CloseDEM");
    void* getHeight = library->RawGetSymbol("GetHeight");
    if (!initialise || !close || !getHeight) {
        library->Unload();
        wxLogError("Error Linking to %s\n", path);
        return;
    }
    m_initialiseDEM = reinterpret_cast<InitialiseDEMFunction>(initialise);
    m_closeDEM = reinterpret_cast<CloseDEMFunction>(close);
    m_getHeight = reinterpret_cast<GetHeightFunction>(getHeight);
    m_demLibrary = std::move(library);
    m_demLinked = true;
}

void PathProfile::UnlinkDEMDLL()
{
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
    clear();
    m_tiles.SetFolder(wxString());
    m_srtmFolderExists = false;
    m_contours = NoContours();
    m_contourExtent = MapExtent();
    CloseAusDEM();
    m_demKind = DemKind::ITUR;
}

void PathProfile::CloseAusDEM()
{
    if (m_demLinked && m_demInitialised) {
        if (m_demLibrary) {
            std::lock_guard<std::mutex> lock(AusDEMCalls);
            m_closeDEM();
        }
        m_demInitialised = false;
    }
}

bool PathProfile::LoadDEM(const wxString& folder)
{
    if (m_demLibrary && m_demLinked && !m_demInitialised && !folder.empty()) {
        const wxString found = wxDirExists(folder) ? Platform::FindFileNoCase(folder, AusDEMFileName) : wxString();
        int opened = 0;
        if (!found.empty()) {
            std::lock_guard<std::mutex> lock(AusDEMCalls);
            opened = m_initialiseDEM(ToAsciiPath(found).c_str());
        }
        if (found.empty())
            voFileCommon::FileNotFoundMessage(wxFileName(folder, AusDEMFileName).GetFullPath());
        else if (opened == 1)
            m_demInitialised = true;
        else
            wxLogError("Error Initialising DEM File.\n%s", found);
    }
    m_demKind = DemKind::AusDEM;
    return m_demInitialised;
}

bool PathProfile::SetSRTMFolder(const wxString& folder)
{
    ClearDEM();
    m_tiles.SetFolder(folder);
    // Looked at once, as the tile set does: readiness is asked for every sample.
    m_srtmFolderExists = !folder.empty() && wxDirExists(folder);
    m_demKind = DemKind::SRTM;
    return SRTMFolderUsable();
}

bool PathProfile::LoadContourFile(const wxString& path)
{
    // A failed load must not leave an earlier contour map answering for this one.
    auto contours = std::make_shared<MapList>();
    const bool loaded = contours->LoadFile(path, false, false);
    // Nor may the part a reader kept before its error answer as the model: the load
    // failed, so the model is not ready.
    if (!loaded)
        contours->Clear();
    m_contourExtent = contours->GetExtent();
    m_contours = std::move(contours);
    m_demKind = DemKind::Contours;
    const bool ready = loaded && !m_contours->empty() && m_contours->HasAltitudes();
    // Holes in the terrain are told, once per load; a map without any height is refused
    // by the caller instead.
    if (ready) {
        const LinesWithoutHeight holes = CountLinesWithoutHeight(*m_contours);
        MapXML::WarnLeftOut(holes.none, "%i contour line has no usable height above sea level and was left out.",
                            "%i contour lines have no usable height above sea level and were left out.", path);
        MapXML::WarnLeftOut(holes.some,
                            "%i contour line lacks a usable height at some of its points; those points were left out.",
                            "%i contour lines lack a usable height at some of their points; those points were left "
                            "out.",
                            path);
    }
    return ready;
}

bool PathProfile::SRTMFolderUsable() const
{
    return m_srtmFolderExists && !m_tiles.InvalidFolder();
}

bool PathProfile::IsDEMReady(DemKind kind) const
{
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
        return !m_contours->empty() && m_contours->HasAltitudes();
    }
    return false;
}

double PathProfile::GetAltitude(double lat, double lon, DemKind kind)
{
    if (!IsDEMReady(kind))
        return HeightNoData;
    switch (kind) {
    case DemKind::ITUR:
        return GlobalITURTopo.HeightAt(lat, lon) * 1000.0;
    case DemKind::AusDEM: {
        std::lock_guard<std::mutex> lock(AusDEMCalls);
        return AusDEMHeight(lat, lon);
    }
    case DemKind::SRTM: {
        const std::int16_t height = m_tiles.GetAltitude(lat, lon);
        if (height == HGTList::NoValue)
            return HeightNoData;
        if (height == HGTList::TileAbsent)
            return HeightNoCoverage;
        return height;
    }
    case DemKind::Contours: {
        // The longitude is taken east of the extent's west edge, within a turn: a map in
        // 0..360 (or across 180) covers a point given in -180..180, and the reverse.
        const double east = std::fmod(std::fmod(lon - m_contourExtent.lonMin, 360.0) + 360.0, 360.0);
        if (!(east <= m_contourExtent.lonMax - m_contourExtent.lonMin) || lat > m_contourExtent.latMax ||
            lat < m_contourExtent.latMin)
            return HeightNoCoverage;
        double nearestKm = 30000.0;
        double height = HeightNoCoverage;
        for (const MapPoint& item : *m_contours) {
            if (!GivesHeight(item))
                continue;
            double azimuth12;
            double azimuth21;
            double distKm;
            VincentyInverse(lat, lon, item.latitude, item.longitude, azimuth12, azimuth21, distKm);
            if (distKm < nearestKm) {
                nearestKm = distKm;
                height = item.altitude;
            }
        }
        return height;
    }
    }
    return HeightNoData;
}

std::vector<wxString> PathProfile::MissingHGTTiles(double latMin, double latMax, double lonMin, double lonMax) const
{
    std::vector<wxString> missing;
    if (!std::isfinite(latMin) || !std::isfinite(latMax) || !std::isfinite(lonMin) || !std::isfinite(lonMax) ||
        latMax < latMin || lonMax < lonMin || !SRTMFolderUsable())
        return missing;
    // The folder is listed once; tile names are matched without regard to case, as the
    // tile set finds them.
    std::set<wxString> present;
    // A folder that cannot be listed counts as empty: every tile is then reported missing.
    wxLogNull quiet;
    wxDir dir(m_tiles.GetFolder());
    wxString entry;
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
            const wxString name = HGTList::TileName(lat + 0.5, westTile + column + 0.5) + ".hgt";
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
    if (groundHeight < -900.0) {
        const double model = GetAltitude(lat, lon, kind);
        point.modelHeight = static_cast<float>(model);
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
    clear();
    m_tiles.ClearInvalidFolder();
    if (!IsDEMReady(kind))
        return;

    m_loss = PathLossResults();
    m_txLat = lat1;
    m_txLon = lon1;
    m_rxLat = lat2;
    m_rxLon = lon2;

    VincentyInverse(lat1, lon1, lat2, lon2, m_txAzimuth, m_rxAzimuth, m_pathLength);
    double backAzimuth;
    VincentyDirect(lat1, lon1, m_txAzimuth, m_pathLength / 2.0, m_midLat, m_midLon, backAzimuth);
    m_loss.dN = GlobalITURClimate.RefractivityGradientAt(m_midLat, m_midLon);
    m_loss.N0 = GlobalITURClimate.RefractivityN0At(m_midLat, m_midLon);
    m_loss.refractivityFromMap = GlobalITURClimate.IsClimateLoaded();
    m_loss.ae = 157.0 / (157.0 - m_loss.dN) * 6371.0;

    const PathPoint tx = EndPoint(lat1, lon1, 0.0, kind, txGroundHeight);
    m_txGroundHeight = tx.height;
    push_back(tx);

    if (kind == DemKind::Contours) {
        CalcContourProfile();
        AppendRxPoint(kind, rxGroundHeight);
        return;
    }

    const double d = m_pathLength;
    double step;
    if (kind == DemKind::SRTM || d / 100.0 < 0.05)
        step = 0.05;
    else if (d <= 50.0)
        step = std::min(0.1, d / 100.0);
    else
        step = std::min(1.0, d / 100.0);
    if (m_step > 0.0)
        step = m_step;
    m_stepUsed = step;

    // d / (d / 100) lands just below 100 for about one path in twenty; the slack keeps the
    // intended count there instead of dropping the last sample before the Rx.
    const int count = IntPart(d / step + 1e-9);
    if (count > 1)
        reserve(static_cast<size_t>(count) + 1);
    for (int i = 1; i < count; ++i) {
        PathPoint point;
        point.distance = static_cast<float>(i) * step;
        VincentyDirect(lat1, lon1, m_txAzimuth, point.distance, point.latitude, point.longitude);
        push_back(point);
    }
    SampleHeights(kind);

    AppendRxPoint(kind, rxGroundHeight);
}

void PathProfile::SampleHeights(DemKind kind)
{
    // One hold of the AusDEM lock serves the whole profile rather than each sample: less
    // work, and less waiting when profiles are built on several threads.
    std::unique_lock<std::mutex> ausDEM(AusDEMCalls, std::defer_lock);
    if (kind == DemKind::AusDEM)
        ausDEM.lock();
    for (size_t i = 1; i < size(); ++i) {
        // A model that stops being ready (an SRTM folder found missing) ends the profile.
        if (!IsDEMReady(kind)) {
            resize(i);
            break;
        }
        PathPoint& point = (*this)[i];
        const double model = kind == DemKind::AusDEM ? AusDEMHeight(point.latitude, point.longitude)
                                                     : GetAltitude(point.latitude, point.longitude, kind);
        point.modelHeight = static_cast<float>(model);
        point.height = UsedHeight(model);
    }
}

double PathProfile::AusDEMHeight(double lat, double lon) const
{
    // The library covers Australia north of 44 S only and checks no range itself.
    if (lat < -44.0)
        return HeightNoCoverage;
    return m_getHeight(lon, lat);
}

void PathProfile::AppendRxPoint(DemKind kind, double rxGroundHeight)
{
    const PathPoint rx = EndPoint(m_rxLat, m_rxLon, m_pathLength, kind, rxGroundHeight);
    m_rxGroundHeight = rx.height;
    push_back(rx);
}

void PathProfile::AddContourPoint(double lat, double lon, const MapPoint& vertex)
{
    if (!GivesHeight(vertex))
        return;
    PathPoint point;
    point.latitude = lat;
    point.longitude = lon;
    double azimuth12;
    double azimuth21;
    VincentyInverse(m_txLat, m_txLon, lat, lon, azimuth12, azimuth21, point.distance);
    // Only points on the path: whatever the plane geometry found, nothing beyond the Rx.
    if (!(point.distance <= m_pathLength))
        return;
    point.modelHeight = static_cast<float>(HeightNoData);
    point.height = static_cast<float>(vertex.altitude);
    push_back(point);
}

void PathProfile::CalcContourProfile()
{
    if (m_contours->empty() || !m_contours->HasAltitudes())
        return;
    MapList line;
    line.AddGeodesicLine(m_txLat, m_txLon, m_rxLat, m_rxLon, wxColour(0, 0, 0));
    // Planar geometry on longitude (x) and latitude (y), with every longitude unwrapped to
    // within half a turn of the Tx's: the geodesic's vertices lie in -180..180, its ends
    // and the contours may be written in 0..360, and a path may cross the antimeridian.
    // A contour segment's second vertex is unwrapped next to its first, so no segment
    // spans the seam the long way round.
    const auto nearTx = [this](double longitude) { return m_txLon + std::remainder(longitude - m_txLon, 360.0); };
    for (MapPoint& vertex : line)
        vertex.longitude = nearTx(vertex.longitude);
    const MapPoint* c1 = nullptr;
    for (size_t k = 0; k < m_contours->size(); ++k) {
        const MapPoint& item = (*m_contours)[k];
        if (item.kind == MapPointKind::Break) {
            c1 = nullptr;
            continue;
        }
        // A circle's radius item and its centre are no vertices of its perimeter.
        if (item.kind == MapPointKind::Circle && (k == 0 || (*m_contours)[k - 1].kind != MapPointKind::Circle)) {
            ++k;
            c1 = nullptr;
            continue;
        }
        const MapPoint& c2 = item;
        if (c1) {
            const double x1 = nearTx(c1->longitude);
            const double x2 = x1 + std::remainder(c2.longitude - c1->longitude, 360.0);
            for (size_t g = 0; g + 1 < line.size(); ++g) {
                const MapPoint& g1 = line[g];
                const MapPoint& g2 = line[g + 1];
                if (g1.kind == MapPointKind::Break || g2.kind == MapPointKind::Break ||
                    !SegmentsIntersect(g1.longitude, g1.latitude, g2.longitude, g2.latitude, x1, c1->latitude, x2,
                                       c2.latitude))
                    continue;
                const PlanePoint crossing = LineIntersection(g1.longitude, g1.latitude, g2.longitude, g2.latitude, x1,
                                                             c1->latitude, x2, c2.latitude);
                if (crossing.y > -900.0) {
                    AddContourPoint(crossing.y, crossing.x, *c1);
                    continue;
                }
                if (InBox(g1.longitude, g1.latitude, x1, c1->latitude, g2.longitude, g2.latitude))
                    AddContourPoint(c1->latitude, x1, *c1);
                if (InBox(g1.longitude, g1.latitude, x2, c2.latitude, g2.longitude, g2.latitude))
                    AddContourPoint(c2.latitude, x2, c2);
                if (InBox(x1, c1->latitude, g1.longitude, g1.latitude, x2, c2.latitude))
                    AddContourPoint(g1.latitude, g1.longitude, *c1);
                if (InBox(x1, c1->latitude, g2.longitude, g2.latitude, x2, c2.latitude))
                    AddContourPoint(g2.latitude, g2.longitude, c2);
            }
        }
        c1 = &c2;
    }
    // Stable: the Tx point stays ahead of any crossing at distance 0.
    std::stable_sort(begin(), end(), ComparePathPointDistance);
}

double PathProfile::HeightAtDistance(double distanceKm, char* zone) const
{
    char found = '?';
    double height = HeightNoData;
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
        for (size_t i = 1; i < size(); ++i) {
            const PathPoint& a = (*this)[i - 1];
            const PathPoint& b = (*this)[i];
            if (!(a.distance < distanceKm && distanceKm <= b.distance))
                continue;
            if (distanceKm == b.distance) {
                found = b.zone;
                height = b.height;
            } else {
                const double fraction = (distanceKm - a.distance) / (b.distance - a.distance);
                height = a.height + (b.height - a.height) * fraction;
                found = distanceKm < (a.distance + b.distance) / 2.0 ? a.zone : b.zone;
            }
            break;
        }
    }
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
        return wxString();
    }
}

bool PathProfile::SaveProfileCSV(const wxString& path, bool withType) const
{
    if (empty() || path.empty())
        return false;
    TextFileWriter out;
    if (!out.Open(path)) {
        voFileCommon::OpenFailedMessage(path, out.ReportLines());
        return false;
    }
    std::string text = withType ? "\"Distance(km)\",\"Height(m)\",\"Type\"," : "\"Distance(km)\",\"Height(m)\",";
    text += CFormatUTF8("\"Path Profile Between (%7.5f,%7.5f) and (%7.5f,%7.5f) using DEM:", m_txLat, m_txLon, m_rxLat,
                        m_rxLon);
    text += DemKindName(m_demKind);
    text += "\"\n";
    out.WriteUTF8(text);
    for (const PathPoint& point : *this) {
        if (!out.IsOk())
            break;
        text = CFormatUTF8("%5.3f,%3.1f", point.distance, static_cast<double>(point.height));
        if (withType)
            text += ",\"" + std::string(ZoneTypeName(point.zone).utf8_str()) + "\"";
        text += "\n";
        out.WriteUTF8(text);
    }
    if (!out.Close()) {
        voFileCommon::FileWriteErrorMessage(path, out.ReportLines());
        return false;
    }
    return true;
}

bool PathProfile::SaveProfileMap(const wxString& path, const wxColour& txColour, const wxColour& rxColour,
                                 const wxColour& diffractionColour, const wxColour& profileColour,
                                 const wxString& txName, const wxString& rxName, bool colourByZone) const
{
    if (empty() || path.empty())
        return false;
    MapList map;
    // Each site stands alone: a break after it keeps it out of the next line.
    const auto addSite = [&map](double latitude, double longitude, double altitude, const wxColour& colour,
                                const wxString& label) {
        MapPoint site;
        site.kind = MapPointKind::Labelled;
        site.latitude = latitude;
        site.longitude = longitude;
        site.altitude = altitude;
        site.colour = colour;
        site.label = label;
        map.AddPoint(site);
        map.AddBreak();
    };
    addSite(m_txLat, m_txLon, m_txGroundHeight, txColour, txName);
    addSite(m_rxLat, m_rxLon, m_rxGroundHeight, rxColour, rxName);

    double azimuth21;
    if (!m_loss.lineOfSight && m_loss.dlt > 0.0 && m_loss.dlt < m_pathLength) {
        double latitude;
        double longitude;
        VincentyDirect(m_txLat, m_txLon, m_txAzimuth, m_loss.dlt, latitude, longitude, azimuth21);
        addSite(latitude, longitude, m_loss.horizonHeight, diffractionColour, "First Tx Diffraction Point");
    }

    const wxColour coastColour = PaletteColour(12);
    const wxColour inlandColour = PaletteColour(4);
    const wxColour waterColour = PaletteColour(7);
    MapPoint vertex;
    vertex.kind = MapPointKind::Vertex;
    for (const PathPoint& point : *this) {
        VincentyDirect(m_txLat, m_txLon, m_txAzimuth, point.distance, vertex.latitude, vertex.longitude, azimuth21);
        vertex.altitude = point.height;
        if (!colourByZone)
            vertex.colour = profileColour;
        else if (point.zone == ZoneCoastal)
            vertex.colour = coastColour;
        else if (point.zone == ZoneInland)
            vertex.colour = inlandColour;
        else
            vertex.colour = waterColour;
        map.AddPoint(vertex);
    }
    map.AddBreak();

    const wxString header =
        "\"Path Profile Between " + txName + CFormat(" (%7.5f,%7.5f) and ", m_txLat, m_txLon) + rxName +
        CFormat(" (%7.5f,%7.5f) using DEM:", m_rxLat, m_rxLon) + DemKindName(m_demKind) + "\"\n" +
        "\"Along path Stepsize:" + FormatDecimals(m_stepUsed, 3) + " km, Tx antenna height:" +
        FormatDecimals(m_loss.htg, 3) + " m, Rx antenna height:" + FormatDecimals(m_loss.hrg, 3) + " m\"\n" +
        "\"Total Path length:" + FormatDecimals(m_pathLength, 3) + " km, Max Altitude along path:" +
        FormatDecimals(m_loss.highestAltitude, 3) + " m\"\n";
    return map.SaveData(path, header);
}
