// What the main window's number fields may hold for a run to use them, and the few words
// that tell the user why EXECUTE is unavailable. Each rule takes the field's label as the
// page shows it (without its colon) and the value read from it, and returns the reason
// naming the field, or an empty text when the value is usable. A value that is not a
// number (NaN, infinite) fails every rule. Window-free; any thread.
//
// The rules of whole pages, built from these, are in PageRules.
#pragma once

#include "base/FieldNumberText.h"

#include <wx/string.h>

#include <initializer_list>

namespace FieldRules {

// The widest longitude the map and site-list readers accept, degrees either side of 0.
constexpr double MaxAbsLongitudeDeg = 360;

using Rule = wxString (*)(const wxString& label, double value);

// What a number field holds, as the rules see it.
struct FieldReading {
    // What the field's text is (FieldNumberText::Read).
    using Text = FieldNumberText::Status;
    // The number the text reads as; when the field refuses its text, the number it read
    // before, which a run must not take unseen.
    double Value = 0;
    Text State = Text::Number;
    // The most digits after the point the field takes.
    int Precision = 6;
};

// The reason of a number field: a text it refuses first (empty, not a number, too large,
// too many digits after the point or in all), then rule on its value.
wxString FieldReason(const FieldReading& field, const wxString& label, Rule rule);

// "<label> is empty": the field holds no text at all (blanks only).
wxString EmptyReason(const wxString& label);
// "<label> is not a number": the field's text does not read as one ("-", ".").
wxString UnreadableReason(const wxString& label);

// Latitude in degrees, -90 to 90.
wxString Latitude(const wxString& label, double deg);
// Longitude in degrees, within MaxAbsLongitudeDeg either side of 0.
wxString Longitude(const wxString& label, double deg);
// 0 or more: an antenna height above ground, the low end of a frequency range.
wxString NotNegative(const wxString& label, double value);
// Above 0: a range, a grid step, the high end of a frequency range.
wxString AboveZero(const wxString& label, double value);
// A path-loss frequency in MHz that every step of the loss can take: above 0 and at most
// the highest frequency of the gas sums (ITURPropagation::HighestGasFreqGHz). Outside the
// range the loss method is published for, the run computes and says so itself.
wxString LossFrequency(const wxString& label, double freqMHz);
// A percentage of time of the path loss: above 0 and at most 50, the range the loss method
// covers (it would take any larger value as 50).
wxString PercentTime(const wxString& label, double percent);
// Any number: only a value read at all is asked for (an altitude, an extra loss).
wxString AnyNumber(const wxString& label, double value);

// The first reason that is not empty, in the order given; empty when all are.
wxString FirstReason(std::initializer_list<wxString> reasons);

} // namespace FieldRules
