#include "app/MainApp.h"

#include "app/EventFailure.h"
#include "widgets/AboutDialog.h"
#include "base/AppIdentity.h"
#include "base/ComLog.h"
#include "widgets/BusyCursor.h"
#include "widgets/HelpController.h"
#include "mainframe/MainFrame.h"
#include "app/MyAppTraits.h"
#include "base/Platform.h"
#include "workers/WorkerThread.h"

#include <wx/convauto.h>
#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/fs_arc.h>
#include <wx/image.h>
#include <wx/log.h>

const wxString MainApp::BusyCursorFile = "c:\\windows\\cursors\\aero_busy.ani";

// The busy cursor is made in OnInit: no cursor can be made before the toolkit is up.
MainApp::MainApp() = default;

MainApp::~MainApp()
{
    delete HelpControl;
}

MainApp* MainApp::Get()
{
    return dynamic_cast<MainApp*>(wxApp::GetInstance());
}

HelpController* MainApp::Help()
{
    MainApp* app = Get();
    return app ? app->HelpControl : nullptr;
}

wxAppTraits* MainApp::CreateTraits()
{
    return new MyAppTraits;
}

wxCursor MainApp::LoadBusyCursor(const wxString& file)
{
    if (wxFileName::FileExists(file)) {
        // A file that does not load falls back quietly, as a missing one does.
        wxLogNull quiet;
        wxCursor cursor(file, wxBITMAP_TYPE_ANI, 0, 0);
        if (cursor.IsOk())
            return cursor;
    }
    return wxCursor(wxCURSOR_WAIT);
}

bool MainApp::OnInit()
{
    wxConvAuto::SetFallbackEncoding(wxFONTENCODING_SYSTEM);
    wxInitAllImageHandlers();

    SetVendorName(AppIdentity::VendorName);
    SetVendorDisplayName(AppIdentity::VendorName);
    SetAppName(AppIdentity::AppName);
    SetAppDisplayName(AppIdentity::AppName);

    ProgramFolder = Platform::GetProgramFolder();

    {
        ComLog log;
        log.LogMessage(wxString(AppIdentity::VersionLine) + "- START PROGRAM");
        log.PruneLog();
    }

    wxFileSystem::AddHandler(new wxArchiveFSHandler);

    HelpControl = new HelpController;
    HelpControl->Initialize(ProgramFolder + wxFileName::GetPathSeparator() + AppIdentity::AppName);

    auto* frame = new MainFrame;
    frame->SetHelpController(HelpControl);
    SetTopWindow(frame);

    AppBusyCursor = LoadBusyCursor(BusyCursorFile);
    BusyCursor::Install(&AppBusyCursor);

    // Messages raised so far (a register file missing at start-up) are shown now, before
    // the splash screen.
    wxLog::FlushActive();

    AboutDialog splash(frame, AboutInfo::FromIdentity());
    splash.SetSplash(true);
    splash.ShowModal();
    frame->Show(true);
    return true;
}

bool MainApp::OnExceptionInMainLoop()
{
    EventFailure::Report(std::current_exception());
    return true;
}

bool MainApp::ProcessIdle()
{
    try {
        return wxApp::ProcessIdle();
    } catch (...) {
        EventFailure::Report(std::current_exception());
        // No more idle time asked for: the next event brings it, not a loop of refusals.
        return false;
    }
}

int MainApp::OnExit()
{
    BusyCursor::Install(nullptr);
    if (HelpControl) {
        HelpControl->Quit();
        delete HelpControl;
        HelpControl = nullptr;
    }
    // A worker that has just ended may still be unwinding on its own thread.
    WorkerThread::WaitForAllToExit(5000);
    return wxApp::OnExit();
}
