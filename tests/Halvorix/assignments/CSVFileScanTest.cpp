// A file read in pieces on several threads gives the rows one reader of the whole file
// gives, in order, whatever the piece size: pieces that begin inside a quoted line break
// are read again from where the rows before them ended, a row cut short or an open quote
// at the end stops the rows there, and a stop leaves a prefix of the rows.
#include "assignments/CSVFileScan.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using TestSupport::TempDir;
using TestSupport::WriteBytes;

namespace {

struct Scanned {
    std::vector<std::string> rows;
    CSVFileScan::Outcome outcome;
    size_t pieces = 0;
    size_t restarts = 0;
    bool progressInOrder = true;
};

// Reads the file with the scan, keeping the rows of piece p in place p % Places() and
// emptying it once taken, as the register search does; stopAfter: takes before the stop
// (-1: none).
Scanned Scan(const wxString& path, bool withFirst, int threads, uint64_t pieceBytes, int stopAfter = -1)
{
    Scanned scanned;
    CSVFileScan scan;
    EXPECT_TRUE(scan.Open(path));
    scanned.pieces = scan.Plan(withFirst, threads, pieceBytes);
    std::vector<std::vector<std::string>> places(scan.Places());
    int taken = 0;
    uint64_t position = 0;
    CSVFileScan::Callbacks calls;
    calls.row = [&places](size_t piece, std::string_view row) { places[piece % places.size()].emplace_back(row); };
    calls.restart = [&](size_t piece) {
        places[piece % places.size()].clear();
        ++scanned.restarts;
    };
    calls.take = [&](size_t piece) {
        std::vector<std::string>& rows = places[piece % places.size()];
        scanned.rows.insert(scanned.rows.end(), rows.begin(), rows.end());
        rows.clear();
        ++taken;
    };
    calls.stop = [&] { return stopAfter >= 0 && taken >= stopAfter; };
    calls.progress = [&](uint64_t at) {
        scanned.progressInOrder = scanned.progressInOrder && at >= position && at <= scan.Size();
        position = at;
    };
    scanned.outcome = scan.Read(calls);
    return scanned;
}

// The rows one reader of the whole file gives: after the first unless withFirst, up to a
// cut row (left out).
std::vector<std::string> WholeRows(const wxString& path, bool withFirst, bool& cut)
{
    CSVRowReader reader;
    EXPECT_TRUE(reader.Open(path));
    std::vector<std::string> rows;
    std::string_view row;
    cut = false;
    bool first = true;
    while (reader.ReadRow(row)) {
        if (reader.RowCut()) {
            cut = true;
            break;
        }
        if (!first || withFirst)
            rows.emplace_back(row);
        first = false;
    }
    return rows;
}

std::string Awkward()
{
    std::string bytes = "\xEF\xBB\xBFid,name,note\r\n";
    for (int i = 0; i < 40; ++i) {
        const std::string id = std::to_string(i);
        switch (i % 8) {
        case 0:
            bytes += id + ",\"two\r\nlines, one row\",x\r\n";
            break;
        case 1:
            bytes += id + ",\"lone CR\rbreak\",\"and LF\nbreak\"\r\n";
            break;
        case 2:
            bytes += id + ",\"quotes \"\"inside\"\"\r\n\"\"\"\",Z\xC3\xBCrich\r\n";
            break;
        case 3:
            bytes += id + ",caf\xE9,12\" dish\r\n";
            break;
        case 4:
            bytes += "\r\n";
            break;
        case 5:
            bytes += id + ",\"" + std::string(150, 'w') + "\r\n" + std::string(90, 'v') + "\",\r\n";
            break;
        default:
            bytes += id + ",plain,row\r\n";
            break;
        }
    }
    return bytes;
}

} // namespace

