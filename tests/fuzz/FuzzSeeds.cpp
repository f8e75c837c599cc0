// Writes the seed corpus of every fuzz target into FOLDER/<target>/: the kinds of input
// the tests build as fixtures (register tables from the register fixture, map files
// saved by the program's own writers and written by hand in the formats it only reads,
// terrain patches, designators and numbers). Run by scripts/fuzz before the targets.
#include "FuzzSupport.h"
#include "ConversionFixtures.h"
#include "RegisterFixtures.h"
#include "assignments/AssignList.h"
#include "base/TextFileReader.h"
#include "maps/MapList.h"

#include <wx/filename.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <string>

namespace {

// Root folder from the command line; every Seed writes under it, so main sets it before any seed
// function runs.
wxString g_root;

// Writes one seed file, FOLDER/target/name, after creating the target folder and any missing
// parents. A file that cannot be opened or is written short is a failure, and since Fail never
// returns, fclose only ever sees an open file.
void Seed(const char* target, const std::string& name, const std::string& bytes)
{
    const wxString folder = g_root + "/" + target;
    wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    std::FILE* file = std::fopen((folder + "/" + wxString::FromUTF8(name)).utf8_str(), "wb");
    if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())
        FuzzSupport::Fail("a seed was not written");
    std::fclose(file);
}

// Appends each value's raw in-memory bytes, sizeof(double) apiece in the machine's byte order, so
// two values give 2 * sizeof(double) bytes.
std::string Doubles(std::initializer_list<double> values)
{
    std::string bytes;
    for (const double value : values)
        bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
    return bytes;
}

// The first lines of a file, each with its line end, at most limit bytes.
std::string Head(const wxString& path, size_t lines, size_t limit = 8192)
{
    const std::string bytes = FuzzSupport::ReadFile(path);
    size_t end = 0;
    // Each pass moves end just past the next newline, or to the end of a last line without one.
    // For "a\nb\nc" and two lines, end goes to 2, then 4, giving "a\nb\n". A file with fewer lines
    // yields the whole file, and the limit may cut inside a line.
    for (size_t n = 0; n < lines && end < bytes.size(); ++n) {
        const size_t next = bytes.find('\n', end);
        end = next == std::string::npos ? bytes.size() : next + 1;
    }
    return bytes.substr(0, std::min(end, limit));
}

// A map of every kind of item: labelled points with altitudes of both references, a line,
// a star, a circle, colours, labels with quotes, commas and markup.
MapList SampleMap()
{
    MapList list;
    const char* names[] = {"Mt Ainslie & Co", "Black \"Mountain\" <tower>", "Red Hill, north"};
    // Each site lies 0.01 degrees south and 0.03 west of the last, so the third sits at -35.29,
    // 149.09. Only the second takes -9999 as its altitude, and only the third uses the Ground
    // reference.
    for (int i = 0; i < 3; ++i) {
        MapPoint site;
        site.kind = MapPointKind::Labelled;
        site.latitude = -35.27 - 0.01 * i;
        site.longitude = 149.15 - 0.03 * i;
        site.altitude = i == 1 ? -9999 : 843 - i;
        site.altitudeReference = i == 2 ? AltitudeReference::Ground : AltitudeReference::SeaLevel;
        site.label = wxString::FromUTF8(names[i]);
        site.colour = wxColour(255, 0, 0);
        list.AddPoint(site);
        list.AddBreak();
    }
    list.AddGeodesicLine(-35.27, 149.15, -34.29, 151.09, wxColour(0, 0, 255));
    list.AddCircle(wxColour(0, 128, 0, 128), true, AltitudeReference::SeaLevel, -35.28, 149.12, 5, "Ring", 600);
    return list;
}

