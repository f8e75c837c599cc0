// One named KML style as the KML reader keeps it: the colours of a Style, or the entry of
// a StyleMap, whose target names the style its "normal" pair points to. A plain value
// type: one style belongs to one thread at a time.
#pragma once

#include <wx/colour.h>
#include <wx/string.h>

struct KMLStyle {
    wxString id;
    wxString target; // a StyleMap's "normal" style id; empty for an ordinary style
    wxColour lineColour{255, 0, 0};
    wxColour labelColour{255, 0, 0};
    wxColour polygonColour{255, 255, 255};
};
