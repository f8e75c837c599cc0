// Window calls that exist on one platform only, with what stands in for them elsewhere.
// Thread safety: main thread only (windows).
#pragma once

#include <wx/string.h>

class wxNotebook;
class wxTopLevelWindow;

namespace WindowPlatform {

// Appends a separator and the item (id, label, no help text) to the window's system
// menu. GTK frames have no system menu: there nothing is added and the result is false.
bool AppendSystemMenuItem(wxTopLevelWindow& window, int id, const wxString& label);

// The narrowest width, in pixels, at which the notebook shows all its tabs at once. On
// Windows a multi-line notebook wraps its tabs into rows, so any width does (0). GTK has no
// multi-line tabs and scrolls a strip wider than the notebook, hiding the others: there
// the width is that of the labels in the notebook's font plus the theme's padding,
// estimated generously as two character heights per tab and two more for the ends.
int MinWidthShowingAllTabs(const wxNotebook& notebook);

} // namespace WindowPlatform
