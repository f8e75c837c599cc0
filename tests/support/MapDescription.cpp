#include "MapDescription.h"

#include "MapList.h"
#include "Maths.h"

#include <cstdio>

namespace TestSupport {

namespace {

std::string Number(double value)
{
    return FormatDecimals(value, 6).utf8_string();
}

std::string Colour(const wxColour& colour)
{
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
            while (i + count < list.size() && list[i + count].kind == MapPointKind::Circle)
                ++count;
            text += "circle(" + Number(item.latitude) + "km," + std::to_string(count) + ")";
            i += count - 1;
            continue;
        }
        text += item.kind == MapPointKind::Vertex ? "v" : "p";
        text += Number(item.latitude) + "," + Number(item.longitude);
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

} // namespace TestSupport
