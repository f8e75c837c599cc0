// A plot panel (or a subclass) opened up for the GUI tests: its drawing state readable and
// settable, its backbuffer readable as an image, and every text it draws recorded with
// the pen position, alignment and direction it was drawn with.
#pragma once

#include "widgets/PlotPanel.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <vector>

// One DrawText call.
struct DrawnText {
    wxString Text;
    int PenX;
    int PenY;
    int AlignH;
    int AlignV;
    int TextAngle;
};

template <class Panel>
class PlotProbe : public Panel {
public:
    using Panel::Panel;

    using Panel::AlignH;
    using Panel::AlignV;
    using Panel::AreaBottom;
    using Panel::AreaLeft;
    using Panel::AreaRight;
    using Panel::AreaTop;
    using Panel::CursorShown;
    using Panel::CursorValue;
    using Panel::CursorX;
    using Panel::Font;
    using Panel::MarkSize;
    using Panel::PenX;
    using Panel::PenY;
    using Panel::PlotReady;
    using Panel::TextAngle;
    using Panel::XMax;
    using Panel::XMin;
    using Panel::YMax;
    using Panel::YMin;

    // A copy of the backbuffer. Read through the DC: on GTK, converting the selected
    // bitmap itself would leave later drawing out of it.
    wxImage Picture() const
    {
        wxMemoryDC* source = this->GetMemoryDC();
        const wxSize size = source->GetSize();
        wxBitmap copy(size);
        {
            wxMemoryDC target(copy);
            target.Blit(0, 0, size.GetWidth(), size.GetHeight(), source, 0, 0);
        }
        return copy.ConvertToImage();
    }

    void DrawText(const wxString& text) override
    {
        Texts.push_back({text, PenX, PenY, AlignH, AlignV, TextAngle});
        Panel::DrawText(text);
    }

    std::vector<DrawnText> Texts;
};
