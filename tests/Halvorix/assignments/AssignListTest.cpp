#include "assignments/AssignList.h"

#include "AssignmentFixtures.h"
#include "ConversionFixtures.h"
#include "FailingAllocations.h"
#include "assignments/CSVFieldCursor.h"
#include "TestSupport.h"
#include "base/ReleaseThread.h"
#include "base/TextFileWriter.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <thread>
#include <vector>

using TestSupport::CapturingLog;
using TestSupport::ReadBytes;
using TestSupport::TempDir;
using TestSupport::WriteBytes;

namespace {

const std::string Bom = "\xEF\xBB\xBF";

std::string HeaderLine()
{
    return std::string(ExtractHeader) + "\r\n";
}

std::string Upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Each field of a row in double quotes (a quote inside doubled), as spreadsheets write.
std::string Quoted(const std::string& row)
{
    std::string quoted;
    CSVFieldCursor fields(row);
    bool first = true;
    while (!fields.AtEnd()) {
        const std::string_view field = fields.Text();
        quoted += first ? "" : ",";
        first = false;
        quoted += ConversionFixtures::Quoted(std::string(field));
    }
    return quoted;
}

Assignment At(double latitude, double longitude, double freq, const char* mode = "T", int link = 0)
{
    Assignment a;
    a.latitude = latitude;
    a.longitude = longitude;
    a.freq_ass = freq;
    a.mode = mode;
    a.link_id = link;
    return a;
}

} // namespace

TEST(AssignList, HeaderHoldsTheSeventyOneColumnNames)
{
    const wxArrayString names = wxSplit(ExtractHeader, ',', '\0');
    ASSERT_EQ(names.size(), 71u);
    EXPECT_EQ(names[0], "access_id");
    EXPECT_EQ(names[29], "longitude");
    EXPECT_EQ(names[59], "sup_device");
    EXPECT_EQ(names[65], "emission_bandwidth");
    EXPECT_EQ(names[70], "ecode5");

    TempDir dir;
    TextFileWriter file;
    ASSERT_TRUE(file.Open(dir.File("h.csv"), TextFileWriter::Mode::Create, false));
    EXPECT_TRUE(WriteExtractHeader(file));
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(ReadBytes(dir.File("h.csv")), HeaderLine());
}

TEST(AssignList, SavesExactBytes)
{
    TempDir dir;
    AssignList list;
    ASSERT_TRUE(list.SaveToFile(dir.File("empty.extraction.csv")));
    EXPECT_EQ(ReadBytes(dir.File("empty.extraction.csv")), Bom + HeaderLine());

    list.push_back(AssignmentFixtures::Full());
    list.push_back(Assignment());
    std::string cleared;
    Assignment().FormatCSVLine(cleared);
    ASSERT_TRUE(list.SaveToFile(dir.File("two.extraction.csv")));
    EXPECT_EQ(ReadBytes(dir.File("two.extraction.csv")),
              Bom + HeaderLine() + AssignmentFixtures::FullRow() + "\r\n" + cleared + "\r\n");

    // Rows are written in blocks of a megabyte: none is lost or split where blocks meet.
    AssignList many;
    std::string expected = Bom + HeaderLine();
    for (int i = 0; expected.size() < (5u << 20); ++i) {
        Assignment& record = many.emplace_back(AssignmentFixtures::Full());
        record.access_id = i;
        std::string row;
        record.FormatCSVLine(row);
        expected += row + "\r\n";
    }
    ASSERT_TRUE(many.SaveToFile(dir.File("many.extraction.csv")));
    EXPECT_TRUE(ReadBytes(dir.File("many.extraction.csv")) == expected);
}

TEST(AssignList, RoundTripKeepsEveryWrittenMember)
{
    TempDir dir;
    AssignList list;
    Assignment second = AssignmentFixtures::Full();
    second.location = "Line one\r\nline two, \"quoted\"";
    second.ant_size = "1.2, 2.4";
    second.mode = "R";
    list.push_back(AssignmentFixtures::Full());
    list.push_back(second);
    ASSERT_TRUE(list.SaveToFile(dir.File("a.extraction.csv")));

    AssignList loaded;
    ASSERT_TRUE(loaded.LoadFromFile(dir.File("a.extraction.csv")));
    ASSERT_EQ(loaded.size(), 2u);
    AssignmentFixtures::ExpectSame(loaded.front(), AssignmentFixtures::FullReadBack(2));
    Assignment expected = AssignmentFixtures::FullReadBack(3);
    expected.location = "Line one line two, \"quoted\"";
    expected.ant_size = "1.2, 2.4";
    expected.mode = "R";
    AssignmentFixtures::ExpectSame(loaded.back(), expected);

    // A second pass changes nothing more.
    ASSERT_TRUE(loaded.SaveToFile(dir.File("b.extraction.csv")));
    AssignList again;
    ASSERT_TRUE(again.LoadFromFile(dir.File("b.extraction.csv")));
    EXPECT_EQ(ReadBytes(dir.File("b.extraction.csv")), ReadBytes(dir.File("a.extraction.csv")));
}

