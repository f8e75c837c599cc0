#include "base/PartFile.h"
#include "FailingAllocations.h"
#include "TestSupport.h"
#include "base/Platform.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#ifndef _WIN32
#include <csignal>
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

// Writes bytes as a writer of the part file does, telling it the cause of a failed write.
bool WriteAll(PartFile& part, const std::string& bytes)
{
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), part.File()) == bytes.size())
        return true;
    part.WriteFailed(errno);
    return false;
}

// The size of the name in the system's bytes.
size_t NameBytes(const wxString& path)
{
    return std::strlen(wxFileName(path).GetFullName().fn_str());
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
        EXPECT_EQ(part.ReportLines(), c.keptLine);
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
// never truncated: the next number is used, however many leftovers there are. A part name
// never has the target's extension.
TEST(PartFile, TakenPartNamesAreLeftAlone)
{
    const struct {
        const char* name;
        const char* target;
        int leftovers; // ".part", ".part1" and up
        const char* partSuffix;
    } cases[] = {
        {"no leftover", "grid.warray", 0, ".part"},
        {"one leftover", "grid.warray", 1, ".part1"},
        {"two leftovers", "grid.warray", 2, ".part2"},
        // The 100th leftover of one name made every later save fail.
        {"a hundred leftovers", "grid.warray", 100, ".part100"},
        {"more than a hundred", "grid.warray", 130, ".part130"},
        {"a target of the part extension", "notes.part", 0, ".part1"},
        {"the extension in capitals", "notes.PART", 0, ".part1"},
        {"a numbered part extension", "notes.part1", 1, ".part2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const wxString target = dir.File(c.target);
        std::vector<wxString> others;
        for (int i = 0; i < c.leftovers; ++i) {
            const wxString leftover = i == 0 ? target + ".part" : wxString::Format("%s.part%d", target, i);
            WriteBytes(leftover, "a leftover");
            others.push_back(wxFileName(leftover).GetFullName());
        }
        PartFile part;
        ASSERT_TRUE(part.Open(target));
        EXPECT_EQ(part.Name(), target + c.partSuffix);
        WriteAll(part, "grid");
        EXPECT_TRUE(part.Commit());
        EXPECT_EQ(ReadBytes(target), "grid");
        for (const wxString& other : others)
            EXPECT_EQ(ReadBytes(dir.File(other)), "a leftover") << other;
        others.push_back(c.target);
        std::sort(others.begin(), others.end());
        EXPECT_EQ(FileNamesIn(dir.Path()), others);
    }
}

// "<name>.part" of a name of 251 to 255 bytes passes the system's limit on a name: the part
// name loses characters (whole ones) before ".part" until it fits, and keeps its suffix.
TEST(PartFile, ANameTooLongForThePartSuffixIsShortened)
{
    // Two bytes each in UTF-8.
    const wxString e = wxString::FromUTF8("\xC3\xA9");
    const struct {
        const char* name;
        wxString fileName;
        wxString partName;
    } cases[] = {
        {"250 bytes: the suffix fits", wxString('n', 246) + ".csv", wxString('n', 246) + ".csv.part"},
        // A name of 251 bytes and more could not be saved.
        {"251 bytes", wxString('n', 247) + ".csv", wxString('n', 247) + ".cs.part"},
        {"255 bytes", wxString('n', 251) + ".csv", wxString('n', 250) + ".part"},
        {"255 bytes of two-byte characters", "x" + wxString(e[0], 127), "x" + wxString(e[0], 124) + ".part"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const wxString target = dir.File(c.fileName);
        for (bool earlier : {false, true}) {
            if (earlier)
                WriteBytes(target, "earlier");
            PartFile part;
            ASSERT_TRUE(part.Open(target)) << part.ReportLines();
            EXPECT_EQ(part.Name(), dir.File(c.partName));
            EXPECT_LE(NameBytes(part.Name()), 255u);
            WriteAll(part, "new");
            EXPECT_TRUE(part.Commit());
            EXPECT_EQ(ReadBytes(target), "new");
            EXPECT_EQ(FileNamesIn(dir.Path()), std::vector<wxString>{c.fileName});
        }
    }
}

// A cause in the folder names the folder; one in the file follows the file's path. Where a
// file may refuse a rename (Windows), a refusal over an earlier file is that file's: a
// target another program held open was reported as "Folder ...: Permission denied.".
TEST(PartFile, TellsACauseInTheFolderFromOneInTheFile)
{
    const struct {
        const char* name;
        int error;
        bool replacing;
        bool fileCanRefuse;
        bool inFolder;
    } cases[] = {
        {"no permission to add a file", EACCES, false, false, true},
        {"no permission, over a file that cannot refuse", EACCES, true, false, true},
        {"no permission, a new file where files can refuse", EACCES, false, true, true},
        {"refused by the file it was to replace", EACCES, true, true, false},
        {"not permitted", EPERM, true, true, true},
        {"a read-only file system", EROFS, true, true, true},
        {"a folder missing on the way", ENOENT, false, false, true},
        {"a file where a folder should be", ENOTDIR, false, false, true},
        {"the disk full", ENOSPC, false, false, false},
        {"a name too long", ENAMETOOLONG, false, true, false},
        {"a device busy", EBUSY, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PartFile::CauseLiesInFolder(c.error, c.replacing, c.fileCanRefuse), c.inFolder);
    }
}

// A name is cut between whole characters: never between the two halves of a surrogate
// pair, as a wxString holds a character beyond the basic plane on Windows (UTF-16).
TEST(PartFile, CutsANameBetweenWholeCharacters)
{
    // A high and a low surrogate, as UTF-16 holds U+1F600; elsewhere code units alone.
    const wxString pair = wxString(wxUniChar(0xD83D)) + wxUniChar(0xDE00);
    const struct {
        const char* name;
        wxString text;
        size_t length;
        size_t whole;
    } cases[] = {
        {"plain text", "abcdef", 4, 4},
        {"nothing", "abc", 0, 0},
        {"all of it", "abc", 3, 3},
        {"more than it has", "abc", 7, 3},
        {"before a pair", "ab" + pair, 2, 2},
        {"after a pair", "ab" + pair + "c", 4, 4},
        // Cut in two, the name held half a character: a name no system takes.
        {"inside a pair", "ab" + pair + "c", 3, 2},
        {"inside a pair at the start", pair + "c", 1, 0},
        {"a low surrogate alone", wxString("a") + wxUniChar(0xDE00) + "b", 1, 1},
        {"two high surrogates", wxString("a") + wxUniChar(0xD83D) + wxUniChar(0xD83D), 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PartFile::WholeCharacters(c.text, c.length), c.whole);
    }
}

// Where the system limits the whole path (Windows: 259 characters), a part path over the
// limit loses the characters it has too many; a path in the "\\?\" form has no limit, and
// neither has a system that tells a name too long itself. Windows gave no ENAMETOOLONG
// for a long path, and the part file could not be made.
TEST(PartFile, CountsTheCharactersOverThePathLimit)
{
    const wxString folder = "C:\\Users\\eng\\" + wxString('f', 200) + "\\";
    const struct {
        const char* name;
        wxString path;
        size_t limit;
        size_t over;
    } cases[] = {
        {"within the limit", folder + wxString('n', 30) + ".kml.part", 259, 0},
        {"at the limit", folder + wxString('n', 36) + ".kml.part", 259, 0},
        {"one over", folder + wxString('n', 37) + ".kml.part", 259, 1},
        {"five over", folder + wxString('n', 41) + ".kml.part", 259, 5},
        {"the long form", "\\\\?\\" + folder + wxString('n', 200) + ".kml.part", 259, 0},
        {"no limit", folder + wxString('n', 200) + ".kml.part", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PartFile::CharactersOverLimit(c.path, c.limit), c.over);
    }
}

#ifndef _WIN32

// A part file let go without a commit is removed by the destructor, which allocates
// nothing and reports nothing, since memory may be short there; Discard reports a part
// file it could not remove. The destructor converted the name on the heap: a save left by
// std::bad_alloc while memory stayed short ended the program and left its part file.
TEST(PartFile, LettingGoRemovesThePartFileWithoutAllocating)
{
    enum class Part {
        File,   // as made
        Gone,   // removed by someone else
        Folder, // a folder in its place, which no file removal takes
    };
    const struct {
        const char* name;
        Part part;
        bool discard; // else let go
        bool removed;
    } cases[] = {
        {"let go", Part::File, false, true},
        {"discarded", Part::File, true, true},
        {"let go, the part file gone", Part::Gone, false, true},
        {"discarded, the part file gone", Part::Gone, true, true},
        {"let go, a folder in its place", Part::Folder, false, false},
        {"discarded, a folder in its place", Part::Folder, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const wxString target = dir.File("sites.kml");
        WriteBytes(target, "earlier");
        auto part = std::make_unique<PartFile>();
        ASSERT_TRUE(part->Open(target));
        const wxString name = part->Name();
        WriteAll(*part, "new sites");
        if (c.part != Part::File) {
            ASSERT_EQ(unlink(name.fn_str()), 0);
        }
        if (c.part == Part::Folder) {
            ASSERT_TRUE(wxFileName::Mkdir(name));
        }
        TestSupport::CapturingLog log;
        if (c.discard) {
            EXPECT_EQ(part->Discard(), c.removed);
        } else {
            using TestSupport::FailingAllocations;
            const auto letGo = [&](const FailingAllocations::Arm& arm) {
                arm();
                part.reset();
            };
            EXPECT_EQ(FailingAllocations::CountIn(letGo, FailingAllocations::Counted::ThisThread, 0), 0);
        }
        EXPECT_EQ(ReadBytes(target), "earlier");
        EXPECT_EQ(wxFileName::Exists(name), !c.removed);
        if (c.discard && !c.removed) {
            ASSERT_EQ(log.Errors().size(), 1u);
            EXPECT_TRUE(log.Errors()[0].Contains("File '" + name + "' couldn't be removed")) << log.AllText();
        } else {
            EXPECT_TRUE(log.Errors().empty()) << log.AllText();
        }
    }
}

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
        EXPECT_EQ(part.ReportLines(), c.earlier ? EarlierKept : NothingWritten);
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

// The part file has the earlier file's permissions from its creation, whatever the umask,
// and the new file keeps them; a new file has those of any new file (the umask's).
TEST(PartFile, HasTheEarlierFilesPermissionsFromTheStart)
{
    const mode_t saved = umask(022);
    const struct {
        const char* name;
        int earlier; // -1: no earlier file
        mode_t mask;
        int expected;
    } cases[] = {
        {"no earlier file", -1, 022, 0644},
        {"no earlier file, private umask", -1, 077, 0600},
        // The part file of a 0640 file was made 0644: readable by all while it was written.
        {"file of a group", 0640, 022, 0640},
        {"private earlier file", 0600, 022, 0600},
        {"group-writable earlier file under a private umask", 0664, 077, 0664},
        {"executable earlier file", 0750, 022, 0750},
        {"readable by others only", 0604, 022, 0604},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        umask(c.mask);
        TempDir dir;
        const wxString target = dir.File("profile.csv");
        if (c.earlier >= 0) {
            WriteBytes(target, "earlier");
            ASSERT_EQ(chmod(target.fn_str(), static_cast<mode_t>(c.earlier)), 0);
        }
        PartFile part;
        ASSERT_TRUE(part.Open(target));
        EXPECT_EQ(TestSupport::PermissionBits(part.Name()), c.expected);
        WriteAll(part, "new");
        ASSERT_TRUE(part.Commit());
        EXPECT_EQ(TestSupport::PermissionBits(target), c.expected);
    }
    umask(saved);
}

// A run killed while it writes over a 0640 file leaves a part file of 0640 holding what it
// wrote, and the earlier file as it was.
TEST(PartFileDeathTest, AKilledRunLeavesNothingMoreReadableThanTheTarget)
{
    TempDir dir;
    const wxString target = dir.File("licences.csv");
    WriteBytes(target, "earlier");
    ASSERT_EQ(chmod(target.fn_str(), 0640), 0);
    EXPECT_EXIT(
        {
            PartFile part;
            if (part.Open(target) && WriteAll(part, "the new content") && std::fflush(part.File()) == 0)
                std::raise(SIGKILL);
            std::exit(1);
        },
        testing::KilledBySignal(SIGKILL), "");
    EXPECT_EQ(FileNamesIn(dir.Path()), (std::vector<wxString>{"licences.csv", "licences.csv.part"}));
    EXPECT_EQ(ReadBytes(target + ".part"), "the new content");
    EXPECT_EQ(TestSupport::PermissionBits(target + ".part"), 0640);
    EXPECT_EQ(ReadBytes(target), "earlier");
    EXPECT_EQ(TestSupport::PermissionBits(target), 0640);
}

// The owner and group of the earlier file are kept where the system lets the writer give
// them: root any, another user a group it belongs to.
TEST(PartFile, KeepsTheOwnerAndGroupWhereTheSystemLets)
{
    struct Case {
        const char* name;
        uid_t owner;
        gid_t group;
        int mode;
    };
    std::vector<Case> cases;
    if (geteuid() == 0) {
        cases.push_back({"another user's file", 4242, 4343, 0640});
        // A change of owner clears the set-group bit: the mode is given after the owner.
        cases.push_back({"another user's set-group-id program", 4242, 4343, 02750});
    } else {
        std::vector<gid_t> groups(static_cast<size_t>(std::max(getgroups(0, nullptr), 0)));
        groups.resize(static_cast<size_t>(std::max(getgroups(static_cast<int>(groups.size()), groups.data()), 0)));
        for (gid_t group : groups) {
            if (group != getegid()) {
                cases.push_back({"a file of another group of the writer", geteuid(), group, 0640});
                break;
            }
        }
    }
    if (cases.empty())
        GTEST_SKIP() << "this user belongs to one group only";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const wxString target = dir.File("grid.warray");
        WriteBytes(target, "earlier");
        ASSERT_EQ(chown(target.fn_str(), c.owner, c.group), 0);
        ASSERT_EQ(chmod(target.fn_str(), static_cast<mode_t>(c.mode)), 0);
        const auto expectKept = [&c](const wxString& file) {
            struct stat info;
            ASSERT_EQ(stat(file.fn_str(), &info), 0);
            EXPECT_EQ(info.st_uid, c.owner) << file;
            EXPECT_EQ(info.st_gid, c.group) << file;
            EXPECT_EQ(static_cast<int>(info.st_mode & 07777), c.mode) << file;
        };
        PartFile part;
        ASSERT_TRUE(part.Open(target));
        expectKept(part.Name());
        WriteAll(part, "new");
        ASSERT_TRUE(part.Commit());
        EXPECT_EQ(ReadBytes(target), "new");
        expectKept(target);
    }
}

// Where the earlier file's group cannot be given (a writer outside that group), the
// writer's own group gets the rights the earlier file gives both its group and others. The
// group's bits were cleared and others' kept: 0666 became 0606.
TEST(PartFileDeathTest, AGroupThatCannotBeGivenGetsNoMoreThanOthers)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root makes a file of a group its writer is not in";
    const struct {
        int earlier;
        int expected;
    } cases[] = {
        {0666, 0666}, {0662, 0622}, {0646, 0646}, {0672, 0622}, {0602, 0602}, {02666, 0666},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::oct << c.earlier);
        TempDir dir;
        ASSERT_EQ(chmod(dir.Path().fn_str(), 0777), 0);
        const wxString target = dir.File("shared.csv");
        WriteBytes(target, "earlier");
        ASSERT_EQ(chmod(target.fn_str(), static_cast<mode_t>(c.earlier)), 0);
        // The part file is checked from its creation, by the writer that made it.
        EXPECT_EXIT(
            {
                if (!TestSupport::BecomeUnprivileged())
                    std::_Exit(2);
                PartFile part;
                if (!part.Open(target))
                    std::_Exit(3);
                const int bits = TestSupport::PermissionBits(part.Name());
                if (bits != c.expected)
                    std::fprintf(stderr, "the part file has %o\n", static_cast<unsigned>(bits));
                std::_Exit(WriteAll(part, "new") && part.Commit() && bits == c.expected ? 0 : 1);
            },
            testing::ExitedWithCode(0), "");
        EXPECT_EQ(ReadBytes(target), "new");
        EXPECT_EQ(TestSupport::PermissionBits(target), c.expected);
    }
}

// The new file takes the name: a hard link to the earlier file keeps the earlier bytes.
TEST(PartFile, AHardLinkKeepsTheEarlierBytes)
{
    TempDir dir;
    const wxString target = dir.File("out.kml");
    WriteBytes(target, "earlier");
    ASSERT_EQ(link(target.fn_str(), dir.File("linked.kml").fn_str()), 0);
    PartFile part;
    ASSERT_TRUE(part.Open(target));
    WriteAll(part, "new");
    ASSERT_TRUE(part.Commit());
    EXPECT_EQ(ReadBytes(target), "new");
    EXPECT_EQ(ReadBytes(dir.File("linked.kml")), "earlier");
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
        EXPECT_EQ(part.ReportLines(), "");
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
// and keeps the earlier file; the report says why.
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
    EXPECT_EQ(part.ReportLines(), "\nFile too large." + std::string(EarlierKept));
}

// A write that cannot start, or cannot end, is reported with the cause the system gave,
// naming the folder where the folder is meant, before the line on the earlier file.
TEST(PartFile, TheReportNamesTheCause)
{
    TempDir dir;
    WriteBytes(dir.File("blocker"), "a file where a folder should be");
    ASSERT_EQ(symlink("loop.csv", dir.File("loop.csv").fn_str()), 0);
    WriteBytes(dir.File("read-only.csv"), "kept");
    ASSERT_EQ(chmod(dir.File("read-only.csv").fn_str(), 0444), 0);
    ASSERT_TRUE(wxFileName::Mkdir(dir.File("closed")));
    ASSERT_EQ(chmod(dir.File("closed").fn_str(), 0555), 0);
    // Root writes whatever the permissions say.
    const bool permissionsApply = !wxFileName::IsFileWritable(dir.File("read-only.csv"));
    const struct {
        const char* name;
        wxString target;
        bool permissions; // only where permissions apply to this user
        wxString lines;
    } cases[] = {
        {"missing folder", dir.File("no/such/file.csv"), false,
         "\nFolder " + dir.File("no/such") + ": No such file or directory." + NothingWritten},
        {"a file in the folder's place", dir.File("blocker/file.csv"), false,
         "\nFolder " + dir.File("blocker") + ": Not a directory." + NothingWritten},
        {"links in a loop", dir.File("loop.csv"), false,
         "\nToo many levels of symbolic links." + std::string(NothingWritten)},
        {"a name too long", dir.File(wxString('n', 256)), false, "\nFile name too long." + std::string(NothingWritten)},
        {"a file that may not be written", dir.File("read-only.csv"), true,
         "\nPermission denied." + std::string(EarlierKept)},
        {"a folder that may not be written", dir.File("closed/file.csv"), true,
         "\nFolder " + dir.File("closed") + ": Permission denied." + NothingWritten},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.permissions && !permissionsApply)
            continue;
        PartFile part;
        EXPECT_FALSE(part.Open(c.target));
        // Nothing to commit, nothing to remove; the report stays.
        EXPECT_FALSE(part.Commit());
        EXPECT_TRUE(part.Discard());
        EXPECT_EQ(part.ReportLines(), c.lines);
    }
    EXPECT_EQ(FileNamesIn(dir.Path()), (std::vector<wxString>{"blocker", "loop.csv", "read-only.csv"}));
}

