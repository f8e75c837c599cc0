// A worker's own log: while it exists, every message raised on the thread that made it
// (wxLogError, wxLogWarning, wxLogMessage, ComLog::LogError, the file-error messages) is
// collected here instead of being shown, one line per message. Made first thing in a
// worker's Entry (see WorkerHost.h); the destructor restores the thread's previous log
// target. On the main thread (a test running a worker's body directly) it takes the
// place of the main log target in the same way.
//
// Status, debug and trace messages are not collected. A message holding line breaks is
// folded into one line (each run of line breaks becomes one blank, trailing breaks and
// blanks are dropped, a message left empty is not collected), so the host can split the
// report at line feeds.
//
// Thread safety: one thread only, the one that made it; make and destroy it on that thread.
#pragma once

#include <wx/string.h>

#include <memory>
#include <vector>

class wxLog;

class ThreadLogBuffer {
public:
    ThreadLogBuffer();
    ~ThreadLogBuffer();
    ThreadLogBuffer(const ThreadLogBuffer&) = delete;
    ThreadLogBuffer& operator=(const ThreadLogBuffer&) = delete;

    bool HasText() const;
    // The collected messages, oldest first.
    std::vector<wxString> Lines() const;
    // Hands over the collected messages, oldest first, and forgets them.
    std::vector<wxString> TakeLines();
    // The collected messages joined by "\n" (no line feed after the last).
    wxString Text() const;

    // The worker's final report: the summary alone when nothing was collected; otherwise
    // the summary (emptySummary when the summary is empty), "\n\n" and Text().
    wxString FinalReport(const wxString& summary, const wxString& emptySummary) const;
    // The same rule for any collected text (empty text: the summary alone).
    static wxString ComposeReport(const wxString& summary, const wxString& emptySummary, const wxString& collected);
    // The one-line form in which a message is collected.
    static wxString FoldMessage(const wxString& message);

private:
    class Target;

    std::unique_ptr<Target> m_target;
    wxLog* m_previous = nullptr;
    bool m_onMainThread = false;
};
