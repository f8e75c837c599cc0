/*
 * Tests platform helpers and text decoding with gtest: case-insensitive file and folder lookup in
 * a temporary directory, nested folder creation, overrides of the program and user data folders,
 * UTF-8 encoding of code points, UTF-8 validation with a Windows-1252 fallback, and giving freed
 * heap memory back. Tests that change process-wide state (the program folder, the user data
 * folder, XDG_DATA_HOME) save it first and restore it, so later tests see the original values.
 */
#include "base/Platform.h"
#include "FreedMemoryProbe.h"
#include "TestSupport.h"
#include "base/TextDecoding.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <cstdint>
#include <string>

using TestSupport::FreedMemoryProbe;
using TestSupport::TempDir;
using TestSupport::WriteBytes;

TEST(Platform, FindsFilesWithoutRegardToCase)
{
    TempDir dir;
    WriteBytes(dir.File("Device_Details.CSV"), "x");
    WriteBytes(dir.File("site.csv"), "x");
    EXPECT_EQ(Platform::FindFileNoCase(dir.Path(), "device_details.csv"), dir.File("Device_Details.CSV"));
    EXPECT_EQ(Platform::FindFileNoCase(dir.Path(), "SITE.CSV"), dir.File("site.csv"));
    EXPECT_EQ(Platform::FindFileNoCase(dir.Path(), "site.csv"), dir.File("site.csv"));
    EXPECT_EQ(Platform::FindFileNoCase(dir.Path(), "client.csv"), "");
    // Searching inside a folder that does not exist gives an empty result rather than failing.
    EXPECT_EQ(Platform::FindFileNoCase(dir.File("nowhere"), "site.csv"), "");

    // Files and folders are told apart: each search passes over the other kind.
    ASSERT_TRUE(wxFileName::Mkdir(dir.File("Brevan")));
    // A folder named like a file makes the later FindFileNoCase for "client.csv" return empty,
    // showing that the file search skips folders.
    ASSERT_TRUE(wxFileName::Mkdir(dir.File("client.csv")));
    EXPECT_EQ(Platform::FindFolderNoCase(dir.Path(), "BREVAN"), dir.File("Brevan"));
    EXPECT_EQ(Platform::FindFolderNoCase(dir.Path(), "Brevan"), dir.File("Brevan"));
    EXPECT_EQ(Platform::FindFolderNoCase(dir.Path(), "site.csv"), "");
    EXPECT_EQ(Platform::FindFileNoCase(dir.Path(), "brevan"), "");
    EXPECT_EQ(Platform::FindFileNoCase(dir.Path(), "client.csv"), "");
}

TEST(Platform, Folders)
{
    TempDir dir;
    const wxString deep = dir.File("a/b/c");
    EXPECT_TRUE(Platform::MakeFolderWithParents(deep));
    EXPECT_TRUE(wxFileName::DirExists(deep));
    // Calling again on a folder that already exists still reports success.
    EXPECT_TRUE(Platform::MakeFolderWithParents(deep));
    WriteBytes(dir.File("file"), "x");
    // This fails because a regular file sits where a parent folder would have to be created.
    EXPECT_FALSE(Platform::MakeFolderWithParents(dir.File("file/sub")));

    const wxString saved = Platform::GetProgramFolder();
    // The getter returns the path without the trailing slash given here.
    Platform::SetProgramFolder(dir.Path() + "/");
    EXPECT_EQ(Platform::GetProgramFolder(), dir.Path());
    // An empty string clears the override, so the getter falls back to its earlier value.
    Platform::SetProgramFolder("");
    EXPECT_EQ(Platform::GetProgramFolder(), saved);

#ifndef _WIN32
    const wxString userSaved = Platform::GetUserDataFolder();
    // Clearing the override makes the getter derive the folder from the environment.
    Platform::SetUserDataFolder("");
    wxString oldXdg;
    const bool hadXdg = wxGetEnv("XDG_DATA_HOME", &oldXdg);
    wxSetEnv("XDG_DATA_HOME", dir.Path());
    // With XDG_DATA_HOME set, the folder is that path plus "/Halvorix"; once it is unset, the home
    // directory plus "/.local/share" is used instead.
    EXPECT_EQ(Platform::GetUserDataFolder(), dir.Path() + "/Halvorix");
    wxUnsetEnv("XDG_DATA_HOME");
    EXPECT_EQ(Platform::GetUserDataFolder(), wxFileName::GetHomeDir() + "/.local/share/Halvorix");
    // Put back the caller's XDG_DATA_HOME, if there was one, before restoring the override.
    if (hadXdg)
        wxSetEnv("XDG_DATA_HOME", oldXdg);
    Platform::SetUserDataFolder(userSaved);
    EXPECT_EQ(Platform::PlatformName(), "Linux");
#endif
}

