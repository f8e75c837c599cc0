// GeoJSON reading and writing of MapList.
#include "maps/MapList.h"

#include "geo/Geodesy.h"
#include "base/Maths.h"
#include "base/NumberText.h"
#include "base/vowxFileCommon.h"
#include "base/vowxJSON.h"

#include <nlohmann/json.hpp>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/wfstream.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

// Deeper GeometryCollection nesting is refused: each level costs a stack frame of the
// reader, and real files hardly nest collections at all.
constexpr int MaxJSONNesting = 100;

void LogJSONError(const wxString& message)
{
    wxLogError("%s", message);
}

// True for an object with a "type" member; otherwise false, after logging what is wrong.
bool IsTypedObject(const Json& value)
{
    if (!value.is_object()) {
        LogJSONError("Invalid JSON file.");
        return false;
    }
    if (!value.contains("type")) {
        LogJSONError("Invalid GeoJSON file: GeoJSON object missing \"type\" member.");
        return false;
    }
    return true;
}

// The member of that name when it is an array; otherwise nullptr, after logging the
// message for a missing member or the one for a member that is no array.
const Json* ArrayMember(const Json& value, const char* name, const char* missing, const char* notArray)
{
    if (!value.contains(name)) {
        LogJSONError(wxString("Invalid GeoJSON file: ") + missing);
        return nullptr;
    }
    const Json& member = value[name];
    if (!member.is_array()) {
        LogJSONError(wxString("Invalid GeoJSON file: ") + notArray);
        return nullptr;
    }
    return &member;
}

bool IsBreak(const MapPoint& item)
{
    return item.kind == MapPointKind::Break;
}

// "#RRGGBB", with "AA" appended when the colour is not opaque; "" for an unset colour.
std::string ColourText(const wxColour& colour)
{
    if (!colour.IsOk())
        return std::string();
    std::string text = CFormatUTF8("#%02X%02X%02X", colour.Red(), colour.Green(), colour.Blue());
    if (colour.Alpha() != wxALPHA_OPAQUE)
        text += CFormatUTF8("%02X", colour.Alpha());
    return text;
}

// The colour as both the "color" and the "stroke" property.
Json ColourProperties(const wxColour& colour)
{
    Json properties = Json::object();
    const std::string colourText = ColourText(colour);
    properties["color"] = colourText;
    properties["stroke"] = colourText;
    return properties;
}

// A feature of one geometry of the given type.
Json MakeFeature(const char* geometryType, Json coordinates, Json properties)
{
    Json geometry = Json::object();
    geometry["type"] = geometryType;
    geometry["coordinates"] = std::move(coordinates);
    Json feature = Json::object();
    feature["type"] = "Feature";
    feature["geometry"] = std::move(geometry);
    feature["properties"] = std::move(properties);
    return feature;
}

// "#" and 3, 4, 6 or 8 hexadecimal digits: red, green, blue and an optional alpha, one
// digit (doubled) or two each. False for any other text; colour is then unchanged.
bool ColourFromHex(const wxString& text, wxColour& colour)
{
    const size_t digits = text.length() - 1;
    if (text.empty() || text[0] != '#' || (digits != 3 && digits != 4 && digits != 6 && digits != 8))
        return false;
    const size_t width = digits <= 4 ? 1 : 2;
    int parts[4] = {0, 0, 0, 255};
    for (size_t part = 0; part < digits / width; ++part) {
        int value = 0;
        for (size_t i = 0; i < width; ++i) {
            const int digit = voFileCommon::HexDigitValue(text[1 + part * width + i]);
            if (digit < 0)
                return false;
            value = value * 16 + digit;
        }
        parts[part] = width == 1 ? value * 17 : value;
    }
    colour.Set(static_cast<unsigned char>(parts[0]), static_cast<unsigned char>(parts[1]),
               static_cast<unsigned char>(parts[2]), static_cast<unsigned char>(parts[3]));
    return true;
}

