#include "assignments/Assignment.h"

#include "AssignmentFixtures.h"
#include "TestSupport.h"
#include "assignments/CSVFieldCursor.h"
#include "base/NumberText.h"
#include "geo/Geodesy.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// count comma-separated fields of an extraction row, quoting honoured.
size_t FieldCount(const std::string& row)
{
    CSVFieldCursor cursor(row);
    size_t count = 0;
    while (!cursor.AtEnd()) {
        cursor.Skip();
        ++count;
    }
    return count + (!row.empty() && row.back() == ',' ? 1 : 0);
}

// A row of 71 fields with the given fields replaced (1-based columns).
std::string RowWith(const std::vector<std::pair<int, std::string>>& fields, int columns = 71)
{
    std::vector<std::string> cells(static_cast<size_t>(columns));
    for (const auto& field : fields)
        cells[static_cast<size_t>(field.first - 1)] = field.second;
    std::string row;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i > 0)
            row += ',';
        row += cells[i];
    }
    return row;
}

} // namespace

TEST(Assignment, NewAndClearedRecordsHoldTheSentinels)
{
    Assignment a = AssignmentFixtures::Full();
    a.Clear();
    const Assignment fresh;
    AssignmentFixtures::ExpectSame(a, fresh);
    EXPECT_EQ(fresh.pfd, -999);
    EXPECT_EQ(fresh.altitude, -9999);
    EXPECT_EQ(fresh.longitude, 0);
    EXPECT_TRUE(fresh.location.empty());
}

TEST(Assignment, FormatsOneRowExactly)
{
    std::string row = "left over";
    AssignmentFixtures::Full().FormatCSVLine(row);
    EXPECT_EQ(row, AssignmentFixtures::FullRow());
    EXPECT_EQ(FieldCount(row), 71u);

    // A cleared record: every text an empty quoted field, columns 31 to 33 empty.
    Assignment().FormatCSVLine(row);
    EXPECT_EQ(row, "0,0,0,\"\",0,\"\",0,0,,0,,,,0,0,\"\",\"\",\"\",,0,0,\"\",0,\"\",\"\",0,0,\"\",0.000000,0.000000,,,,"
                   "\"\",0,0.0,0.0,0.0,\"\",,\"\",\"\",\"\",\"\",0,0,0,0,0,,,0,,0.0,0.00,0,,0,0,0,\"\",\"\",\"\",\"\",\"\","
                   "0,\"\",\"\",\"\",\"\",\"\"");
    EXPECT_EQ(FieldCount(row), 71u);
}

namespace {

std::vector<std::string> SplitPlain(const std::string& row)
{
    std::vector<std::string> fields(1);
    for (const char c : row) {
        if (c == ',')
            fields.emplace_back();
        else
            fields.back() += c;
    }
    return fields;
}

} // namespace

// The row's numbers are laid out without printf; each must read as printf wrote it,
// however awkward the value.
TEST(Assignment, NumberColumnsAreWrittenAsPrintfWritesThem)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double values[] = {
        0.0, -0.0, 0.0005, -0.0005, 0.00049999999999999995, 0.0015, 0.0025, 0.05, 0.15, 0.25, 0.35, 0.5, 1.5, 2.5,
        -2.5, 0.125, 0.1 + 0.2, 1e-7, -1e-7, 0.00099999999999999, 0.001, 9.9999, 9999999.5, 9999999.4999999,
        10000000.0, 10000000.5, 455000000, 455012500.5, 123456789.987654321, -33.856784, 151.215297, 1e15,
        9007199254740993.0, 1e17, 1e22, -1e22, 1e300, DBL_MAX, -DBL_MAX, DBL_MIN, 4.9e-324, nan, -nan, inf, -inf,
    };
    // 1-based columns and their writing: fixed decimals, or F decimals.
    const struct {
        int column;
        bool fixed;
        int decimals;
        double Assignment::*member;
    } columns[] = {
        {2, true, 0, &Assignment::freq_ass},   {3, true, 0, &Assignment::freq_car},
        {7, false, 6, &Assignment::eirp},      {8, false, 6, &Assignment::tx_power},
        {10, true, 0, &Assignment::ant_hgt},   {14, false, 3, &Assignment::lvl_prot},
        {15, false, 1, &Assignment::crt_len},  {23, true, 0, &Assignment::lic_bw},
        {29, true, 6, &Assignment::latitude},  {30, true, 6, &Assignment::longitude},
        {36, true, 1, &Assignment::ant_gain},  {37, true, 1, &Assignment::ant_fb},
        {38, true, 1, &Assignment::ant_bw},    {54, true, 1, &Assignment::feeder_los},
        {55, true, 2, &Assignment::rx_thresh}, {58, false, 6, &Assignment::pt_coord},
        {59, false, 6, &Assignment::pt_max},   {66, true, 0, &Assignment::emission_bandwidth},
    };
    for (const double value : values) {
        SCOPED_TRACE(CFormatUTF8("%.17g", value));
        Assignment a;
        for (const auto& c : columns)
            a.*c.member = value;
        std::string row;
        a.FormatCSVLine(row);
        const std::vector<std::string> fields = SplitPlain(row);
        ASSERT_EQ(fields.size(), 71u);
        for (const auto& c : columns) {
            SCOPED_TRACE(c.column);
            EXPECT_EQ(fields[static_cast<size_t>(c.column - 1)],
                      c.fixed ? CFormatUTF8("%.*f", c.decimals, value)
                              : TestSupport::PrintfDecimals(value, c.decimals));
        }
    }
}

