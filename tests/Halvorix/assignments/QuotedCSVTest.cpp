// A text as a quoted CSV field on one line, as extraction rows and single-site PFD rows
// carry their texts.
#include "assignments/QuotedCSV.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(QuotedCSV, QuotesDoubleAndLineBreaksBecomeBlanks)
{
    const struct {
        const char* name;
        std::string text;
        std::string field;
    } cases[] = {
        {"empty", "", "\"\""},
        {"plain", "Mount Lofty", "\"Mount Lofty\""},
        {"commas stay inside the quotes", "Site, North", "\"Site, North\""},
        {"quotes doubled", "The \"Hill\"", "\"The \"\"Hill\"\"\""},
        {"only a quote", "\"", "\"\"\"\""},
        // A location holding a line break made its transmitter two rows of the file.
        {"CR LF one blank", "Line\r\nTwo", "\"Line Two\""},
        {"CR alone", "Line\rTwo", "\"Line Two\""},
        {"LF alone", "Line\nTwo", "\"Line Two\""},
        {"CR CR LF two blanks", "a\r\r\nb", "\"a  b\""},
        {"LF CR two blanks", "a\n\rb", "\"a  b\""},
        {"break at the end", "a\r", "\"a \""},
        {"UTF-8 whole", "K\xC3\xA9ira \xE2\x80\x94 \xF0\x9F\x93\xA1", "\"K\xC3\xA9ira \xE2\x80\x94 \xF0\x9F\x93\xA1\""},
        {"a NUL kept", std::string("a\0b", 3), std::string("\"a\0b\"", 5)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out = "x,";
        AppendQuotedCSV(out, c.text);
        EXPECT_EQ(out, "x," + c.field);

        // Within its room, however many quotes it doubles.
        const size_t room = QuotedCSVRoom(c.text);
        std::vector<char> buffer(room + 1, '#');
        const size_t written = static_cast<size_t>(WriteQuotedCSV(buffer.data(), c.text) - buffer.data());
        ASSERT_LE(written, room);
        EXPECT_EQ(std::string(buffer.data(), written), c.field);
        EXPECT_EQ(buffer[room], '#');
    }
    EXPECT_EQ(QuotedCSVRoom("\"\"\""), 8u);
}
