#include "mainframe/MainFrame.h"

#include "base/AppIdentity.h"
#include "base/ComLog.h"
#include "base/Platform.h"
#include "base/PreferencesFile.h"
#include "base/vowxFileCommon.h"
#include "propagation/PathProfile.h"
#include "widgets/AppResources.h"
#include "widgets/ToolkitNotifier.h"
#include "widgets/ValidatorTransfer.h"
#include "widgets/WindowPlatform.h"
#include "widgets/wxModalWindow.h"
#include "workers/MainFrameIds.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statusbr.h>

#include <algorithm>
#include <utility>

// Allocated in this order, one after another, before the event table below is built
// (the table's id ranges rely on the order; both are statics of this one file, so the ids
// are set when the table copies them).
const wxWindowID ID_STATUSBAR = wxNewId();
const wxWindowID ID_LICENCE = wxNewId();
const wxWindowID ID_EMISSION = wxNewId();
const wxWindowID ID_BROWSE_RRL_SITE = wxNewId();
const wxWindowID ID_DOWNLOAD_RRL = wxNewId();
const wxWindowID ID_CHECK_UPDATE = wxNewId();
const wxWindowID ID_BROWSE_OLD = wxNewId();
const wxWindowID ID_BROWSE_NEW = wxNewId();
const wxWindowID ID_BROWSE_AUSDEM = wxNewId();
const wxWindowID ID_BROWSE_SRTM = wxNewId();
const wxWindowID ID_BROWSE_CONTOUR = wxNewId();
const wxWindowID ID_LOC_EXTRACT = wxNewId();
const wxWindowID ID_LOC_P1 = wxNewId();
const wxWindowID ID_LOC_P2 = wxNewId();
const wxWindowID ID_LOC_PFD = wxNewId();
const wxWindowID ID_CHECKDEM_PFD = wxNewId();
const wxWindowID ID_CHECKDEM_P1 = wxNewId();
const wxWindowID ID_CHECKDEM_P2 = wxNewId();
const wxWindowID ID_AMG_EXTRACT = wxNewId();
const wxWindowID ID_AMG_P1 = wxNewId();
const wxWindowID ID_AMG_P2 = wxNewId();
const wxWindowID ID_AMG_PFD = wxNewId();
const wxWindowID ID_SELECT_AREA = wxNewId();
const wxWindowID ID_SELECT_SERVICE = wxNewId();
const wxWindowID ID_SWAP_SITES = wxNewId();
const wxWindowID ID_CHECK_FREQSEARCH = wxNewId();
const wxWindowID ID_CHECK_LOCSEARCH = wxNewId();
const wxWindowID ID_CHECK_AREA = wxNewId();
const wxWindowID ID_CHECK_SITESEARCH = wxNewId();
const wxWindowID ID_CHECK_CLIENTSEARCH = wxNewId();
const wxWindowID ID_CHECK_CALCLOSS = wxNewId();
const wxWindowID ID_CHECK_USEEXTRACT = wxNewId();
const wxWindowID ID_CHECK_GRIDUSEEXTRACT = wxNewId();
const wxWindowID ID_CHECK_STATESEARCH = wxNewId();
const wxWindowID ID_CHECK_AREASEARCH = wxNewId();
const wxWindowID ID_CHECK_SERVICESEARCH = wxNewId();
const wxWindowID ID_RADIO_DBTYPE_1 = wxNewId();
const wxWindowID ID_RADIO_DBTYPE_0 = wxNewId();
const wxWindowID ID_RADIO_DEMTYPE_0 = wxNewId();
const wxWindowID ID_RADIO_DEMTYPE_1 = wxNewId();
const wxWindowID ID_RADIO_DEMTYPE_2 = wxNewId();
const wxWindowID ID_RADIO_DEMTYPE_3 = wxNewId();
const wxWindowID ID_RADIO_DIRECTION_0 = wxNewId();
const wxWindowID ID_RADIO_DIRECTION_1 = wxNewId();
const wxWindowID ID_RADIO_DIRECTION_2 = wxNewId();
const wxWindowID ID_RADIO_DATASOURCE_0 = wxNewId();
const wxWindowID ID_RADIO_DATASOURCE_1 = wxNewId();
const wxWindowID ID_RADIO_DATASOURCE_2 = wxNewId();
const wxWindowID ID_RADIO_DATASOURCE_3 = wxNewId();
const wxWindowID ID_RADIO_DATASOURCE_4 = wxNewId();
const wxWindowID ID_RADIO_DATASOURCE_5 = wxNewId();
const wxWindowID ID_RADIO_DATASOURCE_6 = wxNewId();
const wxWindowID ID_RADIO_DATASOURCE_7 = wxNewId();
const wxWindowID ID_RADIO_TYPE_0 = wxNewId();
const wxWindowID ID_RADIO_TYPE_1 = wxNewId();
const wxWindowID ID_RADIO_GRIDTYPE_0 = wxNewId();
const wxWindowID ID_RADIO_GRIDTYPE_1 = wxNewId();
const wxWindowID ID_RADIO_CONVERSIONTYPE_0 = wxNewId();
const wxWindowID ID_RADIO_CONVERSIONTYPE_1 = wxNewId();
const wxWindowID ID_RADIO_CONVERSIONTYPE_2 = wxNewId();
const wxWindowID ID_RADIO_CONVERSIONTYPE_3 = wxNewId();
const wxWindowID ID_NOTEBOOK = wxNewId();
const wxWindowID ID_PROGRESS_TIMER = wxNewId();
const wxWindowID ID_EXTRACT_THREAD = wxNewId();
const wxWindowID ID_GRIDPFD_THREAD = wxNewId();
const wxWindowID ID_DOWNLOAD_THREAD = wxNewId();
const wxWindowID ID_MESSAGE = wxNewId();
const wxWindowID ID_LAST = wxNewId();
const wxWindowID SystemMenuAboutId = SystemMenuAboutIdFor(ID_LAST);