// A JSON number as a double (integer, unsigned or floating).
bool NumberAt(const Json& array, size_t index, double& value)
{
    if (index >= array.size() || !array[index].is_number())
        return false;
    value = array[index].get<double>();
    return true;
}

wxString TypeText(const Json& value)
{
    return voJSON::ValueAsString("type", value);
}

// A property's text as a label or colour: a JSON null (a name QGIS or GDAL left empty)
// is no text, not the word "null".
wxString PropertyText(const char* key, const Json& members)
{
    if (members.is_object()) {
        const auto member = members.find(key);
        if (member != members.end() && member->is_null())
            return wxString();
    }
    return voJSON::ValueAsString(key, members);
}

// The intermediate steps of a segment cover about a degree each; a segment never needs
// more than half a turn of them, whatever its ends hold.
constexpr double MaxSegmentSteps = 180;

// The steps of the segment between two positions: the larger of the rounded latitude and
// longitude spans, the longitude the short way round (358 degrees count as 2).
int SegmentSteps(const MapPoint& start, const MapPoint& end)
{
    const double latitudeSpan = std::fabs(end.latitude - start.latitude);
    double longitudeSpan = std::fabs(end.longitude - start.longitude);
    if (!std::isfinite(latitudeSpan) || !std::isfinite(longitudeSpan))
        return 1;
    longitudeSpan = std::fmod(longitudeSpan, 360.0);
    int stepsLon = RoundToInt(longitudeSpan);
    if (stepsLon > 180)
        stepsLon = 360 - stepsLon;
    const int stepsLat = RoundToInt(std::min(latitudeSpan, MaxSegmentSteps));
    return std::min(std::max(stepsLat, stepsLon), static_cast<int>(MaxSegmentSteps));
}

} // namespace

// --- Writing ---

Json MapList::MakeJSONPosition(const MapPoint& item)
{
    Json position = Json::array({item.longitude, item.latitude});
    if (item.altitude > -9999) {
        position.push_back(item.altitude);
        if (item.altitudeReference == AltitudeReference::Ground)
            m_geoJsonAboveGround = true;
    }
    return position;
}

Json MapList::MakeJSONPointFeature(const wxColour& colour, Json position, const wxString& label)
{
    Json properties = ColourProperties(colour);
    if (!label.empty()) {
        const std::string text = voJSON::ToUTF8(label);
        properties["name"] = text;
        properties["title"] = text;
        properties["description"] = text;
    }
    return MakeFeature("Point", std::move(position), std::move(properties));
}

Json MapList::MakeJSONMultiPointFeature(const wxColour& colour, Json coordinates)
{
    return MakeFeature("MultiPoint", std::move(coordinates), ColourProperties(colour));
}

Json MapList::MakeJSONMultiLineFeature(const wxColour& colour, Json coordinates)
{
    Json feature = MakeFeature("MultiLineString", std::move(coordinates), ColourProperties(colour));
    feature["style"] = feature["properties"];
    return feature;
}

void MapList::AddJSONGeodesicSegment(Json& run, const MapPoint& start, const MapPoint& end)
{
    const int steps = SegmentSteps(start, end);
    if (steps > 1) {
        double azimuth12 = 0;
        double azimuth21 = 0;
        double distKm = 0;
        VincentyInverse(start.latitude, start.longitude, end.latitude, end.longitude, azimuth12, azimuth21, distKm);
        const double stepKm = distKm / steps;
        // Heights run evenly between two ends that both have one; a point between an end
        // with a height and one without gets none (GeoJSON files are contour sources, so
        // an invented 0 m would be a false height).
        const bool heights = start.altitude > -9999 && end.altitude > -9999;
        for (int i = 1; i < steps; ++i) {
            double latitude = 0;
            double longitude = 0;
            VincentyDirect(start.latitude, start.longitude, azimuth12, i * stepKm, latitude, longitude, azimuth21);
            Json position = Json::array({longitude, latitude});
            if (heights)
                position.push_back(start.altitude + (end.altitude - start.altitude) * i / steps);
            run.push_back(std::move(position));
        }
    }
    run.push_back(MakeJSONPosition(end));
}

