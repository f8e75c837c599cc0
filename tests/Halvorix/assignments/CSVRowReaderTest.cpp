#include "assignments/CSVRowReader.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using TestSupport::TempDir;
using TestSupport::WriteBytes;

namespace {

std::vector<std::string> ReadRows(const std::string& bytes)
{
    TempDir dir;
    WriteBytes(dir.File("rows.csv"), bytes);
    CSVRowReader reader;
    EXPECT_TRUE(reader.Open(dir.File("rows.csv")));
    std::vector<std::string> rows;
    std::string_view row;
    while (reader.ReadRow(row))
        rows.emplace_back(row);
    EXPECT_FALSE(reader.Failed());
    return rows;
}

// The rows of a file and which one RowCut() marks (-1 for none; at most one is).
struct RowsRead {
    std::vector<std::string> rows;
    int cutRow = -1;
};

RowsRead ReadRowsMarkingCut(const std::string& bytes)
{
    TempDir dir;
    WriteBytes(dir.File("rows.csv"), bytes);
    CSVRowReader reader;
    EXPECT_TRUE(reader.Open(dir.File("rows.csv")));
    RowsRead read;
    std::string_view row;
    while (reader.ReadRow(row)) {
        if (reader.RowCut()) {
            EXPECT_EQ(read.cutRow, -1) << "a second cut row";
            read.cutRow = static_cast<int>(read.rows.size());
        }
        read.rows.emplace_back(row);
    }
    EXPECT_FALSE(reader.Failed());
    return read;
}

} // namespace

