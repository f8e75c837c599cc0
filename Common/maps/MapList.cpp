#include "maps/MapList.h"

#include "base/Maths.h"
#include "base/NumberText.h"
#include "base/TextFileReader.h"
#include "base/TextFileWriter.h"
#include "base/vowxFileCommon.h"
#include "geo/AMGEntry.h"

#include <wx/filename.h>
#include <wx/log.h>

#include <algorithm>
#include <cmath>

namespace {

// What the readers strip from both ends of a line and between fields.
constexpr std::string_view Separators = " \t,";

std::string_view TrimLeft(std::string_view text, std::string_view characters = Separators)
{
    const size_t first = text.find_first_not_of(characters);
    return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

std::string_view TrimRight(std::string_view text)
{
    const size_t last = text.find_last_not_of(Separators);
    return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

std::string_view Trim(std::string_view text)
{
    return TrimRight(TrimLeft(text));
}

wxString FromUTF8(std::string_view text)
{
    return wxString::FromUTF8(text.data(), text.size());
}

// Bytes of the character that starts text (its UTF-8 lead byte and continuation bytes).
size_t FirstCharacterLength(std::string_view text)
{
    size_t length = 1;
    while (length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
        ++length;
    return length;
}

// The leading decimal number of rest, 0 when there is none; rest moves past the number,
// and one character further when skipOne is set and anything is left.
double PopNumber(std::string_view& rest, bool skipOne)
{
    double value = 0;
    const char* end = ParseDecimalPrefix(rest.data(), rest.data() + rest.size(), value);
    if (end)
        rest.remove_prefix(static_cast<size_t>(end - rest.data()));
    if (skipOne && !rest.empty())
        rest.remove_prefix(FirstCharacterLength(rest));
    return value;
}

// The leading integer of rest, 0 when there is none; rest moves past it and one more
// character when any is left (past the first character only, without digits), as
// voFileCommon::PopInteger does.
int PopInteger(std::string_view& rest)
{
    int value = 0;
    const char* end = ParseIntegerPrefix(rest.data(), rest.data() + rest.size(), value);
    if (end)
        rest.remove_prefix(static_cast<size_t>(end - rest.data()));
    if (!rest.empty())
        rest.remove_prefix(FirstCharacterLength(rest));
    return value;
}

// The optional altitude after the longitude (or northing): rest starts right after that
// number, and its first character is the field delimiter. When the next field is wholly a
// number, it is the altitude and rest moves past it; otherwise rest keeps the field in
// front. A field that starts with a double quote is a label when quoteIsLabel is set.
// storage holds rest's text when it had to be rebuilt.
bool PopAltitude(std::string_view& rest, bool quoteIsLabel, double& altitude, std::string& storage)
{
    if (rest.empty())
        return false;
    const std::string_view delimiter = rest.substr(0, FirstCharacterLength(rest));
    rest = TrimLeft(rest);
    if (rest.empty() || (quoteIsLabel && rest.front() == '"'))
        return false;
    if (delimiter.size() == 1) {
        const size_t end = rest.find(delimiter.front());
        const std::string_view field = rest.substr(0, end);
        // Without quotes the field is plain text up to the delimiter. When the field is
        // no number, rest already reads field + delimiter + the remainder (a delimiter
        // that is not found was trimmed, and is trimmed again from the label).
        if (field.find('"') == std::string_view::npos) {
            double value = 0;
            if (field.empty() || !ParseDecimal(field, value))
                return false;
            altitude = value;
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
            return true;
        }
    }
    // Quotes in the field, or a delimiter beyond ASCII: the CSV rules decide.
    wxString text = FromUTF8(rest);
    const wxString wideDelimiter = FromUTF8(delimiter);
    const wchar_t delimiterChar = wideDelimiter.wc_str()[0];
    const wxString field = voFileCommon::PopCSVField(text, delimiterChar);
    double value = 0;
    const bool found = !field.empty() && ParseDecimal(field, value);
    if (found)
        altitude = value;
    else
        text = field + wxString(delimiterChar) + text;
    const wxScopedCharBuffer utf8 = text.utf8_str();
    storage.assign(utf8.data(), utf8.length());
    rest = storage;
    return found;
}

bool IsBreak(const MapPoint& point)
{
    return point.kind == MapPointKind::Break;
}

// The text readers' error for a value out of range; what names the value.
void ValueOutOfRange(const char* what, std::string_view line)
{
    wxLogError("%s", wxString::Format("Invalid file format.\n\n%s value out of range.\n%s\nTerminating file load.\n",
                                      what, FromUTF8(line)));
}

// AMG eastings and northings a list may hold: the grid of every zone, with room for
// points of a neighbouring zone carried on in an extended one. Far beyond it the
// projection's series give no meaningful position.
constexpr double AMGMaxEastingM = 1000000;
constexpr double AMGMaxNorthingM = 10000000;

// The largest longitude (either sign) a map file's point may have, as the text formats read
// them back.
constexpr double MaxLongitudeDeg = 360;

// Half the equator of WGS84 (pi a), km.
constexpr double MaxCircleRadiusKm = 20037.5;

// The format a save to path writes, by its extension compared exactly.
enum class MapFileFormat {
    Text,
    KML,
    GeoJSON,
};

MapFileFormat FormatOf(const wxString& path)
{
    const wxString extension = voFileCommon::GetExtension(path);
    if (extension == "kml")
        return MapFileFormat::KML;
    if (extension == "json" || extension == "geojson")
        return MapFileFormat::GeoJSON;
    return MapFileFormat::Text;
}

// A label as one line of the file: each line break becomes a blank, so the file reads
// back as the same number of items.
wxString SingleLineLabel(const wxString& label)
{
    wxString text = label;
    text.Replace("\r\n", " ");
    text.Replace("\r", " ");
    text.Replace("\n", " ");
    return text;
}

} // namespace

MapList::MapList()
    : m_defaultColour(255, 255, 255) // palette entry 16
    , m_lineColour(m_defaultColour)
{
}

MapList::~MapList() = default;

void MapList::ResetReaderState()
{
    m_starHub.altitude = -9999;
    m_starHub.altitudeReference = AltitudeReference::SeaLevel;
    m_breakEachPoint = false;
    m_star = false;
    m_firstPoint = true;
    m_currentKind = MapPointKind::Labelled;
    m_altitudeReference = AltitudeReference::SeaLevel;
    m_circleRadiusKm = 0;
    m_lineColour = m_defaultColour;
}

bool MapList::LoadFile(const wxString& path, bool promptJoin, bool append)
{
    if (!wxFileName::FileExists(path)) {
        voFileCommon::FileNotFoundMessage(path);
        return false;
    }
    m_lineColour = m_defaultColour;
    // The format of every map file is decided here, by the exact extension.
    const wxString extension = voFileCommon::GetExtension(path);
    if (extension == "amg")
        return LoadAMG(path, promptJoin, append);
    if (extension == "gpx")
        return LoadGPX(path, append);
    if (extension == "kml")
        return LoadKML(path, append);
    if (extension == "osm")
        return LoadOSM(path, append);
    if (extension == "json" || extension == "geojson")
        return LoadGeoJSON(path, append);
    return LoadText(path, append, false);
}

bool MapList::LoadAMG(const wxString& path, [[maybe_unused]] bool promptJoin, bool append)
{
    return LoadText(path, append, true);
}

bool MapList::LoadText(const wxString& path, bool append, bool amg)
{
    ResetReaderState();
    if (amg)
        m_amgDatum = GridDatum::GDA94;
    if (!append)
        Clear();
    m_fileName = path;
    const size_t before = size();

    TextFileReader input;
    if (!input.Open(path)) {
        voFileCommon::OpenFailedMessage(path);
        return false;
    }
    bool stop = false;
    if (amg) {
        // A copy of each line: a point spread over lines reads further lines from input.
        std::string line;
        while (!stop && input.ReadLine(line))
            stop = AddFromAMGUTF8(line, input);
    }
    else {
        std::string_view line;
        while (!stop && input.ReadLine(line))
            stop = AddFromUTF8(line);
    }
    if (!stop && input.Failed()) {
        voFileCommon::FileReadErrorMessage(path);
        stop = true;
    }
    AddBreak();

    const bool added = std::any_of(begin() + static_cast<std::ptrdiff_t>(before), end(),
                                   [](const MapPoint& item) { return !IsBreak(item); });
    if (added && !stop)
        return true;
    if (append && before > 0)
        EraseRange(before, size() - 1);
    else
        Clear();
    return false;
}

bool MapList::AddFromString(const wxString& line, [[maybe_unused]] bool promptJoin)
{
    const wxScopedCharBuffer utf8 = line.utf8_str();
    return AddFromUTF8(std::string_view(utf8.data(), utf8.length()));
}

bool MapList::AddFromAMGString(const wxString& line, TextFileReader& input, [[maybe_unused]] bool promptJoin)
{
    const wxScopedCharBuffer utf8 = line.utf8_str();
    return AddFromAMGUTF8(std::string_view(utf8.data(), utf8.length()), input);
}

bool MapList::ApplyCommand(std::string_view line, bool& stop)
{
    stop = false;
    switch (line.front()) {
    case '/':
    case ';':
        return true;
    case 'C':
    case 'c': {
        wxString rest = FromUTF8(TrimLeft(line, " \t,Cc"));
        m_lineColour = voFileCommon::ColourFromText(rest);
        return true;
    }
    case 'R':
    case 'r': {
        std::string_view rest = TrimLeft(line, " \t,Rr");
        const double radiusKm = PopNumber(rest, false);
        // An overflowing radius made circles of NaN points; no circle on the earth is
        // wider than half the equator.
        if (!std::isfinite(radiusKm) || radiusKm > MaxCircleRadiusKm) {
            ValueOutOfRange("Circle radius", line);
            stop = true;
            return true;
        }
        m_circleRadiusKm = radiusKm;
        if (m_circleRadiusKm > 0) {
            m_currentKind = MapPointKind::Circle;
            m_breakEachPoint = false;
        }
        m_star = false;
        m_firstPoint = true;
        AddBreak();
        return true;
    }
    case 'H':
    case 'h':
        m_altitudeReference = AltitudeReference::Ground;
        AddBreak();
        return true;
    case 'A':
    case 'a':
        m_altitudeReference = AltitudeReference::SeaLevel;
        AddBreak();
        return true;
    case 'L':
    case 'l':
        m_currentKind = MapPointKind::Labelled;
        m_breakEachPoint = true;
        m_star = false;
        AddBreak();
        m_firstPoint = true;
        return true;
    case 'P':
    case 'p':
        m_currentKind = MapPointKind::Labelled;
        m_breakEachPoint = false;
        m_star = false;
        m_firstPoint = true;
        return true;
    case 'S':
    case 's':
        m_currentKind = MapPointKind::Labelled;
        m_breakEachPoint = false;
        m_star = true;
        AddBreak();
        m_firstPoint = true;
        return true;
    case 'W':
    case 'w':
        m_currentKind = MapPointKind::Vertex;
        m_breakEachPoint = false;
        m_star = false;
        m_firstPoint = true;
        return true;
    default:
        return false;
    }
}

bool MapList::AddFromUTF8(std::string_view line)
{
    line = Trim(line);
    if (line.empty()) {
        AddBreak();
        m_firstPoint = true;
        return false;
    }
    bool stop = false;
    if (ApplyCommand(line, stop))
        return stop;

    MapPoint point;
    point.altitudeReference = m_altitudeReference;
    std::string_view rest = line;
    point.latitude = PopNumber(rest, true);
    rest = TrimLeft(rest);
    point.longitude = PopNumber(rest, false);
    std::string storage;
    PopAltitude(rest, true, point.altitude, storage);
    rest = Trim(rest);
    if (!rest.empty() && rest.front() == '"') {
        wxString text = FromUTF8(rest);
        point.label = voFileCommon::PopCSVField(text, ',');
    }
    else {
        point.label = FromUTF8(rest);
    }
    point.kind = m_currentKind;
    point.colour = m_lineColour;

    // Also refuses an overflowing number, which reads as infinite.
    if (!(std::fabs(point.latitude) <= 90) || !(std::fabs(point.longitude) <= MaxLongitudeDeg)) {
        ValueOutOfRange("Latitude or Longitude", line);
        return true;
    }
    if (!std::isfinite(point.altitude)) {
        ValueOutOfRange("Altitude", line);
        return true;
    }
    AddParsedPoint(point);
    return false;
}

bool MapList::AddFromAMGUTF8(std::string_view line, TextFileReader& input)
{
    line = Trim(line);
    if (line.empty()) {
        AddBreak();
        m_firstPoint = true;
        return false;
    }
    if (line.front() == 'D' || line.front() == 'd') {
        std::string_view rest = TrimLeft(line, " \t,Dd");
        const int datum = PopInteger(rest);
        if (datum == 66)
            m_amgDatum = GridDatum::AGD66;
        else if (datum == 84)
            m_amgDatum = GridDatum::AGD84;
        else if (datum == 94)
            m_amgDatum = GridDatum::GDA94;
        else {
            wxLogError("%s", wxString::Format("Invalid Datum Command.\n\n%s\nValid values 66, 84 or 94 "
                                              "only.\nTerminating file load.\n",
                                              FromUTF8(line)));
            return true;
        }
        return false;
    }
    bool stop = false;
    if (ApplyCommand(line, stop))
        return stop;

    // The further lines of a point spread over several; rest may point into it.
    std::string nextLine;
    auto readNextLine = [&]() {
        if (!input.ReadLine(nextLine))
            nextLine.clear();
        return TrimLeft(nextLine);
    };

    MapPoint point;
    std::string_view rest = TrimLeft(line);
    const int zone = PopInteger(rest);
    rest = TrimLeft(rest);
    const bool spread = rest.empty();
    if (spread)
        rest = readNextLine();
    const double easting = PopNumber(rest, true);
    rest = TrimLeft(rest);
    if (rest.empty() && spread)
        rest = readNextLine();
    if (rest.empty()) {
        wxLogError("%s", "Invalid file format.\n\nExpected AMG data missing.\nTerminating file load.\n");
        return true;
    }
    const double northing = PopNumber(rest, false);
    std::string storage;
    if (!spread && PopAltitude(rest, false, point.altitude, storage))
        point.altitudeReference = m_altitudeReference;
    rest = TrimLeft(rest);
    if (spread)
        rest = readNextLine();
    point.label = FromUTF8(TrimRight(rest));
    point.kind = m_currentKind;
    point.colour = m_lineColour;

    const auto invalid = []() {
        wxLogError("%s", "Invalid file format.\n\nAMG coordinates invalid.\nTerminating file load.\n");
        return true;
    };
    // The zone of the AMG entry dialog's range: a huge one overflowed the central
    // meridian's arithmetic. The negated tests also refuse NaN and infinities.
    if (zone < AMGEntry::MinZone || zone > AMGEntry::MaxZone || !(easting >= 0 && easting <= AMGMaxEastingM) ||
        !(northing >= 0 && northing <= AMGMaxNorthingM))
        return invalid();
    if (!std::isfinite(point.altitude)) {
        ValueOutOfRange("Altitude", line);
        return true;
    }
    AMGToLatLong(zone, easting, northing, point.latitude, point.longitude, m_amgDatum);
    if (m_amgDatum != GridDatum::GDA94)
        DatumShiftToWGS84(point.latitude, point.longitude, point.latitude, point.longitude, m_amgDatum);
    // Far south of the grid the projection's series diverge: a northing of 0 gave a
    // longitude of 123 766 degrees.
    if (!IsUsablePosition(point.latitude, point.longitude, point.altitude) ||
        !(std::fabs(point.longitude) <= MaxLongitudeDeg))
        return invalid();
    AddParsedPoint(point);
    return false;
}

void MapList::AddParsedPoint(const MapPoint& point)
{
    if (m_star) {
        if (m_firstPoint) {
            m_starHub = point;
            m_firstPoint = false;
            push_back(m_starHub);
        }
        else {
            push_back(m_starHub);
            push_back(point);
        }
        AddBreak();
    }
    else if (m_currentKind == MapPointKind::Circle) {
        AddBreak();
        AddCircle(point.colour, true, m_altitudeReference, point.latitude, point.longitude, m_circleRadiusKm,
                  point.label, point.altitude);
        AddBreak();
    }
    else {
        push_back(point);
        if (m_breakEachPoint)
            AddBreak();
    }
}

bool MapList::SaveData(const wxString& path, const wxString& header)
{
    if (!SaveItems(Items(), path, header, MapWriteProgress(), m_altitudeReference))
        return false;
    if (FormatOf(path) == MapFileFormat::Text)
        m_fileName = path;
    return true;
}

bool MapList::SaveItems(const MapItems& items, const wxString& path, const wxString& header,
                        const MapWriteProgress& progress)
{
    AltitudeReference reference = AltitudeReference::SeaLevel;
    return SaveItems(items, path, header, progress, reference);
}

bool MapList::SaveItems(const MapItems& items, const wxString& path, const wxString& header,
                        const MapWriteProgress& progress, AltitudeReference& reference)
{
    if (!CanSave(items, path, "Found no data to save!  "))
        return false;
    switch (FormatOf(path)) {
    case MapFileFormat::KML:
        return SaveKML(items, path, header, progress);
    case MapFileFormat::GeoJSON:
        return SaveGeoJSON(items, path, header, progress);
    case MapFileFormat::Text:
        break;
    }
    return SaveItemsText(items, path, header, progress, reference);
}

bool MapList::CanSave(const MapItems& items, const wxString& path, const char* emptyMessage)
{
    if (items.size() == 0) {
        wxLogError("%s", emptyMessage);
        return false;
    }
    return !path.empty();
}

bool MapList::ProgressDue(size_t item, size_t& nextReport)
{
    // A test of the index alone for a multiple of ProgressItems let the bar stand still, and
    // Cancel wait, for seconds: a circle passes its perimeter, a circle's line hundreds of
    // items, at once.
    if (item < nextReport)
        return false;
    nextReport = item + ProgressItems;
    return true;
}

bool MapList::SaveItemsText(const MapItems& items, const wxString& path, const wxString& header,
                            const MapWriteProgress& progress, AltitudeReference& reference)
{
    TextFileWriter file;
    if (!file.Open(path)) {
        voFileCommon::OpenFailedMessage(path, file.ReportLines());
        return false;
    }
    reference = AltitudeReference::SeaLevel;

    // Lines are gathered and written in large blocks; the writer makes each line feed CR LF.
    std::string text;
    const auto flush = [&]() {
        file.WriteUTF8(text);
        text.clear();
    };
    wxString comment = header;
    comment.Replace("//", "");
    if (!comment.empty()) {
        // Every header line, however it ends, must stay a comment line of the file.
        comment.Replace("\r", "\n");
        for (const wxString& piece : wxSplit(comment, '\n', '\0')) {
            wxString line = piece;
            voFileCommon::TrimLeft(line, " \t");
            if (!line.empty())
                file.Write("//" + line + "\n");
        }
        file.Write("\n");
    }

    wxColour colour(255, 255, 255);
    MapPointKind kind = MapPointKind::Labelled;
    bool first = true;
    const size_t count = items.size();
    size_t nextReport = 0;
    for (size_t i = 0; i < count && file.IsOk(); ++i) {
        if (progress && ProgressDue(i, nextReport)) {
            if (!progress(MapWriteStage::Writing, i, count)) {
                file.Discard();
                return false;
            }
        }
        const MapPoint* item = &items[i];
        if (IsBreak(*item)) {
            text += '\n';
            continue;
        }
        if (first || item->colour != colour) {
            text += "C,";
            text += voFileCommon::ColourToText(item->colour).utf8_string();
            text += '\n';
            colour = item->colour;
        }
        // A circle is written as its radius and centre; a reader rebuilds the perimeter.
        bool skipPerimeter = false;
        if (first || item->kind != kind || item->kind == MapPointKind::Circle) {
            kind = item->kind;
            if (kind == MapPointKind::Vertex)
                text += "W\n";
            else if (kind == MapPointKind::Labelled && !first)
                text += "P\n";
            else if (kind == MapPointKind::Circle) {
                text += "\nR ";
                AppendDecimalsUTF8(text, item->latitude, 3);
                text += '\n';
                if (i + 1 < count) {
                    item = &items[++i];
                    skipPerimeter = true;
                }
            }
        }
        first = false;
        const size_t lineStart = text.size();
        if (item->altitude > -9999 && item->altitudeReference != reference) {
            reference = item->altitudeReference;
            text += reference == AltitudeReference::Ground ? "H\n" : "A\n";
        }
        AppendDecimalsUTF8(text, item->latitude, 6);
        text += ',';
        AppendDecimalsUTF8(text, item->longitude, 6);
        if (item->altitude > -9999) {
            text += ',';
            AppendDecimalsUTF8(text, item->altitude, 3);
        }
        if (!item->label.empty()) {
            const wxString label = voFileCommon::QuoteCSV(SingleLineLabel(item->label), false);
            const wxScopedCharBuffer utf8 = label.utf8_str();
            if (utf8.length() == 0) {
                // A label that cannot be converted (a lone surrogate) is never a silent
                // gap: the writer refuses it and the save fails, the line not written.
                text.resize(lineStart);
                flush();
                file.Write(label);
                break;
            }
            text += ',';
            text.append(utf8.data(), utf8.length());
        }
        text += '\n';
        // Up to and including the break that closes the circle.
        while (skipPerimeter && i + 1 < count) {
            ++i;
            skipPerimeter = !IsBreak(items[i]);
        }
        if (text.size() >= WriteBlockBytes)
            flush();
    }
    if (file.IsOk()) {
        text += "\n\n";
        flush();
    }
    if (!file.Close()) {
        voFileCommon::FileWriteErrorMessage(path, file.ReportLines());
        return false;
    }
    return true;
}

MapPoint MapList::SegmentBreak()
{
    MapPoint item;
    item.latitude = -999;
    item.longitude = -999;
    item.kind = MapPointKind::Break;
    item.colour = wxColour(255, 255, 255); // palette entry 16
    return item;
}

bool MapList::NeedsBreakAfter(const MapPoint& last)
{
    return last.latitude > -900 && !IsBreak(last);
}

void MapList::AddBreak()
{
    if (!empty() && NeedsBreakAfter(back()))
        push_back(SegmentBreak());
}

void MapList::Append(const MapList& other)
{
    if (&other == this) {
        const MapList copy(other);
        Append(copy);
        return;
    }
    if (!other.empty()) {
        AddBreak();
        insert(end(), other.begin(), other.end());
    }
    AddBreak();
}

void MapList::EraseRange(size_t first, size_t last)
{
    if (first > last || first >= size())
        return;
    last = std::min(last, size() - 1);
    erase(begin() + static_cast<std::ptrdiff_t>(first), begin() + static_cast<std::ptrdiff_t>(last) + 1);
}

void MapList::Clear()
{
    clear();
    m_fileName.clear();
}

void MapList::AddCircle(const wxColour& colour, bool geodesic, AltitudeReference altitudeReference,
                        double latitude, double longitude, double radiusKm, const wxString& label,
                        double altitude)
{
    AddBreak();
    if (!(radiusKm > 0))
        return;
    double centreLon = longitude;
    if (centreLon > 180)
        centreLon -= 360;
    if (centreLon < -180)
        centreLon += 360;

    MapPoint item;
    item.kind = MapPointKind::Circle;
    item.colour = colour;
    item.altitudeReference = altitudeReference;
    item.latitude = radiusKm;
    push_back(item);
    item.latitude = latitude;
    item.longitude = longitude;
    item.altitude = altitude;
    item.label = label;
    push_back(item);
    item.label.clear();
    for (int bearing = 0; bearing <= 360; ++bearing) {
        double backBearing = 0;
        if (geodesic)
            VincentyDirect(latitude, centreLon, bearing, radiusKm, item.latitude, item.longitude, backBearing);
        else
            SphericalDestination(latitude, centreLon, bearing, radiusKm, item.latitude, item.longitude, backBearing);
        if (bearing == 360)
            item.label = label;
        push_back(item);
    }
    AddBreak();
}

void MapList::AddGeodesicLine(double latitude1, double longitude1, double latitude2, double longitude2,
                              const wxColour& colour)
{
    MapPoint item;
    item.kind = MapPointKind::Vertex;
    item.colour = colour;
    item.latitude = latitude1;
    item.longitude = longitude1;
    push_back(item);
    double azimuth12 = 0;
    double azimuth21 = 0;
    double distKm = 0;
    VincentyInverse(latitude1, longitude1, latitude2, longitude2, azimuth12, azimuth21, distKm);
    const double stepKm = distKm / 100;
    for (int i = 1; i <= 99; ++i) {
        VincentyDirect(latitude1, longitude1, azimuth12, i * stepKm, item.latitude, item.longitude, azimuth21);
        push_back(item);
    }
    item.latitude = latitude2;
    item.longitude = longitude2;
    push_back(item);
    AddBreak();
}

MapExtent MapList::GetExtent() const
{
    MapExtent extent;
    bool counted = false;
    MapPointKind previous = MapPointKind::Break;
    for (const MapPoint& item : *this) {
        const bool radiusItem = item.kind == MapPointKind::Circle && previous != MapPointKind::Circle;
        previous = item.kind;
        if (IsBreak(item) || radiusItem)
            continue;
        if (!counted) {
            extent.latMin = extent.latMax = item.latitude;
            extent.lonMin = extent.lonMax = item.longitude;
            counted = true;
            continue;
        }
        extent.latMin = std::min(extent.latMin, item.latitude);
        extent.latMax = std::max(extent.latMax, item.latitude);
        double longitude = item.longitude;
        if (longitude - extent.lonMax > 180)
            longitude -= 360;
        else if (extent.lonMin - longitude > 180)
            longitude += 360;
        extent.lonMin = std::min(extent.lonMin, longitude);
        extent.lonMax = std::max(extent.lonMax, longitude);
    }
    if (!counted)
        return MapExtent{0, 1, 0, 1};
    if (extent.lonMax - extent.lonMin >= 360) {
        extent.lonMin = -180;
        extent.lonMax = 180;
    }
    return extent;
}

bool MapList::HasAltitudes() const
{
    return std::any_of(begin(), end(), [](const MapPoint& item) { return !IsBreak(item) && item.altitude > -9999; });
}