bool MapList::SaveGeoJSON(const wxString& path, const wxString& header)
{
    m_geoJsonAboveGround = false;
    if (empty()) {
        LogJSONError("Found no data to save!");
        return false;
    }
    if (path.empty())
        return false;

    Json root = Json::object();
    if (!header.empty()) {
        wxString comment = header;
        comment.Replace("//", "");
        root["//"] = voJSON::ToUTF8(comment);
    }
    root["type"] = "FeatureCollection";

    wxColour colour(255, 255, 255);
    Json run = Json::array();
    MapPoint runLast; // the last item whose position ends the run
    Json points = Json::array();
    Json lines = Json::array();
    Json features = Json::array();
    std::vector<size_t> markers;

    auto closeRun = [&]() {
        if (run.size() >= 2)
            lines.push_back(std::move(run));
        else if (run.size() == 1)
            points.push_back(std::move(run[0]));
        run = Json::array();
    };
    auto emitGroup = [&]() {
        closeRun();
        if (!points.empty())
            features.push_back(MakeJSONMultiPointFeature(colour, std::move(points)));
        if (!lines.empty())
            features.push_back(MakeJSONMultiLineFeature(colour, std::move(lines)));
        points = Json::array();
        lines = Json::array();
    };

    for (size_t i = 0; i < size(); ++i) {
        const MapPoint& item = (*this)[i];
        if (IsBreak(item)) {
            closeRun();
            continue;
        }
        if (item.colour != colour) {
            emitGroup();
            colour = item.colour;
        }
        if (item.kind == MapPointKind::Labelled) {
            // A marker of the line's colour between two vertices does not break the line.
            markers.push_back(i);
        }
        else if (item.kind == MapPointKind::Circle) {
            closeRun();
            if (i + 1 >= size())
                break;
            // The ring runs from the centre along the perimeter; the last perimeter point
            // (bearing 360, the same place as bearing 0) carries the label as a marker.
            size_t pending = i + 1;
            colour = (*this)[pending].colour;
            size_t current = pending;
            const MapPoint* previous = nullptr;
            Json ring = Json::array();
            while (pending + 1 < size() && !IsBreak((*this)[pending])) {
                current = pending;
                ++pending;
                if (IsBreak((*this)[pending]))
                    continue;
                if (!previous)
                    ring.push_back(MakeJSONPosition((*this)[current]));
                else
                    AddJSONGeodesicSegment(ring, *previous, (*this)[current]);
                previous = &(*this)[current];
            }
            // A degenerate circle of one position is a lone point, not a line.
            if (ring.size() >= 2)
                lines.push_back(std::move(ring));
            else if (ring.size() == 1)
                points.push_back(std::move(ring[0]));
            if (!(*this)[current].label.empty())
                markers.push_back(current);
            i = pending;
        }
        else {
            if (run.empty())
                run.push_back(MakeJSONPosition(item));
            else
                AddJSONGeodesicSegment(run, runLast, item);
            runLast = item;
            if (!item.label.empty())
                markers.push_back(i);
        }
    }
    emitGroup();
    for (const size_t index : markers) {
        const MapPoint& marker = (*this)[index];
        features.push_back(MakeJSONPointFeature(marker.colour, MakeJSONPosition(marker), marker.label));
    }
    root["features"] = std::move(features);

    const bool saved = voJSON::SaveJSONToFile(root, 3, wxFileName(path));
    if (!saved)
        LogJSONError("Failed to save GeoJSON output file.");
    if (m_geoJsonAboveGround)
        LogJSONError("Warning: GeoJSON cannot differentiate altitude above sea level (AMSL) versus altitude above "
                     "ground.\nApp assumes GeoJSON values are all AMSL, but data contains some altitudes reference to "
                     "ground.\nConsider saving as maplist or kml file instead.");
    return saved;
}

// --- Reading ---

int MapList::GetGeoJSONTypeCode(const wxString& text)
{
    for (int code = 0; code < GeoJsonTypeCount; ++code) {
        if (text == GeoJsonTypeNames[code])
            return code;
    }
    return -1;
}

