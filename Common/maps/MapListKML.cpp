// KML reading and writing of MapList.
#include "maps/MapList.h"

#include "base/Maths.h"
#include "base/NumberText.h"
#include "maps/MapXML.h"
#include "maps/PositionTextCache.h"
#include "base/TextFileWriter.h"
#include "base/vowxFileCommon.h"

#include <wx/log.h>

#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Deeper Document, Folder or Polygon nesting is refused: real files nest a few levels,
// and each level costs a stack frame of the reader.
constexpr int MaxKMLNesting = 100;

// The message goes in as an argument to "%s", so a percent sign in a path or element name is
// printed as it stands and never read as a format directive.
void LogKMLError(const wxString& message)
{
    wxLogError("%s", message);
}

// Appends "lon,lat,alt\n" of an item, each with six decimals; 0 for an item without
// altitude.
void AppendCoordinates(std::string& text, const MapPoint& item)
{
    AppendDecimalsUTF8(text, item.longitude, 6);
    text += ',';
    AppendDecimalsUTF8(text, item.latitude, 6);
    text += ',';
    // Any altitude at or below -9999 counts as none and is written as 0, so every tuple keeps
    // three fields; for example longitude 8.5, latitude 47.25 and no altitude give
    // "8.500000,47.250000,0.000000".
    AppendDecimalsUTF8(text, item.altitude > -9999 ? item.altitude : 0.0, 6);
    text += '\n';
}

// The header as the text of an XML comment. Besides the "//" and "-->" of the header
// itself, every "--" is opened up and a trailing "-" set apart: XML forbids both inside a
// comment, and GIS tools refuse such a file.
std::string CommentText(const wxString& header)
{
    wxString text = header;
    // Removing these first keeps the header's own comment markers out of the comment that is
    // written.
    text.Replace("//", "");
    text.Replace("-->", "");
    if (text.empty())
        return std::string();
    // Replace returns how many it changed, so the loop runs until no "--" is left; one pass is not
    // always enough: "---" becomes "- --" and only a second pass gives "- - -".
    while (text.Replace("--", "- -") > 0) {
    }
    // A trailing "-" would touch the closing "-->" and form "--->", which again holds "--".
    if (text.EndsWith("-"))
        text += " ";
    return MapXML::ToXMLText(text);
}

// Gathers what the XML library writes into a text.
class TextXMLWriter : public pugi::xml_writer {
public:
    explicit TextXMLWriter(std::string& text)
        : m_text(text)
    {
    }
    // Appends each chunk as it comes, so the text holds the library's output in order with no
    // separators added.
    void write(const void* data, size_t size) override { m_text.append(static_cast<const char*>(data), size); }

private:
    // A reference to the caller's text, which must outlive the writer.
    std::string& m_text;
};

// Appends element text as the XML library writes it: "&", "<" and ">" escaped, the
// control characters it escapes (all below 32 but tab, line feed and carriage return) as
// character references.
void AppendXMLText(std::string& out, std::string_view text)
{
    for (const char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (byte < 32 && c != '\t' && c != '\n' && c != '\r') {
            // Bytes below 32 always fit in two decimal digits: byte 7 becomes "&#07;" and byte 27
            // becomes "&#27;".
            out += "&#";
            out += static_cast<char>('0' + byte / 10);
            out += static_cast<char>('0' + byte % 10);
            out += ';';
        }
        else
            out += c;
    }
}

// The KML document written as it is made, placemark by placemark, with the bytes the XML
// library gives a whole document of these elements (default layout: tab indents, LF).
class KMLText {
public:
    explicit KMLText(TextFileWriter& file)
        : m_file(file)
    {
    }

    // The declaration, the comment (when not empty), and the elements down to the folder.
    void Begin(const std::string& comment)
    {
        // Written by hand, with no encoding attribute, so that what follows can be built one piece
        // at a time.
        m_text = "<?xml version=\"1.0\"?>\n";
        if (!comment.empty()) {
            // Only the comment goes through the XML library, in a throwaway document, so its
            // layout and escaping match what the library writes for a whole document.
            pugi::xml_document document;
            document.append_child(pugi::node_comment).set_value(comment.c_str());
            TextXMLWriter writer(m_text);
            document.first_child().print(writer, "\t", pugi::format_default, pugi::encoding_utf8);
        }
        // Root and Document are opened by hand with the indents the default layout gives them
        // (none and one tab); placemarks go two levels deeper, inside the folder.
        m_text += "<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n\t<Document>\n";
    }

