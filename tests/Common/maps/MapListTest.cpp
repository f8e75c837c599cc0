/*
 * Tests MapList as a whole: the defaults of points and breaks, reading maplist text field by field
 * and command by command, refusing malformed or out-of-range input and undoing failed loads. It
 * also covers writing files byte for byte and reading them back, choosing the format by the exact
 * extension, converting AMG grid references, and building circles, geodesic lines, extents and the
 * altitude check. Load tests write bytes into a temporary folder, call LoadFile, and compare
 * DescribeMap's string with the errors captured by CapturingLog. Save tests compare the written
 * bytes, which begin with Bom.
 */
#include "maps/MapList.h"

#include "geo/Geodesy.h"
#include "MapDescription.h"
#include "base/Maths.h"
#include "base/PaletteColours.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

#include <cmath>
#include <string>
#include <vector>

using TestSupport::CapturingLog;
using TestSupport::DescribeMap;
using TestSupport::MakeMapPoint;
using TestSupport::ReadBytes;
using TestSupport::TempDir;
using TestSupport::WriteBytes;

namespace {

// The UTF-8 byte-order mark; each expected saved file here is written as Bom followed by its text.
const std::string Bom = "\xEF\xBB\xBF";
const wxColour White(255, 255, 255);

// Fields are compared with exact equality rather than a tolerance, so a round trip must reproduce
// every double exactly; the size check is fatal because the loop indexes both lists.
void ExpectSameItems(const MapList& actual, const MapList& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE("item " + std::to_string(i));
        EXPECT_EQ(actual[i].latitude, expected[i].latitude);
        EXPECT_EQ(actual[i].longitude, expected[i].longitude);
        EXPECT_EQ(actual[i].altitude, expected[i].altitude);
        EXPECT_EQ(actual[i].kind, expected[i].kind);
        EXPECT_EQ(actual[i].label, expected[i].label);
        EXPECT_EQ(actual[i].colour, expected[i].colour);
        EXPECT_EQ(actual[i].altitudeReference, expected[i].altitudeReference);
    }
}

// The log holds exactly the error ("%s" standing for the path), or nothing for "".
// error: "%s" stands for the path, "%f" for its folder.
void ExpectOneErrorOrNone(const CapturingLog& log, const char* error, const wxString& path)
{
    // An empty template stays empty after both replacements, which selects the branch that expects
    // no error at all.
    wxString expected = error;
    expected.Replace("%f", wxFileName(path).GetPath());
    expected.Replace("%s", path);
    if (expected.empty())
        EXPECT_TRUE(log.Errors().empty());
    else
        EXPECT_EQ(log.Errors(), std::vector<wxString>{expected});
}

// The sign comes from the degrees alone, and minutes and seconds are taken as non-negative. For
// example, Dms(-37, 57, 3.7203) = -(37 + 0.95 + 0.00103342) = -37.95103342. Because -0.0 < 0.0 is
// false, a negative zero degree gives a positive result.
double Dms(double degrees, double minutes, double seconds)
{
    const double sign = degrees < 0.0 ? -1.0 : 1.0;
    return sign * (std::fabs(degrees) + minutes / 60.0 + seconds / 3600.0);
}

} // namespace

TEST(MapList, DefaultsMatchTheFileFormat)
{
    // -9999 marks a missing altitude throughout these tests; a line read without an altitude
    // yields the same value in PointLinesAreReadFieldByField.
    const MapPoint point;
    EXPECT_EQ(point.latitude, 0.0);
    EXPECT_EQ(point.longitude, 0.0);
    EXPECT_EQ(point.altitude, -9999.0);
    EXPECT_EQ(point.kind, MapPointKind::Vertex);
    EXPECT_TRUE(point.label.empty());
    EXPECT_EQ(point.colour, PaletteColours[0]);
    EXPECT_EQ(point.altitudeReference, AltitudeReference::SeaLevel);

    MapList list;
    list.AddPoint(point);
    list.AddBreak();
    ASSERT_EQ(list.size(), 2u);
    const MapPoint& segmentBreak = list[1];
    // A break sits at -999, -999, outside every accepted latitude, and takes palette entry 16
    // rather than the colour of the point before it.
    EXPECT_EQ(segmentBreak.latitude, -999.0);
    EXPECT_EQ(segmentBreak.longitude, -999.0);
    EXPECT_EQ(segmentBreak.altitude, -9999.0);
    EXPECT_EQ(segmentBreak.kind, MapPointKind::Break);
    EXPECT_TRUE(segmentBreak.label.empty());
    EXPECT_EQ(segmentBreak.colour, PaletteColours[16]);
    EXPECT_EQ(segmentBreak.altitudeReference, AltitudeReference::SeaLevel);
    // Building the list in memory sets no file name; successful LoadFile and SaveData calls do, as
    // later tests check.
    EXPECT_TRUE(list.GetFileName().empty());
}

