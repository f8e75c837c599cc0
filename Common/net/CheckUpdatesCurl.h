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

    // What the check learnt: true when a version was listed.
    struct Result {
        // The listed version; empty when none was found.
        wxString Version;
        // Why the list could not be fetched (libcurl's text for the failure); empty when it
        // was fetched, whether or not it listed the product.
        wxString Failure;

        explicit operator bool() const { return !Version.empty(); }
    };

    // Fetches the list at listUrl (user agent "Mozilla/5.0") and finds the first line that
    // starts with productName (case-sensitive) followed by a comma; the version is the rest
    // of that line without leading and trailing blanks, commas, tabs, CR and LF. Raises no
    // message: a list that could not be fetched comes back with its Failure for the caller
    // to report once.
    static Result GetVersion(const wxString& productName, const wxString& listUrl = AppIdentity::VersionListUrl);
};
