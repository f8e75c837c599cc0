#include "earth/HGTList.h"

#include "geo/GridCoordinates.h"
#include "base/NumberText.h"
#include "base/Platform.h"
#include "base/RaiseMessage.h"

#include <wx/filefn.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <utility>

namespace {

// Whole degrees of the south-west corner of the tile holding the point; the longitude is
// already in -180..180. Clamping the latitude keeps the integer conversion defined for
// any finite input.
void CornerOf(double lat, double lon, int& latDeg, int& lonDeg)
{
    latDeg = static_cast<int>(std::floor(std::clamp(lat, -90.0, 90.0)));
    lonDeg = static_cast<int>(std::floor(lon));
}

int TileKey(int latDeg, int lonDeg)
{
    return (latDeg + 90) * 361 + (lonDeg + 180);
}

wxString FormatTileName(int latDeg, int lonDeg)
{
    return CFormat("%c%02i%c%03i", latDeg < 0 ? 'S' : 'N', std::abs(latDeg), lonDeg < 0 ? 'W' : 'E', std::abs(lonDeg));
}

} // namespace

class HGTList::TileStore {
public:
    // The tile of key: loaded before, by any set of the store, or now from the file that
    // findPath() names. Null when that file is missing or does not load, whose reason the
    // loader raises on this thread; a failed tile is not kept, so each other set that needs
    // it tries it once more and raises the reason on its own thread.
    template <typename FindPath>
    const wxHGTFile* Tile(int key, FindPath findPath)
    {
        // Held while loading, so a tile is read once however many sets want it at once. The
        // loader may raise a message: each thread's log target only stores it.
        std::lock_guard<std::mutex> lock(m_lock);
        auto found = m_tiles.find(key);
        if (found != m_tiles.end())
            return found->second.get();
        const wxString path = findPath();
        auto tile = std::make_unique<wxHGTFile>();
        // A missing file is an absent tile, reported only by the -32767 answer.
        if (path.empty() || !tile->LoadFromFile(path, true))
            return nullptr;
        return m_tiles.emplace(key, std::move(tile)).first->second.get();
    }

private:
    std::mutex m_lock;
    std::map<int, std::unique_ptr<wxHGTFile>> m_tiles;
};

HGTList::HGTList() = default;

HGTList::~HGTList() = default;

HGTList::HGTList(HGTList&& other) noexcept
    : m_folder(std::move(other.m_folder)),
      m_store(std::move(other.m_store)),
      m_tiles(std::move(other.m_tiles)),
      m_invalidFolder(std::exchange(other.m_invalidFolder, false)),
      m_folderState(std::exchange(other.m_folderState, FolderState::Unchecked)),
      m_lastKey(std::exchange(other.m_lastKey, NoTile)),
      m_lastTile(std::exchange(other.m_lastTile, nullptr))
{
    other.m_folder.clear();
    other.m_tiles.clear();
}

HGTList& HGTList::operator=(HGTList&& other) noexcept
{
    if (this != &other) {
        m_folder = std::move(other.m_folder);
        m_store = std::move(other.m_store);
        m_tiles = std::move(other.m_tiles);
        m_invalidFolder = std::exchange(other.m_invalidFolder, false);
        m_folderState = std::exchange(other.m_folderState, FolderState::Unchecked);
        m_lastKey = std::exchange(other.m_lastKey, NoTile);
        m_lastTile = std::exchange(other.m_lastTile, nullptr);
        other.m_folder.clear();
        other.m_tiles.clear();
    }
    return *this;
}

HGTList HGTList::Share() const
{
    HGTList shared;
    shared.m_folder = m_folder;
    shared.m_store = m_store;
    shared.m_folderState = m_folderState;
    return shared;
}

void HGTList::SetFolder(const wxString& folder)
{
    std::shared_ptr<TileStore> store = NewStore(folder);
    m_folder = folder;
    UseStore(std::move(store));
}

void HGTList::Clear()
{
    UseStore(NewStore(m_folder));
}

std::shared_ptr<HGTList::TileStore> HGTList::NewStore(const wxString& folder)
{
    // No folder, no tiles: a set without a folder makes nothing, so an elevation model
    // cleared by a destructor (memory perhaps short) allocates nothing.
    return folder.empty() ? nullptr : std::make_shared<TileStore>();
}

void HGTList::UseStore(std::shared_ptr<TileStore> store)
{
    // A store of its own: sets sharing the old one keep their tiles.
    m_store = std::move(store);
    m_tiles.clear();
    m_invalidFolder = false;
    m_folderState = FolderState::Unchecked;
    m_lastKey = NoTile;
    m_lastTile = nullptr;
}

wxString HGTList::TileName(double lat, double lon)
{
    if (!std::isfinite(lat) || !std::isfinite(lon))
        return wxString();
    int latDeg;
    int lonDeg;
    CornerOf(lat, LongitudeTo180(lon), latDeg, lonDeg);
    return FormatTileName(latDeg, lonDeg);
}

wxString HGTList::FindTileFile(const wxString& tileName) const
{
    return Platform::FindFileNoCase(m_folder, tileName + ".hgt");
}

std::int16_t HGTList::GetAltitude(double lat, double lon)
{
    m_invalidFolder = false;
    if (m_folderState == FolderState::Unchecked)
        m_folderState = !m_folder.empty() && wxDirExists(m_folder) ? FolderState::Usable : FolderState::Invalid;
    if (m_folderState == FolderState::Invalid) {
        RaiseMessage(wxLOG_Error, "Error: Invalid Path to SRTM HGT Files: " + m_folder);
        m_invalidFolder = true;
        return NoValue;
    }
    if (!std::isfinite(lat) || !std::isfinite(lon))
        return NoValue;

    lon = LongitudeTo180(lon);
    int latDeg;
    int lonDeg;
    CornerOf(lat, lon, latDeg, lonDeg);
    const int key = TileKey(latDeg, lonDeg);
    if (key != m_lastKey) {
        auto found = m_tiles.find(key);
        if (found == m_tiles.end()) {
            const wxHGTFile* tile = m_store->Tile(key, [&] { return FindTileFile(FormatTileName(latDeg, lonDeg)); });
            found = m_tiles.emplace(key, tile).first;
        }
        m_lastKey = key;
        m_lastTile = found->second;
    }
    return m_lastTile ? m_lastTile->GetAltitude(lat, lon) : TileAbsent;
}
