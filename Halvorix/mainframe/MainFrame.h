// The application's main window: a fixed-size frame with a seven-page notebook, the
// EXECUTE and QUIT buttons, a three-field status bar (progress words; the register form
// and its date; the elevation model) and the Tools and Help menus. Every input of the
// pages is a member here, bound to its control by a validator. The frame shows all help
// (through the help controller the application lends it), raises the short notices of
// the program (DoNotify), and supervises the worker threads: one worker at a time runs
// behind an application-modal progress dialog that a one-shot timer refreshes with the
// worker's text and percentage; Cancel in the dialog sets the flag the worker polls; the
// end the worker marks (MarkEnd), found by that refresh or at idle time, tears the run down
// as its end event does, and the next idle time shows its final report.
// The keyed inputs live in the per-user preferences file: loaded when the frame is made,
// saved when it closes and before every run. Closing writes the end line of the activity
// log.
//
// Thread safety: a window, used on the main thread only, except the WorkerHost calls
// (SetThreadMessage, IsCancelled, MarkEnd, MarkWaitingForMemory), which the running worker
// makes from its own thread. ThreadMessage and the end's mark are guarded by MessageLock,
// ThreadPercent by ProgressLock, CancelFlag by CancelLock; they are always taken in that order (message,
// progress, cancel), held only to copy a value, and never across a toolkit or log call.
#pragma once

#include "assignments/CancelCheck.h"
#include "base/AppIdentity.h"
#include "base/FileStamp.h"
#include "mainframe/ChoiceControls.h"
#include "mainframe/DataSourcesControls.h"
#include "mainframe/FieldRules.h"
#include "mainframe/PageRules.h"
#include "register/StateCodes.h"
#include "widgets/BrowserLauncher.h"
#include "widgets/DesktopNotifier.h"
#include "widgets/ToolkitBrowserLauncher.h"
#include "workers/WorkerHost.h"

#include <wx/frame.h>
#include <wx/string.h>
#include <wx/thread.h>
#include <wx/timer.h>

#include <array>
#include <map>
#include <memory>