wxBEGIN_EVENT_TABLE(MainFrame, wxFrame)
    EVT_MENU(wxID_EXIT,                MainFrame::OnQuit)
    EVT_MENU(wxID_ABOUT,               MainFrame::OnAbout)
    EVT_MENU(SystemMenuAboutId,        MainFrame::OnAbout)
    EVT_MENU(ID_EMISSION,              MainFrame::OnEmission)
    EVT_MENU(ID_BROWSE_RRL_SITE,       MainFrame::OnACMA)
    EVT_MENU(ID_DOWNLOAD_RRL,          MainFrame::OnDownloadRRL)
    EVT_MENU(wxID_HELP,                MainFrame::OnHelpMain)
    EVT_MENU(wxID_HELP_CONTEXT,        MainFrame::OnHelpContext)
    EVT_MENU(ID_LICENCE,               MainFrame::OnLicence)
    EVT_MENU(ID_CHECK_UPDATE,          MainFrame::OnCheckUpdate)
    EVT_BUTTON(wxID_CANCEL,            MainFrame::OnQuit)
    EVT_BUTTON(wxID_OK,                MainFrame::OnExecute)
    EVT_UPDATE_UI(wxID_OK,             MainFrame::OnUpdateExecute)
    EVT_UPDATE_UI(ID_STATUSBAR,        MainFrame::OnUpdateStatusBar)
    EVT_CLOSE(                         MainFrame::OnClose)
    EVT_CHAR_HOOK(                     MainFrame::OnCharHook)
    EVT_SHOW(                          MainFrame::OnShow)
    EVT_IDLE(                          MainFrame::OnIdle)
    EVT_TIMER(ID_PROGRESS_TIMER,       MainFrame::OnTimer)
    EVT_THREAD(ID_EXTRACT_THREAD,      MainFrame::OnWorkerEvent)
    EVT_THREAD(ID_GRIDPFD_THREAD,      MainFrame::OnWorkerEvent)
    EVT_THREAD(ID_DOWNLOAD_THREAD,     MainFrame::OnWorkerEvent)
    EVT_MENU(ID_MESSAGE,               MainFrame::OnMessage)
    EVT_BUTTON(ID_BROWSE_OLD,          MainFrame::OnBrowseOld)
    EVT_BUTTON(ID_BROWSE_NEW,          MainFrame::OnBrowseNew)
    EVT_BUTTON(ID_BROWSE_AUSDEM,       MainFrame::OnBrowseAusDEM)
    EVT_BUTTON(ID_BROWSE_SRTM,         MainFrame::OnBrowseSRTM)
    EVT_BUTTON(ID_BROWSE_CONTOUR,      MainFrame::OnBrowseContour)
    EVT_COMMAND_RANGE(ID_LOC_EXTRACT,  ID_LOC_PFD,     wxEVT_BUTTON, MainFrame::OnLocButton)
    EVT_COMMAND_RANGE(ID_CHECKDEM_PFD, ID_CHECKDEM_P2, wxEVT_BUTTON, MainFrame::OnCheckDEM)
    EVT_COMMAND_RANGE(ID_AMG_EXTRACT,  ID_AMG_PFD,     wxEVT_BUTTON, MainFrame::OnAMGButton)
    EVT_BUTTON(ID_SELECT_AREA,         MainFrame::OnSelectArea)
    EVT_BUTTON(ID_SELECT_SERVICE,      MainFrame::OnSelectService)
    EVT_BUTTON(ID_SWAP_SITES,          MainFrame::OnSwapProfSites)
    EVT_COMMAND_RANGE(ID_CHECK_FREQSEARCH, ID_CHECK_SERVICESEARCH, wxEVT_CHECKBOX, MainFrame::OnFilterCheckbox)
    EVT_COMMAND_RANGE(ID_RADIO_DBTYPE_1, ID_RADIO_CONVERSIONTYPE_3, wxEVT_RADIOBUTTON, MainFrame::OnChangeRadio)
    EVT_NOTEBOOK_PAGE_CHANGED(ID_NOTEBOOK, MainFrame::OnPageChange)
