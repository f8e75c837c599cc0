/*
 * Fills the shared palette table declared in the header: entries are read by their position, the
 * first value being number 0.
 */
#include "base/PaletteColours.h"

// Sized by PaletteColourCount, four values to a row, so entry 10 is the third row's third value.
// An initialiser with more than 44 values fails to compile, and one with fewer leaves the
// remaining entries default-constructed.
const wxColour PaletteColours[PaletteColourCount] = {
    wxColour(0, 0, 0),       wxColour(255, 0, 0),     wxColour(127, 0, 0),     wxColour(180, 0, 0),
    wxColour(0, 255, 0),     wxColour(0, 127, 0),     wxColour(0, 180, 0),     wxColour(0, 0, 255),
    wxColour(80, 80, 255),   wxColour(127, 127, 255), wxColour(0, 0, 127),     wxColour(0, 0, 180),
    wxColour(0, 255, 255),   wxColour(255, 0, 255),   wxColour(255, 255, 0),   wxColour(128, 128, 0),
    wxColour(255, 255, 255), wxColour(250, 250, 250), wxColour(121, 86, 57),   wxColour(150, 74, 0),
    wxColour(95, 67, 46),    wxColour(192, 192, 192), wxColour(128, 128, 128), wxColour(64, 64, 64),
    wxColour(255, 128, 0),   wxColour(140, 0, 255),   wxColour(26, 26, 112),   wxColour(0, 0, 127),
    wxColour(0, 127, 255),   wxColour(164, 214, 228), wxColour(0, 255, 127),   wxColour(74, 0, 130),
    wxColour(138, 43, 227),  wxColour(255, 64, 0),    wxColour(255, 0, 255),   wxColour(128, 0, 128),
    wxColour(255, 191, 204), wxColour(220, 20, 60),   wxColour(127, 255, 0),   wxColour(127, 255, 0),
    wxColour(34, 139, 34),   wxColour(50, 205, 50),   wxColour(210, 105, 30),  wxColour(218, 165, 32),
};