class AssignList;
class CCarrierList;
class CompactMap;
class HelpController;
class ITURClimate;
class MapArray;
class PathProfile;
enum class DemKind : int;
enum class DemLoadLog : int;
class wxBookCtrlEvent;
class wxButton;
class wxConfigBase;
class wxGUIEventLoop;
class wxGenericProgressDialog;
class wxMenu;
class wxMenuBar;
class wxModalWindow;
class wxNotebook;
class wxPanel;
class wxStaticBoxSizer;
class wxStatusBar;
class wxStdDialogButtonSizer;
class wxTextCtrl;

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
        // What the window says itself when the run ends without a report, memory being too
        // short for one: "<ErrorsTitle>", an empty line and OutOfMemoryText(RunName,
        // OutputFile, what became of it): the worker's own (RegisterSearch::ErrorsTitle).
        wxString ErrorsTitle;
        wxString RunName;
        wxString OutputFile;
    };

    // Sets every input to its default; on a first start (no preferences file) imports what
    // an older version kept in olderVersionStore (null: the platform's own store), which
    // writes the file. Then creates the window with its menus, status bar, pages and
    // buttons, fitted and centred, loads the preferences file, selects the radio buttons
    // and makes the desktop notifier; the application shows it. When the window cannot be
    // created the object exists without any of that but the import.
    explicit MainFrame(wxConfigBase* olderVersionStore = nullptr);
    ~MainFrame() override;

    // The help controller every help request goes through; without one (the test
    // programs) no help is shown. The application lends its own after making the frame.
    void SetHelpController(HelpController* help) { Help = help; }
    HelpController* GetHelpController() const { return Help; }

    // Shows a short notice: writes text to the activity log, then shows it through
    // Notifier with the icon style flags for timeoutSeconds. Without a notifier, or when
    // it cannot show the notice (no notification service), a warning (flags
    // wxICON_WARNING) is raised as a toolkit warning, the text shown as it stands, and any
    // other notice is not shown.
    void DoNotify(const wxString& text, int flags, int timeoutSeconds);

    // The whole-window transfers of every page: every validator is visited, and a field
    // that fails (an empty number field) keeps only its own member, or control, as it
    // was. True when all succeeded; TransferAllFromWindow(*this) also names the fields.
    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    // WorkerHost, called by the running worker from its thread.
    void SetThreadMessage(wxString text, int percent) override;
    bool IsCancelled() const override;
    void MarkEnd(int threadId, RunEnd end, bool reportGiven) noexcept override;
    void MarkWaitingForMemory() noexcept override;

    // The opening steps every Start...Thread takes before making its worker: writes
    // openingLogLine to the activity log (unless empty) and clears the status text.
    // Returns false, after ending the busy cursor, when inputsGiven is false (an empty
    // output file name, or an empty URL): the caller then stops.
    bool PrepareWorkerStart(const wxString& openingLogLine, bool inputsGiven);

    // A Start...Thread operation is built from these two (StartExtractThread shows how).
    // Runs a worker made with this frame as its host (a detached thread, e.g. new
    // ExtractThread(this)) behind the progress dialog: creates its thread; opens the
    // dialog, writes the status text and log line, clears the cancel flag, message and
    // percentage; calls fillCopies(*worker) to copy the request into it; runs it; then
    // starts the refresh timer. When the thread cannot be created the worker is deleted;
    // when it cannot be started (it cannot be deleted safely then) the dialog is
    // destroyed and the timer stopped. When opening the dialog or copying the request
    // throws (memory refused), the thread, told to stop, deletes itself without running,
    // the dialog goes, and the exception goes on to the caller. Either failure raises and logs
    // launch.CreateFailedText, ends the busy cursor and returns false. The busy cursor the
    // caller began stays on while the worker runs; the end event ends it.
    template <class Worker, class FillCopies>
    bool StartWorker(Worker* worker, const WorkerLaunch& launch, FillCopies&& fillCopies);

    // Runs the register search into outputFile behind the progress dialog, with the
    // register and the filters of the inputs below (frequencies in MHz, handed over in
    // Hz). Logs "Extraction to: " and the file first; an empty file name only ends the
    // busy cursor. Called with the busy cursor on, after the output file was chosen.
    void StartExtractThread(wxString outputFile);
    // Whether the Extraction page's filters make a search (PageRules::ExtractionReason),
    // after moving the controls into the inputs: the page's ExecuteReason is empty.
    bool IsExtractionValid();
    // EXECUTE on the Extraction page: when the filters are valid, asks for the output file
    // (no proposed name) and, once one is chosen, saves the preferences and starts the
    // search under the busy cursor.
    void DoExtract();

    // Downloads url to file on a DownloadThread behind the "Download Progress" dialog.
    // Logs "Download: <url> ==> <file>"; with an empty url or file only ends the busy
    // cursor. Called by the register download command after the user confirmed the size.
    void StartDownloadThread(wxString url, wxString file);

    // Runs the grid PFD of the transmitters in inputFile into outputFile on a GridPFDThread
    // behind the "Grid PFD Calculation Progress" dialog, with the PFD settings and the grid
    // box below and this window's path profile. Called with the busy cursor on, after the
    // elevation model was loaded into GetPathProfile() and found ready and the output file
    // chosen; this window clears the model when it handles the worker's end event, however
    // the run ended. An empty output name only ends the busy cursor.
    void StartGridThread(wxString inputFile, wxString outputFile);

    // The window's path profile, made on first use (that loads the ITU-R maps). While a
    // grid PFD worker runs, the worker alone uses it.
    PathProfile& GetPathProfile();

    // Whether the selected elevation model (DEMtype) has its source set
    // (PageRules::ModelReason is empty): always for the ITU-R topography, AUSDEM_PATH, SRTM_PATH or ContourFile not
    // empty for the others, never for an unknown model. Whether the source loads is found
    // out by loading it.
    bool IsDEMConfigured() const;
    // What a run takes from the profile's model.
    enum class ModelUse : int {
        Heights = 0,    // heights alone (Check DEM, the AMG estimate, the data grid)
        PathLosses = 1, // path losses too, which also read the ITU-R topography (its coastal
                        // zones) and climate map (refractivity)
    };
    // Loads the selected model into GetPathProfile(), first clearing it, after writing
    // log's activity-log line (PrepareModel). True when the model is ready; otherwise why
    // says why and what to do (nothing for a model outside the table), for the caller's own
    // error message. The caller clears the model when done.
    bool LoadElevationModel(DemLoadLog log, ModelUse use, wxString& why);
    // LoadElevationModel for a run of path losses before it asks for its files,
    // "Loading..." in the status bar meanwhile. When the model is not ready it is let go
    // and the run's refusal is raised, followed by why; false then.
    bool LoadModelForRun(DemLoadLog log, const wxString& refusal);
    // Clears GetPathProfile() and prepares the model of kind in it: AusDEM from AUSDEM_PATH,
    // the SRTM folder SRTM_PATH, the contour file ContourFile, or the ITU-R topography,
    // which needs nothing loaded. ITU-R maps missing until now are read again first,
    // quietly (only while no worker runs). True when the model is ready, and what making
    // the profile and loading said is shown then; otherwise nothing is shown and why holds
    // the cause (the loader's own errors among it), the remedy (DemMessages) and, after an
    // empty line, what making the profile said of other files. The first run of path
    // losses of the session also tells there what they take in place of an ITU-R map that
    // cannot be read (DemMessages::NoCoastNote, StandardClimateNote); a run of heights
    // does not. loaderErrors, when given, receives the loader's own errors alone.
    bool PrepareModel(DemKind kind, ModelUse use, wxString& why, wxString* loaderErrors = nullptr);
    // Lets the elevation model go (ClearDEM), without making a profile where there is none.
    void ReleaseModel();
    // Before a run on the SRTM tiles: when the profile's selected model is SRTM with a
    // usable folder and tiles over the box between the two latitudes and the two
    // longitudes (either order) are missing, names them and asks whether to proceed
    // (Help shows help section 13 and stops). wxID_OK to go on, wxID_CANCEL to stop.
    int ConfirmMissingTiles(double latA, double latB, double lonA, double lonB);

    // The notebook's pages, by index.
    enum NotebookPage : int {
        DataSourcesPageIndex,
        ExtractionPageIndex,
        PathProfilePageIndex,
        DataMapGridPageIndex,
        PFDSingleSitePageIndex,
        PFDMapGridPageIndex,
        ConversionPageIndex
    };

    // The main window's own chooser text for single-site PFD files.
    static constexpr const char* PfdFileFilter = "PFD File (*.pfd.csv)|*.pfd.csv|Comma Separated (*.csv)|*.csv||";

    // Which worker runs (None when no progress dialog is up).
    WorkerMode GetWorkerMode() const { return ActiveWorker; }
    // The running worker's progress dialog; null when none.
    wxGenericProgressDialog* GetProgressDialog() const { return ProgressDialog; }

    // Why EXECUTE is unavailable on the given page, in a few words naming the field or
    // source at fault (the page's rule of PageRules); empty when it is available. Moves
    // the controls into the inputs first where the rule reads them. A number field whose
    // value the run would use must hold a number within its rule. While
    // a page other than Data Sources shows, the status bar's first field says it (see
    // ShowExecuteReason).
    wxString ExecuteReason(int page);

    // Writes field 0 of the status bar, when the frame has one.
    void SetStatus(const wxString& text);
    // Says that the user stopped a run on this thread and what became of its files (text,
    // naming them): clears the status, shows text as information and keeps it in the
    // activity log.
    void ReportCancelled(const wxString& text);
    // Says that memory ran out in a run of this thread started on page (a ...PageIndex),
    // which stopped: clears the status and raises OutOfMemoryText with the run's name, path
    // and keptLine.
    void ReportOutOfMemory(int page, const wxString& path = wxString(), const wxString& keptLine = wxString());
    // Reads the extraction file input of a PFD run into list behind a progress dialog
    // titled title that shows the share read and offers Cancel. True when read; false when
    // the read failed (raised by the reader) or the user cancelled, which is reported here
    // in the name of runName (ReadingCancelledText).
    bool ReadRunExtraction(const wxString& title, const wxString& runName, const wxString& input, AssignList& list);

    // Reads every keyed input from the preferences file, when it exists: a missing or
    // unreadable value leaves a text or number as it is, empties a folder and makes an
    // integer 0. A register or AusDEM folder without its key file is emptied with a
    // warning notice, a vanished CD register or SRTM folder silently; the key files' dates
    // are read; the chosen access area and service are forgotten, and the twin inputs of
    // the PFD Map Grid and Data Map Grid pages copied.
    void LoadPreferences();
    // Writes every keyed input into the preferences file, keeping the entries of other
    // windows, and logs "Saved preferences."; false, after a warning notice "Unable to save
    // preferences. (E2)" (the folder cannot be made) or "(E5)" (the file cannot be
    // written), when it did not save.
    bool SavePreferences();
    // Selects the radio buttons of DBtype and DEMtype (an unknown model selects the ITU-R
    // one) and enables the Data Sources rows they use.
    void SyncRadioControls();

    // The progress dialog's message before the worker's first report.
    static wxString InitialProgressMessage(WorkerMode mode);
    // The progress dialog's message for a worker text ("Processing...\n" or, for the
    // download, "Downloading...\n", the text, "\nPlease wait or press [Cancel]\n").
    static wxString ProgressMessage(WorkerMode mode, const wxString& workerText);

    // Lent to the path window; closed and deleted when the frame closes. None until the
    // end of construction, so a notice raised while the preferences load is a warning box.
    std::unique_ptr<DesktopNotifier> Notifier;
    // Context-help topic while a dialog of this window is open (11 AMG entry, 12 emission
    // decoder, 14 path window); -1, or any value of 0 or less, means the current page.
    int HelpTopic = -1;
    // The path window: made by the first path action, reused, deleted at close.
    wxModalWindow* PathWindow = nullptr;

    // Data sources and the choosers' folder (stored in the group "INIT"), with their defaults
    // before the preferences load.
    wxString LAST_PATH;            // folder in which the file choosers open
    int DBtype = 1;                // register form: 0 older CD ("assign.csv"), 1 current dump
    int DEMtype = 0;               // elevation model, a DemKind value
    wxString BREVAN_PATH;          // folder of the older CD register
    wxString CdDateText = "????";  // date of its "assign.csv", shown in the status bar
    wxString RRL_PATH;             // folder of the current register dump
    wxString RrlDateText = "????"; // date of its "licence.csv", shown in the status bar
    wxString AUSDEM_PATH;          // folder of "AUSDEM.BIN"
    wxString SRTM_PATH;            // folder of the SRTM tiles
    wxString ContourFile;          // the user's contour map file; not stored

    // Inputs of the register search.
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
    int AreaId = 0;                // chosen access area, 0 = none; not stored
    wxString AreaText;             // its register row, as shown; not stored
    bool Servicesearch = false;    // service filter on
    int ServiceTypeId = 0;         // chosen service, 0 = none; not stored
    int ServiceSubtypeId = 0;      // chosen sub-service, 0 = the whole service; not stored
    wxString ServiceText;          // the chosen service as shown; not stored

    // Inputs of the path profile: transmit site (path start) P1, receive site (path end) P2.
    double P1Lat = -34;            // degrees
    double P1Lon = 151;            // degrees
    double P1Ant = 0;              // antenna height above ground, m
    double P1Alt = 0;              // ground altitude above mean sea level, m
    wxString P1Name;
    double P2Lat = -34;            // degrees
    double P2Lon = 151;            // degrees
    double P2Ant = 0;              // antenna height above ground, m
    double P2Alt = 0;              // ground altitude above mean sea level, m
    wxString P2Name;
    bool Calcloss = true;          // compute the path loss with the profile
    double PFreq = 4000;           // frequency of the path loss, MHz

    // Inputs of the PFD calculations: the receive site of the single-site PFD, then the
    // settings both PFD pages share.
    double SLat = -34;             // degrees
    double SLon = 151;             // degrees
    double SAlt = 0;               // ground altitude above mean sea level, m
    wxString SName;
    double Ant = 2;                // receive antenna height above ground, m
    double Percent = 50;           // percentage of time of the path loss
    double Extra = 0;              // extra loss, dB
    double Freq = 0;               // MHz, used when UseExtract is false
    bool UseExtract = true;        // each assignment's own frequency
    int Type = 0;                  // a PfdResultType value: 0 largest PFD, 1 power sum

    // The grid box of the PFD Map Grid page.
    double TopLat = -33;           // northern edge of the grid, degrees
    double LeftLon = 150;          // western edge, degrees
    double BotLat = -35;           // southern edge, degrees
    double RightLon = 152;         // eastern edge, degrees
    double LatStep = 0.1;          // row spacing, degrees
    double LonStep = 0.1;          // column spacing, degrees

    // The PFD Map Grid page's copies of Ant, Percent, Extra, Freq, UseExtract and Type;
    // not stored.
    double GridAnt = 2;
    double GridPercent = 50;
    double GridExtra = 0;
    double GridFreq = 0;
    bool GridUseExtract = true;
    int GridType = 0;
    // The PFD Map Grid page's copies take the PFD inputs.
    void GiveGridPfdParameters();

    // The Conversion page's choice, 0..3; not stored.
    int ConversionType = 0;

    // The web addresses the tools use; tests point them at a local server.
    wxString ProductPageUrl = AppIdentity::ProductPageUrl;       // the product's page, from the update prompt
    wxString RrlLicenceDataUrl = AppIdentity::RrlLicenceDataUrl; // the regulator's licence-data page
    wxString RrlDownloadUrl = AppIdentity::RrlDownloadUrl;       // the register zip
    wxString VersionListUrl = AppIdentity::VersionListUrl;       // the maker's version list
    // Opens those pages; tests put in a stand-in.
    std::unique_ptr<BrowserLauncher> Browser = std::make_unique<ToolkitBrowserLauncher>();

    // The Conversion page's run: the conversion ConversionType chooses (0 map file with
    // labels, 1 without, 2 carriers of an extraction file, 3 carriers of a single-site PFD
    // file); any other value runs nothing.
    void DoConversion();
    // Turns an extraction file the user picks into a map file (maplist text, KML or
    // GeoJSON by the chosen extension): points and link lines, circles for assignments
    // without a position.
    void DoMaplist(bool withLabels);
    // Turns an extraction file the user picks into a carrier file.
    void DoExtractCarrList();
    // Turns a single-site PFD file the user picks (the file the program writes, or one of
    // the three older layouts) into a carrier file.
    void DoPFDCarrList();
    // Asks for the map output file, proposing proposedName with the maplist extension, and
    // saves map there (the format by the chosen extension); nothing for an empty map.
    void SaveSiteList(const CompactMap& map, const wxString& proposedName);
    // Asks for the carrier output file, proposing proposedName with the carriers
    // extension, and saves list there with comment; nothing for an empty list.
    void SaveCarrList(CCarrierList& list, const wxString& proposedName, const wxString& comment);
    // The folder the register download's chooser opens in: the desktop's downloads folder,
    // or the documents folder when there is none.
    static wxString DownloadsFolder();

    // The Data Map Grid page: its quantity (0..7) and its copy of the grid box; not stored.
    int DataSource = 0;
    double DataTopLat = -33;
    double DataLeftLon = 150;
    double DataBotLat = -35;
    double DataRightLon = 152;
    double DataLatStep = 0.1;
    double DataLonStep = 0.1;
    // The Data Map Grid page's box takes the PFD Map Grid page's box.
    void GiveDataGridBox();

    // Set when the frame is first shown; until then a page change does not read the
    // controls.
    bool WasShown = false;
    // Width in pixels of the pages' number fields: the larger of 80 and the width of
    // "888.888888x" in the frame's font; set before any page is built.
    int NumericFieldWidth = 80;