    // A placemark of the item (its label, colour and altitude mode), a line or a point
    // with these coordinates.
    void Placemark(const MapPoint& item, bool line, const std::string& coordinates)
    {
        // The folder is opened at the first placemark; if no placemark ever comes, End writes an
        // empty "<Folder />" instead.
        if (!m_folderOpen) {
            m_text += "\t\t<Folder>\n";
            m_folderOpen = true;
        }
        MapList::SaveKMLPlacemark(m_text, item, line, coordinates);
        // Once the buffer reaches WriteBlockBytes it goes to the file, so memory stays near one
        // block plus one placemark, however large the map.
        if (m_text.size() >= MapList::WriteBlockBytes)
            Flush();
    }

    // Closes the folder (an empty one is a single tag), the document and the root.
    void End()
    {
        // Must come after every Placemark call; it also flushes the rest of the buffer, so nothing
        // is written after it.
        m_text += m_folderOpen ? "\t\t</Folder>\n" : "\t\t<Folder />\n";
        m_text += "\t</Document>\n</kml>\n";
        Flush();
    }

private:
    void Flush()
    {
        // Write errors are not checked here; SaveKML checks the file's state between items and
        // checks Close.
        m_file.WriteRaw(m_text);
        m_text.clear();
    }

    TextFileWriter& m_file;
    std::string m_text;
    // Set by the first placemark; End uses it to choose between a closing tag and an empty folder.
    bool m_folderOpen = false;
};

} // namespace

bool MapList::LoadKML(const wxString& path, bool append)
{
    // The style list is cleared for every file, so style ids of an earlier file never resolve in
    // an appended one.
    ResetReaderState();
    m_kmlStyles.Clear();
    // With append the items already loaded stay, and the file's items follow them.
    if (!append)
        Clear();
    m_fileName = path;

    pugi::xml_document document;
    if (!MapXML::LoadDocumentUnprefixed(path, "KML", "kml", document))
        return false;
    // The counters are per file, so each warning below counts only what this file left out.
    m_kmlDepth = 0;
    m_kmlSkippedStyles = 0;
    m_kmlEmptyGeometries = 0;
    m_kmlNestedPlacemarks = 0;
    bool ok = true;
    // Walks the children of the root element; the first feature that fails stops the walk, and the
    // file as a whole is refused.
    for (pugi::xml_node child = document.first_child().first_child(); child && ok; child = child.next_sibling())
        ok = LoadKMLFeature(child);
    // What was left out is told once per file, so nothing is dropped silently.
    MapXML::WarnLeftOut(m_kmlSkippedStyles, "%i style had no id and was skipped: nothing can refer to it.",
                        "%i styles had no id and were skipped: nothing can refer to them.", path);
    MapXML::WarnLeftOut(m_kmlEmptyGeometries, "%i geometry had empty coordinates and was left out.",
                        "%i geometries had empty coordinates and were left out.", path);
    MapXML::WarnLeftOut(m_kmlNestedPlacemarks, "%i Placemark stood inside a MultiGeometry and was left out.",
                        "%i Placemarks stood inside a MultiGeometry and were left out.", path);
    // The left-out warnings come before this error, so their counts show even for a file that
    // fails.
    if (!ok) {
        LogKMLError(wxString::Format("Error in KML file:\n%s", path));
        return false;
    }
    return true;
}

bool MapList::EnterKMLLevel(const pugi::xml_node& element)
{
    // The depth is raised even when the limit is passed, so each caller's decrement keeps it
    // balanced. With the limit of 100, the 100th nested level is accepted and the 101st fails.
    if (++m_kmlDepth <= MaxKMLNesting)
        return true;
    LogKMLError(wxString::Format("KML elements nested more than %i levels deep, at char # %lld.", MaxKMLNesting,
                                 MapXML::Offset(element)));
    return false;
}

bool MapList::LoadKMLFeature(const pugi::xml_node& element)
{
    if (MapXML::Named(element, "Placemark"))
        return LoadKMLPlacemark(element);
    if (MapXML::Named(element, "Document") || MapXML::Named(element, "Folder")) {
        // An empty Document or Folder fails the file; the only message is the general error that
        // LoadKML logs.
        if (!element.first_child())
            return false;
        bool ok = EnterKMLLevel(element);
        for (pugi::xml_node child = element.first_child(); child && ok; child = child.next_sibling())
            ok = LoadKMLFeature(child);
        // Lowered whether or not the level was entered, to match the raise in EnterKMLLevel.
        --m_kmlDepth;
        return ok;
    }
    if (MapXML::Named(element, "Style")) {
        // A shared style without an id is one nothing can refer to (a stray inline style):
        // it is skipped, not the whole file.
        if (*element.attribute("id").value() == '\0') {
            ++m_kmlSkippedStyles;
            return true;
        }
        wxString id;
        // The style's colours are kept under its id; the id returned through the argument is not
        // needed here.
        return LoadKMLStyle(element, id);
    }
    if (MapXML::Named(element, "StyleMap"))
        return LoadKMLStyleMap(element);
    // Any other element, such as a name or description at document level, is passed over without
    // error.
    return true;
}

