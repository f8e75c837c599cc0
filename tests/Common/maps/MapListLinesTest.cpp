// The lines of a map as the KML and the GeoJSON writer draw them. One map holds the same
// lines in both formats: the items between two breaks, two or more of them, labelled ones
// included, joined in order and drawn in the colour of the first. Each run of items is
// written in both formats, and the lines found in each file are compared, so that the two
// writers cannot drift apart again.
#include "maps/MapList.h"

#include "MapDescription.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <cctype>
#include <cstdio>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using TestSupport::MakeMapPoint;

namespace {

const wxColour Red(255, 0, 0);
const wxColour Blue(0, 0, 255);

MapPoint Labelled(double latitude, double longitude, const wxColour& colour = Red)
{
    return MakeMapPoint(MapPointKind::Labelled, latitude, longitude, -9999, "L", colour);
}

MapPoint Vertex(double latitude, double longitude, const wxColour& colour = Red)
{
    return MakeMapPoint(MapPointKind::Vertex, latitude, longitude, -9999, wxString(), colour);
}

// A number as KML writes it: six decimals, trailing zeros dropped.
std::string Decimals(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.6f", value);
    std::string trimmed = text;
    trimmed.erase(trimmed.find_last_not_of('0') + 1);
    if (trimmed.back() == '.')
        trimmed.pop_back();
    return trimmed;
}

// A line as "#RRGGBB lon,lat lon,lat ...".
std::string Line(const std::string& colour, const std::vector<std::pair<double, double>>& positions)
{
    std::string text = colour;
    for (const auto& [longitude, latitude] : positions)
        text += " " + Decimals(longitude) + "," + Decimals(latitude);
    return text;
}

// The LineString placemarks of a KML file, in order.
std::vector<std::string> KMLLines(const wxString& path)
{
    pugi::xml_document document;
    EXPECT_TRUE(document.load_file(path.utf8_str().data()));
    std::vector<std::string> lines;
    for (const pugi::xml_node placemark :
         document.child("kml").child("Document").child("Folder").children("Placemark")) {
        if (!placemark.child("LineString"))
            continue;
        // "aabbggrr"
        const std::string kml = placemark.child("Style").child("LineStyle").child_value("color");
        std::string colour = "#";
        for (const size_t at : {6, 4, 2})
            colour += kml.size() == 8 ? kml.substr(at, 2) : "??";
        for (char& c : colour)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        std::vector<std::pair<double, double>> positions;
        std::istringstream tuples(placemark.child("LineString").child_value("coordinates"));
        std::string tuple;
        while (tuples >> tuple) {
            double longitude = 0;
            double latitude = 0;
            EXPECT_EQ(std::sscanf(tuple.c_str(), "%lf,%lf", &longitude, &latitude), 2) << tuple;
            positions.emplace_back(longitude, latitude);
        }
        lines.push_back(Line(colour, positions));
    }
    return lines;
}

// The lines of the MultiLineString features of a GeoJSON file, in order.
std::vector<std::string> GeoJSONLines(const wxString& path)
{
    std::vector<std::string> lines;
    const nlohmann::json root = nlohmann::json::parse(TestSupport::ReadBytes(path));
    for (const nlohmann::json& feature : root["features"]) {
        if (feature["geometry"]["type"] != "MultiLineString")
            continue;
        for (const nlohmann::json& line : feature["geometry"]["coordinates"]) {
            std::vector<std::pair<double, double>> positions;
            for (const nlohmann::json& position : line)
                positions.emplace_back(position[0].get<double>(), position[1].get<double>());
            lines.push_back(Line(feature["properties"]["color"].get<std::string>(), positions));
        }
    }
    return lines;
}

} // namespace

