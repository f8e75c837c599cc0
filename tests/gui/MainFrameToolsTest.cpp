// The update check, the regulator's page and the emission decoder under a display, with
// the frame's addresses pointed at a server of the test's own on 127.0.0.1 and a browser
// stand-in that records what it was asked to open.
#include "mainframe/MainFrame.h"

#include "assignments/EmissionDialog.h"
#include "base/AppIdentity.h"
#include "GuiTestSupport.h"
#include "LocalHttpServer.h"
#include "MainFrameFixture.h"
#include "TestSupport.h"
#include "widgets/BrowserLauncher.h"
#include "workers/MainFrameIds.h"

#include <gtest/gtest.h>
#include <wx/statusbr.h>

#include <memory>
#include <string>

using TestSupport::ExpectDialog;
using TestSupport::ExpectMessageBox;
using TestSupport::LocalHttpServer;
using TestSupport::SeenBox;

namespace {

const std::string VersionsPath = "/soft/versions.txt";

// What the browser stand-in was asked; owned by the test.
struct BrowserRecord {
    // Every address passed to Open, in call order; tests compare the whole vector, which checks
    // both the address and how many times it was opened.
    std::vector<wxString> opened;
    // When set, Open still records the address but returns false, so the frame takes its failure
    // path.
    bool fails = false;
};

class RecordingBrowser : public BrowserLauncher {
public:
    // Only a reference is kept, so the record must outlive this launcher.
    explicit RecordingBrowser(BrowserRecord& record) : m_record(record) {}
    bool Open(const wxString& address) override
    {
        // Recorded before answering, so a failed open still shows which address was tried.
        m_record.opened.push_back(address);
        return !m_record.fails;
    }

private:
    BrowserRecord& m_record;
};

class MainFrameTools : public MainFrameFixture {
protected:
    void SetUp() override
    {
        // Runs first because the lines after it dereference m_frame.
        MainFrameFixture::SetUp();
        // Swaps in the recorder so no real browser starts; the frame owns it through the
        // unique_ptr.
        m_frame->Browser = std::make_unique<RecordingBrowser>(m_browser);
        // The update check then fetches from the local server, whose reply ServeVersion sets.
        m_frame->VersionListUrl = m_server.Url(VersionsPath);
        m_frame->ProductPageUrl = "https://products.example/halvorix/";
    }

    void ServeVersion(const std::string& version)
    {
        // Two CRLF-ended lines of name and version, with another program's entry first, so the
        // check must find the program's own line by name and not take the first one;
        // ServeVersion("3.0") serves "Other,9.9\r\nHalvorix,3.0\r\n".
        m_server.Serve(VersionsPath, {200, "Other,9.9\r\nHalvorix," + version + "\r\n"});
    }

    BrowserRecord m_browser;
    LocalHttpServer m_server;
};

} // namespace

TEST_F(MainFrameTools, UpdateCheckWithoutANewerVersion)
{
    // "2.10" and "2.70" both count as not newer, so the comparison cannot treat the part after the
    // dot as a whole number above 7; unreadable or empty versions give the other message.
    const struct {
        const char* online;
        const char* shown;
    } cases[] = {
        {"2.7", "Halvorix is up to date."},
        {"2.70", "Halvorix is up to date."},
        {"2.5", "Halvorix is up to date."},
        {"2.10", "Halvorix is up to date."},
        {"abc", "No updates found."},
        {"", "No updates found."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.online);
        // Cleared on each pass so Shown holds only this case's message.
        m_log.Clear();
        ServeVersion(c.online);
        // Set beforehand so the check proves the command clears the status bar.
        m_frame->SetStatus("Done.");
        // Any question box fails the test.
        TestSupport::ExpectNoDialog([&] { m_frame->ProcessCommand(ID_CHECK_UPDATE); });
        EXPECT_EQ(Shown(wxLOG_Message), std::vector<wxString>{c.shown});
        EXPECT_TRUE(m_log.Errors().empty());
        EXPECT_TRUE(m_browser.opened.empty());
        EXPECT_EQ(Status(), "");
    }
    // Information only: none of it reaches the activity log.
    EXPECT_FALSE(ActivityLog().Contains("up to date"));
    EXPECT_FALSE(ActivityLog().Contains("No updates found."));
}

