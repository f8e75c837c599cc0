// The plot panel under the virtual display: its pixel mapping, the pixels its primitives
// draw into the backbuffer, the mouse cursor driven by real pointer events, image files
// and the redraw request on a size change.
#include "widgets/PlotPanel.h"

#include "GuiTestSupport.h"
#include "PixelProbe.h"
#include "PlotProbe.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/filefn.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/uiaction.h>

#include <X11/Xlib.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

using PixelProbe::ColourBox;
using PixelProbe::CountColour;
using PixelProbe::InkBox;
using PixelProbe::IsColour;
using TestSupport::PumpEvents;
using TestSupport::WaitFor;

namespace {

using Probe = PlotProbe<PlotPanel>;

const wxColour Black(0, 0, 0);
const wxColour White(255, 255, 255);
const wxColour Red(255, 0, 0);

// Stands in for the path window: redraws the panel when it asks, counting the requests.
class Owner : public wxPanel {
public:
    explicit Owner(wxWindow* parent) : wxPanel(parent)
    {
        Bind(wxEVT_MENU, [this](wxCommandEvent&) {
            ++Refreshes;
            if (Plot)
                Plot->ResetBuffer();
        }, wxID_REFRESH);
    }
    PlotPanel* Plot = nullptr;
    int Refreshes = 0;
};

// A plot panel on an owner panel in a frame at (100, 100); the frame is shown only by the
// tests that need the screen.
class PlotPanelTest : public testing::Test {
protected:
    PlotPanelTest()
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "plot", wxPoint(100, 100), wxSize(700, 560));
        m_owner = new Owner(m_frame);
        m_panel = new Probe(m_owner);
        m_owner->Plot = m_panel;
    }
    ~PlotPanelTest() override
    {
        m_frame->Destroy();
        PumpEvents(20);
    }

    // The panel at this client size, with a fresh backbuffer.
    Probe& Sized(int width, int height)
    {
        m_panel->SetSize(0, 0, width, height);
        EXPECT_TRUE(m_panel->ResetBuffer());
        return *m_panel;
    }

    // Shows the frame and waits until the panel is on the screen where it says it is.
    void ShowOnScreen()
    {
        m_frame->Show();
        ASSERT_TRUE(WaitFor([&] { return m_panel->IsShownOnScreen(); }, 5000));
        PumpEvents(200);
    }

    wxFrame* m_frame;
    Owner* m_owner;
    Probe* m_panel;
};

// The extent of text in the panel's current font, as DrawText measures it.
wxSize Extent(Probe& panel, const wxString& text)
{
    wxBitmap scratch(10, 10);
    wxMemoryDC dc(scratch);
    dc.SetFont(panel.Font);
    return dc.GetTextExtent(text);
}

} // namespace

