// Where the program finds an ITU-R map file (the program folder first, then the per-user
// data folder) and what it tells of one it cannot read: which file, the folders it was
// looked for in, and why.
#include "earth/ITURDataFile.h"

#include "base/Platform.h"
#include "TerrainFixtures.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/log.h>

#include <string>

using TerrainFixtures::ScopedProgramFolder;
using TestSupport::ScopedUserDataFolder;
using TestSupport::TempDir;

namespace {

constexpr std::size_t Size = 5000;

// A program folder and a per-user data folder of the test's own, both made; {P} and {U}
// in a text stand for them.
struct Folders {
    TempDir program;
    ScopedProgramFolder programFolder{program.Path()};
    ScopedUserDataFolder userFolder;
    const wxString user = Platform::GetUserDataFolder();

    Folders() { Platform::MakeFolderWithParents(user); }

    wxString Expand(const wxString& text) const
    {
        wxString expanded = text;
        expanded.Replace("{P}", program.Path());
        expanded.Replace("{U}", user);
        return expanded;
    }
};

// A file of bytes bytes in that folder; no file when name is null.
struct Placed {
    const char* name;
    std::size_t bytes;
};

void Place(const wxString& folder, const Placed& file)
{
    if (file.name)
        TerrainFixtures::WriteFixtureFile(folder, file.name, std::string(file.bytes, '\x5A'));
}

} // namespace

TEST(ITURDataFile, TheProgramFolderIsSearchedFirstThenThePerUserDataFolder)
{
    const Placed none{nullptr, 0};
    const struct {
        const char* name;
        Placed program;
        Placed user;
        const char* found;   // {P}/{U} and the name, "" for none
        const char* problem; // "" for none
    } cases[] = {
        {"in neither", none, none, "", "Map.dat is in neither the program folder {P} nor the per-user data folder {U}"},
        {"whole in the program folder", {"Map.dat", Size}, none, "{P}/Map.dat", ""},
        {"whole in the per-user data folder", none, {"Map.dat", Size}, "{U}/Map.dat", ""},
        {"whole in both: the program folder's", {"Map.dat", Size}, {"Map.dat", Size + 1}, "{P}/Map.dat", ""},
        {"longer, found in another case", none, {"map.DAT", Size + 7}, "{U}/map.DAT", ""},
        {"short in the program folder", {"Map.dat", 1234}, none, "",
         "Map.dat in the program folder {P} holds 1,234 bytes where it needs 5,000"},
        {"empty in the per-user data folder", none, {"Map.dat", 0}, "",
         "Map.dat in the per-user data folder {U} holds 0 bytes where it needs 5,000"},
        {"short in both: the first found tells", {"MAP.DAT", 10}, {"Map.dat", 20}, "",
         "MAP.DAT in the program folder {P} holds 10 bytes where it needs 5,000"},
        // A broken copy beside the program hid the whole one the user had made.
        {"short in the program folder, whole in the user's", {"Map.dat", 10}, {"Map.dat", Size}, "{U}/Map.dat", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Folders folders;
        Place(folders.program.Path(), c.program);
        Place(folders.user, c.user);
        EXPECT_EQ(ITURDataFile::SearchFolders(),
                  (std::vector<wxString>{folders.program.Path(), folders.user}));
        EXPECT_EQ(ITURDataFile::Find("Map.dat", Size), folders.Expand(c.found));
        EXPECT_EQ(ITURDataFile::Problem("Map.dat", Size), folders.Expand(c.problem));
    }
}

TEST(ITURDataFile, LoadReadsTheFileFoundOrNamesEveryPathItLookedAt)
{
    const struct {
        const char* name;
        Placed program;
        Placed user;
        char expectedByte; // the first byte read; 0 when nothing loads
        const char* error; // "" for none
    } cases[] = {
        {"from the per-user data folder", {nullptr, 0}, {"Map.dat", Size}, '\x5A', ""},
        {"in neither", {nullptr, 0}, {nullptr, 0}, 0, "Error - File not found:\n{P}/Map.dat\n{U}/Map.dat"},
        {"short", {"Map.dat", 100}, {nullptr, 0}, 0, "Error: incompatible file size\n{P}/Map.dat\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Folders folders;
        Place(folders.program.Path(), c.program);
        Place(folders.user, c.user);
        TestSupport::CapturingLog log;
        const std::unique_ptr<unsigned char[]> block = ITURDataFile::Load("Map.dat", Size);
        EXPECT_EQ(block != nullptr, c.expectedByte != 0);
        if (block) {
            EXPECT_EQ(block[0], static_cast<unsigned char>(c.expectedByte));
            EXPECT_EQ(block[Size - 1], static_cast<unsigned char>(c.expectedByte));
        }
        const wxString error = folders.Expand(c.error);
        EXPECT_EQ(log.Errors(), error.empty() ? std::vector<wxString>{} : std::vector<wxString>{error});
    }
}

TEST(ITURDataFile, AFolderOfThatNameIsNoFile)
{
    Folders folders;
    ASSERT_TRUE(wxMkdir(folders.program.File("Map.dat")));
    EXPECT_EQ(ITURDataFile::Find("Map.dat", 10), "");
    EXPECT_EQ(ITURDataFile::Problem("Map.dat", 10),
              folders.Expand("Map.dat is in neither the program folder {P} nor the per-user data folder {U}"));
}
