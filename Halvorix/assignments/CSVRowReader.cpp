#include "assignments/CSVRowReader.h"

#include <cstring>

bool CSVRowReader::Open(const wxString& path)
{
    m_replay.clear();
    return m_reader.Open(path);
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
    enum class State { FieldStart, Unquoted, Quoted, QuoteInQuoted };
    State state = insideQuotes ? State::Quoted : State::FieldStart;
    for (const char c : line) {
        switch (state) {
        case State::FieldStart:
            state = c == '"' ? State::Quoted : (c == ',' ? State::FieldStart : State::Unquoted);
            break;
        case State::Unquoted:
            if (c == ',')
                state = State::FieldStart;
            break;
        case State::Quoted:
            if (c == '"')
                state = State::QuoteInQuoted;
            break;
        case State::QuoteInQuoted:
            // A second quote is a doubled one; anything else closed the quoted part.
            state = c == '"' ? State::Quoted : (c == ',' ? State::FieldStart : State::Unquoted);
            break;
        }
    }
    return state == State::Quoted;
}

bool CSVRowReader::NextLine(std::string_view& line)
{
    if (!m_replay.empty()) {
        m_current = std::move(m_replay.front());
        m_replay.pop_front();
        line = m_current;
        return true;
    }
    return m_reader.ReadLine(line);
}

bool CSVRowReader::ReadRow(std::string_view& row)
{
    std::string_view line;
    if (!NextLine(line))
        return false;
    if (!EndsInsideQuotes(line)) {
        row = line;
        return true;
    }
    m_row.assign(line.data(), line.size());
    m_lineEnds.assign(1, m_row.size());
    for (;;) {
        if (m_lineEnds.size() >= MaxJoinedLines || !NextLine(line))
            break;
        m_row += '\n';
        m_row.append(line.data(), line.size());
        m_lineEnds.push_back(m_row.size());
        if (!EndsInsideQuotes(line, true)) {
            row = m_row;
            return true;
        }
    }
    if (m_reader.Failed())
        return false;
    // The quote never closed: the first line is the row, the others are read again.
    for (size_t i = m_lineEnds.size() - 1; i >= 1; --i) {
        const size_t begin = m_lineEnds[i - 1] + 1;
        m_replay.push_front(m_row.substr(begin, m_lineEnds[i] - begin));
    }
    m_row.resize(m_lineEnds[0]);
    row = m_row;
    return true;
}