TEST(MapList, PointLinesAreReadFieldByField)
{
    struct Case {
        const char* name;
        const char* line;
        double latitude, longitude, altitude;
        const char* label;
    };
    // Traced cases: in "58m,Opera" the third field is not a pure number, so the altitude stays
    // -9999 and the label keeps everything from that field on, comma included. In ",,58" the empty
    // field is skipped and 58 is still the altitude. "1.5e1,-.5,2E2" gives 15, -0.5 and 200. In
    // the non-ASCII delimiter case only the first separator is consumed, so the second one begins
    // the label.
    const Case cases[] = {
        {"commas, altitude and a three-word label", "-33.8688,151.2093,58,Sydney Opera House", -33.8688, 151.2093, 58,
         "Sydney Opera House"},
        // The first word is popped as a possible altitude and put back in front.
        {"blanks and no altitude", "-33.8688 151.2093 Sydney Opera House", -33.8688, 151.2093, -9999,
         "Sydney Opera House"},
        {"tabs", "-33.8688\t151.2093\t58\tOpera House", -33.8688, 151.2093, 58, "Opera House"},
        {"quoted label with a comma is no altitude", "-33.8688,151.2093,\"Opera House, Sydney\"", -33.8688, 151.2093,
         -9999, "Opera House, Sydney"},
        {"altitude before a quoted label", "-33.8688,151.2093,58,\"Opera \"\"House\"\", Sydney\"", -33.8688, 151.2093,
         58, "Opera \"House\", Sydney"},
        {"a number with a letter is a label", "-33.8688,151.2093,58m,Opera", -33.8688, 151.2093, -9999, "58m,Opera"},
        {"empty field before the altitude", "-33.5,151.25,,58", -33.5, 151.25, 58, ""},
        {"separators around the line", "\t , -33.5, 151.25 ,\t", -33.5, 151.25, -9999, ""},
        {"exponents and bare fractions", "1.5e1,-.5,2E2", 15, -0.5, 200, ""},
        // The separator after the latitude is one character, however many bytes it takes.
        {"a delimiter beyond ASCII", "-33.8688\xC2\xB0 151.2093\xC2\xB0 Opera", -33.8688, 151.2093, -9999,
         "\xC2\xB0 Opera"},
        {"a label beyond ASCII", "-33.5,151.25,12,Caf\xC3\xA9 \xE2\x80\x9CNord\xE2\x80\x9D", -33.5, 151.25, 12,
         "Caf\xC3\xA9 \xE2\x80\x9CNord\xE2\x80\x9D"},
        {"limits accepted", "90,-360", 90, -360, -9999, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MapList list;
        // Each line must yield exactly one item and no break, and the return value is expected to
        // be false for every line here.
        EXPECT_FALSE(list.AddFromString(wxString::FromUTF8(c.line), false));
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].latitude, c.latitude);
        EXPECT_EQ(list[0].longitude, c.longitude);
        EXPECT_EQ(list[0].altitude, c.altitude);
        EXPECT_EQ(list[0].label, wxString::FromUTF8(c.label));
    }
}

