#include "base/Platform.h"

#include "base/AppIdentity.h"

#include <wx/confbase.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/stdpaths.h>
#include <wx/thread.h>
#include <wx/utils.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#ifdef _WIN32
#include <io.h>
#include <locale.h>
#include <wx/msw/regconf.h>
#include <wx/msw/wrapwin.h>
#include <versionhelpers.h>
#else
#include <clocale>
#include <fcntl.h>
#include <locale.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

std::mutex& OverrideLock()
{
    static std::mutex lock;
    return lock;
}

wxString& ProgramFolderOverride()
{
    static wxString folder;
    return folder;
}

wxString& UserDataFolderOverride()
{
    static wxString folder;
    return folder;
}

wxString StripTrailingSeparator(const wxString& folder)
{
    wxString result = folder;
    while (result.length() > 1 && wxFileName::IsPathSeparator(result.Last()))
        result.RemoveLast();
    return result;
}

#ifdef _WIN32
// The C library's number for a system error of the file calls, which report their causes
// as errno values.
int ErrnoOf(DWORD error)
{
    switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_WRITE_PROTECT:
        return EROFS;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return ENOENT;
    default:
        // ERROR_ACCESS_DENIED, and ERROR_SHARING_VIOLATION or ERROR_LOCK_VIOLATION of a
        // target another program holds open: the caller tells the file from the folder.
        return EACCES;
    }
}

_locale_t CLocale()
{
    static _locale_t locale = _create_locale(LC_ALL, "C");
    return locale;
}
#else
locale_t CLocale()
{
    static locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}
#endif

} // namespace