void MapSeeds()
{
    MapList sample = SampleMap();
    const wxString folder = FuzzSupport::Folder();
    // Saves the sample with the program's own writer in each of three formats, under a two-line
    // description. The written bytes become seeds for that format's target, for json_file when the
    // format is GeoJSON, and for contour_file.
    for (const char* extension : {"maplist", "kml", "geojson"}) {
        const wxString path = folder + "/sample." + extension;
        if (!sample.SaveData(path, "Sample map\nsecond line"))
            FuzzSupport::Fail("the sample map did not save");
        Seed((std::string("map_") + extension).c_str(), "sample", FuzzSupport::ReadFile(path));
        if (std::strcmp(extension, "geojson") == 0)
            Seed("json_file", "sample.geojson", FuzzSupport::ReadFile(path));
        // ContourFileFuzz picks its format from the first byte modulo six, as an index into
        // maplist, amg, kml, gpx, osm, geojson. So maplist is prefixed with 0, kml with 2 and
        // geojson with 5, matching the hand-written contour seeds below.
        Seed("contour_file", std::string("sample-") + extension,
             std::string(1, std::strcmp(extension, "maplist") == 0 ? 0 : std::strcmp(extension, "kml") == 0 ? 2 : 5) +
                 FuzzSupport::ReadFile(path));
    }
    // Written by hand to reach lines the writer never produces: points with and without labels,
    // quoted and plain, split by commas or by spaces, plus an empty line and single-letter lines
    // between them.
    const std::string maplist = "// comment\n; another\nC 255,0,0\nL\n-33.5,151.2,12,\"Quoted, label\"\n"
                                "-33.6 151.3 Plain label\nH\nP\n-33.7,151.4,5\n-33.8,151.5\n\nW\n-34,150\n"
                                "-34.1,150.1,7\nA\nS\n-35,149,100,Hub\n-35.1,149.1\n-35.2,149.2\nR 2.5\n"
                                "-36,148,300,Site\nR 0\n-36.5,148.5\n";
    Seed("map_maplist", "commands", maplist);
    Seed("contour_file", "commands", std::string(1, 0) + "W\n-33.6,150.05,200\n-33.4,150.05,200\n\n"
                                                        "-33.6,150.08,150\n-33.4,150.08,150\nR 0.5\n-33.5,150.09,300\n");
    // Points written on one line, with or without a height and label, or one value per line, under
    // D lines with and without a space before the number.
    const std::string amg = "D 66\n56 334000 6252000 12 Site one\n56,334100,6252100\nD84\n55\n700000\n6100000\n"
                            "Spread label\nW\n55 700100 6100100\n55 700200 6100200\nD 94\nL\n54 500000 7000000 5\n";
    Seed("map_amg", "datums", amg);
    Seed("contour_file", "amg", std::string(1, 1) + "55 700000 6100000 100\n55 700500 6100500 200\n");
    // Waypoints, a route and a two-segment track, with an entity, a CDATA name, a height that is
    // not a number, and self-closed points.
    const std::string gpx = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.1\" creator=\"seed\">\n"
                            "<metadata><name>Trip</name></metadata>\n"
                            "<wpt lat=\"-33.5\" lon=\"151.2\"><ele>12</ele><name>Camp &amp; fire</name></wpt>\n"
                            "<wpt lat=\"-33.7\" lon=\"151.4\"><ele>high</ele><name><![CDATA[Hut <2>]]></name></wpt>\n"
                            "<rte><name>Road</name><rtept lat=\"-34\" lon=\"150\"><name>Start</name></rtept>"
                            "<rtept lat=\"-34.1\" lon=\"150.1\"><ele>5.5</ele></rtept></rte>\n"
                            "<trk><name>Walk</name><trkseg><trkpt lat=\"-35\" lon=\"149\"><ele>600</ele></trkpt>"
                            "<trkpt lat=\"-35.1\" lon=\"149.1\"/></trkseg><trkseg><trkpt lat=\"-35.2\" lon=\"149.2\"/>"
                            "<trkpt lat=\"-35.3\" lon=\"149.3\"/></trkseg></trk>\n</gpx>\n";
    Seed("map_gpx", "trip", gpx);
    Seed("contour_file", "gpx", std::string(1, 3) + gpx);
    // The first way refers to node 9, which the file never defines, and the second way carries a
    // height tag of its own.
    const std::string osm = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<osm version=\"0.6\" generator=\"seed\">\n"
                            "<bounds minlat=\"-34\" minlon=\"150\" maxlat=\"-33\" maxlon=\"151\"/>\n"
                            "<node id=\"1\" lat=\"-33.1\" lon=\"150.1\"><tag k=\"name\" v=\"Summit\"/>"
                            "<tag k=\"ele\" v=\"812\"/></node>\n<node id=\"2\" lat=\"-33.2\" lon=\"150.2\"/>\n"
                            "<node id=\"3\" lat=\"-33.3\" lon=\"150.3\"><tag k=\"ele\" v=\"400\"/></node>\n"
                            "<way id=\"10\"><nd ref=\"1\"/><nd ref=\"2\"/><nd ref=\"9\"/><nd ref=\"3\"/>"
                            "<tag k=\"name\" v=\"Track\"/></way>\n<way id=\"11\"><nd ref=\"3\"/><nd ref=\"1\"/>"
                            "<tag k=\"ele\" v=\"250\"/></way>\n<relation id=\"20\"><member type=\"way\" ref=\"10\"/>"
                            "</relation>\n</osm>\n";
    Seed("map_osm", "extract", osm);
    Seed("contour_file", "osm", std::string(1, 4) + osm);
    // Styles used directly and through a StyleMap, a style with no id, altitude modes and extended
    // data. It also holds coordinates split by a tab, a polygon with an empty inner ring, a
    // multi-geometry and a multi-track.
    const std::string kml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kml xmlns=\"http://www.opengis.net/kml/2.2\" "
        "xmlns:gx=\"http://www.google.com/kml/ext/2.2\">\n<Document><name>Sites</name>\n"
        "<Style id=\"red\"><LineStyle><color>ff0000ff</color></LineStyle><LabelStyle><color>ff00ff00</color>"
        "</LabelStyle><PolyStyle><color>80ff0000</color></PolyStyle></Style>\n<Style><LineStyle/></Style>\n"
        "<StyleMap id=\"m\"><Pair><key>normal</key><styleUrl>#red</styleUrl></Pair>"
        "<Pair><key>highlight</key><styleUrl>#red</styleUrl></Pair></StyleMap>\n"
        "<Folder><Placemark><name>A &amp; B</name><styleUrl>#m</styleUrl><Point><altitudeMode>absolute</altitudeMode>"
        "<coordinates>149.1,-35.2,600</coordinates></Point></Placemark>\n"
        "<Placemark><ExtendedData><Data name=\"ELEVATION\"><value>250</value></Data></ExtendedData>"
        "<LineString><coordinates>149,-35 149.1,-35.1\t149.2,-35.2,10</coordinates></LineString></Placemark>\n"
        "<Placemark><Polygon><altitudeMode>relativeToGround</altitudeMode><outerBoundaryIs><LinearRing>"
        "<coordinates>1,2 3,4 5,6</coordinates></LinearRing></outerBoundaryIs><innerBoundaryIs><LinearRing>"
        "<coordinates/></LinearRing></innerBoundaryIs></Polygon></Placemark>\n"
        "<Placemark><MultiGeometry><Point><coordinates>7,8</coordinates></Point><LineString><coordinates>"
        "9,10 11,12</coordinates></LineString></MultiGeometry></Placemark>\n"
        "<Placemark><gx:MultiTrack><gx:interpolate>1</gx:interpolate><gx:Track><when>A</when>"
        "<gx:coord>1 2 3</gx:coord></gx:Track><gx:Track><when>B</when><gx:coord>4 5 6</gx:coord></gx:Track>"
        "</gx:MultiTrack></Placemark></Folder>\n</Document>\n</kml>\n";
    Seed("map_kml", "styles", kml);
    // The same elements with namespace prefixes, two prefixes bound to the one namespace.
    Seed("map_kml", "prefixed",
         "<?xml version=\"1.0\"?>\n<kml:kml xmlns:kml=\"http://www.opengis.net/kml/2.2\" xmlns:k=\"http://www.opengis.net/"
         "kml/2.2\"><kml:Document><k:Placemark><kml:name>A</kml:name><kml:Point><kml:coordinates>1,2"
         "</kml:coordinates></kml:Point></k:Placemark></kml:Document></kml:kml>\n");
    Seed("map_kml", "nested",
         "<?xml version=\"1.0\"?>\n<kml><Document><Placemark><MultiGeometry><Placemark><Point><coordinates>1,2"
         "</coordinates></Point></Placemark><Point><coordinates>3,4</coordinates></Point></MultiGeometry></Placemark>"
         "</Document></kml>\n");
    Seed("contour_file", "kml", std::string(1, 2) + kml);
    // One feature of each geometry type, plus an empty position, a null name and a null geometry.
    // Properties appear under name, title and description, with colours in both long and short
    // hex.
    const std::string geojson =
        "{\"type\": \"FeatureCollection\", \"features\": [\n"
        "{\"type\": \"Feature\", \"properties\": {\"name\": null, \"stroke\": \"#0000FF\"}, \"geometry\": "
        "{\"type\": \"Point\", \"coordinates\": [151.2, -33.9, 12]}},\n"
        "{\"type\": \"Feature\", \"properties\": {\"title\": \"Three &amp; more\", \"color\": \"#F00\"}, "
        "\"geometry\": {\"type\": \"MultiPoint\", \"coordinates\": [[1, 2], [], [3, 4, 5]]}},\n"
        "{\"type\": \"Feature\", \"properties\": {\"description\": \"<b>Road</b>\\\\nsecond\"}, \"geometry\": "
        "{\"type\": \"LineString\", \"coordinates\": [[10, 20], [11, 21, 7]]}},\n"
        "{\"type\": \"Feature\", \"geometry\": {\"type\": \"Polygon\", \"coordinates\": "
        "[[[0, 0], [1, 0], [1, 1], [0, 0]]]}},\n"
        "{\"type\": \"Feature\", \"geometry\": {\"type\": \"MultiPolygon\", \"coordinates\": [[[[5, 5], [6, 5]]]]}},\n"
        "{\"type\": \"Feature\", \"properties\": {\"name\": \"Both\"}, \"geometry\": {\"type\": "
        "\"GeometryCollection\", \"geometries\": [{\"type\": \"Point\", \"coordinates\": [30, 40]}, {\"type\": "
        "\"MultiLineString\", \"coordinates\": [[[31, 41], [32, 42]]]}]}},\n"
        "{\"type\": \"Feature\", \"properties\": {\"name\": \"Nothing\"}, \"geometry\": null}\n]}\n";
    Seed("map_geojson", "types", geojson);
    Seed("json_file", "types.geojson", geojson);
    Seed("contour_file", "geojson", std::string(1, 5) + geojson);
}

