/*
 * Turns bytes of unknown encoding into UTF-8: input that validates as UTF-8 is kept as it is, and
 * anything else is read byte by byte as Windows-1252. IsValidUTF8 tries a fast all-ASCII scan
 * before walking each sequence. AppendCP1252AsUTF8 maps every byte to a code point, which
 * AppendCodePoint encodes. Decode builds a wxString from either result without checking it again.
 */
#include "base/TextDecoding.h"

#include <cstdint>
#include <cstring>

namespace {

// Code points of the bytes 0x80 to 0x9F in Windows-1252.
const char16_t Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Tests eight bytes per step against each byte's high bit; memcpy reads the word with no alignment
// requirement, and the remaining bytes are checked one at a time.
bool IsAscii(const unsigned char* p, size_t length)
{
    size_t i = 0;
    for (; i + 8 <= length; i += 8) {
        uint64_t word;
        std::memcpy(&word, p + i, 8);
        if (word & 0x8080808080808080ULL)
            return false;
    }
    for (; i < length; ++i) {
        if (p[i] & 0x80)
            return false;
    }
    return true;
}

} // namespace

namespace TextDecoding {

void AppendCodePoint(std::string& out, uint32_t code)
{
    // Picks one to four bytes by the code's range: 0xE9 gives 0xC0|3 = 0xC3, then 0x80|0x29 =
    // 0xA9.
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

bool IsValidUTF8(const char* bytes, size_t length)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes);
    if (IsAscii(p, length))
        return true;
    size_t i = 0;
    while (i < length) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t extra;
        uint32_t code;
        uint32_t minimum;
        // Lead bytes 0x80 to 0xBF, and 0xF8 and above, reach the else branch and make the text
        // invalid.
        if ((c & 0xE0) == 0xC0) {
            extra = 1;
            code = c & 0x1F;
            minimum = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            code = c & 0x0F;
            minimum = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            code = c & 0x07;
            minimum = 0x10000;
        } else {
            return false;
        }
        // A sequence cut off by the end of the input is invalid.
        if (i + extra >= length)
            return false;
        for (size_t k = 1; k <= extra; ++k) {
            const unsigned char next = p[i + k];
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        // Rejects overlong forms (C0 80 gives 0, below 0x80), code points past 0x10FFFF and UTF-16
        // surrogates (ED A0 80 gives 0xD800).
        if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

void AppendCP1252AsUTF8(std::string& out, const char* bytes, size_t length)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < length; ++i) {
        const unsigned char c = p[i];
        // Bytes below 0x80 stay as they are, 0x80 to 0x9F go through the table, and 0xA0 to 0xFF
        // equal their code point, so 0xE9 becomes two bytes.
        if (c < 0x80)
            out += static_cast<char>(c);
        else if (c < 0xA0)
            AppendCodePoint(out, Cp1252High[c - 0x80]);
        else
            AppendCodePoint(out, c);
    }
}

std::string ToUTF8(const char* bytes, size_t length)
{
    // Valid input is copied unchanged, so text already in UTF-8 is never reread as Windows-1252.
    if (IsValidUTF8(bytes, length))
        return std::string(bytes, length);
    std::string out;
    // Reserves room for growth: each byte of 0x80 and above becomes two or three bytes.
    out.reserve(length + length / 2);
    AppendCP1252AsUTF8(out, bytes, length);
    return out;
}

wxString Decode(const char* bytes, size_t length)
{
    // FromUTF8Unchecked only ever gets bytes that validated or that this conversion produced.
    if (IsValidUTF8(bytes, length))
        return wxString::FromUTF8Unchecked(bytes, length);
    const std::string utf8 = ToUTF8(bytes, length);
    return wxString::FromUTF8Unchecked(utf8.data(), utf8.size());
}

wxString Decode(const std::string& bytes)
{
    return Decode(bytes.data(), bytes.size());
}

} // namespace TextDecoding
