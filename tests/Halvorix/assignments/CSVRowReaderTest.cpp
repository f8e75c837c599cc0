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

std::string Utf16LE(const std::string& ascii)
{
    std::string out = "\xFF\xFE";
    for (const char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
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
        {"UTF-16LE", Utf16LE("1,\"a\r\nb\"\r\n2\r\n"), {"1,\"a\nb\"", "2"}},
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
