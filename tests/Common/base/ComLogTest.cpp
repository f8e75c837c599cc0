/*
 * Tests the activity log that ComLog appends to: stamped, quoted CR LF lines, errors reported
 * through the captured wx log, failure when its folder cannot be made, pruning of lines older than
 * a cut-off, and whole lines under concurrent writers. Most tests point the user data folder at a
 * scratch folder with ScopedUserDataFolder, so a fresh ComLog resolves its path there. Lines are
 * checked by splitting the raw file bytes on CR LF and matching a timestamp pattern.
 */
#include "base/ComLog.h"
#include "base/Platform.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

#include <regex>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

using TestSupport::CapturingLog;
using TestSupport::ReadBytes;
using TestSupport::ScopedUserDataFolder;
using TestSupport::WriteBytes;

namespace {

// Date and time, then a comma, at the head of every line; each test appends its quoted message
// pattern to this.
const char* Stamp = "[0-9]{4}-[0-9]{2}-[0-9]{2},[0-9]{2}:[0-9]{2}:[0-9]{2},";

// Splits on CR LF only, so a lone CR or LF would stay inside a line; trailing bytes after the last
// CR LF fail the check and are dropped, e.g. "a\r\nb" gives {"a"}.
std::vector<std::string> SplitCrLf(const std::string& bytes)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(bytes.substr(start, end - start));
    EXPECT_EQ(start, bytes.size()) << "text after the last CR LF";
    return lines;
}

} // namespace

TEST(ComLog, LineFormatAndQuoting)
{
    ScopedUserDataFolder data;
    ComLog log;
    EXPECT_EQ(log.GetFullPath(), data.Path() + "/Halvorix/Halvorix.log");

    // An empty message writes nothing, not even the file (or its missing folder).
    EXPECT_TRUE(log.LogMessage(""));
    EXPECT_FALSE(wxFileName::FileExists(log.GetFullPath()));

    EXPECT_TRUE(log.LogMessage("Halvorix version 2.7- START PROGRAM"));
    // In the file, every kind of line break becomes the two characters backslash n, inner quotes
    // are doubled, and the UTF-8 bytes pass through unchanged.
    EXPECT_TRUE(log.LogMessage(wxString::FromUTF8("File \"x\" not found\r\nsecond\nthird\rfourth \xC3\xA9")));
    const std::string bytes = ReadBytes(log.GetFullPath());
    ASSERT_GE(bytes.size(), 3u);
    EXPECT_NE(bytes.substr(0, 3), "\xEF\xBB\xBF") << "appending never writes a byte-order mark";
    const std::vector<std::string> lines = SplitCrLf(bytes);
    // Exactly two lines show that the breaks inside the second message did not split it.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(std::regex_match(lines[0], std::regex(std::string(Stamp) + "\"Halvorix version 2\\.7- START PROGRAM\"")));
    EXPECT_TRUE(std::regex_match(
        lines[1], std::regex(std::string(Stamp) + "\"File \"\"x\"\" not found\\\\nsecond\\\\nthird\\\\nfourth \xC3\xA9\"")))
        << lines[1];
}

TEST(ComLog, LogErrorRaisesAndWrites)
{
    ScopedUserDataFolder data;
    CapturingLog capture;
    ComLog log;
    // LogError both raises the text once as an error and appends it to the file with its newline
    // escaped.
    EXPECT_TRUE(log.LogError("Error - File not found:\n/x/assign.csv"));
    ASSERT_EQ(capture.Errors().size(), 1u);
    EXPECT_EQ(capture.Errors()[0], "Error - File not found:\n/x/assign.csv");
    EXPECT_NE(ReadBytes(log.GetFullPath()).find("\"Error - File not found:\\n/x/assign.csv\"\r\n"), std::string::npos);
}

TEST(ComLog, UnwritableFolderGivesFalseAndTheErrors)
{
    TestSupport::TempDir dir;
    // A plain file named blocker stands where the log's folder would go, so opening fails with
    // "Not a directory".
    WriteBytes(dir.File("blocker"), "a file where the folder should be");
    // This test sets the process-wide folder itself rather than through ScopedUserDataFolder, so
    // it saves the folder and restores it at the end.
    const wxString saved = Platform::GetUserDataFolder();
    Platform::SetUserDataFolder(dir.File("blocker/Halvorix"));
    CapturingLog capture;
    ComLog log;
    EXPECT_FALSE(log.LogMessage("lost"));
    const std::vector<wxString> errors = capture.Errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "Error - Failed to open file:\n" + log.GetFullPath() + "\nNot a directory.");
    EXPECT_EQ(errors[1], "Error saving to log file:\n" + log.GetFullPath());
    Platform::SetUserDataFolder(saved);
}

