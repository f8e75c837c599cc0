// A static text that paints only its label, over whatever its parent drew (the About box
// lays its labels over a picture). The label is aligned in the whole client area by the
// style's alignment bits (wxALIGN_CENTRE_HORIZONTAL, wxALIGN_RIGHT, wxALIGN_BOTTOM,
// wxALIGN_CENTRE_VERTICAL). Created dynamically by the toolkit as a wxStaticText.
// Thread safety: a window; main thread only.
#pragma once

#include <wx/stattext.h>

class wxDC;

class TransparentStaticText : public wxStaticText {
public:
    TransparentStaticText();
    TransparentStaticText(wxWindow* parent, wxWindowID id, const wxString& label,
                          const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                          long style = 0, const wxString& name = wxStaticTextNameStr);

    virtual void OnPaint(wxPaintEvent& event);

    // The paint routine on any DC: the label in font and colour, aligned in the rectangle
    // (0, 0, size) by style's alignment bits; no background, no accelerator underline.
    static void DrawLabelText(wxDC& dc, const wxString& label, const wxFont& font, const wxColour& colour,
                              const wxSize& size, long style);

private:
    wxDECLARE_DYNAMIC_CLASS(TransparentStaticText);
    wxDECLARE_EVENT_TABLE();
};