wxEND_EVENT_TABLE()

namespace {

// "&About " + application name + "...", for the Help menu and the system menu.
wxString AboutLabel()
{
    return wxString("&About ") + AppIdentity::AppName + "...";
}

} // namespace

MainFrame::MainFrame(wxConfigBase* olderVersionStore)
    : LAST_PATH(voFileCommon::GetExistingFolder(wxString())), ProgressTimer(this, ID_PROGRESS_TIMER)
{
    if (!PreferencesFile::Exists())
        ImportRegistryPreferences(olderVersionStore);
    // No resize border and no maximise box: the frame keeps the fitted size of its pages.
    if (!Create(nullptr, wxID_ANY, AppIdentity::AppName, wxDefaultPosition, wxDefaultSize,
                wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxCLOSE_BOX | wxCLIP_CHILDREN | wxTAB_TRAVERSAL,
                "frame"))
        return;
    CreateControls();
    WindowPlatform::AppendSystemMenuItem(*this, SystemMenuAboutId, AboutLabel());
    SetIcon(AppResources::ProgramIcon());
    SetTitle(AppIdentity::AppName);
    // Tested again: the import has written the file on a first start.
    if (PreferencesFile::Exists())
        LoadPreferences();
    SyncRadioControls();
    // Made last: a notice raised while the frame is built reaches the user as a warning
    // box when the application flushes its log.
    Notifier = std::make_unique<ToolkitNotifier>(AppIdentity::AppName, this);
}

MainFrame::~MainFrame()
{
    ProgressTimer.Stop();
}