TEST(CSVRowReader, EndsInsideQuotes)
{
    const struct {
        const char* line;
        bool inside; // state at the start of the line
        bool open;
    } cases[] = {
        {"a,b,c", false, false},
        {"1,\"two", false, true},
        {"1,\"two\"", false, false},
        {"1,\"say \"\"hi\"\"", false, true},  // doubled quotes do not close
        {"1,\"\"", false, false},             // an empty quoted field
        {"1,\"\"\"", false, true},            // a quoted field holding one quote, still open
        {"1,12\" dish,3", false, false},      // a quote inside an unquoted value opens nothing
        {"1,\"a\"b\",c", false, false},
        {"rest of it\",2", true, false},
        {"still inside", true, true},
        {"\"\"", true, true},                 // a doubled quote inside a continued field
        {"", true, true},
        {"", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(CSVRowReader::EndsInsideQuotes(c.line, c.inside), c.open);
    }
}

TEST(CSVRowReader, JoinsRowsWhoseQuotedFieldHoldsALineBreak)
{
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::string> rows;
    } cases[] = {
        {"LF", "h\n1,\"two\nlines\",x\n2,y\n", {"h", "1,\"two\nlines\",x", "2,y"}},
        {"CR LF", "h\r\n1,\"two\r\nlines\",x\r\n2,y", {"h", "1,\"two\nlines\",x", "2,y"}},
        {"lone CR", "1,\"a\rb\rc\",x\r2,y\r", {"1,\"a\nb\nc\",x", "2,y"}},
        {"empty line inside", "1,\"a\n\nb\"\n2\n", {"1,\"a\n\nb\"", "2"}},
        {"doubled quote at the break", "1,\"say \"\"\nhi\"\"\"\n2\n", {"1,\"say \"\"\nhi\"\"\"", "2"}},
        {"stray quote", "1,12\" dish,3\n2,x\n", {"1,12\" dish,3", "2,x"}},
        {"last row open at the end", "1,a\n2,\"open\n3,b\n", {"1,a", "2,\"open", "3,b"}},
        {"UTF-16LE", TestSupport::Utf16LE("1,\"a\r\nb\"\r\n2\r\n"), {"1,\"a\nb\"", "2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadRows(c.bytes), c.rows);
    }
}

// A quote that never closes must not swallow the rows after it: past the line limit
// the row is its first line alone and the following lines are rows again.
TEST(CSVRowReader, UnclosedQuoteCostsOnlyItsOwnRow)
{
    std::string bytes = "1,\"broken\n";
    std::vector<std::string> expected = {"1,\"broken"};
    for (size_t i = 0; i < CSVRowReader::MaxJoinedLines + 20; ++i) {
        bytes += "row" + std::to_string(i) + ",x\n";
        expected.push_back("row" + std::to_string(i) + ",x");
    }
    bytes += "2,\"fine\nafter\"\n";
    expected.push_back("2,\"fine\nafter\"");
    EXPECT_EQ(ReadRows(bytes), expected);
}

TEST(CSVRowReader, CountsFieldsOutsideQuotes)
{
    const struct {
        const char* row;
        size_t fields;
    } cases[] = {
        {"", 1},
        {"a", 1},
        {"a,b,", 3},
        {"1,\"x, y\",3", 3},
        {"1,\"say \"\"a,b\"\"\",3", 3},
        {"1,12\" dish,3", 3},        // a stray quote opens nothing
        {"1,\"open, still", 2},      // a quoted field never closed holds the rest
        {"1,\"two\nlines, x\",4", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(CSVRowReader::FieldCount(c.row), c.fields);
    }
}

// A copy cut short ends in the middle of a row; the rows before it are whole.
TEST(CSVRowReader, TellsTheRowWhereTheFileEndsInsideIt)
{
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::string> rows;
        int cutRow; // index of the row RowCut() marks, -1 for none
    } cases[] = {
        {"whole file", "h1,h2,h3\r\n1,2,3\r\n", {"h1,h2,h3", "1,2,3"}, -1},
        // A file written without a last line end is whole when its row is.
        {"last row whole, no line end", "h1,h2,h3\r\n1,2,3", {"h1,h2,h3", "1,2,3"}, -1},
        {"last row short, no line end", "h1,h2,h3\r\n1,2,3\r\n4,5", {"h1,h2,h3", "1,2,3", "4,5"}, 2},
        {"cut inside the first field", "h1,h2,h3\r\n1,2,3\r\n4", {"h1,h2,h3", "1,2,3", "4"}, 2},
        // A short row that is ended is a short row, not a cut.
        {"short row ended", "h1,h2,h3\r\n4,5\r\n", {"h1,h2,h3", "4,5"}, -1},
        {"quote open at the end", "h1,h2,h3\r\n1,2,3\r\n4,\"five", {"h1,h2,h3", "1,2,3", "4,\"five"}, 2},
        // Open across lines to the end: the row's first line alone, its other lines after.
        {"quote open over lines", "h1,h2\n1,\"a\nb,c\n", {"h1,h2", "1,\"a", "b,c"}, 1},
        {"quoted break closed at the end", "h1,h2\n1,\"a\nb\"", {"h1,h2", "1,\"a\nb\""}, -1},
        {"header alone, no line end", "h1,h2", {"h1,h2"}, -1},
        // The lines read again after the open row are its own; the row was marked already.
        {"quote open over lines, the last one short", "h1,h2,h3\n\"\no\ni", {"h1,h2,h3", "\"", "o", "i"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RowsRead read = ReadRowsMarkingCut(c.bytes);
        EXPECT_EQ(read.rows, c.rows);
        EXPECT_EQ(read.cutRow, c.cutRow);
    }
}

// Older tools end a file with a DOS end-of-file byte (0x1A); a last line of it alone was
// read as a row cut short. The lines that end a file holding only blanks and control
// characters are no rows, nor cut; anywhere else they are rows as ever, and the byte is
// data inside a quoted field. The byte that ends the last row is no data, before its line
// end or without one.
TEST(CSVRowReader, BlankLinesEndingTheFileAreNoRows)
{
    const std::vector<std::string> whole = {"h1,h2,h3", "1,2,3"};
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::string> rows;
        int cutRow; // index of the row RowCut() marks, -1 for none
    } cases[] = {
        {"the byte alone", "h1,h2,h3\r\n1,2,3\r\n\x1A", whole, -1},
        {"the byte and a line end", "h1,h2,h3\r\n1,2,3\r\n\x1A\r\n", whole, -1},
        {"the byte right after the last row", "h1,h2,h3\r\n1,2,3\x1A", whole, -1},
        {"blanks and tabs", "h1,h2,h3\r\n1,2,3\r\n  \t \r\n", whole, -1},
        {"empty lines", "h1,h2,h3\r\n1,2,3\r\n\r\n\n\r", whole, -1},
        {"empty lines, then the byte", "h1,h2,h3\r\n1,2,3\r\n\r\n\t\r\n\x1A", whole, -1},
        {"NUL bytes", std::string("h1,h2,h3\r\n1,2,3\r\n\0\0\0", 20), whole, -1},
        {"the byte alone in the file", "\x1A", {}, -1},
        // A row cut short stays cut, the byte after it or not.
        {"a cut row, the byte right after it", "h1,h2,h3\r\n1,2,3\r\n4,5\x1A", {"h1,h2,h3", "1,2,3", "4,5"}, 2},
        {"a cut row open in a quote, the byte on a line after it", "h1,h2,h3\r\n1,2,3\r\n4,\"fi\r\n\x1A\r\n",
         {"h1,h2,h3", "1,2,3", "4,\"fi"}, 2},
        // A short row with its line end was never cut.
        {"a short row, the byte on the next line", "h1,h2,h3\r\n4,5\r\n\x1A", {"h1,h2,h3", "4,5"}, -1},
        {"blank lines before a row are rows", "h1,h2\r\n\r\n\x1A\r\n \r\n1,2\r\n\x1A",
         {"h1,h2", "", "\x1A", " ", "1,2"}, -1},
        {"the byte inside a quoted field is data", "h1,h2\r\n1,\"a\x1A\"\r\n2,\"\x1A\"", {"h1,h2", "1,\"a\x1A\"", "2,\"\x1A\""},
         -1},
        {"a quoted line break holding the byte", "h1,h2\r\n1,\"a\r\n\x1A\r\n\"\r\n\x1A",
         {"h1,h2", "1,\"a\n\x1A\n\""}, -1},
        {"UTF-16", TestSupport::Utf16LE("h1,h2,h3\r\n1,2,3\r\n\x1A"), whole, -1},
        // The byte before the last line end stayed in the last field.
        {"the byte before the last line end", "h1,h2,h3\r\n1,2,3\x1A\r\n", whole, -1},
        {"the byte twice before the last line end", "h1,h2,h3\r\n1,2,3\x1A\x1A\n", whole, -1},
        {"the byte before the last line end, then blank lines", "h1,h2,h3\r\n1,2,3\x1A\r\n\r\n \r\n\x1A", whole, -1},
        {"the byte before the line end of a quoted last row", "h1,h2\r\n1,\"a\"\x1A\r\n", {"h1,h2", "1,\"a\""}, -1},
        {"the byte before the line end of a short row", "h1,h2,h3\r\n4,5\x1A\r\n", {"h1,h2,h3", "4,5"}, -1},
        {"the byte before the last line end in UTF-16", TestSupport::Utf16LE("h1,h2,h3\r\n1,2,3\x1A\r\n"), whole, -1},
        // Rows follow: the byte is data, as ever.
        {"the byte before a line end, rows after it", "h1,h2\r\n1,2\x1A\r\n\r\n3,4\x1A\r\n",
         {"h1,h2", "1,2\x1A", "", "3,4"}, -1},
        {"the byte ending rows one after another", "h1,h2\r\n1,2\x1A\r\n3,4\x1A\r\n5,6\x1A",
         {"h1,h2", "1,2\x1A", "3,4\x1A", "5,6"}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RowsRead read = ReadRowsMarkingCut(c.bytes);
        EXPECT_EQ(read.rows, c.rows);
        EXPECT_EQ(read.cutRow, c.cutRow);
    }
}

TEST(CSVRowReader, BlankLinesHoldOnlyBlanksAndControlCharacters)
{
    const struct {
        std::string line;
        bool blank;
    } cases[] = {
        {"", true},
        {" \t ", true},
        {"\x1A", true},
        {std::string("\0\x1F\x7F", 3), true},
        {"\x1A,", false},       // a field separator is text
        {" x ", false},
        {"\xC2\xA0", false},   // a no-break space is text
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.line));
        EXPECT_EQ(CSVRowReader::IsBlankLine(c.line), c.blank);
    }
}

// A reader of one piece of a file, opened where a row starts, reads the same rows as a
// reader of the whole file, and tells where each ends.
TEST(CSVRowReader, ReadsOnFromARowStartAsTheWholeFileDoes)
{
    std::string bytes = "h1,h2,h3\r\n1,\"two\r\nlines\",x\r\n2,\"say \"\"hi\"\"\",\xC3\xA9\r\n\r\n3,\"open\n";
    for (size_t i = 0; i < CSVRowReader::MaxJoinedLines + 3; ++i)
        bytes += "r" + std::to_string(i) + ",b,c\n";
    bytes += "4,\"a\rb\",\xE9\r5,x";
    TempDir dir;
    WriteBytes(dir.File("rows.csv"), bytes);
    CSVRowReader whole;
    ASSERT_TRUE(whole.Open(dir.File("rows.csv")));
    std::vector<uint64_t> ends = {whole.RowEnd()};
    std::vector<std::string> rows;
    std::vector<bool> cut;
    std::string_view row;
    while (whole.ReadRow(row)) {
        rows.emplace_back(row);
        cut.push_back(whole.RowCut());
        ends.push_back(whole.RowEnd());
    }
    ASSERT_EQ(ends.back(), bytes.size());
    // The row with the open quote ends after its first line.
    ASSERT_GT(rows.size(), 4u);
    EXPECT_EQ(rows[4], "3,\"open");
    EXPECT_EQ(cut.back(), true);
    for (size_t first = 1; first < rows.size(); ++first) {
        SCOPED_TRACE(testing::Message() << "from row " << first);
        CSVRowReader piece;
        ASSERT_TRUE(piece.OpenAt(dir.File("rows.csv"), ends[first], 3, whole.FirstRowFields()));
        EXPECT_EQ(piece.RowEnd(), ends[first]);
        size_t index = first;
        while (piece.ReadRow(row)) {
            ASSERT_LT(index, rows.size());
            EXPECT_EQ(row, rows[index]);
            EXPECT_EQ(piece.RowCut(), cut[index]);
            EXPECT_EQ(piece.RowEnd(), ends[index + 1]);
            ++index;
        }
        EXPECT_EQ(index, rows.size());
    }
}
