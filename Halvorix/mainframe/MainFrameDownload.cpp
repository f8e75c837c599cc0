// The main window's start of the register download worker.
#include "mainframe/MainFrame.h"

#include "register/DownloadThread.h"

void MainFrame::StartDownloadThread(wxString url, wxString file)
{
    if (!PrepareWorkerStart("Download: " + url + " ==> " + file, !url.empty() && !file.empty()))
        return;
    const WorkerLaunch launch{WorkerMode::Download, "Download Progress", "Downloading...", "Downloading...",
                              "Can't create download thread!"};
    StartWorker(new DownloadThread(this), launch, [&](DownloadThread& worker) {
        worker.Url = url;
        worker.TargetFile = file;
    });
}
