/*
 * Turns map lists into one line of text so tests compare whole lists at once, builds a map point
 * in a single call, and loads map text through a temporary file while capturing the errors logged.
 * DescribeMap formats each item with Number and Colour, and LoadMapText passes the loaded list
 * back through DescribeMap.
 */
#include "MapDescription.h"

#include "base/Maths.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace TestSupport {

namespace {

std::string Number(double value)
{
    return FormatDecimals(value, 6).utf8_string();
}

std::string Colour(const wxColour& colour)
{
    // An invalid colour shows as "#unset" and an opaque one as "#rrggbb"; any other gets its alpha
    // added, e.g. 255,0,0 at alpha 128 gives "#ff000080".
    if (!colour.IsOk())
        return "#unset";
    char text[16];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", colour.Red(), colour.Green(), colour.Blue());
    std::string result = text;
    if (colour.Alpha() != 255) {
        std::snprintf(text, sizeof text, "%02x", colour.Alpha());
        result += text;
    }
    return result;
}

} // namespace

std::string DescribeMap(const MapList& list)
{
    const wxColour white(255, 255, 255);
    std::string text;
    for (size_t i = 0; i < list.size(); ++i) {
        const MapPoint& item = list[i];
        if (!text.empty())
            text += ' ';
        if (item.kind == MapPointKind::Break) {
            text += '|';
            continue;
        }
        if (item.kind == MapPointKind::Circle) {
            size_t count = 0;
            // Counts the run of consecutive circle items starting at i and writes one token for
            // it, using the first item's latitude as the radius. i += count - 1 plus the loop's
            // ++i lands on the first item after the run, e.g. three circles at i = 2 continue at
            // 5.
            while (i + count < list.size() && list[i + count].kind == MapPointKind::Circle)
                ++count;
            text += "circle(" + Number(item.latitude) + "km," + std::to_string(count) + ")";
            i += count - 1;
            continue;
        }
        text += item.kind == MapPointKind::Vertex ? "v" : "p";
        text += Number(item.latitude) + "," + Number(item.longitude);
        // -9999 is MakeMapPoint's default altitude, so a point made without one shows no altitude.
        if (item.altitude > -9999)
            text += "@" + Number(item.altitude);
        if (item.altitudeReference == AltitudeReference::Ground)
            text += "^";
        if (!item.label.empty())
            text += "'" + item.label.utf8_string() + "'";
        if (item.colour != white)
            text += Colour(item.colour);
    }
    return text;
}

MapPoint MakeMapPoint(MapPointKind kind, double latitude, double longitude, double altitude, const wxString& label,
                      const wxColour& colour, AltitudeReference reference)
{
    MapPoint point;
    point.kind = kind;
    point.latitude = latitude;
    point.longitude = longitude;
    point.altitude = altitude;
    point.label = label;
    point.colour = colour;
    point.altitudeReference = reference;
    return point;
}

LoadedMap LoadMapText(const std::string& text, const wxString& fileName)
{
    TempDir dir;
    const wxString path = dir.File(fileName);
    WriteBytes(path, text);
    CapturingLog log;
    MapList list;
    LoadedMap loaded;
    loaded.ok = list.LoadFile(path, false, false);
    loaded.items = DescribeMap(list);
    for (wxString error : log.Errors()) {
        // The temporary path differs on each run, so it is written as "%s" to keep the expected
        // messages fixed.
        error.Replace(path, "%s");
        loaded.errors.push_back(error.utf8_string());
    }
    EXPECT_EQ(list.GetFileName(), path);
    return loaded;
}

} // namespace TestSupport
