// The data grid run of the Data Map Grid page: one quantity over the page's box, computed
// cell by cell on this thread under the busy cursor and written as a data grid file.
#include "mainframe/MainFrame.h"

#include "base/AppClock.h"
#include "base/ComLog.h"
#include "base/vowxFileCommon.h"
#include "earth/ITURClimate.h"
#include "geo/MapArray.h"
#include "mainframe/DataGridFile.h"
#include "mainframe/DataGridFiller.h"
#include "mainframe/DataGridGeometry.h"
#include "mainframe/DataGridSource.h"
#include "mainframe/DemMessages.h"
#include "mainframe/GridRunNames.h"
#include "propagation/PathProfile.h"
#include "widgets/BusyCursor.h"

#include <wx/utils.h>

void MainFrame::DoDataGrid()
{
    // Only the altitude needs the elevation model: the pressure falls back to the ITU-R
    // topography, the other quantities use none.
    const bool needsModel = DataSource == static_cast<int>(DataGridSource::AltitudeAMSL);
    if (!IsDataGridSource(DataSource) || (needsModel && !IsDEMConfigured()) || !(DataTopLat > DataBotLat) ||
        !(DataRightLon > DataLeftLon) || !(DataLatStep > 0) || !(DataLonStep > 0))
        return;
    const wxString runName = GridRunNames::DataGridRunName(DataSource, DEMtype);
    const wxString title = wxString::FromUTF8(DataGridSourceTitles[DataSource]);
    ComLog().LogMessage("Data Grid: " + runName);

    wxString path = GridRunNames::DataGridProposedName(runName);
    wxString extension = MapArrayExt;
    if (voFileCommon::ChooseOutFile(this, LAST_PATH, path, extension, MapArraySaveFilter, MapArraySaveTitle) !=
        wxID_OK)
        return;
    SavePreferences();
    // The window shows no more until the file is written: it is brought up to date first.
    Update();

    const DataGridGeometry geometry(DataTopLat, DataLeftLon, DataBotLat, DataRightLon, DataLatStep, DataLonStep);
    MapArray grid = geometry.MakeGrid();
    if (!grid.HasData()) {
        SetStatus(wxString());
        ComLog().LogError(geometry.MemoryErrorText());
        return;
    }
    wxBusyCursor busy(BusyCursor::Get());
    SetStatus("Calculating...");
    DemKind heightKind = static_cast<DemKind>(DEMtype);
    if (FillDataGrid(grid, heightKind)) {
        // The pressure names the model its heights came from.
        const int namedModel =
            DataSource == static_cast<int>(DataGridSource::Pressure) ? static_cast<int>(heightKind) : DEMtype;
        if (SaveGridFile(grid, path, title, namedModel)) {
            SetStatus("Done.");
            wxBell();
        }
    }
    else {
        SetStatus(wxString());
    }
}

bool MainFrame::FillDataGrid(MapArray& grid, DemKind& heightKind)
{
    const auto source = static_cast<DataGridSource>(DataSource);
    const bool usesClimate = source != DataGridSource::AltitudeAMSL && source != DataGridSource::MagneticDeclination;
    const bool usesHeights = source == DataGridSource::AltitudeAMSL || source == DataGridSource::Pressure;
    // The run's own maps, read again for each run and released with it. The loaders
    // report their own failures.
    ITURClimate climate;
    if (usesClimate) {
        climate.LoadClimate();
        climate.LoadVapour();
    }
    heightKind = static_cast<DemKind>(DEMtype);
    // The profile is made (which loads the ITU-R maps) only for the quantities that read
    // heights; any other run only leaves an existing one empty.
    PathProfile* profile = usesHeights ? &GetPathProfile() : Profile.get();
    if (profile)
        profile->ClearDEM();

    bool ready = true;
    if (usesHeights) {
        const bool modelReady = IsDEMConfigured() && LoadElevationModel(DemLoadLog::None);
        if (!modelReady && source == DataGridSource::Pressure) {
            heightKind = DemKind::ITUR;
        }
        else if (!modelReady) {
            ready = false;
        }
        else if (heightKind == DemKind::SRTM) {
            // Asked about every tile a cell lies in, also beyond the box's edges.
            const DataGridGeometry at(grid.TopLat, grid.LeftLon, grid.BotLat, grid.RightLon, grid.LatStep,
                                      grid.LonStep);
            ready = ConfirmMissingTiles(at.SouthernmostLatitude(), grid.TopLat, grid.LeftLon,
                                        at.EasternmostLongitude()) == wxID_OK;
        }
    }
    if (usesClimate && !(climate.IsClimateLoaded() && climate.IsVapourLoaded()))
        ready = false;

    if (ready) {
        DataGridFiller filler;
        filler.Source = source;
        filler.Profile = profile;
        filler.HeightKind = heightKind;
        filler.Climate = &climate;
        filler.Epoch = DataGridFiller::EpochFor(AppClock::Now());
        filler.Fill(grid);
    }
    if (profile)
        profile->ClearDEM();
    return ready;
}

bool MainFrame::SaveGridFile(const MapArray& grid, const wxString& path, const wxString& title, int demType)
{
    ComLog().LogMessage("Save Grid Data: " + title + " ==> " + path);
    SetStatus("Saving...");
    const DataGridFile::Result result = DataGridFile::Write(grid, path, title, demType);
    switch (result) {
    case DataGridFile::Result::Written:
        break;
    case DataGridFile::Result::OpenFailed:
        SetStatus(wxString());
        ComLog().LogError("Error - Failed to open file: " + path);
        break;
    case DataGridFile::Result::GridFailed:
        ComLog().LogError("Error saving map grid data to file: " + path);
        break;
    case DataGridFile::Result::WriteFailed:
        ComLog().LogError("Error Writing to File: " + path);
        break;
    }
    SetStatus(wxString());
    return result == DataGridFile::Result::Written;
}
