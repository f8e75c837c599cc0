#include "assignments/QuotedCSV.h"

void AppendQuotedCSV(std::string& out, std::string_view text)
{
    // Written into room made at once: an append per byte tests for room at every byte.
    const size_t start = out.size();
    out.resize(start + QuotedCSVRoom(text));
    char* const first = &out[start];
    out.resize(start + static_cast<size_t>(WriteQuotedCSV(first, text) - first));
}
