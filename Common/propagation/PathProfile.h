// The terrain profile between a transmitter (Tx) and a receiver (Rx), and the front end
// through which the program reaches terrain heights: one selected elevation model at a
// time (the ITU-R topography, AusDEM through the outside library ESHEIGHT, a folder of
// SRTM tiles, or a user contour map). The clear-air path loss (ITU-R P.452) is computed by
// members of this class in PathProfileLoss.cpp, from the profile and into PathLossResults.
//
// Notation of PathLossResults (Recommendation ITU-R P.452): d path length (km); ae median
// effective earth radius (km); p percentage of time; beta0 percentage of time for which
// refractivity lapse rates over 100 m exceed 100 N-units/km; htg, hrg antenna heights above
// ground (m); thetaTd, thetaRd elevation angle of the far terminal seen from each end
// (mrad); hm terrain roughness (m); hst, hsr smooth-earth heights at the Tx and the Rx of
// the diffraction model (m); hobs largest obstruction height above the Tx-Rx line (m);
// hte, hre effective heights of the ducting model (m); Stim largest slope from the Tx to
// an interior point, Str slope of the Tx-Rx line (m/km); theta path angular distance,
// thetaT, thetaR horizon elevation angles (mrad); dlt, dlr distances to the Tx and Rx
// horizons (km); dN refractivity lapse rate, N0 sea-level surface refractivity (N-units);
// omega fraction of the path over water; dct, dcr distances of the Tx and the Rx from the
// coast, dtm longest continuous land section, dlm longest continuous inland section (km);
// Ldp, Lbfsg, Lb0p, Lb0beta, Lbd50, Lbd, Lbs, Lba loss components (dB); nu diffraction
// parameter of the Bullington construction.
//
// Distances in km, heights in metres above mean sea level, coordinates in degrees on WGS84.
#pragma once

#include "ESHEIGHT/ESHEIGHT.h"
#include "earth/HGTList.h"
#include "propagation/ITURPropagation.h"
#include "maps/MapExtent.h"
#include "maps/MapList.h"

#include <wx/colour.h>
#include <wx/string.h>

#include <memory>
#include <vector>

class RunWarnings;
class wxDynamicLibrary;

// Height sentinels (metres).
inline constexpr double HeightNoData = -9999.0;     // no value: model not ready, void sample
inline constexpr double HeightNoCoverage = -7777.0; // the point lies outside the model

// The elevation model. Values are stored in the preferences ("INIT/DEMtype").
enum class DemKind : int {
    ITUR = 0,     // ITU-R P.1511 topography (GlobalITURTopo)
    AusDEM = 1,   // the regulator's AusDEM, read through the library ESHEIGHT
    SRTM = 2,     // a folder of SRTM ".hgt" tiles
    Contours = 3, // a user contour map file
};
inline constexpr int DemKindCount = 4;
// Short codes and display names, indexed by DemKind.
inline constexpr const char* DemKindCodes[DemKindCount] = {"ITUR", "AusDEM", "SRTM", "Contours"};
inline constexpr const char* DemKindNames[DemKindCount] = {"ITU-R Rec. P.1511-2 (2019)", "ACMA AusDEM",
                                                           "SRTM .hgt DEM Files", "User Supplied Contour File"};
// The short code and the display name of a model; a value outside the tables (one read
// from stored preferences) gives an empty text.
inline const char* DemKindCode(DemKind kind)
{
    const int index = static_cast<int>(kind);
    return index >= 0 && index < DemKindCount ? DemKindCodes[index] : "";
}
inline const char* DemKindName(DemKind kind)
{
    const int index = static_cast<int>(kind);
    return index >= 0 && index < DemKindCount ? DemKindNames[index] : "";
}

// The AusDEM data file in the folder passed to PathProfile::LoadDEM.
inline constexpr char AusDEMFileName[] = "AUSDEM.BIN";