wxColour MapList::ReadJSONColour(const Json& object)
{
    if (!object.is_object() || !object.contains("properties"))
        return wxColour();
    const Json& properties = object["properties"];
    wxString text = PropertyText("stroke", properties);
    if (text.empty())
        text = PropertyText("color", properties);
    wxColour colour;
    if (text.empty())
        return colour;
    // Hexadecimal forms are read here, strictly: the toolkit would take "#12345G" as a
    // colour. It reads the CSS-style "rgb(...)" forms and colour names.
    if (text[0] == '#')
        return ColourFromHex(text, colour) ? colour : wxColour();
    if (!colour.Set(text))
        return wxColour();
    return colour;
}

wxString MapList::ReadJSONLabel(const Json& object)
{
    // The first of these members that is not empty.
    const auto named = [](const Json& members) {
        for (const char* key : {"name", "title", "description"}) {
            const wxString text = PropertyText(key, members);
            if (!text.empty())
                return text;
        }
        return wxString();
    };
    wxString label = named(object);
    if (label.empty() && object.is_object() && object.contains("properties"))
        label = named(object["properties"]);
    // A label of several lines keeps its first: the two characters backslash and n mark
    // a line end in these texts ("Tower 3/north" stays whole).
    const size_t lineEnd = label.find("\\n");
    if (lineEnd != wxString::npos)
        label.erase(lineEnd);
    voFileCommon::StripMarkup(label);
    return label;
}

bool MapList::LoadGeoJSON(const wxString& path, bool append)
{
    ResetReaderState();
    if (!append)
        Clear();
    m_fileName = path;

    wxFFileInputStream stream(path, "rb");
    if (!stream.IsOk())
        return false;
    Json value;
    if (!voJSON::LoadJSONFromFile(stream, value)) {
        LogJSONError("Invalid JSON file.");
        return false;
    }
    if (!IsTypedObject(value))
        return false;
    m_jsonDepth = 0;
    const wxString type = TypeText(value);
    const int code = GetGeoJSONTypeCode(type);
    if (code < 0) {
        LogJSONError(wxString::Format("Invalid GeoJSON file: GeoJSON object has invalid type.\n%s\n", type));
        return false;
    }
    if (code == GeoJsonFeatureCollection) {
        const Json* features = ArrayMember(value, "features", "FeatureCollection object missing \"features\" member.",
                                           "\"features\" member is not array.");
        if (!features)
            return false;
        for (const Json& feature : *features) {
            if (!LoadJSONFeature(feature))
                return false;
        }
        return true;
    }
    if (code == GeoJsonFeature)
        return LoadJSONFeature(value);
    return LoadJSONGeometry(value, m_defaultColour, wxString());
}

bool MapList::LoadJSONFeature(const Json& value)
{
    if (!IsTypedObject(value))
        return false;
    const wxString type = TypeText(value);
    if (type != GeoJsonTypeNames[GeoJsonFeature]) {
        LogJSONError(wxString::Format("Invalid GeoJSON file: Expected a feature object not %s.", type));
        return false;
    }
    if (!value.contains("geometry")) {
        LogJSONError("Invalid GeoJSON file: Feature object missing \"geometry\" member.");
        return false;
    }
    const Json& geometry = value["geometry"];
    if (geometry.is_null())
        return true;
    wxColour colour = ReadJSONColour(value);
    if (!colour.IsOk())
        colour = m_defaultColour;
    const bool ok = LoadJSONGeometry(geometry, colour, ReadJSONLabel(value));
    AddBreak();
    return ok;
}

