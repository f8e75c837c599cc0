/*
 * Checks MapArray, a grid of doubles indexed as Data[column][row] with a latitude and longitude
 * header, through the text that WriteText produces. That text is three header lines, then one
 * comma-separated line per row, each ending in CRLF. Each expected file is built from the
 * byte-order mark, the header and RowLines, and is compared with the bytes read back from a
 * TextFileWriter. Further cases cover CountAlong's point counts, sizes that are refused and leave
 * no storage, Free and Allocate, a failing write, and moves.
 */
#include "geo/MapArray.h"

#include "TestSupport.h"
#include "base/TextFileWriter.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <utility>

namespace {

const std::string Bom = "\xEF\xBB\xBF";

// Writes the grid as the producers do: byte-order mark, the map-array text, close.
std::string WrittenBytes(const MapArray& grid)
{
    TestSupport::TempDir dir;
    const wxString path = dir.File("grid.warray");
    TextFileWriter file;
    // EXPECT is used rather than ASSERT because gtest allows ASSERT only in functions that return
    // void.
    EXPECT_TRUE(file.Open(path));
    EXPECT_TRUE(grid.WriteText(file));
    EXPECT_TRUE(file.Close());
    return TestSupport::ReadBytes(path);
}

// Rows of "-999" except the cells given, keyed by (column, row).
std::string RowLines(int columns, int rows, const std::map<std::pair<int, int>, std::string>& cells)
{
    // The outer loop runs over rows and the inner over columns, so a key (c, r) lands in line r,
    // field c; for example {3, 1} becomes the fourth field of the second line.
    std::string text;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const auto found = cells.find({c, r});
            text += (c > 0 ? "," : "") + (found == cells.end() ? std::string("-999") : found->second);
        }
        text += "\r\n";
    }
    return text;
}

} // namespace

TEST(MapArray, ExampleGridIsWrittenByteForByte)
{
    // The grid box from latitude -33 to -35 and longitude 150 to 152, steps of 0.1 degree.
    const int columns = MapArray::CountAlong(150.0, 152.0, 0.1);
    // A southward edge counts its length: |-35 - (-33)| / 0.1 also gives 20 steps, so 21 rows.
    const int rows = MapArray::CountAlong(-33.0, -35.0, 0.1);
    ASSERT_EQ(columns, 21);
    ASSERT_EQ(rows, 21);
    MapArray grid(columns, rows);
    ASSERT_TRUE(grid.HasData());
    grid.TopLat = -33.0;
    grid.BotLat = -35.0;
    grid.LatStep = 0.1;
    grid.LeftLon = 150.0;
    grid.RightLon = 152.0;
    grid.LonStep = 0.1;
    // The header pairs the top latitude with the left longitude, then the bottom latitude with the
    // right longitude, then gives both steps; whole numbers are written without decimals.
    const std::string header = Bom + "-33,150\r\n-35,152\r\n0.1,0.1\r\n";
    // Untouched cells of a new grid are expected to write as -999.
    EXPECT_EQ(WrittenBytes(grid), header + RowLines(21, 21, {}));

    // The first index is the column (west to east), the second the row (north first).
    grid.Data[0][0] = 12.3456789;  // north-west corner
    grid.Data[20][0] = 0.5;        // north-east corner
    grid.Data[0][20] = -33.25;     // south-west corner
    grid.Data[20][20] = 7.0;       // south-east corner
    grid.Data[3][1] = 101.5;       // fourth column of the second row
    // Cells are rounded to six decimals (12.3456789 becomes 12.345679) and lose trailing zeros
    // (7.0 becomes 7).
    EXPECT_EQ(WrittenBytes(grid),
              header + RowLines(21, 21,
                                {{{0, 0}, "12.345679"},
                                 {{20, 0}, "0.5"},
                                 {{0, 20}, "-33.25"},
                                 {{20, 20}, "7"},
                                 {{3, 1}, "101.5"}}));
}

