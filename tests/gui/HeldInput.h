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

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/string.h>
#include <wx/timer.h>

#include <atomic>
#include <chrono>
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

// An extraction file that holds only its header while a run reads it, until the user has
// stopped the run's progress dialog.
inline const std::string& HeldExtractionStart()
{
    static const std::string header = std::string("\xEF\xBB\xBF") + ExtractHeader + "\r\n";
    return header;
}

// For each way a user stops a progress dialog (DialogDriving::CancelWays): run starts a run
// that reads input, held (HeldExtractionStart) until the dialog whose message starts with
// "Reading the extraction file:" and the path was stopped that way; then after checks what
// the window did.
inline void CancelEachWayWhileReading(const wxString& input, const std::function<void()>& run,
                                      const std::function<void()>& after)
{
    for (const DialogDriving::CancelWay& way : DialogDriving::CancelWays()) {
        SCOPED_TRACE(way.name);
        {
            HeldInput held(input, HeldExtractionStart());
            DialogDriving::CancelPresser presser("Reading the extraction file:\n" + input, way.act);
            held.ReleaseWhen([&presser] { return presser.Pressed(); });
            run();
            EXPECT_TRUE(presser.Pressed());
        }
        after();
    }
}

#endif
