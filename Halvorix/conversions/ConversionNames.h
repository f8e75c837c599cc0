// Names the conversions derive from their input file: the base name that titles a carrier
// list and proposes the output's name. Pure functions, safe on any thread.
#pragma once

#include <wx/string.h>

// The base name of an input file: its file name without the folder and without its last
// extension (the one the chooser reports), then without a trailing suffix (".extraction"
// for extraction files, ".pfd" for single-site PFD files), made file-name safe.
// "/data/Perth north.extraction.csv" with ".extraction" gives "Perth_north".
wxString ConversionBaseName(const wxString& path, const wxString& suffix);
