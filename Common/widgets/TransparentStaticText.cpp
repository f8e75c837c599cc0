/*
 * Paints a static text through its own paint handler, which draws only the label and no
 * background. The drawing itself is in the static DrawLabelText, which takes any DC and explicit
 * font, colour, size and style, so it can also be called outside a paint event.
 */
#include "widgets/TransparentStaticText.h"

#include <wx/dcclient.h>

wxIMPLEMENT_DYNAMIC_CLASS(TransparentStaticText, wxStaticText);

wxBEGIN_EVENT_TABLE(TransparentStaticText, wxStaticText)
    EVT_PAINT(TransparentStaticText::OnPaint)
wxEND_EVENT_TABLE()

TransparentStaticText::TransparentStaticText() = default;

TransparentStaticText::TransparentStaticText(wxWindow* parent, wxWindowID id, const wxString& label,
                                             const wxPoint& pos, const wxSize& size, long style,
                                             const wxString& name)
    : wxStaticText(parent, id, label, pos, size, style, name)
{
}

void TransparentStaticText::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    // The window's own font, foreground colour and style are used, and the paint DC's size sets
    // the rectangle, so the label is aligned within the whole area being painted.
    DrawLabelText(dc, GetLabel(), GetFont(), GetForegroundColour(), dc.GetSize(), GetWindowStyle());
}

void TransparentStaticText::DrawLabelText(wxDC& dc, const wxString& label, const wxFont& font,
                                          const wxColour& colour, const wxSize& size, long style)
{
    // 0xF00 keeps the alignment bits only.
    dc.SetFont(font);
    dc.SetTextForeground(colour);
    // The last argument, -1, marks no character for an accelerator underline.
    dc.DrawLabel(label, wxNullBitmap, wxRect(0, 0, size.GetWidth(), size.GetHeight()), int(style & 0xF00), -1);
}
