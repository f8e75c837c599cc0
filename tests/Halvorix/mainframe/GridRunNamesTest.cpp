/*
 * Checks the run names and proposed file names that GridRunNames derives for data grids and PFD
 * grids. It also checks that DataGridSourceTitles hold their non-ASCII symbols. A data grid's run
 * name comes from its source index, with the elevation model added only for the altitude source,
 * and the proposed name wraps it as DataGrid-<run>.warray. A PFD grid's proposed name joins the
 * model with the base name of the input file.
 */
#include "mainframe/GridRunNames.h"

#include "mainframe/DataGridSource.h"

#include <gtest/gtest.h>

TEST(GridRunNames, DataGridNames)
{
    // Only source 0 varies with demType; the other sources' names carry no model, whichever
    // demType is passed.
    const struct {
        int source;
        int demType;
        const char* runName;
        const char* proposed;
    } cases[] = {
        {0, 0, "AltitudeAMSLITUR", "DataGrid-AltitudeAMSLITUR.warray"},
        {0, 1, "AltitudeAMSLAusDEM", "DataGrid-AltitudeAMSLAusDEM.warray"},
        {0, 2, "AltitudeAMSLSRTM", "DataGrid-AltitudeAMSLSRTM.warray"},
        {0, 3, "AltitudeAMSLContours", "DataGrid-AltitudeAMSLContours.warray"},
        {1, 2, "AverageTemp", "DataGrid-AverageTemp.warray"},
        {2, 2, "AveragePressure", "DataGrid-AveragePressure.warray"},
        {3, 0, "0.01RainRate", "DataGrid-0_01RainRate.warray"},
        {4, 0, "WaterVapourDensity", "DataGrid-WaterVapourDensity.warray"},
        {5, 0, "AverageSurfaceRefractivity", "DataGrid-AverageSurfaceRefractivity.warray"},
        {6, 0, "AverageDeltaRefractivity", "DataGrid-AverageDeltaRefractivity.warray"},
        {7, 2, "MagneticDec", "DataGrid-MagneticDec.warray"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.runName);
        const wxString runName = GridRunNames::DataGridRunName(c.source, c.demType);
        EXPECT_EQ(runName, c.runName);
        // The proposed name turns the full stop in "0.01RainRate" into an underscore, leaving only
        // the full stop before the extension.
        EXPECT_EQ(GridRunNames::DataGridProposedName(runName), c.proposed);
    }
}

TEST(GridRunNames, PFDGridNamesFromPaths)
{
    // The ending ".extraction.csv" or ".extraction" is dropped from the file name. Any other file
    // keeps its extension with the full stop turned into an underscore, so sites.csv becomes
    // sites_csv. Spaces also become underscores, and the folder is ignored even when it contains
    // ".extraction.csv".
    const struct {
        const char* input;
        int demType;
        const char* proposed;
    } cases[] = {
        {"/home/user/Perth north.extraction.csv", 2, "PFDGrid-SRTM-Perth_north.warray"},
        {"/home/user/Perth north.extraction", 0, "PFDGrid-ITUR-Perth_north.warray"},
        {"/home/user/sites.csv", 1, "PFDGrid-AusDEM-sites_csv.warray"},
        {"/data/extraction.csv files/Hobart.extraction.csv", 3, "PFDGrid-Contours-Hobart.warray"},
        {"/home/user/M\xC3\xBCnster.extraction.csv", 2, "PFDGrid-SRTM-M_nster.warray"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        // The path is decoded from UTF-8, so the two bytes of the u-umlaut make one character,
        // which becomes a single underscore in M_nster.
        EXPECT_EQ(GridRunNames::PFDGridProposedName(wxString::FromUTF8(c.input), c.demType), c.proposed);
    }
}

TEST(DataGridSource, TitlesHoldTheirSymbols)
{
    // The titles are UTF-8 byte strings. Once decoded, title 6 must contain a capital delta and
    // title 7 a degree sign.
    EXPECT_TRUE(wxString::FromUTF8(DataGridSourceTitles[6]).Contains(wxString(L"1000m, \u0394N (N-units/km)")));
    EXPECT_TRUE(wxString::FromUTF8(DataGridSourceTitles[7]).Contains(wxUniChar(0xB0)));
    // A range-for over DataGridSourceTitles requires an array of known length, and every entry
    // must decode to a non-empty title.
    for (const char* title : DataGridSourceTitles)
        EXPECT_FALSE(wxString::FromUTF8(title).empty()) << title;
}