TEST_F(PlotPanelTest, GeometryFollowsTheClientSize)
{
    const struct {
        const char* name;
        int width;
        int height;
        int maxX;
        int maxY;
        int markSize;
    } cases[] = {
        {"300 x 200", 300, 200, 299, 199, 2},
        {"800 wide keeps small marks", 800, 300, 799, 299, 2},
        {"801 wide makes large marks", 801, 300, 800, 299, 3},
        {"a tiny panel gets a 20 x 20 bitmap", 10, 5, 19, 19, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Probe& panel = Sized(c.width, c.height);
        EXPECT_EQ(panel.GetMaxX(), c.maxX);
        EXPECT_EQ(panel.GetMaxY(), c.maxY);
        EXPECT_EQ(panel.MarkSize, c.markSize);
        // The default frame spans the whole bitmap, the pen at its lower-left corner.
        EXPECT_EQ(panel.AreaLeft, 0);
        EXPECT_EQ(panel.AreaTop, 0);
        EXPECT_EQ(panel.AreaRight, c.maxX);
        EXPECT_EQ(panel.AreaBottom, c.maxY);
        EXPECT_EQ(panel.PenX, 0);
        EXPECT_EQ(panel.PenY, c.maxY);
    }

    // trunc(199 / 50) = 3 is raised to a 4-pixel font. Compared with the font asked for
    // at that size: the toolkit turns a pixel height into the nearest fitting point size
    // (3 and 4 pixels both give 2 points here) and measures it back through the glyphs of
    // the face it stands for.
    auto arial = [](int pixels) { return PlotPanel::DefaultFont(pixels); };
    Probe& small = Sized(300, 200);
    EXPECT_EQ(small.Font.GetNativeFontInfoDesc(), arial(4).GetNativeFontInfoDesc());
    // 1001 x 501: trunc(500 / 50) = 10; scaled by 1.3, 500 x 1.3 / 50 = 13.
    Probe& large = Sized(1001, 501);
    EXPECT_EQ(large.Font.GetNativeFontInfoDesc(), arial(10).GetNativeFontInfoDesc());
    wxFont scaled = arial(16);
    large.ScaleFont(1.3, scaled);
    EXPECT_EQ(scaled.GetNativeFontInfoDesc(), arial(13).GetNativeFontInfoDesc());
    large.ScaleFont(0.01, scaled);
    EXPECT_EQ(scaled.GetNativeFontInfoDesc(), arial(4).GetNativeFontInfoDesc());
}

TEST_F(PlotPanelTest, PixelMappingRoundsHalvesUp)
{
    Probe& panel = Sized(1001, 501);
    EXPECT_EQ(panel.XToPixel(133.33333730697632), 1000);
    EXPECT_EQ(panel.XToPixel(0), 0);
    EXPECT_EQ(panel.YToPixel(0), 500);
    EXPECT_EQ(panel.YToPixel(100), 0);

    // Half a pixel per unit: odd values fall exactly between two pixels.
    panel.SetRange(0, 2000, 0, 1000);
    const struct {
        double value;
        int x;
        int y;
    } cases[] = {
        {1, 1, 500},   // 0.5 and 499.5
        {3, 2, 499},   // 1.5 and 498.5
        {-1, 0, 501},  // -0.5 goes up to 0; 500.5 to 501
        {-3, -1, 502}, // -1.5 goes up to -1
        {1001, 501, 0}, // 500.5 and -0.5
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(panel.XToPixel(c.value), c.x);
        EXPECT_EQ(panel.YToPixel(c.value), c.y);
    }
}

TEST_F(PlotPanelTest, PlotAreaIsSetInTheDefaultFrame)
{
    Probe& panel = Sized(1001, 501);
    panel.SetPlotArea(13, 120, 17, 89);
    // 13 / 133.33333730697632 of 1000 pixels is 97.4999971, just under the half that
    // 4/3 in full precision would give; 120 of it is 899.99997. 11 % of 500 from the top
    // is 55, 83 % is 415.
    EXPECT_EQ(panel.AreaLeft, 97);
    EXPECT_EQ(panel.AreaRight, 900);
    EXPECT_EQ(panel.AreaTop, 55);
    EXPECT_EQ(panel.AreaBottom, 415);
    EXPECT_EQ(panel.XToPixel(13), 97);
    EXPECT_EQ(panel.YToPixel(17), 415);
    EXPECT_EQ(panel.PenX, 97);
    EXPECT_EQ(panel.PenY, 415);
    panel.SetRange(0, 10, 0, 1);
    EXPECT_EQ(panel.XToPixel(10), 900);
    EXPECT_EQ(panel.YToPixel(1), 55);
}

TEST_F(PlotPanelTest, PlotBoxCorners)
{
    const struct {
        const char* name;
        bool inset;
    } cases[] = {{"the whole bitmap", false}, {"a plot area", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Probe& panel = Sized(300, 200);
        if (c.inset) {
            panel.SetPlotArea(13, 120, 17, 89);
            panel.RemoveClipping();
        }
        panel.DrawPlotBox();
        const wxImage picture = panel.Picture();
        const int l = panel.AreaLeft, r = panel.AreaRight, t = panel.AreaTop, b = panel.AreaBottom;
        for (const wxPoint& corner : {wxPoint(l, t), wxPoint(r, t), wxPoint(r, b), wxPoint(l, b)})
            EXPECT_TRUE(IsColour(picture, corner.x, corner.y, Black)) << corner.x << "," << corner.y;
        EXPECT_EQ(InkBox(picture, White), wxRect(wxPoint(l, t), wxPoint(r, b)));
        // One pixel wide, and nothing inside.
        EXPECT_TRUE(IsColour(picture, l + 1, (t + b) / 2, White));
        EXPECT_TRUE(IsColour(picture, r - 1, (t + b) / 2, White));
        EXPECT_TRUE(IsColour(picture, (l + r) / 2, t + 1, White));
        EXPECT_EQ(CountColour(picture, Black), 2 * (r - l) + 2 * (b - t));
        EXPECT_EQ(panel.PenX, l);
        EXPECT_EQ(panel.PenY, b);
    }
}

TEST_F(PlotPanelTest, TicksAreClippedToThePlotAreaAndLongOnMajorSteps)
{
    // Axes through the middle of the area; ticks start at the range's low end. The plot
    // area's clip leaves out its right column and bottom row, so the tick there is drawn
    // but not seen. The eleventh x value is the accumulated 0.9999999999999999, still a
    // multiple of 1 and within the range.
    const struct {
        const char* name;
        double end;
        double step;
        double major;
        int ticks;      // ticks drawn on each axis
        std::vector<double> longAt;
    } cases[] = {
        {"0.1 over 0..1, long every 1", 1, 0.1, 1, 11, {0, 1}},
        {"50 over 0..1000, long every 500", 1000, 50, 500, 21, {0, 500, 1000}},
    };
    for (const auto& c : cases) {
        for (bool xAxis : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (xAxis ? ", x axis" : ", y axis"));
            Probe& panel = Sized(300, 300);
            panel.SetPlotArea(13, 120, 5, 95);
            panel.SetRange(0, c.end, 0, c.end);
            const double middle = c.end / 2;
            if (xAxis)
                panel.DrawTicks(middle, middle, c.step, 0, c.major, 0);
            else
                panel.DrawTicks(middle, middle, 0, c.step, 0, c.major);
            const wxImage picture = panel.Picture();
            const int axisX = panel.XToPixel(middle);
            const int axisY = panel.YToPixel(middle);
            // Pixel at `along` on the axis, `across` pixels off it.
            auto inked = [&](int along, int across) {
                return xAxis ? IsColour(picture, along, axisY + across, Black)
                             : IsColour(picture, axisX + across, along, Black);
            };
            const int first = xAxis ? panel.AreaLeft : panel.AreaTop;
            const int last = xAxis ? panel.AreaRight : panel.AreaBottom;
            // The axis line itself, unclipped, from end to end.
            for (int along = first; along <= last; ++along)
                EXPECT_TRUE(inked(along, 0)) << along;
            int shortSeen = 0;
            int longSeen = 0;
            for (int along = first; along <= last; ++along) {
                shortSeen += inked(along, 3) && inked(along, -3) ? 1 : 0;
                longSeen += inked(along, 6) && inked(along, -6) ? 1 : 0;
                EXPECT_FALSE(inked(along, 4) != inked(along, 6)) << along; // 3 or 6 long, nothing between
                EXPECT_FALSE(inked(along, 7)) << along;
            }
            EXPECT_EQ(shortSeen, c.ticks - 1) << "one tick falls on the clipped edge";
            EXPECT_EQ(longSeen, static_cast<int>(c.longAt.size()) - 1);
            for (double at : c.longAt) {
                const int along = xAxis ? panel.XToPixel(at) : panel.YToPixel(at);
                const bool clipped = along == (xAxis ? panel.AreaRight : panel.AreaBottom);
                EXPECT_EQ(inked(along, 6), !clipped) << at;
            }
            EXPECT_EQ(panel.PenX, panel.AreaLeft);
            EXPECT_EQ(panel.PenY, panel.AreaBottom);
        }
    }
}

TEST_F(PlotPanelTest, PointMarkIsAnXOfTwiceMarkSizePlusOnePixels)
{
    for (int width : {800, 801}) {
        SCOPED_TRACE(width);
        Probe& panel = Sized(width, 300);
        panel.SetRange(0, 100, 0, 100);
        panel.SetPen(Red);
        panel.SetPenWidth(2);
        panel.DrawPointMark(50, 50);
        const int s = panel.MarkSize;
        const int px = panel.XToPixel(50);
        const int py = panel.YToPixel(50);
        const wxImage picture = panel.Picture();
        // The arms end at the corners of the (2s + 1)-pixel square; a 2-pixel pen adds
        // one pixel of width on one side.
        for (const wxPoint& end : {wxPoint(px - s, py - s), wxPoint(px + s, py - s), wxPoint(px - s, py + s),
                                   wxPoint(px + s, py + s), wxPoint(px, py)})
            EXPECT_TRUE(IsColour(picture, end.x, end.y, Red)) << end.x << "," << end.y;
        const wxRect mark = ColourBox(picture, Red);
        EXPECT_TRUE(mark.Contains(wxRect(px - s, py - s, 2 * s + 1, 2 * s + 1))) << mark.x << "," << mark.y;
        EXPECT_TRUE(wxRect(px - s - 1, py - s - 1, 2 * s + 3, 2 * s + 3).Contains(mark));
        EXPECT_EQ(panel.PenX, px);
        EXPECT_EQ(panel.PenY, py);

        // With a 1-pixel pen the mark is exactly its two diagonals.
        Sized(width, 300).SetRange(0, 100, 0, 100);
        panel.SetPen(Red);
        panel.DrawPointMark(50, 50);
        const wxImage thin = panel.Picture();
        EXPECT_EQ(CountColour(thin, Red), 4 * s + 1);
        for (int i = -s; i <= s; ++i) {
            EXPECT_TRUE(IsColour(thin, px + i, py + i, Red)) << i;
            EXPECT_TRUE(IsColour(thin, px + i, py - i, Red)) << i;
        }
    }
}

TEST_F(PlotPanelTest, TextAlignmentByInk)
{
    const wxString text = "Hg";
    const wxPoint pen(200, 150);
    for (int angle : {PlotPanel::Horizontal, PlotPanel::Upwards}) {
        for (int alignH : {0, 1, 2}) {
            for (int alignV : {0, 1, 2}) {
                SCOPED_TRACE(wxString::Format("angle %d, AlignH %d, AlignV %d", angle, alignH, alignV));
                Probe& panel = Sized(400, 300);
                panel.SetFont(wxFont(wxFontInfo(wxSize(0, 30)).Family(wxFONTFAMILY_SWISS).FaceName("Arial")));
                panel.PenX = pen.x;
                panel.PenY = pen.y;
                panel.AlignH = alignH;
                panel.AlignV = alignV;
                panel.TextAngle = angle;
                panel.DrawText(text);
                const wxRect ink = InkBox(panel.Picture(), White);
                ASSERT_FALSE(ink.IsEmpty());
                const wxSize extent = Extent(panel, text);
                const int w = extent.GetWidth();
                const int h = extent.GetHeight();
                const int dx = alignH == 0 ? 0 : alignH == 1 ? w / 2 : w;
                const int dy = alignV == 0 ? h : alignV == 1 ? h / 2 : 0;
                // Where the text's box must lie: along the reading direction it starts dx
                // before the pen; across it, it starts dy before the pen.
                const wxRect box = angle == PlotPanel::Horizontal ? wxRect(pen.x - dx, pen.y - dy, w, h)
                                                                  : wxRect(pen.x - dy, pen.y + dx - w, h, w);
                EXPECT_TRUE(wxRect(box).Inflate(1).Contains(ink))
                    << "ink " << ink.x << "," << ink.y << " " << ink.width << "x" << ink.height << ", box " << box.x
                    << "," << box.y << " " << box.width << "x" << box.height;
                // The ink fills most of the box (two letters, one with a descender).
                EXPECT_NEAR(ink.x + ink.width / 2.0, box.x + box.width / 2.0, box.width / 5.0);
                EXPECT_NEAR(ink.y + ink.height / 2.0, box.y + box.height / 2.0, box.height / 5.0);
                // The pen moves on to the end of the text.
                if (angle == PlotPanel::Horizontal) {
                    EXPECT_EQ(panel.PenX, pen.x - dx + w);
                    EXPECT_EQ(panel.PenY, pen.y);
                } else {
                    EXPECT_EQ(panel.PenX, pen.x);
                    EXPECT_EQ(panel.PenY, pen.y + dx - w);
                }
            }
        }
    }
}

// Text was drawn under the lines' setting without antialiasing: jagged, and in a
// legend's small sizes unreadable.
TEST_F(PlotPanelTest, TextIsAntialiasedWhileLinesStaySharp)
{
    for (int angle : {PlotPanel::Horizontal, PlotPanel::Upwards}) {
        SCOPED_TRACE(angle);
        Probe& panel = Sized(400, 300);
        panel.SetFont(PlotPanel::DefaultFont(9));
        panel.PenX = 20;
        panel.PenY = 250;
        panel.TextAngle = angle;
        panel.DrawText("Path Length: 60.064 km");
        panel.MoveTo(70, 10);
        panel.LineTo(130, 90);
        const wxImage picture = panel.Picture();
        const wxRect text = InkBox(picture.GetSubImage(wxRect(0, 0, 200, 300)), White);
        ASSERT_FALSE(text.IsEmpty());
        const int ink = text.GetWidth() * text.GetHeight() - CountColour(picture, White, text);
        EXPECT_GT(ink - CountColour(picture, Black, text), ink / 10) << "grey edges on the glyphs";
        const wxRect line(200, 0, 200, 300);
        EXPECT_GT(CountColour(picture, Black, line), 0);
        EXPECT_EQ(CountColour(picture, Black, line) + CountColour(picture, White, line), 200 * 300)
            << "the line is black pixels only";
    }
}

// The readout was written right of the plot area, over the right-hand axis labels, and
// ran past the picture's edge in a small window.
TEST_F(PlotPanelTest, TheReadoutBoxStaysInsideThePlotArea)
{
    Probe& panel = Sized(640, 500);
    panel.SetPlotArea(13, 120, 17, 89);
    const int left = panel.AreaLeft;
    const int right = panel.AreaRight;
    const int top = panel.AreaTop;
    const int bottom = panel.AreaBottom;
    ASSERT_EQ(wxRect(wxPoint(left, top), wxPoint(right, bottom)), wxRect(wxPoint(62, 55), wxPoint(575, 414)));
    const struct {
        const char* name;
        int cursor;
        wxSize text;
        wxRect box;
        bool clearOfCursor;
    } cases[] = {
        {"right of the cursor", 300, {120, 45}, {305, 60, 126, 51}, true},
        {"just fits on the right", right - 1 - 5 - 125, {120, 45}, {right - 125 - 1, 60, 126, 51}, true},
        {"left of the cursor at the right edge", right, {120, 45}, {right - 5 - 125, 60, 126, 51}, true},
        {"left of the cursor one pixel short", right - 1 - 5 - 124, {120, 45}, {right - 1 - 5 - 124 - 5 - 125, 60, 126, 51},
         true},
        {"wider than either side: against the left edge", 250, {450, 20}, {left + 1, 60, 456, 26}, false},
        {"tall: raised to end above the bottom edge", 300, {120, 350}, {305, bottom - 356, 126, 356}, true},
        {"wider than the area: from its left edge", 250, {600, 20}, {left + 1, 60, 606, 26}, false},
        {"taller than the area: from its top edge", 300, {120, 400}, {305, top + 1, 126, 406}, true},
    };
    const wxRect inside(wxPoint(left + 1, top + 1), wxPoint(right - 1, bottom - 1));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        panel.CursorX = c.cursor;
        const wxRect box = panel.ReadoutBox(c.text);
        EXPECT_EQ(box, c.box) << box.x << "," << box.y << " " << box.width << "x" << box.height;
        if (box.GetWidth() <= inside.GetWidth() && box.GetHeight() <= inside.GetHeight()) {
            EXPECT_TRUE(inside.Contains(box));
        }
        EXPECT_EQ(!box.Contains(c.cursor, box.y), c.clearOfCursor);
    }
}

