// Number parsing on any text, against the C library's conversions in the C locale: the
// decimal parser reads what strtod reads (same length, same value) wherever strtod reads
// a plain decimal, and refuses what it does not; the integer parser reads what strtol
// reads, clamped to int; the register reader's fast path agrees with the full conversion.
#include "FuzzSupport.h"
#include "assignments/CSVFieldCursor.h"
#include "base/NumberText.h"

#include <climits>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <string>

namespace {

locale_t CLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
    return locale;
}

// Whether strtod's reading of text is a plain decimal: no "nan", "inf" or hexadecimal.
bool PlainDecimal(const char* first, const char* last)
{
    for (const char* p = first; p < last; ++p) {
        const char c = *p;
        if (c == 'x' || c == 'X' || c == 'n' || c == 'N' || c == 'i' || c == 'I' || c == 'p' || c == 'P')
            return false;
    }
    return true;
}

bool SameDouble(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Initialise();
    // The C library reads up to a NUL.
    const std::string text(reinterpret_cast<const char*>(data), strnlen(reinterpret_cast<const char*>(data), size));
    const char* first = text.c_str();
    const char* last = first + text.size();

    double value = 0;
    const char* end = ParseDecimalPrefix(first, last, value);
    char* cEnd = nullptr;
    const double cValue = strtod_l(first, &cEnd, CLocale());
    if (cEnd != first && PlainDecimal(first, cEnd)) {
        FuzzSupport::Check(end == cEnd, "the decimal parser stopped elsewhere than strtod");
        FuzzSupport::Check(SameDouble(value, cValue), "the decimal parser and strtod read different values");
    }
    else if (cEnd == first) {
        FuzzSupport::Check(end == nullptr, "the decimal parser read a number strtod does not");
    }

    int integer = 0;
    const char* intEnd = ParseIntegerPrefix(first, last, integer);
    char* lEnd = nullptr;
    const long long cInteger = strtoll_l(first, &lEnd, 10, CLocale());
    if (lEnd == first) {
        FuzzSupport::Check(intEnd == nullptr, "the integer parser read a number strtoll does not");
    }
    else {
        FuzzSupport::Check(intEnd == lEnd, "the integer parser stopped elsewhere than strtoll");
        const long long clamped = cInteger < INT_MIN ? INT_MIN : cInteger > INT_MAX ? INT_MAX : cInteger;
        FuzzSupport::Check(integer == clamped, "the integer parser and strtoll read different values");
    }

    // The register's field reader: its fast path for plain digits must give what the full
    // conversion gives, and nothing beyond the double range.
    const double field = CSVFieldCursor::RealOf(text);
    double full = 0;
    const bool parsed = ParseDecimalPrefix(first, last, full) != nullptr;
    FuzzSupport::Check(SameDouble(field, parsed && std::isfinite(full) ? full : 0.0),
                       "the register's number reader and the full conversion differ");
    return 0;
}
