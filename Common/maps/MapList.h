// The program's in-memory map: an ordered list of MapPoint items (points, line vertices,
// segment breaks, circles) with the state its readers keep while they parse a file. Loads
// and saves choose the format by the file's exact lower-case extension; this file holds
// the list, the maplist text format (read and written) and AMG coordinate lists (read
// only).
//
// The items are stored contiguously: a contour file can hold hundreds of thousands of
// vertices, and the path profile searches them for every sample.
//
// Thread safety: one thread changes a list (loads, saves and edits run on the main
// thread). While nobody changes it, the const queries and the items may be read from
// several threads at once (the grid PFD worker reads the contour map this way).
#pragma once

#include "geo/Geodesy.h"
#include "maps/KMLStyleList.h"
#include "maps/MapExtent.h"
#include "maps/MapItems.h"
#include "maps/MapPoint.h"

#include <nlohmann/json_fwd.hpp>
#include <wx/colour.h>
#include <wx/string.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class TextFileReader;
namespace pugi {
class xml_node;
}

// File-chooser strings of map files.
inline constexpr char MapListSaveFilter[] =
    "MapList Files (*.maplist)|*.maplist|MapList Text Files (*.maplist.txt)|*.maplist.txt|Text Files "
    "(*.txt)|*.txt|Comma Separated (*.csv)|*.csv|Keyhole Markup Format (*.kml)|*.kml|GeoJSON Format "
    "(*.json)|*.json;*.geojson||";
inline constexpr char MapListOpenFilter[] =
    "All Recognised Files|*.maplist.txt;*.maplist;*.txt;*.csv;*.gpx;*.kml;*.osm;*.json;*.geojson;*.amg|"
    "MapList Files (*.maplist)|*.maplist.txt;*.maplist|Text Files (*.txt)|*.txt|Comma Separated "
    "(*.csv)|*.csv|GPS eXchange Format (*.gpx)|*.gpx|Keyhole Markup Format (*.kml)|*.kml|OpenStreetMap "
    "XML (*.osm)|*.osm|GeoJSON Format (*.json)|*.json;*.geojson|AMG List Format (*.amg)|*.amg|All Files "
    "(*.*)|*.*||";
inline constexpr char MapListExt[] = "maplist";
inline constexpr char MapListSaveTitle[] = "Select GIS Map Data Output File...";
inline constexpr char MapListOpenTitle[] = "Select GIS Map Data Input File...";

// GeoJSON object types; a type code is the index of its name here.
inline constexpr int GeoJsonTypeCount = 9;
inline constexpr const char* GeoJsonTypeNames[GeoJsonTypeCount] = {
    "Point", "MultiPoint", "LineString", "MultiLineString", "Polygon", "MultiPolygon", "GeometryCollection",
    "Feature", "FeatureCollection"};
inline constexpr int GeoJsonVertex = -1; // a line's position (a vertex, not a marker); also "no such type"
inline constexpr int GeoJsonPoint = 0;
inline constexpr int GeoJsonMultiPoint = 1;
inline constexpr int GeoJsonLineString = 2;
inline constexpr int GeoJsonMultiLineString = 3;
inline constexpr int GeoJsonPolygon = 4;
inline constexpr int GeoJsonMultiPolygon = 5;
inline constexpr int GeoJsonGeometryCollection = 6;
inline constexpr int GeoJsonFeature = 7;
inline constexpr int GeoJsonFeatureCollection = 8;

// Maplist text, one item per line (the reader accepts any line end and encoding the text
// reader knows; the writer produces UTF-8 with byte-order mark and CR LF):
// - a point line: latitude, longitude, optional altitude (m), optional label (a label in
//   double quotes may hold commas), separated by tabs, blanks or commas;
// - an empty line: a segment break;
// - a command, by its first character in either case: "/" or ";" comment, "C r,g,b" line
//   colour, "R km" circles of that radius around the following points, "H" altitudes
//   above ground, "A" above sea level, "L" separate labelled points, "P" points joined
//   in series (the start), "S" a star of lines from the first point, "W" a line without
//   markers.
// AMG lists add "D 66|84|94" (the datum, GDA94 until set) and take points as zone,
// easting and northing (m) in place of latitude and longitude.
// A latitude beyond +-90, a longitude beyond +-360, a number too large for a double, a
// circle radius wider than half the equator, an AMG zone outside 1..60 and an AMG easting
// or northing off the grid (0..1000000, 0..10000000 m) end the load with an error.
//
// The other formats (MapListKML.cpp, MapListGPX.cpp, MapListOSM.cpp, MapListGeoJSON.cpp):
// KML read and written, GPX and OSM XML read, GeoJSON read and written. Their readers report every problem once and keep what
// they read before it (no undo).
class MapList : public std::vector<MapPoint> {
public:
    MapList();
    virtual ~MapList();

