// The HTTP client against a server of the test's own on 127.0.0.1: texts decoded after
// the transfer, downloads that replace their target only when the whole body arrived and
// looks right, redirects followed within limits, an abort from the progress callback, a
// stalled server ended by the low-speed limit, and the header-only size query.
#include "net/EasyCurl.h"

#include "LocalHttpServer.h"
#include "TestSupport.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

using TestSupport::LocalHttpServer;

namespace {

// The four bytes handed to DownloadFile as the required start of a download. They are built with
// an explicit length of 4, so every byte of the literal is kept as given.
const std::string ZipStart("PK\x03\x04", 4);

// Returns a body of exactly size bytes: the signature, then letters chosen by absolute position.
// For example, ZipBody(6) is the signature plus "ef", because i starts at 4 and 'a'+4 is 'e'. A
// size below 4 still returns the whole 4-byte signature.
std::string ZipBody(size_t size)
{
    std::string body = ZipStart;
    for (size_t i = body.size(); i < size; ++i)
        body += char('a' + i % 26);
    return body;
}

} // namespace

TEST(EasyCurl, TextIsDecodedOnceAfterTheTransfer)
{
    struct Case {
        const char* name;
        std::string body;
        wxString expected;
    };
    const Case cases[] = {
        {"ASCII lines", "A,1.0\r\nHalvorix,2.8\r\n", "A,1.0\r\nHalvorix,2.8\r\n"},
        // A callback that returned characters instead of bytes aborted on the first
        // non-ASCII byte.
        {"UTF-8", "Z\xC3\xBCrich,\xE2\x82\xAC", wxString::FromUTF8("Z\xC3\xBCrich,\xE2\x82\xAC")},
        {"Windows-1252 when not UTF-8", "Z\xFCrich,\x80", wxString::FromUTF8("Z\xC3\xBCrich,\xE2\x82\xAC")},
        {"empty body", "", ""},
    };
    LocalHttpServer server;
    EasyCurl curl("Mozilla/5.0");
    ASSERT_TRUE(curl.HasHandle());
    // One EasyCurl serves every case, so each decode must not depend on an earlier transfer. The
    // Windows-1252 case must decode to the same characters as the UTF-8 case, because FC and 80
    // are not valid UTF-8.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.Serve("/list.txt", {200, c.body});
        // Prefilled so the check proves GetToString replaces the text rather than appending to it.
        wxString text = "left over";
        EXPECT_EQ(curl.GetToString(server.Url("/list.txt"), text), CURLE_OK);
        EXPECT_EQ(text, c.expected);
    }
    // Requests accumulate across all cases, and the first one is enough to see the method and the
    // user agent given to the constructor.
    ASSERT_FALSE(server.Requests().empty());
    EXPECT_EQ(server.Requests()[0].method, "GET");
    EXPECT_NE(server.Requests()[0].headers.find("User-Agent: Mozilla/5.0\r\n"), std::string::npos);
}

TEST(EasyCurl, TextOfAFailedRequestIsEmpty)
{
    struct Case {
        const char* name;
        LocalHttpServer::Reply reply;
        int result;
        wxString errorText;
    };
    const Case cases[] = {
        // An error page was returned as the text.
        {"404", {404, "<html>Not here</html>"}, CURLE_HTTP_RETURNED_ERROR,
         "The requested URL returned error: 404"},
        {"500", {500, "oops"}, CURLE_HTTP_RETURNED_ERROR, "The requested URL returned error: 500"},
        {"302 without a place to go", {302, "moved"}, CURLE_HTTP_RETURNED_ERROR,
         "The requested URL returned HTTP status 302"},
    };
    LocalHttpServer server;
    EasyCurl curl("Mozilla/5.0");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.Serve("/list.txt", c.reply);
        // Even though text starts non-empty, a failed status must leave it empty. ErrorText then
        // turns the returned code into the library's message for that failure.
        wxString text = "left over";
        const int result = curl.GetToString(server.Url("/list.txt"), text);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(text, "");
        EXPECT_EQ(curl.ErrorText(result), c.errorText);
    }
}

