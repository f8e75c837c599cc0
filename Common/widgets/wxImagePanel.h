// A panel that paints one bitmap at its top left corner, or stretched over its whole
// client area. The owner sets Bitmap and Stretch directly, then refreshes the panel.
// Thread safety: a window; main thread only.
#pragma once

#include <wx/bitmap.h>
#include <wx/panel.h>

class wxDC;

class wxImagePanel : public wxPanel {
public:
    explicit wxImagePanel(wxWindow* parent);

    // Empty at construction: only the background is drawn.
    wxBitmap Bitmap;
    // Scale the bitmap to the client size (false at construction).
    bool Stretch = false;

    // The paint routine: clears the DC, then draws the bitmap (scaled to size when Stretch
    // is set and the bitmap has a size).
    void Render(wxDC& dc, const wxSize& size) const;

private:
    void OnPaint(wxPaintEvent& event);

    wxDECLARE_CLASS(wxImagePanel);
};