void RegisterSeeds()
{
    const wxString folder = FuzzSupport::Folder() + "/register";
    RegisterFixtures::RegisterShape shape = RegisterFixtures::Scaled(0.00002);
    RegisterFixtures::WriteRegister(folder, shape);
    const char* tables[] = {"client.csv", "licence.csv", "site.csv", "antenna.csv", "licensing_area.csv",
                            "access_area.csv", "satellite.csv", "device_details.csv"};
    AssignList list;
    for (size_t kind = 0; kind < std::size(tables); ++kind) {
        const wxString path = folder + "/" + tables[kind];
        Seed("csv_rows", tables[kind], Head(path, 40));
        TextFileReader reader;
        if (!reader.Open(path))
            FuzzSupport::Fail("a register table did not open");
        std::string row;
        // The first line of each table is read and dropped, so register_rows gets at most the six
        // lines after it, each prefixed by the table's index in tables. The loop tests n first, so
        // no seventh line is read.
        reader.ReadLine(row);
        for (int n = 0; n < 6 && reader.ReadLine(row); ++n) {
            Seed("register_rows", std::string(tables[kind]) + "-" + std::to_string(n),
                 std::string(1, static_cast<char>(kind)) + row);
            // Only rows of the last table, device_details.csv, are parsed into assignments; these
            // make up the extraction file seeded below.
            if (kind + 1 == std::size(tables)) {
                Assignment record;
                record.ParseRRLDevice(row, false);
                list.push_back(record);
            }
        }
    }
    const wxString extraction = FuzzSupport::Folder() + "/seed.extraction.csv";
    if (!list.SaveToFile(extraction))
        FuzzSupport::Fail("the extraction file did not save");
    Seed("extraction_file", "devices", FuzzSupport::ReadFile(extraction));
    // CarrierInputsFuzz reads an extraction file when its first byte is even and a PFD file
    // otherwise, so the extraction seed starts with 0 and each PFD layout with 1.
    Seed("carrier_inputs", "extraction", std::string(1, 0) + FuzzSupport::ReadFile(extraction));
    for (const ConversionFixtures::PfdLayoutKind kind :
         {ConversionFixtures::PfdLayoutKind::Current, ConversionFixtures::PfdLayoutKind::NoAltitude,
          ConversionFixtures::PfdLayoutKind::NoAzimuth, ConversionFixtures::PfdLayoutKind::NoAltitudeAzimuth})
        Seed("carrier_inputs", "pfd" + std::to_string(static_cast<int>(kind)),
             std::string(1, 1) + ConversionFixtures::PfdFile(kind));
    // Rows of the older CD register, one with damaged numbers.
    Assignment cd;
    cd.access_id = 7;
    cd.latitude = -35.2;
    cd.longitude = 149.1;
    std::string row;
    cd.FormatCSVLine(row);
    // A row formatted from a bare assignment, prefixed by DetailKindCount + 1 rather than by a
    // table index.
    Seed("register_rows", "assign", std::string(1, static_cast<char>(DetailKindCount + 1)) + row);
    // The first "-35.2" in the row becomes "-35.2x", so that field no longer reads wholly as a
    // number.
    row.replace(row.find("-35.2"), 5, "-35.2x");
    Seed("register_rows", "assign-damaged", std::string(1, static_cast<char>(DetailKindCount + 1)) + row);
}

