// A text as one quoted CSV field that keeps its row on one line: in double quotes, each
// quote doubled, each line break (CR LF, CR or LF) written as one blank. The rule of the
// extraction rows and of the single-site PFD file, whose rows are read back line by line.
// The text is taken byte by byte (UTF-8 passes through whole). Pure functions.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The most bytes WriteQuotedCSV writes for text: each byte a doubled quote, and the two
// quotes around it.
inline size_t QuotedCSVRoom(std::string_view text)
{
    return 2 * text.size() + 2;
}

// Writes text as the field above at out, which has QuotedCSVRoom(text) bytes of room;
// returns the end of what it wrote. Inline: an extraction row writes dozens of fields.
inline char* WriteQuotedCSV(char* out, std::string_view text)
{
    *out++ = '"';
    const char* const end = text.data() + text.size();
    for (const char* p = text.data(); p < end; ++p) {
        const char c = *p;
        if (c == '"') {
            *out++ = '"';
            *out++ = '"';
        } else if (c == '\r' || c == '\n') {
            *out++ = ' ';
            if (c == '\r' && p + 1 < end && p[1] == '\n')
                ++p;
        } else {
            *out++ = c;
        }
    }
    *out++ = '"';
    return out;
}

// Appends text as the field above to out.
void AppendQuotedCSV(std::string& out, std::string_view text);
