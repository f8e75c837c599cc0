// Paths of the files the benchmarks write and remove again, and the sizes of the files
// they report.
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

// The size of the file at path in MB (10^6 bytes), as the counters report it.
inline double SizeMB(const wxString& path)
{
    return static_cast<double>(wxFileName::GetSize(path).GetValue()) / 1e6;
}

} // namespace BenchTempFile