private:
    void CreateControls();
    wxMenuBar* CreateMenuBar();
    wxMenu* CreateToolsMenu();
    wxMenu* CreateHelpMenu();
    // The page builders, each returning its page on the notebook. Every page is a panel
    // made by NewPage.
    wxPanel* CreateDataSourcesPage(wxNotebook* parent);
    wxPanel* CreateExtractionPage(wxNotebook* parent);
    wxPanel* CreatePathProfilePage(wxNotebook* parent);
    wxPanel* CreateDataMapGridPage(wxNotebook* parent);
    wxPanel* CreatePFDSingleSitePage(wxNotebook* parent);
    wxPanel* CreatePFDMapGridPage(wxNotebook* parent);
    wxPanel* CreateConversionPage(wxNotebook* parent);
    // A box of a page with its title in bold.
    static wxStaticBoxSizer* NewTitledBox(wxWindow* page, const wxString& title, int orient = wxVERTICAL);
    // A number field bound to value (NumberFieldValidator): it takes a number of at most
    // precision digits after the point, with or without an exponent, and shows it without
    // trailing zeros; no range limit. At least NumericFieldWidth wide and wide enough to
    // show "-888.888888" whole. A text it refuses (empty, not a number, more digits than it
    // holds) stays in sight, fails its transfer and leaves value as it was (the page's rule
    // then names it).
    wxTextCtrl* NewNumberField(wxWindow* parent, double& value, int precision = 6);
    // An empty page: a panel on the notebook (tab traversal, no border, name "panel")
    // holding a vertical sizer.
    static wxPanel* NewPage(wxNotebook* parent);

    // Imports what the older version kept in store (null: the platform's own; none there
    // is read as an empty store), saves it as the preferences file and then, only when
    // saved, deletes the older version's groups.
    void ImportRegistryPreferences(wxConfigBase* store);

    // Shows help topic section: 0 the contents, any other section itself and, when that
    // fails, the index (-1). Nothing without a help controller.
    void ShowHelp(int section);
    // Runs the event loop until the running worker's end event has been handled.
    void WaitForWorkerEnd();
    // Ends the run as its end event does once the worker has marked its end; true then.
    bool PollWorkerEnd();
    // The progress refresh: the end the worker marked, else its text and percentage in
    // the dialog, and the timer armed again.
    void RefreshProgress();
    // The report the window gives a failed run that ended without one.
    wxString LostReport() const;

    void AbandonStart(const WorkerLaunch& launch);
    // Makes the reports LostReport chooses from, and notes what stands at the output.
    void PrepareLostReports(const WorkerLaunch& launch);
    void OpenProgress(const WorkerLaunch& launch);
    void CloseProgress();
    void BeginSupervision(WorkerMode mode);
    static void EndBusyCursor();

    void OnQuit(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnAbout(wxCommandEvent& event);
    void OnHelpMain(wxCommandEvent& event);
    void OnHelpContext(wxCommandEvent& event);
    void OnLicence(wxCommandEvent& event);
    void OnShow(wxShowEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnUpdateStatusBar(wxUpdateUIEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnWorkerEvent(wxThreadEvent& event);
    void OnIdle(wxIdleEvent& event);
    void OnMessage(wxCommandEvent& event);
    void OnChangeRadio(wxCommandEvent& event);
    void OnFilterCheckbox(wxCommandEvent& event);
    // Enables each control of Choices exactly when its rule's condition holds.
    void UpdateFilterControls();
    // The lookup of the number field bound to value: what its text is, with value as the
    // last transfer from the window left it.
    FieldRules::FieldReading ReadField(const double& value) const;
    // DEMtype with the sources of the models.
    PageRules::ModelSources SelectedModel() const;
    // Writes reason into the status bar's first field when it changes, or when that field
    // was cleared; clears it again when the reason goes away. Leaves a running worker's
    // progress words alone.
    void ShowExecuteReason(const wxString& reason);
    // EXECUTE is enabled exactly while the shown page's ExecuteReason is empty.
    void OnUpdateExecute(wxUpdateUIEvent& event);
    // Runs the job of page; memory that runs out in it is reported, naming the job, and
    // the program goes on.
    void OnExecute(wxCommandEvent& event);
    // Runs the job of page on this thread, or starts its worker; true when a job ran to
    // its end here.
    bool RunPage(int page);
    void OnBrowseOld(wxCommandEvent& event);
    void OnBrowseNew(wxCommandEvent& event);
    void OnBrowseAusDEM(wxCommandEvent& event);
    void OnBrowseSRTM(wxCommandEvent& event);
    void OnBrowseContour(wxCommandEvent& event);
    void OnLocButton(wxCommandEvent& event);
    void OnAMGButton(wxCommandEvent& event);
    void OnCheckDEM(wxCommandEvent& event);
    void OnSelectArea(wxCommandEvent& event);
    void OnSelectService(wxCommandEvent& event);
    void OnCheckUpdate(wxCommandEvent& event);
    void OnACMA(wxCommandEvent& event);
    void OnEmission(wxCommandEvent& event);
    void OnDownloadRRL(wxCommandEvent& event);

    // The grid pages. The three boxes both pages show (top-left corner, bottom-right corner,
    // steps), each a row of two number fields of precision 6, added to page's sizer.
    void AddGridBoxes(wxWindow* page, double& top, double& left, double& bottom, double& right, double& latStep,
                      double& lonStep);
    // Leaving a page hands its twin inputs over: the PFD settings between the PFD Single
    // Site and PFD Map Grid pages, the grid box between the PFD Map Grid and Data Map Grid
    // pages (see CopyTwinsLeaving), with the controls read before and filled after.
    void OnPageChange(wxBookCtrlEvent& event);
    // The copies made when page is left; after either PFD page the radios follow.
    void CopyTwinsLeaving(int page);
    // The PFD inputs take the PFD Map Grid page's copies of them.
    void TakeGridPfdParameters();
    // EXECUTE on the Data Map Grid page: the data grid of DataSource over the Data box,
    // written to a file the user chooses. Computed on this thread under the busy cursor.
    // Sources that cannot be had are reported before the file is asked for
    // ("No data grid written." and why).
    void DoDataGrid();
    // Computes every cell on the sources the run made ready (the climate maps, the model in
    // GetPathProfile() that heightKind names), after the missing-tile prompt of an SRTM
    // model; false when the user stopped there. Lets the model go.
    bool FillDataGrid(MapArray& grid, const ITURClimate& climate, DemKind heightKind);
    // Writes the data grid file with title as its title line, naming the model demType;
    // reports its failures, memory that runs out among them. True when the file was
    // written whole.
    bool SaveGridFile(const MapArray& grid, const wxString& path, const wxString& title, int demType);
    // EXECUTE on the PFD Map Grid page, after the page's settings became the PFD inputs:
    // asks for the extraction file, loads the elevation model, asks about missing tiles
    // and for the output file, then starts the grid worker.
    void DoPFDGrid();

    // The Path Profile page and its run.
    // Exchanges the five inputs of the two path ends (Calcloss and PFreq stay), through the
    // controls.
    void OnSwapProfSites(wxCommandEvent& event);
    // EXECUTE on the Path Profile page: builds the profile between the ends on the selected
    // model and shows it in the path window (made on the first run, reused), modally, with
    // the main window hidden; takes the window's last export folder back into LAST_PATH.
    // Reports identical ends, an unconfigured or unready model; stops quietly when the user
    // cancels the missing-tile prompt. Clears the model afterwards.
    void DoPath();
    // EXECUTE on the PFD Single Site page: asks for an extraction file, computes on this
    // thread the PFD its transmitters produce at the receive site (SLat, SLon, SAlt) over the
    // selected elevation model, asks for the output file and writes it (OutputSitePFDFile).
    // A cancelled chooser ends it without a message; it ends with "Done." and the count of
    // assignments only when the file was written.
    void DoPFDSingleSite();
    // Writes the single-site PFD file for the list, whose entries hold their results, with
    // the PFD settings of this window, telling progress how far it is (SitePFDFile::Write).
    // True when written; otherwise the error has been raised. Memory that runs out is
    // thrown to OnExecute, which names the file (RunOutput) once the list is freed.
    bool OutputSitePFDFile(double rxLat, double rxLon, double rxAlt, const wxString& siteName, double combined,
                           const AssignList& list, const wxString& inputPath, const wxString& outputPath,
                           const ProgressReport& progress);

    wxPanel* MainPanel = nullptr;
    wxNotebook* Notebook = nullptr;
    wxPanel* DataSourcesPage = nullptr;
    DataSourcesControls SourceControls;
    wxPanel* ExtractionPage = nullptr;
    wxPanel* PathProfilePage = nullptr;
    wxPanel* DataMapGridPage = nullptr;
    wxPanel* PFDSingleSitePage = nullptr;
    wxPanel* PFDMapGridPage = nullptr;
    wxPanel* ConversionPage = nullptr;
    // What the check boxes enable and which radio buttons choose which input, as the page
    // builders registered them.
    ChoiceControls Choices;
    // Every number field, by the input it is bound to.
    std::map<const double*, wxTextCtrl*> NumberFields;
    // The reason last written by ShowExecuteReason; empty when none.
    wxString ShownExecuteReason;
    // The output a run of this thread has chosen, and what stood there then
    // (PartFile::KeptLine): memory that runs out before the file is written is reported
    // with both, once the run's data are freed. Empty outside such a run.
    wxString RunOutput;
    wxString RunOutputKept;
    wxStdDialogButtonSizer* ButtonSizer = nullptr;
    wxButton* ExecuteButton = nullptr;
    wxButton* QuitButton = nullptr;
    wxStatusBar* StatusBar = nullptr;
    HelpController* Help = nullptr;

    WorkerMode ActiveWorker = WorkerMode::None;
    wxCriticalSection MessageLock;
    wxString ThreadMessage;
    // How the run whose report ThreadMessage holds ended; main thread only.
    RunEnd ReportEnd = RunEnd::Failed;
    wxCriticalSection ProgressLock;
    int ThreadPercent = 0;
    mutable wxCriticalSection CancelLock;
    bool CancelFlag = false;
    // The end a worker marked and not yet handled, under MessageLock.
    struct EndMark {
        bool Marked = false;
        int ThreadId = 0;
        RunEnd End = RunEnd::Failed;
        bool ReportGiven = true;
        // The worker waits for memory to hand over its report.
        bool WaitingForMemory = false;
    };
    EndMark WorkerEnd;
    // What stood at the running worker's output when it started, and the two reports of a
    // run that ends without one: the output as it was, or written since; made before the
    // worker starts, so that they need no memory at its end.
    FileStamp WorkerOutputStamp;
    wxString WorkerOutputPath;
    wxString LostReportKept;
    wxString LostReportWritten;
    wxGenericProgressDialog* ProgressDialog = nullptr;
    wxTimer ProgressTimer;
    // The progress refresh interval, ms.
    int ProgressIntervalMs = 200;
    // The register search's thread count; 0: one per processor.
    int SearchThreads = 0;
    // Runs while a close that cannot be refused waits for the worker's end event.
    wxGUIEventLoop* WorkerEndLoop = nullptr;
    std::unique_ptr<PathProfile> Profile;
    // Whether a run of path losses has told what they take in place of the ITU-R maps
    // that cannot be read (PrepareModel); once a session.
    bool MapNotesTold = false;

    // The tests' seam: sets the progress refresh interval and the search's thread count.
    friend struct MainFrameTestAccess;

    wxDECLARE_EVENT_TABLE();
};

template <class Worker, class FillCopies>
bool MainFrame::StartWorker(Worker* worker, const WorkerLaunch& launch, FillCopies&& fillCopies)
{
    PrepareLostReports(launch);
    if (worker->Create() != wxTHREAD_NO_ERROR) {
        delete worker;
        AbandonStart(launch);
        return false;
    }
    try {
        OpenProgress(launch);
        fillCopies(*worker);
    } catch (...) {
        // Created, the thread waits to be run: deleted now it would be left waiting, and
        // the exit would wait for it in vain.
        worker->Delete();
        CloseProgress();
        throw;
    }
    if (worker->Run() != wxTHREAD_NO_ERROR) {
        CloseProgress();
        AbandonStart(launch);
        return false;
    }
    BeginSupervision(launch.Mode);
    return true;
}
