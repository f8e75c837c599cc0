/*
 * Tests the NumberText readers and formatters. ParseDecimal and ParseInteger take a whole text or
 * refuse it, leaving the output as it was on refusal, while the prefix parsers return where the
 * number ended. CFormat and CFormatUTF8 write a point whatever the C locale. Decimals past the
 * double range are checked against their value, and against strtod where the locale reads a point.
 * The last test refuses each allocation of one formatting call in turn and expects std::bad_alloc
 * at the caller, with the thread's locale as before.
 */
#include "base/NumberText.h"

#include "FailingAllocations.h"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>
#include <string>

TEST(NumberText, ParseDecimalAcceptsOnlyPlainDecimals)
{
    const struct {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"12.5", true, 12.5},
        {" -3e2 ", true, -300},
        {"+.5", true, 0.5},
        {"1.", true, 1.0},
        {"-33.856784\r\n", true, -33.856784},
        {"1e-999", true, 0.0},
        {"", false, 0},
        {"   ", false, 0},
        {"nan", false, 0},     // a word, not a number
        {"NaN", false, 0},
        {"inf", false, 0},
        {"-Infinity", false, 0},
        {"0x10", false, 0},    // hexadecimal is not read
        {"Nanango", false, 0},
        {"1,5", false, 0},     // the comma is never a decimal point
        {"1.5abc", false, 0},
        {".", false, 0},
        {"-", false, 0},
        {"e5", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // 7.0 is a value no accepted case gives, so a refused text that still wrote to the output
        // shows as a mismatch.
        double value = 7.0;
        EXPECT_EQ(ParseDecimal(std::string_view(c.text), value), c.ok);
        EXPECT_EQ(value, c.ok ? c.value : 7.0);
    }
    double huge = 0;
    // Overflow is accepted as a number, unlike the word "inf": "-1e999" must come back as negative
    // infinity.
    ASSERT_TRUE(ParseDecimal(std::string_view("-1e999"), huge));
    EXPECT_TRUE(std::isinf(huge) && huge < 0);
    double wide = 0;
    // The wxString overload trims blanks, here spaces on both sides, as the string_view one does.
    EXPECT_TRUE(ParseDecimal(wxString(L"  151.25 "), wide));
    EXPECT_EQ(wide, 151.25);
}

TEST(NumberText, NumbersOutOfTheDoubleRangeAreDecidedByTheirValue)
{
    const double inf = std::numeric_limits<double>::infinity();
    const std::string zeros330(330, '0');
    // "1" and 309 zeros is 1e309, past the largest double (about 1.8e308); with "e-2" it is 1e307
    // and in range.
    const std::string digits310 = "1" + std::string(309, '0');
    const struct {
        const char* name;
        std::string text;
        double value;
    } cases[] = {
        // The exponent's sign alone decided: this read as infinity.
        {"330 zeros after the point, no exponent", "0." + zeros330 + "1", 0.0},
        // And this as 0 (a 310-digit mantissa with e-2 is 1e307, in range).
        {"320-digit mantissa with e-2", "1" + std::string(319, '0') + "e-2", inf},
        {"310-digit mantissa with e-2", digits310 + "e-2", 1e307},
        {"negative 310-digit mantissa", "-" + digits310, -inf},
        {"plain overflow", "1e999", inf},
        {"plain underflow", "-1e-999", -0.0},
        {"tiny mantissa lifted into range", "0." + zeros330 + "1e400", 1e69},
        {"tiny mantissa lifted past the range", "." + zeros330 + "1e800", inf},
        {"huge mantissa brought below the range", digits310 + "e-800", 0.0},
        {"huge exponent", "1e99999999999999999999999", inf},
        {"huge negative exponent", "1e-99999999999999999999999", 0.0},
        {"zero with a huge exponent", "0e99999", 0.0},
    };
    // The C library's conversion, where the locale lets it read a point.
    const bool pointLocale = std::localeconv()->decimal_point[0] == '.';
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        double value = 7.0;
        const char* end = ParseDecimalPrefix(c.text.data(), c.text.data() + c.text.size(), value);
        // The end must be the text's end, so every character, exponent included, belongs to the
        // number.
        ASSERT_EQ(end, c.text.data() + c.text.size());
        EXPECT_EQ(value, c.value);
        // signbit is checked on its own because -0.0 == 0.0 is true; "-1e-999" must give negative
        // zero.
        EXPECT_EQ(std::signbit(value), std::signbit(c.value));
        if (pointLocale) {
            // strtod reads by the C locale, so the cross-check runs only where that locale's
            // decimal point is '.'.
            EXPECT_EQ(value, std::strtod(c.text.c_str(), nullptr));
        }
    }
}