    // Loads a map file chosen by the path's extension, compared exactly ("KML" is maplist
    // text): "amg" an AMG list; "gpx", "kml", "osm", "json" and "geojson" are other map
    // formats; anything else maplist text. True when something was loaded. A missing file
    // is reported and leaves the list untouched. A maplist or AMG load that fails or yields
    // nothing is undone: an appending load removes what it added, any other empties the
    // list and its file name. append keeps the items already in the list. promptJoin has
    // no effect (every caller passes false).
    bool LoadFile(const wxString& path, bool promptJoin, bool append);

    // The items of a list as the writers read them; a view, valid while the list lives.
    class ListItems : public MapItems {
    public:
        explicit ListItems(const MapList& list)
            : m_list(list)
        {
        }
        size_t size() const override { return m_list.size(); }
        const MapPoint& operator[](size_t index) const override { return m_list[index]; }

    private:
        const MapList& m_list;
    };
    ListItems Items() const { return ListItems(*this); }

    // Writes the whole list to path in the format chosen by its extension (SaveItems).
    // True when every write, the flush and the close succeeded; an empty list, a file that
    // cannot be created and a write error are reported; an empty path returns false
    // silently (the user cancelled). A successful text save sets the file name.
    bool SaveData(const wxString& path, const wxString& header);
    // Writes items (a list's, Items(), or a CompactMap's) in the format chosen by the path's
    // extension: "kml" through SaveKML, "json" and "geojson" through SaveGeoJSON, anything
    // else maplist text; header becomes comment lines at the top. An empty map raises "Found
    // no data to save!  " and an empty path returns false silently; neither writes anything.
    // The file name of no list changes. progress, when given, is told now and then how far
    // the writer is; when it returns false the writer stops and discards what it wrote, an
    // earlier file kept (false, nothing reported). Every writer writes its text as it makes
    // it: a file is never held whole in memory.
    static bool SaveItems(const MapItems& items, const wxString& path, const wxString& header,
                          const MapWriteProgress& progress = MapWriteProgress());
    // Writes items as one KML 2.2 document (UTF-8, LF line ends), header as an XML comment:
    // a Point placemark per labelled item, per vertex alone between breaks and per labelled
    // circle (at its last perimeter point, due north, where GeoJSON shows it too), then a
    // LineString per line (see SaveGeoJSON), in the colour of its first item. An empty map
    // raises "Found no data to save!  " and an empty path returns false silently; neither
    // writes anything. progress as for SaveItems.
    static bool SaveKML(const MapItems& items, const wxString& path, const wxString& header,
                        const MapWriteProgress& progress = MapWriteProgress());
    // Writes items as one GeoJSON FeatureCollection (UTF-8 without byte-order mark, CR LF),
    // header as its first member: per stretch of one colour a MultiPoint of the lone
    // vertices and a MultiLineString of the lines (densified along the geodesic about a
    // degree apart, at most 180 steps a segment, heights interpolated when both ends have
    // one), then a Point feature per labelled item. Both writers draw the same lines: the
    // items between two breaks, two or more of them, labelled ones included, joined in
    // order in the colour of the first; a circle is its own line (KML: along the perimeter;
    // GeoJSON: from the centre and along it). Warns when it writes an altitude above
    // ground, which GeoJSON cannot mark. An empty map raises "Found no data to save!" and
    // an empty path returns false silently; neither writes anything. The document is
    // planned in a first walk (MapWriteStage::Planning) before the file is opened.
    // progress as for SaveItems.
    static bool SaveGeoJSON(const MapItems& items, const wxString& path, const wxString& header,
                            const MapWriteProgress& progress = MapWriteProgress());
    // The writers gather their text and write it in blocks of about this size, and report
    // their progress after each this many items.
    static constexpr size_t WriteBlockBytes = 1 << 20;
    static constexpr size_t ProgressItems = 1 << 16;

