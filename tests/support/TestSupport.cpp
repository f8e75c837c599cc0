/*
 * Test helpers built on wxWidgets, the C library and POSIX calls: throwaway temporary folders, raw
 * byte file I/O, a printf-style number reference and a wxLog target that collects messages under a
 * mutex. The Scoped classes each save a piece of process-wide state in their constructor, namely
 * the data folder, the locale, XDG_CONFIG_HOME, the file size limit with its SIGXFSZ handler, or
 * the user and group ids. Each puts that state back in its destructor, so nested objects unwind in
 * reverse order. WaitFor repeatedly calls PumpEvents, which drives the wx event loop between
 * checks.
 */
#include "TestSupport.h"

#include "base/ComLog.h"
#include "base/NumberText.h"
#include "base/Platform.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/datetime.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <csignal>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace TestSupport {

TempDir::TempDir()
{
    // The counter is shared by every TempDir in the process, and together with the process id it
    // gives each folder its own name. The loop tries the next number until a folder that did not
    // exist is created.
    static std::atomic<int> counter{0};
    const wxString base = wxFileName::GetTempDir();
    for (;;) {
        // For example, process 1234 with counter 0 gives "<temp>/halvorix-test-1234-0".
        m_path = wxString::Format("%s/halvorix-test-%lu-%d", base, wxGetProcessId(), counter++);
        if (!wxFileName::DirExists(m_path) && wxFileName::Mkdir(m_path, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL))
            break;
    }
}

TempDir::~TempDir()
{
    // Removing recursively also deletes whatever the test wrote inside the folder.
    wxFileName::Rmdir(m_path, wxPATH_RMDIR_RECURSIVE);
}

wxString TempDir::File(const wxString& name) const
{
    // Only joins the text; the file and any sub-folders are not created.
    return m_path + "/" + name;
}

