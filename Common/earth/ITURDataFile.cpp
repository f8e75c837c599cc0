#include "earth/ITURDataFile.h"

#include "base/Maths.h"
#include "base/Platform.h"
#include "base/vowxFileCommon.h"
#include "base/RaiseMessage.h"

#include <wx/filefn.h>
#include <wx/filename.h>

#include <cstdio>

namespace {

using FileHandle = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

FileHandle OpenForReading(const wxString& path)
{
    return FileHandle(wxFopen(path, "rb"), &std::fclose);
}

// How the folders searched are named in a message, in the order of SearchFolders.
const char* const FolderRoles[] = {"the program folder", "the per-user data folder"};

// One file of that name found in a folder searched.
struct Candidate {
    wxString path;
    size_t folder = 0; // index into SearchFolders
};

std::vector<Candidate> Candidates(const wxString& name)
{
    std::vector<Candidate> found;
    const std::vector<wxString> folders = ITURDataFile::SearchFolders();
    for (size_t i = 0; i < folders.size(); ++i) {
        const wxString path = Platform::FindFileNoCase(folders[i], name);
        if (!path.empty())
            found.push_back({path, i});
    }
    return found;
}

// Why the file found cannot be read whole, naming it and its folder; empty when it can.
wxString FileProblem(const Candidate& candidate, std::size_t size)
{
    const wxString where = wxFileName(candidate.path).GetFullName() + " in " + FolderRoles[candidate.folder] + " " +
                           ITURDataFile::SearchFolders()[candidate.folder];
    if (!OpenForReading(candidate.path))
        return where + " cannot be opened";
    const wxULongLong bytes = wxFileName::GetSize(candidate.path);
    if (bytes == wxInvalidSize)
        return where + " cannot be read";
    if (bytes < wxULongLong(size))
        return where + " holds " + FormatThousands(bytes.ToDouble()) + " bytes where it needs " +
               FormatThousands(static_cast<double>(size));
    return wxString();
}

// The first of found that can be read whole: a broken file in the program folder does not
// hide a whole one in the user's. Null when none can.
const Candidate* FirstWhole(const std::vector<Candidate>& found, std::size_t size)
{
    for (const Candidate& candidate : found) {
        if (FileProblem(candidate, size).empty())
            return &candidate;
    }
    return nullptr;
}

} // namespace

namespace ITURDataFile {

std::vector<wxString> SearchFolders()
{
    return {Platform::GetProgramFolder(), Platform::GetUserDataFolder()};
}

wxString Find(const wxString& name, std::size_t size)
{
    const std::vector<Candidate> found = Candidates(name);
    const Candidate* whole = FirstWhole(found, size);
    return whole ? whole->path : wxString();
}

std::unique_ptr<unsigned char[]> Load(const wxString& name, std::size_t size)
{
    const std::vector<Candidate> found = Candidates(name);
    if (found.empty()) {
        wxString paths;
        for (const wxString& folder : SearchFolders())
            paths += (paths.empty() ? "" : "\n") + wxFileName(folder, name).GetFullPath();
        voFileCommon::FileNotFoundMessage(paths);
        return nullptr;
    }
    const Candidate* whole = FirstWhole(found, size);
    // None is whole: the first one found tells why.
    const wxString path = whole ? whole->path : found.front().path;
    FileHandle file = OpenForReading(path);
    if (!file) {
        voFileCommon::OpenFailedMessage(path);
        return nullptr;
    }
    // Not value-initialised: every byte is overwritten by the read or the block is dropped.
    std::unique_ptr<unsigned char[]> block(new unsigned char[size]);
    if (std::fread(block.get(), 1, size, file.get()) != size) {
        RaiseMessage(wxLOG_Error, "Error: incompatible file size\n" + path + "\n");
        return nullptr;
    }
    return block;
}

wxString Problem(const wxString& name, std::size_t size)
{
    const std::vector<Candidate> found = Candidates(name);
    if (found.empty()) {
        const std::vector<wxString> folders = SearchFolders();
        return name + " is in neither " + FolderRoles[0] + " " + folders[0] + " nor " + FolderRoles[1] + " " +
               folders[1];
    }
    if (FirstWhole(found, size))
        return wxString();
    return FileProblem(found.front(), size);
}

} // namespace ITURDataFile
