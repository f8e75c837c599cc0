#include "widgets/PlotPanel.h"

#include "base/Maths.h"
#include "base/PartFile.h"
#include "base/vowxFileCommon.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/ffile.h>
#include <wx/fontenum.h>
#include <wx/gdicmn.h>
#include <wx/graphics.h>
#include <wx/wfstream.h>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// Width of the default frame: 100 times 4/3 in single precision.
constexpr double DefaultFrameWidth = 133.33333730697632;

// The face the picture's fonts are made in, where the system has it.
constexpr char PreferredFace[] = "Arial";

// Smallest side of the backbuffer, pixels.
constexpr int MinimumBufferSide = 20;

// The cursor readout's box: its distance from the cursor line and from the plot area's
// top, and the blank round its text, pixels.
constexpr int ReadoutGap = 5;
constexpr int ReadoutPadding = 3;

// Half-lengths of tick marks, pixels.
constexpr int LongTick = 6;
constexpr int ShortTick = 3;

// GTK draws through an antialiasing graphics layer; without this, lines smear over
// neighbouring pixels and end pixels differ from the pixel mapping. Other platforms'
// DCs have no such layer. The layer's setting reaches text too, so text is drawn under
// SmoothText.
void SharpLines(wxDC& dc)
{
    if (wxGraphicsContext* context = dc.GetGraphicsContext())
        context->SetAntialiasMode(wxANTIALIAS_NONE);
}

// Antialiased text on a DC whose lines are sharp, for the life of the object: text
// without antialiasing is jagged and, in the small sizes of a legend, unreadable.
class SmoothText {
public:
    explicit SmoothText(wxDC& dc) : Context(dc.GetGraphicsContext())
    {
        if (Context)
            Context->SetAntialiasMode(wxANTIALIAS_DEFAULT);
    }
    ~SmoothText()
    {
        if (Context)
            Context->SetAntialiasMode(wxANTIALIAS_NONE);
    }
    SmoothText(const SmoothText&) = delete;
    SmoothText& operator=(const SmoothText&) = delete;

private:
    wxGraphicsContext* Context;
};

// A line whose end pixel is drawn too (the DC's own line may leave it out).
void LineWithEndPixel(wxDC& dc, const wxPoint& from, const wxPoint& to)
{
    dc.DrawLine(from, to);
    dc.DrawPoint(to);
}

bool IsMultiple(double value, double step)
{
    const double ratio = value / step;
    return std::fabs(ratio - RoundToInt(ratio)) < 1e-8;
}

// The image formats by file extension (lower case).
struct ImageFormat {
    const char* Extension;
    wxBitmapType Type;
};
constexpr ImageFormat ImageFormats[] = {
    {"jpg", wxBITMAP_TYPE_JPEG}, {"png", wxBITMAP_TYPE_PNG}, {"tif", wxBITMAP_TYPE_TIFF},
    {"tga", wxBITMAP_TYPE_TGA},  {"bmp", wxBITMAP_TYPE_BMP},
};

const ImageFormat* FormatOf(const wxString& path)
{
    const wxString extension = voFileCommon::GetExtension(path).Lower();
    for (const ImageFormat& format : ImageFormats) {
        if (extension == format.Extension)
            return &format;
    }
    return nullptr;
}

} // namespace

bool PlotPanel::MouseInside = false;

wxIMPLEMENT_CLASS(PlotPanel, wxPanel);

wxBEGIN_EVENT_TABLE(PlotPanel, wxPanel)
    EVT_ERASE_BACKGROUND(PlotPanel::OnEraseBackground)
    EVT_PAINT(           PlotPanel::OnPaint)
    EVT_MOUSE_EVENTS(    PlotPanel::OnMouse)
wxEND_EVENT_TABLE()

PlotPanel::PlotPanel(wxWindow* parent, long border)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | border, "panel"),
      CursorColour(255, 0, 0)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    ResetBuffer();
}

PlotPanel::~PlotPanel()
{
    if (MemoryDC)
        MemoryDC->SelectObject(wxNullBitmap);
}

