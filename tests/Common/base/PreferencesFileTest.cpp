/*
 * Tests the preferences file from its text to its saving. ReadableText rewrites INI text so that
 * each repeated group folds into its first header and each nameless entry becomes a comment. Open
 * reads the file from the user data folder into a config, or gives null when the file cannot be
 * read. Save writes the config back with CRLF line ends and no byte-order mark, and reports Saved,
 * FolderFailed or WriteFailed. Each test that touches disk first makes a ScopedUserDataFolder, so
 * GetPath points inside it, and AssertionRecorder lets a test check that reading raised no toolkit
 * assertion.
 */
#include "base/PreferencesFile.h"

#include "base/Platform.h"

#include "TestSupport.h"

#include <gtest/gtest.h>
#include <wx/fileconf.h>
#include <wx/filename.h>

namespace {

// Notes every toolkit assertion raised while it exists.
class AssertionRecorder {
public:
    // The handler is installed and the old one kept in one initializer; clearing the shared list
    // keeps an earlier recorder's assertions out of this one.
    AssertionRecorder() : m_previous(wxSetAssertHandler(&Record)) { Seen().clear(); }
    // Puts back whichever handler was installed before, so later tests are not recorded.
    ~AssertionRecorder() { wxSetAssertHandler(m_previous); }
    // Copying is deleted because each copy would restore the handler again on destruction.
    AssertionRecorder(const AssertionRecorder&) = delete;
    AssertionRecorder& operator=(const AssertionRecorder&) = delete;

    // A function-local static is used because the static Record callback has no instance to reach;
    // all recorders share one list, so two alive at once would mix their records.
    static std::vector<wxString>& Seen()
    {
        static std::vector<wxString> seen;
        return seen;
    }

private:
    // Matches the toolkit's handler signature of file, line, function, condition and message; only
    // the condition and the message are kept, joined by ": ".
    static void Record(const wxString&, int, const wxString&, const wxString& condition, const wxString& message)
    {
        Seen().push_back(condition + ": " + message);
    }

