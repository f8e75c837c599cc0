// The drawing surface of the path window: a child panel that composes its picture once
// into an off-screen bitmap (the backbuffer) with a few primitives in data coordinates
// (lines, aligned text, frames, axis ticks and labels, cross marks), copies the bitmap to
// the screen on every paint, saves it as an image file, and lets the user place a
// vertical cursor with the mouse whose data x is written beside the plot. The cursor and
// its readout are drawn over the copied picture on the screen and never enter the
// backbuffer, so a saved image never shows them. The panel knows nothing of terrain:
// the profile drawing derives from it.
//
// Coordinates: pixels have x to the right and y downwards from the bitmap's top-left
// corner; data have x to the right and y upwards. The plot area (inclusive pixel edges)
// shows XMin..XMax and YMin..YMax:
//   XToPixel(x) = RoundToInt((x - XMin) * XScale + AreaLeft)
//   YToPixel(y) = RoundToInt(AreaHeight - (y - YMin) * YScale + AreaTop)
// with halves rounded upwards. The default frame (InitPlot) is the whole bitmap with x
// 0..133.33333730697632 (100 times 4/3 in single precision) and y 0..100.
//
// Lines are drawn without antialiasing, so every pixel is either the pen's colour or
// untouched; text is antialiased.
//
// Thread safety: a window; main thread only. MouseInside is one value for all panels.
#pragma once

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/colour.h>
#include <wx/font.h>
#include <wx/panel.h>
#include <wx/pen.h>

#include <memory>

class wxDC;
class wxMemoryDC;

// The image save dialog's filter, default extension and title.
inline constexpr char ImageSaveFilter[] =
    "PNG - Portable Network Graphics|*.png|JPG - JPEG Format|*.jpg|BMP - Windows Bitmap|*.bmp|"
    "TIF - Tagged Image File Format|*.tif|TGA - Truevision Targa|*.tga||";
inline constexpr char ImageExt[] = "png";
inline constexpr char ImageSaveTitle[] = "Save Image As ...";

class PlotPanel : public wxPanel {
public:
    // Horizontal text alignment (AlignH): where the pen lies on the text.
    enum { AlignLeft = 0, AlignCentre = 1, AlignRight = 2 };
    // Vertical text alignment (AlignV): 0 the text lies above the pen, 2 below it.
    enum { AlignAbove = 0, AlignMiddle = 1, AlignBelow = 2 };
    // Text directions (TextAngle), tenths of a degree.
    enum { Horizontal = 0, Upwards = 900 };

    // A child panel named "panel" with the border style given (none by default), with the
    // cursor hidden; makes the first backbuffer.
    explicit PlotPanel(wxWindow* parent, long border = wxBORDER_NONE);
    ~PlotPanel() override;

    // A new white backbuffer and memory DC for the current client size (each side at
    // least 20 pixels), the default drawing state and frame; the mouse cursor is off
    // until a finished drawing sets PlotReady. False, with nothing drawn and the drawing
    // state kept, when the bitmap or its DC could not be made.
    virtual bool ResetBuffer();
    // The default frame (whole bitmap, x 0..133.33333730697632, y 0..100), no clipping,
    // black pen and text, the default font (DefaultFont, max(4, trunc(MaxY / 50)) pixels
    // high), alignment 0, 0, horizontal text; the pen at the lower-left corner.
    void InitPlot();
    // InitPlot, then the rectangle given in the default frame becomes the plot area with
    // those numbers as its ranges, clipped to; the pen at (xLeft, yBottom).
    void SetPlotArea(double xLeft, double xRight, double yBottom, double yTop);
    // New data ranges for the current plot area; the ends must differ.
    void SetRange(double xMin, double xMax, double yMin, double yMax);
    // Clips drawing to the plot area (right column and bottom row excluded).
    void ClipToPlotArea();
    // Drops any clipping.
    void RemoveClipping();

    int XToPixel(double x) const;
    int YToPixel(double y) const;
    void DataToPixel(double x, double y, int& pixelX, int& pixelY) const;

    // Moves the pen without drawing.
    void MoveTo(double x, double y);
    // A line from the pen to the pixel, end pixel included; the pixel becomes the pen.
    void LineToPixel(int pixelX, int pixelY);
    // LineToPixel to the data point.
    void LineTo(double x, double y);
    // The pen and text colour; returns the previous pen colour. Width and style stay.
    wxColour SetPen(const wxColour& colour);
    // The pen's width and style, kept until changed again.
    void SetPenWidth(int width);
    void SetPenStyle(wxPenStyle style);
    int GetPenWidth() const { return Pen.GetWidth(); }
    wxPenStyle GetPenStyle() const { return Pen.GetStyle(); }
    // A valid font becomes the drawing font, text horizontal; false (nothing changed) for
    // an invalid one. It takes the window's SetFont: the window font stays the toolkit's,
    // and the cursor readout writes in it.
    bool SetFont(const wxFont& font) override;
    // Sets the font's pixel height to max(4, RoundToInt(MaxY * factor / 50)), so text
    // keeps its proportion to the picture. An invalid font is left alone.
    void ScaleFont(double factor, wxFont& font) const;
    // The picture's font: Swiss family, upright, pixelHeight pixels high, face Arial. On a
    // system without Arial, the face that a stored description naming Arial is read back
    // with (the toolkit's normal font's): a default font then draws exactly as the same
    // font saved in the preferences and loaded again.
    static wxFont DefaultFont(int pixelHeight, bool bold = false);
    // The text's width in pixels in the current font; the average character width for
    // an empty text.
    int GetTextWidth(const wxString& text) const;
    // The current font's character height in pixels.
    int GetTextHeight() const;
    // The text at the pen by AlignH, AlignV and TextAngle, in the text colour. A
    // horizontal text moves the pen to its end, an upward one to its top. Virtual so that
    // a subclass can record the texts of a picture.
    virtual void DrawText(const wxString& text);

