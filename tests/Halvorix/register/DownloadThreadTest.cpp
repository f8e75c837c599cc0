// The register download worker on a real detached thread, fetching from a server of the
// test's own on 127.0.0.1: its progress, its three kinds of final report, a cancel with
// and without a known size, and the chosen file replaced only by a whole zip.
#include "register/DownloadThread.h"

#include "base/ComLog.h"
#include "FakeWorkerHost.h"
#include "LocalHttpServer.h"
#include "workers/MainFrameIds.h"
#include "TestSupport.h"
#include "workers/WorkerThread.h"

#include <gtest/gtest.h>
#include <wx/tokenzr.h>

using TestSupport::FakeWorkerHost;
using TestSupport::LocalHttpServer;

namespace {

const std::string RegisterPath = "/rrl-updates/spectra_rrl.zip";

std::string ZipBody(size_t size)
{
    std::string body("PK\x03\x04", 4);
    for (size_t i = body.size(); i < size; ++i)
        body += char('0' + i % 10);
    return body;
}

wxString SuccessReport(const wxString& file)
{
    return "ACMA file successfully downloaded to:\n" + file +
           "\n \nPlease unzip the file, then browse Halvorix\nto the folder containing Spectra RRL LICENCE.CSV file.";
}

// Runs a download of url into file on its own thread until its end event.
void RunDownload(FakeWorkerHost& host, const wxString& url, const wxString& file)
{
    auto* thread = new DownloadThread(&host);
    thread->Url = url;
    thread->TargetFile = file;
    ASSERT_EQ(thread->Create(), wxTHREAD_NO_ERROR);
    ASSERT_EQ(thread->Run(), wxTHREAD_NO_ERROR);
}

// Waits for the end event and for the thread to be gone, so the host may go; end: how the
// worker says its run ended.
void WaitForTheEnd(const FakeWorkerHost& host, RunEnd end)
{
    ASSERT_TRUE(host.WaitForEnd());
    ASSERT_TRUE(WorkerThread::WaitForAllToExit(10000));
    const auto events = host.EndEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].id, ID_DOWNLOAD_THREAD);
    EXPECT_TRUE(events[0].reportGiven);
    EXPECT_EQ(events[0].end, end);
    // The report is handed over before the end event, and nothing after it.
    EXPECT_EQ(events[0].messagesBefore, host.Messages().size());
    EXPECT_EQ(host.Messages().back().percent, 100);
}

wxString ActivityLog()
{
    return wxString::FromUTF8(TestSupport::ReadBytes(ComLog().GetFullPath()));
}

} // namespace

TEST(DownloadThread, SuccessReportsBytesAndReplacesTheFile)
{
    const std::string body = ZipBody(300000);
    LocalHttpServer server;
    server.Serve(RegisterPath, {200, body});
    TestSupport::TempDir folder;
    const wxString target = folder.File("spectra_rrl-2026-03-01.zip");
    TestSupport::WriteBytes(target, "previous register");

    FakeWorkerHost host;
    RunDownload(host, server.Url(RegisterPath), target);
    WaitForTheEnd(host, RunEnd::Completed);

    EXPECT_EQ(host.FinalReport(), SuccessReport(target));
    EXPECT_EQ(TestSupport::ReadBytes(target), body);
    EXPECT_EQ(TestSupport::FileNamesIn(folder.Path()), std::vector<wxString>{"spectra_rrl-2026-03-01.zip"});

    const auto messages = host.Messages();
    ASSERT_GE(messages.size(), 2u);
    long long lastReceived = 0;
    for (size_t i = 0; i + 1 < messages.size(); ++i) {
        SCOPED_TRACE(messages[i].text);
        long long received = -1;
        ASSERT_TRUE(messages[i].text.StartsWith("\n") && messages[i].text.EndsWith(" of 300000\n"));
        ASSERT_TRUE(messages[i].text.Mid(1).BeforeFirst(' ').ToLongLong(&received));
        EXPECT_GE(received, lastReceived);
        lastReceived = received;
        EXPECT_GE(messages[i].percent, 1);
        EXPECT_LE(messages[i].percent, 99);
    }
    // All received gives 99: 100 comes only with the final report.
    EXPECT_EQ(messages[messages.size() - 2].text, "\n300000 of 300000\n");
    EXPECT_EQ(messages[messages.size() - 2].percent, 99);

    const wxString log = ActivityLog();
    EXPECT_TRUE(log.Contains("\"Start Download\""));
    EXPECT_TRUE(log.Contains("\"DownloadThread Ends: ACMA file successfully downloaded to:\\n" + target));
}

