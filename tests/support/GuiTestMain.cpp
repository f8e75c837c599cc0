// Entry point of the GUI suite: a toolkit application is created on the (virtual)
// display and the tests run inside an active event loop, so modal dialogs, timers,
// idle handlers and thread events behave as in the program.
#include "base/Platform.h"
#include "TestSupport.h"
#include "workers/WorkerThread.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/log.h>

namespace {

class GuiTestApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    wxApp::SetInstance(new GuiTestApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
        fprintf(stderr, "Cannot start the toolkit (no display?)\n");
        return 2;
    }
    // Messages no test captures go to stderr, never to a message box that would block.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    int result = 0;
    {
        TestSupport::TempDir dataFolder;
        Platform::SetUserDataFolder(dataFolder.Path() + "/Halvorix");
        wxEventLoop loop;
        wxEventLoopActivator activate(&loop);
        result = RUN_ALL_TESTS();
    }
    // Detached workers started by a test may still be unwinding.
    WorkerThread::WaitForAllToExit(5000);
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
