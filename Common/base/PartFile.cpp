#include "base/PartFile.h"

#include "base/Platform.h"

#include <wx/crt.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <cerrno>

namespace {

// Names tried for the temporary file: ".part", then ".part1" to ".part99".
const int MaxNames = 100;

} // namespace

PartFile::~PartFile()
{
    Discard();
}

bool PartFile::Open(const wxString& target)
{
    Discard();
    m_inPlace = false;
    m_finished = false;
    m_finishedOk = false;
    m_target = Platform::ResolveLinks(target);
    m_keptLine = KeptLineFor(m_target);
    if (m_target.empty())
        return false;
    if (wxFileName::Exists(m_target) && !wxFileName::FileExists(m_target)) {
        m_file = wxFopen(m_target, "wb");
        m_inPlace = m_file != nullptr;
        return IsOpen();
    }
    // A file the user may not write is refused, as opening it in place would be.
    if (wxFileName::FileExists(m_target) && !wxFileName::IsFileWritable(m_target))
        return false;
    for (int i = 0; i < MaxNames && !m_file; ++i) {
        wxString name = i == 0 ? m_target + ".part" : wxString::Format("%s.part%d", m_target, i);
        errno = 0;
        // Exclusive ("x"): a file of that name, another write's or a leftover, is never
        // truncated. The system gives the new file the permissions of any new file.
        m_file = wxFopen(name, "wbx");
        // Taken without a copy: memory that ran out here would leave a file nobody removes.
        if (m_file)
            m_name.swap(name);
        else if (errno != EEXIST)
            break; // a folder that may not be written: no other name will do
    }
    return IsOpen();
}

bool PartFile::Finish()
{
    if (m_finished || !m_file)
        return m_finishedOk;
    // A pipe or a device has no disk to sync to.
    bool ok = m_inPlace ? std::fflush(m_file) == 0 : Platform::SyncFile(m_file);
    ok = std::ferror(m_file) == 0 && ok;
    ok = std::fclose(m_file) == 0 && ok;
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
    if (ok && wxFileName::FileExists(m_target))
        ok = Platform::CopyPermissions(m_target, m_name);
    ok = ok && Platform::RenameReplacing(m_name, m_target);
    if (!ok) {
        wxLogNull quiet; // the caller reports the failed write, naming the target
        wxRemoveFile(m_name);
    }
    m_name.clear();
    return ok;
}

bool PartFile::Discard()
{
    if (m_file) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    m_finished = true;
    m_finishedOk = false;
    if (m_name.empty())
        return true;
    // The name is let go only once the file is gone: memory that runs out on the way
    // leaves it to a later call (the destructor's) to remove.
    const bool removed = !wxFileExists(m_name) || wxRemoveFile(m_name);
    m_name.clear();
    return removed;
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
