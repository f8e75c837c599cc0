// The main window's register download under a display, against a server of the test's
// own on 127.0.0.1: the progress dialog shows the bytes received, the run ends with the
// report, and Cancel in the dialog stops the transfer and leaves the chosen file as it was.
#include "mainframe/MainFrame.h"

#include "base/ComLog.h"
#include "LocalHttpServer.h"
#include "MainFrameFixture.h"
#include "TestSupport.h"
#include "workers/WorkerThread.h"

#include <gtest/gtest.h>
#include <wx/progdlg.h>
#include <wx/statusbr.h>
#include <wx/utils.h>

using TestSupport::LocalHttpServer;
using TestSupport::RegisterDownloadPath;
using TestSupport::WaitFor;
using TestSupport::ZipBody;

namespace {

// StartDownloadThread is given the address and file directly, so no chooser and no size question
// come into these tests.
class MainFrameDownload : public MainFrameFixture {
protected:
    void TearDown() override
    {
        MainFrameFixture::TearDown();
        // The frame goes first; the wait then runs while the server member is still alive.
        WorkerThread::WaitForAllToExit(10000);
    }

    TestSupport::TempDir m_folder;
    LocalHttpServer m_server;
};

} // namespace

TEST_F(MainFrameDownload, DialogShowsTheBytesAndTheRunEndsWithTheReport)
{
    const std::string body = ZipBody(200000);
    // The 100000 is where the server holds back the 200000-byte body until Release, half way.
    m_server.Serve(RegisterDownloadPath, {200, body, {}, true, 100000});
    const wxString url = m_server.Url(RegisterDownloadPath);
    const wxString target = m_folder.File("spectra_rrl-2026-03-01.zip");

    // The busy cursor is begun as the command would begin it; the run's end is expected to end it.
    wxBeginBusyCursor();
    m_frame->StartDownloadThread(url, target);
    wxGenericProgressDialog* dialog = m_frame->GetProgressDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetTitle(), "Download Progress");
    // The empty lines stand where the byte count appears once bytes arrive.
    EXPECT_EQ(dialog->GetMessage(), "Downloading...\n\n\n\n\nPlease wait or press [Cancel]\n");
    EXPECT_EQ(m_frame->GetWorkerMode(), WorkerMode::Download);
    EXPECT_EQ(m_frame->GetStatusBar()->GetStatusText(), "Downloading...");

    // The server holds the second half back until the dialog has shown the first.
    EXPECT_TRUE(WaitFor([&] {
        // 100000 of 200000 bytes is 50 percent, the gauge value expected.
        return dialog->GetMessage() == "Downloading...\n\n100000 of 200000\n\nPlease wait or press [Cancel]\n" &&
               dialog->GetValue() == 50;
    })) << dialog->GetMessage();
    // Only now does the second half of the body go out.
    m_server.Release();

    ASSERT_TRUE(WaitFor([&] { return RunEnded() && !Shown(wxLOG_Message).empty(); }));
    TestSupport::PumpEvents(30);
    EXPECT_EQ(Shown(wxLOG_Message),
              std::vector<wxString>{"ACMA file successfully downloaded to:\n" + target +
                                    "\n \nPlease unzip the file, then browse Halvorix\nto the folder containing "
                                    "Spectra RRL LICENCE.CSV file."});
    EXPECT_TRUE(m_log.Errors().empty());
    EXPECT_EQ(TestSupport::ReadBytes(target), body);
    EXPECT_FALSE(wxIsBusy());
    // The communications log is read from its file so that the logged steps can be checked.
    const wxString log = wxString::FromUTF8(TestSupport::ReadBytes(ComLog().GetFullPath()));
    EXPECT_TRUE(log.Contains("\"Download: " + url + " ==> " + target + "\""));
    EXPECT_TRUE(log.Contains("\"Downloading...\""));
    EXPECT_TRUE(log.Contains("\"Thread ends.\""));
}

TEST_F(MainFrameDownload, CancelInTheDialogLeavesTheFileAsItWas)
{
    m_server.Serve(RegisterDownloadPath, {200, ZipBody(200000), {}, true, 100000});
    const wxString target = m_folder.File("spectra_rrl.zip");
    // The target already holds other bytes, so the test can see that a cancel leaves them
    // untouched.
    TestSupport::WriteBytes(target, "previous register");

    m_frame->StartDownloadThread(m_server.Url(RegisterDownloadPath), target);
    wxGenericProgressDialog* dialog = m_frame->GetProgressDialog();
    ASSERT_NE(dialog, nullptr);
    // Cancel is clicked only once the server holds the body back, so the transfer is surely
    // midway.
    ASSERT_TRUE(m_server.WaitUntilHeld());
    ASSERT_NO_FATAL_FAILURE(ClickCancel(*dialog));

    ASSERT_TRUE(WaitFor([&] { return RunEnded() && !Shown(wxLOG_Message).empty(); }));
    TestSupport::PumpEvents(30);
    // A cancel was shown as an error.
    EXPECT_EQ(Shown(wxLOG_Message),
              std::vector<wxString>{"Download cancelled before completion: the file was not saved.\n"});
    EXPECT_TRUE(m_log.Errors().empty());
    EXPECT_EQ(TestSupport::ReadBytes(target), "previous register");
    // No partial file is left beside the target either.
    EXPECT_FALSE(TestSupport::Exists(target + ".part"));
}
