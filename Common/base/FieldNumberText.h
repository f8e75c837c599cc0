// The text of a number field and the number it holds. A field takes a number written in
// decimals, with or without an exponent ("3625", "-33.8688", "1e9", "2.5E-3"), blanks
// around it allowed, and never another number in its place: a text it cannot hold
// exactly as written is refused, with the cause, rather than rounded or cut. It holds at
// most MostSignificantDigits significant digits (a double holds every number of that many
// exactly enough to give it back) and at most the field's own count of digits after the
// point. Pure functions in the C locale; any thread.
#pragma once

#include <wx/string.h>

namespace FieldNumberText {

// The most significant digits a field holds: any decimal number of that many digits is
// read back from the nearest double unchanged.
constexpr int MostSignificantDigits = 15;

// What a field's text is.
enum class Status : int {
    Number = 0,          // a number the field holds
    Empty = 1,           // no text, or blanks only
    Unreadable = 2,      // text that is no number ("-", ".", "1,5", "12a")
    TooLarge = 3,        // a number beyond the largest double ("1e400")
    TooManyDecimals = 4, // more digits after the point than the field takes ("1e-9" at 6)
    TooManyDigits = 5,   // more significant digits than MostSignificantDigits
};

struct Reading {
    Status Text = Status::Number;
    double Value = 0; // the number, when Text is Number; 0 otherwise

    explicit operator bool() const { return Text == Status::Number; }
};

// Reads text as a field taking at most precision digits after the point (0 or more).
Reading Read(const wxString& text, int precision);

// The text a field shows for value, one that Read at precision takes back as the number
// the field means: value rounded to at most precision digits after the point and to at
// most MostSignificantDigits significant digits. Without an exponent, trailing zeros and a
// trailing point left out ("3625", "0.5", "12000000000.3"); a number that rounds to zero is
// "0", without a sign; from 1e15 in magnitude with an exponent ("1e+23"), which a decimal
// form would pad with digits the double does not hold. A magnitude whose rounding would
// pass the largest double shows as the largest number of that many digits below it.
wxString Format(double value, int precision);

} // namespace FieldNumberText