void MainFrame::CreateControls()
{
    SetMinSize(wxSize(450, -1));
    SetMenuBar(CreateMenuBar());

    StatusBar = new wxStatusBar(this, ID_STATUSBAR);
    // 200 and 100 pixels suit the Windows font; with a wider one (GTK's) the fields grow
    // to their longest texts, so the register's date is never cut off.
    const auto fieldWidth = [this](int least, const char* longest) {
        return std::max(least, StatusBar->GetTextExtent(longest).GetWidth() + 2 * StatusBar->GetCharWidth());
    };
    const int widths[] = {-1, fieldWidth(200, "BREVAN: Old-Style CD (8888-88-88)"), fieldWidth(100, "DEM: Contours")};
    const int styles[] = {wxSB_NORMAL, wxSB_NORMAL, wxSB_NORMAL};
    StatusBar->SetFieldsCount(3, widths);
    StatusBar->SetStatusStyles(3, styles);
    SetStatusBar(StatusBar);

    // The page builders size their number fields with it.
    NumericFieldWidth = std::max(80, GetTextExtent("888.888888x").GetWidth());

    auto* topSizer = new wxBoxSizer(wxVERTICAL);
    MainPanel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxSUNKEN_BORDER);
    auto* panelSizer = new wxBoxSizer(wxVERTICAL);

    Notebook = new wxNotebook(MainPanel, ID_NOTEBOOK, wxDefaultPosition, wxDefaultSize, wxNB_MULTILINE);
    DataSourcesPage = CreateDataSourcesPage(Notebook);
    ExtractionPage = CreateExtractionPage(Notebook);
    PathProfilePage = CreatePathProfilePage(Notebook);
    DataMapGridPage = CreateDataMapGridPage(Notebook);
    PFDSingleSitePage = CreatePFDSingleSitePage(Notebook);
    PFDMapGridPage = CreatePFDMapGridPage(Notebook);
    ConversionPage = CreateConversionPage(Notebook);
    // In page-index order: help topic 4 + index belongs to each.
    const std::pair<wxPanel*, wxString> pages[] = {
        {DataSourcesPage, _("Data Sources")},       {ExtractionPage, _("Extraction")},
        {PathProfilePage, _("Path Profile")},       {DataMapGridPage, _("Data Map Grid")},
        {PFDSingleSitePage, _("PFD Single Site")}, {PFDMapGridPage, _("PFD Map Grid")},
        {ConversionPage, _("Conversion")},
    };
    for (const auto& [page, label] : pages)
        Notebook->AddPage(page, label, false);
    Notebook->SetFont(Notebook->GetFont().Bold());
    Notebook->SetMinSize(wxSize(WindowPlatform::MinWidthShowingAllTabs(*Notebook), -1));
    if (Platform::IsWindows8OrLater()) {
        // Windows 8 draws pages in the panel's colour; a lighter one sets them apart.
        const wxColour pageColour = MainPanel->GetBackgroundColour().ChangeLightness(140);
        for (const auto& page : pages) {
            page.first->SetBackgroundColour(pageColour);
            page.first->SetWindowStyle(wxRAISED_BORDER);
        }
    }
    panelSizer->Add(Notebook, 1, wxEXPAND | wxALL, 8);

    ButtonSizer = new wxStdDialogButtonSizer;
    ExecuteButton = new wxButton(MainPanel, wxID_OK, _("EXECUTE"));
    QuitButton = new wxButton(MainPanel, wxID_CANCEL, _("QUIT"));
    for (wxButton* button : {ExecuteButton, QuitButton})
        button->SetFont(button->GetFont().Bold());
    // Off until a page has a run to start.
    ExecuteButton->Disable();
    ButtonSizer->AddButton(ExecuteButton);
    ButtonSizer->AddButton(QuitButton);
    ButtonSizer->Realize();
    panelSizer->Add(ButtonSizer, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);

    MainPanel->SetSizer(panelSizer);
    panelSizer->Fit(MainPanel);
    topSizer->Add(MainPanel, 1, wxEXPAND);
    SetSizer(topSizer);
    topSizer->Fit(this);
    CentreOnScreen(wxBOTH);
}

wxMenuBar* MainFrame::CreateMenuBar()
{
    auto* menuBar = new wxMenuBar;
    menuBar->Append(CreateToolsMenu(), _("&Tools"));
    menuBar->Append(CreateHelpMenu(), _("&Help"));
    return menuBar;
}

