// The browser launcher of the running program: the toolkit's default-browser launch
// (no flags), raising no message of its own: the caller reports a failure. Thread
// safety: main thread only.
#pragma once

#include "widgets/BrowserLauncher.h"

class ToolkitBrowserLauncher : public BrowserLauncher {
public:
    bool Open(const wxString& address) override;
};
