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
// entries. Text is read as UTF-8 (with or without byte-order mark), else as Windows-1252,
// and as ReadableText gives it.
std::unique_ptr<wxFileConfig> Open();

// The file's text in a form the toolkit's configuration reads without an assertion, its
// entries kept as the toolkit reads them: the lines after a repeated group header (groups
// compared as the toolkit compares them: without regard to case, "." and ".." resolved)
// join those of the group's first header, and an entry without a name, which no key can
// read, becomes a comment (";" before it). Lines come back joined by "\n".
wxString ReadableText(const wxString& text);

enum class SaveResult {
    Saved,        // every entry written, flushed and moved into place
    FolderFailed, // the per-user folder does not exist and could not be made
    WriteFailed,  // a write, flush, close or the final rename failed; the old file is kept
};

// Writes every entry of config to the file through a temporary file beside it, renamed
// into place only when fully written, so a failed save never leaves a truncated file.
SaveResult Save(wxFileConfig& config);

} // namespace PreferencesFile
