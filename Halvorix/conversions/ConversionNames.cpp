#include "conversions/ConversionNames.h"

#include "base/vowxFileCommon.h"

#include <wx/filename.h>

wxString ConversionBaseName(const wxString& path, const wxString& suffix)
{
    // The last extension alone, whatever its case: cutting at the first occurrence of the
    // extension's text would shorten "mycsvdata.csv" to "my".
    wxString name = wxFileName(path).GetName();
    if (!suffix.empty() && name.length() > suffix.length() && name.EndsWith(suffix))
        name.RemoveLast(suffix.length());
    return voFileCommon::MakeFileNameSafe(name);
}
