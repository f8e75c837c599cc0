/*
 * Checks the exact bytes DataGridFile::Write puts in a grid file, and the result code it returns
 * when the file cannot be opened or written. Each test builds a MapArray in memory, writes it into
 * a TestSupport::TempDir and reads the whole file back with TestSupport::ReadBytes. Any change to
 * a header line, number format, line ending or footer therefore shows up as a byte mismatch. The
 * title passed to Write comes from DataGridSourceTitles, and the last argument picks the elevation
 * model named in the footer.
 */
#include "mainframe/DataGridFile.h"

#include "TestSupport.h"
#include "geo/MapArray.h"
#include "mainframe/DataGridSource.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

#include <string>

namespace {

// Builds a grid of three columns by two rows with a header box from -33 to -34 latitude and 150 to
// 152 longitude at a step of 1. Its values are chosen to hit each way Write formats a number.
MapArray SmallGrid()
{
    MapArray grid(3, 2);
    grid.TopLat = -33;
    grid.LeftLon = 150;
    grid.BotLat = -34;
    grid.RightLon = 152;
    grid.LatStep = 1;
    grid.LonStep = 1;
    // Row by row: a plain zero, then -9999 and -7777, which the expected file shows both written
    // as -999. The second row holds 0.0004, which comes out in exponent form, and 150 and -11.25,
    // which are written plainly.
    const double cells[2][3] = {{0, -9999, -7777}, {0.0004, 150, -11.25}};
    // Data is indexed column first, so cell [r][c] of this table goes to Data[c][r].
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 3; ++c)
            grid.Data[c][r] = cells[r][c];
    }
    return grid;
}

// The title at index 7 holds a degree sign, so the file's title line checks that non-ASCII text
// reaches the file as UTF-8.
const wxString Declination = wxString::FromUTF8(DataGridSourceTitles[7]);

} // namespace

TEST(DataGridFile, BytesOfASmallGrid)
{
    TestSupport::TempDir dir;
    const wxString path = dir.File("declination.warray");
    ASSERT_EQ(DataGridFile::Write(SmallGrid(), path, Declination, 0), DataGridFile::Result::Written);
    // The file opens with the three-byte UTF-8 byte-order mark. Three header lines follow: top
    // latitude and left longitude, bottom latitude and right longitude, then latitude step and
    // longitude step. Next come one line per grid row and two empty lines, then a footer of quoted
    // lines: the file name without its folder, the title, the elevation model and the generator.
    // Every line ends in CR LF.
    EXPECT_EQ(TestSupport::ReadBytes(path), "\xEF\xBB\xBF"
                                            "-33,150\r\n-34,152\r\n1,1\r\n"
                                            "0,-999,-999\r\n"
                                            "4.000000e-04,150,-11.25\r\n"
                                            "\r\n\r\n"
                                            "\"declination.warray\"\r\n"
                                            "\"Magnetic Declination (\xC2\xB0) (WMM-2020)\"\r\n"
                                            "\"Digital Elevation Model:\",\"ITU-R Rec. P.1511-2 (2019).\"\r\n"
                                            "\"Generator:\",\"Halvorix version 2.7\"\r\n");
}

TEST(DataGridFile, LargeValuesAndEveryModelName)
{
    TestSupport::TempDir dir;
    const wxString path = dir.File("big.txt");
    // A 1 by 1 grid keeps its default header, which the file shows as zeros on all three header
    // lines. Its one cell of 1e8 shows that large values take the same six-digit exponent form as
    // small ones.
    MapArray grid(1, 1);
    grid.Data[0][0] = 1e8;
    const struct {
        int demType;
        const char* line;
    } cases[] = {
        {0, "\"Digital Elevation Model:\",\"ITU-R Rec. P.1511-2 (2019).\"\r\n"},
        {1, "\"Digital Elevation Model:\",\"ACMA AusDEM.\"\r\n"},
        {2, "\"Digital Elevation Model:\",\"SRTM .hgt DEM Files.\"\r\n"},
        {3, "\"Digital Elevation Model:\",\"User Supplied Contour File.\"\r\n"},
        {7, "\"Digital Elevation Model:\",\".\"\r\n"},
    };
    // Every case writes the same path and the file is compared whole, so Write must replace what
    // it finds rather than add to it. demType 7 names no model and leaves only the closing full
    // stop.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.demType);
        ASSERT_EQ(DataGridFile::Write(grid, path, wxString::FromUTF8(DataGridSourceTitles[6]), c.demType),
                  DataGridFile::Result::Written);
        EXPECT_EQ(TestSupport::ReadBytes(path), std::string("\xEF\xBB\xBF"
                                                            "0,0\r\n0,0\r\n0,0\r\n1.000000e+08\r\n\r\n\r\n"
                                                            "\"big.txt\"\r\n"
                                                            "\"Average Annual Delta Refractivity, Surface to 1000m, "
                                                            "\xCE\x94N (N-units/km) (ITU-R Rec. P.452-17 2021)\"\r\n") +
                                                    c.line + "\"Generator:\",\"Halvorix version 2.7\"\r\n");
    }
}

TEST(DataGridFile, FailuresAreToldApart)
{
    TestSupport::TempDir dir;
    // The folder "missing" is never made, so the open fails, and no file may be left behind at
    // that path.
    EXPECT_EQ(DataGridFile::Write(SmallGrid(), dir.File("missing/grid.warray"), Declination, 0),
              DataGridFile::Result::OpenFailed);
    EXPECT_FALSE(TestSupport::Exists(dir.File("missing/grid.warray")));
    // The open failure above is checked before this skip, so it still runs where /dev/full is
    // absent.
    if (!wxFileName::Exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    // A full disk: a small file fails when it is flushed, a large one while the grid is
    // written.
    EXPECT_EQ(DataGridFile::Write(SmallGrid(), "/dev/full", Declination, 0), DataGridFile::Result::WriteFailed);
    // Only the size of this grid matters here; its cell values are left as the constructor makes
    // them.
    MapArray large(200, 200);
    EXPECT_EQ(DataGridFile::Write(large, "/dev/full", Declination, 0), DataGridFile::Result::GridFailed);
}
