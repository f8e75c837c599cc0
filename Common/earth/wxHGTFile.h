// One SRTM elevation tile: a one-degree square of 16-bit heights in metres, read from a
// ".hgt" file of 1201 x 1201 samples (3 arc-seconds) or 3601 x 3601 samples (1 arc-second).
// Samples are held row by row from the north edge to the south edge, each row west to
// east; -32768 marks a void. A tile holds up to 26 MB: it cannot be copied, only moved.
// Thread safety: LoadFromFile on one thread; once loaded, GetAltitude is a const read that
// any number of threads may call at the same time.
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <memory>

class wxHGTFile {
public:
    // Samples per side of a 3 and of a 1 arc-second tile.
    static constexpr int CoarseSide = 1201;
    static constexpr int FineSide = 3601;
    // A void sample, and the answer for a point the tile cannot give.
    static constexpr std::int16_t NoValue = -32768;

    wxHGTFile() = default;
    wxHGTFile(const wxHGTFile&) = delete;
    wxHGTFile& operator=(const wxHGTFile&) = delete;
    wxHGTFile(wxHGTFile&&) noexcept = default;
    wxHGTFile& operator=(wxHGTFile&&) noexcept = default;

    // Reads one tile; true on success. Any earlier samples are dropped first. Failures,
    // each reported once with the full path through the toolkit's error log: a missing
    // file (the file-not-found message, unless quietWhenMissing), no read permission, a
    // base name not of the form [NS]dd[EW]ddd (either case) ("Error: Unsupported HGT file
    // name: %s"), a size other than 2,884,802 or 25,934,402 bytes ("Error: Unsupported HGT
    // file size: %s"), an open failure or a short read. The corner comes from the name.
    bool LoadFromFile(const wxString& fileName, bool quietWhenMissing = false);

    // The height in metres at lat, lon (degrees; a longitude beyond -180..180 is reduced
    // modulo 360): the sample itself on a grid node, otherwise the bilinear blend of the
    // four samples around the point rounded half up. -32768 for a point outside the tile
    // (the north and east edges belong to the neighbouring tiles), when any of the four
    // samples is void, for NaN, and when no tile is loaded (then "Error: HGT data not
    // intialised" is raised through the toolkit's error log).
    std::int16_t GetAltitude(double lat, double lon) const;

    bool IsLoaded() const { return m_samples != nullptr; }
    // True for a 3 arc-second tile (also before any tile is loaded).
    bool IsCoarse() const { return m_coarse; }
    // Whole degrees of the south-west corner, south and west negative.
    int CornerLatitude() const { return m_cornerLat; }
    int CornerLongitude() const { return m_cornerLon; }
    // Sample spacing in arc-seconds: 3 or 1 (3 before any tile is loaded).
    int SpacingArcSeconds() const { return m_spacing; }
    // The loaded file's name with extension, such as "S35E151.hgt".
    const wxString& FileName() const { return m_fileName; }

private:
    std::int16_t m_cornerLat = 0;
    std::int16_t m_cornerLon = 0;
    std::int16_t m_spacing = 3;
    wxString m_fileName;
    std::unique_ptr<std::int16_t[]> m_samples;
    bool m_coarse = true;
};
