// The profile picture under the virtual display: whole pictures of synthetic profiles
// read back pixel by pixel (each element in a colour of its own), and the texts of the
// picture and of the cursor readout as drawn.
#include "pathwindow/PathPanel.h"

#include "base/Maths.h"
#include "pathwindow/PathProfileView.h"
#include "PixelProbe.h"
#include "PlotProbe.h"
#include "SyntheticProfile.h"
#include "TerrainFixtures.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/panel.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <tuple>
#include <vector>

using PixelProbe::ColourBox;
using PixelProbe::CountColour;
using PixelProbe::InkBox;
using PixelProbe::IsColour;

namespace {

using Probe = PlotProbe<PathPanel>;

// A background whose blends with any text colour never give an element's colour.
const wxColour Back(250, 250, 210);
const wxColour Axis(128, 128, 128);
const wxColour Tx(255, 0, 0);
const wxColour Rx(0, 0, 180);
const wxColour Beam(0, 255, 0);
const wxColour Diff(255, 128, 0);
const wxColour Terrain(121, 86, 57);

const char TwoEnds[] = "From: Alpha (-33.8688 N, 151.2093 E)  -  To: (-34.5 N, 150 E)";

// A path panel on a hidden frame, set up as the path window sets it up: its fonts scaled
// to the picture, the view settings copied in.
class PathPanelTest : public testing::Test {
protected:
    PathPanelTest()
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "path");
        m_panel = new Probe(new wxPanel(m_frame));
        Resize(640, 500);
        m_panel->ColourBack = Back;
        m_panel->Title = "Path Profile";
        m_panel->Subtitle = TwoEnds;
        m_panel->VersionText = "Halvorix version 2.7";
    }
    ~PathPanelTest() override
    {
        m_frame->Destroy();
        TestSupport::PumpEvents(20);
    }

    void Resize(int width, int height)
    {
        m_panel->SetSize(0, 0, width, height);
        m_panel->ResetBuffer();
        m_panel->FontTitle = PlotPanel::DefaultFont(16, true);
        m_panel->FontLabels = PlotPanel::DefaultFont(16, true);
        m_panel->FontAxis = PlotPanel::DefaultFont(16, true);
        m_panel->FontLegend = PlotPanel::DefaultFont(16);
        m_panel->ScaleFont(1.7, m_panel->FontTitle);
        m_panel->ScaleFont(1.3, m_panel->FontLabels);
        m_panel->ScaleFont(0.9, m_panel->FontAxis);
        m_panel->ScaleFont(0.9, m_panel->FontLegend);
    }

    // Draws the profile and returns the picture; the panel keeps the graph's ranges.
    wxImage Draw(const ProfileView* profile)
    {
        m_panel->Profile = profile;
        m_panel->Texts.clear();
        m_panel->DrawProfile();
        return m_panel->Picture();
    }

    // The texts drawn, in order.
    std::vector<wxString> Drawn() const
    {
        std::vector<wxString> texts;
        for (const DrawnText& drawn : m_panel->Texts)
            texts.push_back(drawn.Text);
        return texts;
    }

    // The graph area without the right column and bottom row that its clip leaves out.
    wxRect ClippedGraph() const
    {
        return wxRect(wxPoint(m_panel->AreaLeft, m_panel->AreaTop),
                      wxPoint(m_panel->AreaRight - 1, m_panel->AreaBottom - 1));
    }

    wxFrame* m_frame;
    Probe* m_panel;
};

// A 40 km ridge from 100 m up to the peak; antennas set by the caller.
SyntheticProfile Ridge(double peakM, double txAntennaM, double rxAntennaM, bool lineOfSight)
{
    SyntheticProfile profile = SyntheticProfile::Ridge(40, 201, 100, peakM);
    profile.Results.htg = txAntennaM;
    profile.Results.hrg = rxAntennaM;
    profile.Results.highestAltitude = std::max({peakM, 100 + txAntennaM, 100 + rxAntennaM});
    profile.Results.lineOfSight = lineOfSight;
    if (!lineOfSight) {
        profile.Results.dlt = 20;
        profile.Results.horizonHeight = peakM;
    }
    return profile;
}