// Neighbouring items stand a tenth of a degree apart: GeoJSON adds no positions between
// them.
TEST(MapListLines, KMLAndGeoJSONDrawTheSameLines)
{
    struct Row {
        const char* name;
        std::vector<MapPoint> items; // between breaks; an item of kind Break breaks the run
        std::vector<std::string> lines;
    };
    const MapPoint cut = MapList::SegmentBreak();
    const Row rows[] = {
        // GeoJSON drew no line: a change of colour ended the run.
        {"two labelled points of two colours", {Labelled(-33, 150), Labelled(-33.1, 150.1, Blue)},
         {"#FF0000 150,-33 150.1,-33.1"}},
        // GeoJSON drew no line: the labelled points were no vertices, the vertex a lone one.
        {"labelled, labelled, vertex", {Labelled(-33, 150), Labelled(-33.1, 150.1), Vertex(-33.2, 150.2)},
         {"#FF0000 150,-33 150.1,-33.1 150.2,-33.2"}},
        // GeoJSON left out the labelled ends.
        {"labelled, vertex, vertex, labelled",
         {Labelled(-33, 150), Vertex(-33.1, 150.1), Vertex(-33.2, 150.2), Labelled(-33.3, 150.3)},
         {"#FF0000 150,-33 150.1,-33.1 150.2,-33.2 150.3,-33.3"}},
        {"a link of two labelled points", {Labelled(-33, 150), Labelled(-33.1, 150.1)},
         {"#FF0000 150,-33 150.1,-33.1"}},
        {"a vertex and a labelled point", {Vertex(-33, 150), Labelled(-33.1, 150.1)},
         {"#FF0000 150,-33 150.1,-33.1"}},
        {"a lone labelled point", {Labelled(-33, 150)}, {}},
        {"a lone vertex", {Vertex(-33, 150)}, {}},
        {"vertices only", {Vertex(-33, 150), Vertex(-33.1, 150.1), Vertex(-33.2, 150.2)},
         {"#FF0000 150,-33 150.1,-33.1 150.2,-33.2"}},
        {"two runs of vertices",
         {Vertex(-33, 150), Vertex(-33.1, 150.1), cut, Vertex(-34, 151, Blue), Vertex(-34.1, 151.1, Blue)},
         {"#FF0000 150,-33 150.1,-33.1", "#0000FF 151,-34 151.1,-34.1"}},
        {"vertices of two colours",
         {Vertex(-33, 150), Vertex(-33.1, 150.1), Vertex(-33.2, 150.2, Blue), Vertex(-33.3, 150.3, Blue)},
         {"#FF0000 150,-33 150.1,-33.1 150.2,-33.2 150.3,-33.3"}},
        {"a labelled point of another colour between vertices",
         {Vertex(-33, 150), Labelled(-33.1, 150.1, Blue), Vertex(-33.2, 150.2)},
         {"#FF0000 150,-33 150.1,-33.1 150.2,-33.2"}},
        {"lone items between lines",
         {Labelled(-32, 149), cut, Vertex(-33, 150, Blue), Vertex(-33.1, 150.1, Blue), cut, Vertex(-35, 152), cut,
          Labelled(-34, 151), Vertex(-34.1, 151.1)},
         {"#0000FF 150,-33 150.1,-33.1", "#FF0000 151,-34 151.1,-34.1"}},
    };
    TestSupport::TempDir folder;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MapList list;
        for (const MapPoint& item : row.items) {
            if (item.kind == MapPointKind::Break)
                list.AddBreak();
            else
                list.AddPoint(item);
        }
        list.AddBreak();
        TestSupport::CapturingLog log;
        ASSERT_TRUE(MapList::SaveKML(list.Items(), folder.File("lines.kml"), ""));
        ASSERT_TRUE(MapList::SaveGeoJSON(list.Items(), folder.File("lines.geojson"), ""));
        EXPECT_EQ(KMLLines(folder.File("lines.kml")), row.lines);
        EXPECT_EQ(GeoJSONLines(folder.File("lines.geojson")), row.lines);
    }
}
