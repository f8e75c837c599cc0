// Reading pictures in the GUI tests: where the ink lies and how much of a colour there is.
#pragma once

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/image.h>

#include <algorithm>
#include <functional>

namespace PixelProbe {

inline bool IsColour(const wxImage& image, int x, int y, const wxColour& colour)
{
    return image.GetRed(x, y) == colour.Red() && image.GetGreen(x, y) == colour.Green()
        && image.GetBlue(x, y) == colour.Blue();
}

// The bounding box of the pixels for which selected holds; an empty rectangle when none.
inline wxRect BoxOf(const wxImage& image, const std::function<bool(int x, int y)>& selected)
{
    int left = image.GetWidth(), top = image.GetHeight(), right = -1, bottom = -1;
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            if (selected(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    return right < 0 ? wxRect() : wxRect(wxPoint(left, top), wxPoint(right, bottom));
}

// The bounding box of the pixels that differ from the background.
inline wxRect InkBox(const wxImage& image, const wxColour& background)
{
    return BoxOf(image, [&](int x, int y) { return !IsColour(image, x, y, background); });
}

// The bounding box of the pixels of exactly this colour.
inline wxRect ColourBox(const wxImage& image, const wxColour& colour)
{
    return BoxOf(image, [&](int x, int y) { return IsColour(image, x, y, colour); });
}

// How many pixels of the area (the whole image when empty) have exactly this colour.
inline int CountColour(const wxImage& image, const wxColour& colour, wxRect area = wxRect())
{
    if (area.IsEmpty())
        area = wxRect(0, 0, image.GetWidth(), image.GetHeight());
    int count = 0;
    for (int y = area.GetTop(); y <= area.GetBottom(); ++y)
        for (int x = area.GetLeft(); x <= area.GetRight(); ++x)
            count += IsColour(image, x, y, colour) ? 1 : 0;
    return count;
}

} // namespace PixelProbe