bool MapList::LoadKMLPlacemark(const pugi::xml_node& element)
{
    // The break and the resets keep the previous placemark's line, colours and altitude mode from
    // running into this one.
    AddBreak();
    SetKMLAltitudeMode(wxString());
    m_kmlFeatureName.clear();
    m_lineColour = m_defaultColour;
    m_labelColour = m_defaultColour;
    m_polygonColour = m_defaultColour;
    m_altitudeReference = AltitudeReference::SeaLevel;
    m_currentKind = MapPointKind::Labelled;
    // -9999 means no ELEVATION value has been read; LoadKMLExtendedData may set one before the
    // geometry.
    m_kmlPendingElevation = -9999;

    // Document order: a name or style after a geometry does not reach its items.
    bool ok = true;
    for (pugi::xml_node child = element.first_child(); child && ok; child = child.next_sibling()) {
        if (MapXML::Named(child, "ExtendedData")) {
            ok = LoadKMLExtendedData(child);
        }
        else if (MapXML::Named(child, "name")) {
            const wxString text = MapXML::Text(child);
            if (!text.empty())
                m_kmlFeatureName = CleanKMLText(text);
        }
        else if (MapXML::Named(child, "styleUrl")) {
            wxString id;
            // A referenced style overwrites all three current colours, which every later geometry
            // of this placemark takes.
            ok = ApplyKMLStyle(child, id);
        }
        else if (MapXML::Named(child, "Style")) {
            wxString id;
            // An inline style changes the current colours directly, as a referenced one does, and
            // is also stored when it has an id.
            ok = LoadKMLStyle(child, id);
        }
        else if (MapXML::Named(child, "StyleMap")) {
            ok = LoadKMLStyleMap(child);
        }
        else if (MapXML::Named(child, "Point") || MapXML::Named(child, "LineString") || MapXML::Named(child, "LinearRing")) {
            // False here makes LoadKMLGeometry reset the altitude mode before applying the
            // geometry's own.
            ok = LoadKMLGeometry(child, false);
        }
        else if (MapXML::Named(child, "Polygon")) {
            ok = LoadKMLPolygon(child);
        }
        else if (MapXML::Named(child, "MultiGeometry")) {
            // Each child goes through LoadKMLGeometry, which also takes a nested Polygon; any
            // other unknown element fails the file.
            for (pugi::xml_node geometry = child.first_child(); geometry && ok; geometry = geometry.next_sibling()) {
                // A feature where a geometry belongs: left out, not the whole file.
                if (MapXML::Named(geometry, "Placemark"))
                    ++m_kmlNestedPlacemarks;
                else
                    ok = LoadKMLGeometry(geometry, false);
            }
        }
        else if (MapXML::Named(child, "gx:Track")) {
            ok = LoadKMLTrack(child, false);
        }
        else if (MapXML::Named(child, "gx:MultiTrack")) {
            // The mode is set here, but each LoadKMLTrack call sets it again from its own track's
            // altitudeMode.
            SetKMLAltitudeMode(MapXML::Text(child.child("altitudeMode")));
            const wxString interpolate = MapXML::Text(child.child("gx:interpolate"));
            // Joined when gx:interpolate starts with anything but '0': "1" joins the tracks into
            // one line, while "0" or an absent element keeps each track separate.
            const bool joined = !interpolate.empty() && interpolate[0] != '0';
            for (pugi::xml_node track = child.child("gx:Track"); track && ok; track = track.next_sibling("gx:Track"))
                ok = LoadKMLTrack(track, joined);
        }
    }
    return ok;
}

void MapList::SetKMLAltitudeMode(const wxString& text)
{
    // The defaults, which also cover empty text and clampToGround: sea level, with altitudes
    // clamped. "absolute" keeps sea level without clamping, and "relativeToGround" measures from
    // the ground without clamping.
    m_altitudeReference = AltitudeReference::SeaLevel;
    m_kmlClampToGround = true;
    if (text.Contains("relativeToGround")) {
        m_altitudeReference = AltitudeReference::Ground;
        m_kmlClampToGround = false;
    }
    else if (text.Contains("absolute")) {
        m_kmlClampToGround = false;
    }
}