    // The handler in place before this recorder, restored by the destructor.
    wxAssertHandler_t m_previous;
};

TEST(PreferencesFile, ReadableTextMergesRepeatedGroupsAndSilencesNamelessEntries)
{
    // For example, in "repeated group" the second [A] header is dropped and z=3 and x=4 follow x=1
    // under the first [A], both x lines kept. In "path spelt another way", a/./c/../b/ resolves to
    // a/b, so s=3 joins it. Empty [] headers stay separate, and an entry whose key is empty or
    // only blanks gets a leading ';'.
    const struct {
        const char* name;
        const char* text;
        const char* readable;
    } cases[] = {
        {"nothing to change", "[A]\r\nx=1\r\n[B]\r\ny=2\r\n", "[A]\nx=1\n[B]\ny=2\n"},
        {"repeated group", "[A]\nx=1\n[B]\ny=2\n[A]\nz=3\nx=4\n", "[A]\nx=1\nz=3\nx=4\n[B]\ny=2\n"},
        {"groups compared without case", "[a]\nq=1\n[A]\nr=2", "[a]\nq=1\nr=2"},
        {"nested group repeated", "[a/b]\nq=1\n[a]\nr=2\n[a/b]\ns=3", "[a/b]\nq=1\ns=3\n[a]\nr=2"},
        {"path spelt another way", "[a/b]\nq=1\n[ x]\n[a/./c/../b/]\ns=3", "[a/b]\nq=1\ns=3\n[ x]"},
        {"escaped bracket", "[a\\]b]\nq=1\n[a\\]b]\nr=2", "[a\\]b]\nq=1\nr=2"},
        {"blanks make another group", "[ a ]\nq=1\n[a]\nr=2", "[ a ]\nq=1\n[a]\nr=2"},
        {"the root may repeat", "[]\nq=1\n[]\nr=2", "[]\nq=1\n[]\nr=2"},
        {"nameless entries", "=root\n[A]\n =5\nk=6\n==7\n", ";=root\n[A]\n; =5\nk=6\n;==7\n"},
        {"no closing bracket is no header", "[A\nx=1\n[A\n", "[A\nx=1\n[A\n"},
        {"CR line ends", "[A]\rx=1\r[A]\ry=2", "[A]\nx=1\ny=2"},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // CRLF and bare CR line ends both come out as LF, as the first case and "CR line ends"
        // show.
        EXPECT_EQ(PreferencesFile::ReadableText(c.text), c.readable);
    }
}

TEST(PreferencesFile, ARepeatedGroupOrANamelessEntryOpensWithoutAnAssertion)
{
    TestSupport::ScopedUserDataFolder data;
    // The folder is made so the file can be written at GetPath before Open reads it.
    Platform::MakeFolderWithParents(Platform::GetUserDataFolder());
    // Each raised the toolkit's assertion ("changing line for a non-root group?",
    // "!strName.empty()") as the file was read.
    TestSupport::WriteBytes(PreferencesFile::GetPath(), "[INIT]\r\nRRL_PATH=/data/rrl\r\n=orphan\r\n[Font]\r\n"
                                                        "Title=Sans 12\r\n[init]\r\nDEMtype=2\r\n"
                                                        "RRL_PATH=/data/newer\r\n");
    // Made after the file is written, so only what Open and Save raise is caught.
    AssertionRecorder asserts;
    TestSupport::CapturingLog log;
    auto config = PreferencesFile::Open();
    ASSERT_NE(config, nullptr);
    // gtest evaluates the streamed message only on failure, so front() is never reached on an
    // empty list.
    EXPECT_TRUE(AssertionRecorder::Seen().empty()) << AssertionRecorder::Seen().front();
    EXPECT_TRUE(log.Messages().empty()) << log.AllText();
    // As the toolkit reads them: one group, the later value of a repeated entry.
    EXPECT_EQ(config->Read("INIT/RRL_PATH", ""), "/data/newer");
    EXPECT_EQ(config->Read("INIT/DEMtype", 0L), 2);
    EXPECT_EQ(config->Read("Font/Title", ""), "Sans 12");
    // Counting recursively gives three: RRL_PATH once, DEMtype and Title; the nameless entry is a
    // comment and is not counted.
    EXPECT_EQ(config->GetNumberOfEntries(true), 3u);
    config->Write("Font/Title", "Sans 10");
    ASSERT_EQ(PreferencesFile::Save(*config), PreferencesFile::SaveResult::Saved);
    EXPECT_TRUE(AssertionRecorder::Seen().empty());
    // The saved text keeps the merged layout: the [init] lines sit under [INIT], both RRL_PATH
    // lines stay, the orphan is written as ;=orphan, and only Title changes.
    EXPECT_EQ(TestSupport::ReadBytes(PreferencesFile::GetPath()),
              "[INIT]\r\nRRL_PATH=/data/rrl\r\n;=orphan\r\nDEMtype=2\r\nRRL_PATH=/data/newer\r\n[Font]\r\n"
              "Title=Sans 10\r\n");
}

TEST(PreferencesFile, TextsSurviveTheRoundTripInIniFormWithCRLF)
{
    TestSupport::ScopedUserDataFolder data;
    // Each text holds something the INI form could alter: a backslash, a tab, a leading blank,
    // quotes, a dollar sign, a newline or non-ASCII letters.
    const std::vector<wxString> texts = {
        "C:\\Data\\RRL", "tab\there", " leading blank", "\"quoted\"", "$HOME/folder", "line\nbreak", "Ünïcödé °",
    };
    {
        // The inner scope ends this config before the file is read back.
        auto config = PreferencesFile::Open();
        for (size_t i = 0; i < texts.size(); ++i)
            config->Write(wxString::Format("Group/Key%zu", i), texts[i]);
        config->Write("Extract/StatesList", 4097L);
        ASSERT_EQ(PreferencesFile::Save(*config), PreferencesFile::SaveResult::Saved);
    }
    const std::string bytes = TestSupport::ReadBytes(PreferencesFile::GetPath());
    EXPECT_EQ(PreferencesFile::GetPath(), data.Path() + "/Halvorix/Halvorix.ini");
    // The file must not start with the UTF-8 byte-order mark.
    EXPECT_NE(bytes.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_NE(bytes.find("[Extract]\r\nStatesList=4097\r\n"), std::string::npos) << bytes;
    EXPECT_EQ(bytes.find("\n\n"), std::string::npos);
    // Every LF must follow a CR, so the whole file uses CRLF line ends.
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            ASSERT_EQ(bytes[i - 1], '\r') << "bare LF at byte " << i;
        }
    }

    // A fresh Open reads the texts back from disk, not from the config that wrote them.
    auto config = PreferencesFile::Open();
    for (size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(texts[i]);
        EXPECT_EQ(config->Read(wxString::Format("Group/Key%zu", i), "missing"), texts[i]);
    }
}

