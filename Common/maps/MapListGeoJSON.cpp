// GeoJSON reading and writing of MapList.
#include "maps/MapList.h"

#include "geo/Geodesy.h"
#include "base/Maths.h"
#include "base/NumberText.h"
#include "base/vowxFileCommon.h"
#include "base/TextFileWriter.h"
#include "base/vowxJSON.h"
#include "maps/PositionTextCache.h"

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

namespace {

// A text as a quoted, escaped JSON string. Texts that may not be UTF-8 are checked before
// the file is opened (voJSON::QuoteString), so here a failure cannot occur.
std::string JSONString(const std::string& utf8)
{
    std::string quoted;
    voJSON::QuoteString(utf8, quoted);
    return quoted;
}

// [longitude, latitude] plus the altitude when withAltitude; the opening bracket where the
// text stands, the numbers indented below it.
void AppendPosition(std::string& out, double longitude, double latitude, bool withAltitude, double altitude,
                    size_t indent)
{
    out += "[\n";
    out.append(indent + 3, ' ');
    voJSON::AppendNumber(out, longitude);
    out += ",\n";
    out.append(indent + 3, ' ');
    voJSON::AppendNumber(out, latitude);
    if (withAltitude) {
        out += ",\n";
        out.append(indent + 3, ' ');
        voJSON::AppendNumber(out, altitude);
    }
    out += '\n';
    out.append(indent, ' ');
    out += ']';
}

// The columns of the document's levels, as the JSON library indents by 3: a feature, its
// members, the members of its geometry and properties, the positions of a MultiPoint or
// the lines of a MultiLineString, and the positions of a line.
constexpr size_t FeatureColumn = 6;
constexpr size_t MemberColumn = 9;
constexpr size_t InnerColumn = 12;
constexpr size_t CoordinateColumn = 15;
constexpr size_t LinePositionColumn = 18;

// One feature: its geometry of type with the coordinates coordinates appends, then its
// properties, the label's members when label is not null, and "style" when style is set.
void AppendFeature(std::string& out, const char* type, const std::string& colour,
                   const std::function<void(std::string&)>& coordinates, const std::string* label, bool style)
{
    const auto member = [&out](size_t column, const char* name) {
        out.append(column, ' ');
        out += '"';
        out += name;
        out += "\": ";
    };
    const auto colours = [&]() {
        member(InnerColumn, "color");
        out += colour;
        out += ",\n";
        member(InnerColumn, "stroke");
        out += colour;
    };
    out += "{\n";
    member(MemberColumn, "type");
    out += "\"Feature\",\n";
    member(MemberColumn, "geometry");
    out += "{\n";
    member(InnerColumn, "type");
    out += '"';
    out += type;
    out += "\",\n";
    member(InnerColumn, "coordinates");
    coordinates(out);
    out += '\n';
    out.append(MemberColumn, ' ');
    out += "},\n";
    member(MemberColumn, "properties");
    out += "{\n";
    colours();
    if (label) {
        for (const char* key : {"name", "title", "description"}) {
            out += ",\n";
            member(InnerColumn, key);
            out += *label;
        }
    }
    out += '\n';
    out.append(MemberColumn, ' ');
    out += '}';
    if (style) {
        out += ",\n";
        member(MemberColumn, "style");
        out += "{\n";
        colours();
        out += '\n';
        out.append(MemberColumn, ' ');
        out += '}';
    }
    out += '\n';
    out.append(FeatureColumn, ' ');
    out += '}';
}

// "#RRGGBB", with "AA" appended when the colour is not opaque, as a JSON string.
std::string ColourString(const wxColour& colour)
{
    return JSONString(ColourText(colour));
}

// A line of the document: the items of first to last, each after the first joined to the
// one before along the geodesic.
struct JSONLine {
    size_t first;
    size_t last;
    bool ring; // a circle from its centre along its perimeter, else the items between two breaks
};

// One stretch of items of one colour: its lone positions (items) and its lines.
struct JSONGroup {
    wxColour colour;
    std::vector<size_t> points;
    std::vector<JSONLine> lines;
};

// How far the GeoJSON writer is, told to its progress in four parts of equal weight: the walk
// that plans the document and the check of its labels (MapWriteStage::Planning: nothing is
// written yet), then the features of the groups and the Point features (Writing). Asked
// whether to go on at the start of each part, then after each MapList::ProgressItems items
// in the parts that count items (the items walked, or the positions written: a line may
// hold most of the map) and after each AskEvery labels or markers, so that a call per item
// costs next to nothing. Once told to stop, it stays stopped.
class JSONProgress {
public:
    // The parts, in the order the writer does them.
    enum Part : size_t { Planning = 0, Labels = 1, Groups = 2, Markers = 3 };
    static constexpr size_t AskEvery = 4096;

