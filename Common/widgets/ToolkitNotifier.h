// The desktop notifier over the toolkit's notification message (the desktop's
// notification service on Linux, the notification area on Windows).
// Thread safety: main thread only.
#pragma once

#include "widgets/DesktopNotifier.h"

#include <wx/notifmsg.h>

class wxWindow;

class ToolkitNotifier : public DesktopNotifier {
public:
    // The notices carry title and belong to parent.
    ToolkitNotifier(const wxString& title, wxWindow* parent);

    bool Show(const wxString& text, int flags, int timeoutSeconds) override;
    void Close() override;

private:
    wxNotificationMessage Notification;
    bool Shown = false;
};