TEST(MapList, CommandsShapeTheItemsThatFollow)
{
    struct Case {
        const char* name;
        const char* text;
        const char* items;
    };
    // Command letters are read in either case (w, c and a appear lower-case). In "Sydney", the
    // whole line is taken as the S command and its coordinates are dropped, so the items start at
    // -33,151. R applies only to later points, each becoming its own circle run, and R 0 leaves
    // points joined in series. A "^" appears on points read after H, and "a" turns it off again. A
    // Windows-1252 byte in a label is converted to UTF-8.
    const Case cases[] = {
        {"points without a command are joined in series", "-33,151\n-34,152\n-35,153\n",
         "p-33,151 p-34,152 p-35,153 |"},
        {"an empty line breaks the series", "-33,151\n\n\n-34,152", "p-33,151 | p-34,152 |"},
        {"L: each point stands alone", "L\n-33,151\n-34,152\n", "p-33,151 | p-34,152 |"},
        {"W: a line without markers", "w\n-33,151\n-34,152\n", "v-33,151 v-34,152 |"},
        {"S: rays from the first point", "S\n-33,151\n-34,152\n-35,153\n",
         "p-33,151 | p-33,151 p-34,152 | p-33,151 p-35,153 |"},
        {"an empty line starts a new star", "S\n-33,151\n-34,152\n\n-35,153\n-36,154\n",
         "p-33,151 | p-33,151 p-34,152 | p-35,153 | p-35,153 p-36,154 |"},
        // A place name starting with a command letter is a command: Sydney means star.
        {"a line starting with Sydney is the S command", "Sydney Opera House,-33.85,151.21\n-33,151\n-34,152\n",
         "p-33,151 | p-33,151 p-34,152 |"},
        {"R: circles around the following points", "-33,151\nR 10\n-34,152\n-35,153\n",
         "p-33,151 | circle(10km,363) | circle(10km,363) |"},
        {"R 0 leaves the kind as it was", "R 0\n-33,151\n-34,152\n", "p-33,151 p-34,152 |"},
        {"P ends circles", "R,2.5\n-34,152\nP\n-35,153\n", "circle(2.5km,363) | p-35,153 |"},
        {"H and A set the reference of later points", "-33,151,10\nH\n-34,152,20\n-35,153\na\n-36,154,30\n",
         "p-33,151@10 | p-34,152@20^ p-35,153^ | p-36,154@30 |"},
        {"C colours later items", "C 255,0,0\n-33,151\nc,0,128,255\n-34,152\n",
         "p-33,151#ff0000 p-34,152#0080ff |"},
        {"comments count for nothing", "// header\n; note\n-33,151\n", "p-33,151 |"},
        {"lone CR line ends", "-33,151\r-34,152\r", "p-33,151 p-34,152 |"},
        {"a label in Windows-1252", "-33,151,Caf\xE9\n", "p-33,151'Caf\xC3\xA9' |"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const wxString path = dir.File("map.maplist");
        WriteBytes(path, c.text);
        MapList list;
        CapturingLog log;
        // The third argument is the append flag, as LoadFailuresAreReportedAndUndone shows; the
        // second is false in every call in this file.
        EXPECT_TRUE(list.LoadFile(path, false, false));
        EXPECT_EQ(DescribeMap(list), c.items);
        EXPECT_TRUE(log.Errors().empty());
        // A successful load records the loaded path as the list's file name.
        EXPECT_EQ(list.GetFileName(), path);
    }
}

TEST(MapList, MalformedLinesLeaveTheListAsExpected)
{
    // The offending line is quoted without its line end and with leading and trailing separators
    // trimmed: ",1e999,150," is reported as "1e999,150", while an inner blank, as in "90.0001,
    // 150", is kept.
    const char* range = "Invalid file format.\n\nLatitude or Longitude value out of range.\n%s\nTerminating file load.\n";
    struct Case {
        const char* name;
        const char* text;
        bool loaded;
        const char* items;
        wxString error; // "" when none
    };
    // A refused line discards the lines read before it as well: "-33,151" precedes 90.0001 in the
    // first failing row, yet the expected items are empty. A radius of 20037.5 km is accepted
    // while 1e308 is refused. Files holding only blanks, commands or comments fail without any
    // error message.
    const Case cases[] = {
        // Read as NaN by a string-to-double conversion that knows "nan", it passed the range
        // test. A word is no number: latitude 0, and the word's first letter is dropped as
        // the latitude's separator.
        {"a town name that starts like NaN", "Nanango, -26.7, 151.9\n", true, "p0,0'anango, -26.7, 151.9' |", ""},
        {"a word that starts like infinity", "Inverell, -29.8, 151.1\n", true, "p0,0'nverell, -29.8, 151.1' |", ""},
        {"hexadecimal is no number", "-33.5, 0x10\n", true, "p-33.5,0'x10' |", ""},
        {"an altitude spelt nan is a label", "-33.5,151,nan\n", true, "p-33.5,151'nan' |", ""},
        {"latitude beyond 90 stops the load", "-33,151\n90.0001, 150\n-34,152\n", false, "",
         wxString::Format(range, "90.0001, 150")},
        {"longitude beyond 360", "-33.5,-360.5\n", false, "", wxString::Format(range, "-33.5,-360.5")},
        {"an overflowing number", ",1e999,150,\n", false, "", wxString::Format(range, "1e999,150")},
        // Read as infinity, it was kept, and written as "inf".
        {"an overflowing altitude", "-33.5,151,1e999\n", false, "",
         "Invalid file format.\n\nAltitude value out of range.\n-33.5,151,1e999\nTerminating file load.\n"},
        // It made a circle of 361 NaN points.
        {"an overflowing radius", "R 1e999\n-33.5,151\n", false, "",
         "Invalid file format.\n\nCircle radius value out of range.\nR 1e999\nTerminating file load.\n"},
        {"a radius wider than the earth", "R 1e308\n-33.5,151\n", false, "",
         "Invalid file format.\n\nCircle radius value out of range.\nR 1e308\nTerminating file load.\n"},
        {"a radius of half the equator", "R 20037.5\n0,0\n", true,
         "circle(20037.5km,363) |", ""},
        {"empty lines only", "\n\n \t,\n", false, "", ""},
        {"commands and comments only", "// title\nL\nC 1,2,3\nH\n", false, "", ""},
        {"an empty file", "", false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const wxString path = dir.File("map.txt");
        WriteBytes(path, c.text);
        MapList list;
        CapturingLog log;
        EXPECT_EQ(list.LoadFile(path, false, false), c.loaded);
        EXPECT_EQ(DescribeMap(list), c.items);
        // The file name is recorded only on success, so a fresh list that fails to load keeps an
        // empty name.
        EXPECT_EQ(list.GetFileName(), c.loaded ? path : wxString());
        if (c.error.empty())
            EXPECT_TRUE(log.Errors().empty());
        else
            EXPECT_EQ(log.Errors(), std::vector<wxString>{c.error});
    }
}

TEST(MapList, RoundTripKeepsEveryKindColourAltitudeAndReference)
{
    const wxColour red(255, 0, 0);
    const wxColour blue(0, 0, 255);
    const wxColour green(0, 255, 0);
    // Items as the reader builds them: a point without altitude takes the reference of
    // its surroundings.
    MapList original;
    // A label containing quotes and a comma is written as a quoted field with its inner quotes
    // doubled, as the expected bytes show.
    original.AddPoint(MakeMapPoint(MapPointKind::Labelled, -34.5, 150.5, -9999, "Site \"A\", north", White,
                                   AltitudeReference::SeaLevel));
    original.AddPoint(MakeMapPoint(MapPointKind::Labelled, -34.6, 150.6, 12.5, "Line1\r\nLine2", White,
                                   AltitudeReference::SeaLevel));
    original.AddBreak();
    original.AddPoint(MakeMapPoint(MapPointKind::Vertex, -33.1, 151.1, 100, "", red, AltitudeReference::Ground));
    original.AddPoint(MakeMapPoint(MapPointKind::Vertex, -33.2, 151.2, 110, "", red, AltitudeReference::Ground));
    original.AddBreak();
    // The circle is centred at -35.25,149.125 with a 10 km radius, label Canberra and altitude
    // 580; only the R line and its centre are written, not its 363 items.
    original.AddCircle(blue, true, AltitudeReference::Ground, -35.25, 149.125, 10, "Canberra", 580);
    // This point is Ground although it has no altitude, because the H written before the red
    // vertices is still in force when the file is read back, and a point without an altitude takes
    // that reference.
    original.AddPoint(MakeMapPoint(MapPointKind::Labelled, -36, 148, -9999, "", green, AltitudeReference::Ground));
    original.AddBreak();

    TempDir dir;
    const wxString path = dir.File("round.maplist");
    CapturingLog log;
    // Each header line becomes a "//" comment with its leading blanks trimmed and any inner "//"
    // removed: "  second line // with slashes" becomes "//second line  with slashes".
    ASSERT_TRUE(original.SaveData(path, "Made by test\n  second line // with slashes"));
    EXPECT_EQ(original.GetFileName(), path);
    // Layout traced from the items: a header followed by an empty line, then a C line wherever the
    // colour changes. W and H come before the ground-referenced vertices. The circle is written as
    // R 10 with its centre, and P switches back to points. An empty line stands for each break,
    // and more empty lines close the file.
    const std::string expected = Bom +
                                 "//Made by test\r\n"
                                 "//second line  with slashes\r\n"
                                 "\r\n"
                                 "C,255,255,255\r\n"
                                 "-34.5,150.5,\"Site \"\"A\"\", north\"\r\n"
                                 "-34.6,150.6,12.5,\"Line1 Line2\"\r\n"
                                 "\r\n"
                                 "C,255,0,0\r\n"
                                 "W\r\n"
                                 "H\r\n"
                                 "-33.1,151.1,100\r\n"
                                 "-33.2,151.2,110\r\n"
                                 "\r\n"
                                 "C,0,0,255\r\n"
                                 "\r\n"
                                 "R 10\r\n"
                                 "-35.25,149.125,580,\"Canberra\"\r\n"
                                 "C,0,255,0\r\n"
                                 "P\r\n"
                                 "-36,148\r\n"
                                 "\r\n"
                                 "\r\n"
                                 "\r\n";
    EXPECT_EQ(ReadBytes(path), expected);

    MapList reread;
    ASSERT_TRUE(reread.LoadFile(path, false, false));
    // A copy of the original is used so that only label 1 needs adjusting before the item-by-item
    // comparison.
    MapList expectedItems = original;
    expectedItems[1].label = "Line1 Line2"; // line breaks in a label are written as blanks
    ExpectSameItems(reread, expectedItems);

    const wxString again = dir.File("again.maplist");
    // Saving the re-read list must give the same bytes again, so one write-and-read pass loses
    // nothing more.
    ASSERT_TRUE(reread.SaveData(again, "Made by test\n  second line // with slashes"));
    EXPECT_EQ(ReadBytes(again), expected);
    EXPECT_TRUE(log.Errors().empty());
}

TEST(MapList, SavedFilesAreWrittenByteForByte)
{
    struct Case {
        const char* name;
        std::vector<MapPoint> items;
        wxString header;
        std::string bytes; // after the byte-order mark
    };
    MapPoint labelled;
    labelled.kind = MapPointKind::Labelled;
    labelled.latitude = -33.8688;
    labelled.longitude = 151.2093;
    labelled.colour = White;
    labelled.label = "A";
    MapPoint vertex;
    vertex.latitude = -12.5;
    vertex.longitude = 130.25;
    vertex.altitude = 0.1234;
    vertex.altitudeReference = AltitudeReference::Ground;
    MapPoint unlabelled = labelled;
    unlabelled.label.clear();
    // Traced values: the default vertex colour, PaletteColours[0], is written as C,0,0,0, and its
    // altitude 0.1234 becomes 0.123 (three decimals). A header made only of slashes and blanks
    // leaves a single empty line and no comment.
    const Case cases[] = {
        {"one white labelled point", {labelled}, "", "C,255,255,255\r\n-33.8688,151.2093,\"A\"\r\n\r\n\r\n"},
        {"a first vertex starts with W", {vertex}, "", "C,0,0,0\r\nW\r\nH\r\n-12.5,130.25,0.123\r\n\r\n\r\n"},
        // Every header line stays a comment, however it ends and whatever quotes it holds.
        {"header lines with quotes and CR", {unlabelled}, "Site \"A\r\nnext\rlast\n\n",
         "//Site \"A\r\n//next\r\n//last\r\n\r\nC,255,255,255\r\n-33.8688,151.2093\r\n\r\n\r\n"},
        {"a header of slashes and blanks only", {unlabelled}, " // \t",
         "\r\nC,255,255,255\r\n-33.8688,151.2093\r\n\r\n\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MapList list;
        for (const MapPoint& item : c.items)
            list.AddPoint(item);
        TempDir dir;
        const wxString path = dir.File("out.txt");
        ASSERT_TRUE(list.SaveData(path, c.header));
        EXPECT_EQ(ReadBytes(path), Bom + c.bytes);
    }
}

TEST(MapList, SavedCircleIsItsRadiusAndCentre)
{
    MapList list;
    list.AddPoint(MakeMapPoint(MapPointKind::Labelled, -30, 150, -9999, "", White, AltitudeReference::SeaLevel));
    list.AddCircle(White, true, AltitudeReference::SeaLevel, -31.5, 151.5, 12.3456, "Hub", -9999);
    TempDir dir;
    const wxString path = dir.File("circle.maplist");
    ASSERT_TRUE(list.SaveData(path, ""));
    // The radius 12.3456 km is written as R 12.346, and the re-read circle is built from that
    // rounded value.
    EXPECT_EQ(ReadBytes(path), Bom + "C,255,255,255\r\n-30,150\r\n\r\n\r\nR 12.346\r\n-31.5,151.5,\"Hub\"\r\n\r\n\r\n");

    MapList reread;
    ASSERT_TRUE(reread.LoadFile(path, false, false));
    EXPECT_EQ(DescribeMap(reread), "p-30,150 | circle(12.346km,363) |");
    // 366 = the point and its break (2), the circle's 363 items (radius, centre, and 361 perimeter
    // points for bearings 0 to 360), and the closing break. Index 3 is the centre and index 364
    // the last perimeter point, and both carry the label.
    ASSERT_EQ(reread.size(), 366u);
    EXPECT_EQ(reread[3].label, "Hub");
    EXPECT_EQ(reread[364].label, "Hub");
}

TEST(MapList, LoadFailuresAreReportedAndUndone)
{
    struct Case {
        const char* name;
        const char* fileName; // nullptr: no file
        const char* text;
        bool append;
        const char* items;    // the list after the load; it held "p-1,1 |" before
        bool fileNameIsPath;  // else the file name is as before ("old") or empty
        const char* error;    // %s stands for the path; "" when none
    };
    // A failed fresh load of an existing file empties the list. A failed append keeps the earlier
    // items but takes the new path as its file name. A missing file changes nothing. "nothing
    // read, appending" fails without any error. The AMG rows reject zone 0, zones beyond 60,
    // negative, overflowing or off-grid coordinates, and northings past the equator.
    const Case cases[] = {
        {"no file at the path", nullptr, "", false, "p-1,1 |", false, "Error - File not found:\n%s"},
        {"a line out of range", "bad.maplist", "-33,151\n-91,150\n", false, "", false,
         "Invalid file format.\n\nLatitude or Longitude value out of range.\n-91,150\nTerminating file load.\n"},
        {"a line out of range, appending", "bad.maplist", "-33,151\nL\n-34,400\n", true, "p-1,1 |", true,
         "Invalid file format.\n\nLatitude or Longitude value out of range.\n-34,400\nTerminating file load.\n"},
        {"nothing read, appending", "empty.maplist", "L\n\n", true, "p-1,1 |", true, ""},
        {"an AMG datum other than 66, 84 or 94", "bad.amg", "56 334000 6252000\n D85 \n", false, "", false,
         "Invalid Datum Command.\n\nD85\nValid values 66, 84 or 94 only.\nTerminating file load.\n"},
        {"an AMG point without northing", "bad.amg", "56 334000\n", false, "", false,
         "Invalid file format.\n\nExpected AMG data missing.\nTerminating file load.\n"},
        {"an AMG point spread to the end of the file", "bad.amg", "56\n334000\n", false, "", false,
         "Invalid file format.\n\nExpected AMG data missing.\nTerminating file load.\n"},
        {"a negative AMG easting", "bad.amg", "56,-1,6252000\n", false, "", false,
         "Invalid file format.\n\nAMG coordinates invalid.\nTerminating file load.\n"},
        // Overflowed 6 * zone - 183.
        {"an AMG zone beyond 60", "bad.amg", "2147483647 334000 6252000\n", false, "", false,
         "Invalid file format.\n\nAMG coordinates invalid.\nTerminating file load.\n"},
        {"AMG zone 0", "bad.amg", "0 334000 6252000\n", false, "", false,
         "Invalid file format.\n\nAMG coordinates invalid.\nTerminating file load.\n"},
        // A point at NaN, which saved and reloaded became a point at 0, 0.
        {"an overflowing AMG easting", "bad.amg", "56 1e999 6252000\n", false, "", false,
         "Invalid file format.\n\nAMG coordinates invalid.\nTerminating file load.\n"},
        {"an overflowing AMG northing", "bad.amg", "56 334000 1e999\n", false, "", false,
         "Invalid file format.\n\nAMG coordinates invalid.\nTerminating file load.\n"},
        {"an AMG easting far off the grid", "bad.amg", "56 1e12 6252000\n", false, "", false,
         "Invalid file format.\n\nAMG coordinates invalid.\nTerminating file load.\n"},
        {"an AMG northing north of the equator", "bad.amg", "56 334000 10000001\n", false, "", false,
         "Invalid file format.\n\nAMG coordinates invalid.\nTerminating file load.\n"},
        // Near the pole the projection's longitude ran past 360, which no map file holds.
        {"an AMG point at the pole", "bad.amg", "D 66\n54 508000 0\n", false, "", false,
         "Invalid file format.\n\nAMG coordinates invalid.\nTerminating file load.\n"},
        {"an overflowing AMG altitude", "bad.amg", "56 334000 6252000 1e999\n", false, "", false,
         "Invalid file format.\n\nAltitude value out of range.\n56 334000 6252000 1e999\nTerminating file "
         "load.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const wxString path = dir.File(c.fileName ? c.fileName : "missing.maplist");
        if (c.fileName)
            WriteBytes(path, c.text);
        MapList list;
        const wxString old = dir.File("old.maplist");
        WriteBytes(old, "-1,1\n");
        // Seeding through a successful load gives the list both an item and a file name, so each
        // row can show whether the failure cleared, kept or replaced them.
        ASSERT_TRUE(list.LoadFile(old, false, false));
        CapturingLog log;
        EXPECT_FALSE(list.LoadFile(path, false, c.append));
        EXPECT_EQ(DescribeMap(list), c.items);
        // The expected name is the new path for the append rows, the old name when no file exists,
        // and empty after a failed fresh load of an existing file.
        const wxString fileName = c.fileNameIsPath ? path : c.fileName ? wxString() : old;
        EXPECT_EQ(list.GetFileName(), fileName);
        ExpectOneErrorOrNone(log, c.error, path);
    }
}

TEST(MapList, ReadErrorIsNoSuccess)
{
    // A folder opens for reading here, but every read from it fails.
    TempDir dir;
    MapList list;
    CapturingLog log;
    // LoadAMG is called directly, so no extension picks the format, and the folder's path is the
    // input; the single error message must end with that path.
    EXPECT_FALSE(list.LoadAMG(dir.Path(), false, false));
    EXPECT_TRUE(list.empty());
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_TRUE(log.Errors()[0].EndsWith(dir.Path()));
}

TEST(MapList, SaveFailuresAreReported)
{
    struct Case {
        const char* name;
        bool withItems;
        const char* path; // relative to a temporary folder unless absolute
        const char* error;
    };
    const Case cases[] = {
        {"an empty list", false, "out.maplist", "Found no data to save!  "},
        {"a missing folder", true, "missing/out.maplist",
         "Error - Failed to open file:\n%s\nFolder %f: No such file or directory.\nNo file was written."},
        // The device takes the open and refuses the data when it is flushed.
        {"a full disk", true, "/dev/full", "Error Writing to File:\n%s\nNo space left on device."},
        {"an empty path is a cancel", true, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // Paths starting with "/" (such as /dev/full) and the empty path are used as given; every
        // other path is placed in the temporary folder.
        const wxString path = *c.path == '/' || !*c.path ? wxString(c.path) : dir.File(c.path);
        MapList list;
        if (c.withItems)
            list.AddPoint(MapPoint());
        CapturingLog log;
        // Every row, including the cancel, returns false and leaves the file name empty, since the
        // list was never loaded or saved successfully.
        EXPECT_FALSE(list.SaveData(path, "header"));
        EXPECT_TRUE(list.GetFileName().empty());
        ExpectOneErrorOrNone(log, c.error, path);
    }
}

TEST(MapList, FormatIsChosenByTheExactExtension)
{
    TempDir dir;
    // Capitals are no format name: the file is maplist text.
    const wxString capitals = dir.File("points.KML");
    WriteBytes(capitals, "-33,151\n");
    MapList list;
    // ".KML" is not an exact match for any format name, so the file is read as maplist text and
    // yields the point.
    EXPECT_TRUE(list.LoadFile(capitals, false, false));
    EXPECT_EQ(DescribeMap(list), "p-33,151 |");

    // Maplist text under another format's name is never read as maplist text.
    for (const char* name : {"points.kml", "points.gpx", "points.osm", "points.json", "points.geojson"}) {
        SCOPED_TRACE(name);
        const wxString path = dir.File(name);
        WriteBytes(path, "-33,151\n");
        MapList other;
        CapturingLog log;
        // Each of these names selects its own reader, which refuses the maplist text, logs an
        // error and leaves the list empty.
        EXPECT_FALSE(other.LoadFile(path, false, false));
        EXPECT_EQ(DescribeMap(other), "");
        EXPECT_FALSE(log.Errors().empty());
    }
    // Nor written as maplist text.
    for (const char* name : {"out.kml", "out.json", "out.geojson"}) {
        SCOPED_TRACE(name);
        const wxString path = dir.File(name);
        CapturingLog log;
        // The result is ignored here; only the absence of the maplist colour line "C,255,255,255"
        // in whatever was written is checked.
        list.SaveData(path, "");
        EXPECT_EQ(ReadBytes(path).find("C,255,255,255"), std::string::npos);
    }
}

TEST(MapList, AMGListsConvertGridPoints)
{
    double lat84 = 0, lon84 = 0;
    // The expected positions come from the same conversions the loader is compared against
    // exactly: AGD84 and AGD66 results are shifted to WGS84, while GDA94 is used unshifted.
    AMGToLatLong(56, 334000, 6252000, lat84, lon84, GridDatum::AGD84);
    DatumShiftToWGS84(lat84, lon84, lat84, lon84, GridDatum::AGD84);
    double lat66 = 0, lon66 = 0;
    AMGToLatLong(56, 334000, 6252000, lat66, lon66, GridDatum::AGD66);
    DatumShiftToWGS84(lat66, lon66, lat66, lon66, GridDatum::AGD66);
    double lat94 = 0, lon94 = 0;
    AMGToLatLong(56, 334000, 6252000, lat94, lon94, GridDatum::GDA94);

    struct Case {
        const char* name;
        const char* text;
        const char* label;
        double latitude, longitude, altitude;
        AltitudeReference reference;
    };
    // A datum line may be written as "D84", "d,84" or "D 84"; without one, GDA94 applies. In the
    // spread form, zone, easting and northing may sit on separate lines, with the label on the
    // next line and trimmed. When easting and northing share a line, an altitude and extra word on
    // that line are ignored (altitude -9999).
    const Case cases[] = {
        {"one line after a datum line", "D84\n56 334000 6252000 25 Sydney Harbour\n", "Sydney Harbour", lat84,
         lon84, 25, AltitudeReference::SeaLevel},
        {"spread over four lines", "d,84\n56\n334000\n6252000\nSydney Harbour\n", "Sydney Harbour", lat84, lon84,
         -9999, AltitudeReference::SeaLevel},
        {"easting and northing on one line of a spread point", "D 84\n56\n334000, 6252000, 25, ignored\n"
                                                               "  Sydney Harbour  \n",
         "Sydney Harbour", lat84, lon84, -9999, AltitudeReference::SeaLevel},
        {"GDA94 until a datum line says otherwise", "56,334000,6252000", "", lat94, lon94, -9999,
         AltitudeReference::SeaLevel},
        {"AGD66", "D66\n56\t334000\t6252000\t-3.5", "", lat66, lon66, -3.5, AltitudeReference::SeaLevel},
        {"an altitude above ground", "D84\nH\n56 334000 6252000 25 Mast", "Mast", lat84, lon84, 25,
         AltitudeReference::Ground},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const wxString path = dir.File("grid.amg");
        WriteBytes(path, c.text);
        MapList list;
        CapturingLog log;
        ASSERT_TRUE(list.LoadFile(path, false, false));
        // Each grid point becomes one labelled item followed by a break.
        ASSERT_EQ(list.size(), 2u);
        EXPECT_EQ(list[0].kind, MapPointKind::Labelled);
        EXPECT_EQ(list[0].latitude, c.latitude);
        EXPECT_EQ(list[0].longitude, c.longitude);
        EXPECT_EQ(list[0].altitude, c.altitude);
        EXPECT_EQ(list[0].altitudeReference, c.reference);
        EXPECT_EQ(list[0].label, c.label);
        EXPECT_EQ(list[1].kind, MapPointKind::Break);
        EXPECT_TRUE(log.Errors().empty());
    }
    // GDA94 lies about 200 m from the shifted AGD84 point here, so a missed shift shows.
    EXPECT_GT(std::fabs(lat84 - lat94), 0.001);
    EXPECT_NE(lat66, lat84);
}

TEST(MapList, AMGListReadsEveryAustralianZone)
{
    // Geocentric Datum of Australia Technical Manual: Flinders Peak, MGA94 zone 55.
    const double flindersLat = Dms(-37, 57, 3.72030);
    const double flindersLon = Dms(144, 25, 29.52440);
    // L comes first, so every grid point stands alone: 9 points and 9 breaks make 18 items, and
    // the zone points sit at even indices 2 to 16.
    std::string text = "L\n55 273741.2966 5796489.7769 Flinders Peak\n";
    // Zones 49 to 56: on the central meridian (easting 500000) the longitude is the
    // zone's meridian, 6 zone - 183.
    for (int zone = 49; zone <= 56; ++zone)
        text += std::to_string(zone) + " 500000 6000000\n";
    TempDir dir;
    const wxString path = dir.File("zones.amg");
    WriteBytes(path, text);
    MapList list;
    ASSERT_TRUE(list.LoadFile(path, false, false));
    ASSERT_EQ(list.size(), 18u);
    EXPECT_EQ(list[0].label, "Flinders Peak");
    EXPECT_NEAR(list[0].latitude, flindersLat, 2e-9); // the published 0.00001"
    EXPECT_NEAR(list[0].longitude, flindersLon, 2e-9);
    for (int zone = 49; zone <= 56; ++zone) {
        SCOPED_TRACE(zone);
        // Zone 49 is at 2 * (49 - 48) = 2 and zone 56 at 16, skipping the breaks at odd indices.
        const MapPoint& item = list[2 * (zone - 48)];
        double lat = 0, lon = 0;
        AMGToLatLong(zone, 500000, 6000000, lat, lon, GridDatum::GDA94);
        EXPECT_EQ(item.latitude, lat);
        EXPECT_EQ(item.longitude, lon);
        // For zone 56, the central meridian is 6 * 56 - 183 = 153 degrees.
        EXPECT_NEAR(item.longitude, 6 * zone - 183, 1e-9);
        // Easting 500000 and northing 6000000 are the same in every zone, so every latitude must
        // match zone 49's item at index 2.
        EXPECT_NEAR(item.latitude, list[2].latitude, 1e-12);
    }
}

TEST(MapList, AddBreakAndAppendFrameTheirItems)
{
    MapList list;
    list.AddBreak();
    // A break on an empty list adds nothing, and two breaks in a row collapse into one.
    EXPECT_EQ(DescribeMap(list), "");
    list.AddPoint(MakeMapPoint(MapPointKind::Labelled, -33, 151, -9999, "", White, AltitudeReference::SeaLevel));
    list.AddBreak();
    list.AddBreak();
    EXPECT_EQ(DescribeMap(list), "p-33,151 |");

    MapList other;
    other.AddPoint(MakeMapPoint(MapPointKind::Vertex, -34, 152, -9999, "", White, AltitudeReference::SeaLevel));
    other.AddPoint(MakeMapPoint(MapPointKind::Vertex, -35, 153, -9999, "", White, AltitudeReference::SeaLevel));
    MapList target;
    target.AddPoint(MakeMapPoint(MapPointKind::Labelled, -33, 151, -9999, "", White, AltitudeReference::SeaLevel));
    target.Append(MapList());
    EXPECT_EQ(DescribeMap(target), "p-33,151 |");
    target.Append(other);
    // Append adds a break after the existing items and after the appended ones, so other, which
    // had no break, ends in "|"; appending an empty list adds nothing.
    EXPECT_EQ(DescribeMap(target), "p-33,151 | v-34,152 v-35,153 |");
    // Appending the list to itself doubles it rather than looping over items that are being added.
    target.Append(target);
    EXPECT_EQ(DescribeMap(target), "p-33,151 | v-34,152 v-35,153 | p-33,151 | v-34,152 v-35,153 |");

    // Items 1 to 4 go, which joins the two labelled points into one run. The next call's range
    // runs past the six remaining items, is clipped to the end, and removes only the final break.
    target.EraseRange(1, 4);
    EXPECT_EQ(DescribeMap(target), "p-33,151 p-33,151 | v-34,152 v-35,153 |");
    target.EraseRange(5, 99);
    EXPECT_EQ(DescribeMap(target), "p-33,151 p-33,151 | v-34,152 v-35,153");
    target.Clear();
    EXPECT_TRUE(target.empty());
}

TEST(MapList, CirclesRingTheCentreAtTheRadius)
{
    struct Case {
        const char* name;
        bool geodesic;
        double latitude, longitude, radiusKm;
        double toleranceKm; // Vincenty direct and inverse stop at a change of 1e-8 rad (6 cm)
    };
    const Case cases[] = {
        {"geodesic", true, -33.8688, 151.2093, 25, 1e-4},
        {"spherical", false, -33.8688, 151.2093, 25, 1e-9},
        // The centre keeps the longitude given; the perimeter is drawn around 190 - 360.
        {"centre east of the antimeridian", true, -17.5, 190, 50, 1e-4},
        {"near the pole", false, -89.9, 0, 30, 1e-9},
    };
    const wxColour colour(10, 20, 30);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MapList list;
        list.AddPoint(MapPoint());
        list.AddCircle(colour, c.geodesic, AltitudeReference::Ground, c.latitude, c.longitude, c.radiusKm, "Site", 42);
        // 1 point, the break AddCircle puts after it, the circle's 363 items and a closing break:
        // the radius sits at index 2, the centre at 3, and the perimeter for bearings 0 to 360 at
        // 4 to 364.
        ASSERT_EQ(list.size(), 1u + 1 + 363 + 1);
        EXPECT_EQ(list[1].kind, MapPointKind::Break);
        EXPECT_EQ(list.back().kind, MapPointKind::Break);
        const MapPoint& radius = list[2];
        EXPECT_EQ(radius.latitude, c.radiusKm);
        EXPECT_EQ(radius.longitude, 0.0);
        EXPECT_EQ(radius.altitude, -9999.0);
        EXPECT_TRUE(radius.label.empty());
        const MapPoint& centre = list[3];
        EXPECT_EQ(centre.latitude, c.latitude);
        EXPECT_EQ(centre.longitude, c.longitude);
        EXPECT_EQ(centre.altitude, 42.0);
        EXPECT_EQ(centre.label, "Site");
        // The perimeter is measured from the centre with its longitude folded into -180 to 180:
        // 190 becomes -170.
        const double centreLon = c.longitude > 180 ? c.longitude - 360 : c.longitude;
        for (int bearing = 0; bearing <= 360; ++bearing) {
            const MapPoint& item = list[4 + bearing];
            SCOPED_TRACE(bearing);
            EXPECT_EQ(item.kind, MapPointKind::Circle);
            EXPECT_EQ(item.colour, colour);
            EXPECT_EQ(item.altitudeReference, AltitudeReference::Ground);
            EXPECT_EQ(item.altitude, 42.0);
            EXPECT_EQ(item.label, bearing == 360 ? "Site" : "");
            double az12 = 0, az21 = 0, distKm = 0;
            if (c.geodesic)
                VincentyInverse(c.latitude, centreLon, item.latitude, item.longitude, az12, az21, distKm);
            else
                SphericalDistance(az12, az21, distKm, c.latitude, centreLon, item.latitude, item.longitude);
            EXPECT_NEAR(distKm, c.radiusKm, c.toleranceKm);
            if (std::fabs(c.latitude) < 80) {
                // std::remainder folds the difference into -180 to 180, so an azimuth of 0 at
                // bearing 360 counts as a match; azimuths are checked only where the centre's
                // latitude is within 80 degrees.
                EXPECT_NEAR(std::remainder(az12 - bearing, 360.0), 0.0, 1e-5);
            }
        }
    }

    MapList empty;
    // A zero radius adds nothing to an empty list, not even a break; a negative radius after a
    // point adds only the break and no circle.
    empty.AddCircle(colour, true, AltitudeReference::SeaLevel, -33, 151, 0, "None", -9999);
    EXPECT_TRUE(empty.empty());
    MapList one;
    one.AddPoint(MapPoint());
    one.AddCircle(colour, true, AltitudeReference::SeaLevel, -33, 151, -1, "None", -9999);
    EXPECT_EQ(one.size(), 2u);
}

TEST(MapList, GeodesicLineRunsInHundredthsOfTheDistance)
{
    struct Case {
        const char* name;
        double lat1, lon1, lat2, lon2;
    };
    const Case cases[] = {
        {"Sydney to Perth", -33.8688, 151.2093, -31.9523, 115.8613},
        {"across the antimeridian", -30, 179.5, -30, -179.5},
        {"zero length", -33, 151, -33, 151},
    };
    const wxColour colour(1, 2, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MapList list;
        list.AddGeodesicLine(c.lat1, c.lon1, c.lat2, c.lon2, colour);
        // 101 vertices, with both ends exactly as given, plus a closing break make 102 items, even
        // for the zero-length line.
        ASSERT_EQ(list.size(), 102u);
        EXPECT_EQ(list[0].latitude, c.lat1);
        EXPECT_EQ(list[0].longitude, c.lon1);
        EXPECT_EQ(list[100].latitude, c.lat2);
        EXPECT_EQ(list[100].longitude, c.lon2);
        EXPECT_EQ(list[101].kind, MapPointKind::Break);
        double az12 = 0, az21 = 0, totalKm = 0;
        VincentyInverse(c.lat1, c.lon1, c.lat2, c.lon2, az12, az21, totalKm);
        for (int i = 0; i <= 100; ++i) {
            SCOPED_TRACE(i);
            const MapPoint& item = list[i];
            EXPECT_EQ(item.kind, MapPointKind::Vertex);
            EXPECT_EQ(item.colour, colour);
            EXPECT_EQ(item.altitude, -9999.0);
            EXPECT_TRUE(item.label.empty());
            EXPECT_EQ(item.altitudeReference, AltitudeReference::SeaLevel);
            // Every vertex longitude stays within -180 to 180, so the line crossing the
            // antimeridian wraps instead of running past 180.
            EXPECT_GE(item.longitude, -180.0);
            EXPECT_LE(item.longitude, 180.0);
            double distKm = 0;
            VincentyInverse(c.lat1, c.lon1, item.latitude, item.longitude, az12, az21, distKm);
            EXPECT_NEAR(distKm, totalKm * i / 100, 1e-4); // Vincenty's stop at 1e-8 rad over 3300 km
        }
    }
}

TEST(MapList, ExtentCoversThePointsAcrossTheAntimeridian)
{
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> points; // latitude, longitude; NaN latitude: a break
        MapExtent extent;
    };
    const double gap = std::nan("");
    // Extents are listed as lonMin, lonMax, latMin, latMax. An empty list gives 0..1 in both.
    // Crossing 180 eastward, -179 is shifted to 181 so the box spans 179..181; westward, 179
    // becomes -181. Points spread around the whole globe fall back to -180..180, while a spread of
    // only 180 degrees is kept as given.
    const Case cases[] = {
        {"an empty list", {}, {0, 1, 0, 1}},
        {"one point", {{-33, 151}}, {151, 151, -33, -33}},
        {"breaks are skipped", {{-33, 151}, {gap, 0}, {10, 100}}, {100, 151, -33, 10}},
        {"east to west across 180", {{-16, 179}, {-17, -179}}, {179, 181, -17, -16}},
        {"west to east across 180", {{-16, -179}, {-17, 179}}, {-181, -179, -17, -16}},
        {"around the whole globe", {{0, 100}, {0, 170}, {0, -90}, {0, 0}, {0, -100}}, {-180, 180, 0, 0}},
        {"half the globe stays as it is", {{0, -90}, {0, 0}, {0, 90}}, {-90, 90, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MapList list;
        for (const auto& [latitude, longitude] : c.points) {
            if (std::isnan(latitude))
                list.AddBreak();
            else
                list.AddPoint(MakeMapPoint(MapPointKind::Labelled, latitude, longitude, -9999, "", White,
                                           AltitudeReference::SeaLevel));
        }
        const MapExtent extent = list.GetExtent();
        EXPECT_EQ(extent.lonMin, c.extent.lonMin);
        EXPECT_EQ(extent.lonMax, c.extent.lonMax);
        EXPECT_EQ(extent.latMin, c.extent.latMin);
        EXPECT_EQ(extent.latMax, c.extent.latMax);
    }
}

TEST(MapList, ExtentOfCirclesLeavesOutTheirRadius)
{
    // A circle as the first content: its radius item (latitude 50) is no position.
    MapList list;
    list.AddCircle(White, true, AltitudeReference::SeaLevel, -35, 149, 50, "", -9999);
    list.AddCircle(White, false, AltitudeReference::SeaLevel, -36, 150, 70, "", -9999);
    // Only Circle items with non-positive latitude are gathered, which leaves out the radius items
    // (latitudes 50 and 70); both circles lie south of the equator, so none of their positions is
    // dropped.
    MapExtent expected{list[2].longitude, list[2].longitude, list[2].latitude, list[2].latitude};
    for (const MapPoint& item : list) {
        if (item.kind != MapPointKind::Circle || item.latitude > 0)
            continue;
        expected.lonMin = std::min(expected.lonMin, item.longitude);
        expected.lonMax = std::max(expected.lonMax, item.longitude);
        expected.latMin = std::min(expected.latMin, item.latitude);
        expected.latMax = std::max(expected.latMax, item.latitude);
    }
    const MapExtent extent = list.GetExtent();
    EXPECT_EQ(extent.lonMin, expected.lonMin);
    EXPECT_EQ(extent.lonMax, expected.lonMax);
    EXPECT_EQ(extent.latMin, expected.latMin);
    EXPECT_EQ(extent.latMax, expected.latMax);
    // A radius of 50 km is about 0.45 degrees, so the northern edge of the -35 circle is near
    // -34.55; a leaked radius latitude of 50 or 70 would break this bound.
    EXPECT_LT(extent.latMax, -34.5);

    MapList radiusOnly;
    radiusOnly.AddPoint(MakeMapPoint(MapPointKind::Circle, 10, 0, -9999, "", White, AltitudeReference::SeaLevel));
    // A list holding only a radius item has no position, so the extent falls back to 0..1, as for
    // an empty list.
    const MapExtent none = radiusOnly.GetExtent();
    EXPECT_EQ(none.lonMin, 0.0);
    EXPECT_EQ(none.lonMax, 1.0);
    EXPECT_EQ(none.latMin, 0.0);
    EXPECT_EQ(none.latMax, 1.0);
}

TEST(MapList, HasAltitudesLooksAtPositionsOnly)
{
    MapList list;
    EXPECT_FALSE(list.HasAltitudes());
    list.AddPoint(MakeMapPoint(MapPointKind::Labelled, -33, 151, -9999, "", White, AltitudeReference::SeaLevel));
    // A break carrying an altitude does not count, since only positions are looked at.
    MapPoint oddBreak;
    oddBreak.kind = MapPointKind::Break;
    oddBreak.altitude = 100;
    list.AddPoint(oddBreak);
    EXPECT_FALSE(list.HasAltitudes());
    // Any altitude other than -9999 counts, even one as close as -9998.5.
    list.AddPoint(MakeMapPoint(MapPointKind::Vertex, -33, 151, -9998.5, "", White, AltitudeReference::SeaLevel));
    EXPECT_TRUE(list.HasAltitudes());
}