TEST(Assignment, SymbolColumnsFollowTheClassSymbol)
{
    const struct {
        const char* emission;
        const char* ecodes; // columns 67 to 71 as written
    } cases[] = {
        {"16K0F3E", "\"Frequency modulation\",\"Single channel containing analogue information\","
                    "\"Telephony (including sound broadcasting)\",\"\",\"\""},
        {"16K0F3EJN", "\"Frequency modulation\",\"Single channel containing analogue information\","
                      "\"Telephony (including sound broadcasting)\",\"Sound of commercial quality\",\"None\""},
        {"1M25G7WEF", "\"Phase modulation\",\"Multiple channels containing quantized or digital information\","
                      "\"Combination of information types\",\"Multi-condition code in which each condition represents "
                      "a signal element (of one or more bits)\",\"Frequency-division multiplex \""},
        // No class symbol known: nothing at all, although later symbols are known.
        {"16K0Z3E", "\"\",\"\",\"\",\"\",\"\""},
        {"16k0f3e", "\"\",\"\",\"\",\"\",\"\""},
        {"16K0F3", "\"\",\"\",\"\",\"\",\"\""},
        {"", "\"\",\"\",\"\",\"\",\"\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.emission);
        Assignment a;
        a.emission = c.emission;
        std::string row;
        a.FormatCSVLine(row);
        const std::string expected = std::string(",") + c.ecodes;
        ASSERT_GE(row.size(), expected.size());
        EXPECT_EQ(row.substr(row.size() - expected.size()), expected);
    }
}

// Texts that would break a row: written so the same reader gets them back, a line break
// as a blank, and never a shifted column.
TEST(Assignment, TextsThatWouldBreakTheRowReadBack)
{
    const struct {
        const char* name;
        const char* text;
        const char* readBack;
    } cases[] = {
        {"comma", "12, 14", "12, 14"},
        {"quote", "6'2\" dish", "6'2\" dish"},
        {"only quotes", "\"\"", "\"\""},
        {"CR LF", "line one\r\nline two", "line one line two"},
        {"LF", "a\nb", "a b"},
        {"CR", "a\rb", "a b"},
        {"leading quote", "\"quoted\" start", "\"quoted\" start"},
        {"plain", "ND", "ND"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Assignment a = AssignmentFixtures::Full();
        // Raw columns (9, 11, 13, 19, 40, 50, 53, 57) and quoted ones alike.
        for (CompactText* text : {&a.pwr_ind, &a.ant_az, &a.ant_tilt, &a.date_app, &a.ant_size, &a.sys_iic_sp,
                                  &a.postcode, &a.atpc, &a.licensee, &a.location, &a.call_sign}) {
            *text = c.text;
        }
        std::string row;
        a.FormatCSVLine(row);
        EXPECT_EQ(row.find_first_of("\r\n"), std::string::npos);
        EXPECT_EQ(FieldCount(row), 71u);
        Assignment b;
        b.ParseCSVLine(true, false, row);
        for (const CompactText* text : {&b.pwr_ind, &b.ant_az, &b.ant_tilt, &b.date_app, &b.ant_size, &b.sys_iic_sp,
                                        &b.postcode, &b.atpc, &b.licensee, &b.location, &b.call_sign}) {
            EXPECT_EQ(text->View(), c.readBack);
        }
        // Every column after them still in place.
        EXPECT_EQ(b.latitude, -33.856784);
        EXPECT_EQ(b.sys_ag_id, 44);
        EXPECT_EQ(b.pt_coord, 0.125);
        EXPECT_EQ(b.satellite, "Optus D1 (160.0E)");
    }
}

TEST(Assignment, ParsesOddRows)
{
    const std::string full = AssignmentFixtures::FullRow();
    // Row ending after column 60, as the older CD file's rows may.
    const std::string cdRow = RowWith({{1, "5"}, {2, "100"}, {4, "\"R\""}, {59, "2.5"}, {60, "1"}}, 60);
    const struct {
        const char* name;
        std::string row;
        bool full;
        void (*check)(const Assignment&);
    } cases[] = {
        {"empty line", "", true, [](const Assignment& a) { AssignmentFixtures::ExpectSame(a, Assignment()); }},
        {"short row", "5,100", true,
         [](const Assignment& a) {
             EXPECT_EQ(a.access_id, 5);
             EXPECT_EQ(a.freq_ass, 100);
             EXPECT_EQ(a.freq_car, 0);
             EXPECT_TRUE(a.mode.empty());
             EXPECT_EQ(a.pfd, -999);
         }},
        {"CD row ending after column 60", cdRow, true,
         [](const Assignment& a) {
             EXPECT_EQ(a.access_id, 5);
             EXPECT_EQ(a.mode, "R");
             EXPECT_EQ(a.pt_max, 2.5);
             EXPECT_EQ(a.sup_device, 1);
             EXPECT_TRUE(a.lic_type.empty());
             EXPECT_TRUE(a.call_sign.empty());
         }},
        // A number field that is not a number reads 0 and shifts nothing.
        {"non-numeric numbers", RowWith({{1, "x7"}, {2, "abc"}, {3, "1.5e3"}, {4, "\"T\""}, {5, "nan"}, {29, "inf"},
                                         {30, "0x10"}, {34, "\"VIC\""}, {35, "12.7"}, {36, "-3.5dB"}}),
         true,
         [](const Assignment& a) {
             EXPECT_EQ(a.access_id, 0);
             EXPECT_EQ(a.freq_ass, 0);
             EXPECT_EQ(a.freq_car, 1500);
             EXPECT_EQ(a.mode, "T");
             EXPECT_EQ(a.link_id, 0);
             EXPECT_EQ(a.latitude, 0);
             EXPECT_EQ(a.longitude, 0);
             EXPECT_EQ(a.site_state, "VIC");
             EXPECT_EQ(a.ant_id, 12);
             EXPECT_EQ(a.ant_gain, -3.5);
         }},
        // Read whole-or-nothing, 455000000x read 0 and a CD row failed a band search it
        // passed before.
        {"numbers with more after them", RowWith({{1, "12x"}, {2, "455000000x"}, {3, "455000000Hz"}, {10, "30 m"},
                                                  {29, "-35.2"}, {30, "149.1"}, {36, "-3.5dB"}, {45, "17;"}}),
         true,
         [](const Assignment& a) {
             EXPECT_EQ(a.access_id, 12);
             EXPECT_EQ(a.freq_ass, 455000000);
             EXPECT_EQ(a.freq_car, 455000000);
             EXPECT_EQ(a.ant_hgt, 30);
             EXPECT_EQ(a.ant_gain, -3.5);
             EXPECT_EQ(a.sys_ass_no, 17);
             EXPECT_EQ(a.latitude, -35.2);
             EXPECT_EQ(a.longitude, 149.1);
         }},
        {"negative integers", RowWith({{1, "-5"}, {5, "-2147483648"}, {20, " -12"}}), true,
         [](const Assignment& a) {
             EXPECT_EQ(a.access_id, 5);
             EXPECT_EQ(a.link_id, 2147483647);
             EXPECT_EQ(a.client_no, 12);
         }},
        // Without full, reading stops after column 30.
        {"columns 1 to 30 only", full, false,
         [](const Assignment& a) {
             EXPECT_EQ(a.access_id, 123456);
             EXPECT_EQ(a.longitude, 151.215297);
             EXPECT_EQ(a.emission_bandwidth, 28000000);
             EXPECT_TRUE(a.site_state.empty());
             EXPECT_EQ(a.ant_id, 0);
             EXPECT_TRUE(a.lic_type.empty());
         }},
        // A designator with a bandwidth wins over column 66; without one, column 66 counts.
        {"bandwidth from the designator", RowWith({{6, "\"16K0F3E\""}, {66, "999"}}), true,
         [](const Assignment& a) { EXPECT_EQ(a.emission_bandwidth, 16000); }},
        {"designator without bandwidth", RowWith({{6, "\"1600\""}, {66, "999"}}), true,
         [](const Assignment& a) { EXPECT_EQ(a.emission_bandwidth, 999); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Assignment a = AssignmentFixtures::Full();
        a.ParseCSVLine(c.full, false, c.row);
        c.check(a);
    }
}

// The bandwidth of a row: the designator's when it states one, else column 66 as the
// search wrote it (the register's BANDWIDTH). A transmitter whose designator held no
// bandwidth letter read 0 Hz: no PFD and a carrier of 0 kHz.
TEST(Assignment, BandwidthIsTheDesignatorsElseColumn66)
{
    const struct {
        const char* name;
        std::string row;
        bool full;
        double bandwidth;
    } cases[] = {
        {"designator only", RowWith({{6, "\"16K0F3E\""}}), true, 16000},
        {"designator wins over column 66", RowWith({{6, "\"16K0F3E\""}, {66, "12500"}}), true, 16000},
        // As in the register's row: a designator that decodes to 0 still wins.
        {"designator of 0 Hz wins", RowWith({{6, "\"0K00F3E\""}, {66, "12500"}}), true, 0},
        // Register row 100398: 473.775 MHz, BANDWIDTH 11000, no designator.
        {"empty designator", RowWith({{2, "473775000"}, {6, "\"\""}, {66, "11000"}}), true, 11000},
        {"designator without a bandwidth letter", RowWith({{6, "\"F3E\""}, {66, "7600"}}), true, 7600},
        {"fractional hertz", RowWith({{66, "7600.5"}}), true, 7600.5},
        {"quoted", RowWith({{66, "\"12500\""}}), true, 12500},
        {"leading digits", RowWith({{66, "12500Hz"}}), true, 12500},
        {"negative is none", RowWith({{66, "-12500"}}), true, 0},
        {"not a number is none", RowWith({{66, "abc"}}), true, 0},
        {"infinite is none", RowWith({{66, "inf"}}), true, 0},
        {"beyond the double range is none", RowWith({{66, "1e999"}}), true, 0},
        {"empty column 66", RowWith({}), true, 0},
        {"only column 66 after the call sign", RowWith({{65, "\"VKX\""}, {66, "25000"}}, 66), true, 25000},
        {"row ending at the call sign", RowWith({{65, "\"VKX\""}}, 65), true, 0},
        {"CD row ending after column 60", RowWith({{60, "1"}}, 60), true, 0},
        {"columns 1 to 30 only", RowWith({{66, "12500"}}), false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Assignment a = AssignmentFixtures::Full();
        a.ParseCSVLine(c.full, false, c.row);
        EXPECT_EQ(a.emission_bandwidth, c.bandwidth);
    }
}

// A record written without a designator reads back with the bandwidth it was written with.
TEST(Assignment, BandwidthWithoutDesignatorRoundTrips)
{
    Assignment a = AssignmentFixtures::Full();
    a.emission = "";
    a.emission_bandwidth = 11000;
    std::string row;
    a.FormatCSVLine(row);
    Assignment b;
    b.ParseCSVLine(true, false, row);
    EXPECT_EQ(b.emission_bandwidth, 11000);
}

// A latitude of -950 was drawn 950 degrees south on maps and joined to the next site. A
// pair that is not a place on the Earth is no position, both coordinates 0, whichever
// reader takes it; a place keeps its coordinates, a longitude of 0 or less included. Any
// pair but a position and two zeros holds no position: its record says so.
TEST(Assignment, APositionOffTheEarthIsNone)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* name;
        double latitude;
        double longitude;
        bool place;
        bool position;
        bool unreadable;
    } cases[] = {
        {"Sydney", -33.856784, 151.215297, true, true, false},
        {"south pole", -90, 151, true, true, false},
        {"north pole", 90, 0.5, true, true, false},
        {"longitude 360", -33, 360, true, true, false},
        {"longitude -360", -33, -360, true, false, true},
        {"no position", 0, 0, true, false, false},
        {"negative longitude", -33, -151, true, false, true},
        {"latitude -950", -950, 151.2, false, false, true},
        {"latitude just beyond 90", 90.000001, 151.2, false, false, true},
        {"latitude just beyond -90", -90.000001, 151.2, false, false, true},
        {"longitude beyond 360", -33, 360.000001, false, false, true},
        {"longitude beyond -360", -33, -360.000001, false, false, true},
        {"latitude -950 without longitude", -950, 0, false, false, true},
        {"NaN latitude", nan, 151.2, false, false, true},
        {"infinite longitude", -33, inf, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Assignment::IsPlace(c.latitude, c.longitude), c.place);
        EXPECT_EQ(Assignment::IsPosition(c.latitude, c.longitude), c.position);
        if (!std::isfinite(c.latitude) || !std::isfinite(c.longitude))
            continue;
        const std::string latitude = CFormatUTF8("%.6f", c.latitude);
        const std::string longitude = CFormatUTF8("%.6f", c.longitude);
        const double expectedLatitude = c.place ? c.latitude : 0;
        const double expectedLongitude = c.place ? c.longitude : 0;
        const std::string row = RowWith({{27, "9001"}, {29, latitude}, {30, longitude}, {34, "\"NSW\""}});
        Assignment extraction = AssignmentFixtures::Full();
        extraction.ParseCSVLine(true, false, row);
        Assignment site = AssignmentFixtures::Full();
        site.ParseRRLSite("9001," + latitude + "," + longitude + ",\"Hill\",NSW,33,2000");
        for (const Assignment* a : {&extraction, &site}) {
            EXPECT_EQ(a->latitude, expectedLatitude);
            EXPECT_EQ(a->longitude, expectedLongitude);
            EXPECT_EQ(a->HasPosition(), c.position);
            EXPECT_EQ(a->position_unreadable, c.unreadable);
            // The rest of the row is read as ever.
            EXPECT_EQ(a->site_id, 9001);
            EXPECT_EQ(a->site_state, "NSW");
        }
    }
}

// Messages about one record named it "assignment 0/0 at : " when it had no device key or
// no location, about one record in seven of a register: a record is named by what it has,
// and one with its key and location keeps the name it always had.
TEST(Assignment, MessageNameTellsRecordsApart)
{
    const struct {
        const char* name;
        int accessId;
        int devId;
        const char* licensee;
        double freqAss;
        double freqCar;
        int row;
        const char* location;
        const char* expected;
    } cases[] = {
        {"key and location", 1001, 1, "Acme", 450e6, 0, 7, "Test Site", "assignment 1001/1 at Test Site"},
        {"key without location", 1001, 1, "Acme", 450e6, 0, 7, "", "assignment 1001/1"},
        {"first key number only", 1001, 0, "Acme", 450e6, 0, 7, "", "assignment 1001/0"},
        {"second key number only", 0, 4, "", 0, 0, 0, "", "assignment 0/4"},
        {"no key", 0, 0, "Acme Radio", 473775000, 0, 12, "Mt View",
         "assignment of Acme Radio on 473.775 MHz (row 12) at Mt View"},
        {"no key, no location", 0, 0, "Acme Radio", 473775000, 0, 12, "",
         "assignment of Acme Radio on 473.775 MHz (row 12)"},
        {"carrier frequency only", 0, 0, "Acme Radio", 0, 450012500, 0, "",
         "assignment of Acme Radio on 450.0125 MHz"},
        {"no licensee", 0, 0, "", 7250e6, 0, 3, "", "assignment on 7250 MHz (row 3)"},
        {"no frequency", 0, 0, "Acme Radio", 0, 0, 3, "", "assignment of Acme Radio (row 3)"},
        {"nothing", 0, 0, "", 0, 0, 0, "", "assignment"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Assignment a;
        a.access_id = c.accessId;
        a.sys_dev_id = c.devId;
        a.licensee = c.licensee;
        a.freq_ass = c.freqAss;
        a.freq_car = c.freqCar;
        a.row = c.row;
        a.location = c.location;
        EXPECT_EQ(a.MessageName(), c.expected);
    }
}

// A position is two fields that are each one finite number as a whole, and a place, or
// it is none: both 0. Every reader of a row takes it so (extraction and CD rows, register
// sites, the search's site filter), and the fields after it are read as ever. Fields that
// hold neither a position nor the register's form for none (two zeros or two blanks) are
// told: taken as none, a typo made an edited row an Australia-wide assignment, whose PFD
// is taken at the receive point with no path loss.
TEST(Assignment, EveryRowReaderTakesAPositionOnlyFromTwoWholeNumbers)
{
    const struct {
        const char* name;
        const char* latitude;
        const char* longitude;
        double expectedLatitude;
        double expectedLongitude;
        bool unreadable;
    } cases[] = {
        {"whole numbers", "-35.2", "149.1", -35.2, 149.1, false},
        {"signs, exponent, blanks and quotes", "\" -3.525e1 \"", " +149.5", -35.25, 149.5, false},
        {"no position", "0", "0", 0, 0, false},
        {"no position, zeros spelt otherwise", " 0.0", "-0", 0, 0, false},
        {"no position, zeros with an exponent", "0e5", "\"0.000000\"", 0, 0, false},
        {"blank coordinates", " ", "", 0, 0, false},
        {"blank quoted coordinates", "\"\"", "\" \"", 0, 0, false},
        // Read as 0 beside a good longitude, a blank latitude put an edited extraction row
        // on the equator, 3 000 km north of its site, on maps and in PFD runs.
        {"empty latitude", "", "149.1", 0, 0, true},
        {"blank latitude", "  ", "149.1", 0, 0, true},
        {"blank quoted longitude", "-35.2", "\" \"", 0, 0, true},
        {"unreadable latitude", "abc", "149.1", 0, 0, true},
        {"latitude not a number", "nan", "149.1", 0, 0, true},
        {"infinite latitude", "inf", "149.1", 0, 0, true},
        {"hexadecimal longitude", "-35.2", "0x95", 0, 0, true},
        // Read as 0 by the leading rule, a latitude beyond range put the row on the equator.
        {"latitude beyond the double range", "1e999", "149.1", 0, 0, true},
        {"longitude beyond the double range", "-35.2", "-1e999", 0, 0, true},
        // Read by its digits, a damaged coordinate put the row inside a search's range.
        {"damaged latitude", "-35.2x", "149.1", 0, 0, true},
        {"damaged longitude", "-35.2", "149.1E", 0, 0, true},
        {"two numbers in one field", "-35.2 -35.3", "149.1", 0, 0, true},
        {"latitude off the Earth", "-950", "149.1", 0, 0, true},
        {"unreadable coordinates", "abc", "def", 0, 0, true},
        {"a zero beside a blank", "0", "", 0, 0, true},
        // A place, but no position.
        {"negative longitude", "-35.2", "-149.1", -35.2, -149.1, true},
        {"longitude 0 beside a latitude", "-35.2", "0", -35.2, 0, true},
        {"negative longitude beside latitude 0", "0", "-149.1", 0, -149.1, true},
        {"a place on the equator", "0", "149.1", 0, 149.1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string pair = std::string(c.latitude) + "," + c.longitude;
        double latitude = -1;
        double longitude = -1;
        const std::string fields = pair + ",after";
        CSVFieldCursor cursor(fields);
        EXPECT_EQ(Assignment::ReadPosition(cursor, latitude, longitude), !c.unreadable);
        EXPECT_EQ(latitude, c.expectedLatitude);
        EXPECT_EQ(longitude, c.expectedLongitude);
        EXPECT_EQ(cursor.Text(), "after");

        const std::string row =
            RowWith({{1, "7"}, {27, "9001"}, {29, c.latitude}, {30, c.longitude}, {34, "\"ACT\""}});
        Assignment full = AssignmentFixtures::Full();
        full.position_unreadable = !c.unreadable;
        full.ParseCSVLine(true, false, row);
        Assignment part = AssignmentFixtures::Full();
        part.ParseCSVLine(false, false, row);
        Assignment site = AssignmentFixtures::Full();
        // A site row sets what the record held before either way.
        site.position_unreadable = !c.unreadable;
        site.ParseRRLSite("9001," + pair + ",\"Hill\",ACT,33,2600");
        for (const Assignment* a : {&full, &part, &site}) {
            EXPECT_EQ(a->latitude, c.expectedLatitude);
            EXPECT_EQ(a->longitude, c.expectedLongitude);
            EXPECT_EQ(a->position_unreadable, c.unreadable);
            EXPECT_EQ(a->site_id, 9001);
        }
        EXPECT_EQ(full.access_id, 7);
        EXPECT_EQ(full.site_state, "ACT");
        EXPECT_EQ(site.site_state, "ACT");
        EXPECT_EQ(site.postcode, "2600");
        // Written back, a position keeps its coordinates. One unreadable was written as 0,
        // 0 or as its place, and read back as none or as a position: it is written as read,
        // and reads back unreadable, as read the first time.
        EXPECT_EQ(full.position_text, site.position_text);
        EXPECT_EQ(part.position_text, site.position_text);
        EXPECT_EQ(full.position_text.empty(), !c.unreadable);
        std::string written;
        full.FormatCSVLine(written);
        const std::string position = c.unreadable ? std::string(full.position_text.View())
                                                  : CFormatUTF8("%.6f,%.6f", full.latitude, full.longitude);
        EXPECT_NE(written.find("," + position + ","), std::string::npos) << written;
        Assignment again;
        again.ParseCSVLine(true, false, written);
        EXPECT_EQ(again.position_unreadable, c.unreadable);
        EXPECT_EQ(again.position_text, full.position_text);
        EXPECT_EQ(again.latitude, c.expectedLatitude);
        EXPECT_EQ(again.longitude, c.expectedLongitude);
    }
}

// The fields of a position unreadable as the extraction row writes them: each quoted with
// its quotes doubled, a line break a blank, so that read again they are unreadable again.
TEST(Assignment, AnUnreadablePositionKeepsItsFieldsAsRead)
{
    const struct {
        const char* name;
        const char* latitude;
        const char* longitude;
        const char* written;
    } cases[] = {
        {"unreadable latitude", "abc", "151.2", "\"abc\",\"151.2\""},
        {"blank latitude", "", "151.2", "\"\",\"151.2\""},
        {"blanks kept", " -35.2x ", "151.2", "\" -35.2x \",\"151.2\""},
        {"quoted, with a comma and a quote", "\"-35,2\"", "\"15\"\"1\"", "\"-35,2\",\"15\"\"1\""},
        {"a line break", "\"-35.2\n\"", "-151", "\"-35.2 \",\"-151\""},
        {"off the Earth", "-95", "151.2", "\"-95\",\"151.2\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string row =
            RowWith({{1, "7"}, {27, "9001"}, {28, "\"Hill\""}, {29, c.latitude}, {30, c.longitude}, {34, "\"ACT\""}});
        Assignment a;
        a.ParseCSVLine(true, false, row);
        ASSERT_TRUE(a.position_unreadable);
        EXPECT_EQ(a.position_text, c.written);
        std::string written;
        a.FormatCSVLine(written);
        EXPECT_NE(written.find(std::string(",\"Hill\",") + c.written + ",,,,\"ACT\","), std::string::npos) << written;
        Assignment again;
        again.ParseCSVLine(true, false, written);
        EXPECT_TRUE(again.position_unreadable);
        EXPECT_EQ(again.position_text, c.written);
        EXPECT_EQ(again.site_state, "ACT");
    }
}

// The older CD file's coordinates are AGD66; every row read with the shift is moved.
TEST(Assignment, DatumShiftAppliesToEveryRowReadWithIt)
{
    const struct {
        double latitude;
        double longitude;
    } cases[] = {{-33.856784, 151.215297}, {-12.4, 130.8}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.latitude << "," << c.longitude);
        Assignment original = AssignmentFixtures::Full();
        original.latitude = c.latitude;
        original.longitude = c.longitude;
        std::string row;
        original.FormatCSVLine(row);
        double latitude = 0;
        double longitude = 0;
        DatumShiftToWGS84(c.latitude, c.longitude, latitude, longitude, GridDatum::AGD66);
        for (const bool full : {false, true}) {
            Assignment shifted;
            shifted.ParseCSVLine(full, true, row);
            EXPECT_EQ(shifted.latitude, latitude);
            EXPECT_EQ(shifted.longitude, longitude);
            EXPECT_EQ(shifted.site_id, 9001);
        }
    }
}
