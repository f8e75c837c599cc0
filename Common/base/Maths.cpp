#include "base/Maths.h"

#include "base/NumberText.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>

namespace {

int ClampToInt(double x)
{
    if (std::isnan(x))
        return 0;
    if (x >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (x <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(x);
}

int Orientation(double px, double py, double qx, double qy, double rx, double ry)
{
    const double value = (qy - py) * (rx - qx) - (qx - px) * (ry - qy);
    if (value == 0.0)
        return 0;
    return value > 0.0 ? 1 : 2;
}

void TrimLeadingBlanks(std::string& text)
{
    const size_t first = text.find_first_not_of(' ');
    text.erase(0, first == std::string::npos ? text.size() : first);
}

} // namespace

double ArcCosDeg(double x)
{
    if (x >= 1.0)
        return 0.0;
    if (x <= -1.0)
        return 180.0;
    if (x == 0.0)
        return 90.0;
    return std::acos(x) * RadToDeg;
}

double CosDeg(double angleDeg)
{
    return std::cos(std::fmod(angleDeg, 360.0) * DegToRad);
}

double Pow10(double x)
{
    return std::exp(x * Ln10Single);
}

double ToDB(double x)
{
    return 10.0 * std::log10(x);
}

double PowerSumDB(double a, double b)
{
    return 10.0 * std::log10(std::pow(10.0, a / 10.0) + std::pow(10.0, b / 10.0));
}

int RoundToInt(double x)
{
    if (std::isnan(x))
        return 0;
    const double whole = std::floor(x);
    return ClampToInt(x - whole >= 0.5 ? whole + 1.0 : whole);
}

int IntPart(double x)
{
    return ClampToInt(std::trunc(x));
}

double IntPow(int n, double x)
{
    if (n == 0)
        return 1.0;
    const long long count = n < 0 ? -static_cast<long long>(n) : n;
    double result = 1.0;
    for (long long i = 0; i < count; ++i)
        result *= x;
    return n < 0 ? 1.0 / result : result;
}

namespace {

// Exact powers of ten up to 10^15.
const double FixedPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// The decimals printf writes for a precision: a negative one counts as none given, 6.
int FixedDecimals(int decimals)
{
    return decimals < 0 ? 6 : decimals;
}

// The digits of value with a point before the last decimals of them, written from next
// on, up to limit at most; returns the end. At least one digit comes before the point: 5
// with 3 decimals is "0.005". Room needed: the digits (20 at most), the point and up to
// decimals leading zeros. The digits are written in place and moved by hand: these texts
// are too short for library copies.
char* WriteDigits(char* next, char* limit, uint64_t value, int decimals)
{
    char* const end = std::to_chars(next, limit, value).ptr;
    if (decimals == 0)
        return end;
    const int length = static_cast<int>(end - next);
    if (length > decimals) {
        for (int i = 0; i < decimals; ++i)
            end[-i] = end[-i - 1];
        end[-decimals] = '.';
        return end + 1;
    }
    const int shift = 2 + decimals - length;
    for (int i = length - 1; i >= 0; --i)
        next[i + shift] = next[i];
    next[0] = '0';
    next[1] = '.';
    for (int i = 2; i < shift; ++i)
        next[i] = '0';
    return next + shift + length;
}

} // namespace

size_t FixedUTF8Room(double value, int decimals)
{
    // Below 1e17: sign, 17 digits, the point and the decimals (a leading "0." included).
    // Above, up to the 309 digits of the largest double; "-nan" and "-inf" fit either.
    const size_t places = static_cast<size_t>(FixedDecimals(decimals));
    return std::fabs(value) < 1e17 || !std::isfinite(value) ? 20 + places : 330 + places;
}

char* WriteFixedUTF8(char* out, double value, int decimals)
{
    decimals = FixedDecimals(decimals);
    char* const limit = out + FixedUTF8Room(value, decimals);
    // Most values written are whole or carry few decimals. Their digits follow from one
    // rounding of value * 10^decimals when that product lies further from a rounding tie
    // than its own rounding error (at most |product| * 2^-53), so the correctly rounded
    // digits of printf come out; near a tie the full conversion decides.
    if (decimals <= 15 && std::isfinite(value)) {
        const double scaled = value * FixedPowersOfTen[decimals];
        const double magnitude = std::fabs(scaled);
        if (magnitude < 9007199254740992.0) {
            const double rounded = std::floor(magnitude + 0.5);
            if (std::fabs(magnitude - rounded) + magnitude * 2.3e-16 < 0.5) {
                if (std::signbit(value))
                    *out++ = '-';
                return WriteDigits(out, limit, static_cast<uint64_t>(rounded), decimals);
            }
        }
    }
    // to_chars with a precision writes what printf does in the C locale, and the room
    // asked for always holds it.
    return std::to_chars(out, limit, value, std::chars_format::fixed, decimals).ptr;
}

void AppendFixedUTF8(std::string& out, double value, int decimals)
{
    const size_t start = out.size();
    out.resize(start + FixedUTF8Room(value, decimals));
    char* const end = WriteFixedUTF8(&out[start], value, decimals);
    out.resize(static_cast<size_t>(end - out.data()));
}

wxString FormatDecimals(double value, int decimals)
{
    const std::string text = FormatDecimalsUTF8(value, decimals);
    return wxString::FromUTF8(text.data(), text.size());
}

std::string FormatDecimalsUTF8(double value, int decimals)
{
    std::string text;
    AppendDecimalsUTF8(text, value, decimals);
    return text;
}

size_t DecimalsUTF8Room(int decimals)
{
    // The exponent form takes sign, digit, point, decimals and "e+308"; the fixed form is
    // written only below 1e7 in magnitude, in FixedUTF8Room.
    return FixedUTF8Room(0, decimals);
}

char* WriteDecimalsUTF8(char* out, double value, int decimals)
{
    decimals = FixedDecimals(decimals);
    if (value == 0.0) {
        *out++ = '0';
        return out;
    }
    const double magnitude = std::fabs(value);
    if (magnitude < 0.001 || magnitude > 10000000.0) {
        // to_chars with a precision writes what printf does in the C locale, without the
        // cost of a format string; the field width only added leading blanks.
        return std::to_chars(out, out + DecimalsUTF8Room(decimals), value, std::chars_format::scientific, decimals)
            .ptr;
    }
    // The fixed form has no field width, so no leading blanks.
    char* const start = out;
    char* end = WriteFixedUTF8(out, value, decimals);
    // Zeros are trimmed only behind a decimal point, so 0 decimals keep "100" whole.
    if (std::find(start, end, '.') != end) {
        while (end > start && end[-1] == '0')
            --end;
        if (end > start && end[-1] == '.')
            --end;
    }
    if (end - start == 2 && start[0] == '-' && start[1] == '0') {
        start[0] = '0';
        end = start + 1;
    }
    return end;
}

void AppendDecimalsUTF8(std::string& out, double value, int decimals)
{
    const size_t start = out.size();
    out.resize(start + DecimalsUTF8Room(decimals));
    char* const end = WriteDecimalsUTF8(&out[start], value, decimals);
    out.resize(static_cast<size_t>(end - out.data()));
}

wxString FormatThousands(double value)
{
    std::string text = CFormatUTF8("%1.0f", std::fabs(value));
    TrimLeadingBlanks(text);
    size_t point = text.rfind('.');
    size_t b = point == std::string::npos ? text.size() : point;
    while (b > 3) {
        text.insert(b - 3, 1, ',');
        b -= 3;
    }
    if (value < 0.0 && !text.empty())
        text.insert(0, 1, '-');
    return wxString::FromUTF8(text.data(), text.size());
}

bool InBox(double ax, double ay, double px, double py, double bx, double by)
{
    return px >= std::min(ax, bx) && px <= std::max(ax, bx) && py >= std::min(ay, by) && py <= std::max(ay, by);
}

bool SegmentsIntersect(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4)
{
    const int o1 = Orientation(x1, y1, x2, y2, x3, y3);
    const int o2 = Orientation(x1, y1, x2, y2, x4, y4);
    const int o3 = Orientation(x3, y3, x4, y4, x1, y1);
    const int o4 = Orientation(x3, y3, x4, y4, x2, y2);
    if (o1 != o2 && o3 != o4)
        return true;
    if (o1 == 0 && InBox(x1, y1, x3, y3, x2, y2))
        return true;
    if (o2 == 0 && InBox(x1, y1, x4, y4, x2, y2))
        return true;
    if (o3 == 0 && InBox(x3, y3, x1, y1, x4, y4))
        return true;
    if (o4 == 0 && InBox(x3, y3, x2, y2, x4, y4))
        return true;
    return false;
}

PlanePoint LineIntersection(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4)
{
    const double a1 = y2 - y1;
    const double b1 = x1 - x2;
    const double c1 = a1 * x1 + b1 * y1;
    const double a2 = y4 - y3;
    const double b2 = x3 - x4;
    const double c2 = a2 * x3 + b2 * y3;
    const double det = a1 * b2 - a2 * b1;
    if (std::fabs(det) > 1e-8)
        return {(b2 * c1 - b1 * c2) / det, (a1 * c2 - a2 * c1) / det};
    return {NoIntersection, NoIntersection};
}