void TextSeeds()
{
    Seed("text_file", "utf8", "\xEF\xBB\xBF" "a,b\r\nc\xC3\xA9\rlast");
    Seed("text_file", "cp1252", "caf\xE9\n\x80 5\n\xC3\xA9");
    // Literals holding zero bytes go through the length constructor, which keeps every byte; built
    // from the literal alone, the string would stop at the first zero.
    Seed("text_file", "utf16le", std::string("\xFF\xFE" "a\0,\0\xE9\0\r\0\n\0" "b\0\x3D\xD8\x00\xDE", 18));
    Seed("text_file", "utf16be", std::string("\xFE\xFF\xD8\x3D\xDE\x00\0\n\0x", 10));
    Seed("text_file", "utf32", std::string("\xFF\xFE\0\0" "a\0\0\0\n\0\0\0\x00\xF6\x01\0", 16));
    // Quoted fields with doubled quotes, a line break inside quotes, and a quote that is never
    // closed.
    Seed("csv_rows", "quoted", "a,\"b, \"\"quoted\"\"\",c\r\n\"open\nrow\",2\r\n\"never closed,3\r\n4,5\r\n");
    // The file ends inside a row, here outside quotes and in the next seed inside them, which is
    // the case CSVRowReaderFuzz counts as a cut row.
    Seed("csv_rows", "cut", "h1,h2,h3\r\n1,2,3\r\n4,5");
    Seed("csv_rows", "cut-in-quotes", "h1,h2,h3\r\n1,\"two\r\nlines\",3\r\n4,\"fi");
}