// The output-file chooser's filter, default extension and title for profile files.
inline constexpr char ProfileFileFilter[] = "Comma Separated (*.csv)|*.csv||";
inline constexpr char ProfileFileExtension[] = "csv";
inline constexpr char ProfileFileTitle[] = "Select Path Profile Output File Name...";

// Radio-climatic zone of a profile point, stored as its letter in PathPoint::zone.
enum ZoneType : char {
    ZoneWater = 'W',   // sea or water; every point starts as water
    ZoneInland = 'I',  // inland
    ZoneCoastal = 'C', // coastal land
};

// One profile sample.
struct PathPoint {
    double latitude = 0;
    double longitude = 0;
    double distance = 0;              // km from the Tx along the path
    float modelHeight = HeightNoData; // what the model gave, sentinels included (reference only)
    float height = 0;                 // terrain height used: modelHeight above -7777, else 0
    char zone = ZoneWater;            // ZoneType, set by the loss calculation's zone pass
};

// Strict ordering by distance (points at equal distance in any order), for std::sort.
bool ComparePathPointDistance(const PathPoint& a, const PathPoint& b);

// The inputs and results of the clear-air loss (symbols as in the notation above). A
// profile build resets them to these defaults and then sets dN, N0 and ae from the climate
// maps at the path midpoint; PathProfile::CalcPathLoss fills the rest. A maximum over the
// interior points of a profile that has none (two points only) holds -999: hobs, Stim, nu.
struct PathLossResults {
    double p = 0.01; // % of time, as used: clamped to 0.001 .. 50
    double beta0 = 0;
    double htg = 0;
    double hrg = 0;
    double thetaTd = 0;
    double thetaRd = 0;
    double hm = 0;
    double hsr = 0;
    double hst = 0;
    double hobs = 0;
    double hte = 0;
    double hre = 0;
    double Stim = 0;
    double Str = 0;
    double highestAltitude = 0; // largest terrain height or antenna top (m)
    double theta = 0;
    double dlt = 0;           // also the distance of the first Tx diffraction point (d when line of sight)
    double horizonHeight = 0; // terrain height at dlt (m)
    double thetaT = 0;
    double dlr = 0;
    double thetaR = 0;
    bool lineOfSight = true;
    double dN = 50;
    double N0 = 330;
    // dN and N0 are the climate map's values at the path midpoint; false: the standard
    // values above, the map not being loaded.
    bool refractivityFromMap = false;
    double ae = 6371.0 * 157.0 / 107.0; // 9348.102803738318 km at dN = 50
    double omega = 0;
    double dct = 0;
    double dcr = 0;
    double dtm = 0;
    double dlm = 0;
    double Ldp = 0;   // diffraction loss for p %
    double Lbfsg = 0; // free-space loss with gaseous absorption
    double Lb0p = 0;
    double Lb0beta = 0;
    double Lbd50 = 0; // Lbfsg plus the median diffraction loss Ld50
    double Lbd = 0;
    double Lbs = 0;
    double Lba = 0; // +infinity when no energy couples into a duct (both ducting heights hte, hre 0)
    double nu = 0;  // of the actual profile at ae: the Bullington point's, or at the horizon rays' crossing
    double bullingtonFromTx = 0; // Bullington point of a line-of-sight path: km from the Tx
    double bullingtonFromRx = 0; // and km from the Rx
};