wxMenu* MainFrame::CreateToolsMenu()
{
    auto* menu = new wxMenu;
    menu->Append(ID_EMISSION, _("Decode Emission"), _("Decode an Emission Code per Radio Regs."));
    menu->AppendSeparator();
    menu->Append(ID_BROWSE_RRL_SITE, _("Browse ACMA RRL website..."), _("Open ACMA RRL Download page in browser"));
    menu->Append(ID_DOWNLOAD_RRL, _("Download ACMA spectra_rrl.zip"), _("Download the latest ACMA spectra_rrl.zip file"));
    return menu;
}

wxMenu* MainFrame::CreateHelpMenu()
{
    auto* menu = new wxMenu;
    menu->Append(wxID_HELP, _("&View Help\tCtrl+F1"), _("Open help file"));
    menu->AppendSeparator();
    menu->Append(ID_LICENCE, _("&Licence"), _("View software licence information"));
    menu->Append(ID_CHECK_UPDATE, _("&Check for Updates..."), _("Check online for program updates"));
    menu->AppendSeparator();
    // A help text of its own: without one the toolkit shows its stock English text.
    menu->Append(wxID_ABOUT, AboutLabel(), _("Show the program's version and credits"));
    return menu;
}

wxPanel* MainFrame::NewPage(wxNotebook* parent)
{
    auto* page = new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, "panel");
    page->SetSizer(new wxBoxSizer(wxVERTICAL));
    return page;
}

bool MainFrame::TransferDataToWindow()
{
    return static_cast<bool>(TransferAllToWindow(*this));
}

bool MainFrame::TransferDataFromWindow()
{
    return static_cast<bool>(TransferAllFromWindow(*this));
}

void MainFrame::SetStatus(const wxString& text)
{
    if (GetStatusBar())
        SetStatusText(text);
}

void MainFrame::DoNotify(const wxString& text, int flags, int timeoutSeconds)
{
    ComLog().LogMessage(text);
    if (Notifier && Notifier->Show(text, flags, timeoutSeconds))
        return;
    if (flags == wxICON_WARNING)
        wxLogWarning("%s", text);
}

void MainFrame::OnUpdateStatusBar(wxUpdateUIEvent& event)
{
    if (DBtype != 0)
        SetStatusText("BREVAN: SPECTRA (" + RrlDateText + ")", 1);
    else
        SetStatusText("BREVAN: Old-Style CD (" + CdDateText + ")", 1);
    // Only an edited preferences file holds a model outside the table.
    const bool knownModel = DEMtype >= 0 && DEMtype < DemKindCount;
    SetStatusText(wxString("DEM: ") + (knownModel ? DemKindCodes[DEMtype] : "?"), 2);
    event.Skip();
}

void MainFrame::OnShow(wxShowEvent& event)
{
    if (event.IsShown()) {
        TransferDataToWindow();
        UpdateFilterControls();
        Raise();
        WasShown = true;
        Refresh(true);
    }
    event.Skip();
}

void MainFrame::OnQuit(wxCommandEvent&)
{
    Close(false);
}

void MainFrame::OnClose(wxCloseEvent& event)
{
    // The running worker reports into this frame (and the grid worker uses its profile)
    // until its end event: it is asked to stop first. A close that may be refused is
    // refused; the user closes again once the run has ended. One that may not waits.
    if (ActiveWorker != WorkerMode::None) {
        {
            wxCriticalSectionLocker cancel(CancelLock);
            CancelFlag = true;
        }
        if (event.CanVeto()) {
            event.Veto();
            return;
        }
        WaitForWorkerEnd();
    }
    // What the pages show is kept: the edits since the last page change are read, and the
    // current page hands its twins over as leaving it would.
    if (WasShown)
        TransferDataFromWindow();
    if (Notebook)
        CopyTwinsLeaving(Notebook->GetSelection());
    // The notifier goes first: a failed save then becomes a warning box, shown before the
    // frame goes, instead of a notice closed at once.
    if (Notifier) {
        Notifier->Close();
        Notifier.reset();
    }
    if (!SavePreferences())
        wxLog::FlushActive();
    if (PathWindow) {
        PathWindow->Destroy();
        PathWindow = nullptr;
    }
    ComLog().LogMessage(wxString(AppIdentity::VersionLine) + "- END PROGRAM");
    event.Skip();
}
