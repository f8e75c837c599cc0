// The application object: start-up (names, activity log, help, main window, busy cursor,
// splash screen), the busy cursor (lent to the windows through BusyCursor) and the help
// controller, and shut-down. The command line is ignored. Library code reaches it only
// through MainApp::Get(), which is null in the test programs, never through wxGetApp();
// the program's identity strings are in AppIdentity.h.
// Thread safety: main thread only.
#pragma once

#include <wx/app.h>
#include <wx/cursor.h>
#include <wx/string.h>

class HelpController;

class MainApp : public wxApp {
public:
    MainApp();
    ~MainApp() override;

    bool OnInit() override;
    int OnExit() override;
    // What left an event handler is reported (EventFailure) and the program goes on.
    bool OnExceptionInMainLoop() override;
    // The same for the handlers of idle time (update-UI handlers, events queued to run
    // later), which the toolkit runs without a guard of its own: a refusal of memory there
    // ended the program.
    bool ProcessIdle() override;

    // The running application object; null when the program is not this application.
    static MainApp* Get();
    // The help controller; null before start-up, after shut-down and without the
    // application object.
    static HelpController* Help();

    const wxString& GetProgramFolder() const { return ProgramFolder; }

    // The busy cursor file when it exists and loads, else the stock wait cursor; never
    // raises a message.
    static wxCursor LoadBusyCursor(const wxString& file);
    // Where the busy cursor is looked for (a Windows system cursor).
    static const wxString BusyCursorFile;

protected:
    wxAppTraits* CreateTraits() override;

private:
    wxString ProgramFolder;
    wxCursor AppBusyCursor;
    HelpController* HelpControl = nullptr;
};

wxDECLARE_APP(MainApp);
