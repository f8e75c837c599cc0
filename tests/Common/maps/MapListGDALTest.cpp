// Files exchanged with GDAL, the GIS tools' common library: its ogrinfo must open what
// this program writes, and this program must read what its ogr2ogr writes. Skipped,
// saying so, where GDAL is not installed.
#include "maps/MapList.h"

#include "MapDescription.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

using TestSupport::CapturingLog;
using TestSupport::DescribeMap;
using TestSupport::ReadBytes;
using TestSupport::TempDir;
using TestSupport::WriteBytes;

namespace {

bool GdalInstalled()
{
    static const bool installed = std::system("ogrinfo --version >/dev/null 2>&1") == 0 &&
                                  std::system("ogr2ogr --version >/dev/null 2>&1") == 0;
    return installed;
}

#define SKIP_WITHOUT_GDAL()                                                                                        \
    if (!GdalInstalled())                                                                                          \
    GTEST_SKIP() << "GDAL (ogrinfo, ogr2ogr) is not installed: the exchange with GIS tools is not checked. "       \
                    "scripts/test installs it (package gdal-bin)."

// Runs a command line in the temporary folder's shell, its output into a file there;
// the output, with "exit code N" appended when the command failed.
std::string RunTool(const TempDir& dir, const std::string& command)
{
    const std::string output = dir.File("command-output.txt").utf8_string();
    const int code = std::system((command + " > \"" + output + "\" 2>&1").c_str());
    std::string text = ReadBytes(wxString::FromUTF8(output));
    if (code != 0)
        text += "\nexit code " + std::to_string(code);
    return text;
}

// The sum of every "Feature Count: N" line of an ogrinfo summary; -1 when there is none.
long FeatureCount(const std::string& summary)
{
    const std::string key = "Feature Count: ";
    long total = -1;
    for (size_t at = summary.find(key); at != std::string::npos; at = summary.find(key, at + 1)) {
        total = std::max(total, 0L) + std::strtol(summary.c_str() + at + key.size(), nullptr, 10);
    }
    return total;
}

std::string Quoted(const wxString& path)
{
    return "\"" + path.utf8_string() + "\"";
}

// Three sites, a link and a circle.
MapList SampleList()
{
    MapList list;
    const char* names[] = {"Mt Ainslie & Co", "Black Mountain <tower>", "Red Hill"};
    for (int i = 0; i < 3; ++i) {
        MapPoint site;
        site.kind = MapPointKind::Labelled;
        site.latitude = -35.27 - 0.01 * i;
        site.longitude = 149.15 - 0.03 * i;
        site.altitude = i == 0 ? 843 : -9999;
        site.label = names[i];
        site.colour = wxColour(255, 0, 0);
        list.AddPoint(site);
        list.AddBreak();
    }
    list.AddGeodesicLine(-35.27, 149.15, -35.29, 149.09, wxColour(0, 0, 255));
    list.AddCircle(wxColour(0, 128, 0), true, AltitudeReference::SeaLevel, -35.28, 149.12, 5, "", -9999);
    return list;
}

// Points with names (one with a height) and a line, as a CSV file with well-known-text
// geometry, the form ogr2ogr reads most plainly.
const char* const SitesCsv = "WKT,name,ele\n"
                             "\"POINT (151.2 -33.8 58)\",Tower A,58\n"
                             "\"POINT (144.96 -37.81 12.5)\",Tower B,12.5\n";
// A site without a name, which GIS tools export as a JSON null.
const char* const UnnamedCsv = "WKT,name\n"
                               "\"POINT (151.2 -33.8)\",Tower A\n"
                               "\"POINT (144.96 -37.81)\",\n";
const char* const LinkCsv = "WKT,name\n"
                            "\"LINESTRING (150 -34,150.5 -34.5,151 -34.2)\",Link 1\n";

} // namespace

// Five features in either format: KML has a Point placemark per site and a LineString
// per line; GeoJSON a MultiLineString per colour (the link, the circle) and a Point per
// site.
TEST(MapListGDAL, OgrinfoOpensTheFilesWrittenHere)
{
    SKIP_WITHOUT_GDAL();
    for (const char* name : {"sites.kml", "sites.geojson", "sites.json"}) {
        SCOPED_TRACE(name);
        TempDir dir;
        const wxString path = dir.File(name);
        MapList list = SampleList();
        ASSERT_TRUE(list.SaveData(path, "//Sites -- test\n//second line"));
        const std::string summary = RunTool(dir, "ogrinfo -ro -al -so " + Quoted(path));
        EXPECT_EQ(FeatureCount(summary), 5) << summary;
        EXPECT_EQ(summary.find("ERROR"), std::string::npos) << summary;
        EXPECT_EQ(summary.find("exit code"), std::string::npos) << summary;
    }
}

TEST(MapListGDAL, ReadsFilesWrittenByOgr2ogr)
{
    SKIP_WITHOUT_GDAL();
    TempDir dir;
    WriteBytes(dir.File("sites.csv"), SitesCsv);
    WriteBytes(dir.File("link.csv"), LinkCsv);
    WriteBytes(dir.File("unnamed.csv"), UnnamedCsv);
    struct Row {
        const char* output; // its ending selects the driver
        const char* source;
        const char* options;
        const char* items;
    };
    // KML: ogr2ogr writes no altitudeMode, so every height is clamped to the ground; its
    // lines come with a red line style. GPX: the layer type selects waypoints, a route or
    // a track, and the driver takes a waypoint's height from the "ele" field.
    const Row rows[] = {
        {"sites.kml", "sites.csv", "-f KML -select name", "p-33.8,151.2'Tower A' | p-37.81,144.96'Tower B' |"},
        {"link.kml", "link.csv", "-f KML -select name",
         "v-34,150'Link 1'#ff0000 v-34.5,150.5#ff0000 v-34.2,151#ff0000 |"},
        {"sites.geojson", "sites.csv", "-f GeoJSON -select name",
         "p-33.8,151.2@58'Tower A' | p-37.81,144.96@12.5'Tower B' |"},
        {"link.geojson", "link.csv", "-f GeoJSON -select name", "v-34,150'Link 1' v-34.5,150.5 v-34.2,151 |"},
        // The null name was read as the label "null".
        {"unnamed.geojson", "unnamed.csv", "-f GeoJSON -select name -oo EMPTY_STRING_AS_NULL=YES",
         "p-33.8,151.2'Tower A' | p-37.81,144.96 |"},
        {"POINT.gpx", "sites.csv", "-f GPX -select name,ele -nlt POINT",
         "p-33.8,151.2@58'Tower A' | p-37.81,144.96@12.5'Tower B' |"},
        {"LINESTRING.gpx", "link.csv", "-f GPX -select name -nlt LINESTRING",
         "v-34,150#0000ff v-34.5,150.5#0000ff v-34.2,151#0000ff |"},
        {"MULTILINESTRING.gpx", "link.csv", "-f GPX -select name -nlt MULTILINESTRING",
         "v-34,150#ff0000 v-34.5,150.5#ff0000 v-34.2,151#ff0000 |"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.output);
        const wxString path = dir.File(row.output);
        const std::string output = RunTool(dir, std::string("ogr2ogr ") + row.options + " " + Quoted(path) + " " +
                                                    Quoted(dir.File(row.source)));
        ASSERT_EQ(output.find("exit code"), std::string::npos) << output;
        MapList list;
        CapturingLog log;
        ASSERT_TRUE(list.LoadFile(path, false, false)) << ReadBytes(path);
        EXPECT_TRUE(log.Errors().empty());
        EXPECT_EQ(DescribeMap(list), row.items);
    }
}