// The cause as its own line: the system's text, after the folder when the folder is meant.
TEST(PartFile, CauseLines)
{
    const struct {
        int error;
        const char* folder;
        const char* line;
    } cases[] = {
        {0, "", ""},
        {0, "/data/maps", ""},
        {ENOSPC, "", "\nNo space left on device."},
        {EDQUOT, "", "\nDisk quota exceeded."},
        {EACCES, "/data/maps", "\nFolder /data/maps: Permission denied."},
        {EROFS, "/media/usb", "\nFolder /media/usb: Read-only file system."},
        {ENAMETOOLONG, "", "\nFile name too long."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(PartFile::CauseLine(c.error, c.folder), c.line);
    }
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

// A file is made only where none is; a folder is put on the disk, or there is nothing to do.
TEST(Platform, CreatesOnlyNewFilesAndSyncsFolders)
{
    TempDir dir;
    WriteBytes(dir.File("taken"), "someone's");
    errno = 0;
    EXPECT_EQ(Platform::CreateFileLike(Platform::NativePathOf(dir.File("taken")), wxString()), nullptr);
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(ReadBytes(dir.File("taken")), "someone's");
    errno = 0;
    EXPECT_EQ(Platform::CreateFileLike(Platform::NativePathOf(dir.File("none/new")), wxString()), nullptr);
    EXPECT_EQ(errno, ENOENT);
    std::FILE* file = Platform::CreateFileLike(Platform::NativePathOf(dir.File("new")), dir.File("taken"));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(std::fclose(file), 0);
    EXPECT_EQ(ReadBytes(dir.File("new")), "");

    const int folder = Platform::OpenFolder(dir.Path());
    EXPECT_GE(folder, 0);
    EXPECT_TRUE(Platform::SyncFolder(folder));
    Platform::CloseFolder(folder);
    EXPECT_EQ(Platform::OpenFolder(dir.File("none")), -1);
    EXPECT_TRUE(Platform::SyncFolder(-1));
}

#endif
