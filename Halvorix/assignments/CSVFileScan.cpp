#include "assignments/CSVFileScan.h"

#include "workers/OrderedTasks.h"

#include <algorithm>
#include <limits>
#include <vector>

bool CSVFileScan::Open(const wxString& path)
{
    Close();
    m_path = path;
    if (!m_reader.Open(path))
        return false;
    m_textStart = m_reader.RowEnd();
    std::string_view row;
    m_firstRead = m_reader.ReadRow(row);
    if (m_firstRead)
        m_firstRow.assign(row.data(), row.size());
    m_firstCut = m_firstRead && m_reader.RowCut();
    m_firstRowEnd = m_reader.RowEnd();
    return true;
}

void CSVFileScan::Close()
{
    m_reader.Close();
    // The piece readers stay, their buffers serving the next file.
    for (const std::unique_ptr<CSVRowReader>& reader : m_pieceReaders)
        reader->Close();
    m_firstRow.clear();
    m_firstRead = false;
    m_firstCut = false;
    m_pieces = 1;
}

size_t CSVFileScan::Plan(bool withFirst, int threads, uint64_t pieceBytes)
{
    m_withFirst = withFirst;
    m_threads = std::max(1, threads);
    m_pieces = 1;
    const uint64_t start = withFirst ? m_textStart : m_firstRowEnd;
    const uint64_t size = Size();
    // Offsets are bytes of the text only in UTF-8.
    if (m_threads > 1 && pieceBytes > 0 && m_firstRead && !m_firstCut
        && m_reader.GetEncoding() == TextFileReader::Encoding::UTF8 && size > start + pieceBytes)
        m_pieces = static_cast<size_t>((size - start + pieceBytes - 1) / pieceBytes);
    return m_pieces;
}

uint64_t CSVFileScan::PieceStart(size_t piece) const
{
    const uint64_t start = m_withFirst ? m_textStart : m_firstRowEnd;
    if (piece >= m_pieces)
        return Size();
    // (Size() - start) * piece / m_pieces, without a product that could overflow.
    const uint64_t length = Size() - start;
    return start + length / m_pieces * piece + length % m_pieces * piece / m_pieces;
}

CSVFileScan::Outcome CSVFileScan::Read(const Callbacks& calls)
{
    if (!m_firstRead) {
        Outcome outcome;
        outcome.failed = m_reader.Failed();
        return outcome;
    }
    if (m_firstCut) {
        Outcome outcome;
        outcome.cut = true;
        return outcome;
    }
    return m_pieces > 1 ? ReadPieces(calls) : ReadWhole(calls);
}

CSVFileScan::Outcome CSVFileScan::ReadWhole(const Callbacks& calls)
{
    size_t countdown = ProgressRows;
    const std::function<void()> counted = [&] {
        if (--countdown == 0) {
            countdown = ProgressRows;
            calls.progress(m_reader.Position());
        }
    };
    PieceRows rows;
    if (m_withFirst && calls.stop()) {
        rows.stopped = true;
    } else {
        if (m_withFirst) {
            calls.row(0, m_firstRow);
            counted();
        }
        rows = ReadRows(m_reader, 0, std::numeric_limits<uint64_t>::max(), calls, calls.stop, counted);
    }
    calls.take(0);
    Outcome outcome;
    outcome.cut = rows.cut;
    outcome.failed = rows.failed;
    outcome.stopped = rows.stopped;
    return outcome;
}

CSVFileScan::PieceRows CSVFileScan::ReadRows(CSVRowReader& reader, size_t piece, uint64_t until,
                                             const Callbacks& calls, const std::function<bool()>& stop,
                                             const std::function<void()>& counted)
{
    PieceRows rows;
    rows.begin = reader.RowEnd();
    std::string_view row;
    while (reader.RowEnd() < until) {
        if (stop()) {
            rows.stopped = true;
            break;
        }
        if (!reader.ReadRow(row)) {
            rows.failed = reader.Failed();
            break;
        }
        // Only whole rows are given: a row cut short would be read with wrong values.
        if (reader.RowCut()) {
            rows.cut = true;
            break;
        }
        calls.row(piece, row);
        if (counted)
            counted();
    }
    rows.end = reader.RowEnd();
    return rows;
}

CSVFileScan::PieceRows CSVFileScan::ReadPiece(size_t piece, uint64_t from, uint64_t until, const Callbacks& calls,
                                              const std::function<bool()>& stop)
{
    CSVRowReader& reader = *m_pieceReaders[piece % Places()];
    const uint64_t span = until > from ? until - from : 0;
    // A copy of its own: the toolkit caches the narrow form of a path inside its string,
    // so threads must not convert one string at once.
    const wxString path(m_path);
    if (!reader.OpenAt(path, from, span, m_reader.FirstRowFields())) {
        PieceRows rows;
        rows.failed = true;
        return rows;
    }
    const PieceRows rows = ReadRows(reader, piece, until, calls, stop, {});
    reader.Close();
    return rows;
}

CSVFileScan::Outcome CSVFileScan::ReadPieces(const Callbacks& calls)
{
    Outcome outcome;
    std::vector<PieceRows> pieces(m_pieces);
    while (m_pieceReaders.size() < Places())
        m_pieceReaders.push_back(std::make_unique<CSVRowReader>());
    OrderedTasks tasks(m_threads, m_pieces, Ahead(), [&](size_t piece) {
        pieces[piece] = ReadPiece(piece, PieceStart(piece), PieceStart(piece + 1), calls,
                                  [&tasks] { return tasks.Stopped(); });
    });
    // Where the next piece's first row must start: the first piece starts at a row.
    uint64_t expected = PieceStart(0);
    size_t piece = 0;
    size_t taken = 0;
    while (tasks.Next(piece, [&calls] { return !calls.stop(); })) {
        PieceRows& rows = pieces[piece];
        // The piece's first line is inside a row that began before it (in a quoted line
        // break): its rows start where the rows before it ended.
        if (rows.begin != expected) {
            calls.restart(piece);
            rows = ReadPiece(piece, expected, PieceStart(piece + 1), calls, calls.stop);
        }
        if (rows.stopped) {
            outcome.stopped = true;
            break;
        }
        calls.take(piece);
        ++taken;
        expected = rows.end;
        calls.progress(rows.end);
        if (rows.cut || rows.failed) {
            outcome.cut = rows.cut;
            outcome.failed = rows.failed;
            break;
        }
    }
    if (taken < m_pieces && !outcome.cut && !outcome.failed)
        outcome.stopped = true;
    return outcome;
}