std::string ReadBytes(const wxString& path)
{
    // Binary mode keeps CR LF pairs as they are; a file that cannot be opened yields an empty
    // string.
    std::ifstream in(path.fn_str(), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

wxString SourceDataFile(const wxString& relative)
{
    // Without the variable the path is relative to the current working folder.
    const char* root = std::getenv("HALVORIX_SOURCE_DIR");
    return wxString::FromUTF8(root ? root : ".") + "/tests/data/" + relative;
}

void WriteBytes(const wxString& path, const std::string& bytes)
{
    // Truncation replaces any earlier content completely.
    std::ofstream out(path.fn_str(), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string PrintfDecimals(double value, int decimals)
{
    // Also catches -0.0, which compares equal to 0.0.
    if (value == 0.0)
        return "0";
    const double magnitude = std::fabs(value);
    // With printf formats, 1.5 at 3 decimals gives " 1.500", which becomes "1.5" below; 0.0005 at
    // 2 decimals gives "5.00e-04" and is kept as is.
    std::string text = CFormatUTF8(magnitude < 0.001 || magnitude > 10000000.0 ? "%6.*e" : "%6.*f", decimals, value);
    text.erase(0, text.find_first_not_of(' '));
    // Trimming only runs when a point is present, so "100" from 0 decimals is not cut down to "1",
    // and exponent forms keep their digits.
    if (text.find('.') != std::string::npos && text.find('e') == std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.')
            text.pop_back();
    }
    // For example, -0.004 at 2 decimals becomes "-0.00", then "-0." and then "-0", which is
    // written "0".
    return text == "-0" ? "0" : text;
}

std::string Utf16LE(const std::string& utf8)
{
    // The FF FE byte-order mark marks little-endian order.
    std::string out = "\xFF\xFE";
    for (const wxUniChar c : wxString::FromUTF8(utf8.data(), utf8.size())) {
        const unsigned int code = c.GetValue();
        // Low byte first: é (U+00E9) gives E9 00. Only bits 0 to 15 are written, so only
        // basic-plane characters come out right.
        out += static_cast<char>(code & 0xFF);
        out += static_cast<char>(code >> 8);
    }
    return out;
}

bool Exists(const wxString& path)
{
    return wxFileName::FileExists(path);
}

void WriteDatedFile(const wxString& path, int year, int month, int day)
{
    WriteBytes(path, "x\r\n");
    // wxDateTime months count from zero, hence month - 1; the hour is 12 local time.
    const wxDateTime noon(static_cast<wxDateTime::wxDateTime_t>(day), static_cast<wxDateTime::Month>(month - 1), year, 12);
    // Access and modification times are both set; nullptr leaves the creation time untouched. A
    // failure is reported without stopping the test.
    if (!wxFileName(path).SetTimes(&noon, &noon, nullptr))
        ADD_FAILURE() << "cannot date " << path;
}

void ExpectInOrder(const wxString& text, const std::vector<wxString>& fragments)
{
    // The search resumes where the last match starts, not where it ends, so overlapping or
    // repeated fragments at the same place pass.
    size_t at = 0;
    for (const wxString& fragment : fragments) {
        SCOPED_TRACE(fragment);
        const size_t found = text.find(fragment, at);
        // ASSERT_NE returns only from this helper; the calling test goes on.
        ASSERT_NE(found, wxString::npos);
        at = found;
    }
}

std::vector<wxString> FileNamesIn(const wxString& folder)
{
    wxArrayString found;
    // wxDIR_FILES lists plain files without descending into sub-folders; the sort makes the order
    // independent of the file system.
    wxDir::GetAllFiles(folder, &found, wxEmptyString, wxDIR_FILES);
    std::vector<wxString> names;
    for (const wxString& path : found)
        names.push_back(wxFileName(path).GetFullName());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> ActivityLogLines()
{
    const wxString path = ComLog().GetFullPath();
    std::vector<std::string> lines;
    if (!wxFileExists(path))
        return lines;
    std::istringstream log(ReadBytes(path));
    // getline splits on LF, so each line still ends in its CR; the 20-character date prefix and
    // that CR are cut off.
    for (std::string line; std::getline(log, line);) {
        // "YYYY-MM-DD,HH:MM:SS," before the message, "\r" after it.
        lines.push_back(line.substr(20, line.size() - 21));
    }
    return lines;
}

CapturingLog::CapturingLog()
{
    // The previous target is kept so the destructor can reinstate it.
    m_previous = wxLog::SetActiveTarget(this);
    // On a worker thread the thread-specific target catches that thread's messages directly.
    if (!wxThread::IsMain())
        wxLog::SetThreadActiveTarget(this);
}

CapturingLog::~CapturingLog()
{
    // Flushing first delivers messages other threads have buffered while this is still the active
    // target.
    wxLog::FlushActive();
    // The thread target is cleared so no pointer to this destroyed object remains.
    if (!wxThread::IsMain())
        wxLog::SetThreadActiveTarget(nullptr);
    wxLog::SetActiveTarget(m_previous);
}

void CapturingLog::DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo&)
{
    // Records can arrive from a worker thread and from a flush on the main thread.
    std::lock_guard<std::mutex> guard(m_lock);
    m_messages.push_back({level, msg});
}

std::vector<LoggedMessage> CapturingLog::Messages() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Returns a copy, so callers read it without holding the lock.
    return m_messages;
}

std::vector<wxString> CapturingLog::Errors() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    std::vector<wxString> errors;
    for (const LoggedMessage& message : m_messages) {
        // Fatal errors are counted as errors too.
        if (message.level == wxLOG_Error || message.level == wxLOG_FatalError)
            errors.push_back(message.text);
    }
    return errors;
}

std::vector<wxString> WithPath(const std::vector<std::string>& messages, const wxString& path)
{
    std::vector<wxString> texts;
    for (const std::string& message : messages) {
        wxString text = wxString::FromUTF8(message);
        // Replace changes every occurrence, not just the first.
        text.Replace("%s", path);
        texts.push_back(text);
    }
    return texts;
}

std::vector<wxString> CapturingLog::Warnings() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    std::vector<wxString> warnings;
    for (const LoggedMessage& message : m_messages) {
        if (message.level == wxLOG_Warning)
            warnings.push_back(message.text);
    }
    return warnings;
}

wxString CapturingLog::AllText() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    wxString text;
    for (const LoggedMessage& message : m_messages) {
        if (!text.empty())
            text += "\n";
        text += message.text;
    }
    return text;
}

