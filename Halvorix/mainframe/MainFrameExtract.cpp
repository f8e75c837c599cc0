// The main window's register search: EXECUTE on the Extraction page asks for the output
// file, then starts the search on its worker.
#include "mainframe/MainFrame.h"

#include "assignments/AssignList.h"
#include "base/ComLog.h"
#include "base/vowxFileCommon.h"
#include "register/ExtractThread.h"
#include "register/RegisterSearch.h"
#include "widgets/BusyCursor.h"

#include <wx/utils.h>

// Returns without starting anything when the Extraction page's inputs fail their rules or the file
// chooser is not confirmed; otherwise it saves preferences, marks the status and hands the chosen
// file to the worker start.
void MainFrame::DoExtract()
{
    if (!IsExtractionValid())
        return;
    // No proposed name: the user names each extraction.
    wxString file;
    wxString extension = ExtractionExt;
    if (voFileCommon::ChooseOutFile(this, LAST_PATH, file, extension, ExtractionSaveFilter, ExtractionSaveTitle) !=
        wxID_OK)
        return;
    // Saved only once a file is chosen: a cancelled chooser leaves the preferences as they were.
    SavePreferences();
    SetStatus("Extracting...");
    // Ended by the worker's end event, or by a start that fails.
    wxBeginBusyCursor(BusyCursor::Get());
    StartExtractThread(file);
}

void MainFrame::StartExtractThread(wxString outputFile)
{
    if (!PrepareWorkerStart("Extraction to: " + outputFile, !outputFile.empty()))
        return;
    const WorkerLaunch launch{WorkerMode::Extraction, "Extraction Progress", "Extracting...", "Extracting...",
                              "Can't create extraction thread!", RegisterSearch::ErrorsTitle, RegisterSearch::RunName,
                              outputFile};
    StartWorker(new ExtractThread(this), launch, [&](ExtractThread& worker) {
        ExtractRequest& request = worker.Request;
        request.DatabaseType = DBtype;
        // A DBtype of 0 searches BREVAN_PATH; any other value, such as 1, searches RRL_PATH.
        request.RegisterFolder = DBtype == 0 ? BREVAN_PATH : RRL_PATH;
        ComLog().LogMessage("Extraction from: " + request.RegisterFolder);
        request.OutputFile = outputFile;
        request.Freqsearch = Freqsearch;
        request.Locsearch = Locsearch;
        request.Direction = Direction;
        // The page's frequency fields are in MHz and the request takes Hz: 150.5 MHz becomes
        // 150500000.
        request.Lofreq = Lofreq * 1e6;
        request.Hifreq = Hifreq * 1e6;
        request.Lat = Lat;
        request.Lon = Lon;
        request.Range = Range;
        // Area goes as it stands even when Locsearch is off, since its check box keeps its tick
        // while disabled.
        request.Area = Area;
        request.Sitesearch = Sitesearch;
        request.Site = Site;
        request.Clientsearch = Clientsearch;
        request.Client = Client;
        request.Statesearch = Statesearch;
        request.StatesList = StatesList;
        request.Areasearch = Areasearch;
        request.SearchAreaId = AreaId;
        request.Servicesearch = Servicesearch;
        request.SearchServiceId = ServiceTypeId;
        request.SearchSubserviceId = ServiceSubtypeId;
        // SearchThreads is not among the Extraction page's controls, so it comes from the frame's
        // stored settings.
        request.Threads = SearchThreads;
    });
}
