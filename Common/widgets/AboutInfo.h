// The texts of the About box, handed to AboutDialog by value. A plain value.
#pragma once

#include <wx/string.h>

struct AboutInfo {
    wxString ProgramName;
    wxString VersionLine;
    wxString RightsNotice;
    // Appended to the build text when not empty.
    wxString BuildSuffix;
    // The elevation library's credit line; no credit line is shown when empty.
    wxString ElevationLibraryCredit;

    // The program's own texts (AppIdentity).
    static AboutInfo FromIdentity();
    // "  Build: ", this platform's name, "-unicode" and the suffix, joined as they are.
    wxString BuildText() const;
    static wxString BuildText(const wxString& platformName, const wxString& suffix);
};