TEST(TextDecoding, CodePointsAsUTF8)
{
    const struct {
        uint32_t code;
        std::string utf8;
    } cases[] = {
        {0x41, "A"},
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {0x20AC, "\xE2\x82\xAC"},
        {0xFFFD, "\xEF\xBF\xBD"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x1F600, "\xF0\x9F\x98\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
    };
    // The cases sit on each side of the length boundaries (0x7F/0x80, 0x7FF/0x800,
    // 0xFFFF/0x10000), so each switch between 1-, 2-, 3- and 4-byte output is exercised.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // Starting from "x" shows that AppendCodePoint appends to the string rather than replacing
        // it.
        std::string out = "x";
        TextDecoding::AppendCodePoint(out, c.code);
        EXPECT_EQ(out, "x" + c.utf8);
    }
}

TEST(TextDecoding, Utf8ValidationAndWindows1252Fallback)
{
    const struct {
        const char* name;
        std::string bytes;
        bool valid;
        std::string utf8;
    } cases[] = {
        {"ascii", "abc", true, "abc"},
        {"two-byte", "\xC3\xA9", true, "\xC3\xA9"},
        {"four-byte", "\xF0\x9F\x98\x80", true, "\xF0\x9F\x98\x80"},
        {"lone e-acute byte", "caf\xE9", false, "caf\xC3\xA9"},
        {"euro and quotes", "\x80\x93\x94", false, "\xE2\x82\xAC\xE2\x80\x9C\xE2\x80\x9D"},
        {"unassigned 0x81", "\x81", false, "\xC2\x81"},
        {"overlong slash", "\xC0\xAF", false, "\xC3\x80\xC2\xAF"},
        {"surrogate", "\xED\xA0\x80", false, "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},
        {"truncated", "\xE2\x82", false, "\xC3\xA2\xE2\x80\x9A"},
    };
    // For every invalid case, each byte is converted on its own, so a rejected sequence (overlong,
    // surrogate, truncated) becomes several characters rather than one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextDecoding::IsValidUTF8(c.bytes.data(), c.bytes.size()), c.valid);
        EXPECT_EQ(TextDecoding::ToUTF8(c.bytes.data(), c.bytes.size()), c.utf8);
        // Decode must give the same text as ToUTF8, only as a wxString.
        EXPECT_EQ(TextDecoding::Decode(c.bytes), wxString::FromUTF8(c.utf8.data(), c.utf8.size()));
    }
}

// Memory freed in the middle of the heap stays with the process, the block after it
// keeping the heap from shrinking at its end, as the rows of a large extraction kept
// gigabytes after their conversion; the call gives it back.
TEST(Platform, ReturnFreedMemoryGivesTheFreedMiddleOfTheHeapBack)
{
    // Skipped, not failed, where the probe cannot read the allocator's figures.
    if (!FreedMemoryProbe::Measures())
        GTEST_SKIP() << "the allocator's memory cannot be seen here";
    FreedMemoryProbe freed;
    freed.Free();
    // Freed alone, it stays: what goes back is the call's doing.
    EXPECT_FALSE(freed.Returned());
    // Only this call should turn Returned() from false to true.
    Platform::ReturnFreedMemory();
    EXPECT_TRUE(freed.Returned());
}