TEST(EasyCurl, DownloadReplacesTheTargetOnlyWhenTheWholeBodyArrivedAndLooksRight)
{
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, LocalHttpServer::Reply>> replies;
        int result;
        bool replaced;
    };
    // Each case later serves this same body, so a replaced target can be compared byte for byte
    // with it.
    const std::string body = ZipBody(100000);
    LocalHttpServer server;
    const std::string elsewhere = server.Url("/rrl.zip");
    const Case cases[] = {
        {"success over an existing file", {{"/get", {200, body}}}, CURLE_OK, true},
        {"success without a length", {{"/get", {200, body, {}, false}}}, CURLE_OK, true},
        // An error page was saved as the register and reported as downloaded.
        {"404", {{"/get", {404, "<html>Not found</html>"}}}, CURLE_HTTP_RETURNED_ERROR, false},
        {"500", {{"/get", {500, "<html>Server error</html>"}}}, CURLE_HTTP_RETURNED_ERROR, false},
        {"relative redirect followed", {{"/get", {302, "", {"Location: /rrl.zip"}}}, {"/rrl.zip", {200, body}}},
         CURLE_OK, true},
        {"absolute redirect followed", {{"/get", {301, "", {"Location: " + elsewhere}}}, {"/rrl.zip", {200, body}}},
         CURLE_OK, true},
        {"more than 5 redirects", {{"/get", {302, "", {"Location: /get"}}}}, CURLE_TOO_MANY_REDIRECTS, false},
        {"redirect to a local file", {{"/get", {302, "", {"Location: file:///etc/hostname"}}}},
         CURLE_UNSUPPORTED_PROTOCOL, false},
        {"redirect without a place to go", {{"/get", {302, "moved"}}}, CURLE_HTTP_RETURNED_ERROR, false},
        // A captive portal's page or a changed site must not pass for the register.
        {"not a zip", {{"/get", {200, "<html>Please log in</html>"}}}, EasyCurl::ResultWrongContent, false},
        {"shorter than the signature", {{"/get", {200, "PK"}}}, EasyCurl::ResultWrongContent, false},
    };
    // The server is shared across cases, and Serve on an already used path replaces its reply.
    // That is why "/get" and "/rrl.zip" are set again in every case that uses them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // In the redirect-loop case, "/get" points at itself, so the redirect limit ends it with
        // CURLE_TOO_MANY_REDIRECTS.
        for (const auto& [path, reply] : c.replies)
            server.Serve(path, reply);
        TestSupport::TempDir folder;
        const wxString target = folder.File("spectra_rrl.zip");
        // A known old content, so a refused download is seen to keep the previous file untouched.
        TestSupport::WriteBytes(target, "previous register");

        EasyCurl curl("Mozilla/5.0");
        // ZipStart is the third argument, so a 200 body that does not begin with those four bytes
        // gives ResultWrongContent. The two-byte "PK" reply fails the same way.
        EXPECT_EQ(curl.DownloadFile(server.Url("/get"), target, ZipStart), c.result);
        EXPECT_EQ(TestSupport::ReadBytes(target), c.replaced ? body : "previous register");
        // No temporary file is left beside it.
        EXPECT_EQ(TestSupport::FileNamesIn(folder.Path()), std::vector<wxString>{"spectra_rrl.zip"});
    }
}

TEST(EasyCurl, DownloadFileFailures)
{
    LocalHttpServer server;
    server.Serve("/get", {200, ZipBody(1000)});
    TestSupport::TempDir folder;

    EasyCurl curl("Mozilla/5.0");
    // The target's folder does not exist, so the file step fails. Nothing appears in the temp
    // folder, and FileReportLines holds the explanation.
    EXPECT_EQ(curl.DownloadFile(server.Url("/get"), folder.File("missing/spectra_rrl.zip")), EasyCurl::ResultFileFailed);
    EXPECT_TRUE(TestSupport::FileNamesIn(folder.Path()).empty());
    EXPECT_FALSE(curl.FileReportLines().empty());

    // A temporary file left by an interrupted run is neither used nor truncated.
    TestSupport::WriteBytes(folder.File("spectra_rrl.zip.part"), "someone else's");
    // Same EasyCurl as the failed call; this download passes no signature, so the body is not
    // checked. Only the two named files remain afterwards.
    EXPECT_EQ(curl.DownloadFile(server.Url("/get"), folder.File("spectra_rrl.zip")), CURLE_OK);
    EXPECT_EQ(TestSupport::ReadBytes(folder.File("spectra_rrl.zip")), ZipBody(1000));
    EXPECT_EQ(TestSupport::ReadBytes(folder.File("spectra_rrl.zip.part")), "someone else's");
    // The failed file's report outlived this success.
    EXPECT_EQ(curl.FileReportLines(), "");
    EXPECT_EQ(TestSupport::FileNamesIn(folder.Path()), (std::vector<wxString>{"spectra_rrl.zip", "spectra_rrl.zip.part"}));

    const wxString refused = wxString::Format("http://127.0.0.1:%d/get", LocalHttpServer::UnusedPort());
    // UnusedPort supplies a port with nothing listening, so the connect fails before any file is
    // created.
    EXPECT_EQ(curl.DownloadFile(refused, folder.File("refused.zip")), CURLE_COULDNT_CONNECT);
    EXPECT_TRUE(curl.ErrorText(CURLE_COULDNT_CONNECT).StartsWith("Failed to connect to 127.0.0.1 port"));
    EXPECT_FALSE(TestSupport::Exists(folder.File("refused.zip")));
}

