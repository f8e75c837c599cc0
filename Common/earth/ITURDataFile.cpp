#include "earth/ITURDataFile.h"

#include "base/Maths.h"
#include "base/Platform.h"
#include "base/vowxFileCommon.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <cstdio>

namespace ITURDataFile {

std::unique_ptr<unsigned char[]> Load(const wxString& name, std::size_t size)
{
    const wxString folder = Platform::GetProgramFolder();
    wxString path = Platform::FindFileNoCase(folder, name);
    if (path.empty()) {
        voFileCommon::FileNotFoundMessage(wxFileName(folder, name).GetFullPath());
        return nullptr;
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(wxFopen(path, "rb"), &std::fclose);
    if (!file) {
        voFileCommon::OpenFailedMessage(path);
        return nullptr;
    }
    // Not value-initialised: every byte is overwritten by the read or the block is dropped.
    std::unique_ptr<unsigned char[]> block(new unsigned char[size]);
    if (std::fread(block.get(), 1, size, file.get()) != size) {
        wxLogError("%s", "Error: incompatible file size\n" + path + "\n");
        return nullptr;
    }
    return block;
}

wxString Problem(const wxString& name, std::size_t size)
{
    const wxString folder = Platform::GetProgramFolder();
    const wxString path = Platform::FindFileNoCase(folder, name);
    if (path.empty())
        return name + " is not in the folder " + folder;
    const wxString found = wxFileName(path).GetFullName();
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(wxFopen(path, "rb"), &std::fclose);
    if (!file)
        return found + " in the folder " + folder + " cannot be opened";
    const wxULongLong bytes = wxFileName::GetSize(path);
    if (bytes == wxInvalidSize)
        return found + " in the folder " + folder + " cannot be read";
    if (bytes < wxULongLong(size))
        return found + " in the folder " + folder + " holds " + FormatThousands(bytes.ToDouble()) +
               " bytes where it needs " + FormatThousands(static_cast<double>(size));
    return wxString();
}

} // namespace ITURDataFile