wxSize PlotPanel::BufferSizeFor(const wxSize& clientSize) const
{
    return wxSize(std::max(clientSize.GetWidth(), MinimumBufferSide),
                  std::max(clientSize.GetHeight(), MinimumBufferSide));
}

bool PlotPanel::ResetBuffer()
{
    if (MemoryDC)
        MemoryDC->SelectObject(wxNullBitmap);
    Buffer.reset();
    MemoryDC.reset();
    BufferSize = BufferSizeFor(GetClientSize());
    Buffer = std::make_unique<wxBitmap>(BufferSize);
    MemoryDC = std::make_unique<wxMemoryDC>();
    PlotReady = false;
    // On GTK a memory DC becomes ready only when it holds a bitmap.
    if (Buffer->IsOk())
        MemoryDC->SelectObject(*Buffer);
    if (!Buffer->IsOk() || !MemoryDC->IsOk())
        return false;

    SharpLines(*MemoryDC);
    MemoryDC->SetBackground(*wxWHITE_BRUSH);
    MemoryDC->Clear();
    MemoryDC->SetMapMode(wxMM_TEXT);
    MaxX = BufferSize.GetWidth() - 1;
    MaxY = BufferSize.GetHeight() - 1;
    MarkSize = MaxX > 799 ? 3 : 2;
    Pen = *wxBLACK_PEN;
    Pen.SetJoin(wxJOIN_ROUND);
    Pen.SetStyle(wxPENSTYLE_SOLID);
    MemoryDC->SetPen(Pen);
    Brush = *wxWHITE_BRUSH;
    MemoryDC->SetBrush(Brush);
    MemoryDC->SetTextForeground(*wxBLACK);
    MemoryDC->SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    InitPlot();
    return true;
}

void PlotPanel::InitPlot()
{
    SetPen(*wxBLACK);
    AreaLeft = 0;
    AreaTop = 0;
    AreaRight = MaxX;
    AreaBottom = MaxY;
    AreaWidth = MaxX;
    AreaHeight = MaxY;
    RemoveClipping();
    SetRange(0, DefaultFrameWidth, 0, 100);
    SetFont(DefaultFont(std::max(4, MaxY / 50)));
    AlignH = AlignLeft;
    AlignV = AlignAbove;
    DataToPixel(XMin, YMin, PenX, PenY);
}

void PlotPanel::SetPlotArea(double xLeft, double xRight, double yBottom, double yTop)
{
    InitPlot();
    const int left = XToPixel(xLeft);
    const int right = XToPixel(xRight);
    const int top = YToPixel(yTop);
    const int bottom = YToPixel(yBottom);
    AreaLeft = left;
    AreaRight = right;
    AreaTop = top;
    AreaBottom = bottom;
    AreaWidth = right - left;
    AreaHeight = bottom - top;
    ClipToPlotArea();
    SetRange(xLeft, xRight, yBottom, yTop);
    DataToPixel(xLeft, yBottom, PenX, PenY);
}

void PlotPanel::SetRange(double xMin, double xMax, double yMin, double yMax)
{
    XMin = xMin;
    XMax = xMax;
    YMin = yMin;
    YMax = yMax;
    SetScales();
}

void PlotPanel::SetScales()
{
    XScale = AreaWidth / (XMax - XMin);
    YScale = AreaHeight / (YMax - YMin);
}

void PlotPanel::ClipToPlotArea()
{
    MemoryDC->DestroyClippingRegion();
    MemoryDC->SetClippingRegion(AreaLeft, AreaTop, AreaRight - AreaLeft, AreaBottom - AreaTop);
    Clipped = true;
}

void PlotPanel::RemoveClipping()
{
    MemoryDC->DestroyClippingRegion();
    Clipped = false;
}

int PlotPanel::XToPixel(double x) const
{
    return RoundToInt((x - XMin) * XScale + AreaLeft);
}

int PlotPanel::YToPixel(double y) const
{
    return RoundToInt(AreaHeight - (y - YMin) * YScale + AreaTop);
}

void PlotPanel::DataToPixel(double x, double y, int& pixelX, int& pixelY) const
{
    pixelX = XToPixel(x);
    pixelY = YToPixel(y);
}

