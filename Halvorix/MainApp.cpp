/*
 * Starts the application by naming it, writing a start line and pruning the activity log, then
 * showing a bare top-level frame; on exit it logs an end line before the toolkit's own shut-down.
 */
#include "MainApp.h"

#include "AppIdentity.h"
#include "ComLog.h"

#include <wx/frame.h>

bool MainApp::OnInit()
{
    SetVendorName(AppIdentity::VendorName);
    SetAppName(AppIdentity::AppName);
    ComLog log;
    log.LogMessage(wxString(AppIdentity::VersionLine) + "- START PROGRAM");
    log.PruneLog();
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, AppIdentity::AppName, wxDefaultPosition, wxDefaultSize,
                                 wxDEFAULT_FRAME_STYLE, "frame");
    SetTopWindow(frame);
    frame->Show();
    return true;
}

int MainApp::OnExit()
{
    ComLog().LogMessage(wxString(AppIdentity::VersionLine) + "- END PROGRAM");
    return wxApp::OnExit();
}