// The points run in distance order, Tx first, Rx last. The main window owns one object for
// the whole run and brackets every use: ClearDEM, then LoadDEM, SetSRTMFolder or
// LoadContourFile (nothing for the ITU-R model), IsDEMReady, the work, ClearDEM again.
// Constructing the first object loads the ITU-R topography and climate maps into their
// file-scope objects (GlobalITURTopo, GlobalITURClimate); every object links the outside
// AusDEM library from the program folder once. A profile made with ShareModelOf works on
// the elevation model of another, for another thread.
//
// Thread safety: one thread at a time. Height queries and profile builds fill the SRTM
// tile cache, so the owner hands the object to the grid PFD worker only while it leaves it
// alone itself. Profiles sharing one model may each run on a thread of their own: the
// SRTM tiles load once under their store's lock, the contour map and the ITU-R maps are
// read-only, and the AusDEM library, which is not known to be safe on several threads at
// once, is called by one thread at a time, process-wide.
class PathProfile : public std::vector<PathPoint> {
public:
    // Every field at its default, the program folder from Platform::GetProgramFolder; links
    // the AusDEM library and loads the ITU-R maps that are not loaded yet.
    PathProfile();
    // Names the profile whose elevation model a new one shares.
    struct ShareModelOf {
        const PathProfile& model;
    };
    // A profile of its own (points and loss results empty) on the elevation model of
    // source.model as it stands: the same selection, step, program folder, SRTM tile store
    // (tiles loaded by either profile serve both), contour map and open AusDEM data. It
    // links no library and loads no map, reports nothing, and neither opens nor closes the
    // AusDEM data (its LoadDEM only selects the model). The model must stay loaded, and
    // its owner must not change it, while the new profile works; it is made on the
    // model's thread and may then be handed to another.
    explicit PathProfile(ShareModelOf source);
    // Closes the AusDEM data when it is open, then unloads the library; allocates nothing.
    virtual ~PathProfile();
    PathProfile(const PathProfile&) = delete;
    PathProfile& operator=(const PathProfile&) = delete;

    // Elevation-model front end.

    // Empties the profile, the tile cache and tile folder and the contour map, closes the
    // AusDEM data (when open) and selects the ITU-R model. Harmless to repeat. Allocates
    // nothing, so a run that ran out of memory may clear its model while memory is short.
    void ClearDEM();
    // Opens "AUSDEM.BIN" of folder (name matched without regard to case) through the
    // library when the library is linked, its data not open yet and the folder not empty;
    // data already open stay open, whatever folder is passed. A missing file gives the
    // file-not-found message, a refused one "Error Initialising DEM File.\n%s". Selects
    // AusDEM in every case; returns whether the data are open.
    bool LoadDEM(const wxString& folder);
    // ClearDEM, then the tile folder and the SRTM model; true when the folder is set,
    // exists and is not marked invalid. Reports nothing.
    bool SetSRTMFolder(const wxString& folder);
    // Loads a map file (any format MapList::LoadFile reads, by extension) as the contour
    // model, replacing the contour map held before, and selects it; true when the file
    // loaded with some altitude. The loader reports its own failures; after one the map
    // is empty, whatever the reader kept, so the model is not ready. A map that loaded
    // with some altitude warns once (MapXML::WarnLeftOut) of the lines (runs between
    // breaks) that give no height above sea level and of those that give one at some
    // points only: the profile passes over them. A map without any altitude warns of
    // nothing; its caller tells it is no model.
    bool LoadContourFile(const wxString& path);
    // Closes the AusDEM data when the library is linked and they are open (a profile sharing
    // another's model only stops using them); otherwise nothing. The model selection stays.
    void CloseAusDEM();
    // Whether kind is the selected model and usable: ITU-R when the topography is loaded;
    // AusDEM when the library is linked and its data open; SRTM when the tile folder is
    // set, exists and is not marked invalid; contours when the map holds altitudes.
    bool IsDEMReady(DemKind kind) const;
    // The terrain height at lat, lon from the model of that kind: -9999 when it is not
    // ready, a void sample or no value; -7777 outside its coverage (AusDEM south of 44 S, a
    // missing SRTM tile, outside the contour map's extent or no usable item). On contours:
    // the altitude of the nearest item (WGS84 distance; the first of equal distances) among
    // those with an altitude above sea level; breaks, above-ground altitudes and altitudes
    // beyond 100 km either way never count.
    double GetAltitude(double lat, double lon, DemKind kind);
    // The file names ("S35E150.hgt") of every 1-degree tile that the box touches (the last
    // row and column included) and the tile folder lacks, from south to north, each row
    // west to east; a box of no width or height (a path due north or east) still touches
    // its tiles. Empty unless latMax >= latMin, lonMax >= lonMin (finite) and the folder
    // is usable.
    std::vector<wxString> MissingHGTTiles(double latMin, double latMax, double lonMin, double lonMax) const;

