// A folder of SRTM ".hgt" elevation tiles, loaded tile by tile on first use and kept until
// Clear. A tile that is missing or unreadable is remembered as absent and never tried
// again before Clear. Tile files are found without regard to case ("s34e151.hgt" serves
// S34E151).
// Thread safety: one thread at a time, since GetAltitude fills the tile cache; the owner
// hands it to a worker only while leaving it alone itself.
#pragma once

#include "earth/wxHGTFile.h"

#include <wx/string.h>

#include <cstdint>
#include <map>
#include <memory>

class HGTList {
public:
    // A void sample, or no usable folder.
    static constexpr std::int16_t NoValue = -32768;
    // The tile that should cover the point is absent or unreadable.
    static constexpr std::int16_t TileAbsent = -32767;

    HGTList() = default;
    HGTList(const HGTList&) = delete;
    HGTList& operator=(const HGTList&) = delete;
    // A moved-from set is empty, with no folder.
    HGTList(HGTList&& other) noexcept;
    HGTList& operator=(HGTList&& other) noexcept;

    // Sets the tile folder (empty = none) and drops every cached tile, so no tile of an
    // earlier folder is ever answered for the new one.
    void SetFolder(const wxString& folder);
    const wxString& GetFolder() const { return m_folder; }

    // The height in metres at lat, lon (degrees; longitude reduced modulo 360 into
    // -180..180) from the tile that covers the point, as wxHGTFile::GetAltitude gives it;
    // -32767 when that tile is absent or unreadable; -32768 for a void, for NaN or
    // infinite coordinates, and when the folder is empty or does not exist. In that last
    // case every call raises "Error: Invalid Path to SRTM HGT Files: %s" (the folder)
    // through the toolkit's error log and sets the invalid-folder flag. The folder is
    // checked once after SetFolder or Clear, not on every call.
    std::int16_t GetAltitude(double lat, double lon);

    // The name of the tile whose south-west corner is the whole degrees below the point,
    // "%c%02i%c%03i": -33.9, 151.2 gives "S34E151"; -0.5, -0.5 gives "S01W001"; a
    // longitude of 200 gives "S..W160". Latitudes beyond the poles are taken as the pole;
    // NaN or infinite coordinates give "".
    static wxString TileName(double lat, double lon);

    // The full path of the folder's file tileName + ".hgt", matched without regard to case;
    // empty when the folder holds none.
    wxString FindTileFile(const wxString& tileName) const;

    // Deletes every cached tile and clears the invalid-folder flag; the folder stays.
    void Clear();

    // Set by the last GetAltitude when the folder was empty or did not exist.
    bool InvalidFolder() const { return m_invalidFolder; }
    void ClearInvalidFolder() { m_invalidFolder = false; }

private:
    enum class FolderState {
        Unchecked, // not looked at since SetFolder or Clear
        Usable,    // not empty and exists
        Invalid,   // empty or missing
    };
    static constexpr int NoTile = -1;

    wxString m_folder;
    // Keyed by TileKey; a null entry records an absent or unreadable tile.
    std::map<int, std::unique_ptr<wxHGTFile>> m_tiles;
    bool m_invalidFolder = false;
    FolderState m_folderState = FolderState::Unchecked;
    // The tile of the last query, so that a run of queries in one tile skips the lookup.
    int m_lastKey = NoTile;
    const wxHGTFile* m_lastTile = nullptr;
};
