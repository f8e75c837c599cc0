// Decoding of 8-bit text: UTF-8 when the bytes are valid UTF-8, otherwise Windows-1252,
// the program's fallback encoding (register and GIS files come from Windows tools).
// Pure functions, thread-safe.
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace TextDecoding {

// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or values
// above U+10FFFF).
bool IsValidUTF8(const char* bytes, size_t length);

// Appends the code point (at most U+10FFFF) to out as UTF-8.
void AppendCodePoint(std::string& out, uint32_t code);

// Appends the Windows-1252 bytes to out as UTF-8. The five unassigned bytes map to the
// C1 control characters of the same value, as Windows itself converts them.
void AppendCP1252AsUTF8(std::string& out, const char* bytes, size_t length);

// UTF-8 bytes of the text: unchanged when valid UTF-8, else converted from Windows-1252.
std::string ToUTF8(const char* bytes, size_t length);

// The toolkit string of the bytes, decoded as ToUTF8 does.
wxString Decode(const char* bytes, size_t length);
wxString Decode(const std::string& bytes);

} // namespace TextDecoding
