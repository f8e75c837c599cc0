// Angles, decibels, rounding, powers, number text and plane geometry. Stateless free
// functions, safe on any thread. Numbers are formatted in the C locale.
#pragma once

#include <wx/string.h>

#include <string>

// Angle factors derived from pi = 3.14159265358979 (not the full double pi); stored
// results and files depend on these exact values.
inline constexpr double DegToRad = 0.017453292519943278;
inline constexpr double RadToDeg = 57.29577951308238;

// ln 10 rounded to single precision: Pow10(1) is 10.000000319754372, not 10.
inline constexpr double Ln10Single = 2.3025851249694824;

// Arc cosine in degrees, 0..180: exactly 0 for x >= 1, 180 for x <= -1, 90 for x = 0.
double ArcCosDeg(double x);
// Cosine of an angle in degrees, reduced by the floating remainder by 360 first.
double CosDeg(double angleDeg);
// e^(x * Ln10Single).
double Pow10(double x);
// 10 log10 x (-inf for 0, NaN below 0).
double ToDB(double x);
// 10 log10 (10^(a/10) + 10^(b/10)) in double precision.
double PowerSumDB(double a, double b);
// floor(x), plus 1 when the fraction is 0.5 or more (2.5 gives 3, -2.5 gives -2).
// NaN gives 0; values beyond the int range are clamped to it.
int RoundToInt(double x);
// The integer part, truncated toward zero (-1.5 gives -1); NaN gives 0, clamped to int.
int IntPart(double x);
// x^n by repeated multiplication; 1 for n = 0; 1 / x^-n for negative n.
double IntPow(int n, double x);

// Exactly 0 (either sign) gives "0". A magnitude below 0.001 or above 1e7 is printed
// "%6.<d>e" untrimmed (5.000e-04); otherwise "%6.<d>f" with trailing zeros and then a
// trailing point removed. Leading blanks are trimmed. With 0 decimals no digit is
// trimmed, and a result of "-0" is written "0". Negative decimals count as 6, as a
// negative precision does in printf (and in AppendFixedUTF8).
wxString FormatDecimals(double value, int decimals);
// The same text as UTF-8 bytes, for writers that build whole lines without toolkit strings.
std::string FormatDecimalsUTF8(double value, int decimals);
// The same text appended to out, for writers that gather many numbers into one block.
void AppendDecimalsUTF8(std::string& out, double value, int decimals);
// value as printf writes "%.<decimals>f" in the C locale (correctly rounded; "-" before a
// negative value, -0 included; "nan", "-nan", "inf", "-inf" as glibc writes them),
// appended to out. Negative decimals count as 6, as printf takes a negative precision.
void AppendFixedUTF8(std::string& out, double value, int decimals);

// The same texts written straight into a buffer, for writers that lay out whole rows:
// each writes from out on and returns the end of what it wrote, which never takes more
// than the room given by its Room function.
size_t FixedUTF8Room(double value, int decimals);
char* WriteFixedUTF8(char* out, double value, int decimals);
size_t DecimalsUTF8Room(int decimals);
char* WriteDecimalsUTF8(char* out, double value, int decimals);
// The magnitude rounded to a whole number with "," between groups of three digits,
// "-" in front for a negative value: 1234567 gives "1,234,567".
wxString FormatThousands(double value);

// Whether (px, py) lies in the closed axis-aligned box spanned by (ax, ay) and (bx, by).
bool InBox(double ax, double ay, double px, double py, double bx, double by);
// Whether the segments (x1,y1)-(x2,y2) and (x3,y3)-(x4,y4) touch or cross
// (orientation test; collinear overlaps and shared end points count).
bool SegmentsIntersect(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4);

struct PlanePoint {
    double x;
    double y;
};
// Returned by LineIntersection for parallel lines (|det| <= 1e-8): both coordinates are
// the lowest finite double.
inline constexpr double NoIntersection = -1.7976931348623157e308;
// The intersection of the infinite lines through the two point pairs.
PlanePoint LineIntersection(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4);
