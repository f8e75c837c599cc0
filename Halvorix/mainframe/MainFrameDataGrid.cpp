// The data grid run of the Data Map Grid page: one quantity over the page's box, computed
// cell by cell on this thread under the busy cursor and written as a data grid file.
#include "mainframe/MainFrame.h"

#include "base/AppClock.h"
#include "base/ComLog.h"
#include "base/PartFile.h"
#include "base/vowxFileCommon.h"
#include "earth/ITURClimate.h"
#include "earth/ITURDataFile.h"
#include "geo/MapArray.h"
#include "mainframe/DataGridFile.h"
#include "mainframe/DataGridFiller.h"
#include "mainframe/DataGridGeometry.h"
#include "mainframe/DataGridSource.h"
#include "mainframe/DemMessages.h"
#include "mainframe/GridRunNames.h"
#include "propagation/PathProfile.h"
#include "widgets/BusyCursor.h"

#include <wx/log.h>
#include <wx/utils.h>

#include <new>
#include <vector>

namespace {

// Makes the sources of the frame's DataSource ready before the output file is chosen: the
// run's own climate maps (temperature to refractivity), the elevation model in the frame's
// path profile (altitude and pressure). heightKind is the model the heights come from:
// DEMtype, or the ITU-R topography for a pressure grid that cannot have the chosen one.
// False when a source cannot be had; why then says which file or folder and what to do.
bool PrepareDataGrid(MainFrame& frame, ITURClimate& climate, DemKind& heightKind, wxString& why)
{
    const auto source = static_cast<DataGridSource>(frame.DataSource);
    const bool usesClimate = source != DataGridSource::AltitudeAMSL && source != DataGridSource::MagneticDeclination;
    const bool usesHeights = DataGridSourceReadsHeights(source);
    why.clear();
    heightKind = static_cast<DemKind>(frame.DEMtype);
    bool ready = true;
    if (usesClimate) {
        std::vector<DemMessages::MapFileProblem> problems;
        {
            // The run tells what is missing, in one message.
            wxLogNull quiet;
            if (!climate.LoadClimate())
                problems.push_back({ITURClimate::ClimateFileName, ITURDataFile::Problem(ITURClimate::ClimateFileName,
                                                                                         ITURClimate::ClimateFileBytes)});
            if (!climate.LoadVapour())
                problems.push_back({ITURClimate::VapourFileName, ITURDataFile::Problem(ITURClimate::VapourFileName,
                                                                                        ITURClimate::VapourFileBytes)});
        }
        if (!problems.empty()) {
            why += DemMessages::ClimateUnavailable(problems);
            ready = false;
        }
    }
    if (!usesHeights) {
        // Only an existing profile is left empty; none is made.
        frame.ReleaseModel();
        return ready;
    }
    wxString modelWhy;
    if (frame.IsDEMConfigured() && frame.LoadElevationModel(DemLoadLog::None, MainFrame::ModelUse::Heights, modelWhy))
        return ready;
    if (source == DataGridSource::AltitudeAMSL || heightKind == DemKind::ITUR) {
        why += modelWhy;
        return false;
    }
    // The pressure takes the ITU-R topography instead. The failed model must be let go
    // first: while it stays selected the topography answers "not ready", and every height
    // came out as sea level.
    heightKind = DemKind::ITUR;
    wxString topographyWhy;
    if (!frame.PrepareModel(DemKind::ITUR, MainFrame::ModelUse::Heights, topographyWhy)) {
        why += modelWhy + topographyWhy;
        return false;
    }
    if (ready && !modelWhy.empty())
        wxLogWarning("%s", "The pressure grid takes its heights from the ITU-R topography instead:\n" + modelWhy);
    return ready;
}

} // namespace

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

    // The sources are made ready before the output file is asked for: a run that cannot
    // have them says why and asks nothing.
    ITURClimate climate;
    DemKind heightKind = static_cast<DemKind>(DEMtype);
    {
        wxBusyCursor busy(BusyCursor::Get());
        SetStatus("Loading...");
        wxString why;
        const bool ready = PrepareDataGrid(*this, climate, heightKind, why);
        SetStatus(wxString());
        if (!ready) {
            ReleaseModel();
            ComLog().LogError("No data grid written.\n" + why);
            return;
        }
    }

    wxString path = GridRunNames::DataGridProposedName(runName);
    wxString extension = MapArrayExt;
    if (voFileCommon::ChooseOutFile(this, LAST_PATH, path, extension, MapArraySaveFilter, MapArraySaveTitle) !=
        wxID_OK) {
        ReleaseModel();
        return;
    }
    SavePreferences();
    // The window shows no more until the file is written: it is brought up to date first.
    Update();

    const DataGridGeometry geometry(DataTopLat, DataLeftLon, DataBotLat, DataRightLon, DataLatStep, DataLonStep);
    MapArray grid = geometry.MakeGrid();
    if (!grid.HasData()) {
        ReleaseModel();
        SetStatus(wxString());
        ComLog().LogError(geometry.MemoryErrorText());
        return;
    }
    wxBusyCursor busy(BusyCursor::Get());
    SetStatus("Calculating...");
    if (FillDataGrid(grid, climate, heightKind)) {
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

bool MainFrame::FillDataGrid(MapArray& grid, const ITURClimate& climate, DemKind heightKind)
{
    const auto source = static_cast<DataGridSource>(DataSource);
    const bool usesHeights = DataGridSourceReadsHeights(source);
    bool ready = true;
    if (usesHeights && heightKind == DemKind::SRTM) {
        // Asked about every tile a cell lies in, also beyond the box's edges.
        const DataGridGeometry at(grid.TopLat, grid.LeftLon, grid.BotLat, grid.RightLon, grid.LatStep, grid.LonStep);
        ready = ConfirmMissingTiles(at.SouthernmostLatitude(), grid.TopLat, grid.LeftLon, at.EasternmostLongitude()) ==
                wxID_OK;
    }
    if (ready) {
        DataGridFiller filler;
        filler.Source = source;
        filler.Profile = usesHeights ? &GetPathProfile() : nullptr;
        filler.HeightKind = heightKind;
        filler.Climate = &climate;
        filler.Epoch = DataGridFiller::EpochFor(AppClock::Now());
        filler.Fill(grid);
    }
    ReleaseModel();
    return ready;
}

bool MainFrame::SaveGridFile(const MapArray& grid, const wxString& path, const wxString& title, int demType)
{
    ComLog().LogMessage("Save Grid Data: " + title + " ==> " + path);
    SetStatus("Saving...");
    // Before the write: what a failed one leaves is what stands there now.
    const wxString kept = PartFile::KeptLine(path);
    wxString lines;
    DataGridFile::Result result = DataGridFile::Result::WriteFailed;
    try {
        result = DataGridFile::Write(grid, path, title, demType, &lines);
    } catch (const std::bad_alloc&) {
        // The file was discarded on the way out.
        ReportOutOfMemory(DataMapGridPageIndex, path, kept);
        return false;
    }
    switch (result) {
    case DataGridFile::Result::Written:
        break;
    case DataGridFile::Result::OpenFailed:
        SetStatus(wxString());
        ComLog().LogError("Error - Failed to open file: " + path + lines);
        break;
    case DataGridFile::Result::GridFailed:
        ComLog().LogError("Error saving map grid data to file: " + path + lines);
        break;
    case DataGridFile::Result::WriteFailed:
        ComLog().LogError("Error Writing to File: " + path + lines);
        break;
    }
    SetStatus(wxString());
    return result == DataGridFile::Result::Written;
}
