#include "base/Maths.h"

#include "base/NumberText.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <clocale>
#include <climits>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

struct DecimalsCase {
    double value;
    int decimals;
    const char* expected;
};

const DecimalsCase DecimalsCases[] = {
    {12.5, 3, "12.5"},
    {100, 1, "100"},
    {-0.25, 3, "-0.25"},
    {0.0005, 3, "5.000e-04"},
    {0.0004, 6, "4.000000e-04"},
    {1e8, 3, "1.000e+08"},
    {0.001, 3, "0.001"},       // lower boundary is fixed form
    {-0.001, 3, "-0.001"},
    {0.00099949, 3, "9.995e-04"},
    {1e7, 3, "10000000"},      // upper boundary is fixed form
    {10000000.5, 1, "1.0e+07"},
    {9.9999, 3, "10"},
    {19, 3, "19"},
    {0.0, 3, "0"},
    {-0.0, 3, "0"},            // negative zero is zero
    {-33.856784, 6, "-33.856784"},
    {151.215297, 6, "151.215297"},
    {123.456, 9, "123.456"},
    {-999, 6, "-999"},
    {100, 0, "100"},           // 0 decimals: no digit of the integer part is trimmed
    {12.7, 0, "13"},
    {-0.001, 1, "0"},          // rounds to zero: never "-0"
    {1234567.891, 1, "1234567.9"},
    // Negative decimals count as 6, as printf's negative precision: 0 in the fixed form
    // and 6 in the exponent form lost the exponent form's decimals.
    {12.5, -1, "12.5"},
    {1.0 / 3.0, -1, "0.333333"},
    {0.0005, -1, "5.000000e-04"},
    {-1e8, -3, "-1.000000e+08"},
};

void CheckDecimalsTable()
{
    for (const DecimalsCase& c : DecimalsCases) {
        SCOPED_TRACE(std::string(c.expected));
        EXPECT_EQ(FormatDecimals(c.value, c.decimals).ToStdString(), c.expected);
        // Appended, the text follows what the block already holds, untouched.
        std::string block = "9.50,";
        AppendDecimalsUTF8(block, c.value, c.decimals);
        EXPECT_EQ(block, std::string("9.50,") + c.expected);
    }
}

} // namespace

TEST(Maths, FormatDecimalsTable)
{
    CheckDecimalsTable();
}

// The UTF-8 form writes through to_chars; it must give printf's digits in every range,
// rounding halves and carries included.
TEST(Maths, FormatDecimalsUTF8MatchesThePrintfRule)
{
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> exponent(-9, 12);
    std::uniform_real_distribution<double> sign(-1, 1);
    for (int i = 0; i < 20000; ++i) {
        const double value = (sign(random) < 0 ? -1 : 1) * std::pow(10.0, exponent(random));
        const int decimals = static_cast<int>(random() % 10);
        const std::string expected = TestSupport::PrintfDecimals(value, decimals);
        ASSERT_EQ(FormatDecimalsUTF8(value, decimals), expected) << value << " " << decimals;
        std::string block = "-0";
        AppendDecimalsUTF8(block, value, decimals);
        ASSERT_EQ(block, "-0" + expected) << value << " " << decimals;
    }
    // Halves at the last place, where a wrong rounding shows first.
    for (const double half : {0.125, 2.5, 0.0625, 1234.5625, 9.995, 99.95}) {
        for (int decimals = 0; decimals < 5; ++decimals)
            EXPECT_EQ(FormatDecimalsUTF8(half, decimals), FormatDecimals(half, decimals).ToStdString());
    }
    CheckDecimalsTable();
}

