/*
 * Formats byte counts in decimal units to three significant digits, alone or as read progress.
 */
#include "base/ByteAmount.h"

#include "base/NumberText.h"

#include <iterator>

wxString ByteAmountText(uint64_t bytes)
{
    if (bytes == 1)
        return "1 byte";
    if (bytes < 1000)
        return CFormat("%u bytes", static_cast<unsigned>(bytes));
    static const char* const units[] = {"kB", "MB", "GB", "TB", "PB", "EB"};
    double value = static_cast<double>(bytes);
    size_t unit = 0;
    // 999 999 bytes rounds to "1000 kB" in the first unit: "1.00 MB".
    for (value /= 1000; value >= 999.5 && unit + 1 < std::size(units); ++unit)
        value /= 1000;
    // The decimals keep three significant digits after rounding: 9.994 gives "9.99", 9.996 gives
    // "10.0", and 99.96 gives "100".
    const int decimals = value < 9.995 ? 2 : value < 99.95 ? 1 : 0;
    return CFormat("%.*f %s", decimals, value, units[unit]);
}

wxString ReadAmountText(uint64_t done, uint64_t total)
{
    if (total == 0)
        return ByteAmountText(done) + " read";
    return ByteAmountText(done) + " of " + ByteAmountText(total);
}
