// A short notice shown outside the program's windows (a desktop notification). The main
// window owns one and lends it to the path window; tests stand in one that records.
// Thread safety: main thread only.
#pragma once

#include <wx/string.h>

class DesktopNotifier {
public:
    virtual ~DesktopNotifier() = default;

    // Shows text with the icon style flags (wxICON_INFORMATION, wxICON_WARNING or
    // wxICON_ERROR) for timeoutSeconds. False when no notice could be shown (no
    // notification service): the caller then tells the user another way.
    virtual bool Show(const wxString& text, int flags, int timeoutSeconds) = 0;
    // Withdraws a notice still on the screen.
    virtual void Close() = 0;
};