TEST_F(MainFrameTools, ANewerVersionAsksWhetherToGoOnline)
{
    ServeVersion("3.0");
    SeenBox seen;
    // The helper answers the box with Yes and copies its caption, message, style and parent into
    // seen.
    wxTEST_DIALOG(m_frame->ProcessCommand(ID_CHECK_UPDATE), ExpectMessageBox(wxID_YES, seen));
    EXPECT_EQ(seen.caption, "Update Available");
    EXPECT_EQ(seen.message, "A newer version of Halvorix (3.0) is available.\n\nDo you want to go online to "
                            "download it?\n");
    EXPECT_TRUE(seen.style & wxYES_NO);
    EXPECT_EQ(seen.parent, m_frame);
    // Yes opens the product page exactly once.
    EXPECT_EQ(m_browser.opened, std::vector<wxString>{"https://products.example/halvorix/"});
    EXPECT_TRUE(Shown(wxLOG_Message).empty());

    // No: nothing opened, nothing logged.
    m_browser.opened.clear();
    // A snapshot, so the No answer can be shown to add nothing to the activity log.
    const wxString logBefore = ActivityLog();
    wxTEST_DIALOG(m_frame->ProcessCommand(ID_CHECK_UPDATE), ExpectMessageBox(wxID_NO, seen));
    EXPECT_TRUE(m_browser.opened.empty());
    EXPECT_EQ(ActivityLog(), logBefore);
    EXPECT_TRUE(m_log.Messages().empty());
}

TEST_F(MainFrameTools, ABrowserThatFailsAfterYesIsReportedOnce)
{
    ServeVersion("3.0");
    m_browser.fails = true;
    SeenBox seen;
    wxTEST_DIALOG(m_frame->ProcessCommand(ID_CHECK_UPDATE), ExpectMessageBox(wxID_YES, seen));
    // One entry only: after the failure the open is not tried again.
    EXPECT_EQ(m_browser.opened, std::vector<wxString>{"https://products.example/halvorix/"});
    // Only logged, the Yes went unanswered.
    EXPECT_EQ(m_log.Errors(), std::vector<wxString>{"Failed to open browser: https://products.example/halvorix/"});
    EXPECT_TRUE(ActivityLog().Contains("\"Failed to open browser: https://products.example/halvorix/\""));
}

TEST_F(MainFrameTools, AListWithoutTheProgramMeansNoUpdatesFound)
{
    // The list lacks the program's own line, which counts as nothing found and not as an error.
    m_server.Serve(VersionsPath, {200, "Other,9.9\r\n"});
    TestSupport::ExpectNoDialog([&] { m_frame->ProcessCommand(ID_CHECK_UPDATE); });
    EXPECT_EQ(Shown(wxLOG_Message), std::vector<wxString>{"No updates found."});
    EXPECT_TRUE(m_log.Errors().empty());
}

