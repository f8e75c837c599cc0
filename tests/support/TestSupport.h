// Shared test fixtures: temporary folders, file bytes, a capturing log target and, for the
// GUI suite, bounded waits that keep the event loop running.
#pragma once

#include <wx/log.h>
#include <wx/string.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace TestSupport {

// A fresh folder under the system temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const wxString& Path() const { return m_path; }
    // The full path of name inside the folder ('/'-separated sub-paths allowed).
    wxString File(const wxString& name) const;

private:
    wxString m_path;
};

std::string ReadBytes(const wxString& path);
// The path of a file under the source tree's tests/data folder ("conversions/x.kml"), as the
// test runner's HALVORIX_SOURCE_DIR locates it (the current folder without it).
wxString SourceDataFile(const wxString& relative);
void WriteBytes(const wxString& path, const std::string& bytes);
// A number as the C library writes the file's decimal numbers: "%6.<d>e" below 0.001 or
// above 1e7 in magnitude, else "%6.<d>f" with trailing zeros and point dropped; leading
// blanks dropped, 0 and "-0" written "0". An independent reference for the writers.
std::string PrintfDecimals(double value, int decimals);
// The UTF-8 text as UTF-16LE with its byte-order mark (characters of the basic plane).
std::string Utf16LE(const std::string& utf8);
bool Exists(const wxString& path);
// Writes a small file whose modification time is local noon of that day (month 1 to 12),
// so its date reads the same in every time zone.
void WriteDatedFile(const wxString& path, int year, int month, int day);
// Expects every fragment in text, each at or after where the one before it starts.
void ExpectInOrder(const wxString& text, const std::vector<wxString>& fragments);
// The UTF-8 messages with every "%s" replaced by path, as the log shows them.
std::vector<wxString> WithPath(const std::vector<std::string>& messages, const wxString& path);
// The names of the files directly in folder, sorted.
std::vector<wxString> FileNamesIn(const wxString& folder);
// The lines of the activity log, without their date and time and the CR that ends them;
// none when there is no log.
std::vector<std::string> ActivityLogLines();

// One message caught by CapturingLog.
struct LoggedMessage {
    wxLogLevel level;
    wxString text;
};

// Makes itself the active log target of the main thread (and of the calling thread when
// that is another) for its lifetime, collecting every message; restores the previous
// target afterwards. Messages logged by other threads reach it when the log is flushed.
class CapturingLog : public wxLog {
public:
    CapturingLog();
    ~CapturingLog() override;

    std::vector<LoggedMessage> Messages() const;
    std::vector<wxString> Errors() const;
    std::vector<wxString> Warnings() const;
    // Every message text joined by "\n" (for EXPECT_THAT with HasSubstr).
    wxString AllText() const;
    bool Contains(const wxString& fragment) const;
    void Clear();

protected:
    void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo& info) override;

private:
    mutable std::mutex m_lock;
    std::vector<LoggedMessage> m_messages;
    wxLog* m_previous = nullptr;
};

// Points the per-user data folder at a temporary folder for its lifetime.
class ScopedUserDataFolder {
public:
    ScopedUserDataFolder();
    ~ScopedUserDataFolder();
    const wxString& Path() const { return m_dir.Path(); }

private:
    TempDir m_dir;
    wxString m_previous;
};

// Points the user's documents folder at a folder "Docs" in a temporary folder for its
// lifetime, through the desktop's user-dirs file that the toolkit reads.
class ScopedDocumentsFolder {
public:
    ScopedDocumentsFolder();
    ~ScopedDocumentsFolder();
    wxString Documents() const { return m_dir.File("Docs"); }

private:
    TempDir m_dir;
    bool m_hadConfig = false;
    wxString m_previousConfig;
};

// Switches the C library's locale for its lifetime, when that locale is installed.
class ScopedLocale {
public:
    explicit ScopedLocale(const char* name);
    ~ScopedLocale();
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

    // False when the locale is not installed (the previous one then stays).
    bool Active() const { return m_active; }

private:
    std::string m_saved;
    bool m_active = false;
};

#ifndef _WIN32
// Limits the size of every file this process writes to bytes (RLIMIT_FSIZE) for its
// lifetime, with SIGXFSZ ignored: a write past the limit then fails as on a full disk
// (EFBIG) instead of ending the process. Restores the limit and the signal's handler.
class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(unsigned long long bytes);
    ~ScopedFileSizeLimit();
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

    // False when the system refused the limit (the test should be skipped).
    bool Active() const { return m_active; }

private:
    unsigned long long m_savedSoft = 0;
    unsigned long long m_savedHard = 0;
    void (*m_savedHandler)(int) = nullptr;
    bool m_active = false;
};

// True when path is a symbolic link (not followed), and then its text in target.
bool ReadLink(const wxString& path, wxString& target);
// The permission bits of the file (links followed); -1 when it cannot be read.
int PermissionBits(const wxString& path);
// For a child process of a test: gives up root's rights for those of an unprivileged user
// (user and group 65534, no other groups), so that permissions bind it. True at once for a
// process without them; false when the system refuses.
bool BecomeUnprivileged();

// For a test whose process must stay whole (a GUI test, which cannot fork): the process
// takes the rights of the same unprivileged user for the object's lifetime, so that
// permissions bind it, and root's come back at its end (the saved user and group stay
// root's meanwhile). Nothing changes for a process without root's rights. Folders the
// test uses must be open to others, as the system's temporary folder is.
class ScopedUnprivileged {
public:
    ScopedUnprivileged();
    ~ScopedUnprivileged();
    ScopedUnprivileged(const ScopedUnprivileged&) = delete;
    ScopedUnprivileged& operator=(const ScopedUnprivileged&) = delete;

    // False when the system refused (the test should be skipped).
    bool Active() const { return m_active; }

private:
    // Back to the ids and groups the process had, when they were given up.
    void Restore();

    // The process's own: real, effective and saved user and group, and its other groups.
    std::vector<unsigned> m_users;
    std::vector<unsigned> m_groupIds;
    std::vector<unsigned> m_otherGroups;
    bool m_dropped = false;
    bool m_active = false;
};
#endif

// The threads of this process (Linux); -1 where the system does not list them.
int ProcessThreads();
// Whether the process is back to at most threads threads within a few seconds: a thread
// joined leaves the system's list a moment after the join returns.
bool ThreadsBackTo(int threads);

// GUI suite: runs the event loop (pending events, idle handlers) until the condition
// holds or the time runs out; returns the condition's last value.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 10000);
// GUI suite: runs the event loop for about this long.
void PumpEvents(int milliseconds = 50);

} // namespace TestSupport