TEST(NumberText, PrefixParsersStopAfterTheNumber)
{
    const std::string text = "12,34";
    int value = 0;
    const char* end = ParseIntegerPrefix(text.data(), text.data() + text.size(), value);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(value, 12);
    // The integer stops at the comma: "12,34" gives 12 and leaves the end on ','.
    EXPECT_EQ(*end, ',');

    const std::string decimal = "  -26.7, 151.9";
    double d = 0;
    const char* after = ParseDecimalPrefix(decimal.data(), decimal.data() + decimal.size(), d);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(d, -26.7);
    EXPECT_EQ(*after, ',');

    const std::string hex = "0x1F";
    // Hexadecimal is not read, so "0x1F" yields the number 0 and stops at 'x'.
    const char* zero = ParseDecimalPrefix(hex.data(), hex.data() + hex.size(), d);
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(d, 0.0);
    EXPECT_EQ(*zero, 'x');
}

TEST(NumberText, IntegersClampLikeA32BitLong)
{
    const struct {
        const char* text;
        bool ok;
        int value;
    } cases[] = {
        {"42", true, 42},
        {" -17", true, -17},
        {"+8", true, 8},
        {"2147483647", true, INT_MAX},
        {"2147483648", true, INT_MAX},
        {"-2147483648", true, INT_MIN}, // no overflow taking its magnitude
        {"-99999999999999999999", true, INT_MIN},
        {"99999999999999999999", true, INT_MAX},
        {"abc", false, 0},
        {"-", false, 0},
        {"1.5", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // 5 is no case's result, so a refused text that wrote to value is caught.
        int value = 5;
        EXPECT_EQ(ParseInteger(std::string_view(c.text), value), c.ok);
        EXPECT_EQ(value, c.ok ? c.value : 5);
    }
}

TEST(NumberText, FormattingIgnoresTheUserLocale)
{
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // setlocale may return null; "C" is then what is put back.
    const std::string saved = previous ? previous : "C";
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "locale de_DE.UTF-8 is not installed";
    // Under de_DE.UTF-8 the C library writes a comma, so "-33.500000" shows the point is kept; the
    // text's ten characters exceed the width of 8.
    EXPECT_EQ(CFormat("%8.6f", -33.5).ToStdString(), "-33.500000");
    EXPECT_EQ(CFormatUTF8("%.3e", 12345.0), "1.234e+04");
    double value = 0;
    EXPECT_TRUE(ParseDecimal(std::string_view("2.5"), value));
    EXPECT_EQ(value, 2.5);
    // Reached after failed EXPECTs too, as they do not return, so later tests run in the locale
    // that was saved.
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(NumberText, LongFormattedText)
{
    // 297 spaces of padding before "1.0": the whole text of 300 bytes must come back, not a
    // shortened one.
    const std::string text = CFormatUTF8("%300.1f", 1.0);
    EXPECT_EQ(text.size(), 300u);
    EXPECT_EQ(text.substr(297), "1.0");
}

// A worker's progress and report texts are made while memory may be short. The toolkit's
// own formatter assigns its text in a destructor, so a refusal there ended the program
// (std::terminate); a text made here throws std::bad_alloc to its caller, which can report.
TEST(NumberText, FormattingShortOfMemoryThrowsToTheCaller)
{
    using TestSupport::FailingAllocations;
    const wxString place = "a place name long enough that no string keeps it in its own room";
    const auto format = [&](const FailingAllocations::Arm& arm) {
        arm();
        const wxString text = CFormat("Stage %i/11: Extracting %s details.\nRows Written: %zu of %zu\n", 3,
                                      place.utf8_str().data(), static_cast<size_t>(12345), static_cast<size_t>(67890));
        EXPECT_FALSE(text.empty());
    };
    // The call is run once with counting armed, on this thread only, giving how many allocations a
    // refusal can hit.
    const long allocations = FailingAllocations::CountIn(format, FailingAllocations::Counted::ThisThread, 0);
    ASSERT_GT(allocations, 0);
#ifndef _WIN32
    // uselocale with a zero argument only reports the thread's current locale.
    const locale_t threadLocale = uselocale(static_cast<locale_t>(0));
#endif
    // Each pass refuses one more allocation, the (spared + 1)th, so every allocation of the call
    // fails in one pass.
    for (long spared = 0; spared < allocations; ++spared) {
        SCOPED_TRACE("allocation " + std::to_string(spared + 1) + " refused");
        {
            TestSupport::FailingAllocations failing(static_cast<int>(spared), 1, FailingAllocations::Counted::ThisThread);
            // The arm is empty: the refusing object above is already active for this call.
            EXPECT_THROW(format([] {}), std::bad_alloc);
        }
#ifndef _WIN32
        // Formatting takes the C locale for itself alone: left in it, the thread's
        // conversions of names no longer followed the user's encoding.
        EXPECT_EQ(uselocale(static_cast<locale_t>(0)), threadLocale);
#endif
    }
}