    JSONProgress(const MapWriteProgress& progress, size_t count)
        : m_progress(progress)
        , m_count(count)
    {
    }

    // Whether to go on, done out of of in the part (of is the items' count in the parts
    // that count items).
    bool GoOn(Part part, size_t done, size_t of)
    {
        if (!m_progress || m_stopped)
            return !m_stopped;
        const bool items = of == m_count;
        if (part == m_part && (items ? done < m_asked + MapList::ProgressItems : ++m_calls < AskEvery))
            return true;
        m_part = part;
        m_calls = 0;
        m_asked = done;
        const size_t within = items ? done : (of == 0 ? 0 : done * m_count / of);
        const MapWriteStage stage = part <= Labels ? MapWriteStage::Planning : MapWriteStage::Writing;
        m_stopped = !m_progress(stage, part * m_count + within, 4 * m_count);
        return !m_stopped;
    }

    bool Stopped() const { return m_stopped; }

private:
    const MapWriteProgress& m_progress;
    size_t m_count;
    size_t m_part = Markers + 1; // none yet
    size_t m_asked = 0;          // done when last asked, in a part that counts items
    size_t m_calls = 0;          // calls since last asked, in the other parts
    bool m_stopped = false;
};

// What the document holds, by item index, found in a first walk that formats nothing: the
// text is then written in order without holding the document.
struct JSONPlan {
    std::vector<JSONGroup> groups;
    std::vector<size_t> markers; // the Point features, after every group
};

// The plan of the items' document; false when progress said to stop.
bool PlanGeoJSON(const MapItems& items, JSONProgress& progress, JSONPlan& plan)
{
    wxColour colour(255, 255, 255);
    JSONGroup group;
    // The run since the last break, labelled items included: a line as KML draws it.
    size_t runFirst = 0;
    size_t runCount = 0;
    const auto closeRun = [&]() {
        if (runCount >= 2)
            group.lines.push_back(JSONLine{runFirst, runFirst + runCount - 1, false});
        else if (runCount == 1 && items[runFirst].kind != MapPointKind::Labelled)
            group.points.push_back(runFirst);
        runCount = 0;
    };
    const auto emitGroup = [&]() {
        closeRun();
        if (!group.points.empty() || !group.lines.empty()) {
            group.colour = colour;
            plan.groups.push_back(std::move(group));
        }
        group = JSONGroup();
    };

    const size_t count = items.size();
    for (size_t i = 0; i < count; ++i) {
        if (!progress.GoOn(JSONProgress::Planning, i, count))
            return false;
        const MapPoint& item = items[i];
        if (IsBreak(item)) {
            closeRun();
            continue;
        }
        if (item.kind == MapPointKind::Circle)
            closeRun();
        // A line takes the colour of its first item, as in KML.
        if (runCount == 0 && item.colour != colour) {
            emitGroup();
            colour = item.colour;
        }
        if (item.kind == MapPointKind::Circle) {
            if (i + 1 >= count)
                break;
            // The ring runs from the centre along the perimeter; the last perimeter point
            // (bearing 360, the same place as bearing 0) carries the label as a marker.
            size_t pending = i + 1;
            colour = items[pending].colour;
            size_t current = pending;
            size_t joined = 0;
            while (pending + 1 < count && !IsBreak(items[pending])) {
                current = pending;
                ++pending;
                if (IsBreak(items[pending]))
                    continue;
                ++joined;
            }
            // A degenerate circle of one position is a lone point, not a line.
            if (joined >= 2)
                group.lines.push_back(JSONLine{i + 1, i + joined, true});
            else if (joined == 1)
                group.points.push_back(i + 1);
            if (!items[current].label.empty())
                plan.markers.push_back(current);
            i = pending;
            continue;
        }
        if (runCount == 0)
            runFirst = i;
        ++runCount;
        if (item.kind == MapPointKind::Labelled || !item.label.empty())
            plan.markers.push_back(i);
    }
    emitGroup();
    return true;
}

// The document written as the JSON library writes the whole of it with an indent of 3:
// members in insertion order, one value per line, empty arrays as "[]". Its text is written
// out in blocks as it is made. progress is told how far the writing is and asked whether to
// go on; once it says no, nothing more is made.
class GeoJSONText {
public:
    GeoJSONText(TextFileWriter& file, const MapItems& items, size_t markers, JSONProgress& progress)
        : m_file(file)
        , m_items(items)
        , m_markers(markers)
        , m_progress(progress)
    {
    }

