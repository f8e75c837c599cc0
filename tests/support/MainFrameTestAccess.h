// What the GUI tests set on the main window beside its inputs: how often the progress
// dialog is refreshed and how many threads the register search runs on. Main thread only,
// before the run it concerns starts.
#pragma once

#include "mainframe/MainFrame.h"

struct MainFrameTestAccess {
    // The refresh interval of the progress dialog (200 ms in the program).
    static void SetProgressInterval(MainFrame& frame, int milliseconds) { frame.ProgressIntervalMs = milliseconds; }
    // The register search's thread count: 0 (the program's) runs one per processor.
    static void SetSearchThreads(MainFrame& frame, int threads) { frame.SearchThreads = threads; }
};
