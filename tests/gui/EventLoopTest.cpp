// The GUI suite's own footing: windows, timers and queued thread events work under the
// virtual display, so later window tests can rely on WaitFor.
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/thread.h>
#include <wx/timer.h>

#include <thread>

TEST(EventLoop, TimerAndQueuedThreadEventArriveWhileWaiting)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "test");
    frame->Show();

    bool fired = false;
    wxTimer timer(frame);
    frame->Bind(wxEVT_TIMER, [&](wxTimerEvent&) { fired = true; });
    timer.StartOnce(20);

    int received = 0;
    frame->Bind(wxEVT_THREAD, [&](wxThreadEvent& event) { received = event.GetInt(); });
    std::thread worker([frame] {
        wxThreadEvent event(wxEVT_THREAD, wxID_ANY);
        event.SetInt(-1);
        wxQueueEvent(frame, event.Clone());
    });
    worker.join();

    EXPECT_TRUE(TestSupport::WaitFor([&] { return fired && received == -1; }));
    frame->Destroy();
    TestSupport::PumpEvents(10);
}