TEST(DownloadThread, FailureReportsTheErrorsAndLeavesTheFileAsItWas)
{
    struct Case {
        const char* name;
        LocalHttpServer::Reply reply;
        // The start of the library's line after "Errors during Download" and the empty
        // line ("" when none), and the line after it.
        wxString libraryLineStart;
        wxString lastLine;
    };
    TestSupport::ScopedTransferLimits limits({5, 100000, 1});
    LocalHttpServer server;
    const wxString url = server.Url(RegisterPath);
    const wxString networkError = "Network Error downloading file: " + url;
    const Case cases[] = {
        // An error page was saved under the chosen name and reported as downloaded.
        {"404", {404, "<html>Not found</html>"}, "The requested URL returned error: 404", networkError},
        {"500", {500, "<html>Busy</html>"}, "The requested URL returned error: 500", networkError},
        {"not a zip", {200, "<html>Please log in</html>"}, "", "Error - Downloaded data is not a zip file: " + url},
        {"stalled server", {200, ZipBody(300000), {}, true, 1000}, "Operation too slow.", networkError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.Serve(RegisterPath, c.reply);
        TestSupport::TempDir folder;
        const wxString target = folder.File("spectra_rrl.zip");
        TestSupport::WriteBytes(target, "previous register");

        FakeWorkerHost host;
        RunDownload(host, url, target);
        WaitForTheEnd(host, RunEnd::Failed);

        const wxString report = host.FinalReport();
        const wxString summary = "Errors during Download\n\n";
        ASSERT_TRUE(report.StartsWith(summary)) << report;
        const wxArrayString lines = wxStringTokenize(report.Mid(summary.length()), "\n", wxTOKEN_RET_EMPTY_ALL);
        ASSERT_EQ(lines.size(), c.libraryLineStart.empty() ? 1u : 2u) << report;
        if (!c.libraryLineStart.empty()) {
            EXPECT_TRUE(lines[0].StartsWith(c.libraryLineStart)) << lines[0];
        }
        EXPECT_EQ(lines.Last(), c.lastLine);
        EXPECT_EQ(TestSupport::ReadBytes(target), "previous register");
        EXPECT_EQ(TestSupport::FileNamesIn(folder.Path()), std::vector<wxString>{"spectra_rrl.zip"});
    }
}

TEST(DownloadThread, MissingInputsAndUnwritableFolder)
{
    struct Case {
        const char* name;
        bool withUrl;
        wxString file;
        wxString report;
    };
    LocalHttpServer server;
    server.Serve(RegisterPath, {200, ZipBody(1000)});
    TestSupport::TempDir folder;
    const wxString missing = folder.File("gone/spectra_rrl.zip");
    const Case cases[] = {
        {"no address", false, folder.File("a.zip"), "Errors during Download\n\nError - empty file name?"},
        {"no file", true, "", "Errors during Download\n\nError - empty file name?"},
        {"folder missing", true, missing,
         "Errors during Download\n\nError Writing to File: " + missing + " Folder " + folder.File("gone") +
             ": No such file or directory. No file was written."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeWorkerHost host;
        RunDownload(host, c.withUrl ? wxString(server.Url(RegisterPath)) : wxString(), c.file);
        WaitForTheEnd(host, RunEnd::Failed);
        EXPECT_EQ(host.FinalReport(), c.report);
        EXPECT_TRUE(TestSupport::FileNamesIn(folder.Path()).empty());
    }
    // Nothing is fetched when the file cannot be made.
    EXPECT_TRUE(server.Requests().empty());
}

TEST(DownloadThread, CancelPartWayStopsTheTransferAndLeavesNoFile)
{
    struct Case {
        const char* name;
        bool sendLength;
    };
    const Case cases[] = {
        {"size known", true},
        // Cancel was tested only once the size was known, so such a server held the
        // download until it ended by itself.
        {"size never known", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocalHttpServer server;
        server.Serve(RegisterPath, {200, ZipBody(300000), {}, c.sendLength, 100000});
        TestSupport::TempDir folder;
        const wxString target = folder.File("spectra_rrl.zip");
        TestSupport::WriteBytes(target, "previous register");

        FakeWorkerHost host;
        RunDownload(host, server.Url(RegisterPath), target);
        ASSERT_TRUE(server.WaitUntilHeld());
        host.Cancel();
        WaitForTheEnd(host, RunEnd::Completed);

        // Without an empty line: a cancel is information, not an error.
        EXPECT_EQ(host.FinalReport(), "Download cancelled before completion: the file was not saved.\n");
        EXPECT_EQ(TestSupport::ReadBytes(target), "previous register");
        EXPECT_EQ(TestSupport::FileNamesIn(folder.Path()), std::vector<wxString>{"spectra_rrl.zip"});
        // Progress shows only once the size is known.
        EXPECT_EQ(host.Messages().size() > 1, c.sendLength);
    }
}