bool MapList::ApplyKMLStyle(const pugi::xml_node& styleUrl, wxString& id)
{
    wxString url = MapXML::Text(styleUrl);
    // Both ends are trimmed, so "  #red " gives the id "red".
    url.Trim(true).Trim(false);
    id.clear();
    // Only local references, "#id", are looked up; any other URL is passed over with an empty id,
    // which LoadKMLStyleMap refuses.
    if (!url.StartsWith("#"))
        return true;
    id = url.Mid(1);
    if (id.empty())
        return true;
    KMLStyle style;
    switch (m_kmlStyles.FindStyle(id, style)) {
    case KMLStyleList::FindResult::Found:
        m_labelColour = style.labelColour;
        m_lineColour = style.lineColour;
        m_polygonColour = style.polygonColour;
        return true;
    case KMLStyleList::FindResult::Missing:
        // A reference to a style that is not known leaves the colours as they are and is not an
        // error.
        return true;
    // A loop is the only lookup result that fails the file.
    case KMLStyleList::FindResult::Loop:
        break;
    }
    LogKMLError(wxString::Format("KML StyleMap targets of style %s lead back to each other, at char # %lld.", id,
                                 MapXML::Offset(styleUrl)));
    return false;
}

bool MapList::LoadKMLStyle(const pugi::xml_node& element, wxString& id)
{
    // A missing id attribute gives an empty id: the colours are still applied, but nothing is
    // stored.
    id = MapXML::ToWx(element.attribute("id").value());
    bool ok = true;
    for (pugi::xml_node child = element.first_child(); child && ok; child = child.next_sibling()) {
        if (MapXML::Named(child, "LineStyle"))
            ok = DecodeKMLColorElement(child, m_lineColour);
        else if (MapXML::Named(child, "LabelStyle"))
            ok = DecodeKMLColorElement(child, m_labelColour);
        else if (MapXML::Named(child, "PolyStyle"))
            ok = DecodeKMLColorElement(child, m_polygonColour);
    }
    if (!ok) {
        id.clear();
        return false;
    }
    if (!id.empty())
        m_kmlStyles.AddStyle(KMLStyle{id, wxString(), m_lineColour, m_labelColour, m_polygonColour});
    return true;
}

bool MapList::DecodeKMLColorElement(const pugi::xml_node& element, wxColour& colour)
{
    // Reset first, so a sub-style with no color element yields the default colour and not the
    // previous one.
    colour = m_defaultColour;
    const pugi::xml_node color = element.child("color");
    if (!color)
        return true;
    wxString text = MapXML::Text(color);
    text.Trim(true).Trim(false);
    if (text.empty()) {
        LogKMLError(
            wxString::Format("Invalid KML Style Color element. at char #: %lld", MapXML::Offset(element)));
        return false;
    }
    // KML orders the bytes alpha, blue, green, red, so "ff0000ff" reads as alpha ff, blue 00,
    // green 00 and red ff: an opaque red.
    const int alpha = voFileCommon::PopHexByte(text);
    const int blue = voFileCommon::PopHexByte(text);
    const int green = voFileCommon::PopHexByte(text);
    const int red = voFileCommon::PopHexByte(text);
    colour = wxColour(static_cast<unsigned char>(red), static_cast<unsigned char>(green),
                      static_cast<unsigned char>(blue), static_cast<unsigned char>(alpha));
    return true;
}

bool MapList::LoadKMLStyleMap(const pugi::xml_node& element)
{
    const wxString id = MapXML::ToWx(element.attribute("id").value());
    if (id.empty()) {
        LogKMLError(wxString::Format("KML StyleMap missing id, at char #: %lld", MapXML::Offset(element)));
        return false;
    }
    // Only the pair whose key is "normal" is used; its key must come before its styleUrl inside
    // the pair.
    for (pugi::xml_node pair = element.child("Pair"); pair; pair = pair.next_sibling("Pair")) {
        bool normal = false;
        for (pugi::xml_node child = pair.first_child(); child; child = child.next_sibling()) {
            if (MapXML::Named(child, "key")) {
                normal = std::strcmp(child.text().get(), "normal") == 0;
            }
            else if (MapXML::Named(child, "styleUrl") && normal) {
                wxString target;
                // Resolving the target also copies its colours into the current ones, and these
                // are stored under the map's id.
                if (!ApplyKMLStyle(child, target))
                    return false;
                if (target.empty()) {
                    LogKMLError(wxString::Format("Invalid KML styleUrl, at char #: %lld", MapXML::Offset(pair)));
                    return false;
                }
                m_kmlStyles.AddStyle(KMLStyle{id, target, m_lineColour, m_labelColour, m_polygonColour});
                // Cleared after use, so a second styleUrl in the same pair is ignored.
                normal = false;
            }
        }
    }
    return true;
}