TEST_F(PlotPanelTest, TickLabelsBesideTheAxes)
{
    const struct {
        const char* name;
        double x0;
        bool rightHand;
    } cases[] = {{"left axis with distance labels", 0, false}, {"right axis, its own limit", 10, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Probe& panel = Sized(400, 300);
        panel.Texts.clear();
        panel.SetPlotArea(13, 120, 17, 89);
        panel.SetRange(0, 10, 0, 100);
        panel.SetPen(Black);
        panel.DrawTickLabels(c.x0, 0, 10, 100, 2, 20);
        const int offset = panel.GetTextWidth("") / 2;
        std::vector<wxString> yLabels;
        std::vector<wxString> xLabels;
        for (const DrawnText& drawn : panel.Texts) {
            if (drawn.TextAngle == PlotPanel::Horizontal) {
                yLabels.push_back(drawn.Text);
                EXPECT_EQ(drawn.AlignH, c.rightHand ? PlotPanel::AlignLeft : PlotPanel::AlignRight);
                EXPECT_EQ(drawn.AlignV, PlotPanel::AlignMiddle);
                EXPECT_EQ(drawn.PenX, panel.XToPixel(c.x0) + (c.rightHand ? offset : -offset));
            } else {
                xLabels.push_back(drawn.Text);
                EXPECT_EQ(drawn.TextAngle, PlotPanel::Upwards);
                EXPECT_EQ(drawn.AlignH, PlotPanel::AlignRight);
                EXPECT_EQ(drawn.AlignV, PlotPanel::AlignMiddle);
                EXPECT_EQ(drawn.PenY, panel.YToPixel(0) + offset);
            }
        }
        EXPECT_EQ(yLabels, (std::vector<wxString>{"0", "20", "40", "60", "80", "100"}));
        const wxRect ink = InkBox(panel.Picture(), White);
        if (c.rightHand) {
            EXPECT_TRUE(xLabels.empty());
            EXPECT_GT(ink.GetLeft(), panel.AreaRight);
        } else {
            EXPECT_EQ(xLabels, (std::vector<wxString>{"0", "2", "4", "6", "8", "10"}));
            EXPECT_LT(ink.GetLeft(), panel.AreaLeft);
        }
        EXPECT_EQ(panel.TextAngle, PlotPanel::Horizontal);
        EXPECT_EQ(panel.PenX, panel.AreaLeft);
        EXPECT_EQ(panel.PenY, panel.AreaBottom);
    }
}

TEST_F(PlotPanelTest, SaveImageChoosesTheFormatByExtension)
{
    TestSupport::RegisterImageHandlers();
    TestSupport::TempDir dir;
    Probe& panel = Sized(120, 80);
    panel.SetPlotArea(13, 120, 17, 89);
    panel.RemoveClipping();
    panel.SetPen(wxColour(0, 0, 200));
    panel.DrawPlotBox();
    panel.SetPen(Red);
    panel.SetPenWidth(2);
    panel.DrawPointMark(60, 50);
    const wxImage expected = panel.Picture();
    const struct {
        const char* name;
        const char* file;
        const char* written;
        std::string magic;
        bool samePixels;
    } cases[] = {
        {"upper-case BMP at that very path", "pic.BMP", "pic.BMP", "BM", true},
        {"png", "pic.png", "pic.png", "\x89PNG", true},
        {"jpg", "pic.jpg", "pic.jpg", "\xFF\xD8\xFF", false},
        {"jpeg is not recognised: PNG with .png added", "pic.jpeg", "pic.jpeg.png", "\x89PNG", true},
        {"gif is not recognised either", "pic.gif", "pic.gif.png", "\x89PNG", true},
        {"tif", "pic.tif", "pic.tif", "II*", true},
        {"tga", "pic.tga", "pic.tga", "", true},
        {"no extension gets .png", "pic", "pic.png", "\x89PNG", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const wxString path = dir.File(c.file);
        const wxString written = dir.File(c.written);
        EXPECT_EQ(PlotPanel::ImageFilePath(path), written);
        ASSERT_TRUE(panel.SaveImage(path));
        ASSERT_TRUE(TestSupport::Exists(written));
        if (path != written) {
            EXPECT_FALSE(TestSupport::Exists(path));
        }
        EXPECT_EQ(TestSupport::ReadBytes(written).substr(0, c.magic.size()), c.magic);
        if (c.samePixels) {
            const wxImage saved(written);
            ASSERT_TRUE(saved.IsOk());
            ASSERT_EQ(saved.GetSize(), expected.GetSize());
            EXPECT_EQ(memcmp(saved.GetData(), expected.GetData(), 120 * 80 * 3), 0);
        }
        wxRemoveFile(written);
    }
}

#ifndef _WIN32
// An image replaces the user's earlier file only whole: through a link the link stays and
// its target takes the image; a disk that fills part-way keeps the earlier file.
TEST_F(PlotPanelTest, SaveImageKeepsALinkAndTheEarlierFile)
{
    TestSupport::RegisterImageHandlers();
    TestSupport::TempDir dir;
    Probe& panel = Sized(400, 300);
    panel.SetPlotArea(13, 400, 17, 289);
    panel.DrawPlotBox();
    const wxString target = dir.File("real.bmp");
    const wxString link = dir.File("pic.bmp");
    TestSupport::WriteBytes(target, "earlier image");
    ASSERT_EQ(symlink(target.fn_str(), link.fn_str()), 0);
    {
        // A bitmap of 400 x 300 pixels holds 360,000 bytes.
        TestSupport::ScopedFileSizeLimit limit(4096);
        if (!limit.Active())
            GTEST_SKIP() << "the file size limit cannot be set";
        EXPECT_FALSE(panel.SaveImage(link));
    }
    EXPECT_EQ(TestSupport::ReadBytes(target), "earlier image");
    ASSERT_TRUE(panel.SaveImage(link));
    wxString linkText;
    EXPECT_TRUE(TestSupport::ReadLink(link, linkText));
    EXPECT_EQ(linkText, target);
    EXPECT_EQ(TestSupport::ReadBytes(target).substr(0, 2), "BM");
    EXPECT_EQ(TestSupport::FileNamesIn(dir.Path()), (std::vector<wxString>{"pic.bmp", "real.bmp"}));
}
#endif

TEST_F(PlotPanelTest, OneRedrawRequestPerSizeChange)
{
    m_panel->SetSize(0, 0, 300, 200);
    ShowOnScreen();
    m_owner->Refreshes = 0;
    m_panel->ResetBuffer();
    auto paintAgain = [&] {
        for (int i = 0; i < 3; ++i) {
            m_panel->Refresh();
            m_panel->Update();
            PumpEvents(30);
        }
    };
    paintAgain();
    EXPECT_EQ(m_owner->Refreshes, 0) << "the backbuffer already fits";

    m_panel->SetSize(0, 0, 320, 210);
    m_panel->Refresh();
    ASSERT_TRUE(WaitFor([&] { return m_owner->Refreshes > 0; }, 5000));
    paintAgain();
    EXPECT_EQ(m_owner->Refreshes, 1);
    EXPECT_EQ(m_panel->GetMaxX(), 319);

    // 10 x 10 is drawn on a 20 x 20 bitmap: one request for the change, then none.
    m_panel->SetSize(0, 0, 10, 10);
    m_panel->Refresh();
    ASSERT_TRUE(WaitFor([&] { return m_owner->Refreshes > 1; }, 5000));
    paintAgain();
    EXPECT_EQ(m_owner->Refreshes, 2);
    EXPECT_EQ(m_panel->GetMaxX(), 19);
}

// ---------------------------------------------------------------------------------------
// The mouse cursor, with the pointer moved and clicked through the X server.

namespace {

// Turns the wheel one notch over the window under the pointer: X buttons 4 (up) and 5
// (down) through the XTest extension. The toolkit's input simulation has no wheel, but it
// loads the extension's library, so its entry point is found in the process.
void TurnWheel(bool up)
{
    using FakeButtonEvent = int (*)(Display*, unsigned int, int, unsigned long);
    const auto fake = reinterpret_cast<FakeButtonEvent>(dlsym(RTLD_DEFAULT, "XTestFakeButtonEvent"));
    ASSERT_NE(fake, nullptr);
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const unsigned int button = up ? 4 : 5;
    fake(display, button, True, CurrentTime);
    fake(display, button, False, CurrentTime);
    XCloseDisplay(display);
}

class CursorTest : public PlotPanelTest {
protected:
    void SetUp() override
    {
        // Sized before it is shown, so that no redraw request resets what is set up here.
        m_panel->SetSize(0, 0, 400, 300);
        ShowOnScreen();
        Probe& panel = Sized(400, 300);
        panel.SetPlotArea(13, 120, 17, 89);
        panel.SetRange(0, 50, 0, 1000);
        panel.DrawPlotBox();
        panel.PlotReady = true;
        m_panel->Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
            ++m_paints;
            event.Skip();
        });
    }

    // Moves the pointer off the panel and back onto this pixel of it.
    void Enter(int x, int y)
    {
        wxUIActionSimulator simulator;
        simulator.MouseMove(m_panel->ClientToScreen(wxPoint(-30, -30)));
        PumpEvents(50);
        simulator.MouseMove(m_panel->ClientToScreen(wxPoint(x, y)));
        PumpEvents(50);
    }

    // Clicks at this pixel of the panel (the pointer already inside it).
    void ClickAt(int x, int y)
    {
        wxUIActionSimulator simulator;
        simulator.MouseMove(m_panel->ClientToScreen(wxPoint(x, y)));
        PumpEvents(30);
        simulator.MouseClick();
        PumpEvents(80);
    }

    int m_paints = 0;
};

} // namespace