TEST(MapArray, CellValuesAreWrittenAsTheFileExpects)
{
    // Every value at or below -999, and NaN, is expected as "-999". 0.0005 switches to exponent
    // form with six digits, and negative zero loses its sign.
    const struct {
        const char* name;
        double value;
        const char* text;
    } cases[] = {
        {"minus infinity", -std::numeric_limits<double>::infinity(), "-999"},
        {"far below -999", -1e300, "-999"},
        {"just below -999", -999.0000001, "-999"},
        {"-999 itself", -999.0, "-999"},
        // A failed computation must not reach the file as "nan".
        {"NaN", std::numeric_limits<double>::quiet_NaN(), "-999"},
        {"whole number", 150.0, "150"},
        {"negative whole number", -33.0, "-33"},
        {"one decimal", 0.1, "0.1"},
        {"rounded to six decimals", 12.3456789, "12.345679"},
        {"small value in exponent form", 0.0005, "5.000000e-04"},
        {"negative zero", -0.0, "0"},
        {"large PFD loss", -145.123456, "-145.123456"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MapArray grid(1, 1);
        grid.Data[0][0] = c.value;
        // A 1 by 1 grid with an untouched header writes three "0,0" lines before its single cell.
        EXPECT_EQ(WrittenBytes(grid), Bom + "0,0\r\n0,0\r\n0,0\r\n" + c.text + "\r\n");
    }
}

TEST(MapArray, HeaderNumbersUseTheCommonFormat)
{
    MapArray grid(1, 1);
    grid.TopLat = -12.5;
    grid.LeftLon = 130.000001;
    grid.BotLat = -13.0;
    grid.RightLon = 131.25;
    grid.LatStep = 0.0005;
    grid.LonStep = 0.0005;
    // Header numbers use the same formatting as cells: 130.000001 keeps six decimals, -13.0 drops
    // them, and 0.0005 takes exponent form.
    EXPECT_EQ(WrittenBytes(grid), Bom + "-12.5,130.000001\r\n-13,131.25\r\n5.000000e-04,5.000000e-04\r\n-999\r\n");
}

TEST(MapArray, FreeThenAllocateGivesAFreshGridWithZeroHeader)
{
    MapArray grid(4, 4);
    grid.TopLat = -33.0;
    grid.LonStep = 0.1;
    grid.Data[1][1] = 5.0;
    // After Free and Allocate, neither the header set above nor the cell value may remain: the
    // header writes as zeros and every cell as -999.
    grid.Free();
    EXPECT_FALSE(grid.HasData());
    EXPECT_EQ(grid.NumCols, 0);
    EXPECT_EQ(grid.NumRows, 0);
    grid.Allocate(3, 2);
    ASSERT_TRUE(grid.HasData());
    EXPECT_EQ(grid.NumCols, 3);
    EXPECT_EQ(grid.NumRows, 2);
    EXPECT_EQ(WrittenBytes(grid), Bom + "0,0\r\n0,0\r\n0,0\r\n-999,-999,-999\r\n-999,-999,-999\r\n");
}

TEST(MapArray, AllocateOnAGridWithStorageChangesNothing)
{
    MapArray grid(2, 3);
    grid.TopLat = -20.0;
    grid.Data[1][2] = 42.0;
    // The pointer is kept to show that Allocate on a grid that already has storage neither
    // reallocates nor resizes it, so the 10 by 10 request is ignored.
    double** data = grid.Data;
    grid.Allocate(10, 10);
    EXPECT_EQ(grid.Data, data);
    EXPECT_EQ(grid.NumCols, 2);
    EXPECT_EQ(grid.NumRows, 3);
    EXPECT_EQ(grid.Data[1][2], 42.0);
    EXPECT_EQ(grid.TopLat, -20.0);
}

TEST(MapArray, RefusedSizesLeaveAGridWithoutStorage)
{
    // A tiny step made the grid PFD worker ask for more memory than exists; the failed
    // allocation threw out of the worker thread and ended the program.
    const struct {
        const char* name;
        int columns;
        int rows;
    } cases[] = {
        {"no columns", 0, 5},
        {"no rows", 5, 0},
        {"negative count", -1, 3},
        {"edge refused by CountAlong", MapArray::MaxCells + 1, 1},
        {"too many cells", 20000, 20000},
        {"cells beyond the int range", 100000, 100000},
    };
    // 20000 × 20000 is 4e8 cells, and 100000 × 100000 is 1e10, more than an int holds. Both, like
    // counts of zero or below, must leave NumCols and NumRows at 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MapArray grid(c.columns, c.rows);
        EXPECT_FALSE(grid.HasData());
        EXPECT_EQ(grid.NumCols, 0);
        EXPECT_EQ(grid.NumRows, 0);
        grid.TopLat = -33.0;
        // Without storage the writer still writes the three header lines but no row lines; TopLat
        // is set so that the header can be seen to come from the fields.
        EXPECT_EQ(WrittenBytes(grid), Bom + "-33,0\r\n0,0\r\n0,0\r\n");
    }
}