bool MapList::LoadKMLExtendedData(const pugi::xml_node& element)
{
    m_kmlPendingElevation = -9999;
    for (pugi::xml_node data = element.child("Data"); data; data = data.next_sibling("Data")) {
        // The name is compared without regard to case, so "elevation" counts as well.
        if (!MapXML::ToWx(data.attribute("name").value()).IsSameAs("ELEVATION", false))
            continue;
        const char* value = data.child("value").text().get();
        // Only the first ELEVATION entry is read: the loop stops after it even when its value is
        // empty or not finite, and then no elevation is kept.
        if (*value != '\0') {
            const double elevation = MapXML::LeadingNumber(value);
            if (std::isfinite(elevation))
                m_kmlPendingElevation = elevation;
        }
        break;
    }
    return true;
}

bool MapList::LoadKMLGeometry(const pugi::xml_node& element, bool inPolygon)
{
    AddBreak();
    // The rings of a polygon keep the polygon's altitude mode unless they give their own.
    if (!inPolygon)
        SetKMLAltitudeMode(wxString());
    int type = 0;
    if (MapXML::Named(element, "Polygon"))
        return LoadKMLPolygon(element);
    if (MapXML::Named(element, "Point")) {
        m_currentKind = MapPointKind::Labelled;
        type = 1;
    }
    else if (MapXML::Named(element, "LineString")) {
        m_currentKind = MapPointKind::Vertex;
        type = 2;
    }
    else if (MapXML::Named(element, "LinearRing")) {
        m_currentKind = MapPointKind::Vertex;
        type = 3;
    }
    else {
        LogKMLError(wxString::Format("Unrecognised KML Geometry type %s, at char # %lld", MapXML::ToWx(element.name()),
                                     MapXML::Offset(element)));
        return false;
    }
    const pugi::xml_node altitudeMode = element.child("altitudeMode");
    if (altitudeMode)
        SetKMLAltitudeMode(MapXML::Text(altitudeMode));
    const pugi::xml_node coordinates = element.child("coordinates");
    // A geometry without a coordinates element is accepted and adds nothing.
    return coordinates ? LoadKMLCoordinates(coordinates, type) : true;
}

bool MapList::LoadKMLPolygon(const pugi::xml_node& element)
{
    AddBreak();
    SetKMLAltitudeMode(wxString());
    // A polygon counts as a level because its rings call back into LoadKMLGeometry.
    bool ok = EnterKMLLevel(element);
    for (pugi::xml_node child = element.first_child(); child && ok; child = child.next_sibling()) {
        if (MapXML::Named(child, "altitudeMode")) {
            // Taken in document order: an altitudeMode after a boundary does not reach that
            // boundary's rings.
            SetKMLAltitudeMode(MapXML::Text(child));
        }
        else if (MapXML::Named(child, "outerBoundaryIs") || MapXML::Named(child, "innerBoundaryIs")) {
            for (pugi::xml_node ring = child.first_child(); ring && ok; ring = ring.next_sibling())
                ok = LoadKMLGeometry(ring, true);
        }
    }
    --m_kmlDepth;
    return ok;
}

