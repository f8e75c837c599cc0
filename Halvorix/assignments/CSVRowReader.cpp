#include "assignments/CSVRowReader.h"

#include <algorithm>
#include <cstring>

namespace {

enum class QuoteState { FieldStart, Unquoted, Quoted, QuoteInQuoted };

// Reads line from state, counting the commas that end a field; the state at its end.
QuoteState Scan(std::string_view line, QuoteState state, size_t& separators)
{
    for (const char c : line) {
        switch (state) {
        case QuoteState::FieldStart:
            state = c == '"' ? QuoteState::Quoted : (c == ',' ? QuoteState::FieldStart : QuoteState::Unquoted);
            break;
        case QuoteState::Unquoted:
            if (c == ',')
                state = QuoteState::FieldStart;
            break;
        case QuoteState::Quoted:
            if (c == '"')
                state = QuoteState::QuoteInQuoted;
            break;
        case QuoteState::QuoteInQuoted:
            // A second quote is a doubled one; anything else closed the quoted part.
            state = c == '"' ? QuoteState::Quoted : (c == ',' ? QuoteState::FieldStart : QuoteState::Unquoted);
            break;
        }
        if (c == ',' && state == QuoteState::FieldStart)
            ++separators;
    }
    return state;
}

} // namespace

bool CSVRowReader::Open(const wxString& path)
{
    m_replay.clear();
    m_rowsRead = 0;
    m_firstRowFields = 0;
    m_rowCut = false;
    m_cutMarked = false;
    const bool opened = m_reader.Open(path);
    m_rowEnd = m_reader.Position();
    return opened;
}

bool CSVRowReader::OpenAt(const wxString& path, uint64_t offset, uint64_t span, size_t firstRowFields)
{
    m_replay.clear();
    m_rowsRead = 1;
    m_firstRowFields = firstRowFields;
    m_rowCut = false;
    m_cutMarked = false;
    const bool opened = m_reader.OpenAt(path, offset, span);
    m_rowEnd = m_reader.Position();
    return opened;
}

void CSVRowReader::Close()
{
    m_reader.Close();
    m_replay.clear();
}

bool CSVRowReader::EndsInsideQuotes(std::string_view line, bool insideQuotes)
{
    if (!std::memchr(line.data(), '"', line.size()))
        return insideQuotes;
    size_t separators = 0;
    return Scan(line, insideQuotes ? QuoteState::Quoted : QuoteState::FieldStart, separators) == QuoteState::Quoted;
}

size_t CSVRowReader::FieldCount(std::string_view row)
{
    if (!std::memchr(row.data(), '"', row.size()))
        return static_cast<size_t>(std::count(row.begin(), row.end(), ',')) + 1;
    size_t separators = 0;
    Scan(row, QuoteState::FieldStart, separators);
    return separators + 1;
}

bool CSVRowReader::IsBlankLine(std::string_view line)
{
    for (const char c : line) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte > ' ' && byte != 0x7F)
            return false;
    }
    return true;
}

bool CSVRowReader::NextLine(std::string_view& line, bool& ended, uint64_t& end)
{
    bool settled = false;
    if (!m_replay.empty()) {
        m_current = std::move(m_replay.front().text);
        ended = m_replay.front().ended;
        end = m_replay.front().end;
        m_lineFollowed = m_replay.front().followed;
        settled = !m_replay.front().unsettled;
        m_replay.pop_front();
        line = m_current;
    } else {
        if (!m_reader.ReadLine(line))
            return false;
        ended = m_reader.LineEnded();
        end = m_reader.Position();
        m_lineFollowed = false;
    }
    if (!settled && !line.empty() && line.back() == '\x1A' && !IsBlankLine(line))
        TrimEndOfFileBytes(line, ended);
    return true;
}