    // The profile.

    // Builds the profile from the Tx to the Rx along the WGS84 geodesic on the model of
    // kind; a ground height below -900 is looked up in the model. Leaves the list empty when
    // the model is not ready. Samples lie every step used (see StepUsed) before the Rx; on
    // contours they lie where the contour lines cross the path instead (see
    // CalcContourProfile), with model height -9999.
    void CalcProfile(double lat1, double lon1, DemKind kind, double lat2, double lon2, double txGroundHeight,
                     double rxGroundHeight);
    void AddPoint(const PathPoint& point) { push_back(point); }
    // The terrain height at distanceKm from the Tx, and its zone when zone is given:
    // '?' and -9999 for an empty profile or a distance outside 0..d; the Tx and Rx ground
    // heights with 'I' at 0 and d; otherwise linear between the points around it, with the
    // zone of the nearer one (the farther one on a tie); 'I' and -9999 when no pair holds it.
    double HeightAtDistance(double distanceKm, char* zone = nullptr) const;
    // "Coast", "Inland", "Water"; empty for any other character.
    static wxString ZoneTypeName(char zone);

    // The clear-air loss.

    // The frequencies the loss method is published for, GHz (P.452's stated range), and its
    // largest percentage of time. CalcPathLoss computes a finite loss at any frequency above
    // 0 up to ITURPropagation::HighestGasFreqGHz, by the same equations; outside the
    // published range the result is the method carried beyond what it was checked against,
    // which a report must say (IsLossFrequencyPublished).
    static constexpr double LossLowestFreqGHz = 0.1;
    static constexpr double LossHighestFreqGHz = 50.0;
    static constexpr double LossHighestPercent = 50.0;
    // Whether the loss method is published for freqGHz (LossLowestFreqGHz to
    // LossHighestFreqGHz, both included).
    static bool IsLossFrequencyPublished(double freqGHz)
    {
        return freqGHz >= LossLowestFreqGHz && freqGHz <= LossHighestFreqGHz;
    }

    // The basic transmission loss in dB not exceeded for percentTime % of the time over the
    // current profile, by Recommendation ITU-R P.452 (delta-Bullington diffraction, the
    // slope-based interpolation factor Fj): the lowest of line of sight, diffraction,
    // ducting and layer reflection blended by Fj, Fk and Fi, power-summed with troposcatter.
    // No clutter losses, no hydrometeor scatter. Frequency in GHz (above 0; see
    // LossLowestFreqGHz), gains in dBi (troposcatter aperture coupling only), antenna
    // heights in metres above the end points' ground. percentTime is clamped to 0.001 ..
    // LossHighestPercent (P.452's range); a path under 1 m is taken as 1 m long, so a
    // co-sited transmitter gives the 1 m free-space loss. Fills every field of Loss() and
    // each point's zone. Warnings of the gas and pressure functions (above 1000 GHz, mean
    // ground above 10 km) are raised once per run when warnings is given. Fewer than two
    // points: NaN, nothing changed.
    double CalcPathLoss(double freqGHz, double txGainDBi, double rxGainDBi, double txHeightM, double rxHeightM,
                        double percentTime, RunWarnings* warnings = nullptr);

    // Files.