bool CapturingLog::Contains(const wxString& fragment) const
{
    // AllText takes the lock itself, so none is held here; the mutex is not recursive. A fragment
    // may span a "\n" between messages.
    return AllText().Contains(fragment);
}

void CapturingLog::Clear()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_messages.clear();
}

ScopedUserDataFolder::ScopedUserDataFolder()
{
    // m_dir is constructed before this body runs, so its folder already exists; the "Halvorix"
    // sub-folder is not created here.
    m_previous = Platform::GetUserDataFolder();
    Platform::SetUserDataFolder(m_dir.Path() + "/Halvorix");
}

ScopedUserDataFolder::~ScopedUserDataFolder()
{
    Platform::SetUserDataFolder(m_previous);
}

ScopedLocale::ScopedLocale(const char* name)
{
    // The returned name is copied because the next setlocale call may overwrite it.
    const char* previous = std::setlocale(LC_ALL, nullptr);
    m_saved = previous ? previous : "C";
    // On failure setlocale leaves the current locale unchanged and returns null.
    m_active = std::setlocale(LC_ALL, name) != nullptr;
}

ScopedLocale::~ScopedLocale()
{
    std::setlocale(LC_ALL, m_saved.c_str());
}

ScopedDocumentsFolder::ScopedDocumentsFolder()
{
    // Remembers whether the variable was set at all, so the destructor can tell unset apart from
    // empty.
    m_hadConfig = wxGetEnv("XDG_CONFIG_HOME", &m_previousConfig);
    // user-dirs.dirs goes into m_dir, which then becomes XDG_CONFIG_HOME; TempDir later removes
    // both.
    wxFileName::Mkdir(Documents(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    WriteBytes(m_dir.File("user-dirs.dirs"), "XDG_DOCUMENTS_DIR=\"" + std::string(Documents().utf8_str()) + "\"\n");
    wxSetEnv("XDG_CONFIG_HOME", m_dir.Path());
}

ScopedDocumentsFolder::~ScopedDocumentsFolder()
{
    if (m_hadConfig)
        wxSetEnv("XDG_CONFIG_HOME", m_previousConfig);
    else
        wxUnsetEnv("XDG_CONFIG_HOME");
}

#ifndef _WIN32
ScopedFileSizeLimit::ScopedFileSizeLimit(unsigned long long bytes)
{
    struct rlimit limit;
    // If the limit cannot be read, nothing changes and Active() stays false.
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0)
        return;
    m_savedSoft = limit.rlim_cur;
    m_savedHard = limit.rlim_max;
    // The signal is ignored before the limit is lowered, so a write past it can never end the
    // process.
    m_savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit changes; a value above the hard limit makes setrlimit fail, and the
    // handler goes back.
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    m_active = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    if (!m_active)
        std::signal(SIGXFSZ, m_savedHandler);
}

ScopedFileSizeLimit::~ScopedFileSizeLimit()
{
    if (!m_active)
        return;
    struct rlimit limit;
    limit.rlim_cur = static_cast<rlim_t>(m_savedSoft);
    limit.rlim_max = static_cast<rlim_t>(m_savedHard);
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
        ADD_FAILURE() << "the file size limit could not be restored";
    // The handler is restored only after the limit is back.
    std::signal(SIGXFSZ, m_savedHandler);
}

bool ReadLink(const wxString& path, wxString& target)
{
    std::vector<char> text(4096);
    // readlink does not null-terminate, so the string is built from the returned length; non-links
    // and missing paths return -1.
    const ssize_t length = readlink(path.fn_str(), text.data(), text.size());
    if (length < 0)
        return false;
    target = wxString(std::string(text.data(), static_cast<size_t>(length)).c_str(), *wxConvFileName);
    return true;
}

int PermissionBits(const wxString& path)
{
    struct stat info;
    // 07777 keeps the permission, setuid, setgid and sticky bits; a regular file with mode 0100644
    // gives 0644.
    return stat(path.fn_str(), &info) == 0 ? static_cast<int>(info.st_mode & 07777) : -1;
}

bool BecomeUnprivileged()
{
    if (geteuid() != 0)
        return true;
    // The number of the system's "nobody", who owns no file of the test.
    const uid_t nobody = 65534;
    // setgroups and setgid need root's rights, so they come before setuid, which as root changes
    // the saved id too and cannot be undone.
    return setgroups(0, nullptr) == 0 && setgid(nobody) == 0 && setuid(nobody) == 0;
}

ScopedUnprivileged::ScopedUnprivileged()
{
    if (geteuid() != 0) {
        m_active = true;
        return;
    }
    // A size of 0 makes getgroups return only the count.
    const int count = getgroups(0, nullptr);
    std::vector<gid_t> groups(static_cast<size_t>(std::max(count, 0)));
    uid_t user[3];
    gid_t group[3];
    if (count < 0 || getgroups(count, groups.data()) != count || getresuid(&user[0], &user[1], &user[2]) != 0 ||
        getresgid(&group[0], &group[1], &group[2]) != 0)
        return;
    m_otherGroups.assign(groups.begin(), groups.end());
    m_users.assign(std::begin(user), std::end(user));
    m_groupIds.assign(std::begin(group), std::end(group));
    // Set before any id changes, so Restore also undoes a partial drop.
    m_dropped = true;
    const uid_t nobody = 65534;
    // The saved ids stay root's: the rights can be taken back.
    m_active = setgroups(0, nullptr) == 0 && setresgid(nobody, nobody, 0) == 0 && setresuid(nobody, nobody, 0) == 0;
    // On refusal the ids come back at once and Active() stays false.
    if (!m_active)
        Restore();
}

ScopedUnprivileged::~ScopedUnprivileged()
{
    Restore();
}

void ScopedUnprivileged::Restore()
{
    // The flag makes Restore run at most once, even after the constructor's own call.
    if (!m_dropped)
        return;
    m_dropped = false;
    const std::vector<gid_t> groups(m_otherGroups.begin(), m_otherGroups.end());
    // The user first: root's rights are needed to set the groups.
    const bool restored = setresuid(m_users[0], m_users[1], m_users[2]) == 0 &&
                          setresgid(m_groupIds[0], m_groupIds[1], m_groupIds[2]) == 0 &&
                          setgroups(groups.size(), groups.data()) == 0;
    // Non-fatal, so the test and the destructor go on.
    EXPECT_TRUE(restored) << "root's rights did not come back";
}
#endif

bool WaitFor(const std::function<bool()>& condition, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition()) {
        // Checked once more at the deadline so a change at the last moment still counts; with a
        // timeout of 0 no events are pumped.
        if (std::chrono::steady_clock::now() >= deadline)
            return condition();
        PumpEvents(5);
    }
    return true;
}

void PumpEvents(int milliseconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    // The do-while makes at least one pass even for 0 ms.
    do {
        // Without an application object the loop only sleeps.
        if (wxTheApp) {
            wxTheApp->ProcessPendingEvents();
            wxYield();
            // At most 10 idle rounds per pass, so a handler that keeps asking for more idle time
            // cannot hold the loop.
            for (int i = 0; i < 10 && wxTheApp->ProcessIdle(); ++i) {
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while (std::chrono::steady_clock::now() < deadline);
}

int ProcessThreads()
{
#if defined(__linux__)
    int count = 0;
    // Each entry in /proc/self/task is one thread.
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        static_cast<void>(entry);
        ++count;
    }
    return count;
#else
    return -1;
#endif
}

bool ThreadsBackTo(int threads)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Off Linux the count is -1, so any target of -1 or more is met at once.
    while (ProcessThreads() > threads) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace TestSupport
