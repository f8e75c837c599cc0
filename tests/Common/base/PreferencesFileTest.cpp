#include "base/PreferencesFile.h"

#include "base/Platform.h"

#include "TestSupport.h"

#include <gtest/gtest.h>
#include <wx/fileconf.h>
#include <wx/filename.h>

namespace {

TEST(PreferencesFile, TextsSurviveTheRoundTripInIniFormWithCRLF)
{
    TestSupport::ScopedUserDataFolder data;
    const std::vector<wxString> texts = {
        "C:\\Data\\RRL", "tab\there", " leading blank", "\"quoted\"", "$HOME/folder", "line\nbreak", "Ünïcödé °",
    };
    {
        auto config = PreferencesFile::Open();
        for (size_t i = 0; i < texts.size(); ++i)
            config->Write(wxString::Format("Group/Key%zu", i), texts[i]);
        config->Write("Extract/StatesList", 4097L);
        ASSERT_EQ(PreferencesFile::Save(*config), PreferencesFile::SaveResult::Saved);
    }
    const std::string bytes = TestSupport::ReadBytes(PreferencesFile::GetPath());
    EXPECT_EQ(PreferencesFile::GetPath(), data.Path() + "/Halvorix/Halvorix.ini");
    EXPECT_NE(bytes.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_NE(bytes.find("[Extract]\r\nStatesList=4097\r\n"), std::string::npos) << bytes;
    EXPECT_EQ(bytes.find("\n\n"), std::string::npos);
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            ASSERT_EQ(bytes[i - 1], '\r') << "bare LF at byte " << i;
        }
    }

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
        EXPECT_FALSE(wxFileName::DirExists(Platform::GetUserDataFolder()));
        EXPECT_EQ(PreferencesFile::Save(*config), PreferencesFile::SaveResult::Saved);
        EXPECT_TRUE(PreferencesFile::Exists());
    }
    {
        SCOPED_TRACE("a file standing where the folder should be");
        TestSupport::TempDir dir;
        TestSupport::WriteBytes(dir.File("blocker"), "x");
        TestSupport::ScopedUserDataFolder data;
        Platform::SetUserDataFolder(dir.File("blocker") + "/Halvorix");
        auto config = PreferencesFile::Open();
        config->Write("INIT/DBtype", 1L);
        EXPECT_EQ(PreferencesFile::Save(*config), PreferencesFile::SaveResult::FolderFailed);
    }
    {
        SCOPED_TRACE("a folder standing where the file should be");
        TestSupport::ScopedUserDataFolder data;
        wxFileName::Mkdir(PreferencesFile::GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        auto config = PreferencesFile::Open();
        config->Write("INIT/DBtype", 1L);
        EXPECT_EQ(PreferencesFile::Save(*config), PreferencesFile::SaveResult::WriteFailed);
        EXPECT_FALSE(TestSupport::Exists(PreferencesFile::GetPath() + ".tmp"));
    }
}

// An unreadable file must not be taken for an empty one: the save would then replace the
// other windows' entries with this window's alone.
TEST(PreferencesFile, AnUnreadableFileOpensAsNothing)
{
    TestSupport::ScopedUserDataFolder data;
    Platform::MakeFolderWithParents(Platform::GetUserDataFolder());
    TestSupport::WriteBytes(PreferencesFile::GetPath(), "[Font]\r\nTitle=Sans 12\r\n");
    wxChmod(PreferencesFile::GetPath(), 0);
    if (wxFileName::IsFileReadable(PreferencesFile::GetPath()))
        GTEST_SKIP() << "file permissions do not apply to this user";
    EXPECT_EQ(PreferencesFile::Open(), nullptr);
}

} // namespace
