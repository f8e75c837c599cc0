/*
 * Tests MapList's KML reader and writer, from whole documents down to the static helpers
 * CleanKMLText, EncodeKMLColor, SaveKML and SaveKMLPlacemark. Each reading test writes or passes
 * KML text, loads it, and compares the list as a DescribeMap string, while CapturingLog collects
 * the errors and warnings raised during the load. In that string, as the round trip shows, "p" is
 * a labelled point and "v" a vertex, given as latitude,longitude, with "@" before an altitude, "^"
 * for the ground reference, the label in quotes, "#rrggbb" with alpha appended when not opaque,
 * and "|" for a break. Writing tests either compare the saved bytes exactly or read the file back
 * and compare the description.
 */
#include "maps/MapList.h"

#include "maps/CompactMap.h"
#include "MapDescription.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using TestSupport::CapturingLog;
using TestSupport::DescribeMap;
using TestSupport::LoadedMap;
using TestSupport::LoadMapText;
using TestSupport::MakeMapPoint;
using TestSupport::ReadBytes;
using TestSupport::TempDir;
using TestSupport::WriteBytes;

namespace {

// The opening every constructed document shares: an XML declaration and a kml root that declares
// the default KML namespace and the gx prefix. The gx prefix is what the Track, MultiTrack and
// coord elements in the fixtures need. Bodies go between this and KmlClose.
const std::string KmlOpen = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            "<kml xmlns=\"http://www.opengis.net/kml/2.2\" "
                            "xmlns:gx=\"http://www.google.com/kml/ext/2.2\">\n";
const std::string KmlClose = "</kml>\n";

// Loads the text through TestSupport under a name ending in ".kml". The tests read only the
// result's ok flag, its errors and its items description.
LoadedMap LoadKMLText(const std::string& text)
{
    return LoadMapText(text, "map.kml");
}

// The list saved as KML and read back, as DescribeMap gives it; both without an error.
std::string SavedAndReread(MapList& list)
{
    // Saves with a one-line header, then loads into a fresh list with append off, so the
    // description holds only what came back from the file.
    TempDir dir;
    const wxString path = dir.File("round.kml");
    EXPECT_TRUE(list.SaveData(path, "header"));
    MapList back;
    // The log starts after SaveData, so only errors raised while reading back are checked here;
    // the save is judged by its return value alone.
    CapturingLog log;
    EXPECT_TRUE(back.LoadFile(path, false, false));
    EXPECT_TRUE(log.Errors().empty());
    return DescribeMap(back);
}

// Loads the body inside a Document: it loads without an error, to the items given, with
// the warnings given ("%s" stands for the file's path).
void ExpectSkipped(const std::string& body, const char* items, const std::vector<std::string>& warnings)
{
    TempDir dir;
    const wxString path = dir.File("skips.kml");
    // The body is wrapped in a Document inside the common KML root, so each row needs only its
    // Document content.
    WriteBytes(path, KmlOpen + "<Document>" + body + "</Document>" + KmlClose);
    CapturingLog log;
    MapList list;
    EXPECT_TRUE(list.LoadFile(path, false, false));
    EXPECT_EQ(DescribeMap(list), items);
    EXPECT_TRUE(log.Errors().empty());
    // WithPath puts the file's path where each expected warning has "%s". Both the order and the
    // number of warnings must match.
    EXPECT_EQ(log.Warnings(), TestSupport::WithPath(warnings, path));
}

} // namespace

// Every element the reader takes, in one document.
TEST(MapListKML, ReadsEveryElementOfAFixture)
{
    // Coordinates are written longitude,latitude[,altitude] and come back as latitude,longitude.
    // KML colours are aabbggrr, so the line's ffff0000 is opaque blue and the PolyStyle's 8000ff00
    // is green at alpha 80. The StyleMap's highlight pair names a missing style without any error,
    // since only the normal pair is followed. The MultiTrack has interpolate 1, so its two tracks
    // join into one line with no break between them.
    const std::string text = KmlOpen + R"(<Document>
  <name>Sites</name>
  <Style id="red">
    <LineStyle><color>ff0000ff</color></LineStyle>
    <LabelStyle><color>FF0000FF</color></LabelStyle>
    <PolyStyle><color>8000ff00</color></PolyStyle>
  </Style>
  <StyleMap id="redMap">
    <Pair><key>highlight</key><styleUrl>#nowhere</styleUrl></Pair>
    <Pair><key>normal</key><styleUrl>#red</styleUrl></Pair>
  </StyleMap>
  <Folder>
    <name>Towers</name>
    <Placemark>
      <name>Mt Tower</name>
      <styleUrl>#redMap</styleUrl>
      <ExtendedData><Data name="Elevation"><value>25</value></Data></ExtendedData>
      <Point><coordinates>151.2,-33.8,0</coordinates></Point>
    </Placemark>
    <Placemark>
      <name>Ridge line</name>
      <Style><LineStyle><color>ffff0000</color></LineStyle></Style>
      <LineString><altitudeMode>absolute</altitudeMode><coordinates>
        150.1,-34.1,100 150.2,-34.2,110
        150.3,-34.3,120
      </coordinates></LineString>
    </Placemark>
    <Placemark>
      <name>Lake</name>
      <styleUrl>#red</styleUrl>
      <Polygon><altitudeMode>relativeToGround</altitudeMode>
        <outerBoundaryIs><LinearRing><coordinates>149,-35,5 149.1,-35,5 149.1,-35.1,5</coordinates></LinearRing></outerBoundaryIs>
        <innerBoundaryIs><LinearRing><coordinates>149.05,-35.05,5 149.06,-35.05,5 149.05,-35.05,5</coordinates></LinearRing></innerBoundaryIs>
      </Polygon>
    </Placemark>
    <Placemark>
      <name>Pair</name>
      <MultiGeometry>
        <Point><coordinates>148,-36</coordinates></Point>
        <LineString><coordinates>148,-36 148.5,-36.5</coordinates></LineString>
      </MultiGeometry>
    </Placemark>
    <Placemark>
      <name>Drive</name>
      <gx:Track><altitudeMode>relativeToGround</altitudeMode>
        <when>2024-01-01T00:00:00Z</when><when>2024-01-01T00:01:00Z</when>
        <gx:coord>147 -37 10</gx:coord><gx:coord>147.1 -37.1 11</gx:coord>
      </gx:Track>
    </Placemark>
    <Placemark>
      <gx:MultiTrack><gx:interpolate>1</gx:interpolate>
        <gx:Track><when>A</when><gx:coord>146 -38 1</gx:coord></gx:Track>
        <gx:Track><when>B</when><gx:coord>146.1 -38.1 2</gx:coord></gx:Track>
      </gx:MultiTrack>
    </Placemark>
  </Folder>
</Document>
)" + KmlClose;
    // A load that succeeds must also leave nothing in the error log.
    const LoadedMap loaded = LoadKMLText(text);
    EXPECT_TRUE(loaded.ok);
    EXPECT_TRUE(loaded.errors.empty());
    // The point takes the label colour through the StyleMap and the ELEVATION in place
    // of its clamped 0; the inner ring starts again with the name; nothing closes the
    // list after the last track.
    EXPECT_EQ(loaded.items,
              "p-33.8,151.2@25'Mt Tower'#ff0000 | "
              "v-34.1,150.1@100'Ridge line'#0000ff v-34.2,150.2@110#0000ff v-34.3,150.3@120#0000ff | "
              "v-35,149@5^'Lake'#00ff0080 v-35,149.1@5^#00ff0080 v-35.1,149.1@5^#00ff0080 v-35,149@5^#00ff0080 | "
              "v-35.05,149.05@5^'Lake'#00ff0080 v-35.05,149.06@5^#00ff0080 v-35.05,149.05@5^#00ff0080 | "
              "p-36,148'Pair' | v-36,148'Pair' v-36.5,148.5 | "
              "v-37,147@10^'2024-01-01T00:00:00Z' v-37.1,147.1@11^'2024-01-01T00:01:00Z' | "
              "v-38,146@1'A' v-38.1,146.1@2'B'");
}