TEST_F(CursorTest, LeftClickInsideThePlotAreaPlacesItAndOutsideRemovesIt)
{
    const int x = m_panel->XToPixel(20);
    const int y = (m_panel->AreaTop + m_panel->AreaBottom) / 2;
    Enter(x, y);
    ClickAt(x, y);
    ASSERT_TRUE(WaitFor([&] { return m_panel->CursorShown; }, 3000));
    EXPECT_EQ(m_panel->CursorX, x);
    EXPECT_NEAR(m_panel->CursorValue, 20, 50.0 / (m_panel->AreaRight - m_panel->AreaLeft));

    // The right edge itself is inside; one pixel further is not.
    ClickAt(m_panel->AreaRight, y);
    EXPECT_TRUE(WaitFor([&] { return m_panel->CursorX == m_panel->AreaRight; }, 3000));
    EXPECT_TRUE(m_panel->CursorShown);
    EXPECT_DOUBLE_EQ(m_panel->CursorValue, 50);
    ClickAt(m_panel->AreaRight + 1, y);
    EXPECT_TRUE(WaitFor([&] { return !m_panel->CursorShown; }, 3000));
    EXPECT_EQ(m_panel->CursorX, -1);
    EXPECT_EQ(m_panel->CursorValue, -999.9);
}

