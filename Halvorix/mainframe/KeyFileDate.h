// The date of the key file that marks a source folder (the register's "licence.csv" or
// "assign.csv", "AUSDEM.BIN"). Window-free; any thread.
#pragma once

#include <wx/string.h>

// The modification date ("%Y-%m-%d", local time) of the file name in folder, found without
// regard to case; "????" when its date cannot be read, empty when folder holds none.
wxString KeyFileDate(const wxString& folder, const wxString& name);