    void Begin(const std::string& headerString)
    {
        m_text = "{\n";
        if (!headerString.empty())
            m_text += "   \"//\": " + headerString + ",\n";
        m_text += "   \"type\": \"FeatureCollection\",\n   \"features\": ";
    }

    // A MultiPoint feature of the group's lone positions, then a MultiLineString feature
    // of its lines, each when there is any.
    void Group(const JSONGroup& group)
    {
        if (!group.points.empty()) {
            NextFeature();
            MapList::MakeJSONMultiPointFeature(m_text, group.colour, [&](std::string& out) {
                out += "[\n";
                for (size_t i = 0; i < group.points.size() && GroupsGoOn(); ++i) {
                    out += i == 0 ? "" : ",\n";
                    out.append(CoordinateColumn, ' ');
                    MapList::MakeJSONPosition(out, m_items[group.points[i]], CoordinateColumn, m_aboveGround);
                    ++m_written;
                }
                out += '\n';
                out.append(InnerColumn, ' ');
                out += ']';
            });
        }
        if (!group.lines.empty() && !m_progress.Stopped()) {
            NextFeature();
            MapList::MakeJSONMultiLineFeature(m_text, group.colour, [&](std::string& out) {
                out += "[\n";
                for (size_t i = 0; i < group.lines.size() && GroupsGoOn(); ++i) {
                    out += i == 0 ? "" : ",\n";
                    out.append(CoordinateColumn, ' ');
                    Line(group.lines[i]);
                    Flush(false);
                }
                out += '\n';
                out.append(InnerColumn, ' ');
                out += ']';
            });
        }
        Flush(false);
    }

    // A Point feature of the item with its own colour and label; ordinal counts the markers.
    void Marker(size_t ordinal, size_t index)
    {
        if (!m_progress.GoOn(JSONProgress::Markers, ordinal, m_markers))
            return;
        const MapPoint& item = m_items[index];
        NextFeature();
        MapList::MakeJSONPointFeature(m_text, item.colour, item, item.label, m_aboveGround);
        Flush(false);
    }

    void End()
    {
        m_text += m_features == 0 ? "[]\n}" : "\n   ]\n}";
        Flush(true);
    }

    bool AboveGround() const { return m_aboveGround; }

private:
    // Opens the features array before the first feature, else separates the next one.
    void NextFeature()
    {
        m_text += m_features++ == 0 ? "[\n" : ",\n";
        m_text.append(FeatureColumn, ' ');
    }

    // Whether to go on with the groups' features. Told the items written so far, not the
    // place of the next in the list: a group's lone points, written first, may stand after
    // its lines.
    bool GroupsGoOn() { return m_progress.GoOn(JSONProgress::Groups, m_written, m_items.size()); }

    // A line of a MultiLineString: its positions, those between two joined items about a
    // degree apart along the geodesic.
    void Line(const JSONLine& line)
    {
        if (line.ring) {
            // Circles drawn many times over (one per assignment without a position) have the
            // same ring: its text is made and its line ends translated once, and then written
            // as it stands.
            const std::string* known = m_rings.Find(m_items, line.first, line.last + 1);
            // The cache matches positions only: whether their altitudes are above ground is
            // this ring's own.
            for (size_t i = line.first; known && i <= line.last && !m_aboveGround; ++i)
                m_aboveGround = m_items[i].altitude > -9999 && m_items[i].altitudeReference == AltitudeReference::Ground;
            if (!known) {
                const size_t start = m_text.size();
                LinePositions(line);
                known = &m_rings.Keep(m_items, line.first, line.last + 1, m_file.Translated(m_text.substr(start)));
                m_text.resize(start);
            }
            Flush(true);
            m_file.WriteRaw(*known);
            m_written += line.last + 1 - line.first;
            return;
        }
        LinePositions(line);
    }

    void LinePositions(const JSONLine& line)
    {
        m_text += "[\n";
        const MapPoint* previous = nullptr;
        // A line of a contour file may hold most of the map's items.
        for (size_t i = line.first; i <= line.last && GroupsGoOn(); ++i) {
            const MapPoint& item = m_items[i];
            if (previous)
                MapList::AddJSONGeodesicSegment(m_text, *previous, item, m_aboveGround);
            else {
                m_text.append(LinePositionColumn, ' ');
                MapList::MakeJSONPosition(m_text, item, LinePositionColumn, m_aboveGround);
            }
            previous = &item;
            ++m_written;
        }
        m_text += '\n';
        m_text.append(CoordinateColumn, ' ');
        m_text += ']';
    }

    // Writes the text gathered so far once it is large (or always, at the end).
    void Flush(bool always)
    {
        if (always || m_text.size() >= MapList::WriteBlockBytes) {
            m_file.WriteUTF8(m_text);
            m_text.clear();
        }
    }

