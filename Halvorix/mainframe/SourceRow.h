// A folder row of the Data Sources page: a caption above a read-only field bound to a
// folder or file, and the "Browse..." button beside them, enabled as a whole. The toolkit
// owns the controls.
// Thread safety: main thread only.
#pragma once

#include <wx/defs.h>
#include <wx/string.h>

class wxButton;
class wxStaticBoxSizer;
class wxStaticText;
class wxTextCtrl;

struct SourceRow {
    wxStaticText* Caption = nullptr;
    wxTextCtrl* Field = nullptr; // read-only, bound to its folder or file
    wxButton* Browse = nullptr;

    // Adds a row to the box: caption above the read-only field bound to value, the button
    // browseId beside them.
    static SourceRow Add(wxStaticBoxSizer& box, const wxString& caption, wxString* value, wxWindowID browseId);
    void Enable(bool enable) const;
};
