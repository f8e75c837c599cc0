#include "mainframe/MainFrame.h"

#include "base/AppIdentity.h"
#include "widgets/AppResources.h"
#include "base/ComLog.h"
#include "workers/MainFrameIds.h"
#include "propagation/PathProfile.h"

#include <wx/utils.h>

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
    EVT_BUTTON(wxID_CANCEL,            MainFrame::OnQuit)
    EVT_CLOSE(                         MainFrame::OnClose)
    EVT_IDLE(                          MainFrame::OnIdle)
    EVT_TIMER(ID_PROGRESS_TIMER,       MainFrame::OnTimer)
    EVT_THREAD(ID_EXTRACT_THREAD,      MainFrame::OnWorkerEvent)
    EVT_THREAD(ID_GRIDPFD_THREAD,      MainFrame::OnWorkerEvent)
    EVT_THREAD(ID_DOWNLOAD_THREAD,     MainFrame::OnWorkerEvent)
    EVT_MENU(ID_MESSAGE,               MainFrame::OnMessage)
wxEND_EVENT_TABLE()

MainFrame::MainFrame() : ProgressTimer(this, ID_PROGRESS_TIMER)
{
    // No resize border and no maximise box: the frame keeps the fitted size of its pages.
    if (!Create(nullptr, wxID_ANY, AppIdentity::AppName, wxDefaultPosition, wxDefaultSize,
                wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxCLOSE_BOX | wxCLIP_CHILDREN | wxTAB_TRAVERSAL,
                "frame"))
        return;
    SetIcon(AppResources::ProgramIcon());
    SetTitle(AppIdentity::AppName);
}

MainFrame::~MainFrame()
{
    ProgressTimer.Stop();
}

void MainFrame::SetStatus(const wxString& text)
{
    if (GetStatusBar())
        SetStatusText(text);
}

void MainFrame::OnQuit(wxCommandEvent&)
{
    Close(false);
}

void MainFrame::OnClose(wxCloseEvent& event)
{
    // The running worker holds a pointer to this frame and reports into it until its end
    // event; the application-modal progress dialog keeps the user's own commands away, so
    // this can only be a request from outside the program. Cancel ends the worker first.
    if (ActiveWorker != WorkerMode::None && event.CanVeto()) {
        event.Veto();
        return;
    }
    ComLog().LogMessage(wxString(AppIdentity::VersionLine) + "- END PROGRAM");
    event.Skip();
}