namespace Platform {

wxString GetProgramFolder()
{
    {
        std::lock_guard<std::mutex> guard(OverrideLock());
        if (!ProgramFolderOverride().empty())
            return ProgramFolderOverride();
    }
    wxFileName exe(wxStandardPaths::Get().GetExecutablePath());
    return StripTrailingSeparator(exe.GetPath());
}

void SetProgramFolder(const wxString& folder)
{
    std::lock_guard<std::mutex> guard(OverrideLock());
    ProgramFolderOverride() = StripTrailingSeparator(folder);
}

wxString GetUserDataFolder()
{
    {
        std::lock_guard<std::mutex> guard(OverrideLock());
        if (!UserDataFolderOverride().empty())
            return UserDataFolderOverride();
    }
#ifdef _WIN32
    wxString base = wxStandardPaths::Get().GetUserConfigDir();
#else
    wxString base;
    if (!wxGetEnv("XDG_DATA_HOME", &base) || !wxIsAbsolutePath(base))
        base = wxFileName::GetHomeDir() + "/.local/share";
#endif
    return StripTrailingSeparator(base) + wxFileName::GetPathSeparator() + AppIdentity::AppName;
}

void SetUserDataFolder(const wxString& folder)
{
    std::lock_guard<std::mutex> guard(OverrideLock());
    UserDataFolderOverride() = StripTrailingSeparator(folder);
}

bool MakeFolderWithParents(const wxString& folder)
{
    if (folder.empty())
        return false;
    if (wxFileName::DirExists(folder))
        return true;
    // Another thread may create it between the test and the call; the final test decides.
    // The caller reports a failure in its own words.
    wxLogNull quiet;
    wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    return wxFileName::DirExists(folder);
}

std::unique_ptr<wxConfigBase> OpenOlderVersionStore()
{
#ifdef _WIN32
    // The global style adds the local machine's key as the fallback for reading.
    auto store = std::make_unique<wxRegConfig>(AppIdentity::AppName, AppIdentity::VendorName, wxEmptyString,
                                               wxEmptyString, wxCONFIG_USE_GLOBAL_FILE);
    store->SetExpandEnvVars(false);
    return store;
#else
    return nullptr;
#endif
}

wxString PlatformName()
{
#if defined(_WIN32)
    return "Windows";
#elif defined(__APPLE__)
    return "macOS";
#else
    return "Linux";
#endif
}

namespace {

// The entry of folder named name without regard to case, among the files (wxDIR_FILES) or
// the folders (wxDIR_DIRS) as kind says.
wxString FindEntryNoCase(const wxString& folder, const wxString& name, int kind)
{
    if (folder.empty() || name.empty())
        return wxString();
    const wxString exact = wxFileName(folder, name).GetFullPath();
    if (kind == wxDIR_FILES ? wxFileName::FileExists(exact) : wxFileName::DirExists(exact))
        return exact;
    wxDir dir(folder);
    if (!dir.IsOpened())
        return wxString();
    const wxString wanted = name.Lower();
    wxString entry;
    for (bool more = dir.GetFirst(&entry, wxEmptyString, kind | wxDIR_HIDDEN); more; more = dir.GetNext(&entry)) {
        if (entry.Lower() == wanted)
            return wxFileName(folder, entry).GetFullPath();
    }
    return wxString();
}

} // namespace

wxString FindFileNoCase(const wxString& folder, const wxString& name)
{
    return FindEntryNoCase(folder, name, wxDIR_FILES);
}

wxString FindFolderNoCase(const wxString& folder, const wxString& name)
{
    return FindEntryNoCase(folder, name, wxDIR_DIRS);
}

bool IsWindows8OrLater()
{
#ifdef _WIN32
    return IsWindows8OrGreater();
#else
    return false;
#endif
}

bool SeekFile(std::FILE* file, uint64_t offset)
{
#ifdef _WIN32
    return _fseeki64(file, static_cast<__int64>(offset), SEEK_SET) == 0;
#else
    return fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
#endif
}

wxString ResolveLinks(const wxString& path)
{
#ifdef _WIN32
    return path;
#else
    // The system's own limit on the links of one path.
    const int MaxHops = 40;
    std::string current(path.fn_str());
    for (int hop = 0; hop <= MaxHops; ++hop) {
        struct stat info;
        if (lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return wxString(current.c_str(), *wxConvFileName);
        std::vector<char> target(static_cast<size_t>(info.st_size > 0 ? info.st_size : 255) + 1);
        ssize_t length = 0;
        // The link may change between lstat and readlink: read until the whole text fits.
        while ((length = readlink(current.c_str(), target.data(), target.size())) >= 0 &&
               static_cast<size_t>(length) >= target.size())
            target.resize(2 * target.size());
        if (length < 0)
            return wxString();
        std::string next(target.data(), static_cast<size_t>(length));
        if (next.empty()) {
            errno = ENOENT;
            return wxString();
        }
        if (next[0] != '/') {
            const size_t slash = current.rfind('/');
            next = (slash == std::string::npos ? std::string() : current.substr(0, slash + 1)) + next;
        }
        current = next;
    }
    errno = ELOOP;
    return wxString();
#endif
}

NativePath NativePathOf(const wxString& path)
{
#ifdef _WIN32
    return NativePath(path.wc_str());
#else
    const wxScopedCharBuffer bytes = path.fn_str();
    return NativePath(bytes.data(), bytes.length());
#endif
}

std::FILE* CreateFileLike(const NativePath& path, const wxString& model)
{
#ifdef _WIN32
    std::FILE* file = _wfopen(path.c_str(), L"wbx");
    if (!file)
        return nullptr;
    const DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;
    const DWORD source = model.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(model.wc_str());
    if (source == INVALID_FILE_ATTRIBUTES || (source & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return file;
    const DWORD own = GetFileAttributesW(path.c_str());
    const DWORD wanted = (own & ~kept) | (source & kept);
    if (own != INVALID_FILE_ATTRIBUTES &&
        (wanted == own || SetFileAttributesW(path.c_str(), wanted != 0 ? wanted : FILE_ATTRIBUTE_NORMAL) != 0))
        return file;
    const int error = ErrnoOf(GetLastError());
    std::fclose(file);
    _wremove(path.c_str());
    errno = error;
    return nullptr;
#else
    struct stat info;
    const bool like = !model.empty() && stat(model.fn_str(), &info) == 0 && S_ISREG(info.st_mode);
    // The model's bits from the start, so its content is never more readable than the model
    // while it is written, nor in the leftover of a killed run.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, like ? info.st_mode & 0777 : 0666);
    if (fd < 0)
        return nullptr;
    bool ok = true;
    if (like) {
        mode_t mode = info.st_mode & 07777;
        // Root may give the owner and the group, a member of the model's group that group.
        // Where the group stays the writer's own, its members are among the model's others:
        // the group gets the rights both the model's group and its others have (0666 stays
        // 0666, 0640 becomes 0600). Before the mode: a change of owner clears the set-user
        // and set-group bits.
        if (fchown(fd, info.st_uid, info.st_gid) != 0 && fchown(fd, static_cast<uid_t>(-1), info.st_gid) != 0) {
            const mode_t othersAsGroup = (mode & S_IRWXO) << 3;
            mode = (mode & ~static_cast<mode_t>(S_IRWXG | S_ISGID)) | (mode & othersAsGroup);
        }
        // The umask may have taken bits the model has.
        ok = fchmod(fd, mode) == 0;
    }
    std::FILE* file = ok ? fdopen(fd, "wb") : nullptr;
    if (file)
        return file;
    const int error = errno;
    close(fd);
    unlink(path.c_str());
    errno = error;
    return nullptr;
#endif
}

bool RemoveFile(const NativePath& path) noexcept
{
#ifdef _WIN32
    return _wremove(path.c_str()) == 0;
#else
    return unlink(path.c_str()) == 0;
#endif
}

int WriteAccessError(const wxString& path)
{
    errno = 0;
#ifdef _WIN32
    if (_waccess(path.wc_str(), 2) == 0)
        return 0;
#else
    if (access(path.fn_str(), W_OK) == 0)
        return 0;
#endif
    return errno != 0 ? errno : EACCES;
}

size_t MaxPathLength()
{
#ifdef _WIN32
    return MAX_PATH - 1;
#else
    return 0;
#endif
}

bool FileCanRefuseRename()
{
#ifdef _WIN32
    return true;
#else
    return false;
#endif
}

bool SyncFile(std::FILE* file)
{
    if (std::fflush(file) != 0)
        return false;
#ifdef _WIN32
    return _commit(_fileno(file)) == 0;
#else
    return fsync(fileno(file)) == 0;
#endif
}

bool RenameReplacing(const wxString& from, const wxString& to)
{
#ifdef _WIN32
    if (MoveFileExW(from.wc_str(), to.wc_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0)
        return true;
    errno = ErrnoOf(GetLastError());
    return false;
#else
    return std::rename(from.fn_str(), to.fn_str()) == 0;
#endif
}

int OpenFolder(const wxString& folder)
{
#ifdef _WIN32
    (void)folder;
    return -1;
#else
    return open(folder.fn_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
#endif
}

bool SyncFolder(int folder)
{
#ifdef _WIN32
    (void)folder;
    return true;
#else
    if (folder < 0)
        return true;
    // EINVAL: a file system that cannot sync a folder.
    return fsync(folder) == 0 || errno == EINVAL || errno == ENOTSUP;
#endif
}

void CloseFolder(int folder)
{
#ifdef _WIN32
    (void)folder;
#else
    if (folder >= 0) {
        const int error = errno;
        close(folder);
        errno = error;
    }
#endif
}

int UsableProcessors()
{
#if defined(_WIN32)
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    // Both masks are 0 for a process with threads in several processor groups.
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) != 0 && process != 0) {
        int count = 0;
        for (; process != 0; process &= process - 1)
            ++count;
        return count;
    }
#elif defined(__linux__)
    // A fixed set holds 1024 processors; the call refuses one smaller than the kernel's
    // mask (EINVAL), so a larger machine is asked again with a larger set.
    for (int size = CPU_SETSIZE; size <= 64 * CPU_SETSIZE; size *= 2) {
        cpu_set_t* set = CPU_ALLOC(size);
        if (!set)
            break;
        const size_t bytes = CPU_ALLOC_SIZE(size);
        CPU_ZERO_S(bytes, set);
        const bool read = sched_getaffinity(0, bytes, set) == 0;
        const int count = read ? CPU_COUNT_S(bytes, set) : 0;
        const bool tooSmall = !read && errno == EINVAL;
        CPU_FREE(set);
        if (count > 0)
            return count;
        if (!tooSmall)
            break;
    }
#endif
    // The system may not know its processors (-1).
    return std::max(1, wxThread::GetCPUCount());
}

std::string VFormatC(const char* format, va_list args)
{
    std::string result;
#ifdef _WIN32
    va_list measure;
    va_copy(measure, args);
    const int length = _vscprintf_l(format, CLocale(), measure);
    va_end(measure);
    if (length > 0) {
        result.resize(static_cast<size_t>(length));
        _vsnprintf_l(&result[0], result.size() + 1, format, CLocale(), args);
    }
#else
    // The thread is in the C locale only while it formats, never while the text is
    // allocated: memory refused there left the thread in the C locale for good, and its
    // conversions of file names no longer followed the user's encoding.
    const auto inCLocale = [format](char* out, size_t size, va_list values) {
        const locale_t previous = uselocale(CLocale());
        const int length = std::vsnprintf(out, size, format, values);
        uselocale(previous);
        return length;
    };
    char buffer[256];
    va_list again;
    va_copy(again, args);
    const int length = inCLocale(buffer, sizeof buffer, args);
    try {
        if (length >= 0 && static_cast<size_t>(length) < sizeof buffer) {
            result.assign(buffer, static_cast<size_t>(length));
        } else if (length > 0) {
            result.resize(static_cast<size_t>(length));
            inCLocale(&result[0], result.size() + 1, again);
        }
    } catch (...) {
        va_end(again);
        throw;
    }
    va_end(again);
#endif
    return result;
}

void ReturnFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace Platform
