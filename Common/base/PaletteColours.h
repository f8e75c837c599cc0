// The 44 default colours shared by the map, site-list, profile and plot code, addressed by
// number. Some values repeat (10 and 27, 13 and 34, 38 and 39); each number stays its own
// entry. Built during static initialisation and only read afterwards, from any thread.
#pragma once

#include <wx/colour.h>

inline constexpr int PaletteColourCount = 44;

extern const wxColour PaletteColours[PaletteColourCount];
