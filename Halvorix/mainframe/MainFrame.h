// The application's main window. This part holds the frame itself (created hidden with
// the application name as title and the window name "frame"; the application shows it
// after the splash screen; closing writes the end line of the activity log) and the
// supervision of the worker threads: one worker at a time runs behind an
// application-modal progress dialog that a one-shot timer refreshes with the worker's
// text and percentage; Cancel in the dialog sets the flag the worker polls; the worker's
// end event tears the run down, and the next idle time shows its final report.
//
// Thread safety: a window, used on the main thread only, except the WorkerHost calls
// (SetThreadMessage, IsCancelled, GetWorkerEventTarget), which the running worker makes
// from its own thread. ThreadMessage is guarded by MessageLock, ThreadPercent by
// ProgressLock, CancelFlag by CancelLock; they are always taken in that order (message,
// progress, cancel), held only to copy a value, and never across a toolkit or log call.
#pragma once

#include "register/StateCodes.h"
#include "workers/WorkerHost.h"

#include <wx/frame.h>
#include <wx/string.h>
#include <wx/thread.h>
#include <wx/timer.h>

#include <array>
#include <memory>

class PathProfile;
class wxGenericProgressDialog;

class MainFrame : public wxFrame, public WorkerHost {
public:
    // How one kind of worker shows itself while it runs.
    struct WorkerLaunch {
        WorkerMode Mode = WorkerMode::None;
        // Progress dialog title, e.g. "Extraction Progress".
        wxString Title;
        // Status text while it runs, e.g. "Extracting...".
        wxString StatusText;
        // Activity-log line when it starts, e.g. "PFD Grid Thread...".
        wxString LogLine;
        // Raised and logged when its thread cannot be created or started,
        // e.g. "Can't create extraction thread!".
        wxString CreateFailedText;
    };

    MainFrame();
    ~MainFrame() override;

    // WorkerHost, called by the running worker from its thread.
    void SetThreadMessage(wxString text, int percent) override;
    bool IsCancelled() const override;
    wxEvtHandler* GetWorkerEventTarget() override;

    // The opening steps every Start...Thread takes before making its worker: writes
    // openingLogLine to the activity log (unless empty) and clears the status text.
    // Returns false, after ending the busy cursor, when inputsGiven is false (an empty
    // output file name, or an empty URL): the caller then stops.
    bool PrepareWorkerStart(const wxString& openingLogLine, bool inputsGiven);

    // A Start...Thread operation is built from these two, e.g.
    //
    //   void MainFrame::StartExtractThread(wxString outputFile)
    //   {
    //       if (!PrepareWorkerStart("Extraction to: " + outputFile, !outputFile.empty()))
    //           return;
    //       const WorkerLaunch launch{WorkerMode::Extraction, "Extraction Progress", "Extracting...",
    //                                 "Extracting...", "Can't create extraction thread!"};
    //       StartWorker(new ExtractThread(this), launch, [&](ExtractThread& worker) {
    //           worker.DatabaseType = DBtype;  // ... the request's copies, in their order
    //       });
    //   }
    //
    // Runs a worker made with this frame as its host (a detached thread, e.g. new
    // ExtractThread(this)) behind the progress dialog: creates its thread; opens the
    // dialog, writes the status text and log line, clears the cancel flag, message and
    // percentage; calls fillCopies(*worker) to copy the request into it; runs it; then
    // starts the refresh timer. When the thread cannot be created the worker is deleted;
    // when it cannot be started (it cannot be deleted safely then) the dialog is
    // destroyed and the timer stopped. Either failure raises and logs
    // launch.CreateFailedText, ends the busy cursor and returns false. The busy cursor the
    // caller began stays on while the worker runs; the end event ends it.
    template <class Worker, class FillCopies>
    bool StartWorker(Worker* worker, const WorkerLaunch& launch, FillCopies&& fillCopies);

    // Runs the register search into outputFile behind the progress dialog, with the
    // register and the filters of the inputs below (frequencies in MHz, handed over in
    // Hz). Logs "Extraction to: " and the file first; an empty file name only ends the
    // busy cursor. Called with the busy cursor on, after the output file was chosen.
    void StartExtractThread(wxString outputFile);

    // Downloads url to file on a DownloadThread behind the "Download Progress" dialog.
    // Logs "Download: <url> ==> <file>"; with an empty url or file only ends the busy
    // cursor. Called by the register download command after the user confirmed the size.
    void StartDownloadThread(wxString url, wxString file);

    // Runs the grid PFD of the transmitters in inputFile into outputFile on a GridPFDThread
    // behind the "Grid PFD Calculation Progress" dialog, with the PFD settings and the grid
    // box below and this window's path profile. Called with the busy cursor on, after the
    // elevation model was loaded into GetPathProfile() and found ready and the output file
    // chosen; the worker clears the model when it ends. An empty output name only ends
    // the busy cursor.
    void StartGridThread(wxString inputFile, wxString outputFile);

