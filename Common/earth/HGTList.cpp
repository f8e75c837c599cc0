#include "earth/HGTList.h"

#include "geo/GridCoordinates.h"
#include "base/NumberText.h"
#include "base/Platform.h"

#include <wx/filefn.h>
#include <wx/log.h>

#include <algorithm>
#include <cmath>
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

HGTList::HGTList(HGTList&& other) noexcept
    : m_folder(std::move(other.m_folder)),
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

void HGTList::SetFolder(const wxString& folder)
{
    Clear();
    m_folder = folder;
}

void HGTList::Clear()
{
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
        wxLogError("Error: Invalid Path to SRTM HGT Files: %s", m_folder);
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
            const wxString path = FindTileFile(FormatTileName(latDeg, lonDeg));
            auto tile = std::make_unique<wxHGTFile>();
            // A missing file is an absent tile, reported only by the -32767 answer.
            if (path.empty() || !tile->LoadFromFile(path, true))
                tile.reset();
            found = m_tiles.emplace(key, std::move(tile)).first;
        }
        m_lastKey = key;
        m_lastTile = found->second.get();
    }
    return m_lastTile ? m_lastTile->GetAltitude(lat, lon) : TileAbsent;
}
