// What library code may ask of the application object, in a program that is not the
// application (the test programs), and the busy cursor's quiet fallback.
#include "app/MainApp.h"

#include "TestSupport.h"
#include "widgets/BusyCursor.h"

#include <gtest/gtest.h>

// A test program has no application object, so Get and Help return nullptr. BusyCursor still hands
// out a cursor that IsOk.
TEST(MainApp, WithoutTheApplicationObjectServicesFallBack)
{
    EXPECT_EQ(MainApp::Get(), nullptr);
    EXPECT_EQ(MainApp::Help(), nullptr);
    ASSERT_NE(BusyCursor::Get(), nullptr);
    EXPECT_TRUE(BusyCursor::Get()->IsOk());
}

TEST(MainApp, TheInstalledBusyCursorIsTheOneTheWindowsShow)
{
    const wxCursor own(wxCURSOR_ARROWWAIT);
    const wxCursor broken;
    // The cases share one installed cursor and run in order. The last one installs nullptr, which
    // removes it.
    const struct {
        const char* name;
        const wxCursor* installed;
        const wxCursor* shown;
    } cases[] = {
        {"installed", &own, &own},
        {"a cursor that did not load", &broken, wxHOURGLASS_CURSOR},
        {"removed again", nullptr, wxHOURGLASS_CURSOR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BusyCursor::Install(c.installed);
        // A cursor that did not load, or none at all, makes Get fall back to the stock hourglass
        // cursor.
        EXPECT_EQ(BusyCursor::Get(), c.shown);
    }
}

TEST(MainApp, BusyCursorFallsBackToTheStockCursorWithoutAMessage)
{
    TestSupport::TempDir dir;
    // A short file that is not a usable cursor.
    TestSupport::WriteBytes(dir.File("broken.ani"), "RIFF\x04\x00\x00\x00" "ACON");
    struct Case {
        const char* name;
        wxString file;
    };
    const Case cases[] = {
        {"the Windows cursor file is missing here", MainApp::BusyCursorFile},
        {"a file that is no cursor", dir.File("broken.ani")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::CapturingLog log;
        const wxCursor cursor = MainApp::LoadBusyCursor(c.file);
        EXPECT_TRUE(cursor.IsOk());
        // Flushes queued log records into the capture, so that an empty result really means no
        // message was logged.
        wxLog::FlushActive();
        EXPECT_TRUE(log.Messages().empty());
    }
}
