// Numbers as text in the C locale: files written and read by the program keep '.' as the
// decimal point whatever locale the user runs. Parsing accepts plain decimal numbers only:
// "nan", "inf" and hexadecimal forms are not numbers (a town called Nanango is a name).
// All functions are pure and thread-safe.
#pragma once

#include <wx/string.h>

#include <string>
#include <string_view>

#if defined(__GNUC__)
#define HALVORIX_PRINTF(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define HALVORIX_PRINTF(fmt, args)
#endif

// printf in the C locale, returned as a toolkit string (the output is ASCII for numbers).
wxString CFormat(const char* format, ...) HALVORIX_PRINTF(1, 2);
// printf in the C locale, returned as UTF-8 bytes.
std::string CFormatUTF8(const char* format, ...) HALVORIX_PRINTF(1, 2);

// Reads a decimal number at first: leading white space (as isspace), an optional sign,
// digits with an optional point and fraction (at least one digit), an optional exponent.
// Returns the position after the number, or nullptr when there is none (value unchanged).
// Overflow gives plus or minus infinity, underflow 0, as strtod does.
const char* ParseDecimalPrefix(const char* first, const char* last, double& value);

// The whole text must be one decimal number, blanks, tabs, CR and LF around it allowed.
bool ParseDecimal(std::string_view text, double& value);
bool ParseDecimal(const wxString& text, double& value);

// Reads a base-10 integer at first as the C library's wide string-to-long conversion does
// with a 32-bit long: leading white space, optional sign, digits; values beyond the int
// range are clamped to it. Returns the position after the digits, or nullptr when there
// are no digits (value unchanged).
const char* ParseIntegerPrefix(const char* first, const char* last, int& value);

// The whole text must be one integer (blanks, tabs, CR and LF around it allowed).
bool ParseInteger(std::string_view text, int& value);