bool MapList::LoadJSONGeometry(const Json& value, const wxColour& colour, const wxString& label)
{
    if (!IsTypedObject(value))
        return false;
    const wxString type = TypeText(value);
    const int code = GetGeoJSONTypeCode(type);
    if (code < 0 || code > GeoJsonGeometryCollection) {
        LogJSONError(wxString::Format("Invalid GeoJSON file: Geometry object has invalid type.\n%s\n", type));
        return false;
    }
    // The geometry's own colour and label override what its feature gave.
    auto ownColour = [&]() {
        const wxColour own = ReadJSONColour(value);
        return own.IsOk() ? own : colour;
    };
    auto ownLabel = [&]() {
        const wxString own = ReadJSONLabel(value);
        return own.empty() ? label : own;
    };

    if (code == GeoJsonGeometryCollection) {
        const Json* geometries =
            ArrayMember(value, "geometries", "GeometryCollection object missing \"geometries\" member.",
                        "\"geometries\" member is not array.");
        if (!geometries)
            return false;
        if (geometries->empty())
            return true;
        if (m_jsonDepth >= MaxJSONNesting) {
            LogJSONError(wxString::Format(
                "Invalid GeoJSON file: GeometryCollection objects nested more than %i levels deep.", MaxJSONNesting));
            return false;
        }
        ++m_jsonDepth;
        const wxColour memberColour = ownColour();
        const wxString memberLabel = ownLabel();
        bool ok = true;
        for (const Json& geometry : *geometries) {
            ok = LoadJSONGeometry(geometry, memberColour, memberLabel);
            AddBreak();
            if (!ok)
                break;
        }
        --m_jsonDepth;
        return ok;
    }

    const Json* coordinates = ArrayMember(value, "coordinates", "Geometry object missing \"coordinates\" member.",
                                          "Geometry object \"coordinates\" member is not array.");
    if (!coordinates)
        return false;
    if (coordinates->empty())
        return true;
    const bool ok = LoadJSONCoordinates(*coordinates, code, ownColour(), ownLabel());
    AddBreak();
    return ok;
}

bool MapList::LoadJSONCoordinates(const Json& value, int code, const wxColour& colour, const wxString& label)
{
    if (code == GeoJsonVertex || code == GeoJsonPoint) {
        MapPoint item;
        item.longitude = -999;
        item.latitude = -999;
        NumberAt(value, 0, item.longitude);
        NumberAt(value, 1, item.latitude);
        NumberAt(value, 2, item.altitude);
        // A latitude beyond the pole (integer micro-degrees, say) is no position either.
        if (value.size() < 2 || item.longitude < -360 || item.latitude < -90 ||
            !IsUsablePosition(item.latitude, item.longitude, item.altitude)) {
            LogJSONError("Invalid GeoJSON file: invalid Point coordinates format.");
            return false;
        }
        item.kind = code == GeoJsonPoint ? MapPointKind::Labelled : MapPointKind::Vertex;
        item.colour = colour;
        item.label = label;
        AddPoint(item);
        return true;
    }

    // The member type each element is read as, and the message for an element that is no
    // array; 0 for types that hold no coordinates of their own.
    int memberCode = 0;
    const char* message = nullptr;
    bool breakAfterEach = true;
    switch (code) {
    case GeoJsonMultiPoint:
        memberCode = GeoJsonPoint;
        message = "Invalid GeoJSON file: invalid MultiPoint coordinates format.";
        break;
    case GeoJsonLineString:
        memberCode = GeoJsonVertex;
        message = "Invalid GeoJSON file: invalid LineString coordinates format.";
        breakAfterEach = false;
        break;
    case GeoJsonMultiLineString:
    case GeoJsonPolygon:
        memberCode = GeoJsonLineString;
        message = "Invalid GeoJSON file: invalid MultiLineString coordinates format.";
        break;
    case GeoJsonMultiPolygon:
        memberCode = GeoJsonPolygon;
        message = "Invalid GeoJSON file: invalid MultiLineString coordinates format.";
        break;
    default:
        return true;
    }
    bool first = true;
    for (const Json& element : value) {
        if (!element.is_array()) {
            LogJSONError(message);
            return false;
        }
        if (!element.empty()) {
            if (!LoadJSONCoordinates(element, memberCode, colour, first ? label : wxString()))
                return false;
            if (breakAfterEach)
                AddBreak();
        }
        first = false;
    }
    if (!breakAfterEach)
        AddBreak();
    return true;
}
