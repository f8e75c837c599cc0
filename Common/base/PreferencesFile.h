// The per-user preferences file "Halvorix.ini", beside the activity log in the per-user
// data folder. The main window and the path window keep their own groups in it; every load
// and save makes its configuration object here, so both read and write the file in one form:
// INI text, UTF-8 without byte-order mark, CR LF line ends, values escaped by the toolkit's
// file configuration, environment variables never expanded (a folder named with "$" stays
// as chosen). Main thread only.
#pragma once

#include <wx/string.h>

#include <memory>

class wxFileConfig;

namespace PreferencesFile {

// The file's full path.
wxString GetPath();
bool Exists();

// A configuration holding every entry of the file, empty when there is no file yet. Null
// when the file exists but cannot be read: saving over it would lose the other windows'
// entries. Text is read as UTF-8 (with or without byte-order mark), else as Windows-1252.
std::unique_ptr<wxFileConfig> Open();

enum class SaveResult {
    Saved,        // every entry written, flushed and moved into place
    FolderFailed, // the per-user folder does not exist and could not be made
    WriteFailed,  // a write, flush, close or the final rename failed; the old file is kept
};

// Writes every entry of config to the file through a temporary file beside it, renamed
// into place only when fully written, so a failed save never leaves a truncated file.
SaveResult Save(wxFileConfig& config);

} // namespace PreferencesFile