// A message about a record without its device key named it "assignment 0/0": each record
// keeps the row a spreadsheet shows it on, the header being row 1, an empty row skipped
// but counted and a row holding a line break counted once.
TEST(AssignList, EachRecordKeepsItsRowOfTheFile)
{
    TempDir dir;
    const wxString path = dir.File("rows.extraction.csv");
    WriteBytes(path, Bom + HeaderLine() + "11,100\r\n\r\n12,200,,\"T\",0,\"\",0,0,,0,,,,0,0,\"two\r\nlines\"\r\n"
                         "13,300\r\n");
    AssignList list;
    ASSERT_TRUE(list.LoadFromFile(path, true));
    std::vector<std::pair<int, int>> rows;
    for (const Assignment& a : list)
        rows.emplace_back(a.access_id, a.row);
    EXPECT_EQ(rows, (std::vector<std::pair<int, int>>{{11, 2}, {12, 4}, {13, 5}}));
}

// The same two rows in every encoding and line-end form the reader accepts.
TEST(AssignList, LoadsEveryEncodingAndLineEnd)
{
    const std::string header = "access_id,freq_ass,location";
    // Columns 1 and 2, then 25 empty ones, then location, latitude and longitude.
    const std::string gap(26, ',');
    const std::string row1 = "1,100" + gap + "\"Caf\xC3\xA9 \"\"A\"\"\",-33.5,151.25";
    const std::string row2 = "2,200" + gap + "\"B, C\",-12.5,130.5";
    const std::string row1Cp1252 = "1,100" + gap + "\"Caf\xE9 \"\"A\"\"\",-33.5,151.25";
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"UTF-8 with mark, CR LF", Bom + header + "\r\n" + row1 + "\r\n" + row2 + "\r\n"},
        {"UTF-8 without mark, LF", header + "\n" + row1 + "\n" + row2 + "\n"},
        {"UTF-16LE with mark", TestSupport::Utf16LE(header + "\r\n" + row1 + "\r\n" + row2 + "\r\n")},
        {"Windows-1252", header + "\r\n" + row1Cp1252 + "\r\n" + row2 + "\r\n"},
        {"CR only", header + "\r" + row1 + "\r" + row2 + "\r"},
        {"mixed line ends", header + "\r\n" + row1 + "\r" + row2 + "\n"},
        {"last row without line end", Bom + header + "\r\n" + row1 + "\r\n" + row2},
        {"empty lines between rows", header + "\r\n\r\n" + row1 + "\r\n\r\n\n" + row2 + "\r\n\r\n"},
        {"quoted line break kept by an older writer",
         header + "\r\n" + row1 + "\r\n" + "2,200" + gap + "\"B,\r\n C\",-12.5,130.5\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        WriteBytes(dir.File("in.extraction.csv"), c.bytes);
        AssignList list;
        ASSERT_TRUE(list.LoadFromFile(dir.File("in.extraction.csv")));
        ASSERT_EQ(list.size(), 2u);
        const Assignment& first = list.front();
        const Assignment& last = list.back();
        EXPECT_EQ(first.access_id, 1);
        EXPECT_EQ(first.location, "Caf\xC3\xA9 \"A\"");
        EXPECT_EQ(first.latitude, -33.5);
        EXPECT_EQ(first.longitude, 151.25);
        EXPECT_EQ(last.access_id, 2);
        EXPECT_EQ(last.freq_ass, 200);
        EXPECT_EQ(last.location.View().substr(0, 2), "B,");
        EXPECT_EQ(last.longitude, 130.5);
    }
}

