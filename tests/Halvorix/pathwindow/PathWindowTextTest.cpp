// The texts of the path window: the subtitle naming both ends, the caption with the
// drawing's size, the name the exports propose and the legend line of a loss outside
// the method's range.
#include "pathwindow/PathWindowText.h"

#include <gtest/gtest.h>

// Each case builds the subtitle from both ends, then derives the export name from that subtitle
// text. Blanks in a name are dropped, dots become underscores, and the blank before N and E goes.
// For example, "Mt Canobolas (-33.34412 N" becomes "MtCanobolas(-33_34412N". The subtitle trims
// latitudes to at most five decimals, so -33.34412345 is shown as -33.34412.
TEST(PathWindowText, SubtitleAndExportName)
{
    // A name of only blanks or tabs counts as no name. N and E are written whatever the sign of
    // the coordinate.
    const struct {
        const char* name;
        wxString txName;
        double txLat;
        double txLon;
        wxString rxName;
        double rxLat;
        double rxLon;
        DemKind dem;
        wxString subtitle;
        wxString exportName;
    } cases[] = {
        {"named Tx, unnamed Rx on SRTM", "Alpha", -33.8688, 151.2093, "", -34.5, 150, DemKind::SRTM,
         "From: Alpha (-33.8688 N, 151.2093 E)  -  To: (-34.5 N, 150 E)",
         "PathProfile-SRTM-From-Alpha(-33_8688N,151_2093E)-To-(-34_5N,150E)"},
        {"both named, blanks in names dropped, ITU-R", "Mt Canobolas", -33.34412345, 148.98, "Orange East", -33.28,
         149.1, DemKind::ITUR, "From: Mt Canobolas (-33.34412 N, 148.98 E)  -  To: Orange East (-33.28 N, 149.1 E)",
         "PathProfile-ITUR-From-MtCanobolas(-33_34412N,148_98E)-To-OrangeEast(-33_28N,149_1E)"},
        {"positive and negative: N and E whatever the sign", "", 12.5, -0.25, "", 0, -179.99999, DemKind::AusDEM,
         "From: (12.5 N, -0.25 E)  -  To: (0 N, -179.99999 E)",
         "PathProfile-AusDEM-From-(12_5N,-0_25E)-To-(0N,-179_99999E)"},
        {"names of blanks are none", "   ", -34, 151, "\t", -35, 152, DemKind::SRTM,
         "From: (-34 N, 151 E)  -  To: (-35 N, 152 E)", "PathProfile-SRTM-From-(-34N,151E)-To-(-35N,152E)"},
        {"contours; characters unfit for a file name replaced", "A/B:C", -34, 151, "D*E?", -35, 152, DemKind::Contours,
         "From: A/B:C (-34 N, 151 E)  -  To: D*E? (-35 N, 152 E)",
         "PathProfile-Contours-From-A-B-C(-34N,151E)-To-D-E-(-35N,152E)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The export name is checked on the computed subtitle, so a fault in Subtitle shows in
        // both expectations.
        const wxString subtitle = PathWindowText::Subtitle(c.txName, c.txLat, c.txLon, c.rxName, c.rxLat, c.rxLon);
        EXPECT_EQ(subtitle, c.subtitle);
        EXPECT_EQ(PathWindowText::ExportFileName(c.dem, subtitle), c.exportName);
    }
}

TEST(PathWindowText, ExportNameIsCutAt200Characters)
{
    // The subtitle is long only because of the 300-character Tx name.
    const wxString subtitle =
        PathWindowText::Subtitle(wxString('x', 300), -33.8688, 151.2093, "Beta", -34.5, 150);
    const wxString name = PathWindowText::ExportFileName(DemKind::SRTM, subtitle);
    // "PathProfile-SRTM-From-" is 22 characters, so a 200-character cut leaves 178 of the x's.
    // Both ends' coordinates and the "To" part fall beyond the cut.
    EXPECT_EQ(name.length(), 200u);
    EXPECT_EQ(name, "PathProfile-SRTM-From-" + wxString('x', 178));
}

TEST(PathWindowText, CaptionCarriesTheDrawingSize)
{
    // The caption puts the drawing's width and height in brackets with no blank between them, and
    // ends with a trailing blank.
    EXPECT_EQ(PathWindowText::Caption("Path Profile", 640, 500), "Path Profile (640,500) ");
    EXPECT_EQ(PathWindowText::Caption("Path Profile", 1917, 20), "Path Profile (1917,20) ");
}

TEST(PathWindowText, TheLegendSaysWhenTheLossLiesOutsideTheMethodsRange)
{
    const wxString note = "Loss extrapolated beyond P.452's 0.1 to 50 GHz";
    const struct {
        double freqGHz;
        wxString line;
    } cases[] = {
        {0.001, note}, {0.03, note}, {0.088, note}, {0.0999, note}, {0.1, ""}, {4.0, ""}, {50.0, ""},
        {50.001, note}, {1000.0, note},
        // No loss shown: no line.
        {-1.0, ""}, {0.0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.freqGHz);
        EXPECT_EQ(PathWindowText::LossRangeNote(c.freqGHz), c.line);
    }
}