bool MapList::LoadKMLCoordinates(const pugi::xml_node& element, int type)
{
    AddBreak();
    MapPoint item;
    item.label = m_kmlFeatureName;
    item.altitudeReference = m_altitudeReference;
    item.kind = m_currentKind;
    // Type 1 (Point) takes the label colour, type 3 (LinearRing) the polygon colour, and type 2
    // (LineString) the line colour.
    item.colour = type == 1 ? m_labelColour : type == 3 ? m_polygonColour : m_lineColour;

    std::string text = element.text().get();
    // Line feeds become blanks, so tuples on separate lines split like tuples separated by spaces.
    for (char& c : text) {
        if (c == '\n')
            c = ' ';
    }
    const size_t first = text.find_first_not_of(" \t,");
    const size_t last = text.find_last_not_of(" \t,");
    // Leading and trailing blanks, tabs and commas are trimmed; text made only of these becomes
    // empty and is counted as an empty geometry.
    text = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);

    if (type < 1 || type > 3) {
        LogKMLError(wxString::Format("Invalid KML coordinates type %i. at char # %lld.", type, MapXML::Offset(element)));
        return false;
    }
    // An empty geometry is left out (and counted), not the file.
    if (text.empty()) {
        ++m_kmlEmptyGeometries;
        return true;
    }

    // The index of the first point of this geometry, used later to close a ring.
    const size_t firstItem = size();
    size_t tuples = 0;
    const char* p = text.c_str();
    const char* const end = p + text.size();
    bool valid = true;
    // For example "8.5,47.2,400 8.6,47.3" gives two points: the first reads an altitude after its
    // second comma, and the second ends the text after its latitude, so its altitude stays -9999.
    while (*p != '\0') {
        item.altitude = -9999;
        p = MapXML::LeadingNumber(p, end, item.longitude);
        // A tuple with only a longitude is refused; the character after the longitude is skipped,
        // whatever it is.
        if (*p == '\0') {
            valid = false;
            break;
        }
        ++p;
        p = MapXML::LeadingNumber(p, end, item.latitude);
        const char c = *p;
        if (c == ',') {
            ++p;
            p = MapXML::LeadingNumber(p, end, item.altitude);
            if (*p != '\0')
                ++p;
        }
        else if (c == ' ' || c == '\t' || c == '\r') {
            // Tuples are separated by white space; a tab is as good as a blank.
            ++p;
        }
        else if (c != '\0') {
            valid = false;
            break;
        }
        // In clamped mode, a tuple that does not end the text takes the placemark's ELEVATION as
        // its altitude, or none, in place of any altitude it gave.
        if (c != '\0' && m_kmlClampToGround)
            item.altitude = m_kmlPendingElevation > -9999 ? m_kmlPendingElevation : -9999;
        // A number too large for a double, or a latitude beyond the pole, is no coordinate.
        if (!IsUsablePosition(item.latitude, item.longitude, item.altitude)) {
            valid = false;
            break;
        }
        AddPoint(item);
        // Only the first point of a geometry carries the placemark's name.
        item.label.clear();
        ++tuples;
        // A Point keeps its first tuple and ignores any more.
        if (type == 1)
            break;
    }
    if (!valid) {
        LogKMLError(wxString::Format("Invalid KML coordinates format from char # %lld.", MapXML::Offset(element)));
        return false;
    }
    // A ring whose last point differs from its first gets a closing copy of the first point,
    // without its label: four open points become five.
    if (type == 3 && tuples > 1) {
        const MapPoint start = (*this)[firstItem];
        if (back().latitude != start.latitude || back().longitude != start.longitude) {
            MapPoint closing = start;
            closing.label.clear();
            closing.colour = m_polygonColour;
            AddPoint(closing);
        }
    }
    AddBreak();
    return true;
}

bool MapList::LoadKMLTrack(const pugi::xml_node& element, bool joined)
{
    if (!joined)
        AddBreak();
    SetKMLAltitudeMode(MapXML::Text(element.child("altitudeMode")));

    // Each when text becomes the label of the coordinate at the same position, so the two lists
    // must have the same length.
    std::vector<wxString> whens;
    for (pugi::xml_node when = element.child("when"); when; when = when.next_sibling("when"))
        whens.push_back(MapXML::Text(when));
    if (whens.empty()) {
        LogKMLError(wxString::Format("No valid <when> elements in <gx:track>, at char # %lld", MapXML::Offset(element)));
        return false;
    }

    MapPoint item;
    item.kind = MapPointKind::Vertex;
    item.colour = m_lineColour;
    item.altitudeReference = m_altitudeReference;
    size_t count = 0;
    for (pugi::xml_node coord = element.child("gx:coord"); coord; coord = coord.next_sibling("gx:coord")) {
        if (count >= whens.size()) {
            LogKMLError(wxString::Format("Number of <gx:coord> elements exceeds number of <when> elements, at char # %lld",
                                         MapXML::Offset(element)));
            return false;
        }
        const char* p = coord.text().get();
        const char* const end = p + std::strlen(p);
        double* const values[3] = {&item.longitude, &item.latitude, &item.altitude};
        // The three numbers are read in the order longitude, latitude, altitude, and the one
        // character after each is skipped, as in "8.5 47.2 400".
        for (double* value : values) {
            p = MapXML::LeadingNumber(p, end, *value);
            if (*p != '\0')
                ++p;
        }
        if (!IsUsablePosition(item.latitude, item.longitude, item.altitude)) {
            LogKMLError(wxString::Format("Invalid KML coordinates format from char # %lld.", MapXML::Offset(coord)));
            return false;
        }
        item.label = whens[count++];
        AddPoint(item);
    }
    if (count < whens.size()) {
        LogKMLError(wxString::Format("Number of <when> elements exceeds number of <gx:coord> elements, at char # %lld",
                                     MapXML::Offset(element)));
        return false;
    }
    // Joined tracks get no breaks of their own, so the tracks of a multitrack run on as one line.
    if (!joined)
        AddBreak();
    return true;
}