    // The window's path profile, made on first use (that loads the ITU-R maps). While a
    // grid PFD worker runs, the worker alone uses it.
    PathProfile& GetPathProfile();

    // Which worker runs (None when no progress dialog is up).
    WorkerMode GetWorkerMode() const { return ActiveWorker; }
    // The running worker's progress dialog; null when none.
    wxGenericProgressDialog* GetProgressDialog() const { return ProgressDialog; }
    // The progress refresh interval, 200 ms; tests shorten it.
    void SetProgressInterval(int milliseconds) { ProgressIntervalMs = milliseconds; }
    int GetProgressInterval() const { return ProgressIntervalMs; }

    // Writes field 0 of the status bar, when the frame has one.
    void SetStatus(const wxString& text);

    // The progress dialog's message before the worker's first report.
    static wxString InitialProgressMessage(WorkerMode mode);
    // The progress dialog's message for a worker text ("Processing...\n" or, for the
    // download, "Downloading...\n", the text, "\nPlease wait or press [Cancel]\n").
    static wxString ProgressMessage(WorkerMode mode, const wxString& workerText);

    // Inputs of the register search, with their defaults before the preferences load;
    // the Data Sources and Extraction pages bind their controls to them.
    int DBtype = 1;                // register form: 0 older CD ("assign.csv"), 1 current dump
    wxString BREVAN_PATH;          // folder of the older CD register
    wxString RRL_PATH;             // folder of the current register dump
    bool Freqsearch = true;        // frequency filter on
    double Lofreq = 3625;          // MHz
    double Hifreq = 4200;          // MHz
    bool Locsearch = false;        // range filter on
    double Lat = -34;              // centre of the range filter, degrees
    double Lon = 151;              // degrees
    double Range = 100;            // km
    int Direction = 0;             // 0 transmitters and receivers, 1 transmitters only, 2 receivers only
    bool Area = true;              // with the range filter, also keep assignments without a position
    bool Sitesearch = false;       // site-name filter on
    wxString Site;                 // text searched for in the site name
    bool Clientsearch = false;     // licensee filter on
    wxString Client;               // text searched for in the licensee name
    bool Statesearch = false;      // state filter on
    std::array<bool, StateCodeCount> StatesList{}; // one flag per state code, in StateCodes order
    bool Areasearch = false;       // access-area filter on
    int AreaId = 0;                // chosen access area, 0 = none
    bool Servicesearch = false;    // service filter on
    int ServiceTypeId = 0;         // chosen service, 0 = none
    int ServiceSubtypeId = 0;      // chosen sub-service, 0 = the whole service

    // Inputs of the PFD calculations and the grid box, with their defaults before the
    // preferences load.
    int DEMtype = 0;               // elevation model, a DemKind value
    double Ant = 2;                // receive antenna height above ground, m
    double Percent = 50;           // percentage of time of the path loss
    double Extra = 0;              // extra loss, dB
    double Freq = 0;               // MHz, used when UseExtract is false
    bool UseExtract = true;        // each assignment's own frequency
    int Type = 0;                  // a PfdResultType value: 0 largest PFD, 1 power sum
    double TopLat = -33;           // northern edge of the grid, degrees
    double LeftLon = 150;          // western edge, degrees
    double BotLat = -35;           // southern edge, degrees
    double RightLon = 152;         // eastern edge, degrees
    double LatStep = 0.1;          // row spacing, degrees
    double LonStep = 0.1;          // column spacing, degrees

private:
    void AbandonStart(const WorkerLaunch& launch);
    void OpenProgress(const WorkerLaunch& launch);
    void CloseProgress();
    void BeginSupervision(WorkerMode mode);
    static void EndBusyCursor();

    void OnQuit(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnWorkerEvent(wxThreadEvent& event);
    void OnIdle(wxIdleEvent& event);
    void OnMessage(wxCommandEvent& event);

    WorkerMode ActiveWorker = WorkerMode::None;
    wxCriticalSection MessageLock;
    wxString ThreadMessage;
    wxCriticalSection ProgressLock;
    int ThreadPercent = 0;
    mutable wxCriticalSection CancelLock;
    bool CancelFlag = false;
    wxGenericProgressDialog* ProgressDialog = nullptr;
    wxTimer ProgressTimer;
    int ProgressIntervalMs = 200;
    std::unique_ptr<PathProfile> Profile;

    wxDECLARE_EVENT_TABLE();
};

template <class Worker, class FillCopies>
bool MainFrame::StartWorker(Worker* worker, const WorkerLaunch& launch, FillCopies&& fillCopies)
{
    if (worker->Create() != wxTHREAD_NO_ERROR) {
        delete worker;
        AbandonStart(launch);
        return false;
    }
    OpenProgress(launch);
    fillCopies(*worker);
    if (worker->Run() != wxTHREAD_NO_ERROR) {
        CloseProgress();
        AbandonStart(launch);
        return false;
    }
    BeginSupervision(launch.Mode);
    return true;
}
