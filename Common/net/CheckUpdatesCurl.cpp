#include "net/CheckUpdatesCurl.h"

#include "net/EasyCurl.h"
#include "base/vowxFileCommon.h"

#include <wx/log.h>

namespace {

// The position of the first line of text that starts with name and a comma; npos when none.
// A name found inside another line ("OldHalvorix,1.0", "x,Halvorix") or followed by
// anything but a comma ("Halvorix Pro,3.0") names another product.
size_t FindProductLine(const wxString& text, const wxString& name)
{
    const wxString key = name + ",";
    // A byte-order mark left by the editor of the list stands before the first line.
    const size_t first = text.StartsWith(wxString(wxUniChar(0xFEFF))) ? 1 : 0;
    for (size_t at = text.find(key, first); at != wxString::npos; at = text.find(key, at + 1)) {
        if (at == first || text[at - 1] == '\n' || text[at - 1] == '\r')
            return at;
    }
    return wxString::npos;
}

} // namespace

bool CheckUpdates::GetVersion(const wxString& productName, wxString& version, const wxString& listUrl)
{
    EasyCurl curl("Mozilla/5.0");
    if (!curl.HasHandle())
        return false;
    wxString text;
    const int result = curl.GetToString(listUrl, text);
    if (result != 0) {
        wxLogError("%s", curl.ErrorText(result));
        wxLogError("%s", "Network Error!\n\nURL:\n" + listUrl);
        return false;
    }
    const size_t at = FindProductLine(text, productName);
    if (at == wxString::npos)
        return false;
    wxString rest = text.Mid(at + productName.length() + 1);
    wxString found = voFileCommon::PopCSVField(rest, '\n');
    voFileCommon::TrimLeft(found, " ,\t\r\n");
    voFileCommon::TrimRight(found, " ,\t\r\n");
    if (found.empty())
        return false;
    version = found;
    return true;
}