    TextFileWriter& m_file;
    const MapItems& m_items;
    size_t m_markers;
    JSONProgress& m_progress;
    std::string m_text;
    size_t m_features = 0;
    size_t m_written = 0; // items written in the groups' features
    bool m_aboveGround = false;
    PositionTextCache m_rings;
};

} // namespace

void MapList::MakeJSONPosition(std::string& out, const MapPoint& item, size_t indent, bool& aboveGround)
{
    const bool withAltitude = item.altitude > -9999;
    if (withAltitude && item.altitudeReference == AltitudeReference::Ground)
        aboveGround = true;
    AppendPosition(out, item.longitude, item.latitude, withAltitude, item.altitude, indent);
}

void MapList::MakeJSONPointFeature(std::string& out, const wxColour& colour, const MapPoint& item,
                                   const wxString& label, bool& aboveGround)
{
    const auto position = [&](std::string& text) { MakeJSONPosition(text, item, InnerColumn, aboveGround); };
    if (label.empty()) {
        AppendFeature(out, "Point", ColourString(colour), position, nullptr, false);
        return;
    }
    const std::string quoted = JSONString(voJSON::ToUTF8(label));
    AppendFeature(out, "Point", ColourString(colour), position, &quoted, false);
}

void MapList::MakeJSONMultiPointFeature(std::string& out, const wxColour& colour,
                                        const std::function<void(std::string& out)>& coordinates)
{
    AppendFeature(out, "MultiPoint", ColourString(colour), coordinates, nullptr, false);
}

void MapList::MakeJSONMultiLineFeature(std::string& out, const wxColour& colour,
                                       const std::function<void(std::string& out)>& coordinates)
{
    AppendFeature(out, "MultiLineString", ColourString(colour), coordinates, nullptr, true);
}

void MapList::AddJSONGeodesicSegment(std::string& run, const MapPoint& start, const MapPoint& end,
                                     bool& aboveGround)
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
            run += ",\n";
            run.append(LinePositionColumn, ' ');
            AppendPosition(run, longitude, latitude, heights,
                           heights ? start.altitude + (end.altitude - start.altitude) * i / steps : 0.0,
                           LinePositionColumn);
        }
    }
    run += ",\n";
    run.append(LinePositionColumn, ' ');
    MakeJSONPosition(run, end, LinePositionColumn, aboveGround);
}

bool MapList::SaveGeoJSON(const MapItems& items, const wxString& path, const wxString& header,
                          const MapWriteProgress& progress)
{
    if (!CanSave(items, path, "Found no data to save!"))
        return false;
    JSONProgress told(progress, items.size());
    JSONPlan plan;
    if (!PlanGeoJSON(items, told, plan))
        return false;

    // Every text is made JSON before the file is opened, so one that cannot be written (not
    // UTF-8) leaves an existing file untouched.
    std::string headerString;
    bool textsOk = true;
    if (!header.empty()) {
        wxString comment = header;
        comment.Replace("//", "");
        textsOk = voJSON::QuoteString(voJSON::ToUTF8(comment), headerString);
    }
    std::string label;
    for (size_t i = 0; textsOk && i < plan.markers.size(); ++i) {
        if (!told.GoOn(JSONProgress::Labels, i, plan.markers.size()))
            return false;
        textsOk = voJSON::QuoteString(voJSON::ToUTF8(items[plan.markers[i]].label), label);
    }

    bool aboveGround = false;
    // No byte-order mark: GIS tools and strict JSON readers refuse a GeoJSON file with one.
    const bool saved = textsOk && voJSON::SaveJSONTextToFile(wxFileName(path), false, [&](TextFileWriter& file) {
        GeoJSONText out(file, items, plan.markers.size(), told);
        out.Begin(headerString);
        for (size_t i = 0; i < plan.groups.size() && !told.Stopped(); ++i)
            out.Group(plan.groups[i]);
        for (size_t i = 0; i < plan.markers.size() && !told.Stopped(); ++i)
            out.Marker(i, plan.markers[i]);
        aboveGround = out.AboveGround();
        if (told.Stopped())
            return false;
        out.End();
        return true;
    });
    if (told.Stopped())
        return false;
    if (!saved)
        LogJSONError("Failed to save GeoJSON output file.");
    if (aboveGround)
        wxLogWarning("%s", "Warning: GeoJSON cannot differentiate altitude above sea level (AMSL) versus altitude "
                           "above ground.\nApp assumes GeoJSON values are all AMSL, but data contains some altitudes "
                           "reference to ground.\nConsider saving as maplist or kml file instead.");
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