// The fixed form is written without printf where one rounding decides the digits; it
// must give printf's digits everywhere, near ties, signs and -0 included.
TEST(Maths, AppendFixedUTF8MatchesPrintf)
{
    std::vector<double> values = {0.0, -0.0, 0.5, 1.5, 2.5, -2.5, 0.125, 0.375, 1e-7, -1e-7, 0.0049999999999999,
                                  0.005, 9007199254740991.0, 9007199254740993.0, 1e15, 123456789.987654321,
                                  -33.856784, 151.215297, 455000000, 1e300, -1e-300, 0.045, 1.005, 2.675};
    std::mt19937_64 random(17);
    std::uniform_real_distribution<double> exponent(-8, 16);
    for (int i = 0; i < 30000; ++i) {
        double value = std::pow(10.0, exponent(random)) * (random() % 2 ? 1 : -1);
        // Every third value sits on or next to a tie at some precision.
        if (i % 3 == 0)
            value = std::nextafter(std::round(value * 1000) / 1000 + 0.0005, (random() % 2) ? 1e308 : -1e308);
        values.push_back(value);
    }
    for (const double value : values) {
        // A negative precision is printf's 6: the fixed writer wrote 0 decimals for it.
        for (const int decimals : {-1, 0, 1, 2, 3, 6, 9, 15, 20}) {
            std::string written;
            AppendFixedUTF8(written, value, decimals);
            ASSERT_EQ(written, CFormatUTF8("%.*f", decimals, value)) << value << " " << decimals;
        }
    }
}

// Rows are laid out in buffers of exactly the room the writers ask for; a text longer
// than its room would run into the next field. The longest texts of each room: the
// largest magnitude below 1e17 (the small room) with its sign, the largest double (the
// large room), the largest product of the quick path, a value of leading zeros only, the
// exponent form at its longest.
TEST(Maths, WritersStayWithinTheRoomTheyAskFor)
{
    const double largest = std::numeric_limits<double>::max();
    const double belowLargeRoom = std::nextafter(1e17, 0.0);
    const double values[] = {belowLargeRoom,   -belowLargeRoom, 1e17, -1e17, largest, -largest, 9007199254740991.0,
                             -9007199254740991.0, -0.9007199254740991, -5e-16, -1e-300,
                             -std::numeric_limits<double>::denorm_min(), -0.0,
                             -std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::quiet_NaN(),
                             -9999999.9999999, -0.00099999999};
    const size_t guard = 32;
    for (const double value : values) {
        for (const int decimals : {-1, 0, 1, 3, 6, 9, 15, 16, 20}) {
            SCOPED_TRACE(testing::Message() << value << ", " << decimals << " decimals");
            const size_t fixedRoom = FixedUTF8Room(value, decimals);
            std::string fixed(fixedRoom + guard, '#');
            char* const fixedEnd = WriteFixedUTF8(&fixed[0], value, decimals);
            ASSERT_LE(static_cast<size_t>(fixedEnd - fixed.data()), fixedRoom);
            EXPECT_EQ(fixed.substr(fixedRoom), std::string(guard, '#'));
            EXPECT_EQ(std::string(fixed.data(), fixedEnd), CFormatUTF8("%.*f", decimals, value));

            const size_t decimalsRoom = DecimalsUTF8Room(decimals);
            std::string trimmed(decimalsRoom + guard, '#');
            char* const trimmedEnd = WriteDecimalsUTF8(&trimmed[0], value, decimals);
            ASSERT_LE(static_cast<size_t>(trimmedEnd - trimmed.data()), decimalsRoom);
            EXPECT_EQ(trimmed.substr(decimalsRoom), std::string(guard, '#'));
            EXPECT_EQ(std::string(trimmed.data(), trimmedEnd), TestSupport::PrintfDecimals(value, decimals));
        }
    }
    // The largest value of the small room fills it but for one byte.
    EXPECT_EQ(CFormatUTF8("%.*f", 3, -belowLargeRoom).size(), FixedUTF8Room(-belowLargeRoom, 3) - 1);
}

