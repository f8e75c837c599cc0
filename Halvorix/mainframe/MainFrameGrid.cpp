// The main window's start of the grid PFD worker, and its path profile.
#include "mainframe/MainFrame.h"

#include "pfd/GridPFDThread.h"
#include "propagation/PathProfile.h"

// The profile is created on first use and then kept in Profile. The grid worker gets a pointer to
// it, so Profile must not be reset while that worker runs.
PathProfile& MainFrame::GetPathProfile()
{
    if (!Profile)
        Profile = std::make_unique<PathProfile>();
    return *Profile;
}

void MainFrame::StartGridThread(wxString inputFile, wxString outputFile)
{
    // PrepareWorkerStart is told whether an output file was given. When it returns false, no
    // worker is created and nothing is started.
    if (!PrepareWorkerStart(wxString(), !outputFile.empty()))
        return;
    const WorkerLaunch launch{WorkerMode::GridPFD, "Grid PFD Calculation Progress", "Calculating...",
                              "PFD Grid Thread...", "Can't create pfd grid thread!", GridPFDThread::ErrorsTitle,
                              GridPFDThread::OutOfMemoryRunName, outputFile};
    // The worker's settings are copied from the frame's fields by the lambda, which captures by
    // reference, including the inputFile and outputFile parameters.
    StartWorker(new GridPFDThread(this), launch, [&](GridPFDThread& worker) {
        worker.Profile = &GetPathProfile();
        worker.InputFile = inputFile;
        worker.OutputFile = outputFile;
        // DEMtype and Type are kept as ints on the frame and are cast here to the worker's enum
        // types.
        worker.DEMtype = static_cast<DemKind>(DEMtype);
        worker.Ant = Ant;
        worker.Percent = Percent;
        worker.Extra = Extra;
        worker.Freq = Freq;
        worker.UseExtract = UseExtract;
        worker.Type = static_cast<PfdResultType>(Type);
        worker.TopLat = TopLat;
        worker.LeftLon = LeftLon;
        worker.BotLat = BotLat;
        worker.RightLon = RightLon;
        worker.LatStep = LatStep;
        worker.LonStep = LonStep;
    });
}
