/*
 * Tests how Assignment reads rows of the spectrum register. ParseRRLDevice fills a record from a
 * 54-column device row. ParseRRLDetail then fills in fields from a row of one of seven detail
 * tables, chosen by the record's DetailKey for that kind. ReadRRLDeviceKeys and ReadRRLDetailKeys
 * must give the same RrlDetailKeys as a full parse, so a search can follow keys without building
 * records. Row fixtures put decoy numbers in every column they don't set. The last test writes a
 * small register to disk and reads it in the search's order.
 */
#include "assignments/Assignment.h"

#include "AssignmentFixtures.h"
#include "assignments/CSVFieldCursor.h"
#include "assignments/CSVRowReader.h"
#include "assignments/RrlDetails.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

using TestSupport::CapturingLog;
using TestSupport::TempDir;
using TestSupport::WriteBytes;

namespace {

// Today's register tables carry more columns than the program reads: device rows 54,
// licence rows 16, site rows 10. The fixtures use that layout.
const char* const DeviceHeader =
    "SDD_ID,LICENCE_NO,DEVICE_REGISTRATION_IDENTIFIER,FORMER_DEVICE_IDENTIFIER,AUTHORISATION_DATE,"
    "CERTIFICATION_METHOD,GROUP_FLAG,SITE_RADIUS,FREQUENCY,BANDWIDTH,CARRIER_FREQ,EMISSION,DEVICE_TYPE,"
    "TRANSMITTER_POWER,TRANSMITTER_POWER_UNIT,SITE_ID,ANTENNA_ID,POLARISATION,AZIMUTH,HEIGHT,TILT,FEEDER_LOSS,"
    "LEVEL_OF_PROTECTION,EIRP,EIRP_UNIT,SV_ID,SS_ID,EFL_ID,EFL_FREQ_IDENT,EFL_SYSTEM,LEQD_MODE,RECEIVER_THRESHOLD,"
    "AREA_AREA_ID,CALL_SIGN,AREA_DESCRIPTION,AP_ID,CLASS_OF_STATION_CODE,SUPPLIMENTAL_FLAG,EQ_FREQ_RANGE_MIN,"
    "EQ_FREQ_RANGE_MAX,NATURE_OF_SERVICE_ID,HOURS_OF_OPERATION,SA_ID,RELATED_EFL_ID,EQP_ID,ANTENNA_MULTI_MODE,"
    "POWER_IND,LPON_CENTER_LONGITUDE,LPON_CENTER_LATITUDE,TCS_ID,TECH_SPEC_ID,DROPTHROUGH_ID,STATION_TYPE,"
    "STATION_NAME";

// A row of count columns: every column not given holds a decoy number, so a column read
// from the wrong place shows at once.
std::string Row(int count, const std::map<int, std::string>& columns)
{
    // Columns are numbered from 1, and an unset column n holds 900+n. For example, Row(3, {{2,
    // "x"}}) gives "901,x,903", so a field read one column off shows up as a 90x value.
    std::string row;
    for (int column = 1; column <= count; ++column) {
        if (column > 1)
            row += ',';
        const auto given = columns.find(column);
        row += given != columns.end() ? given->second : std::to_string(900 + column);
    }
    return row;
}

std::string DeviceRow(const std::map<int, std::string>& columns)
{
    // 54 columns, as many as DeviceHeader names.
    return Row(54, columns);
}

// A transmitter of a point-to-point link with every read column set.
std::map<int, std::string> LinkTransmitter()
{
    // Composite fields split into two members: "1234567/1" gives licence_no 1234567 and
    // licence_sub 1, and "12345-2" gives access_id 12345 and sys_dev_id 2. Column 10 says 5000000
    // but the designator "28M0G7W" gives 28000000, so the check can tell which source won.
    return {
        {1, "1001"}, {2, "\"1234567/1\""}, {4, "\"12345-2\""}, {5, "2019-07-01"}, {9, "7250000000"},
        {10, "5000000"}, {11, "7250000001"}, {12, "\"28M0G7W\""}, {13, "T"}, {14, "1.5"}, {15, "W"},
        {16, "9001"}, {17, "777"}, {18, "V"}, {19, "123.5"}, {20, "45"}, {21, "-1.5"}, {22, "2.5"},
        {23, "12.5"}, {24, "3162.3"}, {25, "W"}, {26, "7"}, {27, "16"}, {30, "\"98765 A\""}, {32, "-75.5"},
        {33, "4"}, {34, "VKX123"}, {35, "\"Sydney, NSW\""}, {37, "FX"}, {43, "0"}, {47, "M"},
        {54, "\"Tower\""},
    };
}

Assignment ParseDevice(const std::map<int, std::string>& columns)
{
    // Parses into a default-constructed record, so members that no column fills keep their default
    // values.
    Assignment a;
    a.ParseRRLDevice(DeviceRow(columns));
    return a;
}

} // namespace

