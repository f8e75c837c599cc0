// The grid PFD run of the PFD Map Grid page: the extraction file and the elevation model
// are made ready here, the grid itself is computed by the grid worker.
#include "mainframe/MainFrame.h"

#include "assignments/AssignList.h"
#include "base/ComLog.h"
#include "base/vowxFileCommon.h"
#include "geo/MapArray.h"
#include "mainframe/DataGridGeometry.h"
#include "mainframe/DemMessages.h"
#include "mainframe/GridRunNames.h"
#include "pfd/GridPFDThread.h"
#include "propagation/PathProfile.h"
#include "widgets/BusyCursor.h"
#include "widgets/DelayedProgress.h"

#include <wx/utils.h>

#include <functional>

namespace {

// The first line of the errors of the run's own checks.
const char* const PFDGridRefusal = "DEM Error - PFD Grid.";

} // namespace

bool MainFrame::ReadRunExtraction(const wxString& title, const wxString& runName, const wxString& input,
                                  AssignList& list)
{
    bool loaded = false;
    bool cancelled = false;
    {
        // A register-wide extraction takes seconds to read: the window keeps painting and
        // shows the share read, and the user may stop it.
        DelayedProgress reading(this, title, DelayedProgress::DefaultDelayMs, DelayedProgress::Cancel::Offered);
        const std::function<bool()> stop = [&reading] { return reading.Cancelled(); };
        const wxString message = "Reading the extraction file:\n" + input;
        reading.Run([&]() { loaded = list.LoadFromFile(input, true, stop, reading.ReadReport(message)); }, message);
        // Also when Cancel came after the reader last asked: the user wants no run.
        cancelled = reading.Cancelled();
    }
    if (cancelled) {
        // Read whole when Cancel came after the reader last asked.
        list.ReleaseRows();
        ReportCancelled(ReadingCancelledText(runName, input));
        return false;
    }
    return loaded;
}

void MainFrame::DoPFDGrid()
{
    if (!IsDEMConfigured()) {
        ComLog().LogError(PFDGridRefusal);
        return;
    }
    if (!(TopLat > BotLat) || !(RightLon > LeftLon) || !(LatStep > 0) || !(LonStep > 0))
        return;
    // The model does not depend on the files: a run it refuses asks for none. From here it
    // stays loaded only for a worker that starts.
    if (!LoadModelForRun(DemLoadLog::GridAction, PFDGridRefusal))
        return;
    PathProfile& profile = GetPathProfile();
    wxString inputFile;
    wxString extension = ExtractionExt;
    if (voFileCommon::ChooseInFile(this, LAST_PATH, inputFile, extension, ExtractionOpenFilter,
                                   ExtractionOpenTitle) != wxID_OK) {
        profile.ClearDEM();
        return;
    }

    SetStatus("Loading...");
    wxBeginBusyCursor(BusyCursor::Get());
    ComLog().LogMessage("PFD Grid, Input file: " + inputFile);
    // Read here only for the tile check; the worker reads the file again.
    AssignList assignments;
    const bool loaded = ReadRunExtraction("PFD Map Grid", GridPFDThread::RunName, inputFile, assignments);
    EndBusyCursor();
    SetStatus(wxString());
    if (!loaded) {
        profile.ClearDEM();
        return;
    }
    const bool srtm = DEMtype == static_cast<int>(DemKind::SRTM);
    MapExtent box;
    if (srtm) {
        // Every transmitter's path crosses tiles between it and the grid, whose last row
        // and column can lie up to half a step beyond the box.
        const DataGridGeometry cells(TopLat, LeftLon, BotLat, RightLon, LatStep, LonStep);
        box = assignments.WidenBox({LeftLon, cells.EasternmostLongitude(), cells.SouthernmostLatitude(), TopLat});
    }
    // Freed here, the rows' memory stayed with the heap of the thread that read them, which
    // the allocator gives back only when asked to, while the worker read its own: a series
    // of register-wide runs peaked at about two copies. The release thread frees them and
    // gives their memory back to the system while the questions below are answered,
    // without the second that freeing takes here; the worker reads once it is done
    // (GridPFDThread).
    assignments.ReleaseRows();
    if (srtm && ConfirmMissingTiles(box.latMin, box.latMax, box.lonMin, box.lonMax) != wxID_OK) {
        profile.ClearDEM();
        return;
    }

    wxString outputFile = GridRunNames::PFDGridProposedName(inputFile, DEMtype);
    wxString outputExtension = MapArrayExt;
    if (voFileCommon::ChooseOutFile(this, LAST_PATH, outputFile, outputExtension, MapArraySaveFilter,
                                    MapArraySaveTitle) != wxID_OK) {
        profile.ClearDEM();
        return;
    }
    SetStatus("Calculating...");
    SavePreferences();
    // Ended by the worker's end event.
    wxBeginBusyCursor(BusyCursor::Get());
    StartGridThread(inputFile, outputFile);
    // A worker that could not start sends no end event.
    if (GetWorkerMode() == WorkerMode::None)
        profile.ClearDEM();
}
