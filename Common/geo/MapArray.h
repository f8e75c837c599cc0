// A latitude/longitude grid of values and its map-array text file (".warray"), written by
// the grid PFD worker and the data-grid command. Map-array files are only written.
#pragma once

#include <memory>

class TextFileWriter;

// The output-file chooser's filter, default extension and title for map-array files.
inline constexpr char MapArraySaveFilter[] =
    "Map Array File (*.warray)|*.warray|Text Files (*.txt)|*.txt|Comma Separated (*.csv)|*.csv||";
inline constexpr char MapArrayExt[] = "warray";
inline constexpr char MapArraySaveTitle[] = "Select Map Grid Data Output File...";

// Columns run west to east (the first index), rows north to south (the second index):
// cell Data[c][r] lies at latitude TopLat - r LatStep and longitude LeftLon + c LonStep.
// -999 means no value. The six header values are plain numbers that the producer sets;
// the class neither derives them from the counts nor checks them.
//
// A grid that could not get its storage (a refused size, or no memory) has Data == nullptr
// and both counts 0; the producer tests HasData() and reports it. Nothing here throws.
//
// Thread safety: one thread at a time (the producer that owns it). Not copyable, movable.
class MapArray {
public:
    // The most cells a grid may hold (800 MB of values): any grid with storage has
    // NumCols x NumRows <= MaxCells, which fits an int.
    static constexpr int MaxCells = 100000000;

    // Header values 0, then Allocate(columns, rows).
    MapArray(int columns, int rows);
    virtual ~MapArray();
    MapArray(const MapArray&) = delete;
    MapArray& operator=(const MapArray&) = delete;
    MapArray(MapArray&& other) noexcept;
    MapArray& operator=(MapArray&& other) noexcept;

    // When the grid has no storage yet: reserves columns x rows cells, all -999, and sets
    // the counts; the header values stay as they are. Does nothing at all when storage
    // exists, even for another size. Leaves the grid without storage when a count is
    // below 1, the cells would exceed MaxCells, or the memory cannot be had.
    virtual void Allocate(int columns, int rows);
    // Releases the storage; counts and the six header values become 0.
    virtual void Free();

    bool HasData() const { return Data != nullptr; }
    // The latitude of a row and the longitude of a column as the header places them.
    double RowLatitude(int row) const { return TopLat - row * LatStep; }
    double ColumnLongitude(int column) const { return column * LonStep + LeftLon; }

    // Writes the map-array text to a file the caller has opened (the caller writes the
    // byte-order mark before and its own lines after): "TopLat,LeftLon", "BotLat,RightLon",
    // "LatStep,LonStep", then one line per row, north first, of the row's values west to
    // east joined by ",". Numbers by FormatDecimals with 6 decimals; a cell below -999, or
    // NaN, is written as -999. Stops at the first failed write. True when the file reports
    // no error after the last write.
    bool WriteText(TextFileWriter& file) const;

    // Number of rows or columns along one edge of a grid box: RoundToInt(|last - first| /
    // step) + 1 (halves up). 0 when the step is not above 0 or a value is not finite;
    // MaxCells + 1, a count Allocate refuses, when the edge alone would exceed MaxCells.
    static int CountAlong(double first, double last, double step);

    double TopLat = 0.0;   // latitude of row 0, the northern edge
    double BotLat = 0.0;   // latitude of the last row, the southern edge
    double LatStep = 0.0;  // spacing of the rows, degrees
    double LeftLon = 0.0;  // longitude of column 0, the western edge
    double RightLon = 0.0; // longitude of the last column, the eastern edge
    double LonStep = 0.0;  // spacing of the columns, degrees
    int NumRows = 0;
    int NumCols = 0;
    // NumCols column pointers, each to NumRows cells; nullptr without storage. Owned by
    // the grid: the pointers may be written through, never replaced or freed.
    double** Data = nullptr;

private:
    std::unique_ptr<double[]> m_cells;    // all cells, column after column
    std::unique_ptr<double*[]> m_columns; // what Data points at
};
