/*
 * Binds the panel's paint event to Render, which clears the DC and then draws the owner's Bitmap.
 */
#include "widgets/wxImagePanel.h"

#include <wx/dcclient.h>

wxIMPLEMENT_CLASS(wxImagePanel, wxPanel);

wxImagePanel::wxImagePanel(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "ImagePanel")
{
    Bind(wxEVT_PAINT, &wxImagePanel::OnPaint, this);
}

void wxImagePanel::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    Render(dc, GetClientSize());
}

void wxImagePanel::Render(wxDC& dc, const wxSize& size) const
{
    dc.Clear();
    if (!Bitmap.IsOk())
        return;
    // Each axis is scaled separately, so the aspect ratio is not kept: a 100x50 bitmap on a
    // 200x200 panel is scaled by 2 across and 4 down.
    const bool scaled = Stretch && Bitmap.GetWidth() > 0 && Bitmap.GetHeight() > 0;
    if (scaled)
        dc.SetUserScale(double(size.GetWidth()) / Bitmap.GetWidth(), double(size.GetHeight()) / Bitmap.GetHeight());
    dc.DrawBitmap(Bitmap, 0, 0, false);
    // Resetting the scale leaves a DC passed in by the caller at scale 1.
    dc.SetUserScale(1.0, 1.0);
}
