// Asks a long read or build whether the user cancelled, now and then rather than at every
// row: the question (a window's flag, a worker's stop request) costs more than a row.
//
//   CancelCheck stop(cancelled);
//   while (reader.ReadRow(row)) {
//       if (stop())
//           return ...;        // cancelled
//   }
//   if (stop.AtTheEnd()) ...   // cancelled after the last question
//
// Thread safety: one thread; cancelled is called on it.
#pragma once

#include <cstddef>
#include <functional>

class CancelCheck {
public:
    // How many rows go between two questions: a few milliseconds of reading.
    static constexpr size_t Rows = 4096;

    // cancelled may be empty (never asked); it must outlive the check.
    explicit CancelCheck(const std::function<bool()>& cancelled) : m_cancelled(cancelled) {}

    // Counts a row; true when this row is one to ask at and the user cancelled.
    bool operator()() { return m_cancelled && ++m_rows % Rows == 0 && m_cancelled(); }
    // Asks once more, at the end of the work.
    bool AtTheEnd() const { return m_cancelled && m_cancelled(); }

private:
    const std::function<bool()>& m_cancelled;
    size_t m_rows = 0;
};
