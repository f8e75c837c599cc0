/*
 * Finds a folder's key file without regard to case and formats the file's modification time as a
 * year-month-day date.
 */
#include "mainframe/KeyFileDate.h"

#include "base/Platform.h"

#include <wx/datetime.h>
#include <wx/filename.h>

wxString KeyFileDate(const wxString& folder, const wxString& name)
{
    const wxString path = Platform::FindFileNoCase(folder, name);
    if (path.empty())
        return wxString();
    const wxDateTime modified = wxFileName(path).GetModificationTime();
    return modified.IsValid() ? modified.Format("%Y-%m-%d") : wxString("????");
}
