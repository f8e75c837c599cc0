// Amounts of bytes as a progress dialog shows them: three significant digits in decimal
// units (1 kB = 1000 bytes), the units in which the desktop gives a file's size, so a
// file of 1 110 000 000 bytes reads "1.11 GB". In the C locale. Pure functions,
// thread-safe.
#pragma once

#include <wx/string.h>

#include <cstdint>

// "0 bytes", "1 byte", "2 bytes" to "999 bytes", then "1.00 kB", "12.3 kB", "412 MB", "1.11 GB" and on to EB;
// rounded to the nearest, a value that rounds up to 1000 of a unit given in the next.
wxString ByteAmountText(uint64_t bytes);
// How much of a file has been read: "412 MB of 1.11 GB"; done alone, "412 MB read",
// when the size is not known (total 0: a pipe).
wxString ReadAmountText(uint64_t done, uint64_t total);
