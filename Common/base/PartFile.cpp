#include "base/PartFile.h"

#include "base/Platform.h"

#include <wx/crt.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <system_error>

namespace {

// A folder opened for its sync, closed however the commit ends.
struct FolderForSync {
    explicit FolderForSync(int folder) : handle(folder) {}
    ~FolderForSync() { Platform::CloseFolder(handle); }
    FolderForSync(const FolderForSync&) = delete;
    FolderForSync& operator=(const FolderForSync&) = delete;
    const int handle;
};

// The folder of file, in full: a relative file's lies in the working folder.
wxString FolderOf(const wxString& file)
{
    wxFileName name(file);
    name.MakeAbsolute();
    const wxString folder = name.GetPath(wxPATH_GET_VOLUME);
    return folder.empty() ? wxString(wxFileName::GetPathSeparator()) : folder;
}

} // namespace

PartFile::~PartFile()
{
    CloseUnfinished();
    if (!m_nativeName.empty())
        Platform::RemoveFile(m_nativeName);
}

bool PartFile::Open(const wxString& target)
{
    Discard();
    m_inPlace = false;
    m_finished = false;
    m_finishedOk = false;
    m_error = 0;
    m_errorInFolder = false;
    m_target = Platform::ResolveLinks(target);
    const int linkError = errno;
    m_keptLine = KeptLineFor(m_target);
    m_replacing = !m_target.empty() && wxFileName::FileExists(m_target);
    if (m_target.empty()) {
        Failed(linkError, false);
        return false;
    }
    if (wxFileName::Exists(m_target) && !wxFileName::FileExists(m_target)) {
        errno = 0;
        m_file = wxFopen(m_target, "wb");
        m_inPlace = m_file != nullptr;
        if (!m_file)
            Failed(errno, false);
        return IsOpen();
    }
    if (!CreatePart())
        return false;
    // A file the user may not write is refused, as opening it in place would be. Tested
    // once the part file is made: a folder that refuses it says why first.
    if (wxFileName::FileExists(m_target) && !wxFileName::IsFileWritable(m_target)) {
        Discard();
        Failed(EACCES, false);
        return false;
    }
    return true;
}

bool PartFile::CreatePart()
{
    const wxString fullName = wxFileName(m_target).GetFullName();
    const wxString folderPart = m_target.Left(m_target.length() - fullName.length());
    const wxString extension = wxFileName(m_target).GetExt();
    wxFileName absolute(m_target);
    absolute.MakeAbsolute();
    const wxString fullTarget = absolute.GetFullPath();
    // Characters taken off the end of the name, for a part name the system finds too long:
    // never fewer for a longer suffix.
    size_t cut = 0;
    // Leftovers of killed runs take numbers; the count goes on past any number of them.
    for (unsigned long number = 0;; ++number) {
        const wxString suffix = number == 0 ? wxString("part") : "part" + std::to_string(number);
        // "x.part" saved over would have a part file of its own extension.
        if (suffix.IsSameAs(extension, false))
            continue;
        // Where the system limits the whole path (Windows), a long path gives no
        // ENAMETOOLONG to wait for: the name is cut to the limit beforehand, keeping a
        // character of it whatever the folder's length.
        const size_t over = CharactersOverLimit(fullTarget + "." + suffix, Platform::MaxPathLength());
        if (over > cut && !fullName.empty())
            cut = std::min(over, fullName.length() - 1);
        int error = 0;
        for (;;) {
            const size_t kept = WholeCharacters(fullName, fullName.length() - cut);
            wxString name = folderPart + fullName.Left(kept) + "." + suffix;
            Platform::NativePath nativeName = Platform::NativePathOf(name);
            errno = 0;
            m_file = Platform::CreateFileLike(nativeName, m_target);
            if (m_file) {
                // Taken without a copy: memory that ran out here would leave a file nobody
                // removes.
                m_name.swap(name);
                m_nativeName.swap(nativeName);
                return true;
            }
            error = errno;
            // Each character is a byte at least: a name the suffix made too long fits once
            // as many characters are gone as the suffix has, else the folder is too long.
            if (error != ENAMETOOLONG || cut >= suffix.length() + 1 || cut + 1 >= fullName.length())
                break;
            ++cut;
        }
        if (error != EEXIST) {
            Failed(error, CauseLiesInFolder(error, false, Platform::FileCanRefuseRename()));
            return false;
        }
    }
}

void PartFile::WriteFailed(int error)
{
    Failed(error, false);
}

