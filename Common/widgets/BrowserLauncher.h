// Opens a web address in the user's default browser. The main window holds one; tests
// put in a stand-in that records the address or fails.
// Thread safety: main thread only.
#pragma once

#include <wx/string.h>

class BrowserLauncher {
public:
    virtual ~BrowserLauncher() = default;

    // Opens address; false when no browser could be started.
    virtual bool Open(const wxString& address) = 0;
};

