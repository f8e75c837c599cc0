#include "base/FieldNumberText.h"

#include "base/NumberText.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

namespace FieldNumberText {

namespace {

// The largest number of MostSignificantDigits digits below the largest double.
constexpr double LargestShown = 1.79769313486231e308;
// Exponents are saturated here, far beyond the double's range, so none overflows.
constexpr long long ExponentCap = 100000;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The parts of a number written as [sign] digits [. digits] [e [sign] digits].
struct Parts {
    std::string Digits;  // every mantissa digit, in order, without the point
    long long Fraction = 0; // how many of them follow the point
    long long Exponent = 0;
};

// False when text is not a number of that form (at least one mantissa digit; an exponent
// with at least one digit).
bool Split(const std::string& text, Parts& parts)
{
    size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        ++i;
    bool point = false;
    for (; i < text.size(); ++i) {
        if (IsDigit(text[i])) {
            parts.Digits += text[i];
            parts.Fraction += point ? 1 : 0;
        } else if (text[i] == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (parts.Digits.empty())
        return false;
    if (i == text.size())
        return true;
    if (text[i] != 'e' && text[i] != 'E')
        return false;
    ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    if (i == text.size())
        return false;
    for (; i < text.size(); ++i) {
        if (!IsDigit(text[i]))
            return false;
        if (parts.Exponent < ExponentCap)
            parts.Exponent = parts.Exponent * 10 + (text[i] - '0');
    }
    if (negative)
        parts.Exponent = -parts.Exponent;
    return true;
}

// The power of ten of value's first significant digit (value finite, not 0), as the
// exponent form at MostSignificantDigits digits writes it.
int DecimalExponent(double value)
{
    const std::string text = CFormatUTF8("%.*e", MostSignificantDigits - 1, value);
    int exponent = 0;
    ParseInteger(std::string_view(text).substr(text.find('e') + 1), exponent);
    return exponent;
}

} // namespace

Reading Read(const wxString& text, int precision)
{
    const wxScopedCharBuffer utf8 = text.utf8_str();
    std::string trimmed(utf8.data(), utf8.length());
    while (!trimmed.empty() && IsBlank(trimmed.back()))
        trimmed.pop_back();
    size_t start = 0;
    while (start < trimmed.size() && IsBlank(trimmed[start]))
        ++start;
    trimmed.erase(0, start);

    Reading reading;
    if (trimmed.empty()) {
        reading.Text = Status::Empty;
        return reading;
    }
    Parts parts;
    double value = 0;
    if (!Split(trimmed, parts) || !ParseDecimal(std::string_view(trimmed), value)) {
        reading.Text = Status::Unreadable;
        return reading;
    }
    if (!std::isfinite(value)) {
        reading.Text = Status::TooLarge;
        return reading;
    }
    // The number is Digits x 10^(Exponent - Fraction); its significant digits run from
    // the first digit that is not 0 to the last.
    const size_t first = parts.Digits.find_first_not_of('0');
    if (first != std::string::npos) {
        const size_t last = parts.Digits.find_last_not_of('0');
        const long long trailingZeros = static_cast<long long>(parts.Digits.size() - 1 - last);
        const long long decimals = parts.Fraction - trailingZeros - parts.Exponent;
        if (decimals > precision) {
            reading.Text = Status::TooManyDecimals;
            return reading;
        }
        if (static_cast<long long>(last - first + 1) > MostSignificantDigits) {
            reading.Text = Status::TooManyDigits;
            return reading;
        }
    }
    reading.Value = value;
    return reading;
}

wxString Format(double value, int precision)
{
    // No text the field takes shows these; clamped, infinity would pass for a number.
    if (!std::isfinite(value))
        return CFormat("%.*f", precision, value);
    // Rounded to the most digits the field holds, the largest double would read as beyond
    // the largest double.
    value = std::clamp(value, -LargestShown, LargestShown);
    const int exponent = value == 0 ? 0 : DecimalExponent(value);
    // From 1e15, once rounded to the digits the field holds, a decimal form would pad the
    // number with digits the double does not hold.
    if (exponent >= MostSignificantDigits)
        return CFormat("%.*g", MostSignificantDigits, value);
    // The digits after the point that still fall within MostSignificantDigits: a large
    // number shown at every digit the field takes would show digits the double does not
    // hold ("12000000000.299999"), and the field would refuse its own text.
    const int decimals = std::min(precision, std::max(0, MostSignificantDigits - 1 - exponent));
    wxString text = CFormat("%.*f", decimals, value);
    if (text.Contains(".")) {
        while (text.EndsWith("0"))
            text.RemoveLast();
        if (text.EndsWith("."))
            text.RemoveLast();
    }
    // A small negative number rounds to "-0", which shows a sign the number does not have.
    if (text == "-0")
        text = "0";
    return text;
}

} // namespace FieldNumberText
