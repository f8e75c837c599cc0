#include "widgets/ToolkitBrowserLauncher.h"

#include <wx/log.h>
#include <wx/utils.h>

bool ToolkitBrowserLauncher::Open(const wxString& address)
{
    // The toolkit reports a browser that does not start with a box of its own; the caller
    // reports it once, in its own words.
    wxLogNull quiet;
    return wxLaunchDefaultBrowser(address);
}
