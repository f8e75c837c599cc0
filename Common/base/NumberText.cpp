#include "base/NumberText.h"

#include "base/Platform.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdarg>
#include <limits>

namespace {

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view TrimBlanks(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Passes over leading white space (as isspace) and an optional sign.
const char* SkipSpaceAndSign(const char* first, const char* last, bool& negative)
{
    const char* p = first;
    while (p < last && IsSpace(*p))
        ++p;
    negative = p < last && *p == '-';
    if (p < last && (*p == '+' || *p == '-'))
        ++p;
    return p;
}

// The whole text must be one number as parsePrefix reads it, blanks around it allowed.
template <typename T, typename PrefixParser>
bool ParseWhole(std::string_view text, T& value, PrefixParser parsePrefix)
{
    text = TrimBlanks(text);
    if (text.empty())
        return false;
    T parsed{};
    const char* end = parsePrefix(text.data(), text.data() + text.size(), parsed);
    if (end != text.data() + text.size())
        return false;
    value = parsed;
    return true;
}

// For a number the conversion found out of the double's range (first..last, unsigned):
// whether it is too small rather than too large. Its value decides, not the exponent's
// sign alone: "0.000...01" with hundreds of zeros underflows without any exponent, and a
// mantissa of hundreds of digits overflows even with "e-2". The power of ten of the first
// significant digit is negative for every underflow and positive for every overflow.
bool BelowDoubleRange(const char* first, const char* last)
{
    // Saturated well beyond the double's range, so no text overflows the counts.
    constexpr long long Cap = 1000000000;
    long long power = 0;   // of the first significant digit, before the exponent
    bool significant = false;
    bool fraction = false;
    const char* p = first;
    for (; p < last && *p != 'e' && *p != 'E'; ++p) {
        if (*p == '.') {
            fraction = true;
            continue;
        }
        if (!significant && *p != '0') {
            significant = true;
            if (fraction)
                --power; // the digit's own place after the point
            continue;
        }
        if (significant && !fraction)
            power = std::min(power + 1, Cap);
        else if (!significant && fraction)
            power = std::max(power - 1, -Cap);
    }
    if (!significant)
        return true;
    long long exponent = 0;
    if (p < last) {
        ++p;
        bool negative = false;
        if (p < last && (*p == '+' || *p == '-'))
            negative = *p++ == '-';
        for (; p < last && IsDigit(*p); ++p)
            exponent = std::min(exponent * 10 + (*p - '0'), Cap);
        if (negative)
            exponent = -exponent;
    }
    return power + exponent < 0;
}

} // namespace

wxString CFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = Platform::VFormatC(format, args);
    va_end(args);
    return wxString::FromUTF8(text.data(), text.size());
}

std::string CFormatUTF8(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = Platform::VFormatC(format, args);
    va_end(args);
    return text;
}

const char* ParseDecimalPrefix(const char* first, const char* last, double& value)
{
    bool negative = false;
    const char* p = SkipSpaceAndSign(first, last, negative);
    // Only a digit, or a point followed by a digit, may start the mantissa: this is what
    // keeps "nan", "inf" and "0x.." (read as 0 then 'x') out.
    if (p >= last)
        return nullptr;
    if (!IsDigit(*p) && !(*p == '.' && p + 1 < last && IsDigit(p[1])))
        return nullptr;
    double magnitude = 0.0;
    const std::from_chars_result result = std::from_chars(p, last, magnitude, std::chars_format::general);
    if (result.ec == std::errc::invalid_argument)
        return nullptr;
    if (result.ec == std::errc::result_out_of_range)
        magnitude = BelowDoubleRange(p, result.ptr) ? 0.0 : std::numeric_limits<double>::infinity();
    value = negative ? -magnitude : magnitude;
    return result.ptr;
}

bool ParseDecimal(std::string_view text, double& value)
{
    return ParseWhole(text, value, ParseDecimalPrefix);
}

bool ParseDecimal(const wxString& text, double& value)
{
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return ParseDecimal(std::string_view(utf8.data(), utf8.length()), value);
}

const char* ParseIntegerPrefix(const char* first, const char* last, int& value)
{
    bool negative = false;
    const char* p = SkipSpaceAndSign(first, last, negative);
    if (p >= last || !IsDigit(*p))
        return nullptr;
    // The magnitude is accumulated in 64 bits and capped, so no input overflows.
    const long long cap = static_cast<long long>(INT_MAX) + 1;
    long long magnitude = 0;
    for (; p < last && IsDigit(*p); ++p) {
        if (magnitude <= cap)
            magnitude = magnitude * 10 + (*p - '0');
    }
    if (negative)
        value = magnitude >= cap ? INT_MIN : static_cast<int>(-magnitude);
    else
        value = magnitude > INT_MAX ? INT_MAX : static_cast<int>(magnitude);
    return p;
}

bool ParseInteger(std::string_view text, int& value)
{
    return ParseWhole(text, value, ParseIntegerPrefix);
}