TEST(AssignmentRrl, DeviceRowFillsItsColumns)
{
    CapturingLog log;
    const Assignment a = ParseDevice(LinkTransmitter());
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_EQ(a.licence_no, 1234567);
    EXPECT_EQ(a.licence_sub, 1);
    EXPECT_EQ(a.access_id, 12345);
    EXPECT_EQ(a.sys_dev_id, 2);
    EXPECT_EQ(a.date_app, "2019-07-01");
    EXPECT_EQ(a.freq_ass, 7250000000);
    EXPECT_EQ(a.freq_car, 7250000001);
    EXPECT_EQ(a.emission, "28M0G7W");
    EXPECT_EQ(a.emission_bandwidth, 28000000); // the designator wins over column 10
    EXPECT_EQ(a.mode, "T");
    EXPECT_EQ(a.tx_power, 1.5);
    EXPECT_EQ(a.site_id, 9001);
    EXPECT_EQ(a.ant_id, 777);
    EXPECT_EQ(a.ant_pol, "V");
    EXPECT_EQ(a.ant_az, "123.5");
    EXPECT_EQ(a.ant_hgt, 45);
    EXPECT_EQ(a.ant_tilt, "-1.5");
    EXPECT_EQ(a.feeder_los, 2.5);
    EXPECT_EQ(a.lvl_prot, 12.5);
    EXPECT_EQ(a.eirp, 3162.3);
    EXPECT_EQ(a.sys_lt_id, 7);
    EXPECT_EQ(a.sys_lc_id, 16);
    EXPECT_EQ(a.link_id, 98765);
    EXPECT_EQ(a.rx_thresh, -75.5);
    EXPECT_EQ(a.area_id, 4);
    EXPECT_EQ(a.call_sign, "VKX123");
    EXPECT_EQ(a.coverage, "Sydney, NSW");
    EXPECT_EQ(a.stn_class, "FX");
    EXPECT_EQ(a.sat_id, 0);
    EXPECT_EQ(a.pwr_ind, "M");
    // Members no device column fills stay cleared.
    EXPECT_EQ(a.client_no, 0);
    EXPECT_TRUE(a.location.empty());
    EXPECT_EQ(a.latitude, 0);
    // The default record has pfd -999, and a device row does not touch it.
    EXPECT_EQ(a.pfd, -999);
}