TEST_F(CursorTest, WheelNudgesTheCursorAPixelAndStopsAtTheEdge)
{
    const int y = (m_panel->AreaTop + m_panel->AreaBottom) / 2;
    Enter(m_panel->AreaRight, y);
    ClickAt(m_panel->AreaRight, y);
    ASSERT_TRUE(WaitFor([&] { return m_panel->CursorShown; }, 3000));

    int paints = m_paints;
    TurnWheel(true);
    EXPECT_TRUE(WaitFor([&] { return m_paints > paints; }, 3000)) << "still repaints";
    EXPECT_EQ(m_panel->CursorX, m_panel->AreaRight);

    paints = m_paints;
    TurnWheel(false);
    EXPECT_TRUE(WaitFor([&] { return m_panel->CursorX == m_panel->AreaRight - 1; }, 3000));
    EXPECT_DOUBLE_EQ(m_panel->CursorValue,
                     50.0 * (m_panel->AreaRight - 1 - m_panel->AreaLeft) / (m_panel->AreaRight - m_panel->AreaLeft));
    EXPECT_TRUE(WaitFor([&] { return m_paints > paints; }, 3000));
}

TEST_F(CursorTest, NothingHappensBeforeTheDrawingIsReady)
{
    m_panel->PlotReady = false;
    const int x = m_panel->XToPixel(20);
    const int y = (m_panel->AreaTop + m_panel->AreaBottom) / 2;
    Enter(x, y);
    ClickAt(x, y);
    TurnWheel(true);
    PumpEvents(200);
    EXPECT_FALSE(m_panel->CursorShown);
    EXPECT_EQ(m_panel->CursorX, -1);
    EXPECT_EQ(m_panel->CursorValue, -999.9);
}