    // Parses one maplist text line into the list. True means stop reading the file: a
    // point out of range was reported. promptJoin has no effect.
    bool AddFromString(const wxString& line, bool promptJoin);
    // Reads an AMG list as LoadFile reads maplist text (no existence check of its own).
    bool LoadAMG(const wxString& path, bool promptJoin, bool append);
    // Parses one AMG list line, reading the following lines of input when a point is
    // spread over several. True means stop: an error was reported.
    bool AddFromAMGString(const wxString& line, TextFileReader& input, bool promptJoin);

    // Appends a segment break unless the list is empty or already ends with one.
    void AddBreak();
    // The segment break AddBreak appends: latitude and longitude -999, white.
    static MapPoint SegmentBreak();
    // Whether AddBreak appends a break after last: it is neither a break nor a
    // placeholder below latitude -900.
    static bool NeedsBreakAfter(const MapPoint& last);
    void AddPoint(const MapPoint& point) { push_back(point); }
    // Appends a copy of every item of other between segment breaks (only the closing
    // break when other is empty).
    void Append(const MapList& other);
    // Removes the items first to last, both included; indices past the end are ignored.
    void EraseRange(size_t first, size_t last);
    // Removes every item and forgets the file name.
    void Clear();

    // Appends a circle of radiusKm around the centre between two segment breaks: the
    // radius item, the centre (with label and altitude) and 361 perimeter points at
    // bearings 0, 1, ..., 360 degrees (the last again labelled), all of kind Circle.
    // geodesic: perimeter by VincentyDirect on WGS84, else SphericalDestination on the
    // 6371 km sphere. A radius not above 0 appends only the leading break.
    void AddCircle(const wxColour& colour, bool geodesic, AltitudeReference altitudeReference, double latitude,
                   double longitude, double radiusKm, const wxString& label, double altitude);
    // Appends the WGS84 geodesic from point 1 to point 2 as 101 line vertices (the two
    // points and 99 evenly spaced between them) and a segment break.
    void AddGeodesicLine(double latitude1, double longitude1, double latitude2, double longitude2,
                         const wxColour& colour);

    // The area of every item except breaks and circles' radius items. Longitudes are
    // taken next to the range found so far, so a range across the antimeridian runs past
    // 180 (179 and -179 give 179 to 181); a range of 360 degrees or more becomes -180 to
    // 180. An empty list (or one with nothing counted) gives 0 to 1 both ways.
    MapExtent GetExtent() const;
    // True when some item other than a break has an altitude above -9999.
    bool HasAltitudes() const;

    // The path of the last load, or of the last successful text save.
    const wxString& GetFileName() const { return m_fileName; }

    // KML: placemarks (points, lines, polygon rings, gx tracks) between segment breaks,
    // coloured by their styles, altitudes from the coordinates or an ELEVATION data field.
    // Elements written with the KML namespace's prefix ("kml:Placemark") read as without
    // it. A shared style without an id, a geometry with empty coordinates and a Placemark
    // inside a MultiGeometry are skipped, and each kind of skip is reported once with its
    // count (a warning). True on success, also
    // for a file without features; false after a reported error (a latitude beyond +-90 or
    // a number too large for a double is one), with the items read before it kept. The
    // file name is set to path.
    bool LoadKML(const wxString& path, bool append);
    // GPX: waypoints as labelled points, each route and track segment as a line. True on
    // success (also without any point); false after a reported error (a point without a
    // usable position is one).
    bool LoadGPX(const wxString& path, bool append);
    // OpenStreetMap XML: named nodes as labelled points, then each way as a line of its
    // nodes. A way that names nodes the file lacks (an extract cut at its edge) breaks its
    // line there and keeps the rest; such ways are reported once with their count (a
    // warning). True on success; false after a reported error (a node without a usable
    // position is one).
    bool LoadOSM(const wxString& path, bool append);
    // GeoJSON: a FeatureCollection, a Feature or a bare geometry of any type. True on
    // success; false after a reported error (a latitude beyond +-90 is one). Every altitude
    // read is above sea level; a null "name" or colour property counts as none.
    bool LoadGeoJSON(const wxString& path, bool append);