// Columns between the masts (their marks left out) in which the beam colour appears
// within two rows of the straight line between the antenna tops.
int BeamColumns(const Probe& panel, const wxImage& picture, double txTopM, double rxTopM, int& columns)
{
    const int first = panel.XToPixel(0) + panel.MarkSize + 2;
    const int last = panel.XToPixel(40) - panel.MarkSize - 2;
    int seen = 0;
    columns = last - first + 1;
    for (int x = first; x <= last; ++x) {
        const double fraction = double(x - panel.XToPixel(0)) / (panel.XToPixel(40) - panel.XToPixel(0));
        const int y = panel.YToPixel(txTopM + (rxTopM - txTopM) * fraction);
        bool found = false;
        for (int dy = -2; dy <= 2; ++dy)
            found = found || IsColour(picture, x, y + dy, Beam);
        seen += found ? 1 : 0;
    }
    return seen;
}

} // namespace

TEST_F(PathPanelTest, LineOfSightPicture)
{
    // Antenna tops at 350 m and 300 m clear the 300 m peak.
    const SyntheticProfile profile = Ridge(300, 250, 200, true);
    const wxImage picture = Draw(&profile);

    EXPECT_TRUE(IsColour(picture, 2, 2, Back));
    EXPECT_TRUE(IsColour(picture, 0, 0, *wxBLACK)) << "the frame round the picture";
    EXPECT_TRUE(IsColour(picture, m_panel->GetMaxX(), m_panel->GetMaxY(), *wxBLACK));

    // The graph: 9.75 % to 90 % of the width, 11 % to 83 % of the height from the top.
    EXPECT_EQ(m_panel->AreaLeft, RoundToInt(0.0975 * 639));
    EXPECT_EQ(m_panel->AreaTop, RoundToInt(0.11 * 499));
    EXPECT_EQ(m_panel->XMax, 40);
    EXPECT_EQ(m_panel->YMax, 400);
    EXPECT_EQ(m_panel->AltitudeMax, 400);

    const wxRect terrain = ColourBox(picture, Terrain);
    ASSERT_FALSE(terrain.IsEmpty());
    EXPECT_TRUE(ClippedGraph().Contains(terrain));
    // The ridge's peak at mid-path.
    EXPECT_NEAR(terrain.GetTop(), m_panel->YToPixel(300), 1);

    // Masts at the two ends, between ground and antenna top.
    EXPECT_TRUE(IsColour(picture, m_panel->XToPixel(0), m_panel->YToPixel(100 + 125), Tx));
    EXPECT_TRUE(IsColour(picture, m_panel->XToPixel(40), m_panel->YToPixel(100 + 100), Rx));

    int columns = 0;
    EXPECT_EQ(BeamColumns(*m_panel, picture, 350, 300, columns), columns) << "an unbroken line";
    EXPECT_EQ(CountColour(picture, Diff), 0);

    // The bottom edge of the graph, 2 pixels wide in the axis colour over its whole width.
    for (int x = m_panel->AreaLeft; x <= m_panel->AreaRight; ++x) {
        EXPECT_TRUE(IsColour(picture, x, m_panel->AreaBottom, Axis)) << x;
        EXPECT_TRUE(IsColour(picture, x, m_panel->AreaBottom - 1, Axis)) << x;
    }
    EXPECT_TRUE(m_panel->PlotReady);
}

