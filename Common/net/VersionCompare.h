// How an online version of the program compares with the running one. Versions are plain
// decimal numbers, not dotted versions: the maker numbers releases 2.7, 2.71, 2.8, so an
// online "2.10" counts as older than "2.7" and "2.70" as the same. Pure; any thread.
#pragma once

#include <wx/string.h>

enum class VersionVerdict : int {
    UpToDate = 0, // the same text, or a number not greater than the running one
    Newer = 1,    // a greater number
    Unknown = 2,  // either text is no number
};

// Equal texts are up to date without being read as numbers; otherwise both are read as
// decimal numbers (point as separator, in any locale) and compared.
VersionVerdict CompareVersions(const wxString& online, const wxString& running);
