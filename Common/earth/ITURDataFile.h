// Reading the raw ITU-R digital maps that lie in the program folder, and decoding their
// little-endian values in place. Stateless free functions, safe on any thread.
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace ITURDataFile {

// Reads the first size bytes of the file called name in the program folder (found without
// regard to case) into a new block; any further bytes are ignored. On failure returns null
// after raising one toolkit error with the full path: the file-not-found message, the
// open-failed message, or "Error: incompatible file size\n%s\n" when fewer bytes could be
// read.
std::unique_ptr<unsigned char[]> Load(const wxString& name, std::size_t size);

// Why the file called name cannot be read whole from the program folder now, as a clause
// naming the file and the folder, for a message that goes on to say what to do:
//   "ITURTopo2019.dat is not in the folder /opt/halvorix",
//   "ITURTopo2019.dat in the folder /opt/halvorix cannot be opened" (or "cannot be read"),
//   "ITURTopo2019.dat in the folder /opt/halvorix holds 1,000 bytes where it needs
//   18,714,272".
// Empty when the file is there, opens and holds at least size bytes. Reads no data.
wxString Problem(const wxString& name, std::size_t size);

// The little-endian values at p, whatever the byte order of the machine.
inline std::int16_t Int16At(const unsigned char* p)
{
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
}

inline std::int32_t Int32At(const unsigned char* p)
{
    const std::uint32_t bits = static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                               static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
    return static_cast<std::int32_t>(bits);
}

// An IEEE 754 single-precision value.
inline float FloatAt(const unsigned char* p)
{
    const std::uint32_t bits = static_cast<std::uint32_t>(Int32At(p));
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace ITURDataFile