double PlotPanel::PixelToX(int pixelX) const
{
    return (pixelX - AreaLeft) / XScale + XMin;
}

void PlotPanel::MoveTo(double x, double y)
{
    DataToPixel(x, y, PenX, PenY);
}

void PlotPanel::LineToPixel(int pixelX, int pixelY)
{
    LineWithEndPixel(*MemoryDC, wxPoint(PenX, PenY), wxPoint(pixelX, pixelY));
    PenX = pixelX;
    PenY = pixelY;
}

void PlotPanel::LineTo(double x, double y)
{
    LineToPixel(XToPixel(x), YToPixel(y));
}

wxColour PlotPanel::SetPen(const wxColour& colour)
{
    const wxColour previous = Pen.GetColour();
    Pen.SetColour(colour);
    MemoryDC->SetPen(Pen);
    MemoryDC->SetTextForeground(colour);
    return previous;
}

void PlotPanel::SetPenWidth(int width)
{
    Pen.SetWidth(width);
    MemoryDC->SetPen(Pen);
}

void PlotPanel::SetPenStyle(wxPenStyle style)
{
    Pen.SetStyle(style);
    MemoryDC->SetPen(Pen);
}

bool PlotPanel::SetFont(const wxFont& font)
{
    if (!font.IsOk())
        return false;
    Font = font;
    // The toolkit may set the window's font before the first backbuffer exists.
    if (MemoryDC)
        MemoryDC->SetFont(Font);
    TextAngle = Horizontal;
    return true;
}

void PlotPanel::ScaleFont(double factor, wxFont& font) const
{
    if (font.IsOk())
        font.SetPixelSize(wxSize(0, std::max(4, RoundToInt(MaxY * factor / 50))));
}

wxFont PlotPanel::DefaultFont(int pixelHeight, bool bold)
{
    // Without the face, the system's font matching would pick a stand-in of its own, while
    // the toolkit reads a stored description naming a missing face as its normal font's
    // face: the default and the loaded font would differ in shape and size.
    static const wxString face = wxFontEnumerator::IsValidFacename(PreferredFace)
                                     ? wxString(PreferredFace)
                                     : wxNORMAL_FONT->GetFaceName();
    return wxFont(wxFontInfo(wxSize(0, pixelHeight)).Family(wxFONTFAMILY_SWISS).FaceName(face).Bold(bold));
}

int PlotPanel::GetTextWidth(const wxString& text) const
{
    if (text.empty())
        return MemoryDC->GetCharWidth();
    return MemoryDC->GetTextExtent(text).GetWidth();
}

int PlotPanel::GetTextHeight() const
{
    return MemoryDC->GetCharHeight();
}

void PlotPanel::DrawText(const wxString& text)
{
    const wxSize extent = MemoryDC->GetTextExtent(text);
    const int w = extent.GetWidth();
    const int h = extent.GetHeight();
    const int dx = AlignH == AlignCentre ? w / 2 : AlignH == AlignRight ? w : 0;
    const int dy = AlignV == AlignAbove ? h : AlignV == AlignMiddle ? h / 2 : 0;
    const SmoothText smooth(*MemoryDC);
    if (TextAngle == Upwards) {
        // The origin is the top-left corner of the unrotated text; it turns about it.
        MemoryDC->DrawRotatedText(text, PenX - dy, PenY + dx, 90);
        PenY = PenY + dx - w;
    } else {
        MemoryDC->DrawText(text, PenX - dx, PenY - dy);
        PenX = PenX - dx + w;
    }
}

void PlotPanel::DrawPlotBox()
{
    MoveTo(XMin, YMin);
    LineTo(XMin, YMax);
    LineTo(XMax, YMax);
    LineTo(XMax, YMin);
    LineTo(XMin, YMin);
}

