#include "pathwindow/PathPanel.h"

#include "base/Maths.h"
#include "base/PaletteColours.h"
#include "base/vowxFileCommon.h"
#include "pathwindow/PathWindowText.h"
#include "pathwindow/ProfileView.h"

#include <wx/dcmemory.h>

#include <vector>

namespace {

// Where the subtitle is split when it does not fit on one line: between the two ends.
constexpr char SubtitleSeparator[] = "  -  ";

// Stands in for a missing profile: no points, length 0.
class NoProfile : public ProfileView {
public:
    const std::vector<PathPoint>& Points() const override { return m_points; }
    double PathLength() const override { return 0; }
    double TxGroundHeight() const override { return 0; }
    double RxGroundHeight() const override { return 0; }
    const PathLossResults& Loss() const override { return m_loss; }
    // Gives no height and the zone '?', so the cursor readout shows "Alt: Unknown".
    double HeightAtDistance(double, char* zone) const override
    {
        if (zone)
            *zone = '?';
        return HeightNoData;
    }

private:
    std::vector<PathPoint> m_points;
    PathLossResults m_loss;
};

} // namespace

wxIMPLEMENT_CLASS(PathPanel, PlotPanel);

// The background and both gradient ends start from the same palette entry, so a gradient drawn
// before any settings arrive looks like one flat colour.
PathPanel::PathPanel(wxWindow* parent, long border)
    : PlotPanel(parent, border), ColourTitle(PaletteColours[0]), ColourAxis(PaletteColours[22]), ColourTx(PaletteColours[1]),
      ColourRx(PaletteColours[11]), ColourBeam(PaletteColours[4]), ColourDiff(PaletteColours[24]),
      ColourTerrain(PaletteColours[18]), ColourBack(PaletteColours[16]), BackTop(PaletteColours[16]),
      BackBottom(PaletteColours[16])
{
}

const ProfileView& PathPanel::View() const
{
    static const NoProfile none;
    return Profile ? *Profile : none;
}

void PathPanel::DrawProfile()
{
    // When the buffer cannot be reset, nothing is drawn and no repaint is asked for.
    if (!ResetBuffer())
        return;
    wxMemoryDC& dc = *GetMemoryDC();
    if (BackType == BackgroundType::Gradient) {
        // A size of MaxX + 1 by MaxY + 1 covers pixels 0 to MaxX inclusive; wxSOUTH runs from
        // BackTop at the top to BackBottom at the bottom.
        dc.GradientFillLinear(wxRect(0, 0, MaxX + 1, MaxY + 1), BackTop, BackBottom, wxSOUTH);
    } else {
        BackgroundBrush = wxBrush(ColourBack);
        dc.SetBackground(BackgroundBrush);
        dc.Clear();
    }
    // The whole picture in per cent, framed.
    SetPen(*wxBLACK);
    InitPlot();
    SetRange(0, 100, 0, 100);
    DrawPlotBox();
    ClipToPlotArea();
    DrawTitle();
    DrawLegend();
    DrawAxisTitles();
    // Without a length the scales would be infinite: no pixel of a graph would mean
    // anything, and the mouse cursor stays off.
    if (View().PathLength() <= 0) {
        Refresh();
        return;
    }
    // ComputeScales sets the graph's plot area and ranges, which DrawScales and DrawTerrain rely
    // on, so it must come first.
    ComputeScales();
    DrawScales();
    DrawTerrain();
    // The markers are drawn unclipped, so any part of a mast, the beam or a mark outside the graph
    // area still shows.
    RemoveClipping();
    DrawMarkers();
    // The bottom edge of the graph again, 2 pixels wide, over the terrain and masts.
    SetRange(0, 100, 0, 100);
    SetPen(ColourAxis);
    const int width = GetPenWidth();
    SetPenWidth(2);
    MoveTo(0, 0);
    LineTo(100, 0);
    SetPenWidth(width);
    // The cursor is enabled only here, after a complete graph, and only if ShowCursor asks for it.
    PlotReady = ShowCursor;
    // The graph's ranges stay in force for the mouse cursor.
    SetRange(Scales.DistanceMin, Scales.DistanceMax, Scales.AltitudeMin, Scales.AltitudeMax);
    Refresh();
}

