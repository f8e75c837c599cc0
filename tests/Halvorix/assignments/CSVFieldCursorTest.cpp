#include "assignments/CSVFieldCursor.h"

#include "assignments/CompactText.h"
#include "base/NumberText.h"
#include "base/vowxFileCommon.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

// The cursor must split text fields exactly as the program's common field popping does,
// odd quoting included, since both read the same register and extraction files.
TEST(CSVFieldCursor, TextFieldsMatchTheCommonFieldPopping)
{
    const char* const rows[] = {
        "a,b,c",
        "\"a,b\",c",
        "\"a\"\"b\",c",
        "\"\"",
        ",,",
        "a,",
        ",",
        "a\"b,c\"d,e",          // a stray quote inside an unquoted field toggles quoting
        "\"abc\"x,y",
        " \"q\" ,z",
        "\"unterminated,a,b",
        "x\"\"y,z",
        "\"\"\"\",\"\"\"a\"\"\"",
        "\xC3\xA9,\"\xC3\xBC,\xC3\x9F\",\"line\nbreak\"",
        "\"a\"\"\"",
        "123,\"45\",  6 ,-7",
    };
    for (const char* row : rows) {
        SCOPED_TRACE(row);
        wxString common = wxString::FromUTF8(row);
        std::vector<wxString> expected;
        while (!common.empty())
            expected.push_back(voFileCommon::PopCSVField(common, ','));

        CSVFieldCursor cursor(row);
        std::vector<wxString> fields;
        while (!cursor.AtEnd()) {
            const std::string_view field = cursor.Text();
            fields.push_back(wxString::FromUTF8(field.data(), field.size()));
        }
        EXPECT_EQ(fields, expected);
        EXPECT_EQ(cursor.Text(), "");
    }
}

