#include "base/PreferencesFile.h"

#include "base/AppIdentity.h"
#include "base/Platform.h"
#include "base/TextFileWriter.h"

#include <wx/convauto.h>
#include <wx/fileconf.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>

#include <string>

namespace PreferencesFile {

wxString GetPath()
{
    return Platform::GetUserDataFolder() + wxFILE_SEP_PATH + AppIdentity::AppName + ".ini";
}

bool Exists()
{
    return wxFileName::FileExists(GetPath());
}

std::unique_ptr<wxFileConfig> Open()
{
    std::unique_ptr<wxFileConfig> config;
    if (Exists()) {
        wxLogNull quiet;
        wxFileInputStream in(GetPath());
        if (!in.IsOk())
            return nullptr;
        config = std::make_unique<wxFileConfig>(in, wxConvAuto(wxFONTENCODING_CP1252));
    } else {
        wxMemoryInputStream empty("", 0);
        config = std::make_unique<wxFileConfig>(empty);
    }
    config->SetExpandEnvVars(false);
    return config;
}

SaveResult Save(wxFileConfig& config)
{
    if (!Platform::MakeFolderWithParents(Platform::GetUserDataFolder()))
        return SaveResult::FolderFailed;
    wxMemoryOutputStream bytes;
    if (!config.Save(bytes, wxConvUTF8))
        return SaveResult::WriteFailed;
    std::string utf8(bytes.GetLength(), '\0');
    bytes.CopyTo(utf8.data(), utf8.size());
    wxString text = wxString::FromUTF8(utf8.data(), utf8.size());
    // The configuration ends its lines as the platform does; the file always has CR LF.
    // Values escape their own line breaks, so every CR here belongs to a line end.
    text.Replace("\r", "");
    const wxString path = GetPath();
    const wxString temporary = path + ".tmp";
    wxLogNull quiet;
    if (!TextFileWriter::WriteFile(temporary, text, false) || !wxRenameFile(temporary, path, true)) {
        wxRemoveFile(temporary);
        return SaveResult::WriteFailed;
    }
    return SaveResult::Saved;
}

} // namespace PreferencesFile