TEST(CSVFileScan, PiecesGiveTheRowsOfTheWholeFileInOrder)
{
    std::string unclosed = "a,b\n1,\"never closed\n";
    for (size_t i = 0; i < CSVRowReader::MaxJoinedLines + 5; ++i)
        unclosed += std::to_string(i) + ",\"x\ny\"\n";
    const struct {
        const char* name;
        std::string bytes;
        bool withFirst;
        bool cut;
        bool restarts; // some pieces begin inside a quoted line break
    } cases[] = {
        {"quoted line breaks, non-ASCII, empty rows", Awkward(), false, false, true},
        {"the same without a header", Awkward(), true, false, true},
        {"no last line end", Awkward() + "41,last,row", false, false, true},
        {"last row cut short", Awkward() + "41,la", false, true, true},
        {"quote open at the end", Awkward() + "41,\"open\r\nto the end", false, true, true},
        // Every line after the open quote begins a quoted line break of its own.
        {"a quote that never closes", unclosed, false, false, true},
        {"header alone", "a,b,c\r\n", false, false, false},
        {"empty", "", false, false, false},
        // Blank lines that end the file are no rows, in whatever pieces they lie.
        {"the end-of-file byte at the end", Awkward() + "\x1A", false, false, true},
        {"blank lines and the byte at the end", Awkward() + "\r\n \t\r\n\r\n\x1A\r\n", false, false, true},
        {"blank lines before the last row", Awkward() + "\r\n\x1A\r\n41,last,row\r\n\x1A", false, false, true},
        {"a cut row, then the byte", Awkward() + "41,la\x1A", false, true, true},
        {"the byte before the last line end", Awkward() + "41,last,row\x1A\r\n", false, false, true},
        {"the byte before the last line end, then blank lines", Awkward() + "41,last,row\x1A\r\n\r\n\x1A\r\n", false,
         false, true},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(dir.File("rows.csv"), c.bytes);
        bool cut = false;
        const std::vector<std::string> whole = WholeRows(dir.File("rows.csv"), c.withFirst, cut);
        EXPECT_EQ(cut, c.cut);
        if (c.bytes.rfind(Awkward(), 0) == 0 && c.bytes.find("41,") == std::string::npos) {
            // Nothing but blank lines after the awkward rows: exactly those rows.
            WriteBytes(dir.File("awkward.csv"), Awkward());
            bool awkwardCut = false;
            EXPECT_EQ(whole, WholeRows(dir.File("awkward.csv"), c.withFirst, awkwardCut));
        }
        // The last row is read without the end-of-file byte that may follow it.
        if (c.bytes.find("41,last,row") != std::string::npos) {
            ASSERT_FALSE(whole.empty());
            EXPECT_EQ(whole.back(), "41,last,row");
        }
        size_t restarts = 0;
        for (const int threads : {1, 3, 8}) {
            for (const uint64_t pieceBytes : {1, 5, 13, 64, 250, 100000}) {
                SCOPED_TRACE(testing::Message() << threads << " threads, pieces of " << pieceBytes);
                const Scanned scanned = Scan(dir.File("rows.csv"), c.withFirst, threads, pieceBytes);
                EXPECT_EQ(scanned.rows, whole);
                EXPECT_EQ(scanned.outcome.cut, c.cut);
                EXPECT_FALSE(scanned.outcome.failed);
                EXPECT_FALSE(scanned.outcome.stopped);
                EXPECT_TRUE(scanned.progressInOrder);
                if (threads == 1 || pieceBytes >= c.bytes.size()) {
                    EXPECT_EQ(scanned.pieces, 1u);
                }
                restarts += scanned.restarts;
            }
        }
        // Pieces did begin inside quoted line breaks, and were read again.
        if (c.restarts) {
            EXPECT_GT(restarts, 0u);
        }
    }
}

TEST(CSVFileScan, AStopLeavesThePiecesTakenBeforeIt)
{
    TempDir dir;
    WriteBytes(dir.File("rows.csv"), Awkward());
    bool cut = false;
    const std::vector<std::string> whole = WholeRows(dir.File("rows.csv"), false, cut);
    const struct {
        int threads;
        int stopAfter; // pieces taken
    } cases[] = {{1, 0}, {4, 0}, {4, 1}, {4, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.threads << " threads, stop after " << c.stopAfter);
        const Scanned scanned = Scan(dir.File("rows.csv"), false, c.threads, 64, c.stopAfter);
        EXPECT_TRUE(scanned.outcome.stopped);
        ASSERT_LT(scanned.rows.size(), whole.size());
        EXPECT_TRUE(std::equal(scanned.rows.begin(), scanned.rows.end(), whole.begin()));
    }
}

// Offsets are bytes of the text only in UTF-8: a wider file is one piece.
TEST(CSVFileScan, AFileInUTF16IsOnePiece)
{
    TempDir dir;
    WriteBytes(dir.File("wide.csv"), TestSupport::Utf16LE("a,b\r\n1,\"x\r\ny\"\r\n2,z\r\n"));
    const Scanned scanned = Scan(dir.File("wide.csv"), false, 8, 1);
    EXPECT_EQ(scanned.pieces, 1u);
    EXPECT_EQ(scanned.rows, (std::vector<std::string>{"1,\"x\ny\"", "2,z"}));
}