TEST(CSVFieldCursor, NumbersAreReadFieldByField)
{
    const struct {
        const char* field;
        int integer;
        double real;
    } cases[] = {
        {"12", 12, 12},
        {" -5", 5, -5},              // integers are taken as their absolute value
        {"+7", 7, 7},
        {"", 0, 0},
        {"abc", 0, 0},
        {"12abc", 12, 12},
        {"12.9", 12, 12.9},
        {"\"42\"", 42, 42},          // a quoted number
        {"1e3", 1, 1000},
        {"1.5e-3", 1, 0.0015},
        {".5", 0, 0.5},
        {"nan", 0, 0},               // words and hexadecimal are not numbers
        {"inf", 0, 0},
        {"-Infinity", 0, 0},
        {"0x1A", 0, 0},
        {"1e999", 1, 0},             // beyond the double range
        {"2147483648", INT_MAX, 2147483648.0},
        {"-2147483648", INT_MAX, -2147483648.0}, // the absolute value never overflows
        {"-99999999999", INT_MAX, -99999999999.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        // The field sits between two others, which must read unharmed.
        const std::string row = std::string("3,") + c.field + ",-8";
        CSVFieldCursor integers(row);
        EXPECT_EQ(integers.Integer(), 3);
        EXPECT_EQ(integers.Integer(), c.integer);
        EXPECT_EQ(integers.Integer(), 8);
        EXPECT_TRUE(integers.AtEnd());

        CSVFieldCursor reals(row);
        EXPECT_EQ(reals.Real(), 3);
        EXPECT_EQ(reals.Real(), c.real);
        EXPECT_EQ(reals.Real(), -8);
        EXPECT_TRUE(reals.AtEnd());
    }
}

// The older CD register's coordinates: a field that is a number only at its start, a
// number beyond the double range, or no number at all, is no coordinate; the other
// readings keep their leading number.
TEST(CSVFieldCursor, WholeRealRefusesFieldsWithMoreThanANumber)
{
    const struct {
        const char* field;
        std::optional<double> whole;
        double real; // Real() on the same field
    } cases[] = {
        {"12", 12, 12},
        {" -35.5 ", -35.5, -35.5},
        {"\"151.25\"", 151.25, 151.25},
        {"1e3", 1000, 1000},
        // Plain decimals, read the short way when their digits allow it.
        {"151.215297", 151.215297, 151.215297},
        {".5", 0.5, 0.5},
        {"151.", 151, 151},
        {"1234567890123.4567", 1234567890123.4567, 1234567890123.4567},
        {"1.2.3", std::nullopt, 1.2},
        // No number at all: read as 0, a blank latitude put a row beside a good longitude
        // on the equator.
        {"", std::nullopt, 0},
        {"  ", std::nullopt, 0},
        // Read by its leading digits, -35.2x put a row inside a range it lies outside.
        {"-35.2x", std::nullopt, -35.2},
        {"151.2153E", std::nullopt, 151.2153},
        {"abc", std::nullopt, 0},
        // Read as 0, it put the row on the equator.
        {"1e999", std::nullopt, 0},
        {"-1e999", std::nullopt, 0},
        {"nan", std::nullopt, 0},
        {"inf", std::nullopt, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        const std::string row = std::string("3,") + c.field + ",-8";
        CSVFieldCursor whole(row);
        EXPECT_EQ(whole.WholeReal(), std::optional<double>(3));
        EXPECT_EQ(whole.WholeReal(), c.whole);
        EXPECT_EQ(whole.WholeReal(), std::optional<double>(-8));
        EXPECT_TRUE(whole.AtEnd());

        CSVFieldCursor reals(row);
        EXPECT_EQ(reals.Real(), 3);
        EXPECT_EQ(reals.Real(), c.real);
        EXPECT_EQ(reals.Real(), -8);
    }
}

TEST(CSVFieldCursor, MixedRowAndSkips)
{
    CSVFieldCursor cursor("7,\"SITE, \"\"A\"\"\",x,y,z,-33.5,ND,");
    EXPECT_EQ(cursor.Integer(), 7);
    CompactText name;
    cursor.Text(name);
    EXPECT_EQ(name, "SITE, \"A\"");
    cursor.Skip(3);
    EXPECT_EQ(cursor.Real(), -33.5);
    std::string az;
    cursor.Text(az);
    EXPECT_EQ(az, "ND");
    EXPECT_TRUE(cursor.AtEnd());
    EXPECT_EQ(cursor.Integer(), 0);
    EXPECT_EQ(cursor.Real(), 0);
    cursor.Skip(5);
    EXPECT_TRUE(cursor.AtEnd());
}

TEST(CSVFieldCursor, PopIntegerDropsOneSeparator)
{
    const struct {
        const char* text;
        int value;
        const char* rest;
    } cases[] = {
        {"1234567/1", 1234567, "1"},
        {"12", 12, ""},
        {"ABC", 0, "BC"},            // no digits: the first character goes
        {"", 0, ""},
        {" -4-5", -4, "5"},
        {"99999999999x", INT_MAX, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string_view text = c.text;
        EXPECT_EQ(CSVFieldCursor::PopInteger(text), c.value);
        EXPECT_EQ(text, c.rest);
    }
    EXPECT_EQ(CSVFieldCursor::Magnitude(INT_MIN), INT_MAX);
    EXPECT_EQ(CSVFieldCursor::Magnitude(-3), 3);
}

// Plain decimals take a short road; it must give the bits of the full conversion.
TEST(CSVFieldCursor, PlainDecimalsReadAsTheFullConversion)
{
    std::mt19937_64 random(5);
    std::vector<std::string> fields = {"0", "00", "0.0", ".5", "5.", "007.250", "999999999999999", "9999999999999999",
                                       "0.1", "0.3", "1.7976931348623157", "123456789012.345", "455000000"};
    for (int i = 0; i < 20000; ++i) {
        std::string field;
        const int digits = 1 + static_cast<int>(random() % 18);
        const int point = static_cast<int>(random() % (digits + 2)) - 1;
        for (int d = 0; d < digits; ++d) {
            if (d == point)
                field += '.';
            field += static_cast<char>('0' + random() % 10);
        }
        fields.push_back(field);
    }
    for (const std::string& field : fields) {
        SCOPED_TRACE(field);
        double expected = 0;
        ParseDecimalPrefix(field.data(), field.data() + field.size(), expected);
        const std::string row = field + ",1";
        CSVFieldCursor cursor(row);
        const double read = cursor.Real();
        EXPECT_EQ(std::memcmp(&read, &expected, sizeof read), 0) << read << " " << expected;
        EXPECT_EQ(cursor.Integer(), 1);
    }
}
