// The main window's start of the register search.
#include "mainframe/MainFrame.h"

#include "base/ComLog.h"
#include "register/ExtractThread.h"

void MainFrame::StartExtractThread(wxString outputFile)
{
    if (!PrepareWorkerStart("Extraction to: " + outputFile, !outputFile.empty()))
        return;
    const WorkerLaunch launch{WorkerMode::Extraction, "Extraction Progress", "Extracting...", "Extracting...",
                              "Can't create extraction thread!"};
    StartWorker(new ExtractThread(this), launch, [&](ExtractThread& worker) {
        ExtractRequest& request = worker.Request;
        request.DatabaseType = DBtype;
        request.RegisterFolder = DBtype == 0 ? BREVAN_PATH : RRL_PATH;
        ComLog().LogMessage("Extraction from: " + request.RegisterFolder);
        request.OutputFile = outputFile;
        request.Freqsearch = Freqsearch;
        request.Locsearch = Locsearch;
        request.Direction = Direction;
        request.Lofreq = Lofreq * 1e6;
        request.Hifreq = Hifreq * 1e6;
        request.Lat = Lat;
        request.Lon = Lon;
        request.Range = Range;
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
    });
}
