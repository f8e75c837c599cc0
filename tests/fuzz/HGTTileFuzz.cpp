// SRTM tiles on any bytes. Input: one byte of flags, the tile name's characters up to a
// '/', then two doubles (latitude, longitude) and the rest. With flag 1 the rest is laid
// over the start of a tile of the real 3 arc-second size; otherwise the rest is the whole
// file. Heights come out only for points inside a loaded tile, and the tile set of a
// folder answers as the tile itself does.
#include "FuzzSupport.h"
#include "earth/HGTList.h"
#include "earth/wxHGTFile.h"

#include <wx/filename.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {

double TakeDouble(const uint8_t*& data, size_t& size)
{
    double value = 0;
    const size_t n = std::min(size, sizeof value);
    std::memcpy(&value, data, n);
    data += n;
    size -= n;
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Initialise();
    if (size == 0)
        return 0;
    const bool fullSize = (data[0] & 1) != 0;
    ++data;
    --size;
    // Name characters a file system takes; anything else is dropped.
    std::string name;
    while (size > 0 && *data != '/') {
        const char c = static_cast<char>(*data);
        if (name.size() < 16 && ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
            name += c;
        ++data;
        --size;
    }
    if (size > 0) {
        ++data;
        --size;
    }
    const double lat = TakeDouble(data, size);
    const double lon = TakeDouble(data, size);
    std::string bytes(reinterpret_cast<const char*>(data), size);
    if (fullSize) {
        const size_t tileBytes = 2u * wxHGTFile::CoarseSide * wxHGTFile::CoarseSide;
        bytes.resize(std::max(bytes.size(), tileBytes), '\0');
        bytes.resize(tileBytes);
    }
    const wxString folder = FuzzSupport::Folder() + "/tiles";
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
    wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    const wxString path = FuzzSupport::WriteInput("tiles/" + name + ".hgt", bytes);

    wxHGTFile tile;
    const bool loaded = tile.LoadFromFile(path);
    const std::int16_t height = tile.GetAltitude(lat, lon);
    if (!loaded) {
        FuzzSupport::Check(height == wxHGTFile::NoValue, "a height without a tile");
        return 0;
    }
    if (!(lat >= tile.CornerLatitude() && lat < tile.CornerLatitude() + 1))
        FuzzSupport::Check(height == wxHGTFile::NoValue, "a height north or south of the tile");
    HGTList tiles;
    tiles.SetFolder(folder);
    const std::int16_t listed = tiles.GetAltitude(lat, lon);
    if (HGTList::TileName(lat, lon).Lower() == wxString(name).Lower())
        FuzzSupport::Check(listed == height, "the tile set and the tile disagree");
    return 0;
}