    // The frame of the data ranges, with the current pen; the pen ends at (XMin, YMin).
    void DrawPlotBox();
    // Axis lines through (x0, y0), unclipped, and ticks every step from XMin and YMin
    // (by repeated addition, while not beyond XMax, YMax), clipped to the plot area:
    // 6 pixels each side of the axis on multiples of the major step, else 3. A step of 0
    // leaves that axis out. Ends clipped to the plot area, the pen at (XMin, YMin).
    void DrawTicks(double x0, double y0, double xStep, double yStep, double xMajor, double yMajor);
    // Tick labels (FormatDecimals with 3 decimals) up to the limits: y labels beside the
    // axis x0 (to its left, or to its right when x0 equals xLimit), x labels reading
    // upwards under the axis y0, none when xLimit is not beyond x0. A step of 0 leaves
    // that axis out. Clipping as at entry; the pen ends at (XMin, YMin).
    void DrawTickLabels(double x0, double y0, double xLimit, double yLimit, double xStep, double yStep);
    // A diagonal cross of half-size MarkSize centred on the point; the pen ends there.
    void DrawPointMark(double x, double y);
    // Writes the backbuffer to ImageFilePath(path) in the format its extension (any case)
    // names: JPEG "jpg", PNG "png", TIFF "tif", TGA "tga", BMP "bmp", through a part file
    // (an earlier file is replaced only by a whole image). False without a backbuffer, else
    // the toolkit's result and the file's; reports nothing itself.
    bool SaveImage(const wxString& path) const;
    // The file SaveImage writes for path: path itself when its extension is one of those
    // five, otherwise (another extension or none) path with ".png" appended.
    static wxString ImageFilePath(const wxString& path);

    // The cursor line with a triangle under the plot area and one above it, in
    // CursorColour, 2 pixels wide; nothing without a usable dc or a shown cursor.
    virtual void DrawCursor(wxDC& dc);
    // "X: " and the cursor's data x in a readout box (see ReadoutBox), in the dc's own
    // font; same guards.
    virtual void DrawCursorReadout(wxDC& dc);
    // Where a readout whose text takes textSize pixels is drawn: a box round the text,
    // inside the plot area and clear of its frame, near its top, beside the cursor line
    // (right of it, or left of it when there is no room on the right). A text larger than
    // the plot area keeps the box's top-left corner inside it.
    wxRect ReadoutBox(const wxSize& textSize) const;

    // The bitmap is MaxX + 1 by MaxY + 1 pixels.
    int GetMaxX() const { return MaxX; }
    int GetMaxY() const { return MaxY; }
    bool IsCursorShown() const { return CursorShown; }
    // Hides the cursor; its data x is kept for the next show.
    void HideCursor() { CursorShown = false; }

protected:
    // The backbuffer's DC; null before the first backbuffer or when it failed.
    wxMemoryDC* GetMemoryDC() const { return MemoryDC.get(); }
    // Places or removes the cursor for a left click at pixel column x, row y.
    void PlaceCursor(int x, int y);
    // (pixelX - AreaLeft) / XScale + XMin.
    double PixelToX(int pixelX) const;
    // The cursor's readout, lines separated by '\n', in CursorColour on white in its
    // ReadoutBox, framed; the cursor's column is taken from its data x first.
    void DrawReadout(wxDC& dc, const wxString& text);

    int MaxX = 0;
    int MaxY = 0;
    double XMax = 0;
    double XMin = 0;
    double YMax = 0;
    double YMin = 0;
    // Mouse handling enabled; false after ResetBuffer, set by the owner of a finished
    // drawing.
    bool PlotReady = false;
    bool CursorShown = false;
    int CursorX = -1;          // pixel column; -1 when none
    double CursorValue = -999.9; // data x; -999.9 when none
    wxColour CursorColour;
    wxPen CursorPen;
    int AreaRight = 0;
    int AreaLeft = 0;
    int AreaBottom = 0;
    int AreaTop = 0;
    // Brush of the last solid background fill of a subclass.
    wxBrush BackgroundBrush;
    wxFont Font;
    // Round joins; subclasses change its width and style through SetPenWidth and
    // SetPenStyle.
    wxPen Pen;
    wxBrush Brush;
    int PenX = 0;
    int PenY = 0;
    int AlignH = AlignLeft;
    int AlignV = AlignAbove;
    int MarkSize = 2;
    double AreaWidth = 0;
    double AreaHeight = 0;
    double XScale = 1;
    double YScale = 1;
    int TextAngle = Horizontal;
    bool Clipped = false;

private:
    void OnEraseBackground(wxEraseEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnMouse(wxMouseEvent& event);
    // The client size with each side raised to 20 pixels: the size of the backbuffer.
    wxSize BufferSizeFor(const wxSize& clientSize) const;
    void SetScales();

    // The size of the last backbuffer made or attempted; a paint at another client size
    // asks the owner to redraw.
    wxSize BufferSize;
    // Declared before MemoryDC: the DC lets go of the bitmap before it is destroyed.
    std::unique_ptr<wxBitmap> Buffer;
    std::unique_ptr<wxMemoryDC> MemoryDC;

    // Entered and left by the pointer, one value for every plot panel.
    static bool MouseInside;

    wxDECLARE_CLASS(PlotPanel);
    wxDECLARE_EVENT_TABLE();
};
