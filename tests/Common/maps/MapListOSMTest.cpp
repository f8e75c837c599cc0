/*
 * Checks how OpenStreetMap XML becomes map items. Inputs are a complete fixture with named and
 * unnamed nodes, a repeated id, ways and a relation; a file holding only an unnamed node; extracts
 * whose ways cite nodes the file lacks; and files that must fail. Most tests load text through
 * LoadOSMText and compare the item description and error list. The missing-node test writes a real
 * file and calls MapList::LoadFile, so the captured warnings can be matched against that file's
 * path. Expected messages use "%s" for the path and "%o" for a character offset, and each test
 * fills these in before comparing.
 */
#include "maps/MapList.h"

#include "MapDescription.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using TestSupport::CapturingLog;
using TestSupport::DescribeMap;
using TestSupport::LoadedMap;
using TestSupport::LoadMapText;
using TestSupport::TempDir;
using TestSupport::WriteBytes;

namespace {

// Each fixture sits between OsmOpen and OsmClose, so a row writes only its elements; the "another
// root" failure shows that the osm root element is what makes a file acceptable.
const std::string OsmOpen = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<osm version=\"0.6\" generator=\"test\">\n";
const std::string OsmClose = "</osm>\n";

// The name ends in .osm, and FormatIsChosenByTheExactExtension shows the loader picks the format
// by that exact extension, so the text is parsed as OSM rather than maplist text.
LoadedMap LoadOSMText(const std::string& text)
{
    return LoadMapText(text, "map.osm");
}

} // namespace

// Named nodes come first as markers, then each way as a line whose first vertex carries
// the way's name.
TEST(MapListOSM, ReadsEveryElementOfAFixture)
{
    // Traced from the expectations: node 03 neither replaces node 3 (way 10 still reaches
    // -33.3,150.3 'Hut') nor appears itself, being unnamed and unused. A way's ele tag overrides
    // its nodes' altitudes: way 11 puts @250 on both vertices, and way 12's empty ele puts @0 on
    // Summit. A named way's name replaces the first vertex's label ('Track' over Summit), while
    // later vertices keep their node names. The relation adds nothing.
    const std::string text = OsmOpen + R"(<bounds minlat="-34" minlon="150" maxlat="-33" maxlon="151"/>
<node id="1" lat="-33.1" lon="150.1"><tag k="name" v="Summit"/><tag k="ele" v="812"/></node>
<node id="2" lat="-33.2" lon="150.2"/>
<node id="3" lat="-33.3" lon="150.3"><tag k="name" v="Hut"/><tag k="ele" v=""/></node>
<node id="03" lat="-40" lon="140"/>
<node id="4" lat="-33.4" lon="150.4"><tag k="name" v="Old"/></node>
<node id="4" lat="-33.5" lon="150.5"><tag k="name" v="New"/></node>
<way id="10"><nd ref="1"/><nd ref="2"/><nd ref="3"/><tag k="name" v="Track"/></way>
<way id="11"><nd ref="3"/><nd ref="4"/><tag k="ele" v="250"/></way>
<way id="12"><nd ref="2"/><nd ref="1"/><tag k="ele" v=""/></way>
<relation id="20"><member type="way" ref="10"/></relation>
)" + OsmClose;
    const LoadedMap loaded = LoadOSMText(text);
    // Neither the repeated id 4 nor the unused node 03 counts as a fault.
    EXPECT_TRUE(loaded.ok);
    EXPECT_TRUE(loaded.errors.empty());
    // Node 4 is replaced by its later twin; both names are markers. An ele tag with an
    // empty value is 0.
    EXPECT_EQ(loaded.items, "p-33.1,150.1@812'Summit' | p-33.3,150.3@0'Hut' | p-33.4,150.4'Old' | "
                            "p-33.5,150.5'New' | "
                            "v-33.1,150.1@812'Track' v-33.2,150.2 v-33.3,150.3@0'Hut' | "
                            "v-33.3,150.3@250 v-33.5,150.5@250'New' | "
                            "v-33.2,150.2@0 v-33.1,150.1@0'Summit' |");
}

TEST(MapListOSM, UnnamedNodesWithoutWaysReadAsNothing)
{
    // Unlike "no node at all" in Failures, one valid node is enough for success, even though it
    // yields no item.
    const LoadedMap loaded = LoadOSMText(OsmOpen + "<node id=\"1\" lat=\"1\" lon=\"2\"/>" + OsmClose);
    EXPECT_TRUE(loaded.ok);
    EXPECT_TRUE(loaded.errors.empty());
    EXPECT_EQ(loaded.items, "");
}

