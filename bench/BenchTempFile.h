// Paths of the files the benchmarks write and remove again.
#pragma once

#include <wx/filename.h>
#include <wx/string.h>

namespace BenchTempFile {

// A free temporary path named after prefix, with the extension (the name reserved for it
// is given back).
inline wxString Path(const char* prefix, const char* extension)
{
    const wxString base = wxFileName::CreateTempFileName(prefix);
    wxRemoveFile(base);
    return base + "." + extension;
}

} // namespace BenchTempFile
