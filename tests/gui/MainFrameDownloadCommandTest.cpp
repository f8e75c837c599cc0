// The register download command under a display: the chooser opens in Downloads with a
// dated name, the size is asked of a server of the test's own on 127.0.0.1 and shown in
// whole MB, and only a confirmed download starts the worker.
#include "mainframe/MainFrame.h"

#include "base/AppClock.h"
#include "GuiTestSupport.h"
#include "LocalHttpServer.h"
#include "MainFrameFixture.h"
#include "TestSupport.h"
#include "workers/MainFrameIds.h"
#include "workers/WorkerThread.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <string>

using TestSupport::ExpectMessageBox;
using TestSupport::FileChoice;
using TestSupport::LocalHttpServer;
using TestSupport::Offer;
using TestSupport::RegisterDownloadPath;
using TestSupport::SeenBox;
using TestSupport::ScopedWorkingFolder;
using TestSupport::WaitFor;
using TestSupport::ZipBody;

namespace {

// Points the desktop's downloads folder at a folder "Downloads" in a temporary folder,
// through the user-dirs file the toolkit reads, for its lifetime.
class ScopedDownloadsFolder {
public:
    // With withEntry false the user-dirs file is written empty, so no downloads entry is found; by
    // default it holds one XDG_DOWNLOAD_DIR line naming Downloads() in quotes.
    explicit ScopedDownloadsFolder(bool withEntry = true)
    {
        // Records whether XDG_CONFIG_HOME was set and its value, so the destructor can put it back
        // or remove it.
        m_hadConfig = wxGetEnv("XDG_CONFIG_HOME", &m_previousConfig);
        // The Downloads folder is made, with any missing parents, before the user-dirs file names
        // it.
        wxFileName::Mkdir(Downloads(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        const std::string entry =
            withEntry ? "XDG_DOWNLOAD_DIR=\"" + std::string(Downloads().utf8_str()) + "\"\n" : std::string();
        TestSupport::WriteBytes(m_dir.File("user-dirs.dirs"), entry);
        // The config home is switched only after user-dirs.dirs is written, and it points at the
        // temporary folder that holds that file at its top.
        wxSetEnv("XDG_CONFIG_HOME", m_dir.Path());
    }
    ~ScopedDownloadsFolder()
    {
        // The environment is restored in the destructor body, which runs before m_dir and its
        // folder are destroyed.
        if (m_hadConfig)
            wxSetEnv("XDG_CONFIG_HOME", m_previousConfig);
        else
            wxUnsetEnv("XDG_CONFIG_HOME");
    }
    // Built from m_dir on each call, so the constructor's entry and the tests' expectations name
    // the same path.
    wxString Downloads() const { return m_dir.File("Downloads"); }

private:
    TestSupport::TempDir m_dir;
    bool m_hadConfig = false;
    wxString m_previousConfig;
};

class MainFrameDownloadCommand : public MainFrameFixture {
protected:
    void SetUp() override
    {
        MainFrameFixture::SetUp();
        // After the base fixture has made the frame, its download address is pointed at this
        // fixture's local server; a test that needs another address sets it again.
        m_frame->RrlDownloadUrl = m_server.Url(RegisterDownloadPath);
    }
    void TearDown() override
    {
        MainFrameFixture::TearDown();
        // The frame is torn down first, then a bounded wait lets any download worker exit while
        // the server and folders, members destroyed after TearDown, still exist.
        WorkerThread::WaitForAllToExit(10000);
    }

    // The HTTP methods of the requests the server received, in the order Requests() gives them, so
    // a test can check that HEAD came before GET.
    std::vector<std::string> Methods() const
    {
        std::vector<std::string> methods;
        for (const auto& request : m_server.Requests())
            methods.push_back(request.method);
        return methods;
    }

    ScopedWorkingFolder m_workingFolder;
    ScopedDownloadsFolder m_downloads;
    // The frozen clock makes the dated name offered in the chooser the same on every run.
    AppClock::FixedScope m_clock{wxDateTime(1, wxDateTime::Mar, 2026, 9, 30)};
    TestSupport::TempDir m_folder;
    LocalHttpServer m_server;
};

} // namespace

TEST_F(MainFrameDownloadCommand, ConfirmedSizeStartsTheDownloadIntoTheChosenFile)
{
    // One byte short of a MB: shown as 0 MB, the remainder dropped.
    const std::string body = ZipBody(1048575);
    m_server.Serve(RegisterDownloadPath, {200, body});
    const wxString target = m_folder.File("register.zip");
    Offer offer;
    SeenBox seen;
    m_frame->SetStatus("Done.");
    // Typed without its extension, which the chosen type adds.
    wxTEST_DIALOG(m_frame->ProcessCommand(ID_DOWNLOAD_RRL), FileChoice(m_folder.File("register"), &offer),
                  ExpectMessageBox(wxID_OK, seen));
    EXPECT_EQ(offer.title, "Select Where to Save Downloaded \"spectra_rrl.zip\"..");
    EXPECT_EQ(offer.folder, m_downloads.Downloads());
    EXPECT_EQ(offer.name, "spectra_rrl-2026-03-01.zip");
    EXPECT_EQ(offer.wildcard, "ACMA zip file (*.zip)|*.zip");
    EXPECT_EQ(seen.message, "Size of download: 0MB\n\nClick OK to continue with download.\n");
    EXPECT_EQ(seen.caption, "Please confirm");
    EXPECT_TRUE(seen.style & wxOK);
    EXPECT_TRUE(seen.style & wxCANCEL);
    EXPECT_TRUE(seen.style & wxICON_WARNING);
    EXPECT_EQ(seen.parent, m_frame);
    // The mode is already Download once the dialogs are answered, before the transfer has ended.
    EXPECT_EQ(m_frame->GetWorkerMode(), WorkerMode::Download);

    // The run is finished only when it has ended and an information message, the report, has been
    // shown.
    ASSERT_TRUE(WaitFor([&] { return RunEnded() && !Shown(wxLOG_Message).empty(); }, 30000));
    EXPECT_TRUE(m_log.Errors().empty());
    EXPECT_EQ(TestSupport::ReadBytes(target), body);
    EXPECT_FALSE(wxIsBusy());
    // HEAD asks the size and GET fetches the body, in that order: no transfer starts before the
    // size is confirmed.
    EXPECT_EQ(Methods(), (std::vector<std::string>{"HEAD", "GET"}));
    EXPECT_TRUE(ActivityLog().Contains("\"Download: " + m_frame->RrlDownloadUrl + " ==> " + target + "\""));
}

TEST_F(MainFrameDownloadCommand, SizeIsShownInWholeMegabytes)
{
    // 3 * 1048576 + 1048575 is 4194303 bytes; divided by 1048576 that is 3 with 1048575 left over,
    // so the message says 3MB, not 4.
    m_server.Serve(RegisterDownloadPath, {200, ZipBody(3 * 1048576 + 1048575)});
    SeenBox seen;
    wxTEST_DIALOG(m_frame->ProcessCommand(ID_DOWNLOAD_RRL), FileChoice(m_folder.File("r.zip")),
                  ExpectMessageBox(wxID_CANCEL, seen));
    EXPECT_EQ(seen.message, "Size of download: 3MB\n\nClick OK to continue with download.\n");
    // Cancel at the size question starts nothing.
    EXPECT_TRUE(RunEnded());
    EXPECT_EQ(m_frame->GetProgressDialog(), nullptr);
    // Only the size question reached the server: no GET follows a Cancel.
    EXPECT_EQ(Methods(), std::vector<std::string>{"HEAD"});
    EXPECT_FALSE(TestSupport::Exists(m_folder.File("r.zip")));
    EXPECT_FALSE(wxIsBusy());
}

TEST_F(MainFrameDownloadCommand, CancelInTheChooserMakesNoRequest)
{
    m_server.Serve(RegisterDownloadPath, {200, ZipBody(1000)});
    // The chooser is answered before any size question, so Cancel there leaves the server with no
    // request at all and nothing logged.
    wxTEST_DIALOG(m_frame->ProcessCommand(ID_DOWNLOAD_RRL), FileChoice(wxString(), nullptr, wxID_CANCEL));
    EXPECT_TRUE(m_server.Requests().empty());
    EXPECT_TRUE(RunEnded());
    EXPECT_TRUE(m_log.Messages().empty());
}

TEST_F(MainFrameDownloadCommand, AFailedSizeQueryIsReported)
{
    // UnusedPort gives a port with nothing listening on it, so the connection is refused.
    const wxString refused = wxString::Format("http://127.0.0.1:%d/rrl-updates/spectra_rrl.zip",
                                              LocalHttpServer::UnusedPort());
    const struct {
        const char* name;
        LocalHttpServer::Reply reply;
        bool refusedUrl;
        // Part of libcurl's text, in the message after the address ("" when there is none).
        const char* libraryText;
    } cases[] = {
        {"nobody listening", {}, true, "Couldn't connect to server"},
        {"error page", {404, "<html>Not found</html>"}, false, "The requested URL returned error: 404"},
        // No length known: no transfer error, but no size either.
        {"no length", {200, ZipBody(1000), {}, false}, false, ""},
        {"empty file", {200, ""}, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is cleared so that each case counts only its own error.
        m_log.Clear();
        m_server.Serve(RegisterDownloadPath, c.reply);
        // Each case sets the address again, since the refused case replaces the server's address.
        m_frame->RrlDownloadUrl = c.refusedUrl ? refused : wxString(m_server.Url(RegisterDownloadPath));
        wxTEST_DIALOG(m_frame->ProcessCommand(ID_DOWNLOAD_RRL), FileChoice(m_folder.File("r.zip")));
        // One message: the cause, raised apart, went under the box's Details.
        const std::vector<wxString> errors = m_log.Errors();
        // ASSERT rather than EXPECT, so errors[0] is never read from an empty list.
        ASSERT_EQ(errors.size(), 1u) << m_log.AllText();
        const wxString head = "Network Error checking file size:\n" + m_frame->RrlDownloadUrl;
        // With no library text the whole message is just the head, with no blank line after it.
        if (std::string(c.libraryText).empty()) {
            EXPECT_EQ(errors[0], head);
        } else {
            EXPECT_TRUE(errors[0].StartsWith(head + "\n\n")) << errors[0];
            EXPECT_TRUE(errors[0].Contains(c.libraryText)) << errors[0];
        }
        EXPECT_TRUE(ActivityLog().Contains("Network Error checking file size:"));
        EXPECT_TRUE(RunEnded());
        EXPECT_FALSE(wxIsBusy());
    }
}

TEST_F(MainFrameDownloadCommand, WithoutADownloadsFolderTheChooserOpensInDocuments)
{
    TestSupport::ScopedDocumentsFolder documents;
    EXPECT_EQ(MainFrame::DownloadsFolder(), documents.Documents());
}
