/*
 * Gives each call a Windows branch and a branch for the other platforms, chosen at compile time by
 * __WXMSW__.
 */
#include "widgets/WindowPlatform.h"

#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/toplevel.h>

namespace WindowPlatform {

bool AppendSystemMenuItem(wxTopLevelWindow& window, int id, const wxString& label)
{
#ifdef __WXMSW__
    wxMenu* systemMenu = window.MSWGetSystemMenu();
    if (!systemMenu)
        return false;
    systemMenu->AppendSeparator();
    systemMenu->Append(id, label);
    return true;
#else
    wxUnusedVar(window);
    wxUnusedVar(id);
    wxUnusedVar(label);
    return false;
#endif
}

int MinWidthShowingAllTabs(const wxNotebook& notebook)
{
#ifdef __WXMSW__
    wxUnusedVar(notebook);
    return 0;
#else
    // For example, a character height of 15 gives padding 30, and tabs with labels 40, 50 and 60
    // pixels wide give 30 + 70 + 80 + 90 = 270.
    const int padding = 2 * notebook.GetCharHeight();
    int width = padding;
    for (size_t page = 0; page < notebook.GetPageCount(); ++page)
        width += notebook.GetTextExtent(notebook.GetPageText(page)).GetWidth() + padding;
    return width;
#endif
}

} // namespace WindowPlatform
