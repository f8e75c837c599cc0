#include "base/PartFile.h"
#include "TestSupport.h"
#include "base/Platform.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

using TestSupport::Exists;
using TestSupport::FileNamesIn;
using TestSupport::ReadBytes;
using TestSupport::TempDir;
using TestSupport::WriteBytes;

namespace {

const char EarlierKept[] = "\nThe earlier file was left as it was.";
const char NothingWritten[] = "\nNo file was written.";

bool WriteAll(PartFile& part, const std::string& bytes)
{
    return std::fwrite(bytes.data(), 1, bytes.size(), part.File()) == bytes.size();
}

} // namespace

// The target takes the new bytes only on a commit; until then, and after a discard, it is
// as it was, and no part file is left either way.
TEST(PartFile, OnlyACommitReplacesTheTarget)
{
    const struct {
        const char* name;
        std::optional<std::string> earlier;
        bool commit;
        const char* keptLine;
    } cases[] = {
        {"new file committed", std::nullopt, true, NothingWritten},
        {"new file discarded", std::nullopt, false, NothingWritten},
        {"earlier file committed", std::string("earlier bytes"), true, EarlierKept},
        {"earlier file discarded", std::string("earlier bytes"), false, EarlierKept},
        {"empty earlier file discarded", std::string(), false, EarlierKept},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const wxString target = dir.File("out.kml");
        if (c.earlier)
            WriteBytes(target, *c.earlier);
        PartFile part;
        ASSERT_TRUE(part.Open(target));
        EXPECT_EQ(part.Name(), target + ".part");
        EXPECT_EQ(part.KeptLine(), c.keptLine);
        ASSERT_TRUE(WriteAll(part, std::string(100000, 'n')));
        // Written, not yet committed: the target is untouched.
        EXPECT_EQ(Exists(target), c.earlier.has_value());
        if (c.commit) {
            EXPECT_TRUE(part.Commit());
            EXPECT_EQ(ReadBytes(target), std::string(100000, 'n'));
        } else {
            EXPECT_TRUE(part.Discard());
            EXPECT_EQ(Exists(target), c.earlier.has_value());
            if (c.earlier) {
                EXPECT_EQ(ReadBytes(target), *c.earlier);
            }
        }
        EXPECT_FALSE(part.IsOpen());
        EXPECT_TRUE(part.Name().empty());
        const bool fileLeft = c.commit || c.earlier;
        EXPECT_EQ(FileNamesIn(dir.Path()), fileLeft ? std::vector<wxString>{"out.kml"} : std::vector<wxString>{});
    }

    // Let go without a commit, it discards.
    TempDir dir;
    WriteBytes(dir.File("kept.csv"), "earlier");
    {
        PartFile part;
        ASSERT_TRUE(part.Open(dir.File("kept.csv")));
        WriteAll(part, "new");
    }
    EXPECT_EQ(ReadBytes(dir.File("kept.csv")), "earlier");
    EXPECT_EQ(FileNamesIn(dir.Path()), std::vector<wxString>{"kept.csv"});
}

// A name that is taken, by another write or a leftover of a program that was killed, is
// never truncated: the next number is used.
TEST(PartFile, TakenPartNamesAreLeftAlone)
{
    TempDir dir;
    const wxString target = dir.File("grid.warray");
    WriteBytes(target + ".part", "someone else's");
    WriteBytes(target + ".part1", "a leftover");
    PartFile part;
    ASSERT_TRUE(part.Open(target));
    EXPECT_EQ(part.Name(), target + ".part2");
    WriteAll(part, "grid");
    EXPECT_TRUE(part.Commit());
    EXPECT_EQ(ReadBytes(target), "grid");
    EXPECT_EQ(ReadBytes(target + ".part"), "someone else's");
    EXPECT_EQ(ReadBytes(target + ".part1"), "a leftover");
    EXPECT_EQ(FileNamesIn(dir.Path()),
              (std::vector<wxString>{"grid.warray", "grid.warray.part", "grid.warray.part1"}));

    // A folder that does not exist has no name to try.
    PartFile missing;
    EXPECT_FALSE(missing.Open(dir.File("no/such/file.csv")));
    EXPECT_FALSE(missing.Commit());
    EXPECT_TRUE(missing.Discard());
}