// Each row loads one Document body and checks the items. A break follows each placemark's
// geometry, which is why every description ends in " |".
TEST(MapListKML, PlacemarkCases)
{
    struct Row {
        const char* name;
        const char* body; // inside <Document>
        const char* items;
    };
    // The ELEVATION rows show that the Data name matches in any case ("Elevation" in the fixture,
    // "elevation" here). It replaces only a clamped coordinate altitude that the tuple actually
    // gives: under "absolute" the written 0 stays, and a two-value tuple stays with no altitude.
    const Row rows[] = {
        {"clamped point without ELEVATION drops the 0",
         "<Placemark><name>A</name><Point><coordinates>151.2,-33.8,0</coordinates></Point></Placemark>",
         "p-33.8,151.2'A' |"},
        {"absolute keeps the coordinates' altitude",
         "<Placemark><ExtendedData><Data name=\"ELEVATION\"><value>25</value></Data></ExtendedData>"
         "<Point><altitudeMode>absolute</altitudeMode><coordinates>151.2,-33.8,0</coordinates></Point></Placemark>",
         "p-33.8,151.2@0 |"},
        {"a tuple ending the text keeps having no altitude, even with ELEVATION",
         "<Placemark><ExtendedData><Data name=\"elevation\"><value>25</value></Data></ExtendedData>"
         "<Point><coordinates>151.2,-33.8</coordinates></Point></Placemark>",
         "p-33.8,151.2 |"},
        {"clampToSeaFloor is clamp to ground",
         "<Placemark><Point><altitudeMode>clampToSeaFloor</altitudeMode><coordinates>1,2,3 </coordinates>"
         "</Point></Placemark>",
         "p2,1 |"},
        {"line of three tuples separated by blanks, tabs and line ends",
         "<Placemark><name>L</name><LineString><coordinates>1,2\t 3,4\n\t\t5,6</coordinates></LineString></Placemark>",
         "v2,1'L' v4,3 v6,5 |"},
        {"a ring that is not closed gets its first vertex again",
         "<Placemark><LinearRing><coordinates>1,1 2,1 2,2</coordinates></LinearRing></Placemark>",
         "v1,1 v1,2 v2,2 v1,1 |"},
        {"a closed ring is left as it is",
         "<Placemark><LinearRing><coordinates>1,1 2,1 1,1</coordinates></LinearRing></Placemark>",
         "v1,1 v1,2 v1,1 |"},
        {"a style defined after a StyleMap is found through it later",
         "<StyleMap id=\"m\"><Pair><key>normal</key><styleUrl>#s</styleUrl></Pair></StyleMap>"
         "<Style id=\"s\"><LabelStyle><color>ff00ff00</color></LabelStyle></Style>"
         "<Placemark><styleUrl>#m</styleUrl><Point><coordinates>1,2</coordinates></Point></Placemark>",
         "p2,1#00ff00 |"},
        {"a StyleMap to a missing style leaves the default colour",
         "<StyleMap id=\"m\"><Pair><key>normal</key><styleUrl>#gone</styleUrl></Pair></StyleMap>"
         "<Placemark><styleUrl>#m</styleUrl><Point><coordinates>1,2</coordinates></Point></Placemark>",
         "p2,1 |"},
        {"a colour of two digits is that alpha and black",
         "<Style id=\"s\"><LabelStyle><color>80</color></LabelStyle></Style>"
         "<Placemark><styleUrl>#s</styleUrl><Point><coordinates>1,2</coordinates></Point></Placemark>",
         "p2,1#00000080 |"},
        {"a name after the geometry does not reach it",
         "<Placemark><Point><coordinates>1,2</coordinates></Point><name>late</name></Placemark>", "p2,1 |"},
        {"multi-track not interpolated gives two lines",
         "<Placemark><gx:MultiTrack><gx:interpolate>0</gx:interpolate>"
         "<gx:Track><when>A</when><gx:coord>1 2 3</gx:coord></gx:Track>"
         "<gx:Track><when>B</when><gx:coord>4 5 6</gx:coord></gx:Track></gx:MultiTrack></Placemark>",
         "v2,1@3'A' | v5,4@6'B' |"},
        {"CDATA markup and entities leave the name",
         "<Placemark><name>&lt;![CDATA[ &lt;b&gt;Hill&lt;/b&gt; &amp;amp; dale]]&gt; tail</name>"
         "<Point><coordinates>1,2</coordinates></Point></Placemark>",
         "p2,1'Hill & dale' |"},
        {"an empty Document is refused only where it stands empty",
         "<Folder><name>x</name></Folder><Placemark><Point><coordinates>1,2</coordinates></Point></Placemark>",
         "p2,1 |"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The rows' bodies hold no gx elements other than the multi-track row, which the shared
        // opening lets parse.
        const LoadedMap loaded = LoadKMLText(KmlOpen + "<Document>" + row.body + "</Document>" + KmlClose);
        EXPECT_TRUE(loaded.ok);
        EXPECT_TRUE(loaded.errors.empty());
        EXPECT_EQ(loaded.items, row.items);
    }
}

// Each row is a file that LoadFile must refuse. The test checks the exact error messages, with
// their path and byte offset, and the items that were already built before the failure stayed in
// the list.
TEST(MapListKML, FailuresAreReportedWithTheirPlace)
{
    struct Row {
        const char* name;
        std::string text;
        const char* at; // "%o" in the messages: the byte offset of the element that starts with this
        std::vector<std::string> errors; // "%s" stands for the file's path
        const char* items;               // what stays in the list
    };
    // Rows that are meant to pass the XML parse are built from these two halves, so any failure
    // comes from the KML reading itself.
    const std::string doc = KmlOpen + "<Document>";
    const std::string end = "</Document>" + KmlClose;
    // The last message in every KML-level row is the general "Error in KML file". It follows a
    // specific message that carries an offset. The first three rows fail before any KML element is
    // read.
    const Row rows[] = {
        // The library's own status text and offset.
        {"not XML", "<kml><Document>", "", {"Error loading KML file:\n%s\nResult: Start-end tags mismatch\nAt char #: 14"}, ""},
        {"empty file", "", "", {"Error loading KML file:\n%s\nResult: No document element found\nAt char #: 0"}, ""},
        {"another root", "<gpx></gpx>", "", {"XML file is not valid KML format.\n%s\nType: gpx\n"}, ""},
        {"empty folder after a placemark",
         doc + "<Placemark><Point><coordinates>1,2</coordinates></Point></Placemark><Folder/>" + end, "",
         {"Error in KML file:\n%s"},
         "p2,1 |"},
        {"StyleMap without id", doc + "<StyleMap/>" + end, "<StyleMap",
         {"KML StyleMap missing id, at char #: %o", "Error in KML file:\n%s"}, ""},
        {"StyleMap normal pair without #",
         doc + "<StyleMap id=\"m\"><Pair><key>normal</key><styleUrl>s</styleUrl></Pair></StyleMap>" + end, "<Pair",
         {"Invalid KML styleUrl, at char #: %o", "Error in KML file:\n%s"}, ""},
        {"empty colour", doc + "<Style id=\"s\"><LineStyle><color></color></LineStyle></Style>" + end, "<LineStyle",
         {"Invalid KML Style Color element. at char #: %o", "Error in KML file:\n%s"}, ""},
        {"unknown geometry in a MultiGeometry",
         doc + "<Placemark><MultiGeometry><Model/></MultiGeometry></Placemark>" + end, "<Model",
         {"Unrecognised KML Geometry type Model, at char # %o", "Error in KML file:\n%s"}, ""},
        // Integer micro-degrees were taken as degrees; saved as GeoJSON, the segment was
        // densified into hundreds of millions of steps.
        {"a latitude beyond the pole",
         doc + "<Placemark><LineString><coordinates>151,-33 151,-33000000</coordinates></LineString></Placemark>" +
             end,
         "<coordinates", {"Invalid KML coordinates format from char # %o.", "Error in KML file:\n%s"}, "v-33,151"},
        {"a track latitude beyond the pole",
         doc + "<Placemark><gx:Track><when>A</when><gx:coord>151 -91 0</gx:coord></gx:Track></Placemark>" + end,
         "<gx:coord", {"Invalid KML coordinates format from char # %o.", "Error in KML file:\n%s"}, ""},
        {"bad coordinates keep the tuples before",
         doc + "<Placemark><LineString><coordinates>1,2 3,4;5,6</coordinates></LineString></Placemark>" + end,
         "<coordinates", {"Invalid KML coordinates format from char # %o.", "Error in KML file:\n%s"}, "v2,1"},
        {"an overflowing coordinate is no number",
         doc + "<Placemark><Point><coordinates>1e999,2</coordinates></Point></Placemark>" + end, "<coordinates",
         {"Invalid KML coordinates format from char # %o.", "Error in KML file:\n%s"}, ""},
        {"track without when", doc + "<Placemark><gx:Track><gx:coord>1 2 3</gx:coord></gx:Track></Placemark>" + end,
         "<gx:Track", {"No valid <when> elements in <gx:track>, at char # %o", "Error in KML file:\n%s"}, ""},
        {"more coords than whens",
         doc + "<Placemark><gx:Track><when>A</when><gx:coord>1 2 3</gx:coord><gx:coord>4 5 6</gx:coord></gx:Track>"
               "</Placemark>" + end,
         "<gx:Track",
         {"Number of <gx:coord> elements exceeds number of <when> elements, at char # %o", "Error in KML file:\n%s"},
         "v2,1@3'A'"},
        {"more whens than coords",
         doc + "<Placemark><gx:Track><when>A</when><when>B</when><gx:coord>1 2 3</gx:coord></gx:Track>"
               "</Placemark>" + end,
         "<gx:Track",
         {"Number of <when> elements exceeds number of <gx:coord> elements, at char # %o", "Error in KML file:\n%s"},
         "v2,1@3'A'"},
        // A StyleMap that names itself, or two that name each other, used to send the
        // style lookup round for ever.
        {"StyleMap naming itself",
         doc + "<StyleMap id=\"m\"><Pair><key>normal</key><styleUrl>#m</styleUrl></Pair></StyleMap>"
               "<Placemark><styleUrl> #m </styleUrl><Point><coordinates>1,2</coordinates></Point></Placemark>" + end,
         "<styleUrl> #m ",
         {"KML StyleMap targets of style m lead back to each other, at char # %o.", "Error in KML file:\n%s"}, ""},
        {"StyleMaps naming each other",
         doc + "<StyleMap id=\"a\"><Pair><key>normal</key><styleUrl>#b</styleUrl></Pair></StyleMap>"
               "<StyleMap id=\"b\"><Pair><key>normal</key><styleUrl>#a</styleUrl></Pair></StyleMap>"
               "<StyleMap id=\"c\"><Pair><key>normal</key><styleUrl> #a </styleUrl></Pair></StyleMap>" + end,
         "<styleUrl> #a ",
         {"KML StyleMap targets of style a lead back to each other, at char # %o.", "Error in KML file:\n%s"}, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempDir dir;
        const wxString path = dir.File("bad.kml");
        // The row text is written exactly as given, with no opening added, so the malformed and
        // empty-file rows reach the parser unchanged.
        WriteBytes(path, row.text);
        CapturingLog log;
        MapList list;
        EXPECT_FALSE(list.LoadFile(path, false, false));
        // Offsets point at the element's name, just after its "<".
        const size_t at = *row.at != '\0' ? row.text.find(row.at) : std::string::npos;
        ASSERT_TRUE(*row.at == '\0' || at != std::string::npos);
        std::vector<std::string> expected;
        for (const std::string& error : row.errors) {
            wxString text = wxString::FromUTF8(error);
            text.Replace("%s", path);
            // The offset in the messages is one past the "<". For "<Pair" found at byte n, "%o"
            // becomes n+1. Rows without a marker have no "%o" in their messages, so the unused
            // npos+1 never reaches the text.
            text.Replace("%o", std::to_string(at + 1));
            expected.push_back(text.utf8_string());
        }
        std::vector<std::string> actual;
        for (const wxString& error : log.Errors())
            actual.push_back(error.utf8_string());
        EXPECT_EQ(actual, expected);
        // The items show that the parts read before the failure are kept. For the 1,2 3,4;5,6 row,
        // only the first tuple survives as "v2,1".
        EXPECT_EQ(DescribeMap(list), row.items);
    }
}

// A shared style nothing can refer to, a geometry without coordinates and a Placemark
// inside a MultiGeometry are left out, not the file; each kind is told once, with its count.
TEST(MapListKML, StrayStylesAndEmptyGeometriesAreSkippedAndCounted)
{
    // One valid placemark that follows the skipped parts in most rows, showing that the rest of
    // the file still loads.
    const std::string placemark = "<Placemark><Point><coordinates>1,2</coordinates></Point></Placemark>";
    // The single-count wording. Rows with two of a kind expect the plural text ("styles", "were",
    // "them") instead.
    const std::string styles1 = "1 style had no id and was skipped: nothing can refer to it.\n%s";
    const std::string empty1 = "1 geometry had empty coordinates and was left out.\n%s";
    const std::string nested = "<Placemark><name>inner</name><Point><coordinates>3,4</coordinates></Point></Placemark>";
    struct Row {
        const char* name;
        std::string body;
        const char* items;
        std::vector<std::string> warnings; // "%s" stands for the file's path
    };
    // Each row must load without any error. The warnings list one line per kind of skip, with its
    // total count, in the order given.
    const Row rows[] = {
        // A 1.3 MB file lost all of its 591 placemarks to one such style.
        {"a stray style in the document", "<Style><LineStyle><color>ff0000ff</color></LineStyle></Style>" + placemark,
         "p2,1 |", {styles1}},
        {"stray styles in folders",
         "<Folder><Style/>" + placemark + "</Folder><Folder><Style/></Folder>", "p2,1 |",
         {"2 styles had no id and were skipped: nothing can refer to them.\n%s"}},
        {"an inline style without id still colours its placemark",
         "<Placemark><Style><LabelStyle><color>ff0000ff</color></LabelStyle></Style>"
         "<Point><coordinates>1,2</coordinates></Point></Placemark>",
         "p2,1#ff0000 |", {}},
        {"empty coordinates of a point", "<Placemark><name>a</name><Point><coordinates/></Point></Placemark>" + placemark,
         "p2,1 |", {empty1}},
        {"blank coordinates of a line and a ring",
         "<Placemark><LineString><coordinates> \n </coordinates></LineString></Placemark>"
         "<Placemark><Polygon><outerBoundaryIs><LinearRing><coordinates>,</coordinates></LinearRing>"
         "</outerBoundaryIs></Polygon></Placemark>" + placemark,
         "p2,1 |", {"2 geometries had empty coordinates and were left out.\n%s"}},
        {"both kinds", "<Style/>" + placemark + "<Placemark><Point><coordinates></coordinates></Point></Placemark>",
         "p2,1 |", {styles1, empty1}},
        // A Placemark where a geometry belongs refused the whole file.
        {"a placemark inside a multi-geometry, beside a geometry",
         "<Placemark><MultiGeometry>" + nested + "<Point><coordinates>1,2</coordinates></Point></MultiGeometry>"
         "</Placemark>",
         "p2,1 |", {"1 Placemark stood inside a MultiGeometry and was left out.\n%s"}},
        {"two, in two placemarks, with one that loads after them",
         "<Placemark><MultiGeometry>" + nested + "</MultiGeometry></Placemark><Placemark><MultiGeometry>" + nested
             + "<Point><coordinates>1,2</coordinates></Point></MultiGeometry></Placemark><Placemark><name>after</name>"
               "<Point><coordinates>1,2</coordinates></Point></Placemark>",
         "p2,1 | p2,1'after' |", {"2 Placemarks stood inside a MultiGeometry and were left out.\n%s"}},
    };
    // ExpectSkipped wraps the body in a Document and checks the items, the empty error log and the
    // warnings.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ExpectSkipped(row.body, row.items, row.warnings);
    }
}

// A file whose elements carry the KML namespace's prefix was refused as "not valid KML".
TEST(MapListKML, ElementsWithTheKMLNamespacePrefixReadAsWithoutIt)
{
    // The unprefixed document whose load is the reference. Every prefixed form below must describe
    // the same items, so the prefix changes nothing in the result.
    const std::string plain = KmlOpen + R"(<Document><Style id="s"><LabelStyle><color>ff0000ff</color></LabelStyle></Style>
<Folder><Placemark><name>Tower</name><styleUrl>#s</styleUrl><Point><coordinates>151.2,-33.8</coordinates></Point></Placemark>
<Placemark><name>Road</name><LineString><coordinates>150,-34 150.1,-34.1</coordinates></LineString></Placemark>
<Placemark><gx:Track><when>A</when><gx:coord>1 2 3</gx:coord></gx:Track></Placemark></Folder></Document>)" + KmlClose;
    // Checked as a precondition, so a failure here is not mistaken for a prefix problem in the
    // rows.
    const LoadedMap expected = LoadKMLText(plain);
    ASSERT_TRUE(expected.ok);
    ASSERT_EQ(expected.items, "p-33.8,151.2'Tower'#ff0000 | v-34,150'Road' v-34.1,150.1 | v2,1@3'A' |");
    struct Row {
        const char* name;
        std::string text;
    };
    // Builds a prefixed copy of the reference from its Document onward, behind the root opening
    // given. It rewrites the open tag "<name>", the close tag "</name>" and the attribute-bearing
    // form "<name " for each listed element. The gx track elements and "when" are not in the list,
    // so they keep their own names.
    auto prefixed = [&plain](const std::string& open, const std::string& prefix) {
        std::string text = plain.substr(plain.find("<Document>"));
        for (const char* name : {"Document", "Style", "LabelStyle", "color", "Folder", "Placemark", "name", "styleUrl",
                                 "Point", "coordinates", "LineString"}) {
            for (const std::string& tag : {std::string("<") + name + ">", std::string("</") + name + ">",
                                          std::string("<") + name + " "}) {
                // The prefix goes after "<" or "</": "</Point>" with "kml:" becomes
                // "</kml:Point>", and "<Style " becomes "<kml:Style ".
                const std::string renamed = tag.substr(0, tag[1] == '/' ? 2 : 1) + prefix + tag.substr(tag[1] == '/' ? 2 : 1);
                // The search resumes past the replaced text, so the same occurrence is never
                // matched again.
                for (size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at + renamed.size()))
                    text.replace(at, tag.size(), renamed);
            }
        }
        // Six characters is the length of "</kml>". The closing root takes the prefix so that it
        // matches a prefixed opening root.
        text.replace(text.rfind("</kml>"), 6, "</" + prefix + "kml>");
        return open + text;
    };
    const Row rows[] = {
        {"kml: on every element, the root included",
         prefixed("<?xml version=\"1.0\"?>\n<kml:kml xmlns:kml=\"http://www.opengis.net/kml/2.2\" "
                  "xmlns:gx=\"http://www.google.com/kml/ext/2.2\">\n", "kml:")},
        {"a root without prefix that binds one to its namespace",
         [&] {
             // The root stays unprefixed on the default namespace while "k" is bound to the same
             // namespace, so the k-prefixed elements must read as KML.
             std::string text = prefixed("<?xml version=\"1.0\"?>\n<kml xmlns=\"http://www.opengis.net/kml/2.2\" "
                                         "xmlns:k=\"http://www.opengis.net/kml/2.2\" "
                                         "xmlns:gx=\"http://www.google.com/kml/ext/2.2\">\n", "k:");
             // Eight characters is the length of "</k:kml>". It is turned back to "</kml>" to
             // close the unprefixed root that this row opens.
             text.replace(text.rfind("</k:kml>"), 8, "</kml>");
             return text;
         }()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const LoadedMap loaded = LoadKMLText(row.text);
        EXPECT_TRUE(loaded.ok);
        EXPECT_TRUE(loaded.errors.empty());
        EXPECT_EQ(loaded.items, expected.items);
    }
    // A prefix bound to another namespace is not the KML one.
    const LoadedMap foreign = LoadKMLText(
        "<?xml version=\"1.0\"?>\n<x:kml xmlns:x=\"urn:other\"><y:Document xmlns:y=\"urn:other\"><y:Placemark>"
        "<y:Point><y:coordinates>1,2</y:coordinates></y:Point></y:Placemark></y:Document></x:kml>");
    // The foreign-namespace file still loads, but none of its elements are read as KML, so the
    // list stays empty.
    EXPECT_TRUE(foreign.ok);
    EXPECT_EQ(foreign.items, "");
    // A kml-prefixed root named gpx is refused because of its name, whatever the prefix is bound
    // to.
    const LoadedMap otherRoot = LoadKMLText("<?xml version=\"1.0\"?>\n<kml:gpx xmlns:kml=\"urn:x\"/>");
    EXPECT_FALSE(otherRoot.ok);
}

