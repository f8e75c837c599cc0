// A folder of SRTM ".hgt" elevation tiles, loaded tile by tile on first use and kept until
// Clear. A tile that is missing or unreadable is remembered as absent and never tried
// again before Clear. Tile files are found without regard to case ("s34e151.hgt" serves
// S34E151).
// Sets made by Share read one store of tiles: each tile is read from disk once, by the
// first set that needs it, and then served to all of them. A tile that failed for one set
// is tried once more by each other set that needs it, so every set raises its reason
// itself.
// Thread safety: one thread at a time per set, since GetAltitude fills the set's own
// lookup; sets sharing a store may run on different threads at once (the store loads
// under its lock, and a loaded tile is read-only).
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

    HGTList();
    ~HGTList();
    HGTList(const HGTList&) = delete;
    HGTList& operator=(const HGTList&) = delete;
    // A moved-from set is empty, with no folder.
    HGTList(HGTList&& other) noexcept;
    HGTList& operator=(HGTList&& other) noexcept;

    // A set of the same folder on this set's store, for another thread: it finds the tiles
    // loaded so far and those any sharing set loads later. The sets are independent
    // otherwise: SetFolder or Clear on one gives it a store of its own.
    HGTList Share() const;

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

    // Lets go of every tile (deleted once no set made by Share holds them either), so that
    // tiles are looked for afresh, and clears the invalid-folder flag; the folder stays.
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
    class TileStore;

    // A store for the tiles of folder; none for no folder, whose sets look no tile up.
    static std::shared_ptr<TileStore> NewStore(const wxString& folder);
    // Takes store for the tiles, forgetting every lookup made in the one before.
    void UseStore(std::shared_ptr<TileStore> store);

    wxString m_folder;
    // The loaded tiles, shared with the sets made by Share; null while the folder is empty.
    std::shared_ptr<TileStore> m_store;
    // The tiles this set has looked up, keyed by TileKey, pointing into the store; a null
    // entry records an absent or unreadable tile.
    std::map<int, const wxHGTFile*> m_tiles;
    bool m_invalidFolder = false;
    FolderState m_folderState = FolderState::Unchecked;
    // The tile of the last query, so that a run of queries in one tile skips the lookup.
    int m_lastKey = NoTile;
    const wxHGTFile* m_lastTile = nullptr;
};
