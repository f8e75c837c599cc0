// The update check against a version list served on 127.0.0.1: the product's own line is
// found, its version trimmed; a missing line gives no version, a failed transfer gives no
// version and libcurl's text as its failure; nothing is raised either way.
#include "net/CheckUpdatesCurl.h"

#include "LocalHttpServer.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using TestSupport::LocalHttpServer;

TEST(CheckUpdates, VersionIsTakenFromTheProductsOwnLine)
{
    struct Case {
        const char* name;
        std::string list;
        bool found;
        wxString version;
    };
    const Case cases[] = {
        {"second line", "A,1.0\nHalvorix,2.8\n", true, "2.8"},
        {"CR LF and blanks", "A,1.0\r\nHalvorix, 2.8 \t\r\nB,3\r\n", true, "2.8"},
        {"last line without line end", "A,1.0\r\nHalvorix,2.10", true, "2.10"},
        {"first line after a byte-order mark", "\xEF\xBB\xBFHalvorix,2.9\r\n", true, "2.9"},
        {"trailing commas dropped", "Halvorix,3.0,,\n", true, "3.0"},
        // The name was found anywhere, so another product's line gave its version.
        {"name inside another product's name", "OldHalvorix,1.0\nHalvorix,2.8\n", true, "2.8"},
        {"name followed by more than a comma", "Halvorix Pro,5.0\nHalvorix,2.8\n", true, "2.8"},
        {"name as another line's version", "Tool,Halvorix,4\nHalvorix,2.8\n", true, "2.8"},
        {"case differs", "halvorix,2.8\n", false, ""},
        {"absent", "A,1.0\nB,2.0\n", false, ""},
        {"empty version", "Halvorix, \r\nB,2.0\n", false, ""},
        {"empty list", "", false, ""},
    };
    LocalHttpServer server;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.Serve("/soft/versions.txt", {200, c.list});
        TestSupport::CapturingLog log;
        const CheckUpdates::Result result = CheckUpdates::GetVersion("Halvorix", server.Url("/soft/versions.txt"));
        EXPECT_EQ(static_cast<bool>(result), c.found);
        EXPECT_EQ(result.Version, c.version);
        EXPECT_EQ(result.Failure, "") << "the list was read";
        EXPECT_TRUE(log.Messages().empty());
    }
    EXPECT_NE(server.Requests()[0].headers.find("User-Agent: Mozilla/5.0\r\n"), std::string::npos);
}

TEST(CheckUpdates, TransferFailureGivesTheLibraryTextAndRaisesNothing)
{
    LocalHttpServer server;
    server.Serve("/soft/versions.txt", {404, "<html>Not found</html>"});
    struct Case {
        const char* name;
        wxString url;
        wxString libraryText;
    };
    const wxString refused = wxString::Format("http://127.0.0.1:%d/soft/versions.txt", LocalHttpServer::UnusedPort());
    const Case cases[] = {
        {"connection refused", refused, "Failed to connect to 127.0.0.1 port"},
        {"404", server.Url("/soft/versions.txt"), "The requested URL returned error: 404"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::CapturingLog log;
        const CheckUpdates::Result result = CheckUpdates::GetVersion("Halvorix", c.url);
        EXPECT_FALSE(result);
        EXPECT_EQ(result.Version, "");
        EXPECT_TRUE(result.Failure.StartsWith(c.libraryText)) << result.Failure;
        // Two errors raised here, then the caller's "No updates found.", made one box
        // headed by the message that hid the failure.
        EXPECT_TRUE(log.Messages().empty());
    }
}