    // The profile as CSV (UTF-8 with byte-order mark, CR LF): a quoted header line naming
    // both ends and the model, then "distance,height" rows (plus the quoted zone name when
    // withType). Nothing for an empty profile or path. True when every write succeeded;
    // failures are reported.
    bool SaveProfileCSV(const wxString& path, bool withType) const;
    // The profile as a map file, format by extension (MapList::SaveData): the Tx and the Rx
    // as labelled points at their ground heights, the first Tx diffraction point of a path
    // that is not line of sight ("First Tx Diffraction Point", at dlt and the horizon
    // height, when 0 < dlt < d), then the points as one line of vertices on the geodesic,
    // each in profileColour or, with colourByZone, coloured by zone; three quoted header
    // lines. Nothing for an empty profile or path. True when the file was written; the
    // writer reports failures.
    bool SaveProfileMap(const wxString& path, const wxColour& txColour, const wxColour& rxColour,
                        const wxColour& diffractionColour, const wxColour& profileColour, const wxString& txName,
                        const wxString& rxName, bool colourByZone) const;

    // Settings and results.

    DemKind GetDemKind() const { return m_demKind; }
    // The along-path step wanted, km; 0 or less (-999 by default) chooses it automatically.
    double GetStep() const { return m_step; }
    void SetStep(double stepKm) { m_step = stepKm; }
    // The step of the last build, km (a contour build leaves it unchanged).
    double StepUsed() const { return m_stepUsed; }
    // d, km.
    double PathLength() const { return m_pathLength; }
    // Forward azimuth at the Tx toward the Rx, and the azimuth at the Rx, degrees.
    double TxAzimuth() const { return m_txAzimuth; }
    double RxAzimuth() const { return m_rxAzimuth; }
    // Ground heights used at the ends (-9999 before the first build; a sentinel is 0).
    double TxGroundHeight() const { return m_txGroundHeight; }
    double RxGroundHeight() const { return m_rxGroundHeight; }
    double TxLatitude() const { return m_txLat; }
    double TxLongitude() const { return m_txLon; }
    double RxLatitude() const { return m_rxLat; }
    double RxLongitude() const { return m_rxLon; }
    double MidLatitude() const { return m_midLat; }
    double MidLongitude() const { return m_midLon; }
    const PathLossResults& Loss() const { return m_loss; }

    const wxString& GetProgramFolder() const { return m_programFolder; }
    const wxString& GetSRTMFolder() const { return m_tiles.GetFolder(); }
    const MapList& ContourMap() const { return *m_contours; }
    bool SRTMFolderInvalid() const { return m_tiles.InvalidFolder(); }
    bool IsAusDEMLinked() const { return m_demLinked; }

private:
    // Loads the AusDEM library from the program folder and finds its three entry points,
    // once; failures are reported and leave AusDEM unavailable.
    void LinkDEMDLL();
    // Unloads the library (its data already closed).
    void UnlinkDEMDLL();
    bool SRTMFolderUsable() const;
    // The contour-model body of CalcProfile, after the Tx point: a point wherever a contour
    // segment crosses the geodesic (no farther than the Rx), with the altitude of the
    // segment's first vertex; for a segment parallel to the path, its vertices inside the
    // path segment's box and the path vertices inside its box, each with the altitude of
    // the vertex of its own end. Points whose vertex has no altitude above sea level (or
    // one beyond 100 km either way, which no terrain has) are left out, and so is any
    // point farther from the Tx than the Rx. Longitudes are taken
    // within half a turn of the Tx's, so paths and contours in 0..360 or -180..180 and
    // paths across the antimeridian give the same profile. Then the whole list is sorted
    // by distance (equal distances keep their order, so the Tx stays first).
    void CalcContourProfile();
    // Appends a contour point at lat, lon; nothing when the vertex gives no height or the
    // point lies beyond the Rx.
    void AddContourPoint(double lat, double lon, const MapPoint& vertex);
    // The point of an end: a given ground height, or the model's below -900.
    PathPoint EndPoint(double lat, double lon, double distance, DemKind kind, double groundHeight);
    // Appends the Rx point at d and sets the Rx ground height.
    void AppendRxPoint(DemKind kind, double rxGroundHeight);
    // The model heights of the samples placed after the Tx point; the samples from the
    // first one that finds the model no longer ready are dropped.
    void SampleHeights(DemKind kind);
    // The AusDEM height at lat, lon, -7777 south of 44 S; the caller holds the library's
    // lock and has found the model ready.
    double AusDEMHeight(double lat, double lon) const;