TEST(AssignList, FailuresAreReportedOnceAndLeaveTheListEmpty)
{
    TempDir dir;
    WriteBytes(dir.File("header.csv"), Bom + HeaderLine());
    WriteBytes(dir.File("blank.csv"), Bom + HeaderLine() + "\r\n\r\n");
    WriteBytes(dir.File("zero.csv"), "");
    const struct {
        const char* name;
        wxString path;
        wxString error;
    } cases[] = {
        {"missing file", dir.File("none.csv"), "Error - Failed to open file: " + dir.File("none.csv")},
        {"header only", dir.File("header.csv"), "No data found in file:\n" + dir.File("header.csv")},
        {"only empty lines", dir.File("blank.csv"), "No data found in file:\n" + dir.File("blank.csv")},
        {"empty file", dir.File("zero.csv"), "No data found in file:\n" + dir.File("zero.csv")},
        {"a folder", dir.Path(), "Error - Failed to open file: " + dir.Path()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AssignList list;
        list.push_back(AssignmentFixtures::Full());
        CapturingLog log;
        EXPECT_FALSE(list.LoadFromFile(c.path));
        EXPECT_TRUE(list.empty());
        EXPECT_EQ(log.Errors(), std::vector<wxString>{c.error});
    }
}

TEST(AssignList, ExtractionHeaderIsKnownByItsColumnNames)
{
    const std::string header = ExtractHeader;
    const size_t afterSupDevice = header.find(",lic_type");
    const struct {
        const char* name;
        std::string line;
        bool extraction;
    } cases[] = {
        {"the header", header, true},
        {"with blanks at the end", header + " \t", true},
        {"ending after sup_device", header.substr(0, afterSupDevice), true},
        {"ending after call_sign", header.substr(0, header.find(",emission_bandwidth")), true},
        {"ending before sup_device", header.substr(0, header.find(",sup_device")), false},
        {"cut inside a name", header.substr(0, afterSupDevice + 4), false},
        {"a column more", header + ",note", false},
        {"a column more after an empty one", header + ",,note", false},
        {"an empty column inside", "access_id,," + header.substr(header.find("freq_car")), false},
        {"a column renamed", "access_id,freq,freq_car" + header.substr(header.find(",mode")), false},
        // As spreadsheets write an extraction back, which were refused.
        {"capitals", "ACCESS_ID" + header.substr(9), true},
        {"every name in capitals", Upper(header), true},
        {"a trailing empty column", header + ",", true},
        {"trailing empty columns with blanks", header + ", ,\"\",", true},
        {"quoted names", Quoted(header), true},
        {"quoted, in capitals, a trailing empty column", Quoted(Upper(header)) + ",", true},
        {"quoted, ending after sup_device", Quoted(header.substr(0, afterSupDevice)), true},
        {"quoted, ending before sup_device", Quoted(header.substr(0, header.find(",sup_device"))), false},
        {"XML", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>", false},
        {"GeoJSON", "{\"type\": \"FeatureCollection\", \"features\": [", false},
        {"maplist", "\"Latitude\",\"Longitude\",\"Altitude\",\"Type\",\"Label\"", false},
        {"commas only", ",,,", false},
        {"empty", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsExtractionHeader(c.line), c.extraction);
    }
}

// An extraction opened in a spreadsheet and saved again: every field quoted, the names in
// capitals, an empty column after the last. Refused by the header test, and its rows
// must read as the original's.
TEST(AssignList, LoadReadsAnExtractionASpreadsheetWroteBack)
{
    TempDir dir;
    AssignList original;
    original.push_back(AssignmentFixtures::Full());
    Assignment second = AssignmentFixtures::Full();
    second.access_id = 77;
    second.location = "HILL, \"NORTH\" SIDE";
    second.lic_type.clear();
    second.call_sign.clear();
    original.push_back(second);
    original.push_back(At(-12.5, 130.75, 455e6, "R", 3));
    ASSERT_TRUE(original.SaveToFile(dir.File("saved.extraction.csv")));
    AssignList expected;
    ASSERT_TRUE(expected.LoadFromFile(dir.File("saved.extraction.csv"), true));

    const std::string saved = ReadBytes(dir.File("saved.extraction.csv"));
    std::string resaved;
    size_t start = Bom.size();
    bool header = true;
    while (start < saved.size()) {
        const size_t end = saved.find("\r\n", start);
        const std::string row = saved.substr(start, end - start);
        resaved += Quoted(header ? Upper(row) : row) + ",\r\n";
        header = false;
        start = end + 2;
    }
    const wxString path = dir.File("resaved.csv");
    WriteBytes(path, resaved);
    ASSERT_TRUE(IsExtractionHeader(resaved.substr(0, resaved.find("\r\n"))));

    AssignList list;
    CapturingLog log;
    ASSERT_TRUE(list.LoadFromFile(path, true));
    EXPECT_TRUE(log.Errors().empty());
    ASSERT_EQ(list.size(), expected.size());
    auto read = list.begin();
    for (const Assignment& a : expected) {
        SCOPED_TRACE(a.access_id);
        AssignmentFixtures::ExpectSame(*read++, a);
    }
}

// A KML picked for the map conversion was read as an extraction: five circles of 2100 km.
TEST(AssignList, LoadRefusesAFileOfAnotherKindWhenTheHeaderIsChecked)
{
    TempDir dir;
    const wxString kml = dir.File("sites.kml");
    WriteBytes(kml, "<?xml version=\"1.0\"?>\n<kml><Document/></kml>\n");
    AssignList list;
    {
        CapturingLog log;
        EXPECT_FALSE(list.LoadFromFile(kml, true));
        EXPECT_EQ(log.Errors(),
                  std::vector<wxString>{"Not an extraction file (its first line is not an extraction file header):\n"
                                        + kml});
    }
    // Unchecked, the first line is dropped unread as ever.
    CapturingLog log;
    EXPECT_TRUE(list.LoadFromFile(kml));
    EXPECT_EQ(list.size(), 1u);
    AssignList rows;
    rows.push_back(AssignmentFixtures::Full());
    ASSERT_TRUE(rows.SaveToFile(dir.File("rows.extraction.csv")));
    EXPECT_TRUE(list.LoadFromFile(dir.File("rows.extraction.csv"), true));
    EXPECT_EQ(list.size(), 1u);
}

TEST(AssignList, SaveFailuresAreReported)
{
    TempDir dir;
    AssignList list;
    list.push_back(AssignmentFixtures::Full());
    struct Case {
        const char* name;
        wxString path;
        wxString error;
    };
    std::vector<Case> cases = {
        {"missing folder", dir.File("no/such.csv"),
         "Error - Failed to open file: " + dir.File("no/such.csv") + "\nFolder " + dir.File("no") +
             ": No such file or directory.\nNo file was written."},
    };
    // A full device accepts the open and fails on a write or the flush.
    if (wxFileName::Exists("/dev/full"))
        cases.push_back({"full disk", "/dev/full", "Error Writing to File: /dev/full\nNo space left on device."});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CapturingLog log;
        EXPECT_FALSE(list.SaveToFile(c.path));
        EXPECT_EQ(log.Errors(), std::vector<wxString>{c.error});
    }
}

TEST(AssignList, RemoveReceiversDropsOnlyExactR)
{
    for (const bool asking : {false, true}) {
        SCOPED_TRACE(asking ? "asking whether to stop" : "at once");
        AssignList list;
        for (const char* mode : {"R", "T", "r", "R ", "T/R", "", "R"})
            list.push_back(At(-30, 150, 1, mode));
        if (asking) {
            EXPECT_TRUE(list.RemoveReceivers([] { return false; }));
        } else {
            EXPECT_TRUE(list.RemoveReceivers());
        }
        std::vector<std::string> modes;
        for (const Assignment& a : list)
            modes.push_back(a.mode.ToStd());
        EXPECT_EQ(modes, (std::vector<std::string>{"T", "r", "R ", "T/R", ""}));
    }
}

// The receivers of a register-wide list took most of a second to remove, and a cancel
// waited for them. The removal asks every CancelCheckRows records and stops at a cancel,
// the records not yet reached left as they were.
TEST(AssignList, ACancelStopsTheRemovalOfTheReceivers)
{
    // Receivers and transmitters in turn; asked at records 4,096 and 8,192.
    AssignList list;
    for (int i = 0; i < 10000; ++i)
        list.push_back(At(-30, 150, 1, i % 2 == 0 ? "R" : "T"));
    int asked = 0;
    EXPECT_FALSE(list.RemoveReceivers([&asked] { return ++asked == 2; }));
    EXPECT_EQ(asked, 2);
    // The 4,096 receivers among the first 8,191 records are gone.
    EXPECT_EQ(list.size(), 10000u - 4096u);
    EXPECT_EQ(std::count_if(list.begin(), list.end(), [](const Assignment& a) { return a.IsReceiver(); }),
              5000 - 4096);
}

TEST(AssignList, SortOrdersAreStable)
{
    AssignList list;
    list.push_back(At(-34, 151, 200));
    list.push_back(At(-33, 152, 100));
    list.push_back(At(-34, 150, 300));
    list.push_back(At(-33, 152, 100)); // equal to the second: keeps its place after it
    list.push_back(At(-34, 151, 100));
    list.back().access_id = 1;
    list.front().access_id = 2;
    list.sort(CompareByLocation);
    std::vector<std::vector<double>> order;
    for (const Assignment& a : list)
        order.push_back({a.latitude, a.longitude, a.freq_ass});
    EXPECT_EQ(order, (std::vector<std::vector<double>>{
                         {-33, 152, 100}, {-33, 152, 100}, {-34, 150, 300}, {-34, 151, 100}, {-34, 151, 200}}));

    AssignList links;
    links.push_back(At(0, 0, 200, "R", 7));
    links.push_back(At(0, 0, 200, "T", 7));
    links.push_back(At(0, 0, 100, "R", 7));
    links.push_back(At(0, 0, 900, "T/R", 3));
    links.push_back(At(0, 0, 200, "T/R", 7));
    links.sort(CompareByLink);
    std::vector<std::string> linkOrder;
    for (const Assignment& a : links)
        linkOrder.push_back(std::to_string(a.link_id) + " " + std::to_string(static_cast<int>(a.freq_ass)) + " " +
                            a.mode.ToStd());
    EXPECT_EQ(linkOrder, (std::vector<std::string>{"3 900 T/R", "7 100 R", "7 200 T", "7 200 R", "7 200 T/R"}));
}

// The access ids of the list, in its order.
std::vector<int> AccessIds(const AssignList& list)
{
    std::vector<int> ids;
    for (const Assignment& a : list)
        ids.push_back(a.access_id);
    return ids;
}

// Numbers records in their order, then sorts them through sortByKeys and through the
// list's own sort by compare: the same order, record for record.
void ExpectTheListsOwnSort(const std::vector<Assignment>& records,
                           bool (*compare)(const Assignment&, const Assignment&),
                           const std::function<bool(AssignList&)>& sortByKeys)
{
    AssignList sorted;
    sorted.assign(records.begin(), records.end());
    int id = 0;
    for (Assignment& a : sorted)
        a.access_id = ++id;
    AssignList expected = sorted;
    expected.sort(compare);
    EXPECT_TRUE(sortByKeys(sorted));
    EXPECT_EQ(AccessIds(sorted), AccessIds(expected));
}

// A register-wide extraction's sort took seconds that showed nothing and could not be
// stopped. Sorting through the keys gives the list's own sort, record for record, ties
// kept in their order; it tells how far it is and stops, the list as it was, when asked.
TEST(AssignList, SortByLocationGivesTheListsOwnSort)
{
    const auto record = [](double latitude, double longitude, double freqAssHz, double freqCarHz) {
        Assignment a = At(latitude, longitude, freqAssHz);
        a.freq_car = freqCarHz;
        return a;
    };
    const struct {
        const char* name;
        std::vector<Assignment> records;
    } cases[] = {
        {"empty", {}},
        {"one", {record(-30, 150, 1e6, 0)}},
        {"ties in every key keep their order",
         {record(-30, 150, 1e6, 0), record(-31, 150, 1e6, 0), record(-30, 150, 1e6, 0), record(-30, 150, 1e6, 0)}},
        {"north to south, west to east, then by frequency",
         {record(-34, 151, 2e6, 0), record(-33, 152, 1e6, 0), record(-34, 150, 3e6, 0), record(-34, 151, 1e6, 0)}},
        // -0 and 0 are one latitude: the two keep their order.
        {"signed zeros", {record(-0.0, 150, 1e6, 0), record(0.0, 150, 1e6, 0), record(-0.0, 150, 1e6, 0)}},
        {"carrier frequency when none is assigned",
         {record(-30, 150, 0, 460e6), record(-30, 150, 455e6, 0), record(-30, 150, 0, 450e6)}},
        {"without a position among them", {record(-30, 150, 1e6, 0), record(0, 0, 2e6, 0), record(0, 0, 1e6, 0)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectTheListsOwnSort(c.records, CompareByLocation, [](AssignList& list) { return list.SortByLocation(); });
    }

    // More rows than a question's worth, with many ties, in a scrambled order.
    AssignList many;
    for (int i = 0; i < 3 * static_cast<int>(AssignList::CancelCheckRows); ++i) {
        many.push_back(record(-30 - (i * 7919) % 13, 150 + (i * 104729) % 11, 1e6 * ((i * 31) % 5), 2e6));
        many.back().access_id = i;
    }
    const AssignList scrambled = many;
    AssignList expected = many;
    expected.sort(CompareByLocation);
    std::vector<std::pair<uint64_t, uint64_t>> told;
    EXPECT_TRUE(many.SortByLocation([] { return false; }, [&](uint64_t done, uint64_t total) {
        told.emplace_back(done, total);
    }));
    EXPECT_EQ(AccessIds(many), AccessIds(expected));
    // Told at each question, once the keys are sorted, as the records are put in order
    // and at the end, rising to the whole: three times the rows.
    const uint64_t total = 3 * many.size();
    ASSERT_GE(told.size(), 6u);
    for (size_t i = 0; i < told.size(); ++i) {
        EXPECT_EQ(told[i].second, total);
        if (i > 0) {
            EXPECT_GE(told[i].first, told[i - 1].first);
        }
    }
    EXPECT_EQ(told.back().first, total);

    // Cancelled at its first question: false, the list as it was.
    AssignList cancelled = scrambled;
    int questions = 0;
    EXPECT_FALSE(cancelled.SortByLocation([&] { return ++questions == 1; }));
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(AccessIds(cancelled), AccessIds(scrambled));
}

// The sort of a register-wide list's keys and the placing of its records took a second
// without a question: a cancel then ended a grid run 1.2 s after the click. Over three
// questions' worth of rows the sort asks after 4,096, 8,192 and 12,288 keys taken, before
// the second and third runs of keys it sorts, before each of its two merges, and after
// 4,096, 8,192 and 12,288 records put in their order; a cancel at any of them ends it
// there, false, with the list as it was until the records are placed, then with the same
// records.
TEST(AssignList, SortByLocationAsksWhileItSortsAndPlacesTheRecords)
{
    AssignList scrambled;
    for (int i = 0; i < 3 * static_cast<int>(AssignList::CancelCheckRows); ++i) {
        scrambled.push_back(At(-30 - (i * 7919) % 13, 150 + (i * 104729) % 11, 1e6 * ((i * 31) % 5)));
        scrambled.back().access_id = i;
    }
    std::vector<int> ids = AccessIds(scrambled);
    std::sort(ids.begin(), ids.end());
    {
        AssignList whole = scrambled;
        int questions = 0;
        EXPECT_TRUE(whole.SortByLocation([&] { return ++questions == 0; }));
        EXPECT_EQ(questions, 10);
    }
    const struct {
        const char* name;
        int cancelledAt;
        bool asItWas;
    } cases[] = {
        {"while taking the keys", 2, true},
        {"before the second run of keys", 4, true},
        {"before the last run of keys", 5, true},
        {"before the first merge", 6, true},
        {"before the last merge", 7, true},
        {"while placing the records", 8, false},
        {"as the last record is placed", 10, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AssignList cancelled = scrambled;
        int questions = 0;
        EXPECT_FALSE(cancelled.SortByLocation([&] { return ++questions == c.cancelledAt; }));
        EXPECT_EQ(questions, c.cancelledAt);
        std::vector<int> kept = AccessIds(cancelled);
        if (c.asItWas) {
            EXPECT_EQ(kept, AccessIds(scrambled));
        }
        std::sort(kept.begin(), kept.end());
        EXPECT_EQ(kept, ids);
    }
}

// The sort by link through the keys gives the list's own sort too, record for record, ties
// kept in their order; a cancel while the keys are taken or once they are sorted leaves
// the list as it was.
TEST(AssignList, SortByLinkGivesTheListsOwnSort)
{
    const auto record = [](int link, const char* mode, double freqAssHz, double freqCarHz) {
        Assignment a = At(-30, 150, freqAssHz, mode, link);
        a.freq_car = freqCarHz;
        return a;
    };
    const struct {
        const char* name;
        std::vector<Assignment> records;
    } cases[] = {
        {"empty", {}},
        {"one", {record(7, "T", 1e6, 0)}},
        {"by link, then by frequency",
         {record(7, "T", 2e6, 0), record(-3, "T", 9e6, 0), record(7, "T", 1e6, 0), record(0, "R", 5e6, 0)}},
        {"the transmitter first, the other modes keeping their order",
         {record(7, "R", 1e6, 0), record(7, "T/R", 1e6, 0), record(7, "T", 1e6, 0), record(7, "r", 1e6, 0),
          record(7, "T", 1e6, 0)}},
        {"carrier frequency when none is assigned",
         {record(5, "R", 0, 460e6), record(5, "R", 455e6, 0), record(5, "T", 0, 460e6)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectTheListsOwnSort(c.records, CompareByLink, [](AssignList& list) { return list.SortByLink(); });
    }

    // Two questions' worth of rows: asked after 4,096 and 8,192 keys taken, before the second
    // run of keys sorted and the merge, once sorted, then after 4,096 and 8,192 records
    // placed.
    AssignList many;
    for (int i = 0; i < 2 * static_cast<int>(AssignList::CancelCheckRows); ++i) {
        many.push_back(record((i * 7919) % 13, (i % 3) == 0 ? "T" : "R", 1e6 * ((i * 31) % 5), 0));
        many.back().access_id = i;
    }
    const AssignList scrambled = many;
    const struct {
        const char* name;
        int cancelledAt;
    } cancels[] = {
        {"while taking the keys", 1},
        {"while sorting the keys", 3},
        {"once sorted", 5},
    };
    for (const auto& c : cancels) {
        SCOPED_TRACE(c.name);
        AssignList cancelled = scrambled;
        int questions = 0;
        EXPECT_FALSE(cancelled.SortByLink([&] { return ++questions == c.cancelledAt; }));
        EXPECT_EQ(questions, c.cancelledAt);
        EXPECT_EQ(AccessIds(cancelled), AccessIds(scrambled));
    }
    AssignList expected = scrambled;
    expected.sort(CompareByLink);
    int questions = 0;
    EXPECT_TRUE(many.SortByLink([&] { return ++questions == 0; }));
    EXPECT_EQ(questions, 7);
    EXPECT_EQ(AccessIds(many), AccessIds(expected));
}

// A run stopped while it read says so, and what stands at its output: nothing written, or
// the earlier file kept.
TEST(AssignList, ReadingCancelledTextTellsWhatStandsAtTheOutput)
{
    TempDir dir;
    const wxString earlier = dir.File("earlier.csv");
    TestSupport::WriteBytes(earlier, "kept");
    const struct {
        const char* name;
        wxString output;
        wxString last;
    } cases[] = {
        {"no output", wxString(), "No file was written."},
        {"none at the output", dir.File("missing.csv"), "No file was written."},
        {"an earlier file at the output", earlier, "The earlier file was left as it was."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadingCancelledText("Conversion", "/in/sites.extraction.csv", c.output),
                  "Conversion cancelled while reading:\n/in/sites.extraction.csv\n" + c.last);
    }
    EXPECT_EQ(TestSupport::ReadBytes(earlier), "kept");
}

// Both orders take an assignment without an assigned frequency at its carrier frequency,
// as the search found it (all of them sorted first, at 0, before).
TEST(AssignList, SortOrdersTakeTheCarrierFrequencyWhenNoneIsAssigned)
{
    const auto carrierOnly = [](double latitude, double freqCarHz, const char* mode, int link) {
        Assignment a = At(latitude, 150, 0, mode, link);
        a.freq_car = freqCarHz;
        return a;
    };
    AssignList list;
    list.push_back(At(-30, 150, 455e6));
    list.push_back(carrierOnly(-30, 460e6, "T", 0));
    list.push_back(carrierOnly(-30, 450e6, "T", 0));
    list.sort(CompareByLocation);
    std::vector<double> order;
    for (const Assignment& a : list)
        order.push_back(a.FrequencyHz());
    EXPECT_EQ(order, (std::vector<double>{450e6, 455e6, 460e6}));

    AssignList links;
    links.push_back(carrierOnly(-30, 460e6, "R", 5));
    links.push_back(At(-30, 150, 455e6, "R", 5));
    links.push_back(carrierOnly(-30, 460e6, "T", 5));
    links.sort(CompareByLink);
    std::vector<std::string> linkOrder;
    for (const Assignment& a : links)
        linkOrder.push_back(std::to_string(static_cast<int>(a.FrequencyHz() / 1e6)) + " " + a.mode.ToStd());
    EXPECT_EQ(linkOrder, (std::vector<std::string>{"455 R", "460 T", "460 R"}));
}

// A read the user cancelled (a conversion of a register-wide extraction) leaves the list
// empty and says nothing; asked and never cancelled, it reads every row. The rows read go
// to the release thread: freed where the reading stopped, a million of them held the
// cancel up for 1.5 s.
TEST(AssignList, ACancelledLoadLeavesTheListEmpty)
{
    TempDir dir;
    const wxString path = dir.File("many.extraction.csv");
    AssignList rows;
    for (size_t i = 0; i < 3 * AssignList::CancelCheckRows; ++i)
        rows.push_back(At(-30, 150, 400e6 + static_cast<double>(i)));
    ASSERT_TRUE(rows.SaveToFile(path));
    const struct {
        const char* name;
        int cancelledAt; // the question answered with a cancel
    } cases[] = {
        {"part-way, after 8,192 rows", 2},
        {"at the end, every row read", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AssignList list;
        list.push_back(At(-1, 1, 1));
        CapturingLog log;
        int asked = 0;
        EXPECT_FALSE(list.LoadFromFile(path, true, [&asked, &c]() { return ++asked == c.cancelledAt; }));
        EXPECT_EQ(asked, c.cancelledAt);
        EXPECT_TRUE(list.empty());
        EXPECT_TRUE(log.Errors().empty());
    }
    AssignList list;
    EXPECT_TRUE(list.LoadFromFile(path, true, [] { return false; }));
    EXPECT_EQ(list.size(), rows.size());
    ReleaseThread::WaitUntilIdle();
}

// The reading of a register-wide extraction showed no progress for a minute: the bytes
// read are told once the header is read, at every question whether to stop, and at the
// end, where they are the file's size.
TEST(AssignList, ALoadTellsTheShareOfTheFileRead)
{
    TempDir dir;
    const wxString path = dir.File("many.extraction.csv");
    AssignList rows;
    for (size_t i = 0; i < 3 * AssignList::CancelCheckRows + 100; ++i)
        rows.push_back(At(-30, 150, 400e6 + static_cast<double>(i)));
    ASSERT_TRUE(rows.SaveToFile(path));
    const uint64_t size = TestSupport::ReadBytes(path).size();
    std::vector<std::pair<uint64_t, uint64_t>> told;
    AssignList list;
    ASSERT_TRUE(list.LoadFromFile(path, true, {}, [&told](uint64_t done, uint64_t total) {
        told.emplace_back(done, total);
    }));
    // After the header, after 4,096, 8,192 and 12,288 rows, at the end.
    ASSERT_EQ(told.size(), 5u);
    for (size_t i = 0; i < told.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(told[i].second, size);
        if (i > 0) {
            EXPECT_GT(told[i].first, told[i - 1].first);
        }
    }
    EXPECT_LT(told.front().first, size / 100);
    EXPECT_NEAR(static_cast<double>(told[1].first) / static_cast<double>(size), 4096.0 / 12388, 0.01);
    EXPECT_EQ(told.back().first, size);
}

// A user whose locale writes decimal commas gets the same file, read back the same.
TEST(AssignList, NumbersIgnoreACommaDecimalLocale)
{
    const char* previous = std::setlocale(LC_ALL, nullptr);
    const std::string saved = previous ? previous : "C";
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "locale de_DE.UTF-8 is not installed";
    TempDir dir;
    AssignList list;
    list.push_back(AssignmentFixtures::Full());
    EXPECT_TRUE(list.SaveToFile(dir.File("de.extraction.csv")));
    AssignList loaded;
    EXPECT_TRUE(loaded.LoadFromFile(dir.File("de.extraction.csv")));
    Assignment device;
    device.ParseRRLDevice("1,\"2/3\",,,,,,,7250.5,1.5,,,T,0.25");
    std::setlocale(LC_ALL, saved.c_str());

    EXPECT_EQ(ReadBytes(dir.File("de.extraction.csv")), Bom + HeaderLine() + AssignmentFixtures::FullRow() + "\r\n");
    ASSERT_EQ(loaded.size(), 1u);
    AssignmentFixtures::ExpectSame(loaded.front(), AssignmentFixtures::FullReadBack(2));
    EXPECT_EQ(device.freq_ass, 7250.5);
    EXPECT_EQ(device.emission_bandwidth, 1.5);
    EXPECT_EQ(device.tx_power, 0.25);
}

TEST(AssignList, BoundingBoxOfPositionedAssignments)
{
    const struct {
        const char* name;
        std::vector<std::pair<double, double>> points; // latitude, longitude
        MapExtent box;
    } cases[] = {
        {"empty list", {}, {0, 1, 0, 1}},
        {"no positioned assignment", {{0, 0}, {0, -20}, {10, 3}}, {1000, -1000, 90, -90}},
        {"one site", {{-33.5, 151.25}}, {151.25, 151.25, -33.5, -33.5}},
        {"sites without position passed over", {{-33.5, 151.25}, {0, 0}, {-12.5, 130.5}, {0, -1}},
         {130.5, 151.25, -33.5, -12.5}},
        {"northern latitude east of 5 counts", {{1.5, 103.8}, {-33.5, 151.25}}, {103.8, 151.25, -33.5, 1.5}},
        {"across the antimeridian", {{-17, 179}, {-18, -179}}, {179, 181, -18, -17}},
        {"across it the other way", {{-18, -179}, {-17, 179}}, {-181, -179, -18, -17}},
        // Steps of less than 180 widen the range past a full circle: -180 to 180.
        {"a full circle", {{-1, -175}, {-1, 0}, {-1, 170}, {-1, -180}, {-1, 181}}, {-180, 180, -1, -1}},
        {"a jump of more than 180 is folded", {{-1, -175}, {-1, 5.5}, {-1, 180}}, {-354.5, -175, -1, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AssignList list;
        for (const auto& point : c.points)
            list.push_back(At(point.first, point.second, 1));
        const MapExtent box = list.GetBoundingBox();
        EXPECT_EQ(box.lonMin, c.box.lonMin);
        EXPECT_EQ(box.lonMax, c.box.lonMax);
        EXPECT_EQ(box.latMin, c.box.latMin);
        EXPECT_EQ(box.latMax, c.box.latMax);
    }
}

TEST(AssignList, WidenBoxTakesInThePositionedAssignmentsOnly)
{
    // A grid box over Sydney (lonMin, lonMax, latMin, latMax).
    const MapExtent grid{150.5, 151.5, -34.5, -33.5};
    const struct {
        const char* name;
        std::vector<std::pair<double, double>> points; // latitude, longitude
        MapExtent box;
    } cases[] = {
        // The empty list's (0, 1, 0, 1) once stretched the box to the equator and the
        // prime meridian.
        {"empty list", {}, grid},
        {"no positioned assignment", {{0, 0}, {0, -20}}, grid},
        {"inside the box", {{-34, 151}}, grid},
        {"far outside, south-west and north-east", {{-37.8, 144.9}, {-27.5, 153}}, {144.9, 153, -37.8, -27.5}},
        {"one side only", {{-33.9, 152.25}, {0, 0}}, {150.5, 152.25, -34.5, -33.5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AssignList list;
        for (const auto& point : c.points)
            list.push_back(At(point.first, point.second, 1));
        const MapExtent box = list.WidenBox(grid);
        EXPECT_EQ(box.lonMin, c.box.lonMin);
        EXPECT_EQ(box.lonMax, c.box.lonMax);
        EXPECT_EQ(box.latMin, c.box.latMin);
        EXPECT_EQ(box.latMax, c.box.latMax);
    }

    // A row whose position fields held a typo ("-151.3" for 151.3) gets no PFD, so no path:
    // a single-site run asked for the 359 tiles between it and the site.
    AssignList typo;
    typo.push_back(At(-34, 151, 1));
    Assignment west = At(-33.45, -151.3, 1);
    west.position_unreadable = true;
    typo.push_back(west);
    const MapExtent box = typo.WidenBox(grid);
    EXPECT_EQ(box.lonMin, grid.lonMin);
    EXPECT_EQ(box.lonMax, grid.lonMax);
    EXPECT_EQ(box.latMin, grid.latMin);
    EXPECT_EQ(box.latMax, grid.latMax);
}

// Memory that runs out part-way through a read (a register-wide extraction on a machine
// short of it, read by a conversion or a PFD run on a thread of its own) ended the
// program. The read ends as a failure that says why, with nothing kept.
TEST(AssignList, ALoadThatRunsOutOfMemoryKeepsNothingAndSaysWhy)
{
    TempDir dir;
    std::string bytes = Bom + HeaderLine();
    for (int i = 0; i < 2000; ++i)
        bytes += std::to_string(i + 1) + ",450000000\r\n";
    const wxString path = dir.File("big.extraction.csv");
    WriteBytes(path, bytes);
    CapturingLog log;
    AssignList list;
    list.push_back(At(-33, 151, 1e9));
    bool loaded = true;
    {
        TestSupport::FailingAllocations failing(500, 1);
        std::thread reader([&]() { loaded = list.LoadFromFile(path, true); });
        reader.join();
        EXPECT_EQ(failing.Refused(), 1);
    }
    wxLog::FlushActive();
    EXPECT_FALSE(loaded);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(log.Errors(), std::vector<wxString>{"Error - Out of memory: reading the extraction file needed more "
                                                  "memory than this computer had free:\n" + path});
    // The program goes on: the same file again.
    EXPECT_TRUE(list.LoadFromFile(path, true));
    EXPECT_EQ(list.size(), 2000u);
}