void PartFile::Failed(int error, bool inFolder)
{
    if (m_error != 0)
        return;
    m_error = error;
    m_errorInFolder = inFolder;
}

bool PartFile::Finish()
{
    if (m_finished || !m_file)
        return m_finishedOk;
    // A pipe or a device has no disk to sync to.
    errno = 0;
    bool ok = m_inPlace ? std::fflush(m_file) == 0 : Platform::SyncFile(m_file);
    if (!ok)
        Failed(errno, false);
    ok = std::ferror(m_file) == 0 && ok;
    errno = 0;
    if (std::fclose(m_file) != 0) {
        Failed(errno, false);
        ok = false;
    }
    m_file = nullptr;
    m_finished = true;
    m_finishedOk = ok;
    return ok;
}

bool PartFile::Commit()
{
    bool ok = Finish();
    if (m_name.empty())
        return ok && m_inPlace;
    // Opened before the rename: memory that runs out once the file has the name would
    // report a failed save that stood.
    const FolderForSync folder(ok ? Platform::OpenFolder(FolderOf(m_target)) : -1);
    if (ok) {
        errno = 0;
        ok = Platform::RenameReplacing(m_name, m_target);
        if (!ok) {
            const int error = errno;
            Failed(error, CauseLiesInFolder(error, m_replacing, Platform::FileCanRefuseRename()));
        }
    }
    if (!ok) {
        // The caller reports the failed write, naming the target.
        Platform::RemoveFile(m_nativeName);
    } else if (!Platform::SyncFolder(folder.handle)) {
        Failed(errno, false);
        // The new file has the name: no earlier file was kept, and none is missing.
        m_keptLine.clear();
        ok = false;
    }
    ForgetName();
    return ok;
}

bool PartFile::Discard()
{
    CloseUnfinished();
    if (m_nativeName.empty())
        return true;
    errno = 0;
    const bool removed = Platform::RemoveFile(m_nativeName) || errno == ENOENT;
    // Reported before the name is let go: memory that runs out for the report leaves the
    // removal to the destructor.
    if (!removed)
        wxLogSysError(errno, "File '%s' couldn't be removed", m_name);
    ForgetName();
    return removed;
}

void PartFile::CloseUnfinished()
{
    if (m_file) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    m_finished = true;
    m_finishedOk = false;
}

void PartFile::ForgetName()
{
    m_name.clear();
    m_nativeName.clear();
}

wxString PartFile::ReportLines() const
{
    return CauseLine(m_error, m_errorInFolder ? FolderOf(m_target) : wxString()) + m_keptLine;
}

wxString PartFile::KeptLine(const wxString& target)
{
    return KeptLineFor(Platform::ResolveLinks(target));
}

wxString PartFile::KeptLineFor(const wxString& file)
{
    // file is resolved: the toolkit's test for anything at all does not follow a link.
    if (wxFileName::FileExists(file))
        return "\nThe earlier file was left as it was.";
    if (!file.empty() && wxFileName::Exists(file))
        return wxString();
    return "\nNo file was written.";
}

bool PartFile::CauseLiesInFolder(int error, bool replacing, bool fileCanRefuse)
{
    // The part file was made in that folder before any rename: a refusal over a file that
    // may refuse is that file's.
    if (error == EACCES && replacing && fileCanRefuse)
        return false;
    return error == EACCES || error == EPERM || error == EROFS || error == ENOENT || error == ENOTDIR;
}

size_t PartFile::WholeCharacters(const wxString& text, size_t length)
{
    if (length == 0 || length >= text.length())
        return std::min(length, text.length());
    const wxUniChar::value_type before = text[length - 1].GetValue();
    const wxUniChar::value_type after = text[length].GetValue();
    const bool parted = before >= 0xD800 && before <= 0xDBFF && after >= 0xDC00 && after <= 0xDFFF;
    return parted ? length - 1 : length;
}

size_t PartFile::CharactersOverLimit(const wxString& fullPath, size_t maxLength)
{
    if (maxLength == 0 || fullPath.StartsWith("\\\\?\\"))
        return 0;
    return fullPath.length() > maxLength ? fullPath.length() - maxLength : 0;
}

wxString PartFile::CauseLine(int error, const wxString& folder)
{
    if (error == 0)
        return wxString();
    // The system's own words, in its own language; some systems begin them in lower case.
    const wxString text(std::generic_category().message(error));
    return "\n" + (folder.empty() ? wxString() : "Folder " + folder + ": ") + text.Left(1).Upper() + text.Mid(1) + ".";
}
