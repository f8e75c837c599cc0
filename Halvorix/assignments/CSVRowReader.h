// Reads the rows of a CSV text file (register tables, extraction files) as UTF-8, on top
// of TextFileReader: byte-order mark detection, UTF-8 else Windows-1252 per line, LF,
// CR LF and lone CR line ends, a last row without a line end.
// A row whose line ends inside a quoted field continues on the next line: the lines are
// joined with "\n", so a field that holds a line break does not split its row. A quote
// opens a quoted field only at the start of a field, so a stray quote inside an unquoted
// value never joins rows. When a quoted field is still open after MaxJoinedLines lines,
// or at the end of the file, the row is taken as its first line alone and the lines after
// it are read again as rows of their own: one malformed row never swallows the rest.
// A file that ends in the middle of a row (a copy cut short) is told by RowCut().
// The lines that end a file holding only blanks, tabs or control characters are no rows:
// older tools end a file with a DOS end-of-file byte (0x1A), on a line of its own or
// right after the last row (before its line end or without one), and neither is a row,
// nor a row cut short, nor data of the last field. Such lines before a line with text
// are rows as ever, and the byte at the end of a row that other rows follow is data.
// One object belongs to one thread.
#pragma once

#include "base/TextFileReader.h"

#include <wx/string.h>

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

class CSVRowReader {
public:
    // The most lines one row may span.
    static constexpr size_t MaxJoinedLines = 100;

    bool Open(const wxString& path);
    // Opens a UTF-8 file to read its rows from the first line that starts at or after
    // offset on (TextFileReader::OpenAt), as one piece of it: firstRowFields is the field
    // count of the file's first row, which tells a last row cut short, and no row read
    // here is taken for that first row. Rows are only the file's own when that line
    // starts a row (it is not inside a quoted field): a reader of the whole file tells.
    bool OpenAt(const wxString& path, uint64_t offset, uint64_t span, size_t firstRowFields);
    bool IsOpen() const { return m_reader.IsOpen(); }
    void Close();

    // The next row without its line end; false at the end of the file or after a read
    // error (tell them apart with Failed()). The view is valid until the next call.
    bool ReadRow(std::string_view& row);

    // Whether the file ends in the middle of the row ReadRow gave last: a last row without
    // a line end that has fewer fields than the file's first row (its header, or in a file
    // without one its first record), or a row whose quoted field is still open at the end
    // of the file (given, as always, as its first line alone). One row at most is so
    // marked; the rows before it are whole, and a reader that must use whole rows only
    // stops there.
    bool RowCut() const { return m_rowCut; }

    // Where the row after the one ReadRow gave last starts: the byte of the file after
    // that row's line end (after its first line, for a row whose quote never closed).
    // Before the first row, where reading starts. Exact in UTF-8 files.
    uint64_t RowEnd() const { return m_rowEnd; }
    // The field count of the file's first row (0 before it is read).
    size_t FirstRowFields() const { return m_firstRowFields; }
    TextFileReader::Encoding GetEncoding() const { return m_reader.GetEncoding(); }

    bool Failed() const { return m_reader.Failed(); }
    // Bytes of the file consumed so far and its size, for progress reports.
    uint64_t Position() const { return m_reader.Position(); }
    uint64_t Size() const { return m_reader.Size(); }

    // Whether a row that ends with line leaves a quoted field open, reading line in the
    // given state (true = inside a quoted field at its start).
    static bool EndsInsideQuotes(std::string_view line, bool insideQuotes = false);
    // The number of fields of a row: its commas outside quoted fields, plus one.
    static size_t FieldCount(std::string_view row);
    // Whether line holds nothing but blanks, tabs and other control characters (an empty
    // line too).
    static bool IsBlankLine(std::string_view line);

private:
    struct Line {
        std::string text;
        bool ended = true;      // it had a line end in the file
        uint64_t end = 0;       // where the next line starts
        bool followed = false;  // a line that is not blank comes after it
        bool unsettled = false; // not yet known to be the last line that is not blank
    };

    // The next line; the last line that is not blank loses the end-of-file bytes (0x1A)
    // at its end, before its line end or without one.
    bool NextLine(std::string_view& line, bool& ended, uint64_t& end);
    // Called with a line that is not blank and ends in the end-of-file byte: reads ahead
    // to tell whether a line that is not blank follows, and when none does takes the
    // bytes off (they are no data, only the end of the file).
    void TrimEndOfFileBytes(std::string_view& line, bool ended);
    // Called with a blank line just read: reads on to the first line that is not blank.
    // True, with the same line given again, when there is one; false when the blank lines
    // run to the end of the file (they are no rows) or a read failed.
    bool RowsFollow(std::string_view& line, bool& ended, uint64_t& end);
    // Keeps the first row's field count and tells whether a row ending as the file ends
    // was cut.
    void NoteRow(std::string_view row, bool ended);

    TextFileReader m_reader;
    std::deque<Line> m_replay;
    std::string m_current;
    std::string m_row;
    std::vector<size_t> m_lineEnds;
    std::vector<uint64_t> m_linePositions; // where the next line starts, for each line of m_row
    uint64_t m_rowEnd = 0;
    size_t m_rowsRead = 0;
    size_t m_firstRowFields = 0;
    bool m_rowCut = false;
    bool m_cutMarked = false;    // a row was marked cut
    bool m_lineFollowed = false; // the line NextLine gave last is known to be followed by one that is not blank
};
