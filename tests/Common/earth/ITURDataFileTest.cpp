// What the program tells of an ITU-R map file it cannot read: which file, the folder it
// was looked for in, and why.
#include "earth/ITURDataFile.h"

#include "TerrainFixtures.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <string>

using TerrainFixtures::ScopedProgramFolder;
using TestSupport::TempDir;

TEST(ITURDataFile, ProblemNamesTheFileTheFolderAndTheCause)
{
    constexpr std::size_t Size = 5000;
    const struct {
        const char* name;
        const char* written; // nullptr: no file
        std::size_t bytes;
        const char* expected; // {F}: the folder
    } cases[] = {
        {"missing", nullptr, 0, "Map.dat is not in the folder {F}"},
        {"short", "Map.dat", 1234, "Map.dat in the folder {F} holds 1,234 bytes where it needs 5,000"},
        {"empty", "Map.dat", 0, "Map.dat in the folder {F} holds 0 bytes where it needs 5,000"},
        {"short, found in another case", "MAP.DAT", 10, "MAP.DAT in the folder {F} holds 10 bytes where it needs 5,000"},
        {"exact size", "Map.dat", Size, ""},
        {"longer", "map.dat", Size + 7, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        if (c.written)
            TerrainFixtures::WriteFixtureFile(dir.Path(), c.written, std::string(c.bytes, '\x5A'));
        ScopedProgramFolder program(dir.Path());
        wxString expected = c.expected;
        expected.Replace("{F}", dir.Path());
        EXPECT_EQ(ITURDataFile::Problem("Map.dat", Size), expected);
    }
}

TEST(ITURDataFile, AFolderOfThatNameIsNoFile)
{
    TempDir dir;
    ASSERT_TRUE(wxMkdir(dir.File("Map.dat")));
    ScopedProgramFolder program(dir.Path());
    EXPECT_EQ(ITURDataFile::Problem("Map.dat", 10), "Map.dat is not in the folder " + dir.Path());
}