void PlotPanel::DrawTicks(double x0, double y0, double xStep, double yStep, double xMajor, double yMajor)
{
    // A step of 0 (or less, which would never reach the range end) leaves the axis out.
    const bool xAxis = xStep > 0;
    const bool yAxis = yStep > 0;
    RemoveClipping();
    if (xAxis) {
        MoveTo(XMin, y0);
        LineTo(XMax, y0);
    }
    if (yAxis) {
        MoveTo(x0, YMax);
        LineTo(x0, YMin);
    }
    ClipToPlotArea();
    if (xAxis) {
        const int axisY = YToPixel(y0);
        for (double t = XMin; t <= XMax; t += xStep) {
            const int half = IsMultiple(t, xMajor) ? LongTick : ShortTick;
            PenX = XToPixel(t);
            PenY = axisY - half;
            LineToPixel(PenX, axisY + half);
        }
    }
    if (yAxis) {
        const int axisX = XToPixel(x0);
        for (double t = YMin; t <= YMax; t += yStep) {
            const int half = IsMultiple(t, yMajor) ? LongTick : ShortTick;
            PenX = axisX - half;
            PenY = YToPixel(t);
            LineToPixel(axisX + half, PenY);
        }
    }
    MoveTo(XMin, YMin);
}

void PlotPanel::DrawTickLabels(double x0, double y0, double xLimit, double yLimit, double xStep, double yStep)
{
    const bool wasClipped = Clipped;
    RemoveClipping();
    const int offset = MemoryDC->GetCharWidth() / 2;
    if (yLimit > y0 && yStep > 0) {
        TextAngle = Horizontal;
        AlignV = AlignMiddle;
        // An axis standing at the limit is the right-hand one: its labels go to its right.
        const bool rightHand = x0 == xLimit;
        AlignH = rightHand ? AlignLeft : AlignRight;
        const int labelX = XToPixel(x0) + (rightHand ? offset : -offset);
        for (double t = YMin; t < YMax + yStep / 2; t += yStep) {
            if (t > yLimit)
                continue;
            PenX = labelX;
            PenY = YToPixel(t);
            DrawText(FormatDecimals(t, 3));
        }
    }
    if (xLimit > x0 && xStep > 0) {
        TextAngle = Upwards;
        AlignH = AlignRight;
        AlignV = AlignMiddle;
        const int labelY = YToPixel(y0) + offset;
        for (double t = XMin; t < XMax + xStep / 2; t += xStep) {
            if (t > xLimit)
                continue;
            PenX = XToPixel(t);
            PenY = labelY;
            DrawText(FormatDecimals(t, 3));
        }
    }
    TextAngle = Horizontal;
    if (wasClipped)
        ClipToPlotArea();
    MoveTo(XMin, YMin);
}

void PlotPanel::DrawPointMark(double x, double y)
{
    int px;
    int py;
    DataToPixel(x, y, px, py);
    const int s = MarkSize;
    PenX = px - s;
    PenY = py + s;
    LineToPixel(px + s, py - s);
    PenX = px - s;
    PenY = py - s;
    LineToPixel(px + s, py + s);
    PenX = px;
    PenY = py;
}

wxString PlotPanel::ImageFilePath(const wxString& path)
{
    return FormatOf(path) ? path : path + ".png";
}

bool PlotPanel::SaveImage(const wxString& path) const
{
    if (!Buffer || !Buffer->IsOk())
        return false;
    const ImageFormat* format = FormatOf(path);
    // Through a part file: a save that fails leaves an earlier image as it was.
    PartFile part;
    if (!part.Open(ImageFilePath(path)))
        return false;
    bool saved = false;
    {
        // The stream writes through the part file's own handle, which stays the part file's.
        wxFFile borrowed(part.File());
        wxFFileOutputStream stream(borrowed);
        saved = Buffer->ConvertToImage().SaveFile(stream, format ? format->Type : wxBITMAP_TYPE_PNG);
        borrowed.Detach();
    }
    // Not saved, the part file goes with it.
    return saved && part.Commit();
}

void PlotPanel::OnEraseBackground(wxEraseEvent&)
{
}

void PlotPanel::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    if (MemoryDC && MemoryDC->IsOk())
        dc.Blit(0, 0, BufferSize.GetWidth(), BufferSize.GetHeight(), MemoryDC.get(), 0, 0);
    // Compared at the raised size, so a panel under 20 pixels does not ask for a redraw
    // on every paint.
    if (BufferSizeFor(GetClientSize()) != BufferSize) {
        if (wxWindow* owner = GetParent())
            owner->GetEventHandler()->QueueEvent(new wxCommandEvent(wxEVT_MENU, wxID_REFRESH));
        return;
    }
    if (CursorShown) {
        DrawCursor(dc);
        DrawCursorReadout(dc);
    }
}

