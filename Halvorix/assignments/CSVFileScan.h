// Reads every row of a CSV file (CSVRowReader), on several threads at once when the file
// is large, and hands the rows over in file order: a register search reads the 400 MB
// device table on every processor and still meets its rows, its counts and a row cut
// short exactly as one reader of the whole file would.
//
// A large UTF-8 file is cut into pieces of about pieceBytes; a piece holds the rows that
// start in its byte range, and each is read by a reader of its own (OrderedTasks). Where
// a row starts can only be told by reading from the start of the file, since a quoted
// field may hold a line break, so each piece is read from the first line that starts in
// its range, on trust. The trust is checked as the pieces come back in order: a piece
// whose first row does not start where the rows before it ended began inside a quoted
// field, and is read again from that place, on the waiting thread, before it is handed
// over. A file read on one thread, a small one or one in UTF-16 or UTF-32 is one piece,
// read by one reader from its start.
//
//   CSVFileScan scan;
//   scan.Open(path);                       // reads the first row
//   scan.Plan(false, threads, pieceBytes);
//   results.resize(scan.Places());         // piece p's in results[p % Places()]
//   CSVFileScan::Outcome outcome = scan.Read(calls);
//
// A piece is read only once the piece Places() before it has been taken (OrderedTasks),
// so the results of a piece, reset once taken, can serve piece after piece. The waiting
// thread's second read of a piece uses that piece's place too, its results and its
// reader: the piece's own read has ended (it was handed back), and the next piece of the
// place, Places() later, starts only once the waiting thread asks for the piece after
// this one, which it does after taking this one.
//
// Thread safety: one object belongs to one thread, the waiting one; Callbacks::row runs
// on the threads that read pieces (on the waiting thread for a file of one piece), each
// call for a piece of its own, and must raise no message (OrderedTasks); the other
// callbacks run on the waiting thread.
#pragma once

#include "assignments/CSVRowReader.h"

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CSVFileScan {
public:
    struct Callbacks {
        // One row of the piece; the view is valid during the call only.
        std::function<void(size_t piece, std::string_view row)> row;
        // The piece is read again from another place: forget its rows so far.
        std::function<void(size_t piece)> restart;
        // Every row of the piece has been given, and those of the pieces before it were
        // taken; called in piece order.
        std::function<void(size_t piece)> take;
        // Asked before each row on the waiting thread, and while it waits for pieces;
        // true ends the reading.
        std::function<bool()> stop;
        // Where the rows taken or read on the waiting thread reach in the file (bytes, an
        // estimate in a UTF-16 or UTF-32 file): every 100 rows of a file of one piece,
        // after each piece taken otherwise.
        std::function<void(uint64_t position)> progress;
    };

    // How the reading ended.
    struct Outcome {
        bool cut = false;     // the file ends inside a row (CSVRowReader::RowCut): the rows before it were given
        bool failed = false;  // a read failed part-way
        bool stopped = false; // Callbacks::stop said so
    };

    // Opens the file and reads its first row. False when the file cannot be opened.
    bool Open(const wxString& path);
    void Close();
    bool IsOpen() const { return m_reader.IsOpen(); }
    uint64_t Size() const { return m_reader.Size(); }

    // The pieces Read will hand over (1 or more): the rows after the first one, or with
    // withFirst from the first one on, in pieces of about pieceBytes read on threads
    // threads (one piece when threads is 1 or less).
    size_t Plan(bool withFirst, int threads, uint64_t pieceBytes);
    // The places the results of the pieces planned need (1 for one piece).
    size_t Places() const { return m_pieces > 1 ? Ahead() + 1 : 1; }
    // Reads the rows as planned. Rows after a cut row, a failed read or a stop are not
    // given; nor is any row of a file whose first row is cut or cannot be read.
    Outcome Read(const Callbacks& calls);

    // Every how many rows a file of one piece reports its progress.
    static constexpr size_t ProgressRows = 100;

private:
    // What reading one piece came to.
    struct PieceRows {
        uint64_t begin = 0; // where its first row starts
        uint64_t end = 0;   // where the row after its last one starts
        bool cut = false;
        bool failed = false;
        bool stopped = false;
    };
    // Gives the rows reader reads as those of piece, while they start before until;
    // stop is asked before each row, counted (when set) called after it.
    static PieceRows ReadRows(CSVRowReader& reader, size_t piece, uint64_t until, const Callbacks& calls,
                              const std::function<bool()>& stop, const std::function<void()>& counted);
    // Reads the rows of piece that start from the first line start at or after from and
    // before until; stop is asked before each row.
    PieceRows ReadPiece(size_t piece, uint64_t from, uint64_t until, const Callbacks& calls,
                        const std::function<bool()>& stop);
    Outcome ReadWhole(const Callbacks& calls);
    Outcome ReadPieces(const Callbacks& calls);
    // Piece i's range starts here (i = the piece count: the end of the file).
    uint64_t PieceStart(size_t piece) const;
    // Pieces read beyond the one taken last: one per thread and two to spare, so no
    // thread waits for another's piece to be taken.
    size_t Ahead() const { return static_cast<size_t>(m_threads) + 2; }

    wxString m_path;
    CSVRowReader m_reader;
    // The readers of the pieces, one per place, so their buffers serve piece after piece
    // and file after file.
    std::vector<std::unique_ptr<CSVRowReader>> m_pieceReaders;
    std::string m_firstRow;
    bool m_firstRead = false;
    bool m_firstCut = false;
    uint64_t m_textStart = 0;
    uint64_t m_firstRowEnd = 0;
    bool m_withFirst = false;
    int m_threads = 1;
    size_t m_pieces = 1;
};