wxString MapList::CleanKMLText(const wxString& text)
{
    wxString clean = text;
    const size_t cdata = clean.find("<![CDATA[");
    if (cdata != wxString::npos) {
        // 9 is the length of "<![CDATA["; any text before the marker is dropped as well.
        clean.erase(0, cdata + 9);
        voFileCommon::TrimLeft(clean, " \t\n,");
        if (!clean.empty()) {
            const size_t end = clean.find("]]>");
            if (end != wxString::npos)
                clean.erase(end);
            // Markup is stripped only from text that came inside CDATA.
            voFileCommon::StripMarkup(clean);
        }
    }
    clean.Replace("\n", " ");
    // After line feeds become blanks, the ends are trimmed of blanks, tabs and commas.
    voFileCommon::TrimLeft(clean, " \t,");
    voFileCommon::TrimRight(clean, " \t,");
    return clean;
}

wxString MapList::EncodeKMLColor(const wxColour& colour)
{
    // A colour that is not valid is written as a fixed value, so the element is never empty.
    if (!colour.IsOk())
        return "ff000000";
    // Not the toolkit's formatter: it hands its text over in a destructor, where running
    // out of memory part-way through a save ends the program.
    return CFormat("%02x%02x%02x%02x", colour.Alpha(), colour.Blue(), colour.Green(), colour.Red());
}

void MapList::SaveKMLPlacemark(std::string& out, const MapPoint& item, bool line, std::string_view coordinates)
{
    out += "\t\t\t<Placemark>\n";
    const bool labelled = !item.label.empty();
    if (labelled) {
        out += "\t\t\t\t<name>";
        // Converted for XML and then escaped, giving the bytes the XML library would write for
        // this text.
        AppendXMLText(out, MapXML::ToXMLText(item.label));
        out += "</name>\n";
    }
    // One colour serves both LabelStyle and LineStyle; an unlabelled point gets an empty Style
    // element.
    if (labelled || line) {
        const std::string colour = EncodeKMLColor(item.colour).utf8_string();
        out += "\t\t\t\t<Style>\n";
        if (labelled) {
            out += "\t\t\t\t\t<LabelStyle>\n\t\t\t\t\t\t<color>";
            out += colour;
            out += "</color>\n\t\t\t\t\t\t<colorMode>normal</colorMode>\n\t\t\t\t\t\t<scale>2</scale>\n"
                   "\t\t\t\t\t</LabelStyle>\n";
        }
        if (line) {
            out += "\t\t\t\t\t<LineStyle>\n\t\t\t\t\t\t<color>";
            out += colour;
            out += "</color>\n\t\t\t\t\t\t<width>2</width>\n\t\t\t\t\t</LineStyle>\n";
        }
        out += "\t\t\t\t</Style>\n";
    }
    else
        out += "\t\t\t\t<Style />\n";
    out += line ? "\t\t\t\t<LineString>\n\t\t\t\t\t<tessellate>1</tessellate>\n" : "\t\t\t\t<Point>\n";
    // The modes are those SetKMLAltitudeMode reads back: no altitude becomes clampToGround, so
    // reading the file again gives sea level with clamping.
    if (item.altitude <= -9999)
        out += "\t\t\t\t\t<altitudeMode>clampToGround</altitudeMode>\n";
    else if (item.altitudeReference == AltitudeReference::SeaLevel)
        out += "\t\t\t\t\t<altitudeMode>absolute</altitudeMode>\n";
    else if (item.altitudeReference == AltitudeReference::Ground)
        out += "\t\t\t\t\t<altitudeMode>relativeToGround</altitudeMode>\n";
    else
        out += "\t\t\t\t\t<altitudeMode />\n";
    // Numbers, commas and line feeds: nothing to escape.
    out += "\t\t\t\t\t<coordinates>";
    out += coordinates;
    out += "</coordinates>\n";
    out += line ? "\t\t\t\t</LineString>\n" : "\t\t\t\t</Point>\n";
    out += "\t\t\t</Placemark>\n";
}

