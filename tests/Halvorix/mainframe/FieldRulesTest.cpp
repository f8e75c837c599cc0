/*
 * Checks the FieldRules functions that turn a field's label and number into the reason it cannot
 * be used, where an empty reason means usable. Each Rule is called with a label and a value and
 * returns the label followed by the limit the value breaks. FieldReason first looks at how the
 * field's text was read and applies the Rule only to text that read as a number. FirstReason picks
 * the first non-empty reason from a list, so a run of checks reports one problem at a time.
 */
#include "mainframe/FieldRules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Infinity is refused by every rule tested with it, even NotNegative, where a plain comparison
// with 0 would let it through. NaN is the one value AnyNumber refuses.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

} // namespace

TEST(FieldRules, EachRuleTakesItsRangeAndNamesTheField)
{
    // The label passed in is "Field", so each expected reason shows the exact wording a rule puts
    // after a field's name.
    const struct {
        const char* name;
        FieldRules::Rule rule;
        double value;
        const char* reason; // empty: usable
    } cases[] = {
        {"latitude -90", FieldRules::Latitude, -90, ""},
        {"latitude 90", FieldRules::Latitude, 90, ""},
        {"latitude -0", FieldRules::Latitude, -0.0, ""},
        // 95 gave a path thousands of kilometres long, far beyond the pole.
        {"latitude 95", FieldRules::Latitude, 95, "Field must be from -90 to 90"},
        {"latitude -90.000001", FieldRules::Latitude, -90.000001, "Field must be from -90 to 90"},
        {"latitude NaN", FieldRules::Latitude, NaN, "Field must be from -90 to 90"},
        {"longitude -360", FieldRules::Longitude, -360, ""},
        {"longitude 360", FieldRules::Longitude, 360, ""},
        {"longitude 180", FieldRules::Longitude, 180, ""},
        {"longitude 500", FieldRules::Longitude, 500, "Field must be from -360 to 360"},
        {"longitude -360.000001", FieldRules::Longitude, -360.000001, "Field must be from -360 to 360"},
        {"longitude infinite", FieldRules::Longitude, Inf, "Field must be from -360 to 360"},
        {"height 0", FieldRules::NotNegative, 0, ""},
        {"height -0", FieldRules::NotNegative, -0.0, ""},
        // A negative antenna height was drawn as a mast pointing down.
        {"height -1", FieldRules::NotNegative, -1, "Field must not be negative"},
        {"height infinite", FieldRules::NotNegative, Inf, "Field must not be negative"},
        {"height NaN", FieldRules::NotNegative, NaN, "Field must not be negative"},
        {"step 0.000001", FieldRules::AboveZero, 0.000001, ""},
        {"step 0", FieldRules::AboveZero, 0, "Field must be above 0"},
        {"step -0.1", FieldRules::AboveZero, -0.1, "Field must be above 0"},
        {"step NaN", FieldRules::AboveZero, NaN, "Field must be above 0"},
        // FM broadcast at 88 MHz and the VHF low band were refused though the loss takes
        // them, as it takes the same transmitter's frequency read from an extraction.
        {"frequency 1 MHz", FieldRules::LossFrequency, 1, ""},
        {"frequency 30 MHz", FieldRules::LossFrequency, 30, ""},
        {"frequency 88 MHz", FieldRules::LossFrequency, 88, ""},
        {"frequency 99.9 MHz", FieldRules::LossFrequency, 99.9, ""},
        {"frequency 100 MHz", FieldRules::LossFrequency, 100, ""},
        {"frequency 50000 MHz", FieldRules::LossFrequency, 50000, ""},
        {"frequency 50001 MHz", FieldRules::LossFrequency, 50001, ""},
        {"frequency 1000000 MHz", FieldRules::LossFrequency, 1e6, ""},
        {"frequency 0.000001 MHz", FieldRules::LossFrequency, 0.000001, ""},
        {"frequency 0", FieldRules::LossFrequency, 0, "Field must be above 0 and at most 1000000 MHz"},
        {"frequency -0", FieldRules::LossFrequency, -0.0, "Field must be above 0 and at most 1000000 MHz"},
        {"frequency -88 MHz", FieldRules::LossFrequency, -88, "Field must be above 0 and at most 1000000 MHz"},
        // Above 1000 GHz the gas sums have no lines.
        {"frequency 1000001 MHz", FieldRules::LossFrequency, 1e6 + 1, "Field must be above 0 and at most 1000000 MHz"},
        {"frequency 2000000 MHz", FieldRules::LossFrequency, 2000000, "Field must be above 0 and at most 1000000 MHz"},
        {"frequency NaN", FieldRules::LossFrequency, NaN, "Field must be above 0 and at most 1000000 MHz"},
        {"frequency infinite", FieldRules::LossFrequency, Inf, "Field must be above 0 and at most 1000000 MHz"},
        {"percentage 0.01", FieldRules::PercentTime, 0.01, ""},
        {"percentage 50", FieldRules::PercentTime, 50, ""},
        {"percentage 0", FieldRules::PercentTime, 0, "Field must be above 0 and at most 50"},
        // The loss took any percentage above 50 as 50, so 90 % gave the median loss unsaid.
        {"percentage 50.01", FieldRules::PercentTime, 50.01, "Field must be above 0 and at most 50"},
        {"percentage NaN", FieldRules::PercentTime, NaN, "Field must be above 0 and at most 50"},
        {"any number -1e300", FieldRules::AnyNumber, -1e300, ""},
        {"any number NaN", FieldRules::AnyNumber, NaN, "Field is not a number"},
    };
    // Both ends of each range are tried. The closed ends accept their bounds: -90 and 90, -360 and
    // 360, 0 for NotNegative, 50 for PercentTime and 1000000 MHz for LossFrequency. -0.0 counts as
    // 0, so it is accepted wherever 0 is and refused by LossFrequency, whose lower end is open.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.rule("Field", c.value), c.reason);
    }
}

