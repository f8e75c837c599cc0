/*
 * Checks how DataGridGeometry turns a box of top, left, bottom and right edges plus two steps into
 * row and column counts, cell positions and the area the cells cover. It also checks the MapArray
 * it makes and the text shown when the grid is too large. A count is the span over the step,
 * rounded to the nearest whole number with halves going up, plus one. Rows run south from the top
 * and columns east from the left, whichever way round the edges are given. MakeGrid and
 * MemoryErrorText work from the same counts: when RequestedCells exceeds MapArray::MaxCells, the
 * grid comes back empty and the message gives the true count.
 */
#include "mainframe/DataGridGeometry.h"

#include <gtest/gtest.h>

TEST(DataGridGeometry, CountsAndCellPlaces)
{
    // Each row gives a box, the expected counts and where the last row and column fall. In the
    // reversed case, top -35 and bottom -33 still span 2 at step 1, giving 3 rows, but those rows
    // run south from -35 down to -37.
    const struct {
        const char* name;
        double top, left, bottom, right, latStep, lonStep;
        int rows, columns;
        double lastRowLat, lastColumnLon;
    } cases[] = {
        {"the example box", -33, 150, -35, 152, 0.1, 0.1, 21, 21, -35, 152},
        {"6.67 steps round to 7: the last row 2.1 below the top", 0, 10, -2, 12, 0.3, 0.3, 8, 8, -2.1, 12.1},
        {"2.5 steps round up to 3: the last row 2.4 below the top", 0, 10, -2, 12, 0.8, 0.8, 4, 4, -2.4, 12.4},
        {"one row and column on a box of no size", 5, 7, 5, 7, 1, 1, 1, 1, 5, 7},
        {"the counts do not care which edge is first", -35, 152, -33, 150, 1, 1, 3, 3, -37, 154},
        {"rows south of the pole lie on it", -89, 0, -91, 1, 0.5, 1, 5, 2, -90, 1},
        {"longitudes are not wrapped", 0, 170, -1, 190, 1, 5, 2, 5, -1, 190},
        {"SRTM spacing", -33, 151, -33.001666, 151.001666, 0.000833, 0.000833, 3, 3, -33.001666, 151.001666},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DataGridGeometry at(c.top, c.left, c.bottom, c.right, c.latStep, c.lonStep);
        EXPECT_EQ(at.Rows(), c.rows);
        EXPECT_EQ(at.Columns(), c.columns);
        // RequestedCells is a double, so it can hold products such as 2000001 x 2000001 that
        // overflow an int.
        EXPECT_DOUBLE_EQ(at.RequestedCells(), double(c.rows) * c.columns);
        EXPECT_DOUBLE_EQ(at.RowLatitude(0), c.top);
        EXPECT_DOUBLE_EQ(at.ColumnLongitude(0), c.left);
        // A near match allows for rounding in top minus index times step; for example, 0 - 7 x 0.3
        // need not land exactly on -2.1.
        EXPECT_NEAR(at.RowLatitude(c.rows - 1), c.lastRowLat, 1e-9);
        EXPECT_NEAR(at.ColumnLongitude(c.columns - 1), c.lastColumnLon, 1e-9);
    }
}

TEST(DataGridGeometry, RowsBelowThePoleAreComputedAtIt)
{
    // Latitude runs from -89 to a bottom of -91 in steps of 0.5, which is four steps and so five
    // rows. Rows 2 to 4 would fall at -90, -90.5 and -91 but are held at the pole, while the
    // southern edge of the box stays at -91.
    const DataGridGeometry at(-89, 0, -91, 0, 0.5, 1);
    ASSERT_EQ(at.Rows(), 5);
    EXPECT_DOUBLE_EQ(at.RowLatitude(1), -89.5);
    EXPECT_DOUBLE_EQ(at.RowLatitude(2), -90);
    EXPECT_DOUBLE_EQ(at.RowLatitude(3), -90);
    EXPECT_DOUBLE_EQ(at.RowLatitude(4), -90);
    EXPECT_DOUBLE_EQ(at.SouthernmostLatitude(), -91);
}