    // A KML name as a label: CDATA markup and entities removed, line feeds made blanks,
    // blanks, tabs and commas trimmed from both ends.
    static wxString CleanKMLText(const wxString& text);
    // The KML colour text "aabbggrr" in lower-case hexadecimal; an unset colour is
    // written as opaque black.
    static wxString EncodeKMLColor(const wxColour& colour);
    // The writers' steps. Each appends its part of the file to out as text, laid out as the
    // whole file is, so that the writers never hold a document: a map of millions of items
    // is written as it is made.
    //
    // A KML Placemark of item inside the Folder: its label as "name", a Style (LabelStyle
    // for a labelled item, LineStyle for a line, in the item's colour), then a LineString
    // (line) or a Point with the altitude mode of the item and these coordinates
    // ("lon,lat,alt\n" per position).
    static void SaveKMLPlacemark(std::string& out, const MapPoint& item, bool line, std::string_view coordinates);
    // A GeoJSON position: [longitude, latitude], and the altitude when it is above -9999,
    // the numbers on lines of their own indented by indent + 3 blanks (indent: the column
    // of the line that holds the opening bracket). aboveGround is set when an altitude
    // above ground is written, which GeoJSON cannot mark.
    static void MakeJSONPosition(std::string& out, const MapPoint& item, size_t indent, bool& aboveGround);
    // GeoJSON features, each an object standing at column 6 of the "features" array:
    // "type" "Feature", "geometry" with its "type" and "coordinates", "properties" with
    // "color" and "stroke" (the colour as "#RRGGBB", "AA" added when not opaque).
    // A Point at item's position; a label adds "name", "title" and "description".
    static void MakeJSONPointFeature(std::string& out, const wxColour& colour, const MapPoint& item,
                                     const wxString& label, bool& aboveGround);
    // A MultiPoint and a MultiLineString whose "coordinates" array coordinates appends
    // (positions, or lines of positions, at column 15); the MultiLineString repeats its
    // colours as "style". coordinates may write out the text gathered so far, so a
    // feature of many lines is never held whole.
    static void MakeJSONMultiPointFeature(std::string& out, const wxColour& colour,
                                          const std::function<void(std::string& out)>& coordinates);
    static void MakeJSONMultiLineFeature(std::string& out, const wxColour& colour,
                                         const std::function<void(std::string& out)>& coordinates);
    // Continues a GeoJSON line at start with the segment to end: the positions between
    // them about a degree apart along the geodesic (at most 180), then end's own, each after
    // a comma on a line of its own at column 18. Positions between two ends that both have
    // an altitude get one in proportion; others get none. aboveGround as for
    // MakeJSONPosition of end.
    static void AddJSONGeodesicSegment(std::string& run, const MapPoint& start, const MapPoint& end,
                                       bool& aboveGround);

    // The index of text in GeoJsonTypeNames (exact, case-sensitive); -1 for none.
    static int GetGeoJSONTypeCode(const wxString& text);
    // The colour given by the object's "properties" ("stroke", else "color"; a null
    // member is none): "#" with 3,
    // 4, 6 or 8 hexadecimal digits, a CSS "rgb(...)" form or a colour name. Unset when
    // there is none or its text is no colour ("color" is then not tried).
    static wxColour ReadJSONColour(const nlohmann::ordered_json& object);
    // The first non-empty "name", "title" or "description" of the object, else of its
    // "properties" (a null member is empty); cut before a backslash-n sequence, markup
    // removed and the entities &amp; &nbsp; &lt; &gt; replaced.
    static wxString ReadJSONLabel(const nlohmann::ordered_json& object);

private:
    // Reader state common to every loader, set before the first line or element.
    void ResetReaderState();
    // A maplist text or AMG load into the list, with the undo of a failed or empty load.
    bool LoadText(const wxString& path, bool append, bool amg);
    bool AddFromUTF8(std::string_view line);
    bool AddFromAMGUTF8(std::string_view line, TextFileReader& input);
    // The commands shared by maplist text and AMG lists (all but "D"); false when the
    // trimmed, non-empty line is no such command. stop is set when the command's value
    // was refused (reported), which ends the load.
    bool ApplyCommand(std::string_view line, bool& stop);
    // Adds a parsed point as the reader state says: a star ray, a circle or a plain point.
    void AddParsedPoint(const MapPoint& point);

