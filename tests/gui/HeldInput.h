// An input file that a run reads for as long as the test lets it, however fast the
// machine: a named pipe whose writing end a thread of the test holds. The reader gets what
// the test wrote first, then waits for more; once the test lets go (on a condition it
// checks from a timer of the main loop, Cancel pressed say) the reader finds the end of
// the file. The pipe goes with the object. CancelEachWayWhileReading stops a run that
// reads such an input in each way a user can. Not on Windows, which has no such pipes.
// Main thread only.
#pragma once

#ifndef __WINDOWS__

#include "DialogDriving.h"
#include "assignments/AssignList.h"
#include "assignments/CancelCheck.h"
#include "base/ByteAmount.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/string.h>
#include <wx/timer.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class HeldInput {
public:
    // Makes the pipe at path (nothing may be there) and starts its writer, which writes
    // start once the reader opens the pipe and then holds it open for at most 30 s.
    HeldInput(const wxString& path, std::string start) : m_path(path), m_start(std::move(start))
    {
        EXPECT_FALSE(wxFileName::Exists(path)) << path;
        EXPECT_EQ(mkfifo(path.fn_str(), 0600), 0) << path;
        m_writer = std::thread([this]() {
            const int fd = open(m_path.fn_str(), O_WRONLY);
            if (fd < 0)
                return;
            EXPECT_EQ(write(fd, m_start.data(), m_start.size()), static_cast<ssize_t>(m_start.size()));
            for (int i = 0; i < 3000 && !m_released; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            close(fd);
        });
        m_watch.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            if (m_releaseWhen && m_releaseWhen())
                m_released = true;
        });
        m_watch.Start(20);
    }
    ~HeldInput()
    {
        m_watch.Stop();
        m_released = true;
        // A writer still waiting for a reader that never came is let go.
        const int fd = open(m_path.fn_str(), O_RDONLY | O_NONBLOCK);
        if (fd >= 0)
            close(fd);
        m_writer.join();
        wxRemoveFile(m_path);
    }
    HeldInput(const HeldInput&) = delete;
    HeldInput& operator=(const HeldInput&) = delete;

    // The reader finds the end of the file once when() holds.
    void ReleaseWhen(std::function<bool()> when) { m_releaseWhen = std::move(when); }

private:
    wxString m_path;
    std::string m_start;
    std::atomic<bool> m_released{false};
    std::function<bool()> m_releaseWhen;
    std::thread m_writer;
    wxTimer m_watch;
};

// An extraction file read while it is held: its header and more rows than a reader reads
// between two questions whether to stop (CancelCheck::Rows), then the hold, until the user
// has stopped the run's progress dialog. By then the reader has asked once, telling how
// far it is, and has rows read to be freed. (A reader waits for whole blocks of a pipe: a
// header alone told nothing until the hold ended.)
class HeldExtraction {
public:
    static const HeldExtraction& Get()
    {
        static const HeldExtraction held;
        return held;
    }
    // What the file holds when the user cancels.
    const std::string& Start() const { return m_start; }
    // The bytes read when the reader asked: the header and CancelCheck::Rows rows.
    uint64_t ToldBytes() const { return m_toldBytes; }
    // What the dialog of a reading says meanwhile: its message, then the bytes read (a
    // pipe has no size).
    wxString ReadingText(const wxString& message) const
    {
        return message + "\n" + ReadAmountText(m_toldBytes, 0);
    }

private:
    HeldExtraction() : m_start(std::string("\xEF\xBB\xBF") + ExtractHeader + "\r\n")
    {
        for (size_t i = 0; i < CancelCheck::Rows + 100; ++i) {
            Assignment row;
            row.access_id = static_cast<int>(i) + 1;
            row.mode = "T";
            row.freq_ass = 450e6;
            row.latitude = -33.45;
            row.longitude = 151.45;
            row.location = "Held Site";
            row.AppendCSVLine(m_start);
            m_start += "\r\n";
            if (i + 1 == CancelCheck::Rows)
                m_toldBytes = m_start.size();
        }
    }

    std::string m_start;
    uint64_t m_toldBytes = 0;
};

// For each way a user stops a progress dialog (DialogDriving::CancelWays): run starts a run
// that reads input, held (HeldExtraction) until the dialog that says "Reading the
// extraction file:", the path and the bytes read was stopped that way; then after checks
// what the window did. The rows read go to the release thread: freed where the reading
// stopped, those of a register-wide extraction held a cancel up for 1.3 to 1.8 s.
inline void CancelEachWayWhileReading(const wxString& input, const std::function<void()>& run,
                                      const std::function<void()>& after)
{
    for (const DialogDriving::CancelWay& way : DialogDriving::CancelWays()) {
        SCOPED_TRACE(way.name);
        {
            HeldInput held(input, HeldExtraction::Get().Start());
            DialogDriving::CancelPresser presser(
                HeldExtraction::Get().ReadingText("Reading the extraction file:\n" + input), way.act);
            held.ReleaseWhen([&presser] { return presser.Pressed(); });
            run();
            EXPECT_TRUE(presser.Pressed());
        }
        after();
    }
}

#endif