TEST_F(PathPanelTest, TransHorizonPicture)
{
    // 120 m antenna tops under a 600 m peak: the first diffraction point is the peak.
    const SyntheticProfile profile = Ridge(600, 20, 20, false);
    const wxImage picture = Draw(&profile);
    EXPECT_EQ(m_panel->YMax, 700);

    int columns = 0;
    const int seen = BeamColumns(*m_panel, picture, 120, 120, columns);
    EXPECT_GT(seen, columns / 3) << "a dashed line";
    EXPECT_LT(seen, columns * 9 / 10) << "with gaps";

    const wxRect mark = ColourBox(picture, Diff);
    ASSERT_FALSE(mark.IsEmpty());
    const int s = m_panel->MarkSize;
    const wxPoint peak(m_panel->XToPixel(20), m_panel->YToPixel(600));
    EXPECT_TRUE(wxRect(peak.x - s - 1, peak.y - s - 1, 2 * s + 3, 2 * s + 3).Contains(mark));
    EXPECT_TRUE(mark.Contains(wxRect(peak.x - s, peak.y - s, 2 * s + 1, 2 * s + 1)));
}

TEST_F(PathPanelTest, WhatIsLeftOut)
{
    const SyntheticProfile blocked = Ridge(600, 20, 20, false);
    SyntheticProfile noPoints = blocked;
    noPoints.Samples.clear();
    SyntheticProfile noLength = blocked;
    noLength.Length = 0;
    const struct {
        const char* name;
        const ProfileView* profile;
        double freqGHz;
        bool masts;
        bool beam;
        bool terrain;
        bool scales;
    } cases[] = {
        {"no frequency: no beam, no diffraction point", &blocked, 0, true, false, true, true},
        {"no frequency asked for", &blocked, -1, true, false, true, true},
        {"an empty profile: scales only", &noPoints, 4, false, false, false, true},
        {"a zero-length path: no graph at all", &noLength, 4, false, false, false, false},
        {"no profile", nullptr, 4, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_panel->FreqGHz = c.freqGHz;
        const wxImage picture = Draw(c.profile);
        EXPECT_EQ(CountColour(picture, Tx) > 0, c.masts);
        EXPECT_EQ(CountColour(picture, Rx) > 0, c.masts);
        EXPECT_EQ(CountColour(picture, Beam) > 0, c.beam);
        EXPECT_EQ(CountColour(picture, Diff), 0);
        EXPECT_EQ(CountColour(picture, Terrain) > 0, c.terrain);
        EXPECT_EQ(CountColour(picture, Axis) > 0, c.scales);
        EXPECT_EQ(m_panel->PlotReady, c.scales) << "the cursor needs the graph's ranges";
        // Background, frame, title and legend in every case.
        EXPECT_TRUE(IsColour(picture, 2, 2, Back));
        EXPECT_TRUE(IsColour(picture, 0, 0, *wxBLACK));
        EXPECT_GE(Drawn().size(), 7u);
        EXPECT_EQ(Drawn().front(), "Path Profile");
    }
}

TEST_F(PathPanelTest, GradientBackground)
{
    const SyntheticProfile profile = Ridge(300, 10, 10, true);
    m_panel->BackType = BackgroundType::Gradient;
    m_panel->BackTop = wxColour(40, 80, 200);
    m_panel->BackBottom = wxColour(240, 200, 40);
    const wxImage picture = Draw(&profile);
    // Inside the black frame: the first row under it and the last row above it, away
    // from the title and the legend.
    const int right = m_panel->GetMaxX() - 3;
    const int bottom = m_panel->GetMaxY() - 1;
    auto near = [](const wxImage& image, int x, int y, const wxColour& colour) {
        return std::abs(image.GetRed(x, y) - colour.Red()) <= 2 && std::abs(image.GetGreen(x, y) - colour.Green()) <= 2
            && std::abs(image.GetBlue(x, y) - colour.Blue()) <= 2;
    };
    EXPECT_TRUE(near(picture, 3, 1, m_panel->BackTop));
    EXPECT_TRUE(near(picture, right, 1, m_panel->BackTop));
    EXPECT_TRUE(near(picture, right, bottom, m_panel->BackBottom));
    EXPECT_EQ(CountColour(picture, Back), 0);
}

TEST_F(PathPanelTest, CurvedEarthBendsTheTerrain)
{
    // Sea level all along a 100 km path over the 4/3 earth: the terrain follows the
    // sea-level arc, 147 m above the chord at mid-path, and ends on the axis.
    SyntheticProfile sea = SyntheticProfile::Ridge(100, 101, 0, 0);
    m_panel->Curvature = CurvatureMode::FourThirds;
    const wxImage picture = Draw(&sea);
    const ProfileScales& scales = m_panel->GetScales();
    EXPECT_EQ(m_panel->AltitudeMax, 200);
    EXPECT_EQ(m_panel->XMax, scales.Chord);
    const int middle = m_panel->XToPixel(scales.Chord / 2);
    const int arcTop = m_panel->YToPixel(1000 * scales.EarthRadius - scales.EarthDepth);
    bool onArc = false;
    for (int dy = -1; dy <= 1; ++dy)
        onArc = onArc || IsColour(picture, middle, arcTop + dy, Terrain);
    EXPECT_TRUE(onArc);
    EXPECT_EQ(ColourBox(picture, Terrain).GetTop(), arcTop);
}

TEST_F(PathPanelTest, LegendLines)
{
    SyntheticProfile profile = Ridge(600, 20, 20, false);
    profile.Length = 37.25;
    m_panel->ProfileDem = DemKind::Contours;
    m_panel->ContourFile = "/home/eng/maps/hills.kml";
    m_panel->Curvature = CurvatureMode::FourThirds;
    m_panel->FreeSpaceLoss = 136.24;
    m_panel->PathLoss = 150.26;
    // Without the climate map the refractivity was the standard one without a word, after
    // a notice once in the session.
    const wxString standard = "Refractivity: N0 330, delta N 50 N-units (standard: no climate map)";
    const struct {
        const char* name;
        double freqGHz;
        bool fromMap;
        std::vector<wxString> lines;
    } cases[] = {
        {"with the losses",
         4.123456789,
         false,
         {"Halvorix version 2.7", "Digital Elevation Model: User Supplied Contour File: hills.kml",
          "Earth Curvature: 4/3 Earth Radius", "Path Length: 37.25 km, Line of Sight: NO",
          "Free Space Path Loss : 136.2 dB", "Frequency: 4.123456789 GHz, Average Path Loss: 150.3 dB", standard}},
        // FM broadcast: computed, and said to lie outside the method's range.
        {"at 88 MHz",
         0.088,
         false,
         {"Halvorix version 2.7", "Digital Elevation Model: User Supplied Contour File: hills.kml",
          "Earth Curvature: 4/3 Earth Radius", "Path Length: 37.25 km, Line of Sight: NO",
          "Free Space Path Loss : 136.2 dB", "Frequency: 0.088 GHz, Average Path Loss: 150.3 dB",
          "Loss extrapolated beyond P.452's 0.1 to 50 GHz", standard}},
        {"without a frequency",
         0,
         false,
         {"Halvorix version 2.7", "Digital Elevation Model: User Supplied Contour File: hills.kml",
          "Earth Curvature: 4/3 Earth Radius", "Path Length: 37.25 km, Line of Sight: NO", standard}},
        {"the climate map's refractivity",
         0,
         true,
         {"Halvorix version 2.7", "Digital Elevation Model: User Supplied Contour File: hills.kml",
          "Earth Curvature: 4/3 Earth Radius", "Path Length: 37.25 km, Line of Sight: NO",
          "Refractivity: N0 321.4, delta N 42.3 N-units (ITU-R climate map)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_panel->FreqGHz = c.freqGHz;
        profile.Results.refractivityFromMap = c.fromMap;
        profile.Results.N0 = c.fromMap ? 321.44 : 330;
        profile.Results.dN = c.fromMap ? 42.27 : 50;
        Draw(&profile);
        // Title, subtitle, then the legend from the bottom line up.
        const std::vector<DrawnText>& texts = m_panel->Texts;
        ASSERT_GE(texts.size(), 2 + c.lines.size());
        for (size_t k = 0; k < c.lines.size(); ++k) {
            const DrawnText& line = texts[2 + k];
            EXPECT_EQ(line.Text, c.lines[k]);
            EXPECT_EQ(line.PenX, RoundToInt(0.02 * m_panel->GetMaxX()));
            EXPECT_EQ(line.AlignH, PlotPanel::AlignLeft);
            EXPECT_EQ(line.AlignV, PlotPanel::AlignAbove);
            if (k > 0) {
                EXPECT_LT(line.PenY, texts[1 + k].PenY);
            }
        }
        EXPECT_EQ(texts[2 + c.lines.size()].Text, "Path Length (km)");
        EXPECT_EQ(texts[3 + c.lines.size()].Text, "Altitude AMSL (m)");
        EXPECT_EQ(texts[3 + c.lines.size()].TextAngle, PlotPanel::Upwards);
    }

    // The other models name themselves alone.
    m_panel->ProfileDem = DemKind::SRTM;
    Draw(&profile);
    EXPECT_EQ(m_panel->Texts[3].Text, "Digital Elevation Model: SRTM .hgt DEM Files");
}

TEST_F(PathPanelTest, TheLegendEndsLeftOfTheAxisTitleBesideIt)
{
    // The refractivity line, the legend's highest, ran across "Path Length (km)".
    SyntheticProfile profile = Ridge(600, 20, 20, false);
    m_panel->FreqGHz = 4.123456789;
    m_panel->PathLoss = 150.26;
    const struct {
        int width;
        int height;
        bool fromMap;
    } cases[] = {{640, 500, false}, {640, 500, true}, {1000, 700, false}, {1000, 700, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << (c.fromMap ? ", map" : ", standard"));
        Resize(c.width, c.height);
        profile.Results.refractivityFromMap = c.fromMap;
        profile.Results.N0 = c.fromMap ? 321.44 : 330;
        profile.Results.dN = c.fromMap ? 42.27 : 50;
        Draw(&profile);
        const std::vector<DrawnText>& texts = m_panel->Texts;
        const auto title = std::find_if(texts.begin(), texts.end(),
                                        [](const DrawnText& t) { return t.Text == "Path Length (km)"; });
        ASSERT_NE(title, texts.end());
        m_panel->SetFont(m_panel->FontLabels);
        const int titleLeft = title->PenX - m_panel->GetTextWidth(title->Text) / 2;
        const int titleTop = title->PenY - m_panel->GetTextHeight();
        m_panel->SetFont(m_panel->FontLegend);
        const int lineHeight = m_panel->GetTextHeight();
        // The legend: the lines after the title and subtitle, up to the axis title.
        int beside = 0;
        for (auto line = texts.begin() + 2; line != title; ++line) {
            SCOPED_TRACE(line->Text);
            if (line->PenY > titleTop && line->PenY - lineHeight < title->PenY) {
                ++beside;
                EXPECT_LT(line->PenX + m_panel->GetTextWidth(line->Text), titleLeft);
            }
        }
        // Some line stands level with the axis title, or nothing was checked.
        EXPECT_GT(beside, 0);
    }
}

TEST_F(PathPanelTest, SubtitleOnOneOrTwoLines)
{
    const SyntheticProfile profile = Ridge(300, 10, 10, true);
    const wxString longNoSeparator = "From Alpha at -33.8688 151.2093 to the receiver at -34.5 150 over the range";
    const struct {
        const char* name;
        int width;
        wxString subtitle;
        std::vector<wxString> lines;
    } cases[] = {
        {"fits on one line", 640, TwoEnds, {TwoEnds}},
        {"too wide: split between the ends", 250, TwoEnds,
         {"From: Alpha (-33.8688 N, 151.2093 E)", "To: (-34.5 N, 150 E)"}},
        {"too wide without the separator: one line", 250, longNoSeparator, {longNoSeparator}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Resize(c.width, 500);
        m_panel->Subtitle = c.subtitle;
        Draw(&profile);
        const std::vector<DrawnText>& texts = m_panel->Texts;
        ASSERT_GT(texts.size(), 1 + c.lines.size());
        const DrawnText& title = texts[0];
        EXPECT_EQ(title.Text, "Path Profile");
        EXPECT_EQ(title.AlignH, PlotPanel::AlignCentre);
        EXPECT_EQ(title.AlignV, PlotPanel::AlignBelow);
        EXPECT_EQ(title.PenX, RoundToInt(0.5 * m_panel->GetMaxX()));
        for (size_t k = 0; k < c.lines.size(); ++k) {
            EXPECT_EQ(texts[1 + k].Text, c.lines[k]);
            EXPECT_EQ(texts[1 + k].PenX, title.PenX);
            EXPECT_GT(texts[1 + k].PenY, k == 0 ? title.PenY : texts[k].PenY);
        }
        EXPECT_TRUE(texts[1 + c.lines.size()].Text.StartsWith("Halvorix version"));
    }

    // No title: nothing drawn for it, the subtitle where it would be anyway.
    Resize(640, 500);
    m_panel->Title.clear();
    m_panel->Subtitle = TwoEnds;
    Draw(&profile);
    EXPECT_EQ(m_panel->Texts[0].Text, TwoEnds);
}

TEST_F(PathPanelTest, CursorReadout)
{
    SyntheticProfile profile;
    for (const auto& [distance, height, zone] :
         {std::tuple{0.0, 100.0f, 'I'}, std::tuple{12.5, 123.456f, 'I'}, std::tuple{20.0, 50.0f, 'W'}}) {
        PathPoint point;
        point.distance = distance;
        point.height = height;
        point.zone = zone;
        profile.Samples.push_back(point);
    }
    profile.Length = 20;
    profile.Results.highestAltitude = 123.456;
    Draw(&profile);
    const struct {
        double distance;
        wxString first;
        wxString second;
    } cases[] = {
        {12.5, "Dist: 12.5 km, ", "Alt: 123.456 m\n Inland"},
        {20, "Dist: 20 km, ", "Alt: 50 m\n Water"},
        {20.0001, "Dist: 20 km, ", "Alt: Unknown"},
        {-0.5, "Dist: -0.5 km, ", "Alt: Unknown"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        m_panel->CursorValue = c.distance;
        const std::array<wxString, 2> texts = m_panel->CursorReadoutTexts();
        EXPECT_EQ(texts[0], c.first);
        EXPECT_EQ(texts[1], c.second);
    }

    // Nothing without a cursor.
    wxBitmap overlay(640, 500);
    {
        wxMemoryDC dc(overlay);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        m_panel->CursorValue = 12.5;
        m_panel->DrawCursorReadout(dc);
    }
    EXPECT_TRUE(InkBox(overlay.ConvertToImage(), *wxWHITE).IsEmpty());
}

// The readout was written right of the graph area over the altitude labels, and at the
// window's smallest size ran past the picture's edge.
TEST_F(PathPanelTest, TheCursorReadoutLiesInsideTheGraphArea)
{
    SyntheticProfile profile = Ridge(612, 30, 20, true);
    for (PathPoint& point : profile.Samples)
        point.zone = 'I';
    const struct {
        wxSize picture;
        int fontPoints; // the window's font, in which the readout is written
    } cases[] = {
        {{640, 500}, 0}, {{640, 500}, 14}, {{640, 500}, 20}, {{1280, 960}, 0}, {{1280, 960}, 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(wxString::Format("%dx%d, font %d pt", c.picture.GetWidth(), c.picture.GetHeight(), c.fontPoints));
        Resize(c.picture.GetWidth(), c.picture.GetHeight());
        Draw(&profile);
        for (const double distance : {0.0, 0.3, 17.25, 39.7, 40.0}) {
            SCOPED_TRACE(distance);
            m_panel->CursorShown = true;
            m_panel->CursorValue = distance;
            wxBitmap overlay(c.picture);
            wxMemoryDC dc(overlay);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            wxFont font = m_panel->GetFont();
            if (c.fontPoints > 0)
                font.SetPointSize(c.fontPoints);
            dc.SetFont(font);
            m_panel->DrawCursorReadout(dc);
            const int lineHeight = dc.GetCharHeight();
            dc.SelectObject(wxNullBitmap);
            const wxImage picture = overlay.ConvertToImage();
            const wxRect ink = InkBox(picture, *wxWHITE);
            const wxRect inside(wxPoint(m_panel->AreaLeft + 1, m_panel->AreaTop + 1),
                                wxPoint(m_panel->AreaRight - 1, m_panel->AreaBottom - 1));
            EXPECT_TRUE(inside.Contains(ink)) << "ink " << ink.x << "," << ink.y << " " << ink.width << "x"
                                              << ink.height;
            // Framed in red, beside the cursor line, not over it.
            EXPECT_EQ(ink, ColourBox(picture, Tx));
            const int cursor = m_panel->XToPixel(distance);
            EXPECT_TRUE(ink.GetLeft() > cursor || ink.GetRight() < cursor);
            // Three lines: distance, height, zone; every one whole inside the frame.
            EXPECT_GT(ink.GetHeight(), 3 * lineHeight);
            const std::array<wxString, 2> texts = m_panel->CursorReadoutTexts();
            wxMemoryDC measure;
            measure.SetFont(font);
            EXPECT_GE(ink.GetWidth(), measure.GetMultiLineTextExtent(texts[0] + "\n" + texts[1]).GetWidth());
        }
    }
}

TEST_F(PathPanelTest, DrawsTheProgramsProfileThroughItsView)
{
    // A 123 m plateau on one SRTM tile, about 24 km, antennas of 30 m and 20 m.
    TestSupport::TempDir folder;
    TerrainFixtures::WriteTile(folder.Path(), "S34E151", TerrainFixtures::CoarseTileSide,
                               TerrainFixtures::LinearField{123.0, 0.0, 0.0});
    TerrainFixtures::ScopedProgramFolder program(folder.Path());
    // No AusDEM library and no ITU-R maps here: their messages are not the subject.
    wxLogNull quiet;
    PathProfile profile;
    ASSERT_TRUE(profile.SetSRTMFolder(folder.Path()));
    profile.CalcProfile(-33.5, 151.5, DemKind::SRTM, -33.3, 151.6, -999, -999);
    ASSERT_GT(profile.size(), 10u);
    profile.CalcPathLoss(4.0, 0, 0, 30, 20, 50);
    const PathProfileView view(profile);
    m_panel->ProfileDem = DemKind::SRTM;
    const wxImage picture = Draw(&view);

    EXPECT_EQ(m_panel->XMax, profile.PathLength());
    EXPECT_EQ(m_panel->AltitudeMax, 200);
    // The plateau runs level across the graph.
    const int plateau = m_panel->YToPixel(123);
    for (double d : {0.25, 0.5, 0.75})
        EXPECT_TRUE(IsColour(picture, m_panel->XToPixel(d * profile.PathLength()), plateau, Terrain)) << d;
    EXPECT_TRUE(IsColour(picture, m_panel->XToPixel(0), m_panel->YToPixel(123 + 15), Tx));
    EXPECT_TRUE(IsColour(picture, m_panel->XToPixel(profile.PathLength()), m_panel->YToPixel(123 + 10), Rx));
    EXPECT_GT(CountColour(picture, Beam), 0);
    EXPECT_EQ(Drawn()[5], "Path Length: " + FormatDecimals(profile.PathLength(), 3) + " km, Line of Sight: YES");

    char zone = '?';
    const double height = profile.HeightAtDistance(5, &zone);
    m_panel->CursorValue = 5;
    EXPECT_EQ(m_panel->CursorReadoutTexts()[1],
              "Alt: " + FormatDecimals(height, 3) + " m\n " + PathProfile::ZoneTypeName(zone));
    EXPECT_EQ(height, 123);
}