void PlotPanel::OnMouse(wxMouseEvent& event)
{
    event.Skip();
    if (!PlotReady)
        return;
    if (event.Leaving()) {
        MouseInside = false;
    } else if (event.Entering()) {
        MouseInside = true;
        // The wheel reaches the window that has the focus.
        SetFocus();
    } else if (event.LeftUp()) {
        if (MouseInside)
            PlaceCursor(event.GetX(), event.GetY());
    } else if (event.GetEventType() == wxEVT_MOUSEWHEEL) {
        const int rotation = event.GetWheelRotation();
        if (!MouseInside || !CursorShown || event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL || rotation == 0)
            return;
        CursorX = rotation > 0 ? std::min(CursorX + 1, AreaRight) : std::max(CursorX - 1, AreaLeft);
        CursorValue = PixelToX(CursorX);
        Refresh();
    }
}

void PlotPanel::PlaceCursor(int x, int y)
{
    if (AreaLeft <= x && x <= AreaRight && AreaTop <= y && y <= AreaBottom) {
        CursorShown = true;
        CursorX = x;
        CursorValue = PixelToX(x);
        Refresh();
    } else if (CursorShown) {
        CursorShown = false;
        CursorX = -1;
        CursorValue = -999.9;
        Refresh();
    }
}

void PlotPanel::DrawCursor(wxDC& dc)
{
    if (!dc.IsOk() || !CursorShown)
        return;
    CursorX = XToPixel(CursorValue);
    CursorPen = wxPen(CursorColour, 2);
    SharpLines(dc);
    dc.SetPen(CursorPen);
    const int c = CursorX;
    const int b = AreaBottom;
    const int t = AreaTop;
    // A triangle under the bottom edge pointing up at it, the cursor line, and a triangle
    // over the top edge pointing down at it.
    const wxPoint path[] = {{c, b}, {c - 5, b + 5}, {c + 5, b + 5}, {c, b},
                            {c, t}, {c - 5, t - 5}, {c + 5, t - 5}, {c, t}};
    for (size_t i = 1; i < std::size(path); ++i)
        LineWithEndPixel(dc, path[i - 1], path[i]);
}

void PlotPanel::DrawCursorReadout(wxDC& dc)
{
    if (!dc.IsOk() || !CursorShown)
        return;
    DrawReadout(dc, "X: " + FormatDecimals(CursorValue, 3));
}

wxRect PlotPanel::ReadoutBox(const wxSize& textSize) const
{
    const wxSize size = textSize + wxSize(2 * ReadoutPadding, 2 * ReadoutPadding);
    // Inside the frame lines of the plot area.
    const int left = AreaLeft + 1;
    const int right = AreaRight - 1;
    int x = CursorX + ReadoutGap;
    if (x + size.GetWidth() - 1 > right)
        x = CursorX - ReadoutGap - size.GetWidth() + 1;
    x = std::max(left, std::min(x, right - size.GetWidth() + 1));
    const int y = std::max(AreaTop + 1, std::min(AreaTop + ReadoutGap, AreaBottom - size.GetHeight()));
    return wxRect(wxPoint(x, y), size);
}

void PlotPanel::DrawReadout(wxDC& dc, const wxString& text)
{
    CursorX = XToPixel(CursorValue);
    const wxRect box = ReadoutBox(dc.GetMultiLineTextExtent(text));
    SharpLines(dc);
    // On white and framed: the readout lies over the drawing, and the cursor's colour
    // must stay readable on any background the user picks.
    dc.SetPen(wxPen(CursorColour, 1));
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(box);
    dc.SetTextForeground(CursorColour);
    const SmoothText smooth(dc);
    dc.DrawLabel(text, wxRect(box).Deflate(ReadoutPadding), wxALIGN_LEFT | wxALIGN_TOP);
}
