#include "widgets/ToolkitBrowserLauncher.h"

#include <wx/utils.h>

bool ToolkitBrowserLauncher::Open(const wxString& address)
{
    return wxLaunchDefaultBrowser(address);
}
