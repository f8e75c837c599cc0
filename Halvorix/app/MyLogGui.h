// The application's log target on the main thread. When the toolkit flushes its log, one
// pending error is shown in a message box whose buttons are Copy (puts exactly the
// message on the clipboard) and OK (the default); one other message in a plain OK box;
// several in the toolkit's standard log dialog. One message too long for a message box
// (LongMessageDialog::IsTooLong) is shown in a LongMessageDialog, with Copy for an error.
// Parent: the application's top window.
// Thread safety: main thread only (worker threads collect their own messages).
#pragma once

#include <wx/log.h>
#include <wx/string.h>

class MyLogGui : public wxLogGui {
public:
    // Puts the text on the clipboard; false when the clipboard cannot be opened.
    static bool CopyToClipboard(const wxString& text);

protected:
    void DoShowSingleLogMessage(const wxString& message, const wxString& title, int style) override;
};
