#include "net/CheckUpdatesCurl.h"

#include "net/EasyCurl.h"
#include "base/vowxFileCommon.h"

#include <wx/log.h>

#include <memory>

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

CheckUpdates::Result CheckUpdates::GetVersion(const wxString& productName, const wxString& listUrl)
{
    Result result;
    // The client's own message would be a second one: the caller reports the failure.
    std::unique_ptr<EasyCurl> curl;
    {
        wxLogNull quiet;
        curl = std::make_unique<EasyCurl>("Mozilla/5.0");
    }
    if (!curl->HasHandle()) {
        result.Failure = "Failed to initialise CURL!";
        return result;
    }
    wxString text;
    const int code = curl->GetToString(listUrl, text);
    if (code != 0) {
        result.Failure = curl->ErrorText(code);
        if (result.Failure.empty())
            result.Failure = wxString::Format("Transfer error %d.", code);
        return result;
    }
    const size_t at = FindProductLine(text, productName);
    if (at == wxString::npos)
        return result;
    wxString rest = text.Mid(at + productName.length() + 1);
    wxString found = voFileCommon::PopCSVField(rest, '\n');
    voFileCommon::TrimLeft(found, " ,\t\r\n");
    voFileCommon::TrimRight(found, " ,\t\r\n");
    result.Version = found;
    return result;
}
