#include "base/FieldNumberText.h"

#include "base/NumberText.h"

#include <cmath>
#include <string>
#include <string_view>

namespace FieldNumberText {

namespace {

// From this magnitude a decimal form shows digits beyond those the double holds.
constexpr double LargestDecimalForm = 1e15;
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
    if (std::isfinite(value) && std::fabs(value) >= LargestDecimalForm)
        return CFormat("%.*g", MostSignificantDigits, value);
    wxString text = CFormat("%.*f", precision, value);
    if (text.Contains(".")) {
        while (text.EndsWith("0"))
            text.RemoveLast();
        if (text.EndsWith("."))
            text.RemoveLast();
    }
    return text;
}

} // namespace FieldNumberText