TEST(MapArray, CountAlongAnEdge)
{
    // The expected counts are the steps rounded to the nearest whole number, plus one. 1 / 0.3 =
    // 3.33 rounds to 3, giving 4, and 1 / 0.4 = 2.5 rounds up to 3, also giving 4. Zero, negative
    // or NaN steps and infinite edges give 0. 10 / 1e-9 = 1e10 steps is reported as MaxCells + 1,
    // a size the constructor refuses.
    const struct {
        const char* name;
        double first;
        double last;
        double step;
        int count;
    } cases[] = {
        {"0.1 degree over 2 degrees", 150.0, 152.0, 0.1, 21},
        {"southward edge counts its length", -33.0, -35.0, 0.1, 21},
        {"one point", -33.0, -33.0, 0.5, 1},
        {"partial step rounds down", 0.0, 1.0, 0.3, 4},
        {"half a step rounds up", 0.0, 1.0, 0.4, 4},
        {"zero step", 0.0, 1.0, 0.0, 0},
        {"negative step", 0.0, 1.0, -0.1, 0},
        {"NaN step", 0.0, 1.0, std::numeric_limits<double>::quiet_NaN(), 0},
        {"infinite edge", 0.0, std::numeric_limits<double>::infinity(), 0.1, 0},
        {"edge longer than any grid", 0.0, 10.0, 1e-9, MapArray::MaxCells + 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MapArray::CountAlong(c.first, c.last, c.step), c.count);
    }
}

TEST(MapArray, WriteTextReportsAFailedWrite)
{
    // Writes to /dev/full fail for lack of space; systems without it skip the test.
    if (!wxFileName::Exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full on this system";
    // Larger than the writer's buffer, so the writes themselves fail.
    MapArray grid(400, 400);
    TextFileWriter file;
    ASSERT_TRUE(file.Open("/dev/full"));
    // 400 × 400 cells of "-999" make far more text than one buffer holds, so the failure shows in
    // WriteText itself, and Close reports it again.
    EXPECT_FALSE(grid.WriteText(file));
    EXPECT_FALSE(file.Close());
}

TEST(MapArray, MoveHandsOverTheCellsAndHeader)
{
    MapArray source(2, 2);
    source.TopLat = -10.0;
    source.Data[1][0] = 3.5;
    MapArray target(std::move(source));
    // The moved-from grid is left without cells, with zero sizes and a zero header.
    EXPECT_FALSE(source.HasData());
    EXPECT_EQ(source.NumCols, 0);
    EXPECT_EQ(source.TopLat, 0.0);
    ASSERT_TRUE(target.HasData());
    EXPECT_EQ(target.Data[1][0], 3.5);
    EXPECT_EQ(target.TopLat, -10.0);

    MapArray other(1, 1);
    // Move assignment replaces other's 1 by 1 grid with the 2 by 2 cells and header of target.
    other = std::move(target);
    EXPECT_FALSE(target.HasData());
    ASSERT_TRUE(other.HasData());
    EXPECT_EQ(other.NumCols, 2);
    EXPECT_EQ(other.Data[1][0], 3.5);
}