TEST(ComLog, PruneTable)
{
    const wxDateTime cutOff(15, wxDateTime::Jun, 2026, 12, 0, 0);
    const std::string bom = "\xEF\xBB\xBF";
    // A file with nothing to drop stays untouched and gets no byte-order mark. Any rewrite starts
    // with exactly one mark, even when every line went. An undated or unparsable line takes the
    // date of the line before it, or counts as 2000 at the start. Empty lines go, and the last
    // line gains a CR LF.
    const struct {
        const char* name;
        std::string before;
        std::string after; // empty: the file stays byte for byte as it was
    } cases[] = {
        {"nothing old", "2026-06-20,08:00:00,\"a\"\r\n\r\n2026-06-21,08:00:00,\"b\"\r\n", ""},
        {"first line exactly at the cut-off", "2026-06-15,12:00:00,\"a\"\r\n", ""},
        {"all old", "2026-06-01,08:00:00,\"a\"\r\n2026-06-02,08:00:00,\"b\"\r\n", bom},
        {"undated leading lines count as 2000", "junk\r\n\"cont\"\r\n2026-06-16,01:02:03,\"new\"\r\n",
         bom + "2026-06-16,01:02:03,\"new\"\r\n"},
        {"empty lines after the cut-off dropped, last line without CR LF",
         "2026-06-01,08:00:00,\"old\"\r\n2026-06-16,00:00:00,\"n1\"\r\n\r\n\r\nnot dated\r\n2026-06-17,00:00:00,\"n2\"",
         bom + "2026-06-16,00:00:00,\"n1\"\r\nnot dated\r\n2026-06-17,00:00:00,\"n2\"\r\n"},
        {"unparsable date keeps the previous one", "2026-06-01,08:00:00,\"old\"\r\n2026-13-40,99:00:00,\"bad\"\r\n"
         "2026-06-16,00:00:00,\"new\"\r\n", bom + "2026-06-16,00:00:00,\"new\"\r\n"},
        {"byte-order mark of an earlier prune", bom + "2026-06-01,08:00:00,\"old\"\r\n2026-06-30,00:00:00,\"new\"\r\n",
         bom + "2026-06-30,00:00:00,\"new\"\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedUserDataFolder data;
        ComLog log;
        Platform::MakeFolderWithParents(data.Path() + "/Halvorix");
        WriteBytes(log.GetFullPath(), c.before);
        CapturingLog capture;
        EXPECT_TRUE(log.DeleteOlderThan(cutOff));
        EXPECT_TRUE(capture.Errors().empty()) << capture.AllText();
        EXPECT_EQ(ReadBytes(log.GetFullPath()), c.after.empty() ? c.before : c.after);
        // Only the log is left in the folder, so the rewrite leaves no other file behind.
        EXPECT_EQ(TestSupport::FileNamesIn(data.Path() + "/Halvorix"), std::vector<wxString>{"Halvorix.log"});
    }
}

#ifndef _WIN32
// A log that is a link stays one: the prune goes through it to the file it leads to, which
// keeps its permissions. It was renamed over the link, which became a file of its own.
TEST(ComLog, PruneGoesThroughALink)
{
    ScopedUserDataFolder data;
    ComLog log;
    Platform::MakeFolderWithParents(data.Path() + "/Halvorix");
    Platform::MakeFolderWithParents(data.Path() + "/kept");
    const wxString real = data.Path() + "/kept/activity.log";
    WriteBytes(real, "2026-06-01,08:00:00,\"old\"\r\n2026-06-20,08:00:00,\"new\"\r\n");
    // The 0600 mode is checked after the prune to show that the target kept its permissions.
    ASSERT_EQ(chmod(real.fn_str(), 0600), 0);
    ASSERT_EQ(symlink(real.fn_str(), log.GetFullPath().fn_str()), 0);
    CapturingLog capture;
    EXPECT_TRUE(log.DeleteOlderThan(wxDateTime(15, wxDateTime::Jun, 2026, 12, 0, 0)));
    EXPECT_TRUE(capture.Errors().empty()) << capture.AllText();
    wxString linkText;
    EXPECT_TRUE(TestSupport::ReadLink(log.GetFullPath(), linkText));
    EXPECT_EQ(linkText, real);
    EXPECT_EQ(ReadBytes(real), "\xEF\xBB\xBF" "2026-06-20,08:00:00,\"new\"\r\n");
    EXPECT_EQ(TestSupport::PermissionBits(real), 0600);
    EXPECT_EQ(TestSupport::FileNamesIn(data.Path() + "/kept"), std::vector<wxString>{"activity.log"});
    EXPECT_EQ(TestSupport::FileNamesIn(data.Path() + "/Halvorix"), std::vector<wxString>{"Halvorix.log"});
}
#endif

TEST(ComLog, PruneOfMissingLogIsTrue)
{
    ScopedUserDataFolder data;
    // A missing log counts as nothing to prune: the result is true and no file is made.
    EXPECT_TRUE(ComLog().PruneLog());
    EXPECT_FALSE(wxFileName::FileExists(ComLog().GetFullPath()));
}

TEST(ComLog, ConcurrentWritersKeepWholeLines)
{
    ScopedUserDataFolder data;
    const int threads = 8;
    const int perThread = 200;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        // Each call builds its own ComLog, so whole lines must hold across separate objects
        // writing the same file at once.
        workers.emplace_back([t] {
            for (int i = 0; i < perThread; ++i)
                ComLog().LogMessage(wxString::Format("thread %d line %d %s", t, i, wxString('x', 100)));
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    const std::vector<std::string> lines = SplitCrLf(ReadBytes(ComLog().GetFullPath()));
    // 1600 lines, each matching the full pattern, mean no two writes were interleaved within a
    // line.
    ASSERT_EQ(lines.size(), size_t(threads * perThread));
    const std::regex pattern(std::string(Stamp) + "\"thread ([0-9]) line ([0-9]+) x{100}\"");
    std::set<std::pair<int, int>> seen;
    for (const std::string& line : lines) {
        std::smatch match;
        ASSERT_TRUE(std::regex_match(line, match, pattern)) << line;
        seen.insert({std::stoi(match[1]), std::stoi(match[2])});
    }
    // 1600 distinct (thread, index) pairs show that no line was lost or written twice.
    EXPECT_EQ(seen.size(), size_t(threads * perThread));
}
