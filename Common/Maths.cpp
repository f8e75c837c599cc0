/*
 * Numeric helpers for angles in degrees, decibel arithmetic, saturating rounding to int, decimal
 * and thousands text, and 2-D segment and line intersection. The rounding helpers all end in
 * ClampToInt, so NaN gives 0 and values beyond the int range stop at INT_MIN or INT_MAX.
 * FormatDecimalsUTF8 does the number formatting, and FormatDecimals only converts its UTF-8 result
 * to a wxString. SegmentsIntersect is built from Orientation and InBox. LineIntersection solves
 * the two line equations directly and returns the NoIntersection pair for near-parallel lines.
 */
#include "Maths.h"

#include "NumberText.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

namespace {

// Casting a double outside the int range to int is undefined in C++, so such values saturate here
// instead, and NaN maps to 0.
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
    // Sign of the cross product of q−p and r−q: 0 means collinear, and 1 and 2 are the two turning
    // senses; p=(0,0), q=(1,0), r=(1,1) gives 0·0 − 1·1 = −1, so 2.
    const double value = (qy - py) * (rx - qx) - (qx - px) * (ry - qy);
    if (value == 0.0)
        return 0;
    return value > 0.0 ? 1 : 2;
}

void TrimLeadingBlanks(std::string& text)
{
    const size_t first = text.find_first_not_of(' ');
    // When the text is all blanks or empty, npos makes the whole string get erased.
    text.erase(0, first == std::string::npos ? text.size() : first);
}

} // namespace

double ArcCosDeg(double x)
{
    // Inputs just past ±1, such as 1.0000001 from rounding, give 0 or 180 instead of the NaN that
    // acos would return.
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
    // fmod keeps the sign (−370 becomes −10), and cosine is even, so only the size of the argument
    // changes.
    return std::cos(std::fmod(angleDeg, 360.0) * DegToRad);
}

double Pow10(double x)
{
    return std::exp(x * Ln10Single);
}

double ToDB(double x)
{
    // Zero gives −infinity and a negative input gives NaN, as std::log10 does.
    return 10.0 * std::log10(x);
}

double PowerSumDB(double a, double b)
{
    // Two levels are added as powers: 3 dB and 3 dB give 10·log10(2+2) ≈ 6.02 dB.
    return 10.0 * std::log10(std::pow(10.0, a / 10.0) + std::pow(10.0, b / 10.0));
}

int RoundToInt(double x)
{
    if (std::isnan(x))
        return 0;
    const double whole = std::floor(x);
    // Halves round toward +infinity: 2.5 gives 3, and −2.5 has floor −3 with a remainder of 0.5,
    // so it gives −2.
    return ClampToInt(x - whole >= 0.5 ? whole + 1.0 : whole);
}

int IntPart(double x)
{
    // Truncates toward zero, so −2.7 gives −2.
    return ClampToInt(std::trunc(x));
}

double IntPow(int n, double x)
{
    if (n == 0)
        return 1.0;
    // The exponent is widened before negation, so INT_MIN negates without overflow; the loop runs
    // |n| times.
    const long long count = n < 0 ? -static_cast<long long>(n) : n;
    double result = 1.0;
    for (long long i = 0; i < count; ++i)
        result *= x;
    // A negative exponent takes the reciprocal, so x = 0 gives infinity.
    return n < 0 ? 1.0 / result : result;
}

wxString FormatDecimals(double value, int decimals)
{
    const std::string text = FormatDecimalsUTF8(value, decimals);
    return wxString::FromUTF8(text.data(), text.size());
}

std::string FormatDecimalsUTF8(double value, int decimals)
{
    // This also catches −0.0, which compares equal to 0.0.
    if (value == 0.0)
        return "0";
    const double magnitude = std::fabs(value);
    // Scientific notation is used below 0.001 and above 10 000 000 in magnitude.
    const bool exponent = magnitude < 0.001 || magnitude > 10000000.0;
    std::string text;
    // to_chars with a precision writes what printf does in the C locale, without the
    // cost of a format string; the field width only added leading blanks.
    char buffer[400];
    // Starts out as a failure, so decimals outside 0..300 skip to_chars and take the CFormatUTF8
    // path.
    std::to_chars_result result{buffer, std::errc::value_too_large};
    if (decimals >= 0 && decimals <= 300)
        result = std::to_chars(buffer, buffer + sizeof buffer, value,
                               exponent ? std::chars_format::scientific : std::chars_format::fixed, decimals);
    // 400 chars is enough: a fixed value of at most 1e7 with 300 decimals needs about 310, and
    // scientific output with 300 digits is shorter than 400.
    if (result.ec == std::errc())
        text.assign(buffer, result.ptr);
    else
        text = CFormatUTF8(exponent ? "%6.*e" : "%6.*f", decimals, value);
    if (!exponent) {
        // Removes blanks that the "%6" width of the fallback can leave.
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        // Zeros are trimmed only behind a decimal point, so 0 decimals keep "100" whole.
        if (text.find('.') != std::string::npos) {
            // 12.500 becomes "12.5", and 3.000 becomes "3" once the bare point is dropped.
            while (!text.empty() && text.back() == '0')
                text.pop_back();
            if (!text.empty() && text.back() == '.')
                text.pop_back();
        }
    }
    TrimLeadingBlanks(text);
    // A small negative that rounds to zero, such as −0.004 with 2 decimals, trims from "-0.00" to
    // "-0" and is shown as "0".
    if (text == "-0")
        text = "0";
    return text;
}

wxString FormatThousands(double value)
{
    // Formats the magnitude with no decimals, so the grouping only sees digits and the sign is
    // added back afterwards.
    std::string text = CFormatUTF8("%1.0f", std::fabs(value));
    TrimLeadingBlanks(text);
    size_t point = text.rfind('.');
    size_t b = point == std::string::npos ? text.size() : point;
    // Walks commas in from the right: for 1234567, b=7 inserts at 4, then b=4 inserts at 1, which
    // gives "1,234,567".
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
    // Inclusive on all edges, and the two corners may be given in either order.
    return px >= std::min(ax, bx) && px <= std::max(ax, bx) && py >= std::min(ay, by) && py <= std::max(ay, by);
}

bool SegmentsIntersect(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4)
{
    const int o1 = Orientation(x1, y1, x2, y2, x3, y3);
    const int o2 = Orientation(x1, y1, x2, y2, x4, y4);
    const int o3 = Orientation(x3, y3, x4, y4, x1, y1);
    const int o4 = Orientation(x3, y3, x4, y4, x2, y2);
    // General case: each segment has its ends on opposite sides of the other segment.
    if (o1 != o2 && o3 != o4)
        return true;
    // Collinear cases: an end of one segment lies within the other segment's bounding box, so the
    // segments touch or overlap.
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
    // Each line is written as a·x + b·y = c, and the two equations are solved by Cramer's rule.
    const double a1 = y2 - y1;
    const double b1 = x1 - x2;
    const double c1 = a1 * x1 + b1 * y1;
    const double a2 = y4 - y3;
    const double b2 = x3 - x4;
    const double c2 = a2 * x3 + b2 * y3;
    const double det = a1 * b2 - a2 * b1;
    // The threshold is absolute, so whether two lines count as parallel depends on the scale of
    // the coordinates.
    if (std::fabs(det) > 1e-8)
        return {(b2 * c1 - b1 * c2) / det, (a1 * c2 - a2 * c1) / det};
    return {NoIntersection, NoIntersection};
}