void CSVRowReader::TrimEndOfFileBytes(std::string_view& line, bool ended)
{
    // A line without a line end is the file's last. After one with a line end, the lines
    // up to the next that is not blank are read ahead, to be given again in turn. Nothing
    // waits to be given again here: the line came from the file, or it is the line such a
    // read ahead stopped at, which is the last one waiting.
    bool last = !ended;
    if (ended) {
        if (line.data() != m_current.data()) {
            m_current.assign(line.data(), line.size());
            line = m_current;
        }
        std::string_view next;
        bool followed = false;
        while (!followed && m_reader.ReadLine(next)) {
            followed = !IsBlankLine(next);
            // The line that stops the read ahead may end in the byte itself: it is settled
            // when it is given.
            m_replay.push_back(Line{std::string(next), m_reader.LineEnded(), m_reader.Position(), false, followed});
        }
        for (Line& ahead : m_replay)
            ahead.followed = followed && !ahead.unsettled;
        last = !followed && !m_reader.Failed();
        m_lineFollowed = followed;
    }
    if (last) {
        while (!line.empty() && line.back() == '\x1A')
            line.remove_suffix(1);
    }
}

bool CSVRowReader::RowsFollow(std::string_view& line, bool& ended, uint64_t& end)
{
    std::vector<Line> blanks;
    blanks.push_back(Line{std::string(line), ended, end, true});
    std::string_view next;
    bool nextEnded = true;
    uint64_t nextEnd = 0;
    for (;;) {
        if (!NextLine(next, nextEnded, nextEnd))
            return false;
        if (m_lineFollowed || !IsBlankLine(next))
            break;
        blanks.push_back(Line{std::string(next), nextEnded, nextEnd, true});
    }
    // All read again in order, the blank lines known now to be rows.
    m_replay.push_front(Line{std::string(next), nextEnded, nextEnd, m_lineFollowed});
    for (auto blank = blanks.rbegin(); blank != blanks.rend(); ++blank)
        m_replay.push_front(std::move(*blank));
    return NextLine(line, ended, end);
}

void CSVRowReader::NoteRow(std::string_view row, bool ended)
{
    if (m_rowsRead++ == 0)
        m_firstRowFields = FieldCount(row);
    // Only the file's last line can lack a line end; counted only then, so a whole file
    // costs no second pass over its rows. After a row whose quote stayed open to the end,
    // the lines read again are that row's own, and it was marked already.
    m_rowCut = !ended && !m_cutMarked && FieldCount(row) < m_firstRowFields;
    m_cutMarked = m_cutMarked || m_rowCut;
}

bool CSVRowReader::ReadRow(std::string_view& row)
{
    m_rowCut = false;
    std::string_view line;
    bool ended = true;
    uint64_t end = 0;
    if (!NextLine(line, ended, end))
        return false;
    if (!m_lineFollowed && IsBlankLine(line) && !RowsFollow(line, ended, end))
        return false;
    if (!EndsInsideQuotes(line)) {
        row = line;
        m_rowEnd = end;
        NoteRow(row, ended);
        return true;
    }
    m_row.assign(line.data(), line.size());
    m_lineEnds.assign(1, m_row.size());
    m_linePositions.assign(1, end);
    bool atEnd = false;
    for (;;) {
        if (m_lineEnds.size() >= MaxJoinedLines)
            break;
        if (!NextLine(line, ended, end)) {
            atEnd = true;
            break;
        }
        m_row += '\n';
        m_row.append(line.data(), line.size());
        m_lineEnds.push_back(m_row.size());
        m_linePositions.push_back(end);
        if (!EndsInsideQuotes(line, true)) {
            row = m_row;
            m_rowEnd = end;
            NoteRow(row, ended);
            return true;
        }
    }
    if (m_reader.Failed())
        return false;
    // The quote never closed: the first line is the row, the others are read again, the
    // last of them as it ended in the file.
    for (size_t i = m_lineEnds.size() - 1; i >= 1; --i) {
        const size_t begin = m_lineEnds[i - 1] + 1;
        const bool last = i + 1 == m_lineEnds.size();
        m_replay.push_front(
            Line{m_row.substr(begin, m_lineEnds[i] - begin), last ? ended : true, m_linePositions[i]});
    }
    m_row.resize(m_lineEnds[0]);
    m_rowEnd = m_linePositions[0];
    row = m_row;
    NoteRow(row, true);
    // Open at the end of the file: the file ends inside this row.
    m_rowCut = atEnd && !m_cutMarked;
    m_cutMarked = m_cutMarked || m_rowCut;
    return true;
}
