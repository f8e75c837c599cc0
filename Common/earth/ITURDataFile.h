// Reading the raw ITU-R digital maps, and decoding their little-endian values in place.
// The maps are looked for in the program folder first, then in the per-user data folder
// (where scripts/make-itur-maps writes them by default, and which a user can always write
// to); a file name matches without regard to case.
// Stateless free functions, safe on any thread.
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace ITURDataFile {

// The folders searched for the maps, in the order searched: the program folder, then the
// per-user data folder.
std::vector<wxString> SearchFolders();

// The full path of the file called name to read: the first one found in the folders
// searched that opens and holds at least size bytes; empty when there is none.
wxString Find(const wxString& name, std::size_t size);

// Reads the first size bytes of the file Find gives into a new block; any further bytes
// are ignored. On failure returns null after raising one toolkit error with the full
// path: the file-not-found message (naming the path in each folder searched, one per
// line), or for the first file found, the open-failed message or "Error: incompatible file
// size\n%s\n" when fewer bytes could be read.
std::unique_ptr<unsigned char[]> Load(const wxString& name, std::size_t size);

// Why the file called name cannot be read whole now, as a clause naming the file and the
// folders, for a message that goes on to say what to do:
//   "ITURTopo2019.dat is in neither the program folder /opt/halvorix nor the per-user
//   data folder /home/ann/.local/share/Halvorix",
// or, of the first file found,
//   "ITURTopo2019.dat in the program folder /opt/halvorix cannot be opened" (or "cannot
//   be read"), "ITURTopo2019.dat in the per-user data folder /home/ann/.local/share/
//   Halvorix holds 1,000 bytes where it needs 18,714,272".
// Empty when Find gives a file. Reads no data.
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