TEST(PreferencesFile, ASaveKeepsTheGroupsOfOtherWindows)
{
    TestSupport::ScopedUserDataFolder data;
    Platform::MakeFolderWithParents(Platform::GetUserDataFolder());
    // The existing groups stand for entries written by other windows; the save must keep Font
    // untouched and add P1Lat after XWin under Profile.
    TestSupport::WriteBytes(PreferencesFile::GetPath(), "[Font]\r\nTitle=Sans 12\r\n[Profile]\r\nXWin=800\r\n");
    auto config = PreferencesFile::Open();
    config->Write("Profile/P1Lat", "-34.000000");
    ASSERT_EQ(PreferencesFile::Save(*config), PreferencesFile::SaveResult::Saved);
    EXPECT_EQ(TestSupport::ReadBytes(PreferencesFile::GetPath()),
              "[Font]\r\nTitle=Sans 12\r\n[Profile]\r\nXWin=800\r\nP1Lat=-34.000000\r\n");
}

TEST(PreferencesFile, Windows1252FileIsReadAndWrittenBackAsUTF8)
{
    TestSupport::ScopedUserDataFolder data;
    Platform::MakeFolderWithParents(Platform::GetUserDataFolder());
    // The lone byte 0xE9 is not valid UTF-8, so it is read as the Windows-1252 é and written back
    // as the two UTF-8 bytes C3 A9.
    TestSupport::WriteBytes(PreferencesFile::GetPath(), "[INIT]\r\nRRL_PATH=/data/caf\xE9\r\n");
    auto config = PreferencesFile::Open();
    EXPECT_EQ(config->Read("INIT/RRL_PATH", ""), wxString::FromUTF8("/data/caf\xC3\xA9"));
    ASSERT_EQ(PreferencesFile::Save(*config), PreferencesFile::SaveResult::Saved);
    EXPECT_EQ(TestSupport::ReadBytes(PreferencesFile::GetPath()), "[INIT]\r\nRRL_PATH=/data/caf\xC3\xA9\r\n");
}

TEST(PreferencesFile, FailuresAreToldApartAndKeepTheOldFile)
{
    {
        SCOPED_TRACE("a deleted folder is made again");
        TestSupport::ScopedUserDataFolder data;
        auto config = PreferencesFile::Open();
        config->Write("INIT/DBtype", 1L);
        // Open does not make the folder; Save must make it.
        EXPECT_FALSE(wxFileName::DirExists(Platform::GetUserDataFolder()));
        EXPECT_EQ(PreferencesFile::Save(*config), PreferencesFile::SaveResult::Saved);
        EXPECT_TRUE(PreferencesFile::Exists());
    }
    {
        SCOPED_TRACE("a file standing where the folder should be");
        TestSupport::TempDir dir;
        TestSupport::WriteBytes(dir.File("blocker"), "x");
        TestSupport::ScopedUserDataFolder data;
        // The data folder lies under a regular file, so no folder can be made there.
        Platform::SetUserDataFolder(dir.File("blocker") + "/Halvorix");
        auto config = PreferencesFile::Open();
        config->Write("INIT/DBtype", 1L);
        EXPECT_EQ(PreferencesFile::Save(*config), PreferencesFile::SaveResult::FolderFailed);
    }
    {
        SCOPED_TRACE("a folder standing where the file should be");
        TestSupport::ScopedUserDataFolder data;
        // A directory stands at the file's own path, so the folder exists but the file cannot be
        // written.
        wxFileName::Mkdir(PreferencesFile::GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        auto config = PreferencesFile::Open();
        config->Write("INIT/DBtype", 1L);
        EXPECT_EQ(PreferencesFile::Save(*config), PreferencesFile::SaveResult::WriteFailed);
        // The failed save leaves no file behind in the folder.
        EXPECT_EQ(TestSupport::FileNamesIn(Platform::GetUserDataFolder()), std::vector<wxString>{});
    }
}

// An unreadable file must not be taken for an empty one: the save would then replace the
// other windows' entries with this window's alone.
TEST(PreferencesFile, AnUnreadableFileOpensAsNothing)
{
    TestSupport::ScopedUserDataFolder data;
    Platform::MakeFolderWithParents(Platform::GetUserDataFolder());
    TestSupport::WriteBytes(PreferencesFile::GetPath(), "[Font]\r\nTitle=Sans 12\r\n");
    // Mode 0 removes every permission bit.
    wxChmod(PreferencesFile::GetPath(), 0);
    // Where permissions do not stop this user, for example one running as root, the test is
    // skipped instead of failing.
    if (wxFileName::IsFileReadable(PreferencesFile::GetPath()))
        GTEST_SKIP() << "file permissions do not apply to this user";
    EXPECT_EQ(PreferencesFile::Open(), nullptr);
}

} // namespace