TEST(Maths, FormatDecimalsIgnoresCommaDecimalLocale)
{
    const char* previous = std::setlocale(LC_ALL, nullptr);
    const std::string saved = previous ? previous : "C";
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "locale de_DE.UTF-8 is not installed";
    CheckDecimalsTable();
    EXPECT_EQ(FormatThousands(-1234567.4).ToStdString(), "-1,234,567");
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(Maths, FormatThousands)
{
    const struct {
        double value;
        const char* expected;
    } cases[] = {
        {999, "999"}, {1000, "1,000"}, {-1000, "-1,000"}, {1234567.4, "1,234,567"}, {0, "0"}, {999999.6, "1,000,000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(FormatThousands(c.value).ToStdString(), c.expected);
    }
}

TEST(Maths, RoundingAndIntegerParts)
{
    const struct {
        double x;
        int rounded;
        int whole;
    } cases[] = {
        {0.49999, 0, 0}, {0.5, 1, 0},   {-0.5, 0, 0},  {-0.51, -1, 0}, {2.5, 3, 2},
        {-2.5, -2, -2},  {-1.5, -1, -1}, {-2.0, -2, -2}, {2.7, 3, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(RoundToInt(c.x), c.rounded);
        EXPECT_EQ(IntPart(c.x), c.whole);
    }
    // Out-of-range input clamps instead of being undefined behaviour.
    EXPECT_EQ(RoundToInt(std::nan("")), 0);
    EXPECT_EQ(RoundToInt(1e300), INT_MAX);
    EXPECT_EQ(RoundToInt(-1e300), INT_MIN);
    EXPECT_EQ(RoundToInt(std::numeric_limits<double>::infinity()), INT_MAX);
    EXPECT_EQ(IntPart(std::nan("")), 0);
    EXPECT_EQ(IntPart(-1e300), INT_MIN);
}

TEST(Maths, AnglesAndPowers)
{
    EXPECT_EQ(ArcCosDeg(-1.0), 180.0);
    EXPECT_EQ(ArcCosDeg(-3.0), 180.0);
    EXPECT_EQ(ArcCosDeg(0.0), 90.0);
    EXPECT_EQ(ArcCosDeg(1.0), 0.0);
    EXPECT_EQ(ArcCosDeg(2.0), 0.0);
    EXPECT_NEAR(ArcCosDeg(-0.5), 120.0, 1e-9);
    EXPECT_NEAR(ArcCosDeg(0.5), 60.0, 1e-9);
    EXPECT_NEAR(ArcCosDeg(1.0 - 1e-15), 0.0, 1e-5); // continuous at the ends
    EXPECT_EQ(CosDeg(420.0), CosDeg(60.0));
    EXPECT_NEAR(CosDeg(-300.0), 0.5, 1e-12);

    EXPECT_DOUBLE_EQ(Pow10(1.0), 10.000000319754372);
    EXPECT_DOUBLE_EQ(ToDB(1000.0), 30.0);
    EXPECT_NEAR(PowerSumDB(10.0, 10.0), 13.0103, 1e-4);
    EXPECT_NEAR(PowerSumDB(-999.0, 20.0), 20.0, 1e-12);
    EXPECT_DOUBLE_EQ(IntPow(3, 2.0), 8.0);
    EXPECT_DOUBLE_EQ(IntPow(0, 5.0), 1.0);
    EXPECT_DOUBLE_EQ(IntPow(-2, 4.0), 0.0625);
}

TEST(Maths, SegmentsAndLines)
{
    const struct {
        const char* name;
        double c[8];
        bool intersects;
    } cases[] = {
        {"crossing", {0, 0, 2, 2, 0, 2, 2, 0}, true},
        {"shared end point", {0, 0, 1, 1, 1, 1, 2, 0}, true},
        {"parallel apart", {0, 0, 1, 0, 0, 1, 1, 1}, false},
        {"collinear overlapping", {0, 0, 2, 0, 1, 0, 3, 0}, true},
        {"collinear apart", {0, 0, 1, 0, 2, 0, 3, 0}, false},
        {"T touching", {0, 0, 2, 0, 1, 0, 1, 5}, true},
        {"near miss", {0, 0, 1, 1, 1.01, 1, 2, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SegmentsIntersect(c.c[0], c.c[1], c.c[2], c.c[3], c.c[4], c.c[5], c.c[6], c.c[7]), c.intersects);
    }
    const PlanePoint p = LineIntersection(0, 0, 2, 2, 0, 2, 2, 0);
    EXPECT_DOUBLE_EQ(p.x, 1.0);
    EXPECT_DOUBLE_EQ(p.y, 1.0);
    const PlanePoint parallel = LineIntersection(0, 0, 1, 0, 0, 1, 1, 1);
    EXPECT_EQ(parallel.x, NoIntersection);
    EXPECT_EQ(parallel.y, -1.7976931348623157e308);
    EXPECT_TRUE(InBox(2, 2, 1, 1, 0, 0));
    EXPECT_FALSE(InBox(0, 0, 1.5, 1, 1, 1));
}