TEST_F(CursorTest, TheCursorIsAnOverlayAndNeverSaved)
{
    TestSupport::RegisterImageHandlers();
    const int x = m_panel->XToPixel(25);
    const int y = (m_panel->AreaTop + m_panel->AreaBottom) / 2;
    Enter(x, y);
    ClickAt(x, y);
    ASSERT_TRUE(WaitFor([&] { return m_panel->CursorShown; }, 3000));

    // Drawn on a DC of its own, as the paint handler draws it over the picture.
    wxBitmap overlay(400, 300);
    {
        wxMemoryDC dc(overlay);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        m_panel->DrawCursor(dc);
        m_panel->DrawCursorReadout(dc);
    }
    const wxImage picture = overlay.ConvertToImage();
    const int c = m_panel->CursorX;
    const int top = m_panel->AreaTop;
    const int bottom = m_panel->AreaBottom;
    EXPECT_EQ(c, x);
    for (int row = top; row <= bottom; ++row)
        EXPECT_TRUE(IsColour(picture, c, row, Red)) << row;
    // The triangles' far sides, 5 pixels under the bottom edge and over the top edge.
    for (int column = c - 5; column <= c + 5; ++column) {
        EXPECT_TRUE(IsColour(picture, column, bottom + 5, Red)) << column;
        EXPECT_TRUE(IsColour(picture, column, top - 5, Red)) << column;
    }
    EXPECT_TRUE(IsColour(picture, c - 3, bottom + 3, Red));
    EXPECT_TRUE(IsColour(picture, c + 3, top - 3, Red));
    // The readout "X: 25" in its red frame right of the cursor line (2 pixels wide), near
    // the plot area's top; nothing of it outside the plot area.
    const wxRect right(c + 2, top, m_panel->AreaRight - c - 1, bottom - top + 1);
    const wxRect frame = ColourBox(picture.GetSubImage(right), Red);
    ASSERT_FALSE(frame.IsEmpty());
    EXPECT_EQ(frame.GetLeft() + right.GetLeft(), c + 5);
    EXPECT_EQ(frame.GetTop() + right.GetTop(), top + 5);
    EXPECT_TRUE(InkBox(picture.GetSubImage(wxRect(m_panel->AreaRight + 1, 0, 400 - m_panel->AreaRight - 1, 300)), White)
                    .IsEmpty());
    const wxRect inside = wxRect(frame).Deflate(1);
    EXPECT_GT(inside.GetWidth() * inside.GetHeight() - CountColour(picture.GetSubImage(right), White, inside), 10)
        << "the text in the frame";

    m_panel->Refresh();
    m_panel->Update();
    TestSupport::TempDir dir;
    ASSERT_TRUE(m_panel->SaveImage(dir.File("shot.png")));
    const wxImage saved(dir.File("shot.png"));
    ASSERT_TRUE(saved.IsOk());
    EXPECT_EQ(CountColour(saved, Red), 0);
    EXPECT_GT(CountColour(saved, Black), 0);
}