void TerrainSeeds()
{
    // Each tile seed is a selector byte, then text up to a '/', then raw doubles from Doubles,
    // then filler bytes.
    Seed("hgt_tile", "coarse", std::string(1, 1) + "S35E150/" + Doubles({-34.5, 150.5}) + std::string(64, '\x01'));
    Seed("hgt_tile", "edges", std::string(1, 1) + "n00w001/" + Doubles({0.0, -1.0}) + std::string(8, '\x80'));
    Seed("hgt_tile", "short", std::string(1, 0) + "S35E150/" + Doubles({-34.5, 150.5}) + "short");
    // Selector byte 0 followed by twelve raw doubles; the other two seeds here use selectors 1 and
    // 2.
    Seed("itur_data_files", "lookups",
         std::string(1, 0) + Doubles({-33.5, 151.2, 1.0, 90, 180, 50, -90, -180, 0.1, 0, 360, 9.9}));
    Seed("itur_data_files", "short", std::string(1, 1) + "ITU-R");
    Seed("itur_data_files", "patch", std::string(1, 2) + Doubles({-89.9, -179.9, 45, 45}));
}

void TextAndNumberSeeds()
{
    for (const char* designator : {"16K0F3E", "8K50F3EJN", "200KG7W", "1M20D7W", "2K70J3E", "H", "100HA1A", "5M00X"})
        Seed("emission_designator", designator, designator);
    int n = 0;
    // Seeds are named by position, since texts such as " -3e2 " would make poor file names. They
    // cover overflow and underflow exponents, hexadecimal, values one past the 32-bit int range,
    // trailing letters, nan and Inf.
    for (const char* number : {"12.5", " -3e2 ", "+.5", "1e999", "-1e-999", "0x10", "2147483648", "-2147483649",
                               "1.5abc", "0.000000000000000000000000000000000000000000001e300", "nan", "Inf"})
        Seed("number_parsing", "number" + std::to_string(n++), number);
}

} // namespace

int main(int argc, char** argv)
{
    // Without exactly one folder argument, it prints the usage and exits with 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    // Initialise comes first because the seed functions write scratch files and the register
    // fixture into Folder(); g_root is set before any Seed call.
    FuzzSupport::Initialise();
    g_root = wxString::FromUTF8(argv[1]);
    MapSeeds();
    RegisterSeeds();
    TextSeeds();
    TerrainSeeds();
    TextAndNumberSeeds();
    return 0;
}