bool MapList::SaveKML(const MapItems& items, const wxString& path, const wxString& header,
                      const MapWriteProgress& progress)
{
    // CanSave decides on both the items and the path; when it refuses, no file is opened.
    if (!CanSave(items, path, "Found no data to save!  "))
        return false;
    TextFileWriter file;
    bool stopped = false;
    // Lines end with LF whatever the platform, as the fixed text already holds.
    const bool opened = file.Open(path, TextFileWriter::Mode::Create, false, TextFileWriter::LineEnds::LF);
    if (opened) {
        KMLText out(file);
        out.Begin(CommentText(header));
        const size_t count = items.size();
        // A vertex alone between breaks is no line: it is written as a point, as the
        // GeoJSON writer keeps it, rather than lost (a map of such vertices wrote an empty
        // folder).
        const auto alone = [&items, count](size_t i) {
            // For example, in Break, Vertex, Break the vertex has a break on both sides and is
            // written as a point.
            return (i == 0 || items[i - 1].kind == MapPointKind::Break) &&
                   (i + 1 == count || items[i + 1].kind == MapPointKind::Break);
        };
        // A circle's label (an assignment without a position) stands at its last perimeter
        // point, as in GeoJSON: its line has no place for it.
        const auto circleLabel = [&items, count](const MapPoint& item, size_t i) {
            return item.kind == MapPointKind::Circle && !item.label.empty() && i + 1 < count &&
                   items[i + 1].kind == MapPointKind::Break;
        };
        // One buffer serves every placemark; each use clears it first.
        std::string coordinates;
        for (size_t i = 0; i < count && file.IsOk() && !stopped; ++i) {
            // Both passes report against a total of twice the item count, so the progress runs
            // once through the first pass and once through the second.
            if (progress && i % ProgressItems == 0 && !progress(MapWriteStage::Writing, i, 2 * count)) {
                stopped = true;
                break;
            }
            const MapPoint& item = items[i];
            // Points are written in a first pass, before any line, so all point placemarks come
            // first in the folder.
            if (item.kind == MapPointKind::Labelled || (item.kind == MapPointKind::Vertex && alone(i)) ||
                circleLabel(item, i)) {
                coordinates.clear();
                AppendCoordinates(coordinates, item);
                out.Placemark(item, false, coordinates);
            }
        }

        // Each line's placemark is written once its coordinates are complete.
        const MapPoint* lineStart = nullptr;
        PositionTextCache circles;
        // A line's placemark takes its label, colour and altitude mode from the line's first
        // point.
        const auto finishLine = [&]() {
            if (lineStart)
                out.Placemark(*lineStart, true, coordinates);
            lineStart = nullptr;
        };
        size_t nextReport = 0;
        for (size_t i = 0; i < count && file.IsOk() && !stopped; ++i) {
            if (progress && ProgressDue(i, nextReport)) {
                if (!progress(MapWriteStage::Writing, count + i, 2 * count)) {
                    stopped = true;
                    break;
                }
            }
            const MapPoint& item = items[i];
            if (item.kind == MapPointKind::Break) {
                // A break ends the line being built; the next item may start a new one.
                finishLine();
                continue;
            }
            if (lineStart) {
                AppendCoordinates(coordinates, item);
                continue;
            }
            // An item followed directly by a break is no line; if it needed writing, the first
            // pass has done it.
            if (i + 1 >= count || items[i + 1].kind == MapPointKind::Break)
                continue;
            size_t start = i;
            // A circle's line starts at its first perimeter point, after the radius item and
            // the centre.
            if (item.kind == MapPointKind::Circle) {
                start = i + 2;
                if (start >= count || items[start].kind == MapPointKind::Break) {
                    // A circle with no perimeter points is passed over: the loop resumes at the
                    // break, or at the end.
                    i = start - 1;
                    continue;
                }
            }
            lineStart = &items[start];
            coordinates.clear();
            if (item.kind == MapPointKind::Circle) {
                // Circles drawn many times over (one per assignment without a position)
                // have the same perimeter: its text is made once.
                size_t end = start;
                while (end < count && items[end].kind != MapPointKind::Break)
                    ++end;
                const std::string* known = circles.Find(items, start, end);
                if (known)
                    coordinates = *known;
                else {
                    for (size_t j = start; j < end; ++j)
                        AppendCoordinates(coordinates, items[j]);
                    // The cache gets the perimeter text just built, so a later circle with the
                    // same points reuses it.
                    circles.Keep(items, start, end, coordinates);
                }
                // The loop resumes at the closing break, which then calls finishLine.
                i = end - 1;
                continue;
            }
            AppendCoordinates(coordinates, *lineStart);
            // Only the line's first coordinates are added here; the items that follow are appended
            // until a break.
            i = start;
        }
        if (!stopped) {
            // Items after the last break form a line that only this call writes.
            finishLine();
            out.End();
        }
    }
    if (!opened) {
        voFileCommon::OpenFailedMessage(path, file.ReportLines());
        return false;
    }
    if (stopped) {
        // A save that was stopped is discarded, and End is never written.
        file.Discard();
        return false;
    }
    // Errors during writing show when the file is closed, and are reported there.
    if (!file.Close()) {
        voFileCommon::FileWriteErrorMessage(path, file.ReportLines());
        return false;
    }
    return true;
}
