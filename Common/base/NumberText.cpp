#include "base/NumberText.h"

#include "base/Platform.h"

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
    if (result.ec == std::errc::result_out_of_range) {
        // The exponent's sign tells overflow from underflow.
        bool tiny = false;
        for (const char* q = p; q < result.ptr; ++q) {
            if (*q == 'e' || *q == 'E') {
                tiny = q + 1 < result.ptr && q[1] == '-';
                break;
            }
        }
        magnitude = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    }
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
