// The text of a number field: what it takes as a number and what it refuses, and how a
// number is shown; the same in a comma-decimal locale.
#include "base/FieldNumberText.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <limits>

namespace {

using FieldNumberText::Status;

void ExpectReadings()
{
    const struct {
        const char* text;
        int precision;
        Status status;
        double value; // when a number
    } cases[] = {
        {"3625", 6, Status::Number, 3625},
        {"-33.8688", 6, Status::Number, -33.8688},
        {" 0.5\t", 2, Status::Number, 0.5},
        {"+12", 6, Status::Number, 12},
        {"5.", 6, Status::Number, 5},
        {".5", 6, Status::Number, 0.5},
        {"-0", 6, Status::Number, 0},
        // "1e9" read as 19: the 'e' was dropped as it was typed.
        {"1e9", 6, Status::Number, 1e9},
        {"2.5E-3", 6, Status::Number, 0.0025},
        {"1e-6", 6, Status::Number, 1e-6},
        {"1.5e+2", 0, Status::Number, 150},
        {"1.1234560", 6, Status::Number, 1.123456},
        {"0.000833", 6, Status::Number, 0.000833},
        {"999999999999999", 6, Status::Number, 999999999999999},
        {"1e23", 6, Status::Number, 1e23},
        {"100000000000000000000000", 6, Status::Number, 1e23},
        {"1.7976931348623157e308", 0, Status::TooManyDigits, 0},
        {"", 6, Status::Empty, 0},
        {"   ", 6, Status::Empty, 0},
        {"-", 6, Status::Unreadable, 0},
        {".", 6, Status::Unreadable, 0},
        {"-.", 6, Status::Unreadable, 0},
        // A comma or a second point dropped as typed made another number: "1,5" read as 15.
        {"1,5", 6, Status::Unreadable, 0},
        {"1.2.3", 6, Status::Unreadable, 0},
        {"1-2", 6, Status::Unreadable, 0},
        {"12a", 6, Status::Unreadable, 0},
        {"1e", 6, Status::Unreadable, 0},
        {"1e+", 6, Status::Unreadable, 0},
        {"e5", 6, Status::Unreadable, 0},
        {"nan", 6, Status::Unreadable, 0},
        {"inf", 6, Status::Unreadable, 0},
        {"0x10", 6, Status::Unreadable, 0},
        {"1 000", 6, Status::Unreadable, 0},
        {"1e400", 6, Status::TooLarge, 0},
        {"-1e99999999999999999999", 6, Status::TooLarge, 0},
        {"1.1234567", 6, Status::TooManyDecimals, 0},
        {"12.345", 2, Status::TooManyDecimals, 0},
        {"0.0001", 3, Status::TooManyDecimals, 0},
        // 1e-9 would be shown as 0 at six digits after the point.
        {"1e-9", 6, Status::TooManyDecimals, 0},
        {"1e-400", 6, Status::TooManyDecimals, 0},
        {"0.5", 0, Status::TooManyDecimals, 0},
        // 23 nines came back as 99999999999999991611392, the double nearest to them.
        {"99999999999999999999999", 6, Status::TooManyDigits, 0},
        {"1234567890123456", 6, Status::TooManyDigits, 0},
        {"12345678901234.56", 6, Status::TooManyDigits, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" at " << c.precision);
        const FieldNumberText::Reading reading = FieldNumberText::Read(c.text, c.precision);
        EXPECT_EQ(reading.Text, c.status);
        EXPECT_EQ(static_cast<bool>(reading), c.status == Status::Number);
        EXPECT_EQ(reading.Value, c.value);
    }
}

void ExpectShown()
{
    const struct {
        double value;
        int precision;
        const char* text;
    } cases[] = {
        {3625, 6, "3625"},
        {0.5, 2, "0.5"},
        {-33.8688, 6, "-33.8688"},
        {0.1, 3, "0.1"},
        {0.000833, 6, "0.000833"},
        {1e9, 6, "1000000000"},
        {1.123456, 6, "1.123456"},
        {1.12345678, 6, "1.123457"},
        {999999999999999, 6, "999999999999999"},
        {12345.67, 0, "12346"},
        // Beyond the digits a double holds, the decimal form showed its binary value.
        {1e23, 6, "1e+23"},
        {-1.5e300, 6, "-1.5e+300"},
        {1e15, 6, "1e+15"},
        // The fixed form at six digits showed "12000000000.299999", which the field refused.
        {12000000000.3, 6, "12000000000.3"},
        {123456789012.345678, 6, "123456789012.346"},
        {-12345678901234.567, 6, "-12345678901234.6"},
        {99999999999999.99, 6, "100000000000000"},
        // A small negative number showed as "-0".
        {-1e-7, 6, "0"},
        {-0.0, 6, "0"},
        {-0.4, 0, "0"},
        // Rounded to fifteen digits, the largest double read back as beyond it.
        {std::numeric_limits<double>::max(), 6, "1.79769313486231e+308"},
        {-std::numeric_limits<double>::max(), 6, "-1.79769313486231e+308"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const wxString shown = FieldNumberText::Format(c.value, c.precision);
        EXPECT_EQ(shown, c.text);
        // What is shown reads back as a number the field holds.
        EXPECT_TRUE(FieldNumberText::Read(shown, c.precision)) << shown;
    }
}

// Every text a field shows reads back, at the field's digits after the point, as the number
// it means (value rounded to those digits and to MostSignificantDigits significant digits),
// and that number is shown with the same text again.
void ExpectShownTextsReadBack()
{
    const double values[] = {
        12000000000.3,
        -1e-7,
        0.1,
        -0.1,
        1e15 + 0.5,
        1e15 - 0.5,
        999999999999999.4,
        123456789.123456789,
        -33.8688,
        0.000833,
        5e-7,
        1.0 / 3.0,
        -2.0 / 3.0,
        98765432109876.54321,
        1e22,
        -1.5e300,
        std::numeric_limits<double>::max(),
        -std::numeric_limits<double>::max(),
        std::numeric_limits<double>::min(),
        -std::numeric_limits<double>::denorm_min(),
        0.0,
        -0.0,
    };
    for (const double value : values) {
        for (const int precision : {0, 1, 3, 6, 9}) {
            SCOPED_TRACE(testing::Message() << std::setprecision(17) << value << " at " << precision);
            const wxString shown = FieldNumberText::Format(value, precision);
            const FieldNumberText::Reading reading = FieldNumberText::Read(shown, precision);
            ASSERT_TRUE(reading) << shown << " is refused: " << static_cast<int>(reading.Text);
            EXPECT_EQ(FieldNumberText::Format(reading.Value, precision), shown);
            // Within a unit of the last digit kept: rounding moves the number by half of one,
            // the largest double, shown below it, by a little more.
            const double unit =
                std::max(std::pow(10.0, -precision),
                         value == 0 ? 0.0
                                    : std::pow(10.0, std::floor(std::log10(std::fabs(value))) -
                                                         (FieldNumberText::MostSignificantDigits - 1)));
            EXPECT_LE(std::fabs(reading.Value - value), unit) << shown;
            EXPECT_FALSE(shown.StartsWith("-") && reading.Value == 0) << shown;
        }
    }
}

} // namespace

TEST(FieldNumberText, WhatAFieldTakesAndRefuses)
{
    ExpectReadings();
}

TEST(FieldNumberText, HowANumberIsShown)
{
    ExpectShown();
}

TEST(FieldNumberText, EveryTextShownReadsBackAsTheNumberItMeans)
{
    ExpectShownTextsReadBack();
}

TEST(FieldNumberText, TheSameInACommaDecimalLocale)
{
    TestSupport::ScopedLocale german("de_DE.UTF-8");
    if (!german.Active())
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    ExpectReadings();
    ExpectShown();
    ExpectShownTextsReadBack();
}
