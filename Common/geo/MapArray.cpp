/*
 * A rectangular grid of doubles over a latitude and longitude window, stored column by column in
 * one block with a table of column pointers, so that Data[c][r] reaches column c, row r. Allocate
 * builds both blocks, fills them with the no-value marker and publishes Data; Free and the move
 * operations keep Data, the owned blocks and the sizes in step. WriteText writes the window as
 * three header lines and then one text line per row, and CountAlong gives the number of grid
 * points along one axis.
 */
#include "geo/MapArray.h"

#include "base/Maths.h"
#include "base/TextFileWriter.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>
#include <utility>

namespace {

// Fill value of a fresh array; on output, anything below it is written as this value.
constexpr double NoValue = -999.0;

void AppendNumber(std::string& line, double value)
{
    // Every number is written with six decimals.
    line += FormatDecimals(value, 6).utf8_string();
}

} // namespace

MapArray::MapArray(int columns, int rows)
{
    MapArray::Allocate(columns, rows);
}

MapArray::~MapArray() = default;

MapArray::MapArray(MapArray&& other) noexcept
{
    *this = std::move(other);
}

MapArray& MapArray::operator=(MapArray&& other) noexcept
{
    if (this != &other) {
        TopLat = other.TopLat;
        BotLat = other.BotLat;
        LatStep = other.LatStep;
        LeftLon = other.LeftLon;
        RightLon = other.RightLon;
        LonStep = other.LonStep;
        NumRows = other.NumRows;
        NumCols = other.NumCols;
        // The raw column table moves along with its owner, so Data stays valid in this object;
        // other's pointer is cleared before Free resets its geometry.
        Data = other.Data;
        m_cells = std::move(other.m_cells);
        m_columns = std::move(other.m_columns);
        other.Data = nullptr;
        other.MapArray::Free();
    }
    return *this;
}

void MapArray::Allocate(int columns, int rows)
{
    // An allocated array is never resized here: Free has to come first.
    if (Data)
        return;
    // Checked before asking for memory: a huge request must not throw out of a worker.
    if (columns < 1 || rows < 1 || static_cast<long long>(columns) * rows > MaxCells)
        return;
    const size_t cellCount = static_cast<size_t>(columns) * static_cast<size_t>(rows);
    // Both blocks are obtained before either is adopted; if one fails, the other is released and
    // the object stays as it was.
    std::unique_ptr<double[]> cells(new (std::nothrow) double[cellCount]);
    std::unique_ptr<double*[]> columnTable(new (std::nothrow) double*[static_cast<size_t>(columns)]);
    if (!cells || !columnTable)
        return;
    std::fill(cells.get(), cells.get() + cellCount, NoValue);
    // Each column is one contiguous run of rows: with 3 rows, column 2 starts at cell 6.
    for (int c = 0; c < columns; ++c)
        columnTable[static_cast<size_t>(c)] = cells.get() + static_cast<size_t>(c) * static_cast<size_t>(rows);
    m_cells = std::move(cells);
    m_columns = std::move(columnTable);
    Data = m_columns.get();
    NumCols = columns;
    NumRows = rows;
}

void MapArray::Free()
{
    Data = nullptr;
    m_columns.reset();
    m_cells.reset();
    NumRows = 0;
    NumCols = 0;
    TopLat = 0.0;
    BotLat = 0.0;
    LatStep = 0.0;
    LeftLon = 0.0;
    RightLon = 0.0;
    LonStep = 0.0;
}

bool MapArray::WriteText(TextFileWriter& file) const
{
    std::string line;
    const double header[3][2] = {{TopLat, LeftLon}, {BotLat, RightLon}, {LatStep, LonStep}};
    for (const auto& pair : header) {
        line.clear();
        AppendNumber(line, pair[0]);
        line += ',';
        AppendNumber(line, pair[1]);
        line += '\n';
        file.WriteUTF8(line);
    }
    // Storage is by column, but each text line holds one row across all columns; writing stops at
    // the first failure.
    for (int r = 0; r < NumRows && file.IsOk(); ++r) {
        line.clear();
        for (int c = 0; c < NumCols; ++c) {
            if (c > 0)
                line += ',';
            const double value = Data[c][r];
            // NaN (a failed computation) fails this test too and becomes "no value".
            AppendNumber(line, value >= NoValue ? value : NoValue);
        }
        line += '\n';
        file.WriteUTF8(line);
    }
    return file.IsOk();
}

int MapArray::CountAlong(double first, double last, double step)
{
    // A step that is zero, negative or NaN, or a non-finite bound, gives no points.
    if (!(step > 0.0) || !std::isfinite(first) || !std::isfinite(last) || !std::isfinite(step))
        return 0;
    const double intervals = std::fabs(last - first) / step;
    // A span too large returns one more than MaxCells, so any allocation based on it is refused.
    if (!(intervals < MaxCells))
        return MaxCells + 1;
    // Both ends count: 0 to 1 by 0.25 is 4 intervals and 5 points, and the rounding absorbs a
    // quotient such as 3.9999999.
    return RoundToInt(intervals) + 1;
}
