// A message box for a text too long for the toolkit's: its icon, the text's first
// paragraph (up to the first empty line) wrapped in full, and the rest in a read-only box
// that wraps and scrolls, so every line can be read however many there are; a text without
// an empty line goes into the box whole. OK is the default and Escape means OK; an error
// box also offers Copy, which ends the dialog with wxID_COPY. Resizable.
// Thread safety: a window; main thread only.
#pragma once

#include <wx/dialog.h>
#include <wx/string.h>

class wxTextCtrl;

class LongMessageDialog : public wxDialog {
public:
    // icon: wxICON_ERROR, wxICON_WARNING or wxICON_INFORMATION; Copy is offered with
    // wxICON_ERROR only.
    LongMessageDialog(wxWindow* parent, const wxString& message, const wxString& caption, long icon);

    // The first paragraph shown above the box; empty when the whole text is in the box.
    const wxString& GetHead() const { return Head; }
    // The text of the scrolling box.
    wxString GetDetail() const;

    // Whether the text is too long for a message box on this display: its lines wrapped at
    // about charsPerLine characters would take more than maxLines lines.
    static bool IsTooLong(const wxString& message, int charsPerLine = MessageBoxChars, int maxLines = MessageBoxLines);

    static constexpr int MessageBoxChars = 60;
    static constexpr int MessageBoxLines = 25;

private:
    void OnCopy(wxCommandEvent& event);

    wxString Head;
    wxTextCtrl* Detail = nullptr;
};