TEST(FieldRules, TextReasonsAndTheFirstReason)
{
    // EmptyReason and UnreadableReason add fixed text after the label. FirstReason returns the
    // first non-empty entry in list order, or an empty reason for an empty list or a list of
    // empties.
    EXPECT_EQ(FieldRules::EmptyReason("Low Freq"), "Low Freq is empty");
    EXPECT_EQ(FieldRules::UnreadableReason("Low Freq"), "Low Freq is not a number");
    EXPECT_EQ(FieldRules::FirstReason({}), "");
    EXPECT_EQ(FieldRules::FirstReason({"", "", ""}), "");
    EXPECT_EQ(FieldRules::FirstReason({"", "second", "third"}), "second");
    EXPECT_EQ(FieldRules::FirstReason({"first", "", "third"}), "first");
}

// FieldReason reports a problem with the text before calling the rule, so the old number still
// held by a blank or unreadable field, 5 or -1 here, never decides the result.
TEST(FieldRules, AFieldsTextComesBeforeItsRule)
{
    using Text = FieldRules::FieldReading::Text;
    // TooManyDecimals carries the allowed number of decimals as a third member, which the reason
    // quotes. TooManyDigits is given no limit, and its reason names 15 significant digits.
    const struct {
        const char* name;
        FieldRules::FieldReading field;
        const char* reason;
    } cases[] = {
        {"a number within the rule", {1, Text::Number}, ""},
        {"a number outside the rule", {-1, Text::Number}, "Range must be above 0"},
        // The number read before, out of sight, must not make the field usable.
        {"blank, read as 5 before", {5, Text::Empty}, "Range is empty"},
        {"unreadable, read as 5 before", {5, Text::Unreadable}, "Range is not a number"},
        {"blank, read as -1 before", {-1, Text::Empty}, "Range is empty"},
        {"too large", {5, Text::TooLarge}, "Range is too large a number"},
        {"a seventh digit after the point", {5, Text::TooManyDecimals, 6}, "Range takes at most 6 digits after the point"},
        {"a third digit after the point", {5, Text::TooManyDecimals, 2}, "Range takes at most 2 digits after the point"},
        {"23 nines", {5, Text::TooManyDigits}, "Range takes at most 15 significant digits"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // AboveZero is the rule in every case, so only the number case at -1 reaches it; the other
        // failing cases stop at the text.
        EXPECT_EQ(FieldRules::FieldReason(c.field, "Range", FieldRules::AboveZero), c.reason);
    }
}