    // KML reading steps: each returns true to go on, false after a reported failure.
    bool LoadKMLFeature(const pugi::xml_node& element);
    bool LoadKMLPlacemark(const pugi::xml_node& element);
    // A Style: its sub-style colours become the current colours; with an id it is kept.
    bool LoadKMLStyle(const pugi::xml_node& element, wxString& id);
    bool LoadKMLStyleMap(const pugi::xml_node& element);
    bool LoadKMLGeometry(const pugi::xml_node& element, bool inPolygon);
    bool LoadKMLPolygon(const pugi::xml_node& element);
    // type: 1 point, 2 line, 3 ring.
    bool LoadKMLCoordinates(const pugi::xml_node& element, int type);
    // joined: the track continues the line of the track before it (gx:MultiTrack).
    bool LoadKMLTrack(const pugi::xml_node& element, bool joined);
    bool LoadKMLExtendedData(const pugi::xml_node& element);
    // colour := the "color" child's colour, the default colour without one.
    bool DecodeKMLColorElement(const pugi::xml_node& element, wxColour& colour);
    // Altitude reference and clamp-to-ground from an altitudeMode text.
    void SetKMLAltitudeMode(const wxString& text);
    // id := the style id of a styleUrl element ("#id"; empty for any other text); the
    // style's colours become the current colours when it resolves. False only when the
    // style's StyleMap targets form a loop (reported).
    bool ApplyKMLStyle(const pugi::xml_node& styleUrl, wxString& id);
    // Enters one level of Document, Folder or Polygon nesting; false (reported) beyond
    // the limit, so a hostile file cannot exhaust the stack.
    bool EnterKMLLevel(const pugi::xml_node& element);

    // SaveItems with the maplist text writer's last altitude reference given back (reference
    // becomes SeaLevel once the file is open, then each reference written).
    static bool SaveItems(const MapItems& items, const wxString& path, const wxString& header,
                          const MapWriteProgress& progress, AltitudeReference& reference);
    // Whether a writer at item is to tell its progress: once ProgressItems more items are
    // passed since it last told it at nextReport (0 before the first), which moves on.
    static bool ProgressDue(size_t item, size_t& nextReport);
    // Whether items can be written to path: an empty map is reported with emptyMessage, an
    // empty path (the user cancelled) is not.
    static bool CanSave(const MapItems& items, const wxString& path, const char* emptyMessage);
    // The maplist text writer; path is not empty and items are not. It reports its failures
    // and is true when the whole file was written.
    static bool SaveItemsText(const MapItems& items, const wxString& path, const wxString& header,
                              const MapWriteProgress& progress, AltitudeReference& reference);

    // GPX: appends one point element as an item of kind; false (reported) when its "lat"
    // or "lon" is missing or empty, or its position is unusable (IsUsablePosition).
    bool AddGPXWaypoint(const pugi::xml_node& element, MapPointKind kind);

    // GeoJSON reading steps: each returns true to go on, false after a reported failure.
    // colour and label come from the enclosing feature; a geometry's own override them.
    bool LoadJSONFeature(const nlohmann::ordered_json& value);
    bool LoadJSONGeometry(const nlohmann::ordered_json& value, const wxColour& colour, const wxString& label);
    // Appends the items of one "coordinates" value read as type code (GeoJsonVertex to
    // GeoJsonMultiPolygon); only the first item gets the label.
    bool LoadJSONCoordinates(const nlohmann::ordered_json& value, int code, const wxColour& colour,
                             const wxString& label);


    wxString m_fileName;
    wxColour m_defaultColour;
    bool m_firstPoint = false;     // the next point starts a star or a series
    bool m_breakEachPoint = false; // "L": every point stands alone
    MapPointKind m_currentKind = MapPointKind::Vertex;
    bool m_star = false;           // "S": each point is a ray from the hub
    wxColour m_lineColour;         // colour of new items
    double m_circleRadiusKm = 0;   // "R": above 0 turns points into circles
    MapPoint m_starHub;
    GridDatum m_amgDatum = GridDatum::AGD66;
    // Altitude reference of new points; SaveData keeps the last one written here.
    AltitudeReference m_altitudeReference = AltitudeReference::SeaLevel;
    // Colours of KML labels (points) and polygon rings; palette entry 22.
    wxColour m_labelColour{128, 128, 128};
    wxColour m_polygonColour{128, 128, 128};
    // KML reader state.
    bool m_kmlClampToGround = false;
    wxString m_kmlFeatureName;
    KMLStyleList m_kmlStyles;
    double m_kmlPendingElevation = -9999; // metres, from ExtendedData; -9999 = none
    int m_kmlDepth = 0;                   // Document, Folder and Polygon levels entered
    int m_kmlSkippedStyles = 0;           // shared styles without an id, skipped
    int m_kmlEmptyGeometries = 0;         // geometries with empty coordinates, left out
    int m_kmlNestedPlacemarks = 0;        // Placemarks inside a MultiGeometry, left out
    int m_jsonDepth = 0;                  // GeometryCollection levels entered
};
