/*
 * Loads one SRTM height tile and answers height queries from it. LoadFromFile checks existence,
 * readability, base name and byte size, then reads the big-endian samples into a fresh array. Only
 * after that does it set the corner, resolution and name. GetAltitude turns a latitude and
 * longitude into a fractional row and column and blends the four samples around that point.
 */
#include "earth/wxHGTFile.h"

#include "geo/GridCoordinates.h"
#include "base/Maths.h"
#include "base/vowxFileCommon.h"
#include "base/RaiseMessage.h"

#include <wx/filefn.h>
#include <wx/filename.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Each sample takes 2 bytes on a square grid: 2 x 1201 x 1201 = 2,884,802 and 2 x 3601 x 3601 =
// 25,934,402, so the size alone picks the resolution.
constexpr wxULongLong_t CoarseFileBytes = 2ull * wxHGTFile::CoarseSide * wxHGTFile::CoarseSide;
constexpr wxULongLong_t FineFileBytes = 2ull * wxHGTFile::FineSide * wxHGTFile::FineSide;

bool IsDigit(wxUniChar c)
{
    return c >= '0' && c <= '9';
}

// [NS]dd[EW]ddd in either case: the corner is read from these characters only.
bool IsTileBaseName(const wxString& name)
{
    if (name.length() != 7)
        return false;
    const wxUniChar lat = wxToupper(name[0]);
    const wxUniChar lon = wxToupper(name[3]);
    return (lat == 'N' || lat == 'S') && (lon == 'E' || lon == 'W') && IsDigit(name[1]) && IsDigit(name[2]) &&
           IsDigit(name[4]) && IsDigit(name[5]) && IsDigit(name[6]);
}

// Gives the decimal value of count digits starting at first. For "S35E151", (1, 2) gives 35 and
// (4, 3) gives 151.
int DigitsValue(const wxString& name, size_t first, size_t count)
{
    int value = 0;
    for (size_t i = first; i < first + count; ++i)
        value = value * 10 + static_cast<int>(name[i].GetValue() - '0');
    return value;
}

} // namespace

bool wxHGTFile::LoadFromFile(const wxString& fileName, bool quietWhenMissing)
{
    // The samples are dropped first so that any failure below leaves IsLoaded false; the corner
    // and other fields keep their old values until a load succeeds.
    m_samples.reset();
    if (!wxFileName::FileExists(fileName)) {
        if (!quietWhenMissing)
            voFileCommon::FileNotFoundMessage(fileName);
        return false;
    }
    if (!wxFileName::IsFileReadable(fileName)) {
        voFileCommon::FileNotReadableMessage(fileName);
        return false;
    }
    const wxFileName name(fileName);
    const wxString baseName = name.GetName();
    if (!IsTileBaseName(baseName)) {
        RaiseMessage(wxLOG_Error, "Error: Unsupported HGT file name: " + fileName);
        return false;
    }
    const wxULongLong size = wxFileName::GetSize(fileName);
    if (size != CoarseFileBytes && size != FineFileBytes) {
        RaiseMessage(wxLOG_Error, "Error: Unsupported HGT file size: " + fileName);
        return false;
    }
    const bool coarse = size == CoarseFileBytes;
    const size_t side = coarse ? CoarseSide : FineSide;
    const size_t count = side * side;

    // fclose is bound to the handle, so each early return below closes the file.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(wxFopen(fileName, "rb"), &std::fclose);
    if (!file) {
        voFileCommon::OpenFailedMessage(fileName);
        return false;
    }
    // The raw bytes go straight into the sample array. The loop below can rebuild it in place
    // because sample i reads only bytes 2i and 2i+1: 0x01 0x02 gives 258, and 0xFF 0xFF gives -1.
    std::unique_ptr<std::int16_t[]> samples(new std::int16_t[count]);
    unsigned char* bytes = reinterpret_cast<unsigned char*>(samples.get());
    if (std::fread(bytes, 1, 2 * count, file.get()) != 2 * count) {
        voFileCommon::FileReadErrorMessage(fileName);
        return false;
    }
    // Big-endian on disk: each sample is rebuilt in place from its two bytes.
    for (size_t i = 0; i < count; ++i)
        samples[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[2 * i] << 8 | bytes[2 * i + 1]));

    const bool south = wxToupper(baseName[0]) == 'S';
    const bool west = wxToupper(baseName[3]) == 'W';
    const int lat = DigitsValue(baseName, 1, 2);
    const int lon = DigitsValue(baseName, 4, 3);
    m_cornerLat = static_cast<std::int16_t>(south ? -lat : lat);
    m_cornerLon = static_cast<std::int16_t>(west ? -lon : lon);
    m_coarse = coarse;
    m_spacing = static_cast<std::int16_t>(coarse ? 3 : 1);
    m_fileName = name.GetFullName();
    // The samples are moved in last, so the tile counts as loaded only after every other field has
    // been set for it.
    m_samples = std::move(samples);
    return true;
}

std::int16_t wxHGTFile::GetAltitude(double lat, double lon) const
{
    if (!m_samples) {
        RaiseMessage(wxLOG_Error, "Error: HGT data not intialised");
        return NoValue;
    }
    const double dlat = lat - m_cornerLat;
    const double dlon = LongitudeTo180(lon) - m_cornerLon;
    // Also refuses NaN, which fails every comparison.
    if (!(dlat >= 0.0 && dlat < 1.0 && dlon >= 0.0 && dlon < 1.0))
        return NoValue;

    const int side = m_coarse ? CoarseSide : FineSide;
    const int last = side - 1;
    double row;
    double column;
    if (m_coarse) {
        // Row 0 is the north edge. On a coarse tile, dlat 0.5 and dlon 0.25 give row = 1200 - 600
        // = 600 and column = 300, which is a grid node.
        row = 1200.0 - (3600.0 * dlat) / 3.0;
        column = (3600.0 * dlon) / 3.0;
    } else {
        row = 3600.0 - 3600.0 * dlat;
        column = 3600.0 * dlon;
    }
    const double rowFloor = std::floor(row);
    const double columnFloor = std::floor(column);
    const int r0 = static_cast<int>(rowFloor);
    const int c0 = static_cast<int>(columnFloor);
    auto sample = [this, side](int r, int c) { return m_samples[static_cast<size_t>(r) * side + c]; };
    // On an exact node no neighbour is read, so a valid node is returned even when its neighbours
    // are void.
    if (row == rowFloor && column == columnFloor)
        return sample(r0, c0);

    // The south edge row has no row below it, and a longitude a hair below the east edge
    // can round to the last column; the missing neighbour then carries no weight.
    const int r1 = std::min(r0 + 1, last);
    const int c1 = std::min(c0 + 1, last);
    const int v00 = sample(r0, c0);
    const int v01 = sample(r0, c1);
    const int v10 = sample(r1, c0);
    const int v11 = sample(r1, c1);
    // Any void among the four makes the result void, even a sample whose weight is zero because
    // the row or column is exact.
    if (v00 == NoValue || v01 == NoValue || v10 == NoValue || v11 == NoValue)
        return NoValue;
    const double fr = row - rowFloor;
    const double fc = column - columnFloor;
    return static_cast<std::int16_t>(RoundToInt(BilinearBlend(v00, v10, v01, v11, fr, fc)));
}
