// The path window's picture: a titled chart of altitude above mean sea level against
// distance along the path, with the terrain drawn flat or bent over a curved earth, the
// two antenna masts, the line between the antenna tops, the first diffraction point of a
// trans-horizon path, scales on three sides and a legend of the elevation model,
// curvature, path length, line of sight, losses and the refractivity they took. The mouse cursor's readout gives the
// distance, terrain height and radio-climatic zone under it.
//
// The owner copies the view settings and results into the public fields and calls
// DrawProfile whenever the picture must be rebuilt (first show, resize, new settings).
// Drawing positions are in per cent of the picture (x 0..100 across, y 0..100 upwards)
// until ComputeScales sets the graph area, then in km and metres.
//
// Thread safety: a window; main thread only.
#pragma once

#include "pathwindow/ProfileScales.h"
#include "propagation/PathProfile.h"
#include "widgets/PlotPanel.h"

#include <wx/colour.h>
#include <wx/font.h>
#include <wx/string.h>

#include <array>

class ProfileView;

// Background of the picture. Stored in the preferences ("Background/Back-Type").
enum class BackgroundType : int {
    SingleColour = 0, // ColourBack
    Gradient = 1,     // vertical, from BackTop at the top to BackBottom at the bottom
};

class PathPanel : public PlotPanel {
public:
    // A plot panel with the border style given (none by default) and the view settings
    // at their defaults.
    explicit PathPanel(wxWindow* parent, long border = wxBORDER_NONE);

    // Rebuilds the whole picture from the fields and the profile, then repaints. Stops
    // after a fresh empty backbuffer when none can be made; a path of length 0 or less
    // (or no profile) gets background, frame, title, legend and axis titles only, with
    // the mouse cursor disabled. An empty profile gets no terrain and no markers.
    void DrawProfile();

    // The curved-earth placement of a point (the point itself on a flat earth), by the
    // scales of the last ComputeScales.
    void EarthTransform(double distanceKm, double heightM, double& x, double& y) const;

    // "Dist: <km>, " and the height and zone there ("Alt: <m> m\n <zone>", or "Alt:
    // Unknown" where the profile gives no height), taking the cursor's x as the distance.
    std::array<wxString, 2> CursorReadoutTexts() const;
    // The two readout texts, one under the other, in the readout box inside the graph
    // area beside the cursor line.
    void DrawCursorReadout(wxDC& dc) override;

    // The axes of the last ComputeScales.
    const ProfileScales& GetScales() const { return Scales; }

    // View settings, copied in by the owner before each drawing.
    BackgroundType BackType = BackgroundType::SingleColour;
    wxColour ColourTitle;   // title, subtitle, axis titles and legend
    wxColour ColourAxis;    // graph frame, earth arc, axes, ticks, tick labels, baseline
    wxColour ColourTx;      // transmit antenna
    wxColour ColourRx;      // receive antenna
    wxColour ColourBeam;    // line between the antenna tops
    wxColour ColourDiff;    // diffraction point mark
    wxColour ColourTerrain; // terrain line
    wxColour ColourBack;    // single-colour background
    wxColour BackTop;       // gradient at the top
    wxColour BackBottom;    // gradient at the bottom
    // Unset fonts leave the current one in use (the panel's DefaultFont after InitPlot).
    wxFont FontTitle;
    wxFont FontLabels; // subtitle and axis titles
    wxFont FontAxis;   // tick labels
    wxFont FontLegend;
    wxString Title;    // not drawn when empty
    // The two ends, separated by "  -  "; drawn on two lines when wider than the picture.
    wxString Subtitle;
    // The contour file's path, named in the legend for the contour model.
    wxString ContourFile;
    CurvatureMode Curvature = CurvatureMode::Flat;
    // Link frequency; at 0 or below the loss lines, the beam and the diffraction point
    // are left out.
    double FreqGHz = 4.0;
    double PathLoss = 0;      // dB, 50 % of the time
    double FreeSpaceLoss = 0; // dB
    wxString VersionText;     // lowest legend line
    // The profile drawn; not owned, and read again by the cursor readout.
    const ProfileView* Profile = nullptr;
    DemKind ProfileDem = DemKind::ITUR;
    // Enables the mouse cursor after each drawing.
    bool ShowCursor = true;
    // On entry 0 (automatic) or the user's upper limit, m; raised to the rounded top by
    // ComputeScales.
    double AltitudeMax = 0;

protected:
    // The steps of DrawProfile, in its order only.
    void DrawTitle();
    void DrawLegend();
    void DrawAxisTitles();
    // The graph area and frame, and the axes of the profile (see ProfileScales).
    void ComputeScales();
    // The sea-level arc over a curved earth, the ticks of the bottom, left and right
    // axes and their labels.
    void DrawScales();
    void DrawTerrain();
    void DrawMarkers();

private:
    // The profile, or an empty one of length 0.
    const ProfileView& View() const;
    // The point, placed by EarthTransform.
    void MoveToPoint(double distanceKm, double heightM);
    void LineToPoint(double distanceKm, double heightM);
    void MarkPoint(double distanceKm, double heightM);
    // A mast from the ground up to the antenna top, with a mark on the top.
    void DrawMast(const wxColour& colour, double distanceKm, double groundM, double antennaM);

    ProfileScales Scales;

    wxDECLARE_CLASS(PathPanel);
};
