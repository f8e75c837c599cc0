/*
 * Loads a little-endian height-grid file into memory and answers height queries from it through
 * three C entry points. One process-wide grid sits behind a shared mutex. InitialiseDEM reads a
 * new grid with ReadGrid outside the lock and swaps it in under an exclusive lock. GetHeight reads
 * the grid under a shared lock and interpolates bilinearly between the four nodes around a point,
 * and CloseDEM drops the grid. ReadGrid checks the header, bounds the sample count by the file's
 * size and converts the heights slice by slice.
 */
#include "ESHEIGHT.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <system_error>
#include <vector>

namespace {

// Returned for no grid, for NaN coordinates and for a void node; also the threshold at or below
// which a stored height counts as void.
constexpr double NoData = -9999.0;
constexpr double NoCoverage = -7777.0;
constexpr std::size_t HeaderBytes = 64;
constexpr char Magic[8] = {'H', 'V', 'X', 'A', 'U', 'D', 'E', 'M'};
constexpr std::uint32_t FormatVersion = 1;
// Read in slices, so the conversion buffer stays small whatever the grid's size.
constexpr std::size_t SamplesPerRead = 1 << 16;

struct Grid {
    int rows = 0;
    int columns = 0;
    double north = 0;
    double west = 0;
    double latStep = 0;
    double lonStep = 0;
    std::vector<float> heights;
};

// A function-local static is built once, on first use, even when threads race to it; this lock
// guards the pointer that HeldGrid returns.
std::shared_mutex& GridLock()
{
    static std::shared_mutex lock;
    return lock;
}

std::unique_ptr<Grid>& HeldGrid()
{
    static std::unique_ptr<Grid> grid;
    return grid;
}

// Assembles the bytes least significant first, so the result is the same whatever the host's byte
// order.
std::uint32_t UInt32At(const unsigned char* p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Reinterprets the unsigned bits as two's complement through memcpy, so bytes FF FF FF FF give -1.
std::int32_t Int32At(const unsigned char* p)
{
    const std::uint32_t bits = UInt32At(p);
    std::int32_t value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

double DoubleAt(const unsigned char* p)
{
    // Two little-endian words: the one at p gives the low 32 bits, the one at p + 4 the high 32
    // bits.
    const std::uint64_t bits = static_cast<std::uint64_t>(UInt32At(p)) | static_cast<std::uint64_t>(UInt32At(p + 4)) << 32;
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

float FloatAt(const unsigned char* p)
{
    const std::uint32_t bits = UInt32At(p);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

std::unique_ptr<Grid> ReadGrid(const char* path)
{
    std::error_code error;
    const std::uintmax_t fileBytes = std::filesystem::file_size(path, error);
    // A file shorter than the 64-byte header is refused here, before it is opened.
    if (error || fileBytes < HeaderBytes)
        return nullptr;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path, "rb"));
    if (!file)
        return nullptr;
    unsigned char header[HeaderBytes];
    if (std::fread(header, 1, HeaderBytes, file.get()) != HeaderBytes)
        return nullptr;
    if (std::memcmp(header, Magic, sizeof Magic) != 0 || UInt32At(header + 8) != FormatVersion)
        return nullptr;
    auto grid = std::make_unique<Grid>();
    grid->rows = Int32At(header + 12);
    grid->columns = Int32At(header + 16);
    grid->north = DoubleAt(header + 24);
    grid->west = DoubleAt(header + 32);
    grid->latStep = DoubleAt(header + 40);
    grid->lonStep = DoubleAt(header + 48);
    // Each step is tested as !(step > 0 && finite), so a NaN step, for which every comparison is
    // false, is refused too.
    if (grid->rows < 2 || grid->columns < 2 || !std::isfinite(grid->north) || !std::isfinite(grid->west) ||
        !(grid->latStep > 0.0 && std::isfinite(grid->latStep)) || !(grid->lonStep > 0.0 && std::isfinite(grid->lonStep)))
        return nullptr;
    // Both counts are below 2^31, so the product fits in 64 bits; the file size bounds it
    // before anything is allocated.
    const std::uint64_t samples = static_cast<std::uint64_t>(grid->rows) * static_cast<std::uint64_t>(grid->columns);
    // Each sample takes 4 bytes: a 3 x 3 grid needs 36 bytes after the header, so a 100-byte file
    // (36 left) passes and a 99-byte file (35 / 4 = 8) is refused.
    if (samples > (fileBytes - HeaderBytes) / 4)
        return nullptr;
    grid->heights.resize(static_cast<std::size_t>(samples));
    std::vector<unsigned char> buffer(4 * SamplesPerRead);
    for (std::size_t done = 0; done < grid->heights.size();) {
        const std::size_t count = std::min(SamplesPerRead, grid->heights.size() - done);
        // A short read of any slice fails the whole load, and the partly filled grid is freed on
        // return.
        if (std::fread(buffer.data(), 4, count, file.get()) != count)
            return nullptr;
        for (std::size_t k = 0; k < count; ++k)
            grid->heights[done + k] = FloatAt(buffer.data() + 4 * k);
        done += count;
    }
    return grid;
}

bool IsVoid(float height)
{
    // Negated so that NaN, which compares false with everything, counts as void along with any
    // height at or below -9999.
    return !(height > NoData);
}

} // namespace

extern "C" {

ESHEIGHT_EXPORT int ESHEIGHT_CALL InitialiseDEM(const char* path)
{
    // Nothing may escape into the caller, which need not be C++.
    try {
        // The file is read before the lock is taken, so GetHeight calls keep using the old grid
        // while a new one loads; only the swap blocks them.
        std::unique_ptr<Grid> grid = path ? ReadGrid(path) : nullptr;
        std::unique_lock<std::shared_mutex> lock(GridLock());
        // The previous grid is freed here, under the exclusive lock, so no reader can still be
        // reading its heights.
        HeldGrid() = std::move(grid);
        return HeldGrid() ? 1 : 0;
    } catch (...) {
        std::unique_lock<std::shared_mutex> lock(GridLock());
        HeldGrid().reset();
        return 0;
    }
}

ESHEIGHT_EXPORT double ESHEIGHT_CALL GetHeight(double lon, double lat)
{
    std::shared_lock<std::shared_mutex> lock(GridLock());
    const Grid* grid = HeldGrid().get();
    if (!grid || std::isnan(lon) || std::isnan(lat))
        return NoData;
    const double lastRow = grid->rows - 1;
    const double lastColumn = grid->columns - 1;
    // Positions in node units, with rows counted south from the north edge: north -10, latStep 0.5
    // and lat -11.25 give r = 2.5.
    double r = (grid->north - lat) / grid->latStep;
    double c = (lon - grid->west) / grid->lonStep;
    // A point on the south or east edge may land a rounding error beyond the last node.
    constexpr double Slack = 1e-9;
    if (!(r >= -Slack && r <= lastRow + Slack && c >= -Slack && c <= lastColumn + Slack))
        return NoCoverage;
    // Points within Slack of the grid count as inside and are pulled onto its edge.
    r = std::clamp(r, 0.0, lastRow);
    c = std::clamp(c, 0.0, lastColumn);
    // Capped at the second-last row and column so the +1 neighbours stay inside: on the last row r
    // = rows - 1 gives i0 = rows - 2 and fr = 1.
    const int i0 = std::min(static_cast<int>(r), grid->rows - 2);
    const int j0 = std::min(static_cast<int>(c), grid->columns - 2);
    const double fr = r - i0;
    const double fc = c - j0;
    // Weights of the top-left, top-right, bottom-left and bottom-right nodes; a point on a node
    // gives that node weight 1 and the others 0.
    const double weights[4] = {(1 - fr) * (1 - fc), (1 - fr) * fc, fr * (1 - fc), fr * fc};
    const std::size_t first = static_cast<std::size_t>(i0) * static_cast<std::size_t>(grid->columns) + j0;
    // Offsets of the same four nodes in the row-major heights: 0 and 1 in row i0, then one full
    // row further.
    const std::size_t offsets[4] = {0, 1, static_cast<std::size_t>(grid->columns),
                                    static_cast<std::size_t>(grid->columns) + 1};
    double height = 0;
    for (int k = 0; k < 4; ++k) {
        // A node the point does not draw on may lack data without harm.
        if (weights[k] == 0.0)
            continue;
        const float sample = grid->heights[first + offsets[k]];
        if (IsVoid(sample))
            return NoData;
        height += weights[k] * sample;
    }
    return height;
}

ESHEIGHT_EXPORT void ESHEIGHT_CALL CloseDEM(void)
{
    // Waits for any running GetHeight calls to finish before the grid is freed.
    std::unique_lock<std::shared_mutex> lock(GridLock());
    HeldGrid().reset();
}

} // extern "C"