TEST(DataGridGeometry, TheCoveredBoxTakesInCellsBeyondTheEdges)
{
    // From 0 at a step of 0.3, seven steps put the last row at -2.1 and the last column at 12.1.
    // Both lie past the bottom of -2 and the right of 12, so the covered box grows to reach them.
    const DataGridGeometry beyond(0, 10, -2, 12, 0.3, 0.3);
    EXPECT_NEAR(beyond.SouthernmostLatitude(), -2.1, 1e-9);
    EXPECT_NEAR(beyond.EasternmostLongitude(), 12.1, 1e-9);
    // Cells short of the edge never shrink the box.
    const DataGridGeometry within(0, 10, -1, 11, 0.3, 0.3);
    // A span of 1 is 3.33 steps, which rounds to 3, so four rows end at -0.9 and the last column
    // at 10.9. Both lie inside the box, and the edges are reported as given.
    ASSERT_EQ(within.Rows(), 4);
    EXPECT_DOUBLE_EQ(within.SouthernmostLatitude(), -1);
    EXPECT_DOUBLE_EQ(within.EasternmostLongitude(), 11);
}

TEST(DataGridGeometry, TheGridHasTheBoxAsItsHeaderAndEveryCellUnset)
{
    // Longitude 150 to 152 at a step of 0.2 is 10 steps, so 11 columns, while latitude at 0.1
    // gives 21 rows. The header keeps the edges and steps as given rather than the cell positions.
    const DataGridGeometry at(-33, 150, -35, 152, 0.1, 0.2);
    const MapArray grid = at.MakeGrid();
    ASSERT_TRUE(grid.HasData());
    EXPECT_EQ(grid.NumRows, 21);
    EXPECT_EQ(grid.NumCols, 11);
    EXPECT_EQ(grid.TopLat, -33);
    EXPECT_EQ(grid.LeftLon, 150);
    EXPECT_EQ(grid.BotLat, -35);
    EXPECT_EQ(grid.RightLon, 152);
    EXPECT_EQ(grid.LatStep, 0.1);
    EXPECT_EQ(grid.LonStep, 0.2);
    // Every cell starts at -999. ASSERT stops at the first wrong cell instead of reporting every
    // one.
    for (int c = 0; c < grid.NumCols; ++c) {
        for (int r = 0; r < grid.NumRows; ++r)
            ASSERT_EQ(grid.Data[c][r], -999);
    }
}

TEST(DataGridGeometry, AGridTooLargeToHoldIsRefusedWithItsTrueSize)
{
    // Each box is span degrees square, running south and east from (0,0). With span 2 and step
    // 1e-6, each edge has 2000000 steps plus one, and 2000001 squared is about 4.000004e12,
    // printed to four significant digits as 4.000e+12. The last check uses 3 rows by 1001 columns,
    // 3003 cells, to show that smaller counts are printed as whole numbers.
    const struct {
        const char* name;
        double span, step;
        const char* message;
    } cases[] = {
        // 2000001 x 2000001 cells: each edge fits an int, their product does not.
        {"a huge span with a fine step", 2.0, 1e-6, "Error!\nFailed to reserve memory for 4.000e+12 grid points.\n"},
        // 180000001 rows alone exceed what a grid may hold.
        {"an edge beyond the limit on its own", 180.0, 1e-6,
         "Error!\nFailed to reserve memory for 3.240e+16 grid points.\n"},
        // Just over the limit: 10001 x 10001.
        {"just over the limit", 1.0, 1e-4, "Error!\nFailed to reserve memory for 1.000e+08 grid points.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DataGridGeometry at(0, 0, -c.span, c.span, c.step, c.step);
        // Every case here exceeds MaxCells, so MakeGrid hands back a grid without data, and the
        // message names the count that was requested.
        EXPECT_GT(at.RequestedCells(), double(MapArray::MaxCells));
        EXPECT_FALSE(at.MakeGrid().HasData());
        EXPECT_EQ(at.MemoryErrorText(), c.message);
    }
    // A whole number below the exponent range.
    EXPECT_EQ(DataGridGeometry(0, 0, -1, 1, 0.5, 0.001).MemoryErrorText(),
              "Error!\nFailed to reserve memory for 3003 grid points.\n");
}