void PathPanel::DrawTitle()
{
    SetFont(FontTitle);
    AlignH = AlignCentre;
    AlignV = AlignBelow;
    const int x = XToPixel(50);
    // AlignBelow hangs the title beneath the point at 98.5 % of the height, centred at 50 %.
    const int titleY = YToPixel(98.5);
    // The height is measured while the title font is still set, so the subtitle starts one title
    // line lower.
    const int titleHeight = GetTextHeight();
    SetPen(ColourTitle);
    if (!Title.empty()) {
        PenX = x;
        PenY = titleY;
        DrawText(Title);
    }
    SetFont(FontLabels);
    PenX = x;
    PenY = titleY + titleHeight;
    const size_t separator = Subtitle.find(SubtitleSeparator);
    // A subtitle without the separator stays on one line, however wide.
    if (GetTextWidth(Subtitle) < MaxX + 1 || separator == wxString::npos) {
        DrawText(Subtitle);
        return;
    }
    const int lineHeight = GetTextHeight();
    DrawText(Subtitle.substr(0, separator));
    PenX = x;
    PenY = titleY + titleHeight + lineHeight;
    DrawText(Subtitle.substr(separator + wxStrlen(SubtitleSeparator)));
}

void PathPanel::DrawLegend()
{
    SetFont(FontLegend);
    AlignH = AlignLeft;
    AlignV = AlignAbove;
    SetPen(ColourTitle);
    const ProfileView& view = View();
    // DemKindNames is indexed by the enum's value.
    wxString model = wxString("Digital Elevation Model: ") + DemKindNames[static_cast<int>(ProfileDem)];
    if (ProfileDem == DemKind::Contours)
        model += ": " + voFileCommon::GetFileNamePart(ContourFile);
    std::vector<wxString> lines = {
        VersionText,
        model,
        wxString("Earth Curvature: ") + EarthCurvatureNames[static_cast<int>(Curvature)],
        "Path Length: " + FormatDecimals(view.PathLength(), 3)
            + " km, Line of Sight: " + (view.Loss().lineOfSight ? "YES" : "NO"),
    };
    // A frequency of zero or less, such as the -1 meaning no path loss, leaves out every loss
    // line.
    if (FreqGHz > 0) {
        lines.push_back("Free Space Path Loss : " + FormatDecimals(FreeSpaceLoss, 1) + " dB");
        lines.push_back("Frequency: " + FormatDecimals(FreqGHz, 9)
                        + " GHz, Average Path Loss: " + FormatDecimals(PathLoss, 1) + " dB");
        const wxString rangeNote = PathWindowText::LossRangeNote(FreqGHz);
        if (!rangeNote.empty())
            lines.push_back(rangeNote);
    }
    // Which refractivity the line of sight and the loss took: the climate map may be missing.
    lines.push_back(PathWindowText::RefractivityLine(view.Loss()));
    // One text line in per cent of the height; the legend grows upwards.
    const double step = GetTextHeight() / YScale;
    for (size_t k = 0; k < lines.size(); ++k) {
        MoveTo(2, 0.5 + k * step);
        DrawText(lines[k]);
    }
}

void PathPanel::DrawAxisTitles()
{
    SetPen(ColourTitle);
    SetFont(FontLabels);
    AlignH = AlignCentre;
    AlignV = AlignAbove;
    MoveTo(50, 10);
    DrawText("Path Length (km)");
    AlignV = AlignMiddle;
    // The altitude title is turned to read upwards and is centred on its point near the left edge.
    TextAngle = Upwards;
    MoveTo(4, 50);
    DrawText("Altitude AMSL (m)");
}

void PathPanel::ComputeScales()
{
    // 9.75 % to 90 % of the width, 17 % to 89 % of the height from the bottom.
    SetPlotArea(13, 120, 17, 89);
    RemoveClipping();
    SetPen(ColourAxis);
    DrawPlotBox();
    const ProfileView& view = View();
    // The top the scales settle on is written back to AltitudeMax, so the next draw passes it in
    // as the limit.
    Scales = ProfileScales(Curvature, view.PathLength(), view.Loss().highestAltitude, AltitudeMax);
    AltitudeMax = Scales.AltitudeMax;
    SetRange(Scales.DistanceMin, Scales.DistanceMax, Scales.AltitudeMin, Scales.AltitudeMax);
}

void PathPanel::DrawScales()
{
    if (Scales.Curved()) {
        // Sea level, ending at the last whole kilometre.
        SetPen(ColourAxis);
        MoveTo(0, 0);
        // Steps are whole kilometres: with a Chord of 12.6 the last point is at 12.
        for (double x = 0; x <= Scales.Chord; x += 1)
            LineTo(x, Scales.SeaLevelAt(x));
    }
    SetFont(FontAxis);
    SetPen(ColourAxis);
    const TickSteps distance = Scales.DistanceTicks();
    const TickSteps altitude = Scales.AltitudeTicks();
    const double left = Scales.DistanceMin;
    const double right = Scales.DistanceMax;
    const double bottom = Scales.AltitudeMin;
    const double top = Scales.AltitudeMax;
    // Ticks go on both the left and right edges; each call takes both the minor and major steps.
    DrawTicks(left, bottom, distance.Minor, altitude.Minor, distance.Major, altitude.Major);
    DrawTicks(right, bottom, distance.Minor, altitude.Minor, distance.Major, altitude.Major);
    // Only major steps are labelled, on both sides.
    DrawTickLabels(left, bottom, right, top, distance.Major, altitude.Major);
    DrawTickLabels(right, bottom, right, top, distance.Major, altitude.Major);
}

