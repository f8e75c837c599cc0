#include "base/OutOfMemoryText.h"

wxString OutOfMemoryText(const wxString& run, const wxString& file, const wxString& keptLine)
{
    wxString text = "Error - Out of memory: the " + run + " needed more memory than this computer had free and was "
                    "stopped.";
    if (!file.empty())
        text += "\n" + file + keptLine;
    return text;
}
