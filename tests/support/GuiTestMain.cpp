// Entry point of the GUI suite: a toolkit application is created on the (virtual)
// display and the tests run inside an active event loop, so modal dialogs, timers,
// idle handlers and thread events behave as in the program.
#include "base/Platform.h"
#include "TestSupport.h"
#include "workers/WorkerThread.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/filefn.h>
#include <wx/log.h>

namespace {

class GuiTestApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

// The file choosers move the working folder into a test's temporary folder, which is gone
// when the test ends; every test starts in the folder the suite started in.
class WorkingFolderRestorer : public testing::EmptyTestEventListener {
public:
    void OnTestEnd(const testing::TestInfo&) override { wxSetWorkingDirectory(m_folder); }

private:
    const wxString m_folder = wxGetCwd();
};

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new WorkingFolderRestorer);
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
