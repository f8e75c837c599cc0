// The texts around the main window's elevation model: log lines, the AMG altitude
// estimate, the Check DEM report and the missing-tile prompt.
#include "mainframe/DemMessages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

// LoadLogLine puts "PathProfile - " in front for the path run and "DEM: " for the grid run. It
// then names the model by demType and adds ": " and the source path. demType 0, and types it does
// not know such as 7 or -1, fall to the ITU-R topography with no path. DemLoadLog::None gives an
// empty line whatever the model.
TEST(DemMessages, LoadLogLinesOfThePathAndGridRuns)
{
    // Type 3 is spelled "Contour" in the path run but "Contours" in the grid run, so each action's
    // wording is checked separately.
    const struct {
        DemLoadLog which;
        int demType;
        const char* source;
        const char* line;
    } cases[] = {
        {DemLoadLog::PathAction, 0, "", "PathProfile - ITUR"},
        {DemLoadLog::PathAction, 1, "/data/ausdem", "PathProfile - AusDEM: /data/ausdem"},
        {DemLoadLog::PathAction, 2, "/data/srtm", "PathProfile - SRTM: /data/srtm"},
        {DemLoadLog::PathAction, 3, "/maps/hills.kml", "PathProfile - Contour: /maps/hills.kml"},
        {DemLoadLog::PathAction, 7, "", "PathProfile - ITUR"},
        {DemLoadLog::GridAction, 0, "", "DEM: ITUR"},
        {DemLoadLog::GridAction, 1, "/data/ausdem", "DEM: AusDEM: /data/ausdem"},
        {DemLoadLog::GridAction, 2, "/data/srtm", "DEM: SRTM: /data/srtm"},
        {DemLoadLog::GridAction, 3, "/maps/hills.kml", "DEM: Contours: /maps/hills.kml"},
        {DemLoadLog::GridAction, -1, "", "DEM: ITUR"},
        {DemLoadLog::None, 2, "/data/srtm", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(DemMessages::LoadLogLine(c.which, c.demType, c.source), c.line);
    }
}

TEST(DemMessages, AltitudeEstimateQuestion)
{
    // MissingTileNote takes a list of tile names and mentions only the first, in parentheses
    // followed by a newline. An empty list gives no note at all, so the question below then reads
    // as it would with no missing tile.
    EXPECT_EQ(DemMessages::MissingTileNote({}), "");
    EXPECT_EQ(DemMessages::MissingTileNote({"S34E151.hgt", "S33E151.hgt"}), "(missing: S34E151.hgt)\n");
    // The height is rounded to whole metres, so 57.4 shows as 57. A note, when given, sits on its
    // own line between the estimate and the blank line before the question.
    EXPECT_EQ(DemMessages::AltitudeEstimateQuestion(DemKind::ITUR, 57.4, ""),
              "The estimated altitude from ITU-R Rec. P.1511-2 (2019) is 57 metres.\n\n"
              "Do you want to use this altitude?\n");
    EXPECT_EQ(DemMessages::AltitudeEstimateQuestion(DemKind::SRTM, 0, "(missing: S34E151.hgt)\n"),
              "The estimated altitude from SRTM .hgt DEM Files is 0 metres.\n(missing: S34E151.hgt)\n\n"
              "Do you want to use this altitude?\n");
}

// CheckAltitude turns a model height into a message and an altitude to offer. A measured height is
// offered as it is. -7777, and values between it and -9999 such as -8000, mean the point lies
// outside the model, while -9999 means the model has no value there; both of these offer 0.
TEST(DemMessages, CheckAltitudeReports)
{
    // These are the shared endings of the expected messages: a measured height is offered for
    // acceptance, while the two no-data cases offer sea level after a blank line.
    const char* accept = "Select OK to accept new altitude, or\nSelect CANCEL to keep current altitude.\n";
    const char* useZero = "\nSelect OK to use altitude=0 (sea level), or\nSelect CANCEL to keep current altitude.\n";
    const struct {
        const char* name;
        DemKind kind;
        double height;
        wxString message;
        double altitude;
    } cases[] = {
        {"a height", DemKind::AusDEM, 123.4, wxString("ACMA AusDEM reports altitude 123m.\n") + accept, 123.4},
        {"below sea level", DemKind::SRTM, -2.6, wxString("SRTM .hgt DEM Files reports altitude -3m.\n") + accept, -2.6},
        {"just above the coverage sentinel", DemKind::ITUR, -7776.5,
         wxString("ITU-R Rec. P.1511-2 (2019) reports altitude -7776m.\n") + accept, -7776.5},
        {"outside the model", DemKind::SRTM, -7777,
         wxString("SRTM .hgt DEM Files reports coordinates \"OUT OF MAP\".\n(missing: S45E147.hgt)\n") + useZero, 0},
        {"between the sentinels", DemKind::AusDEM, -8000,
         wxString("ACMA AusDEM reports coordinates \"OUT OF MAP\".\n(missing: S45E147.hgt)\n") + useZero, 0},
        // Once reported as "reports altitude 0m." as if measured.
        {"no value", DemKind::Contours, -9999,
         wxString("User Supplied Contour File has no altitude data at these coordinates.\n") + useZero, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same missing-tile note is passed in every case, but it appears only in the
        // outside-the-model messages; a measured height or a plain lack of data leaves it out.
        const AltitudeCheck check = DemMessages::CheckAltitude(c.kind, c.height, "(missing: S45E147.hgt)\n");
        // The message shows the height rounded to whole metres, so -2.6 shows as -3 and -7776.5 as
        // -7776. AltitudeM keeps the unrounded height.
        EXPECT_EQ(check.Message, c.message);
        EXPECT_EQ(check.AltitudeM, c.altitude);
    }
}

// MissingTilesMessage lists the names in ascending text order, whatever order it receives them in.
// The names are comma separated and sit between the heading and two indented lines telling the
// user to click Proceed or Cancel.
TEST(DemMessages, MissingTilesMessageSortsTheNames)
{
    // As the profile lists them: south to north, each row west to east.
    EXPECT_EQ(DemMessages::MissingTilesMessage({"S35E150.hgt", "S35E151.hgt", "S34E150.hgt"}),
              "Missing HGT files:\n\nS34E150.hgt, S35E150.hgt, S35E151.hgt\n\n"
              " Click Proceed, if missing files are all sea level tiles.\n"
              " Click Cancel to stop and locate the missing files.");
}

TEST(DemMessages, AContinentOfMissingTilesIsCountedBeyondTheFirstNames)
{
    // A grid PFD over an Australia-wide extraction lacked over a thousand tiles: listed
    // whole, the prompt stood 25,000 pixels tall with its buttons off the screen.
    std::vector<wxString> names;
    // Latitudes 10 to 43 (34 values) by longitudes 112 to 153 (42 values) make 1428 names.
    for (int lat = 10; lat < 44; ++lat)
        for (int lon = 112; lon < 154; ++lon)
            names.push_back(wxString::Format("S%02dE%03d.hgt", lat, lon));
    // Reversing puts the last name first, so the sorted start of the prompt proves that the
    // message sorts rather than keeping input order.
    std::reverse(names.begin(), names.end());
    const wxString prompt = DemMessages::MissingTilesMessage(names);
    // After sorting, the prompt lists 40 names, up to S10E151, and counts the rest: 1428 - 40 =
    // 1388.
    EXPECT_TRUE(prompt.StartsWith("Missing HGT files:\n\nS10E112.hgt, S10E113.hgt, "));
    EXPECT_NE(prompt.Find("S10E150.hgt, S10E151.hgt and 1388 more (1428 in all, listed in the activity log)\n\n"
                          " Click Proceed"),
              wxNOT_FOUND);
    // S10E152 is the first sorted name after the listed ones, so it must be absent from the
    // prompt.
    EXPECT_EQ(prompt.Find("S10E152.hgt"), wxNOT_FOUND);
    // MissingTilesLogLine carries the complete sorted list on one line, from S10E112 to the last
    // name S43E153, which covers the names the prompt leaves out.
    const wxString logged = DemMessages::MissingTilesLogLine(names);
    EXPECT_TRUE(logged.StartsWith("Missing HGT files: S10E112.hgt, S10E113.hgt, "));
    EXPECT_TRUE(logged.EndsWith(", S43E153.hgt"));

    // At the limit the prompt lists every name and nothing goes to the log.
    names.resize(DemMessages::MissingTilesListed);
    // Resizing keeps the first MissingTilesListed names of the reversed list. At exactly that
    // count, nothing is summed up as "more" and the log line is empty.
    EXPECT_EQ(DemMessages::MissingTilesMessage(names).Find("more"), wxNOT_FOUND);
    EXPECT_TRUE(DemMessages::MissingTilesLogLine(names).empty());
}

// Each helper below builds the text shown when a model or data map cannot be used. Where a reason
// is placed after a colon on the heading line, a full stop is added to it, so a reason already
// ending in "..." ends in four dots. Advice follows on where to place the file or what to choose
// instead.
TEST(DemMessages, WhyAModelOrMapCannotBeUsed)
{
    // AusDEMUnavailable and ContourUnavailable turn on whether the loader's error is empty. An
    // error that is present is shown on its own lines; for AusDEM the folder is then left out. An
    // empty error makes AusDEM blame its library in the named folder and makes contours report a
    // file with no height lines.
    const struct {
        const char* name;
        wxString text;
        wxString expected;
    } cases[] = {
        {"topography",
         DemMessages::TopographyUnavailable("ITURTopo2019.dat is in neither the program folder /opt/h nor the "
                                            "per-user data folder /u"),
         "The ITU-R topography cannot be loaded: ITURTopo2019.dat is in neither the program folder /opt/h nor the "
         "per-user data folder /u.\nPlace ITURTopo2019.dat in the program folder or in the per-user data folder "
         "(searched in this order), or choose another elevation model on the Data Sources page.\n"},
        {"topography of another model's path losses",
         DemMessages::NoCoastNote("ITURTopo2019.dat in the per-user data folder /u cannot be opened"),
         "The ITU-R topography cannot be loaded: ITURTopo2019.dat in the per-user data folder /u cannot be "
         "opened.\nPath losses take land near the sea as inland: telling coastal land needs the topography.\n"
         "Place ITURTopo2019.dat in the program folder or in the per-user data folder (searched in this order) for "
         "the coastal zones.\n"},
        {"climate of the path losses", DemMessages::StandardClimateNote("Climate2018.dat is in neither ..."),
         "The ITU-R climate map cannot be loaded: Climate2018.dat is in neither ....\nPath losses take the standard "
         "refractivity (N0 330, delta N 50 N-units) in place of its local values.\nPlace Climate2018.dat in the "
         "program folder or in the per-user data folder (searched in this order) for the local values.\n"},
        {"AusDEM data file", DemMessages::AusDEMUnavailable("Error - File not found:\n/d/AUSDEM.BIN", "/opt/h"),
         "AusDEM cannot be used:\nError - File not found:\n/d/AUSDEM.BIN\n"
         "Choose the folder that holds AUSDEM.BIN, or another elevation model, on the Data Sources page.\n"},
        {"AusDEM library", DemMessages::AusDEMUnavailable("", "/opt/h"),
         "AusDEM cannot be used: its library ESHEIGHT could not be loaded from the program folder /opt/h.\n"
         "Choose another elevation model on the Data Sources page.\n"},
        {"SRTM folder", DemMessages::SRTMUnavailable("/d/srtm"),
         "The folder of the SRTM tiles does not exist:\n/d/srtm\n"
         "Choose the folder that holds the tiles, or another elevation model, on the Data Sources page.\n"},
        {"contours without heights", DemMessages::ContourUnavailable("/m/hill.kml", ""),
         "The contour file holds no line with a height:\n/m/hill.kml\n"
         "Choose another contour file or elevation model on the Data Sources page.\n"},
        {"contours the reader refused", DemMessages::ContourUnavailable("/m/hill.kml", "Error in KML file:\n/m/hill.kml"),
         "The contour file could not be loaded:\nError in KML file:\n/m/hill.kml\n"
         "Choose another contour file or elevation model on the Data Sources page.\n"},
        {"Check DEM's fall-back", DemMessages::ContourFallbackNote(DemMessages::ContourProblem("/m/hill.kml", "")),
         "The contour file holds no line with a height:\n/m/hill.kml\nThe ITU-R topography is checked instead.\n\n"},
        {"one climate map",
         DemMessages::ClimateUnavailable({{"Climate2018.dat", "Climate2018.dat in the program folder /opt/h holds "
                                                              "10 bytes where it needs 17,129,536"}}),
         "The ITU-R climate maps cannot be loaded: Climate2018.dat in the program folder /opt/h holds 10 bytes "
         "where it needs 17,129,536.\nPlace Climate2018.dat in the program folder or in the per-user data folder "
         "(searched in this order).\n"},
        {"both climate maps",
         DemMessages::ClimateUnavailable({{"Climate2018.dat", "Climate2018.dat is in neither A nor B"},
                                          {"WVapour2017.dat", "WVapour2017.dat in the program folder /opt/h cannot "
                                                              "be opened"}}),
         "The ITU-R climate maps cannot be loaded: Climate2018.dat is in neither A nor B; WVapour2017.dat in the "
         "program folder /opt/h cannot be opened.\nPlace Climate2018.dat and WVapour2017.dat in the program folder "
         "or in the per-user data folder (searched in this order).\n"},
    };
    // ClimateUnavailable takes pairs of file name and reason. It joins the reasons with "; " in
    // the first sentence and the file names with " and " in the advice. ContourFallbackNote wraps
    // the text from ContourProblem and ends with a blank line.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.text, c.expected);
    }
}