#ifndef _WIN32

// A link stays a link: the file it leads to, through every link of a chain and from a
// relative link's own folder, receives the new file; the part file lies beside that file.
TEST(PartFile, ALinkStaysALinkAndItsTargetTakesTheFile)
{
    const struct {
        const char* name;
        std::vector<std::pair<const char*, const char*>> links; // link, its text (first one is the target)
        const char* real;                                        // the file the chain leads to
        bool earlier;
        bool commit;
    } cases[] = {
        {"absolute link, saved", {{"map.kml", "@/data/real.kml"}}, "data/real.kml", true, true},
        {"absolute link, discarded", {{"map.kml", "@/data/real.kml"}}, "data/real.kml", true, false},
        {"relative link into another folder", {{"map.kml", "data/real.kml"}}, "data/real.kml", true, true},
        {"relative link read from its own folder", {{"data/link.kml", "real.kml"}}, "data/real.kml", true, true},
        {"chain of two links", {{"map.kml", "data/link.kml"}, {"data/link.kml", "real.kml"}}, "data/real.kml", true,
         true},
        {"link to a missing file, saved", {{"map.kml", "data/real.kml"}}, "data/real.kml", false, true},
        {"link to a missing file, discarded", {{"map.kml", "data/real.kml"}}, "data/real.kml", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        ASSERT_TRUE(wxFileName::Mkdir(dir.File("data")));
        if (c.earlier)
            WriteBytes(dir.File(c.real), "earlier map");
        for (const auto& [link, text] : c.links) {
            // "@" stands for the temporary folder.
            const wxString linkText = text[0] == '@' ? dir.Path() + wxString(text + 1) : wxString(text);
            ASSERT_EQ(symlink(linkText.fn_str(), dir.File(link).fn_str()), 0);
        }
        const wxString target = dir.File(c.links.front().first);
        PartFile part;
        ASSERT_TRUE(part.Open(target));
        EXPECT_EQ(part.Name(), dir.File(c.real) + ".part");
        EXPECT_EQ(part.KeptLine(), c.earlier ? EarlierKept : NothingWritten);
        WriteAll(part, "new map");
        if (c.commit)
            EXPECT_TRUE(part.Commit());
        else
            EXPECT_TRUE(part.Discard());
        for (const auto& [link, text] : c.links) {
            wxString linkText;
            EXPECT_TRUE(TestSupport::ReadLink(dir.File(link), linkText)) << link;
            EXPECT_EQ(linkText, text[0] == '@' ? dir.Path() + wxString(text + 1) : wxString(text));
        }
        const bool fileThere = c.commit || c.earlier;
        EXPECT_EQ(Exists(dir.File(c.real)), fileThere);
        if (fileThere) {
            EXPECT_EQ(ReadBytes(target), c.commit ? "new map" : "earlier map");
        }
        EXPECT_FALSE(Exists(dir.File(c.real) + ".part"));
    }

    // Links that lead round in a circle name no file.
    TempDir dir;
    ASSERT_EQ(symlink("b.csv", dir.File("a.csv").fn_str()), 0);
    ASSERT_EQ(symlink("a.csv", dir.File("b.csv").fn_str()), 0);
    PartFile loop;
    EXPECT_FALSE(loop.Open(dir.File("a.csv")));
    EXPECT_TRUE(loop.Name().empty());
}

// The new file has the earlier file's permissions, or those of any new file (the umask's).
TEST(PartFile, KeepsTheEarlierFilesPermissions)
{
    const mode_t mask = umask(022);
    umask(mask);
    const struct {
        const char* name;
        int earlier; // -1: no earlier file
        int expected;
    } cases[] = {
        {"no earlier file", -1, static_cast<int>(0666 & ~mask)},
        {"private earlier file", 0600, 0600},
        {"group-writable earlier file", 0664, 0664},
        {"executable earlier file", 0750, 0750},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const wxString target = dir.File("profile.csv");
        if (c.earlier >= 0) {
            WriteBytes(target, "earlier");
            ASSERT_EQ(chmod(target.fn_str(), static_cast<mode_t>(c.earlier)), 0);
        }
        PartFile part;
        ASSERT_TRUE(part.Open(target));
        WriteAll(part, "new");
        ASSERT_TRUE(part.Commit());
        EXPECT_EQ(TestSupport::PermissionBits(target), c.expected);
    }
}

// What is no regular file (a device) cannot be replaced by a rename: it is written in place,
// and a discard removes nothing. A regular file the user may not write is refused.
TEST(PartFile, WhatCannotBeReplacedIsWrittenInPlaceOrRefused)
{
    if (!wxFileName::Exists("/dev/null"))
        GTEST_SKIP() << "no /dev/null";
    for (bool commit : {true, false}) {
        SCOPED_TRACE(commit ? "committed" : "discarded");
        PartFile part;
        ASSERT_TRUE(part.Open("/dev/null"));
        EXPECT_TRUE(part.Name().empty());
        EXPECT_EQ(part.KeptLine(), "");
        EXPECT_TRUE(WriteAll(part, "into nothing"));
        EXPECT_TRUE(commit ? part.Commit() : part.Discard());
        EXPECT_TRUE(wxFileName::Exists("/dev/null"));
    }

    TempDir dir;
    ASSERT_TRUE(wxFileName::Mkdir(dir.File("folder.csv")));
    PartFile folder;
    EXPECT_FALSE(folder.Open(dir.File("folder.csv")));

    const wxString readOnly = dir.File("read-only.csv");
    WriteBytes(readOnly, "kept");
    ASSERT_EQ(chmod(readOnly.fn_str(), 0444), 0);
    if (wxFileName::IsFileWritable(readOnly))
        GTEST_SKIP() << "file permissions do not apply to this user";
    PartFile refused;
    EXPECT_FALSE(refused.Open(readOnly));
    EXPECT_EQ(ReadBytes(readOnly), "kept");
    EXPECT_EQ(FileNamesIn(dir.Path()), std::vector<wxString>{"read-only.csv"});
}

// A write that fails part-way (the disk full) fails the commit, which removes the part file
// and keeps the earlier file.
TEST(PartFile, AFailedWriteKeepsTheEarlierFile)
{
    TempDir dir;
    const wxString target = dir.File("carriers.txt");
    WriteBytes(target, "earlier carriers");
    TestSupport::ScopedFileSizeLimit limit(4096);
    if (!limit.Active())
        GTEST_SKIP() << "the file size limit cannot be set";
    PartFile part;
    ASSERT_TRUE(part.Open(target));
    // Buffered: the failure may show at the write or only at the flush.
    WriteAll(part, std::string(100000, 'c'));
    EXPECT_FALSE(part.Commit());
    EXPECT_EQ(ReadBytes(target), "earlier carriers");
    EXPECT_EQ(FileNamesIn(dir.Path()), std::vector<wxString>{"carriers.txt"});
}

TEST(Platform, ResolvesChainsOfLinks)
{
    TempDir dir;
    ASSERT_TRUE(wxFileName::Mkdir(dir.File("sub")));
    WriteBytes(dir.File("sub/file"), "x");
    const struct {
        const char* link;
        const char* text;
    } links[] = {
        {"absolute", "@/sub/file"}, {"relative", "sub/file"},     {"sub/sibling", "file"},
        {"chain", "sub/sibling"},   {"dangling", "sub/missing"},  {"loop1", "loop2"},
        {"loop2", "loop1"},         {"through-folder", "sub/../sub/file"},
    };
    for (const auto& l : links) {
        const wxString text = l.text[0] == '@' ? dir.Path() + wxString(l.text + 1) : wxString(l.text);
        ASSERT_EQ(symlink(text.fn_str(), dir.File(l.link).fn_str()), 0) << l.link;
    }
    const struct {
        const char* path;
        wxString expected;
    } cases[] = {
        {"sub/file", dir.File("sub/file")},
        {"missing", dir.File("missing")},
        {"absolute", dir.File("sub/file")},
        {"relative", dir.File("sub/file")},
        {"sub/sibling", dir.File("sub/file")},
        {"chain", dir.File("sub/file")},
        // A link to a missing file leads to where the file would be.
        {"dangling", dir.File("sub/missing")},
        {"loop1", ""},
        {"through-folder", dir.File("sub/../sub/file")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(Platform::ResolveLinks(dir.File(c.path)), c.expected);
    }
}

#endif