TEST(EasyCurl, ProgressCallbackAbortsTheTransferAndIsClearedAfterIt)
{
    struct Calls {
        int count = 0;
        std::int64_t total = 0;
        std::int64_t received = 0;
    };
    // Records the last totals seen. It returns 1, which aborts the transfer, as soon as any byte
    // has arrived, and 0 before that; the last two arguments are ignored.
    const auto stopOnData = [](void* data, std::int64_t total, std::int64_t received, std::int64_t, std::int64_t) {
        auto* calls = static_cast<Calls*>(data);
        ++calls->count;
        calls->total = total;
        calls->received = received;
        return received > 0 ? 1 : 0;
    };
    const std::string body = ZipBody(200000);
    LocalHttpServer server;
    server.Serve("/get", {200, body, {}, true, 50000});
    server.Release();
    TestSupport::TempDir folder;
    const wxString target = folder.File("spectra_rrl.zip");

    Calls calls;
    EasyCurl curl("Mozilla/5.0");
    curl.SetProgressCallback(stopOnData, &calls);
    EXPECT_EQ(curl.DownloadFile(server.Url("/get"), target), CURLE_ABORTED_BY_CALLBACK);
    EXPECT_GT(calls.received, 0);
    // The total reported to the callback equals the full body size announced by the server, even
    // though the transfer stopped early.
    EXPECT_EQ(calls.total, std::int64_t(body.size()));
    EXPECT_TRUE(TestSupport::FileNamesIn(folder.Path()).empty());

    const int before = calls.count;
    // The second download on the same object must not call the callback at all. An unchanged count
    // shows the callback was cleared after the aborted transfer.
    EXPECT_EQ(curl.DownloadFile(server.Url("/get"), target), CURLE_OK);
    EXPECT_EQ(calls.count, before);
    EXPECT_EQ(TestSupport::ReadBytes(target), body);
}

TEST(EasyCurl, StalledServerEndsByTheLowSpeedLimit)
{
    // The library averages the speed over the last few seconds, so the bytes sent before
    // the stall count for a while; a limit far above them ends the transfer at once.
    TestSupport::ScopedTransferLimits limits({5, 100000, 1});
    // Like the download tests, this one checks that a transfer ended early leaves no file of any
    // name in the folder.
    LocalHttpServer server;
    server.Serve("/get", {200, ZipBody(100000), {}, true, 1000});
    TestSupport::TempDir folder;
    const wxString target = folder.File("spectra_rrl.zip");

    EasyCurl curl("Mozilla/5.0");
    const int result = curl.DownloadFile(server.Url("/get"), target);
    // The low-speed stop is reported as a timeout, and the library's text names the slowness.
    EXPECT_EQ(result, CURLE_OPERATION_TIMEDOUT);
    EXPECT_TRUE(curl.ErrorText(result).StartsWith("Operation too slow")) << curl.ErrorText(result);
    EXPECT_TRUE(TestSupport::FileNamesIn(folder.Path()).empty());
}

TEST(EasyCurl, ContentLengthFromAHeaderOnlyRequest)
{
    // Each case gets its own server, so Requests()[0] is always this case's first request and must
    // be a HEAD.
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, LocalHttpServer::Reply>> replies;
        int result;
        std::int64_t length;
    };
    const Case cases[] = {
        {"length given", {{"/rrl.zip", {200, std::string(5456, 'x')}}}, CURLE_OK, 5456},
        {"no length", {{"/rrl.zip", {200, "abc", {}, false}}}, CURLE_OK, -1},
        {"after a redirect", {{"/rrl.zip", {302, "", {"Location: /moved.zip"}}}, {"/moved.zip", {200, "12345"}}},
         CURLE_OK, 5},
        {"404", {{"/rrl.zip", {404, "Not found"}}}, CURLE_HTTP_RETURNED_ERROR, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocalHttpServer server;
        for (const auto& [path, reply] : c.replies)
            server.Serve(path, reply);
        EasyCurl curl("Mozilla/5.0");
        // Preset to 77 so each case shows GetContentLength overwrites it. The result is -1 when
        // the length is unknown, the status is an error, or the connection fails.
        std::int64_t length = 77;
        EXPECT_EQ(curl.GetContentLength(server.Url("/rrl.zip"), length), c.result);
        EXPECT_EQ(length, c.length);
        ASSERT_FALSE(server.Requests().empty());
        EXPECT_EQ(server.Requests()[0].method, "HEAD");
        // The header lines of every hop are kept.
        const wxString headers = curl.GetResponseHeaders();
        // The saved headers begin with the first hop's status line. The Location line appears only
        // in the redirect case, which is the only case with more than one reply.
        EXPECT_TRUE(headers.StartsWith(wxString::Format("HTTP/1.1 %d ", c.replies[0].second.status))) << headers;
        EXPECT_EQ(headers.Contains("Location: /moved.zip\r\n"), c.replies.size() > 1);
    }

    // A fresh object against an unused port: the connect failure must still reset length to -1.
    EasyCurl curl("Mozilla/5.0");
    std::int64_t length = 77;
    const wxString refused = wxString::Format("http://127.0.0.1:%d/rrl.zip", LocalHttpServer::UnusedPort());
    EXPECT_EQ(curl.GetContentLength(refused, length), CURLE_COULDNT_CONNECT);
    EXPECT_EQ(length, -1);
}
