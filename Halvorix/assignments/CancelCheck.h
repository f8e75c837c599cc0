// Asks a long read or build whether the user cancelled, now and then rather than at every
// row: the question (a window's flag, a worker's stop request) costs more than a row. A
// read that shows how far it is tells it at the same moments.
//
//   CancelCheck stop(cancelled, ReadShareTeller(reader, progress));
//   while (reader.ReadRow(row)) {
//       if (stop())
//           return ...;        // cancelled
//   }
//   if (stop.AtTheEnd()) ...   // cancelled after the last question
//
// Thread safety: one thread; cancelled and tell are called on it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

// How far a long read or build is: done out of total (bytes of a file, or records), total
// 0 when it is not known (a pipe has no size). Called on the reading thread.
using ProgressReport = std::function<void(uint64_t done, uint64_t total)>;

// A tell for CancelCheck that gives progress, when there is one, the bytes reader has read
// of its file's size. reader and progress must outlive it.
template <class Reader>
std::function<void()> ReadShareTeller(const Reader& reader, const ProgressReport& progress)
{
    return [&reader, &progress] {
        if (progress)
            progress(reader.Position(), reader.Size());
    };
}

class CancelCheck {
public:
    // How many rows go between two questions: a few milliseconds of reading.
    static constexpr size_t Rows = 4096;

    // cancelled may be empty (never asked); it must outlive the check. tell, when given,
    // is called at every question, before it is asked.
    explicit CancelCheck(const std::function<bool()>& cancelled, std::function<void()> tell = {})
        : m_cancelled(cancelled), m_tell(std::move(tell))
    {
    }

    // Counts a row; true when this row is one to ask at and the user cancelled.
    bool operator()()
    {
        if (++m_rows % Rows != 0)
            return false;
        if (m_tell)
            m_tell();
        return m_cancelled && m_cancelled();
    }
    // Asks once more, at the end of the work.
    bool AtTheEnd() const { return m_cancelled && m_cancelled(); }

private:
    const std::function<bool()>& m_cancelled;
    std::function<void()> m_tell;
    size_t m_rows = 0;
};