// Nesting is followed only to a fixed depth: deeper files are refused with a message
// instead of overflowing the stack.
TEST(MapListKML, DeepNestingIsAnErrorNotACrash)
{
    struct Row {
        const char* name;
        const char* open;
        const char* close;
        int levels;
        bool ok;
    };
    // Levels counts the repeated opening strings. Folders sit directly under the root, and each
    // polygon level adds both a Polygon and an outerBoundaryIs element.
    const Row rows[] = {
        {"folders at the limit", "<Folder>", "</Folder>", 100, true},
        {"folders past the limit", "<Folder>", "</Folder>", 10000, false},
        {"polygons in polygons", "<Polygon><outerBoundaryIs>", "</outerBoundaryIs></Polygon>", 10000, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string body;
        // Polygon nesting needs a Placemark around it, since a Polygon is read as a placemark's
        // geometry, and it ends in a ring instead of a placemark.
        const bool polygon = std::string(row.open).find("Polygon") != std::string::npos;
        if (polygon)
            body += "<Placemark>";
        for (int i = 0; i < row.levels; ++i)
            body += row.open;
        // The two-vertex ring is never reached in the failing row, since the depth check refuses
        // the file first.
        body += polygon ? "<LinearRing><coordinates>1,2 3,4</coordinates></LinearRing>"
                        : "<Placemark><Point><coordinates>1,2</coordinates></Point></Placemark>";
        for (int i = 0; i < row.levels; ++i)
            body += row.close;
        if (polygon)
            body += "</Placemark>";
        // No Document wraps the body, so the folders start directly under the kml root.
        const LoadedMap loaded = LoadKMLText(KmlOpen + body + KmlClose);
        EXPECT_EQ(loaded.ok, row.ok);
        if (row.ok) {
            EXPECT_EQ(loaded.items, "p2,1 |");
        }
        else {
            ASSERT_EQ(loaded.errors.size(), 2u);
            // rfind with position 0 can match only at the start, so this checks that the message
            // begins with the text. The offset after it is not checked.
            EXPECT_EQ(loaded.errors[0].rfind("KML elements nested more than 100 levels deep, at char # ", 0), 0u)
                << loaded.errors[0];
            EXPECT_EQ(loaded.errors[1].rfind("Error in KML file:\n", 0), 0u);
        }
    }
}

TEST(MapListKML, AppendKeepsTheItemsAlreadyInTheList)
{
    TempDir dir;
    const wxString path = dir.File("one.kml");
    WriteBytes(path, KmlOpen + "<Placemark><Point><coordinates>1,2</coordinates></Point></Placemark>" + KmlClose);
    MapList list;
    // An altitude of -9999 is shown with no "@" part, so this point has no altitude.
    list.AddPoint(MakeMapPoint(MapPointKind::Labelled, 5, 6, -9999, "old", wxColour(255, 255, 255)));
    // The third argument true appends the file's placemark after the existing point and its break.
    EXPECT_TRUE(list.LoadFile(path, false, true));
    EXPECT_EQ(DescribeMap(list), "p5,6'old' | p2,1 |");
    // With the third argument false, the list is replaced and the old point is gone.
    EXPECT_TRUE(list.LoadFile(path, false, false));
    EXPECT_EQ(DescribeMap(list), "p2,1 |");
}

TEST(MapListKML, CleanKMLText)
{
    struct Row {
        const char* text;
        const char* clean;
    };
    // The rows show the cleaning. Ends are trimmed, including a trailing comma, and a line end
    // becomes a blank. Inside CDATA, tags are dropped and entities decoded (&nbsp; to a blank),
    // and text after "]]>" is discarded. Markup outside any CDATA is kept as it stands, and an
    // unterminated CDATA of blanks gives an empty string.
    const Row rows[] = {
        {"  Tower,\n one, ", "Tower,  one"},
        {"<![CDATA[\n <i>a</i> &lt;b&gt; &amp;&nbsp;c ]]> after", "a <b> & c"},
        {"<b>not CDATA</b>", "<b>not CDATA</b>"},
        {"x <![CDATA[   ", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(MapList::CleanKMLText(wxString::FromUTF8(row.text)), wxString::FromUTF8(row.clean));
    }
}

TEST(MapListKML, EncodeKMLColor)
{
    // Output is aabbggrr in lower-case hex: alpha cd, blue ab, green 34, red 12.
    EXPECT_EQ(MapList::EncodeKMLColor(wxColour(0x12, 0x34, 0xAB, 0xCD)), "cdab3412");
    EXPECT_EQ(MapList::EncodeKMLColor(wxColour(255, 0, 0)), "ff0000ff");
    // A default wxColour is expected to encode as opaque black.
    EXPECT_EQ(MapList::EncodeKMLColor(wxColour()), "ff000000");
}

// The whole file, byte for byte: declaration, header comment, LF line ends, no
// byte-order mark.
TEST(MapListKML, WritesPointsThenLines)
{
    // The list holds a labelled point, a two-vertex line and a lone vertex at its end. In the
    // file, the points come first and the line last.
    MapList list;
    // The label holds the characters that XML escapes, and -9999 means it has no altitude, so it
    // is written as clampToGround with a 0 altitude.
    list.AddPoint(MakeMapPoint(MapPointKind::Labelled, -33.8, 151.2, -9999, "Tower & Co <1>", wxColour(255, 0, 0)));
    list.AddBreak();
    list.AddPoint(MakeMapPoint(MapPointKind::Vertex, -34, 150, 100, "", wxColour(0, 0, 255)));
    list.AddPoint(
        MakeMapPoint(MapPointKind::Vertex, -34.5, 150.5, 120.25, "", wxColour(0, 0, 255), AltitudeReference::Ground));
    list.AddBreak();
    list.AddPoint(MakeMapPoint(MapPointKind::Vertex, 1, 1, -9999, "lone", wxColour(0, 0, 255)));
    list.AddBreak();

    TempDir dir;
    const wxString path = dir.File("out.kml");
    CapturingLog log;
    // The header's lines lose their leading "//" in the file's comment, and "--" is written as "-
    // -", since an XML comment may not hold "--".
    EXPECT_TRUE(list.SaveData(path, "//Made by test -- run\n//second line"));
    EXPECT_TRUE(log.Errors().empty());
    // Saving does not make the list's file name the saved path.
    EXPECT_TRUE(list.GetFileName().empty());
    EXPECT_EQ(ReadBytes(path),
              "<?xml version=\"1.0\"?>\n"
              "<!--Made by test - - run\nsecond line-->\n"
              "<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n"
              "\t<Document>\n"
              "\t\t<Folder>\n"
              "\t\t\t<Placemark>\n"
              "\t\t\t\t<name>Tower &amp; Co &lt;1&gt;</name>\n"
              "\t\t\t\t<Style>\n"
              "\t\t\t\t\t<LabelStyle>\n"
              "\t\t\t\t\t\t<color>ff0000ff</color>\n"
              "\t\t\t\t\t\t<colorMode>normal</colorMode>\n"
              "\t\t\t\t\t\t<scale>2</scale>\n"
              "\t\t\t\t\t</LabelStyle>\n"
              "\t\t\t\t</Style>\n"
              "\t\t\t\t<Point>\n"
              "\t\t\t\t\t<altitudeMode>clampToGround</altitudeMode>\n"
              "\t\t\t\t\t<coordinates>151.2,-33.8,0\n</coordinates>\n"
              "\t\t\t\t</Point>\n"
              "\t\t\t</Placemark>\n"
              // The lone vertex, which was left out of the file.
              "\t\t\t<Placemark>\n"
              "\t\t\t\t<name>lone</name>\n"
              "\t\t\t\t<Style>\n"
              "\t\t\t\t\t<LabelStyle>\n"
              "\t\t\t\t\t\t<color>ffff0000</color>\n"
              "\t\t\t\t\t\t<colorMode>normal</colorMode>\n"
              "\t\t\t\t\t\t<scale>2</scale>\n"
              "\t\t\t\t\t</LabelStyle>\n"
              "\t\t\t\t</Style>\n"
              "\t\t\t\t<Point>\n"
              "\t\t\t\t\t<altitudeMode>clampToGround</altitudeMode>\n"
              "\t\t\t\t\t<coordinates>1,1,0\n</coordinates>\n"
              "\t\t\t\t</Point>\n"
              "\t\t\t</Placemark>\n"
              "\t\t\t<Placemark>\n"
              "\t\t\t\t<Style>\n"
              "\t\t\t\t\t<LineStyle>\n"
              "\t\t\t\t\t\t<color>ffff0000</color>\n"
              "\t\t\t\t\t\t<width>2</width>\n"
              "\t\t\t\t\t</LineStyle>\n"
              "\t\t\t\t</Style>\n"
              "\t\t\t\t<LineString>\n"
              "\t\t\t\t\t<tessellate>1</tessellate>\n"
              "\t\t\t\t\t<altitudeMode>absolute</altitudeMode>\n"
              "\t\t\t\t\t<coordinates>150,-34,100\n150.5,-34.5,120.25\n</coordinates>\n"
              "\t\t\t\t</LineString>\n"
              "\t\t\t</Placemark>\n"
              "\t\t</Folder>\n"
              "\t</Document>\n"
              "</kml>\n");
}

// A circle is its perimeter, and its label a point at the last perimeter point, due north,
// where GeoJSON shows it too: the label of an assignment without a position (on the
// Australia-wide circle) was lost in KML. A circle without a label has no point.
TEST(MapListKML, WritesACircleAsItsPerimeterAndItsLabelDueNorth)
{
    // Runs once with a label and once without, since only a labelled circle writes a name and a
    // point.
    const wxColour green(0, 255, 0);
    for (const char* label : {"Site", ""}) {
        SCOPED_TRACE(label);
        MapList list;
        // The ten is passed in the circle's radius position. The expected values below index the
        // list at 2 through 362, so those are the 361 perimeter points, and index 362 is also
        // where the label is expected.
        list.AddCircle(green, true, AltitudeReference::SeaLevel, -33, 151, 10, label, -9999);
        TempDir dir;
        const wxString path = dir.File("circle.kml");
        // An empty header is expected to write no XML comment at all.
        ASSERT_TRUE(list.SaveData(path, ""));
        const std::string bytes = ReadBytes(path);
        EXPECT_EQ(bytes.find("<!--"), std::string::npos);
        MapList back;
        ASSERT_TRUE(back.LoadFile(path, false, false));
        size_t first = 0;
        if (*label) {
            EXPECT_NE(bytes.find("<name>Site</name>"), std::string::npos);
            ASSERT_GE(back.size(), 2u);
            EXPECT_EQ(back[0].kind, MapPointKind::Labelled);
            EXPECT_EQ(back[0].label, "Site");
            EXPECT_EQ(back[0].colour, green);
            // The label comes back at the last perimeter point's position. The 5e-7 tolerance
            // allows for rounding in the written coordinates.
            EXPECT_NEAR(back[0].latitude, list[362].latitude, 5e-7);
            EXPECT_NEAR(back[0].longitude, list[362].longitude, 5e-7);
            EXPECT_EQ(back[1].kind, MapPointKind::Break);
            first = 2;
        }
        else
            EXPECT_EQ(bytes.find("<name>"), std::string::npos);
        // The read-back list holds the optional label point and its break, the 361 perimeter
        // vertices, and one closing break.
        ASSERT_EQ(back.size(), first + 361u + 1u);
        for (size_t i = 0; i < 361; ++i) {
            SCOPED_TRACE(i);
            // Perimeter vertices come back in order with the circle's colour. They are compared
            // with list entries 2 to 362.
            EXPECT_NEAR(back[first + i].latitude, list[2 + i].latitude, 5e-7);
            EXPECT_NEAR(back[first + i].longitude, list[2 + i].longitude, 5e-7);
            EXPECT_EQ(back[first + i].kind, MapPointKind::Vertex);
            EXPECT_EQ(back[first + i].colour, green);
        }
    }
}

// What the writer stores, the reader brings back: labels (with markup characters),
// colours, altitudes and their references; the points written as placemarks again
// stand between breaks.
TEST(MapListKML, WriteThenReadRoundTrip)
{
    // The first point has the Ground reference and markup in its label, the second has no
    // altitude, and the line's colour has alpha 128.
    MapList list;
    list.AddPoint(MakeMapPoint(MapPointKind::Labelled, -33.865143, 151.2099, 58.5, "Sydney <CBD> & \"Harbour\"",
                               wxColour(10, 20, 30), AltitudeReference::Ground));
    list.AddBreak();
    list.AddPoint(
        MakeMapPoint(MapPointKind::Labelled, -37.8136, 144.9631, -9999, "Melbourne", wxColour(200, 100, 0)));
    list.AddBreak();
    list.AddPoint(MakeMapPoint(MapPointKind::Vertex, -35, 149, 600, "Link", wxColour(0, 0, 255, 128)));
    list.AddPoint(MakeMapPoint(MapPointKind::Vertex, -35.5, 149.5, 700, "", wxColour(0, 0, 255, 128)));
    list.AddBreak();
    // Alpha 128 comes back as the "80" suffix. The line's label stays on its first vertex only.
    EXPECT_EQ(SavedAndReread(list), "p-33.865143,151.2099@58.5^'Sydney <CBD> & \"Harbour\"'#0a141e | "
                                    "p-37.8136,144.9631'Melbourne'#c86400 | "
                                    "v-35,149@600'Link'#0000ff80 v-35.5,149.5@700#0000ff80 |");
}

// A vertex alone between breaks (a way cut down to one node, a lone AMG point after "W")
// was left out of the file; a map of nothing else wrote an empty folder, which reads
// back as an error.
TEST(MapListKML, LoneVerticesAreWrittenAsPoints)
{
    // Three runs: a lone vertex, a two-vertex line, and a final lone vertex with no break after
    // it.
    MapList list;
    list.AddPoint(MakeMapPoint(MapPointKind::Vertex, -33.5, 151.2, 12));
    list.AddBreak();
    list.AddPoint(MakeMapPoint(MapPointKind::Vertex, -34, 150));
    list.AddPoint(MakeMapPoint(MapPointKind::Vertex, -34.1, 150.1));
    list.AddBreak();
    list.AddPoint(MakeMapPoint(MapPointKind::Vertex, -35, 149));
    // Both lone vertices come back as points ahead of the line, and the one at 12 keeps its
    // altitude.
    EXPECT_EQ(SavedAndReread(list), "p-33.5,151.2@12 | p-35,149 | v-34,150 v-34.1,150.1 |");
}

TEST(MapListKML, SaveFailures)
{
    struct Row {
        const char* name;
        bool withItem;
        const char* file;
        const char* error; // "%s" stands for the path, "%f" for its folder
    };
    // The expected text of the empty-list row ends in two blanks, and must match exactly.
    const Row rows[] = {
        {"empty list", false, "out.kml", "Found no data to save!  "},
        // The KML writer said "Error Writing to File" where the others say it failed to open.
        {"missing folder", true, "missing/out.kml",
         "Error - Failed to open file:\n%s\nFolder %f: No such file or directory.\nNo file was written."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempDir dir;
        MapList list;
        if (row.withItem)
            list.AddPoint(MakeMapPoint(MapPointKind::Labelled, 1, 2, -9999, "A", wxColour(1, 2, 3)));
        const wxString path = dir.File(row.file);
        CapturingLog log;
        // Each failing save logs exactly the one error given.
        EXPECT_FALSE(list.SaveData(path, ""));
        wxString expected = row.error;
        // "%f" is replaced first. The folder path is a prefix of the file's path, and replacing
        // "%s" first would not change that, but the order keeps the two substitutions independent.
        expected.Replace("%f", dir.File("missing"));
        expected.Replace("%s", path);
        EXPECT_EQ(log.Errors(), std::vector<wxString>{expected});
        // A failed save must leave no file at the path.
        EXPECT_FALSE(TestSupport::Exists(path));
    }
}

// SaveKML makes the map's checks and writes what SaveData writes for a ".kml" path, for a
// list and for a CompactMap (the conversion's map) alike.
TEST(MapListKML, SaveKMLChecksTheMapAndWritesWhatSaveDataWrites)
{
    TempDir dir;
    const MapList emptyList;
    // Items gives the list as MapItems, which is the type SaveKML takes. The CompactMap is the
    // other MapItems checked.
    const MapList::ListItems emptyItems = emptyList.Items();
    const CompactMap emptyMap;
    // Both empty inputs must refuse with the same message and no file.
    for (const MapItems* empty : {static_cast<const MapItems*>(&emptyItems), static_cast<const MapItems*>(&emptyMap)}) {
        CapturingLog log;
        EXPECT_FALSE(MapList::SaveKML(*empty, dir.File("empty.kml"), ""));
        EXPECT_EQ(log.Errors(), std::vector<wxString>{"Found no data to save!  "});
    }
    MapList list;
    list.AddPoint(MakeMapPoint(MapPointKind::Labelled, -33.8, 151.2, 30, "Tx", wxColour(255, 0, 0),
                               AltitudeReference::Ground));
    list.AddPoint(MakeMapPoint(MapPointKind::Labelled, -33.9, 151.3, -9999, "Rx", wxColour(255, 0, 0)));
    CompactMap map;
    for (const MapPoint& item : list)
        map.AddPoint(item);
    {
        CapturingLog log;
        // An empty path makes SaveKML return false without logging an error.
        EXPECT_FALSE(MapList::SaveKML(list.Items(), "", "header"));
        EXPECT_TRUE(log.Errors().empty());
    }
    // The same two points are saved three ways: from the list's items, from a CompactMap filled
    // point by point, and through SaveData.
    ASSERT_TRUE(MapList::SaveKML(list.Items(), dir.File("direct.kml"), "header"));
    ASSERT_TRUE(MapList::SaveKML(map, dir.File("compact.kml"), "header"));
    ASSERT_TRUE(list.SaveData(dir.File("data.kml"), "header"));
    // The files must match byte for byte, which shows that SaveData's ".kml" path and SaveKML
    // write the same document.
    EXPECT_EQ(ReadBytes(dir.File("direct.kml")), ReadBytes(dir.File("data.kml")));
    EXPECT_EQ(ReadBytes(dir.File("compact.kml")), ReadBytes(dir.File("data.kml")));
    EXPECT_TRUE(list.GetFileName().empty());
    EXPECT_FALSE(TestSupport::Exists(dir.File("empty.kml")));
}

// One placemark as the writer lays it out inside the folder.
TEST(MapListKML, SaveKMLPlacemark)
{
    // SaveKMLPlacemark appends one placemark, indented three tabs as inside the folder. Its line
    // flag chooses LineStyle and LineString over LabelStyle and Point.
    struct Row {
        const char* name;
        MapPoint item;
        bool line;
        const char* text;
    };
    const Row rows[] = {
        {"a labelled point above ground",
         MakeMapPoint(MapPointKind::Labelled, -33.8, 151.2, 30, "A & B", wxColour(255, 0, 0), AltitudeReference::Ground),
         false,
         "\t\t\t<Placemark>\n\t\t\t\t<name>A &amp; B</name>\n\t\t\t\t<Style>\n\t\t\t\t\t<LabelStyle>\n"
         "\t\t\t\t\t\t<color>ff0000ff</color>\n\t\t\t\t\t\t<colorMode>normal</colorMode>\n"
         "\t\t\t\t\t\t<scale>2</scale>\n\t\t\t\t\t</LabelStyle>\n\t\t\t\t</Style>\n\t\t\t\t<Point>\n"
         "\t\t\t\t\t<altitudeMode>relativeToGround</altitudeMode>\n\t\t\t\t\t<coordinates>C</coordinates>\n"
         "\t\t\t\t</Point>\n\t\t\t</Placemark>\n"},
        {"an unlabelled line without altitude",
         MakeMapPoint(MapPointKind::Vertex, -33.8, 151.2, -9999, "", wxColour(0, 0, 255)), true,
         "\t\t\t<Placemark>\n\t\t\t\t<Style>\n\t\t\t\t\t<LineStyle>\n\t\t\t\t\t\t<color>ffff0000</color>\n"
         "\t\t\t\t\t\t<width>2</width>\n\t\t\t\t\t</LineStyle>\n\t\t\t\t</Style>\n\t\t\t\t<LineString>\n"
         "\t\t\t\t\t<tessellate>1</tessellate>\n\t\t\t\t\t<altitudeMode>clampToGround</altitudeMode>\n"
         "\t\t\t\t\t<coordinates>C</coordinates>\n\t\t\t\t</LineString>\n\t\t\t</Placemark>\n"},
        {"an unlabelled point above sea level", MakeMapPoint(MapPointKind::Labelled, 1, 2, 5), false,
         "\t\t\t<Placemark>\n\t\t\t\t<Style />\n\t\t\t\t<Point>\n\t\t\t\t\t<altitudeMode>absolute</altitudeMode>\n"
         "\t\t\t\t\t<coordinates>C</coordinates>\n\t\t\t\t</Point>\n\t\t\t</Placemark>\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string out = "before\n";
        // The "before" text checks that the call appends without clearing. "C" stands for
        // coordinates text that is written exactly as passed.
        MapList::SaveKMLPlacemark(out, row.item, row.line, "C");
        // The third row shows that a point with no label gets no name and an empty Style element,
        // and that a positive altitude on the default reference writes absolute.
        EXPECT_EQ(out, std::string("before\n") + row.text);
    }
}
