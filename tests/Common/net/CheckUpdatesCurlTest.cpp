// The update check against a version list served on 127.0.0.1: the product's own line is
// found, its version trimmed; a missing line or a failed transfer leaves the version as it
// was, the failure raised as libcurl's text and the network error naming the address.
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
        {"case differs", "halvorix,2.8\n", false, "unchanged"},
        {"absent", "A,1.0\nB,2.0\n", false, "unchanged"},
        {"empty version", "Halvorix, \r\nB,2.0\n", false, "unchanged"},
        {"empty list", "", false, "unchanged"},
    };
    LocalHttpServer server;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.Serve("/soft/versions.txt", {200, c.list});
        TestSupport::CapturingLog log;
        wxString version = "unchanged";
        EXPECT_EQ(CheckUpdates::GetVersion("Halvorix", version, server.Url("/soft/versions.txt")), c.found);
        EXPECT_EQ(version, c.version);
        EXPECT_TRUE(log.Messages().empty());
    }
    EXPECT_NE(server.Requests()[0].headers.find("User-Agent: Mozilla/5.0\r\n"), std::string::npos);
}

TEST(CheckUpdates, TransferFailureRaisesTheLibraryTextAndTheAddress)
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
        wxString version = "unchanged";
        EXPECT_FALSE(CheckUpdates::GetVersion("Halvorix", version, c.url));
        EXPECT_EQ(version, "unchanged");
        const std::vector<wxString> errors = log.Errors();
        ASSERT_EQ(errors.size(), 2u);
        EXPECT_TRUE(errors[0].StartsWith(c.libraryText)) << errors[0];
        EXPECT_EQ(errors[1], "Network Error!\n\nURL:\n" + c.url);
    }
}