void PathPanel::DrawTerrain()
{
    const std::vector<PathPoint>& points = View().Points();
    if (points.empty())
        return;
    SetPen(ColourTerrain);
    // The terrain is one polyline through the points in the order they are stored.
    MoveToPoint(points.front().distance, points.front().height);
    for (size_t i = 1; i < points.size(); ++i)
        LineToPoint(points[i].distance, points[i].height);
}

void PathPanel::DrawMarkers()
{
    const ProfileView& view = View();
    if (view.Points().empty())
        return;
    const int width = GetPenWidth();
    SetPenWidth(2);
    const PathLossResults& loss = view.Loss();
    const double length = view.PathLength();
    // Each antenna top is the ground height plus the antenna height taken from the loss results
    // (htg, hrg).
    const double txTop = view.TxGroundHeight() + loss.htg;
    const double rxTop = view.RxGroundHeight() + loss.hrg;
    DrawMast(ColourTx, 0, view.TxGroundHeight(), loss.htg);
    DrawMast(ColourRx, length, view.RxGroundHeight(), loss.hrg);
    if (FreqGHz > 0) {
        SetPen(ColourBeam);
        const wxPenStyle style = GetPenStyle();
        // The beam is solid with line of sight and short-dashed without; the previous pen style is
        // put back afterwards.
        SetPenStyle(loss.lineOfSight ? wxPENSTYLE_SOLID : wxPENSTYLE_SHORT_DASH);
        MoveToPoint(0, txTop);
        LineToPoint(length, rxTop);
        SetPenStyle(style);
        // The diffraction point is marked only without line of sight and only when dlt lies
        // strictly inside the path.
        if (!loss.lineOfSight && 0 < loss.dlt && loss.dlt < length) {
            SetPen(ColourDiff);
            MarkPoint(loss.dlt, loss.horizonHeight);
        }
    }
    SetPenWidth(width);
}

void PathPanel::DrawMast(const wxColour& colour, double distanceKm, double groundM, double antennaM)
{
    SetPen(colour);
    MoveToPoint(distanceKm, groundM);
    LineToPoint(distanceKm, groundM + antennaM);
    MarkPoint(distanceKm, groundM + antennaM);
}

void PathPanel::EarthTransform(double distanceKm, double heightM, double& x, double& y) const
{
    // All graph points go through the scales, so curvature is applied in one place.
    Scales.EarthTransform(distanceKm, heightM, x, y);
}

void PathPanel::MoveToPoint(double distanceKm, double heightM)
{
    double x;
    double y;
    EarthTransform(distanceKm, heightM, x, y);
    MoveTo(x, y);
}

void PathPanel::LineToPoint(double distanceKm, double heightM)
{
    double x;
    double y;
    EarthTransform(distanceKm, heightM, x, y);
    LineTo(x, y);
}

void PathPanel::MarkPoint(double distanceKm, double heightM)
{
    double x;
    double y;
    EarthTransform(distanceKm, heightM, x, y);
    DrawPointMark(x, y);
}

std::array<wxString, 2> PathPanel::CursorReadoutTexts() const
{
    char zone = '?';
    const double height = View().HeightAtDistance(CursorValue, &zone);
    // When the height is at or below HeightNoData, the second text is "Alt: Unknown" with no zone
    // name; otherwise it carries the height and the zone's name on a new line.
    return {"Dist: " + FormatDecimals(CursorValue, 3) + " km, ",
            height <= HeightNoData ? wxString("Alt: Unknown")
                                   : "Alt: " + FormatDecimals(height, 3) + " m\n " + PathProfile::ZoneTypeName(zone)};
}

void PathPanel::DrawCursorReadout(wxDC& dc)
{
    // Nothing is drawn on an unusable DC or while the cursor is hidden.
    if (!dc.IsOk() || !CursorShown)
        return;
    const std::array<wxString, 2> texts = CursorReadoutTexts();
    DrawReadout(dc, texts[0] + "\n" + texts[1]);
}
