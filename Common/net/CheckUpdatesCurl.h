// The update check: the version of a product listed on the maker's web site. The list is
// plain text, one line per product: name, comma, version (AppIdentity::VersionListUrl).
// Thread safety: touches no shared state; call it from one thread at a time per list
// (the main window's update command).
#pragma once

#include "base/AppIdentity.h"

#include <wx/string.h>

class CheckUpdates {
public:
    CheckUpdates() = delete;

    // Fetches the list at listUrl (user agent "Mozilla/5.0") and finds the first line that
    // starts with productName (case-sensitive) followed by a comma; the version is the rest
    // of that line without leading and trailing blanks, commas, tabs, CR and LF. Returns
    // true when that is not empty; version is written only then. A transfer failure raises
    // libcurl's error text and then "Network Error!\n\nURL:\n" with listUrl, both as errors,
    // and returns false.
    static bool GetVersion(const wxString& productName, wxString& version,
                           const wxString& listUrl = AppIdentity::VersionListUrl);
};