TEST(AssignmentRrl, DeviceRowVariants)
{
    // Each case overrides a few columns of LinkTransmitter and checks only the members those
    // columns feed.
    const struct {
        const char* name;
        std::map<int, std::string> changes;
        void (*check)(const Assignment&);
    } cases[] = {
        {"empty device key", {{4, ""}},
         [](const Assignment& a) {
             EXPECT_EQ(a.access_id, 0);
             EXPECT_EQ(a.sys_dev_id, 0);
         }},
        {"licence without a second part", {{2, "7654321"}},
         [](const Assignment& a) {
             EXPECT_EQ(a.licence_no, 7654321);
             EXPECT_EQ(a.licence_sub, 0);
         }},
        {"designator without bandwidth keeps column 10", {{12, "\"1600\""}},
         [](const Assignment& a) { EXPECT_EQ(a.emission_bandwidth, 5000000); }},
        {"empty designator keeps column 10", {{12, ""}},
         [](const Assignment& a) { EXPECT_EQ(a.emission_bandwidth, 5000000); }},
        {"satellite device", {{43, "55"}, {13, "R"}},
         [](const Assignment& a) {
             EXPECT_EQ(a.sat_id, 55);
             EXPECT_EQ(a.mode, "R");
         }},
        // An empty or non-numeric real field reads 0 and the next field is still right.
        {"empty and non-numeric reals", {{9, ""}, {10, "n/a"}, {20, "abc"}, {24, "nan"}},
         [](const Assignment& a) {
             EXPECT_EQ(a.freq_ass, 0);
             EXPECT_EQ(a.freq_car, 7250000001);
             EXPECT_EQ(a.emission_bandwidth, 28000000);
             EXPECT_EQ(a.ant_hgt, 0);
             EXPECT_EQ(a.ant_tilt, "-1.5");
             EXPECT_EQ(a.eirp, 0);
             EXPECT_EQ(a.sys_lt_id, 7);
         }},
        {"negative integers", {{16, "-9001"}, {30, "-98765"}},
         [](const Assignment& a) {
             // Integer columns drop the sign: -9001 reads as 9001 and -98765 as 98765.
             EXPECT_EQ(a.site_id, 9001);
             EXPECT_EQ(a.link_id, 98765);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<int, std::string> columns = LinkTransmitter();
        for (const auto& change : c.changes)
            columns[change.first] = change.second;
        c.check(ParseDevice(columns));
    }

    // A row of only nine fields. Fields past its end stay at their defaults, so mode stays empty
    // and sat_id stays 0. The key "5-6" still splits into 5 and 6.
    Assignment shortRow;
    shortRow.ParseRRLDevice("1001,\"1234567/1\",x,\"5-6\",2019-07-01,,,,100");
    EXPECT_EQ(shortRow.access_id, 5);
    EXPECT_EQ(shortRow.sys_dev_id, 6);
    EXPECT_EQ(shortRow.freq_ass, 100);
    EXPECT_TRUE(shortRow.mode.empty());
    EXPECT_EQ(shortRow.sat_id, 0);

    // An empty line leaves the record as it was.
    Assignment untouched = AssignmentFixtures::Full();
    untouched.ParseRRLDevice("");
    AssignmentFixtures::ExpectSame(untouched, AssignmentFixtures::Full());
}

// "W" and an empty unit pass without a message. Any other unit is logged with the row's SDD_ID.
// Surrounding quotes are removed first, so "mW" is reported as mW. The match is case sensitive, so
// "w" is reported. In every case the number stays as read, with no unit conversion.
TEST(AssignmentRrl, UnknownUnitsAreReportedAndLeaveTheNumber)
{
    const struct {
        const char* powerUnit;
        const char* eirpUnit;
        std::vector<wxString> errors;
    } cases[] = {
        {"W", "W", {}},
        {"", "", {}},
        {"dBW", "W", {"Unknown power Unit: dBW\nSDD_ID: 1001"}},
        {"W", "\"mW\"", {"Unknown eirp Unit: mW\nSDD_ID: 1001"}},
        {"w", "kW", {"Unknown power Unit: w\nSDD_ID: 1001", "Unknown eirp Unit: kW\nSDD_ID: 1001"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.powerUnit << "/" << c.eirpUnit);
        std::map<int, std::string> columns = LinkTransmitter();
        columns[15] = c.powerUnit;
        columns[25] = c.eirpUnit;
        CapturingLog log;
        const Assignment a = ParseDevice(columns);
        EXPECT_EQ(log.Errors(), c.errors);
        EXPECT_EQ(a.tx_power, 1.5);
        EXPECT_EQ(a.eirp, 3162.3);

        // A row read again raises nothing and gives the same record.
        CapturingLog again;
        Assignment b;
        // With false as the second argument, the same row logs nothing and still gives a record
        // equal to the first parse.
        b.ParseRRLDevice(DeviceRow(columns), false);
        EXPECT_TRUE(again.Errors().empty());
        AssignmentFixtures::ExpectSame(b, a);
    }
}

// The key readers must follow the full readers column for column: a search keeps devices
// and follows their keys with them, then builds the records with the full readers.
TEST(AssignmentRrl, DetailKeysReadAsTheReadersSetThem)
{
    // Starting from the keys of the Full fixture, ReadRRLDetailKeys must change them exactly as
    // ParseRRLDetail changes the record's own keys. The rows include negative numbers, short rows,
    // an empty row and non-numeric text.
    const struct {
        DetailKind kind;
        std::string row;
    } cases[] = {
        {DetailKind::Licencee, "20001234,\"ACME PTY LTD\",\"Acme Radio\""},
        {DetailKind::Licencee, "-20001234,x"},
        {DetailKind::Licence, Row(16, {{1, "\"1234567/2\""}, {2, "20001234"}})},
        {DetailKind::Licence, Row(16, {{1, "-1234567"}, {2, "-20001234"}})},
        {DetailKind::Licence, "1234567/1"},
        {DetailKind::Site, Row(10, {{1, "9001"}, {4, "\"Tower, \"\"North\"\"\""}, {6, "33"}})},
        {DetailKind::Site, "9001,-33.8,151.2,Sydney"},
        {DetailKind::Antenna, Row(13, {{1, "777"}})},
        {DetailKind::LicenceArea, "33,Sydney"},
        {DetailKind::AccessArea, "4,17,\"Sydney Area\",1"},
        {DetailKind::AccessArea, "4"},
        {DetailKind::Satellite, "55,\"Optus D1\",160.0"},
        {DetailKind::Satellite, ""},
        {DetailKind::Site, "abc,def,,,,xyz"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        Assignment record = AssignmentFixtures::Full();
        RrlDetailKeys keys = record.DetailKeys();
        record.ParseRRLDetail(c.kind, c.row);
        Assignment::ReadRRLDetailKeys(c.kind, c.row, keys);
        EXPECT_EQ(keys, record.DetailKeys());
    }

    // Device rows that need care: a satellite id, quoted fields with embedded commas and doubled
    // quotes, negative numbers, a short row, an empty row and a row of one field.
    std::map<int, std::string> satellite = LinkTransmitter();
    satellite[43] = "55";
    std::map<int, std::string> quoted = satellite;
    quoted[5] = "\"1 July, 2019\"";
    quoted[16] = "\"9001\"";
    quoted[19] = "\"12\"\"3\"";
    quoted[35] = "\"Sydney, \"\"NSW\"\"\"";
    std::map<int, std::string> negative = satellite;
    negative[2] = "-1234567/1";
    negative[16] = "-9001";
    negative[33] = "-4";
    const std::string deviceRows[] = {
        DeviceRow(LinkTransmitter()), DeviceRow(satellite), DeviceRow(quoted), DeviceRow(negative),
        "1001,\"1234567/1\",x,\"5-6\",2019-07-01,,,,100", "", "1001",
    };
    for (const std::string& row : deviceRows) {
        SCOPED_TRACE(row);
        Assignment record;
        record.ParseRRLDevice(row);
        // The key reader starts with nothing, so its result is compared with the keys of a default
        // record parsed from the same row.
        EXPECT_EQ(Assignment::ReadRRLDeviceKeys(row), record.DetailKeys());
    }
}

// Each case starts from the Full fixture, so any member a row does not set keeps the fixture's
// value. The licence's location builds on the fixture's site name this way. A trading name is
// added as " (name)", and a satellite's longitude as " (160.0E)".
TEST(AssignmentRrl, DetailRowsApplyTheirColumns)
{
    const struct {
        const char* name;
        DetailKind kind;
        std::string row;
        void (*check)(const Assignment&);
    } cases[] = {
        {"client with trading name", DetailKind::Licencee, "20001234,\"ACME PTY LTD\",\"Acme Radio\",123,456",
         [](const Assignment& a) {
             EXPECT_EQ(a.client_no, 20001234);
             EXPECT_EQ(a.licensee, "ACME PTY LTD (Acme Radio)");
         }},
        {"client without trading name", DetailKind::Licencee, "20001234,\"ACME, PTY LTD\",,123",
         [](const Assignment& a) { EXPECT_EQ(a.licensee, "ACME, PTY LTD"); }},
        {"licence with ship name", DetailKind::Licence,
         Row(16, {{1, "\"1234567/1\""}, {2, "20001234"}, {3, "10"}, {4, "26"}, {5, "\"Maritime Ship\""},
                  {6, "\"Ship Station Class A\""}, {14, "\"MV Example\""}}),
         [](const Assignment& a) {
             EXPECT_EQ(a.licence_no, 1234567);
             EXPECT_EQ(a.licence_sub, 2); // only the device row sets it
             EXPECT_EQ(a.client_no, 20001234);
             EXPECT_EQ(a.sys_lt_id, 10);
             EXPECT_EQ(a.sys_lc_id, 26);
             EXPECT_EQ(a.lic_type, "Maritime Ship");
             EXPECT_EQ(a.lic_category, "Ship Station Class A");
             EXPECT_EQ(a.location, "Mt Ku-ring-gai \xC3\xA9 (MV Example)"); // builds on the site's name
         }},
        {"licence without ship name", DetailKind::Licence, Row(16, {{1, "7654321"}, {14, ""}}),
         [](const Assignment& a) {
             EXPECT_EQ(a.licence_no, 7654321);
             EXPECT_EQ(a.location, "Mt Ku-ring-gai \xC3\xA9");
         }},
        {"site", DetailKind::Site,
         Row(10, {{1, "9001"}, {2, "-33.856784"}, {3, "151.215297"}, {4, "\"Telstra Tower, Black Mountain\""},
                  {5, "ACT"}, {6, "33"}, {7, "2601"}}),
         [](const Assignment& a) {
             EXPECT_EQ(a.site_id, 9001);
             EXPECT_EQ(a.latitude, -33.856784);
             EXPECT_EQ(a.longitude, 151.215297);
             EXPECT_EQ(a.location, "Telstra Tower, Black Mountain");
             EXPECT_EQ(a.site_state, "ACT");
             EXPECT_EQ(a.sys_la_id, 33);
             EXPECT_EQ(a.postcode, "2601");
         }},
        {"site without position", DetailKind::Site, Row(10, {{1, "9002"}, {2, ""}, {3, ""}, {4, "\"Mobile\""}}),
         [](const Assignment& a) {
             EXPECT_EQ(a.latitude, 0);
             EXPECT_EQ(a.longitude, 0);
             EXPECT_EQ(a.location, "Mobile");
         }},
        {"antenna", DetailKind::Antenna,
         Row(13, {{1, "777"}, {2, "38.2"}, {3, "40"}, {4, "1.1"}, {10, "1.2"}, {11, "\"Parabolic\""},
                  {12, "\"VHLP4-7W\""}, {13, "\"Andrew\""}}),
         [](const Assignment& a) {
             EXPECT_EQ(a.ant_id, 777);
             EXPECT_EQ(a.ant_gain, 38.2);
             EXPECT_EQ(a.ant_fb, 40);
             EXPECT_EQ(a.ant_bw, 1.1);
             EXPECT_EQ(a.ant_size, "1.2");
             EXPECT_EQ(a.ant_type, "Parabolic");
             EXPECT_EQ(a.ant_model, "VHLP4-7W");
             EXPECT_EQ(a.ant_manuf, "Andrew");
         }},
        {"licence area", DetailKind::LicenceArea, "33,\"Sydney\"",
         [](const Assignment& a) {
             EXPECT_EQ(a.sys_la_id, 33);
             EXPECT_EQ(a.lic_area, "Sydney");
         }},
        // The access area's id becomes its column 2, the code that device rows carry.
        {"access area", DetailKind::AccessArea, "12,4,\"Sydney Area\",\"Metro\"",
         [](const Assignment& a) {
             EXPECT_EQ(a.area_id, 4);
             EXPECT_EQ(a.access_area_name, "Sydney Area");
         }},
        {"satellite with position", DetailKind::Satellite, "5,\"Optus D1\",160.0,I,G,1.5",
         [](const Assignment& a) {
             EXPECT_EQ(a.sat_id, 5);
             EXPECT_EQ(a.satellite, "Optus D1 (160.0E)");
         }},
        {"satellite without position", DetailKind::Satellite, "6,\"Iridium\",,I",
         [](const Assignment& a) { EXPECT_EQ(a.satellite, "Iridium"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Assignment a = AssignmentFixtures::Full();
        a.ParseRRLDetail(c.kind, c.row);
        c.check(a);
        // An empty row changes nothing.
        Assignment untouched = AssignmentFixtures::Full();
        untouched.ParseRRLDetail(c.kind, "");
        // An empty row is tried for every kind and must leave the fixture unchanged.
        AssignmentFixtures::ExpectSame(untouched, AssignmentFixtures::Full());
    }
}

// A licence's ship name at a site without a name made the location " (SEA EAGLE)", and
// the PFD's messages said "at  (SEA EAGLE)" with two blanks.
TEST(AssignmentRrl, AnAdditionToAnEmptyTextTakesNoBlank)
{
    // Each row adds to a text that starts empty, so the result must begin with "(" and have no
    // blank before it.
    const struct {
        const char* name;
        DetailKind kind;
        std::string row;
        const char* text;
    } cases[] = {
        {"licence at a site without a name", DetailKind::Licence, Row(16, {{1, "1234567"}, {14, "\"SEA EAGLE\""}}),
         "(SEA EAGLE)"},
        {"client with a trading name alone", DetailKind::Licencee, "20001234,,\"Acme Radio\"", "(Acme Radio)"},
        {"satellite without a name", DetailKind::Satellite, "5,,160.0", "(160.0E)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The record is fresh, so location, licensee and satellite are empty. access_id and
        // sys_dev_id are set for MessageName below.
        Assignment a;
        a.access_id = 1001;
        a.sys_dev_id = 1;
        a.ParseRRLDetail(c.kind, c.row);
        // Picks the member that this kind's addition goes into.
        const CompactText& text = c.kind == DetailKind::Licence    ? a.location
                                  : c.kind == DetailKind::Licencee ? a.licensee
                                                                   : a.satellite;
        EXPECT_EQ(text, c.text);
    }
    Assignment ship;
    ship.access_id = 1001;
    ship.sys_dev_id = 1;
    ship.ParseRRLDetail(DetailKind::Licence, Row(16, {{1, "1234567"}, {14, "\"SEA EAGLE\""}}));
    // The message takes the form access_id/sys_dev_id, then "at" and the location, with a single
    // blank before the location.
    EXPECT_EQ(ship.MessageName(), "assignment 1001/1 at (SEA EAGLE)");
}

// The key members hold distinct values 1 to 7, so a DetailKey that reads the wrong member gives a
// wrong number. The file and name tables are indexed by the DetailKind's value.
TEST(AssignmentRrl, DetailKindsNameTheirTablesAndKeys)
{
    Assignment a;
    a.client_no = 1;
    a.licence_no = 2;
    a.site_id = 3;
    a.ant_id = 4;
    a.sys_la_id = 5;
    a.area_id = 6;
    a.sat_id = 7;
    const struct {
        DetailKind kind;
        const char* file;
        const char* name;
        int key;
    } cases[] = {
        {DetailKind::Licencee, "client.csv", "licencee", 1},
        {DetailKind::Licence, "licence.csv", "licence", 2},
        {DetailKind::Site, "site.csv", "site", 3},
        {DetailKind::Antenna, "antenna.csv", "antenna", 4},
        {DetailKind::LicenceArea, "licensing_area.csv", "licence area", 5},
        {DetailKind::AccessArea, "access_area.csv", "access area", 6},
        {DetailKind::Satellite, "satellite.csv", "satellite", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_STREQ(RrlDetailFiles[static_cast<size_t>(c.kind)], c.file);
        EXPECT_STREQ(RrlDetailNames[static_cast<size_t>(c.kind)], c.name);
        EXPECT_EQ(a.DetailKey(c.kind), c.key);
    }
}

// A small register in today's layout, read file by file as the search reads it: device
// rows first, then the detail tables in the search's order (site, licence, licencee,
// antenna, licence area, access area, satellite), the first row of a key applied.
TEST(AssignmentRrl, SmallRegisterCompletesItsRecords)
{
    // The receiver has a licence without a "/n" part, an empty device key, mode R, site 9002,
    // access area 0 and satellite 55.
    TempDir dir;
    std::map<int, std::string> receiver = LinkTransmitter();
    receiver[1] = "1002";
    receiver[2] = "\"7654321\"";
    receiver[4] = "";
    receiver[13] = "R";
    receiver[16] = "9002";
    receiver[33] = "0";
    receiver[43] = "55";
    // A station name holding a line break keeps its row whole and the next row intact.
    receiver[54] = "\"Hut 3\r\nrear\"";
    // The file starts with a UTF-8 byte order mark, then the header and CRLF line ends. The
    // receiver is the first data row and the transmitter the second.
    WriteBytes(dir.File("device_details.csv"), "\xEF\xBB\xBF" + std::string(DeviceHeader) + "\r\n" +
                                                   DeviceRow(receiver) + "\r\n" + DeviceRow(LinkTransmitter()) + "\r\n");
    WriteBytes(dir.File("site.csv"),
               "SITE_ID,LATITUDE,LONGITUDE,NAME,STATE,LICENSING_AREA_ID,POSTCODE,SITE_PRECISION,ELEVATION,HCIS_L2\r\n" +
                   Row(10, {{1, "9001"}, {2, "-33.8"}, {3, "151.2"}, {4, "\"Sydney Tower\""}, {5, "NSW"}, {6, "33"},
                            {7, "2000"}}) +
                   "\r\n" +
                   Row(10, {{1, "9002"}, {2, "-35.27"}, {3, "149.1"}, {4, "\"Black Mountain\""}, {5, "ACT"},
                            {6, "34"}, {7, "2601"}}) +
                   "\r\n");
    // Two rows share the key 1234567 ("n/m" numbers of one licence): the first one counts.
    WriteBytes(dir.File("licence.csv"), "LICENCE_NO,CLIENT_NO,SV_ID,SS_ID,LICENCE_TYPE_NAME,LICENCE_CATEGORY_NAME\r\n" +
                                            Row(16, {{1, "1234567/1"}, {2, "20001234"}, {5, "Fixed"},
                                                     {6, "\"Point to Point\""}, {14, ""}}) +
                                            "\r\n" +
                                            Row(16, {{1, "1234567/2"}, {2, "99"}, {5, "Wrong"}, {14, "Wrong"}}) +
                                            "\r\n" +
                                            Row(16, {{1, "7654321"}, {2, "20005678"}, {5, "Maritime Ship"},
                                                     {6, "\"Ship Station Class A\""}, {14, "\"MV Caf\xE9\""}}) +
                                            "\r\n");
    WriteBytes(dir.File("client.csv"), "CLIENT_NO,LICENCEE,TRADING_NAME\r\n20001234,\"ACME PTY LTD\",\"Acme\"\r\n"
                                       "20005678,\"SHIPPING CO\",\r\n");
    WriteBytes(dir.File("antenna.csv"), "ANTENNA_ID,GAIN\r\n" +
                                            Row(13, {{1, "777"}, {2, "38.2"}, {3, "40"}, {4, "1.1"},
                                                     {11, "\"Parabolic\""}, {12, "VHLP4"}, {13, "Andrew"}}) +
                                            "\r\n");
    WriteBytes(dir.File("licensing_area.csv"), "LICENSING_AREA_ID,DESCRIPTION\r\n33,Sydney\r\n34,Canberra\r\n");
    WriteBytes(dir.File("access_area.csv"), "AREA_ID,AREA_CODE,AREA_NAME,AREA_CATEGORY\r\n4,4,\"Sydney Area\",1\r\n");
    WriteBytes(dir.File("satellite.csv"), "SA_ID,SA_SAT_NAME,SA_SAT_LONG_NOM\r\n55,\"Optus D1\",160.0,I,G,1\r\n");

    // The first ReadRow takes the header and drops it. Each row is kept as a std::string, because
    // the reader ends with the lambda.
    auto readRows = [&](const char* name) {
        CSVRowReader reader;
        EXPECT_TRUE(reader.Open(dir.File(name)));
        std::vector<std::string> rows;
        std::string_view row;
        reader.ReadRow(row);
        while (reader.ReadRow(row))
            rows.emplace_back(row);
        return rows;
    };
    std::vector<Assignment> records;
    CapturingLog log;
    // Records follow file order: records[0] is the receiver and records[1] is the transmitter.
    for (const std::string& row : readRows("device_details.csv")) {
        records.emplace_back();
        records.back().ParseRRLDevice(row);
    }
    ASSERT_EQ(records.size(), 2u);
    EXPECT_TRUE(log.Errors().empty());
    for (const DetailKind kind : {DetailKind::Site, DetailKind::Licence, DetailKind::Licencee, DetailKind::Antenna,
                                  DetailKind::LicenceArea, DetailKind::AccessArea, DetailKind::Satellite}) {
        std::vector<std::pair<int, std::string>> keys;
        for (const std::string& row : readRows(RrlDetailFiles[static_cast<size_t>(kind)]))
            keys.emplace_back(CSVFieldCursor(row).Integer(), row);
        for (Assignment& record : records) {
            const int key = record.DetailKey(kind);
            for (const auto& pair : keys) {
                // A key of 0 matches no row, so the receiver's access area 0 and the transmitter's
                // sat_id 0 apply nothing. The break keeps the first row of a repeated key, so the
                // "Wrong" licence row is never used.
                if (key != 0 && pair.first == key) {
                    record.ParseRRLDetail(kind, pair.second);
                    break;
                }
            }
        }
    }

    // Column 43 of the transmitter is "0", so no satellite row applies and its satellite stays
    // empty.
    const Assignment& tx = records[1];
    EXPECT_EQ(tx.location, "Sydney Tower");
    EXPECT_EQ(tx.site_state, "NSW");
    EXPECT_EQ(tx.latitude, -33.8);
    EXPECT_EQ(tx.lic_type, "Fixed");
    EXPECT_EQ(tx.lic_category, "Point to Point");
    EXPECT_EQ(tx.client_no, 20001234);
    EXPECT_EQ(tx.licensee, "ACME PTY LTD (Acme)");
    EXPECT_EQ(tx.ant_type, "Parabolic");
    EXPECT_EQ(tx.ant_gain, 38.2);
    EXPECT_EQ(tx.lic_area, "Sydney");
    EXPECT_EQ(tx.access_area_name, "Sydney Area");
    EXPECT_TRUE(tx.satellite.empty());

    // The site table is read before the licence table, so the ship name is added to "Black
    // Mountain". The lic_area of Canberra comes through the site's licensing area 34. The licensee
    // has no trading name, so it stays "SHIPPING CO" alone.
    const Assignment& rx = records[0];
    EXPECT_EQ(rx.mode, "R");
    EXPECT_EQ(rx.licence_no, 7654321);
    EXPECT_EQ(rx.location, "Black Mountain (MV Caf\xC3\xA9)"); // a Windows-1252 byte read as é
    EXPECT_EQ(rx.licensee, "SHIPPING CO");
    EXPECT_EQ(rx.lic_area, "Canberra");
    EXPECT_EQ(rx.area_id, 0);
    EXPECT_TRUE(rx.access_area_name.empty());
    EXPECT_EQ(rx.satellite, "Optus D1 (160.0E)");
    EXPECT_EQ(rx.pwr_ind, "M");
}
