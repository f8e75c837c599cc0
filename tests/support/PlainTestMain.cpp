// Entry point of the GUI-free suite: the toolkit's base library is initialised, and the
// per-user data folder points at a temporary folder so no test touches the user's files.
#include "base/Platform.h"
#include "TestSupport.h"
#include "workers/WorkerThread.h"

#include <gtest/gtest.h>
#include <wx/init.h>
#include <wx/log.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    wxInitializer initializer;
    if (!initializer.IsOk())
        return 2;
    // Messages a test does not capture are written to stderr rather than lost.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    TestSupport::TempDir dataFolder;
    Platform::SetUserDataFolder(dataFolder.Path() + "/Halvorix");
    const int result = RUN_ALL_TESTS();
    // Detached workers started by a test may still be unwinding.
    WorkerThread::WaitForAllToExit(5000);
    return result;
}