TEST_F(MainFrameTools, ACheckThatCouldNotFetchTheListSaysItFailedAndWhy)
{
    // Each showed "No updates found." with the transfer errors beside it: a failure
    // reported as a result.
    TestSupport::ScopedTransferLimits limits({5, 100000, 1});
    // A port nothing listens on, so the fetch gets a refused connection.
    const wxString refused = wxString::Format("http://127.0.0.1:%d/soft/versions.txt", LocalHttpServer::UnusedPort());
    const struct {
        const char* name;
        LocalHttpServer::Reply reply;
        bool listening;
        const char* why;
    } cases[] = {
        {"error page", {404, "<html>Not found</html>"}, true, "The requested URL returned error: 404"},
        {"stalled", {200, std::string(5000, 'x'), {}, true, 10}, true, "Operation too slow"},
        {"nobody listening", {}, false, "Failed to connect to 127.0.0.1 port"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_log.Clear();
        if (c.listening)
            m_server.Serve(VersionsPath, c.reply);
        // Only the listening cases use the server; the last points the frame at the refused port.
        m_frame->VersionListUrl = c.listening ? wxString(m_server.Url(VersionsPath)) : refused;
        TestSupport::ExpectNoDialog([&] { m_frame->ProcessCommand(ID_CHECK_UPDATE); });
        EXPECT_TRUE(Shown(wxLOG_Message).empty());
        const std::vector<wxString> errors = m_log.Errors();
        // Fatal so that errors[0] below exists; AllText shows what was logged instead.
        ASSERT_EQ(errors.size(), 1u) << m_log.AllText();
        const wxString head = "The update check failed: the list of versions could not be fetched.\n\n";
        EXPECT_TRUE(errors[0].StartsWith(head + c.why)) << errors[0];
        EXPECT_TRUE(errors[0].EndsWith("\n\nURL:\n" + m_frame->VersionListUrl)) << errors[0];
        EXPECT_TRUE(ActivityLog().Contains("The update check failed"));
    }
    // None of the failed fetches opens anything.
    EXPECT_TRUE(m_browser.opened.empty());
}

TEST_F(MainFrameTools, TheRegulatorsPageOpensInTheBrowser)
{
    const wxString address = AppIdentity::RrlLicenceDataUrl;
    EXPECT_TRUE(address.StartsWith("https://"));
    EXPECT_TRUE(address.EndsWith("acma.gov.au/radiocomms-licence-data"));
    // A new frame starts with the shared constant; the next line redirects it so the test opens no
    // real site.
    EXPECT_EQ(m_frame->RrlLicenceDataUrl, address);

    m_frame->RrlLicenceDataUrl = "https://regulator.example/radiocomms-licence-data";
    // Set first to show the command clears the status.
    m_frame->SetStatus("Done.");
    m_frame->ProcessCommand(ID_BROWSE_RRL_SITE);
    EXPECT_EQ(m_browser.opened, std::vector<wxString>{"https://regulator.example/radiocomms-licence-data"});
    EXPECT_TRUE(m_log.Messages().empty());
    EXPECT_EQ(Status(), "");

    m_browser.fails = true;
    // The failing open's error names the page, not its address.
    m_frame->ProcessCommand(ID_BROWSE_RRL_SITE);
    EXPECT_EQ(m_log.Errors(), std::vector<wxString>{"Failed to open ACMA RRL Download page in default browser."});
    EXPECT_TRUE(ActivityLog().Contains("\"Failed to open ACMA RRL Download page in default browser.\""));
}

TEST_F(MainFrameTools, TheFramesAddressesStartAsTheProgramsOwn)
{
    // The addresses themselves: a frame that starts with another one (or an empty one)
    // sends the user, the download or the update check elsewhere.
    auto* frame = new MainFrame;
    EXPECT_EQ(frame->ProductPageUrl, "https://www.tesmora.example/halvorix/");
    EXPECT_EQ(frame->RrlLicenceDataUrl, "https://www.acma.gov.au/radiocomms-licence-data");
    EXPECT_EQ(frame->RrlDownloadUrl, "https://web.acma.gov.au/rrl-updates/spectra_rrl.zip");
    EXPECT_EQ(frame->VersionListUrl, "https://www.tesmora.example/soft/versions.txt");
    EXPECT_NE(frame->Browser, nullptr);
    // Destroy is the toolkit's way to end a top-level window.
    frame->Destroy();
}

TEST_F(MainFrameTools, EmissionDecoderAsksForItsOwnHelpTopic)
{
    TestSupport::RecordingHelpController help;
    // Cleared again at the end, because help is a local that dies with the test.
    m_frame->SetHelpController(&help);
    int topicWhileOpen = 0;
    wxString title;
    wxWindow* parent = nullptr;
    // The callback runs while the dialog is modal, so HelpTopic is read while the decoder is open.
    wxTEST_DIALOG(m_frame->ProcessCommand(ID_EMISSION), ExpectDialog<EmissionDialog>([&](EmissionDialog& dialog) {
                      topicWhileOpen = m_frame->HelpTopic;
                      title = dialog.GetTitle();
                      parent = dialog.GetParent();
                      // F1 as the keyboard delivers it to the dialog.
                      wxKeyEvent key(wxEVT_CHAR_HOOK);
                      key.m_keyCode = WXK_F1;
                      key.SetEventObject(&dialog);
                      dialog.GetEventHandler()->ProcessEvent(key);
                      // Lets queued handling of the key run before Cancel closes the dialog.
                      TestSupport::PumpEvents(30);
                      return wxID_CANCEL;
                  }));
    // The topic is set only while the dialog is open: help is asked for it once, and the frame
    // goes back to -1 once the dialog closes.
    EXPECT_EQ(topicWhileOpen, 12);
    EXPECT_EQ(help.Sections, std::vector<int>{12});
    EXPECT_EQ(m_frame->HelpTopic, -1);
    EXPECT_EQ(title, "Decipher ITUR Emission Code");
    EXPECT_EQ(parent, m_frame);
    m_frame->SetHelpController(nullptr);
}