    // The steps of CalcPathLoss, in its order (PathProfileLoss.cpp). Each reads the profile
    // and the results of the steps before it.

    // d of the loss: the path length, at least 1 m.
    double LossPathLength() const;
    // Horizons, line of sight, the smooth-earth surfaces of the diffraction and ducting
    // models, roughness; ends with ClassifyZones.
    void AnalysePath();
    // Each point's zone, omega, dct, dcr, dtm and dlm, in one pass from the Tx: heights at
    // or below 0 m are water, land after water is coastal up to 100 m, other land coastal
    // where the topography tells sea-adjacent land; the Tx is never water. dct runs from
    // the Tx to the first water point and dcr from the last one to the Rx (d without
    // water); dtm is the longest land section and dlm the longest run of inland points,
    // each from its first point to the point that ends it.
    void ClassifyZones();
    // Lbfsg, beta0, Ldp, Lb0p, Lb0beta, Lbd50, Lbd, Lbs, then DuctingLoss.
    void CalcLossComponents(double freqGHz, double txGainDBi, double rxGainDBi, RunWarnings* warnings);
    // The Bullington loss (dB) of the actual profile or of the smooth one (heights 0, the
    // terminals above the diffraction surface) at an effective radius; the actual profile at
    // ae also stores Stim, nu and the Bullington point. 0 without interior points.
    double BullingtonLoss(double radiusKm, double wavelengthM, bool actual);
    // The spherical-earth diffraction loss Ldsph (dB) at an effective radius.
    double SphericalEarthDiffraction(double radiusKm, double wavelengthM) const;
    // The first term Ldft (dB) for one pair of ground constants, with beta_dft = 1 and the
    // larger polarisation factor.
    double SphericalDiffractionFirstTerm(double wavelengthM, double radiusKm, double permittivity,
                                         double conductivityS) const;
    // Lba; gasDBPerKm is gamma_o + gamma_w at rho = 7.5 + 2.5 omega.
    void DuctingLoss(double freqGHz, double gasDBPerKm);

    double m_step = -999;
    double m_txAzimuth = 0;
    double m_rxAzimuth = 0;
    double m_pathLength = 0;
    double m_stepUsed = 0;
    PathLossResults m_loss;
    wxString m_programFolder;
    double m_txGroundHeight = HeightNoData;
    double m_rxGroundHeight = HeightNoData;
    double m_txLat = 0;
    double m_txLon = 0;
    double m_rxLat = 0;
    double m_rxLon = 0;
    double m_midLat = 0;
    double m_midLon = 0;
    DemKind m_demKind = DemKind::ITUR;
    ITURPropagation m_propagation;
    HGTList m_tiles;
    // The tile folder is set and existed when it was set.
    bool m_srtmFolderExists = false;
    // Never null; replaced whole by a load, so a profile sharing the old map keeps it.
    std::shared_ptr<const MapList> m_contours;
    // The contour map's extent, taken when it is loaded.
    MapExtent m_contourExtent;

    // The outside library: linked once all three entry points were found; initialised
    // while its data file is open. Only the profile that linked it holds m_demLibrary; a
    // profile sharing the model calls the owner's entry points.
    bool m_demInitialised = false;
    bool m_demLinked = false;
    std::unique_ptr<wxDynamicLibrary> m_demLibrary;
    GetHeightFunction m_getHeight = nullptr;
    InitialiseDEMFunction m_initialiseDEM = nullptr;
    CloseDEMFunction m_closeDEM = nullptr;
};
