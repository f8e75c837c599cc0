#include "widgets/ToolkitNotifier.h"

#include <wx/log.h>

ToolkitNotifier::ToolkitNotifier(const wxString& title, wxWindow* parent)
    : Notification(title, "message", parent, wxICON_INFORMATION)
{
}

bool ToolkitNotifier::Show(const wxString& text, int flags, int timeoutSeconds)
{
    Notification.SetMessage(text);
    Notification.SetFlags(flags);
    // A desktop without a notification service (a bare X server) makes the toolkit log
    // why; the failure is returned instead, and the caller shows the text itself.
    wxLogNull quiet;
    Shown = Notification.Show(timeoutSeconds);
    return Shown;
}

void ToolkitNotifier::Close()
{
    // Only a notice that was shown needs withdrawing; asking a desktop without the
    // service to withdraw one costs a failed connection attempt.
    if (!Shown)
        return;
    wxLogNull quiet;
    Notification.Close();
    Shown = false;
}
