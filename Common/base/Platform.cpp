#include "base/Platform.h"

#include "base/AppIdentity.h"

#include <wx/confbase.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

#include <cstdio>
#include <mutex>

#ifdef _WIN32
#include <locale.h>
#include <wx/msw/regconf.h>
#include <wx/msw/wrapwin.h>
#include <versionhelpers.h>
#else
#include <clocale>
#include <locale.h>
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
    char buffer[256];
    va_list again;
    va_copy(again, args);
    locale_t previous = uselocale(CLocale());
    const int length = std::vsnprintf(buffer, sizeof buffer, format, args);
    if (length >= 0 && static_cast<size_t>(length) < sizeof buffer) {
        result.assign(buffer, static_cast<size_t>(length));
    } else if (length > 0) {
        result.resize(static_cast<size_t>(length));
        std::vsnprintf(&result[0], result.size() + 1, format, again);
    }
    uselocale(previous);
    va_end(again);
#endif
    return result;
}

} // namespace Platform