// An extract cut at its edge: ways name nodes the file does not hold. Each such way
// keeps its other nodes, its line broken where a node is missing; the ways are counted
// in one warning.
TEST(MapListOSM, WaysNamingMissingNodesKeepTheRest)
{
    // Nodes 1 and 2 are unnamed and node 3 is named C, so each row begins with the marker p3,3'C'
    // and only the ways differ; refs 6 to 9 are ids the file lacks.
    const std::string nodes = "<node id=\"1\" lat=\"1\" lon=\"1\"/><node id=\"2\" lat=\"2\" lon=\"2\"/>"
                              "<node id=\"3\" lat=\"3\" lon=\"3\"><tag k=\"name\" v=\"C\"/></node>";
    struct Row {
        const char* name;
        std::string ways;
        const char* items;
        const char* warning; // "%s" stands for the file's path; "" when none
    };
    // In the fourth row, the way citing only node 8 keeps no vertex and adds no item, yet it still
    // counts toward the 2 in the warning. The way 2,7,6 keeps a single vertex, which still forms a
    // run of its own ("v2,2 |").
    const Row rows[] = {
        // The whole file was refused, and the lines before the way were all that stayed.
        {"a missing node at the end", "<way><nd ref=\"1\"/><nd ref=\"2\"/><nd ref=\"9\"/></way>",
         "p3,3'C' | v1,1 v2,2 |", "1 way named nodes not in the file; those nodes were left out.\n%s"},
        {"a missing node in the middle breaks the line",
         "<way><tag k=\"name\" v=\"Road\"/><nd ref=\"1\"/><nd ref=\"9\"/><nd ref=\"2\"/><nd ref=\"3\"/></way>",
         "p3,3'C' | v1,1'Road' | v2,2 v3,3'C' |", "1 way named nodes not in the file; those nodes were left out.\n%s"},
        {"the first vertex kept carries the way's name",
         "<way><tag k=\"name\" v=\"Road\"/><nd ref=\"8\"/><nd ref=\"9\"/><nd ref=\"3\"/><nd ref=\"1\"/></way>",
         "p3,3'C' | v3,3'Road' v1,1 |", "1 way named nodes not in the file; those nodes were left out.\n%s"},
        {"two cut ways and a whole one",
         "<way><nd ref=\"8\"/></way><way><nd ref=\"1\"/><nd ref=\"2\"/></way>"
         "<way><nd ref=\"2\"/><nd ref=\"7\"/><nd ref=\"6\"/></way>",
         "p3,3'C' | v1,1 v2,2 | v2,2 |", "2 ways named nodes not in the file; those nodes were left out.\n%s"},
        {"nothing missing", "<way><nd ref=\"1\"/><nd ref=\"2\"/></way>", "p3,3'C' | v1,1 v2,2 |", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempDir dir;
        const wxString path = dir.File("cut.osm");
        // A real file is written, rather than going through LoadOSMText, so the path that fills
        // "%s" in the warning is known here.
        WriteBytes(path, OsmOpen + nodes + row.ways + OsmClose);
        CapturingLog log;
        MapList list;
        EXPECT_TRUE(list.LoadFile(path, false, false));
        EXPECT_EQ(DescribeMap(list), row.items);
        EXPECT_TRUE(log.Errors().empty());
        // An empty template means the log must hold no warning at all, not one empty warning.
        const std::vector<std::string> warnings = *row.warning != '\0' ? std::vector<std::string>{row.warning}
                                                                     : std::vector<std::string>{};
        EXPECT_EQ(log.Warnings(), TestSupport::WithPath(warnings, path));
    }
}

TEST(MapListOSM, Failures)
{
    struct Row {
        const char* name;
        std::string text;
        const char* at; // "%o": offset of the element starting with this, just after "<"
        std::vector<std::string> errors;
        const char* items;
    };
    // A failed load can still leave items: in "node without id" the first node's marker p1,2'A'
    // stays alongside both error messages. Element errors always come in pairs, the specific
    // message first and the general "Error in OSM file" second.
    const Row rows[] = {
        {"not XML", "<osm><node>", "", {"Error loading OSM file:\n%s\nResult: Start-end tags mismatch\nAt char #: 10"}, ""},
        {"another root", "<gpx/>", "", {"XML file is not valid OSM format.\n%s\nType: gpx\n"}, ""},
        {"node without id",
         OsmOpen + "<node id=\"1\" lat=\"1\" lon=\"2\"><tag k=\"name\" v=\"A\"/></node><node lat=\"3\" lon=\"4\"/>" +
             OsmClose,
         "<node lat", {"Invalid OSM node elements. at char #: %o", "Error in OSM file:\n%s"}, "p1,2'A' |"},
        {"node without lon", OsmOpen + "<node id=\"1\" lat=\"1\"/>" + OsmClose, "<node",
         {"Invalid OSM node elements. at char #: %o", "Error in OSM file:\n%s"}, ""},
        {"no node at all", OsmOpen + "<bounds minlat=\"1\"/>" + OsmClose, "",
         {"Found no valid OSM node elements.", "Error in OSM file:\n%s"}, ""},
        // Integer micro-degrees were taken as degrees.
        {"node latitude beyond the pole",
         OsmOpen + "<node id=\"1\" lat=\"-33861000\" lon=\"151210000\"/>" + OsmClose, "<node",
         {"Invalid OSM node elements. at char #: %o", "Error in OSM file:\n%s"}, ""},
        {"node longitude too large for a double", OsmOpen + "<node id=\"1\" lat=\"1\" lon=\"1e999\"/>" + OsmClose,
         "<node", {"Invalid OSM node elements. at char #: %o", "Error in OSM file:\n%s"}, ""},
        {"way with an empty ref", OsmOpen + "<node id=\"1\" lat=\"1\" lon=\"2\"/><way><nd ref=\"\"/></way>" + OsmClose,
         "<nd", {"Invalid OSM way node ref. at char #: %o", "Error in OSM file:\n%s"}, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const LoadedMap loaded = LoadOSMText(row.text);
        // Every row must fail, including "node without id", whose items are not empty.
        EXPECT_FALSE(loaded.ok);
        std::vector<std::string> expected;
        // For "node without lon", find returns the index of "<" in "<node id=...", and adding 1
        // gives the offset just after it, which replaces "%o". Rows with an empty "at" have no
        // "%o" in their messages, so the 0 is never used.
        const size_t offset = *row.at != '\0' ? row.text.find(row.at) + 1 : 0;
        for (const std::string& error : row.errors) {
            wxString message = wxString::FromUTF8(error);
            message.Replace("%o", std::to_string(offset));
            expected.push_back(message.utf8_string());
        }
        EXPECT_EQ(loaded.errors, expected);
        EXPECT_EQ(loaded.items, row.items);
    }
}
