/*
 * Encodes AusDEM height grids as raw bytes and places them, with the library, in a folder for
 * tests. GridBytes fills a zeroed buffer with a 64-byte little-endian header, then samples the
 * height field at each node's latitude and longitude and stores each sample as a four-byte float.
 * SetNode patches single nodes of that buffer, and both go through NodeOffset. WriteGridFile saves
 * the finished bytes, and InstallLibrary copies a library beside them under its canonical name.
 */
#include "AusDemFixtures.h"

#include <wx/dynlib.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace AusDemFixtures {

namespace {

constexpr std::size_t HeaderBytes = 64;

// Writes the low count bytes of bits least significant first, so the output is little-endian
// whatever the host byte order.
void PutLittle(std::string& bytes, std::size_t at, std::uint64_t bits, int count)
{
    for (int k = 0; k < count; ++k)
        bytes[at + k] = static_cast<char>((bits >> (8 * k)) & 0xFF);
}

void PutDouble(std::string& bytes, std::size_t at, double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    PutLittle(bytes, at, bits, 8);
}

void PutFloat(std::string& bytes, std::size_t at, float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    PutLittle(bytes, at, bits, 4);
}

std::size_t NodeOffset(const GridShape& shape, int row, int column)
{
    if (row < 0 || row >= shape.rows || column < 0 || column >= shape.columns)
        throw std::runtime_error("AusDEM fixture node outside the grid");
    // Nodes follow the header row by row, four bytes each: with 3 columns, node (1, 2) sits at 64
    // + 4·5 = 84.
    return HeaderBytes + 4 * (static_cast<std::size_t>(row) * shape.columns + column);
}

} // namespace

std::string GridBytes(const GridShape& shape, const HeightField& metres)
{
    if (shape.rows < 1 || shape.columns < 1)
        throw std::runtime_error("AusDEM fixture without nodes");
    // The zero fill leaves header bytes 20 to 23 and 56 to 63 at zero, since no field is put
    // there.
    std::string bytes(HeaderBytes + 4 * static_cast<std::size_t>(shape.rows) * shape.columns, '\0');
    std::memcpy(&bytes[0], "HVXAUDEM", 8);
    PutLittle(bytes, 8, 1, 4);
    PutLittle(bytes, 12, static_cast<std::uint32_t>(shape.rows), 4);
    PutLittle(bytes, 16, static_cast<std::uint32_t>(shape.columns), 4);
    PutDouble(bytes, 24, shape.north);
    PutDouble(bytes, 32, shape.west);
    PutDouble(bytes, 40, shape.latStep);
    PutDouble(bytes, 48, shape.lonStep);
    for (int r = 0; r < shape.rows; ++r) {
        for (int c = 0; c < shape.columns; ++c)
            PutFloat(bytes, NodeOffset(shape, r, c), static_cast<float>(metres(shape.LatitudeOf(r), shape.LongitudeOf(c))));
    }
    return bytes;
}

void SetNode(std::string& bytes, const GridShape& shape, int row, int column, float metres)
{
    PutFloat(bytes, NodeOffset(shape, row, column), metres);
}

wxString WriteGridFile(const wxString& folder, const std::string& bytes, const wxString& name)
{
    const wxString path = wxFileName(folder, name).GetFullPath();
    FILE* file = wxFopen(path, "wb");
    if (!file)
        throw std::runtime_error("cannot create AusDEM fixture " + path.ToStdString());
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose runs even after a short write, so the file is closed before either failure throws.
    if (std::fclose(file) != 0 || !ok)
        throw std::runtime_error("cannot write AusDEM fixture " + path.ToStdString());
    return path;
}

wxString InstallLibrary(const wxString& folder, const wxString& libraryFile)
{
    const wxString path = wxFileName(folder, wxDynamicLibrary::CanonicalizeName("ESHEIGHT")).GetFullPath();
    if (!wxCopyFile(libraryFile, path))
        throw std::runtime_error("cannot copy the AusDEM library " + libraryFile.ToStdString());
    return path;
}

} // namespace AusDemFixtures
