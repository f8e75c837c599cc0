#include "FailingAllocations.h"
#include "TestSupport.h"
#include "base/TextFileReader.h"
#include "base/TextFileWriter.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <new>
#include <string>
#include <vector>

using TestSupport::ReadBytes;
using TestSupport::TempDir;
using TestSupport::WriteBytes;

namespace {

std::vector<std::string> ReadAllLines(const wxString& path, TextFileReader::Encoding* encoding = nullptr)
{
    TextFileReader reader;
    EXPECT_TRUE(reader.Open(path));
    std::vector<std::string> lines;
    std::string line;
    while (reader.ReadLine(line))
        lines.push_back(line);
    EXPECT_FALSE(reader.Failed());
    if (encoding)
        *encoding = reader.GetEncoding();
    return lines;
}

} // namespace

TEST(TextFileWriter, WritesByteOrderMarkAndCrLf)
{
    TempDir dir;
    ASSERT_TRUE(TextFileWriter::WriteFile(dir.File("a.txt"), wxString::FromUTF8("one\ntwo \xC3\xA9\n")));
    EXPECT_EQ(ReadBytes(dir.File("a.txt")), "\xEF\xBB\xBFone\r\ntwo \xC3\xA9\r\n");

    ASSERT_TRUE(TextFileWriter::WriteFile(dir.File("b.kml"), "<a>\n</a>", true, TextFileWriter::LineEnds::LF));
    EXPECT_EQ(ReadBytes(dir.File("b.kml")), "\xEF\xBB\xBF<a>\n</a>");

    TextFileWriter append;
    ASSERT_TRUE(append.Open(dir.File("a.txt"), TextFileWriter::Mode::Append, false));
    append.Write("three\n");
    EXPECT_TRUE(append.Close());
    EXPECT_EQ(ReadBytes(dir.File("a.txt")), "\xEF\xBB\xBFone\r\ntwo \xC3\xA9\r\nthree\r\n");

    TextFileWriter fresh;
    ASSERT_TRUE(fresh.Open(dir.File("c.txt"), TextFileWriter::Mode::Append, false));
    fresh.Write("x");
    EXPECT_TRUE(fresh.Close());
    EXPECT_EQ(ReadBytes(dir.File("c.txt")), "x");
}

// A writer stopped part-way (a cancelled conversion) leaves the earlier file as it was, or
// no file where there was none, and no part file; an appended file keeps what was added.
TEST(TextFileWriter, DiscardKeepsTheEarlierFile)
{
    TempDir dir;
    const wxString path = dir.File("part.txt");
    WriteBytes(path, "an earlier file");
    TextFileWriter writer;
    ASSERT_TRUE(writer.Open(path));
    EXPECT_EQ(writer.ReportLines(), "\nThe earlier file was left as it was.");
    writer.Write(wxString('x', 200000));
    EXPECT_TRUE(writer.Discard());
    EXPECT_EQ(ReadBytes(path), "an earlier file");
    EXPECT_FALSE(writer.IsOpen());
    // Nothing more is written, and the discarded file is no success.
    EXPECT_FALSE(writer.Write("more"));
    EXPECT_FALSE(writer.Close());
    EXPECT_EQ(ReadBytes(path), "an earlier file");
    EXPECT_EQ(TestSupport::FileNamesIn(dir.Path()), std::vector<wxString>{"part.txt"});

    TextFileWriter fresh;
    ASSERT_TRUE(fresh.Open(dir.File("new.txt")));
    EXPECT_EQ(fresh.ReportLines(), "\nNo file was written.");
    fresh.Write("text");
    EXPECT_TRUE(fresh.Discard());
    EXPECT_FALSE(TestSupport::Exists(dir.File("new.txt")));

    TextFileWriter appended;
    ASSERT_TRUE(appended.Open(path, TextFileWriter::Mode::Append, false));
    EXPECT_EQ(appended.ReportLines(), "");
    appended.Write(" and more");
    EXPECT_TRUE(appended.Discard());
    EXPECT_EQ(ReadBytes(path), "an earlier file and more");
    EXPECT_EQ(TestSupport::FileNamesIn(dir.Path()), std::vector<wxString>{"part.txt"});

    // A file that was never opened leaves nothing to remove.
    TextFileWriter missingFolder;
    EXPECT_FALSE(missingFolder.Open(dir.File("no/such/folder.txt")));
    EXPECT_TRUE(missingFolder.Discard());
}

// A writer left without Close() (by a std::bad_alloc part-way through a save above all)
// gave the chosen name what it had written so far: a cut file that passed for a whole one.
// It now discards its part file, and the earlier file stays; an appended file keeps what
// was added.
TEST(TextFileWriter, AWriterLeftWithoutCloseKeepsTheEarlierFile)
{
    const std::string earlierBytes = "an earlier file";
    struct Case {
        const char* name;
        TextFileWriter::Mode mode;
        bool earlier; // a file stands at the path before
        bool thrown;  // left by an exception, else at the end of its scope
        std::string after; // the file's bytes afterwards; empty: no file
    };
    const Case cases[] = {
        {"created, left by an exception", TextFileWriter::Mode::Create, true, true, earlierBytes},
        {"created, left at the end of its scope", TextFileWriter::Mode::Create, true, false, earlierBytes},
        {"created where no file stood", TextFileWriter::Mode::Create, false, true, ""},
        {"appended, left by an exception", TextFileWriter::Mode::Append, true, true, earlierBytes + " and more"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const wxString path = dir.File("file.txt");
        if (c.earlier)
            WriteBytes(path, earlierBytes);
        try {
            TextFileWriter writer;
            ASSERT_TRUE(writer.Open(path, c.mode, false));
            writer.Write(" and more");
            if (c.thrown)
                throw std::bad_alloc();
        } catch (const std::bad_alloc&) {
        }
        EXPECT_EQ(TestSupport::Exists(path), !c.after.empty());
        if (!c.after.empty()) {
            EXPECT_EQ(ReadBytes(path), c.after);
        }
        EXPECT_EQ(TestSupport::FileNamesIn(dir.Path()),
                  c.after.empty() ? std::vector<wxString>{} : std::vector<wxString>{"file.txt"});
    }
}

// Let go without Close(), a writer discards its file without allocating: a save left by
// std::bad_alloc lets go of it while memory may still be short, where an allocation ends
// the program. The part file's removal converted its name on the heap.
TEST(TextFileWriter, LettingGoAllocatesNothing)
{
    const std::string earlierBytes = "an earlier file";
    const struct {
        const char* name;
        TextFileWriter::Mode mode;
        std::string after;
    } cases[] = {
        {"created", TextFileWriter::Mode::Create, earlierBytes},
        {"appended", TextFileWriter::Mode::Append, earlierBytes + " and more"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const wxString path = dir.File("file.txt");
        WriteBytes(path, earlierBytes);
        auto writer = std::make_unique<TextFileWriter>();
        ASSERT_TRUE(writer->Open(path, c.mode, false));
        writer->Write(" and more");
        using TestSupport::FailingAllocations;
        const auto letGo = [&](const FailingAllocations::Arm& arm) {
            arm();
            writer.reset();
        };
        EXPECT_EQ(FailingAllocations::CountIn(letGo, FailingAllocations::Counted::ThisThread, 0), 0);
        EXPECT_EQ(ReadBytes(path), c.after);
        EXPECT_EQ(TestSupport::FileNamesIn(dir.Path()), std::vector<wxString>{"file.txt"});
    }
}

// Opened again while its file is open, a writer discards that file, which its writer never
// finished: the first target keeps its earlier bytes, or has no file (an appended file
// keeps what was added). Open closed it and gave it the chosen name.
TEST(TextFileWriter, OpenedAgainDiscardsTheFileStillOpen)
{
    const std::string earlierBytes = "an earlier file";
    const struct {
        const char* name;
        TextFileWriter::Mode mode;
        bool earlier;
        std::string after; // the first file's bytes afterwards; empty: no file
    } cases[] = {
        {"created over an earlier file", TextFileWriter::Mode::Create, true, earlierBytes},
        {"created where no file stood", TextFileWriter::Mode::Create, false, ""},
        {"appended", TextFileWriter::Mode::Append, true, earlierBytes + " and more"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const wxString first = dir.File("first.txt");
        if (c.earlier)
            WriteBytes(first, earlierBytes);
        TextFileWriter writer;
        ASSERT_TRUE(writer.Open(first, c.mode, false));
        writer.Write(" and more");
        ASSERT_TRUE(writer.Open(dir.File("second.txt"), TextFileWriter::Mode::Create, false));
        writer.Write("second");
        EXPECT_TRUE(writer.Close());
        EXPECT_EQ(ReadBytes(dir.File("second.txt")), "second");
        EXPECT_EQ(TestSupport::Exists(first), !c.after.empty());
        if (!c.after.empty()) {
            EXPECT_EQ(ReadBytes(first), c.after);
        }
        const std::vector<wxString> left =
            c.after.empty() ? std::vector<wxString>{"second.txt"} : std::vector<wxString>{"first.txt", "second.txt"};
        EXPECT_EQ(TestSupport::FileNamesIn(dir.Path()), left);
    }
}

// A failed write is never a success, and its report lines give the cause the system gave,
// then what became of the earlier file (nothing for an appended file or a device).
TEST(TextFileWriter, ReportsFailures)
{
    TempDir dir;
    WriteBytes(dir.File("earlier.csv"), "earlier");
    const bool full = wxFileName::Exists("/dev/full");
    const struct {
        const char* name;
        wxString path;
        TextFileWriter::Mode mode;
        bool opens;
        unsigned long long sizeLimit; // 0: none
        wxString lines;
    } cases[] = {
        {"missing folder", dir.File("no/such/folder.txt"), TextFileWriter::Mode::Create, false, 0,
         "\nFolder " + dir.File("no/such") + ": No such file or directory.\nNo file was written."},
        {"appended in a missing folder", dir.File("no/such/folder.txt"), TextFileWriter::Mode::Append, false, 0,
         "\nNo such file or directory."},
        {"the disk full part-way", dir.File("earlier.csv"), TextFileWriter::Mode::Create, true, 4096,
         "\nFile too large.\nThe earlier file was left as it was."},
        {"a full device", "/dev/full", TextFileWriter::Mode::Create, true, 0, "\nNo space left on device."},
        {"appended to a full device", "/dev/full", TextFileWriter::Mode::Append, true, 0, "\nNo space left on device."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.path == "/dev/full" && !full)
            continue;
        std::optional<TestSupport::ScopedFileSizeLimit> limit;
        if (c.sizeLimit > 0) {
            limit.emplace(c.sizeLimit);
            if (!limit->Active())
                continue;
        }
        TextFileWriter writer;
        EXPECT_EQ(writer.Open(c.path, c.mode), c.opens);
        // A full device accepts the open and fails on write or flush.
        EXPECT_FALSE(writer.Write(wxString('x', 200000)) && writer.Write("more"));
        EXPECT_FALSE(writer.Close());
        EXPECT_EQ(writer.ReportLines(), c.lines);
    }
    EXPECT_EQ(ReadBytes(dir.File("earlier.csv")), "earlier");
    EXPECT_EQ(TestSupport::FileNamesIn(dir.Path()), std::vector<wxString>{"earlier.csv"});
    if (full) {
        EXPECT_FALSE(TextFileWriter::WriteFile("/dev/full", "small"));
    }
}

TEST(TextFileReader, EncodingsAndLineEnds)
{
    TempDir dir;
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
        TextFileReader::Encoding encoding;
    } cases[] = {
        {"utf8 with mark", "\xEF\xBB\xBF" "a\r\nb\r\n", {"a", "b"}, TextFileReader::Encoding::UTF8},
        {"utf8 without mark", "\xC3\xA9t\xC3\xA9\nx", {"\xC3\xA9t\xC3\xA9", "x"}, TextFileReader::Encoding::UTF8},
        {"windows-1252 line among utf8", "caf\xE9\n\x80 5\n\xC3\xA9", {"caf\xC3\xA9", "\xE2\x82\xAC 5", "\xC3\xA9"},
         TextFileReader::Encoding::UTF8},
        {"cr only", "a\rb\rc", {"a", "b", "c"}, TextFileReader::Encoding::UTF8},
        {"mixed ends and empty lines", "a\r\n\nb\r\rc\n", {"a", "", "b", "", "c"}, TextFileReader::Encoding::UTF8},
        {"last line without end", "a\nlast", {"a", "last"}, TextFileReader::Encoding::UTF8},
        {"empty file", "", {}, TextFileReader::Encoding::UTF8},
        {"mark only", "\xEF\xBB\xBF", {}, TextFileReader::Encoding::UTF8},
        {"utf16le", std::string("\xFF\xFE" "a\0,\0\xE9\0\r\0\n\0" "b\0", 14), {"a,\xC3\xA9", "b"},
         TextFileReader::Encoding::UTF16LE},
        {"utf16be surrogate pair", std::string("\xFE\xFF\xD8\x3D\xDE\x00\0\n", 8), {"\xF0\x9F\x98\x80"},
         TextFileReader::Encoding::UTF16BE},
        {"utf16le odd trailing byte", std::string("\xFF\xFE" "a\0b", 5), {"a\xEF\xBF\xBD"}, TextFileReader::Encoding::UTF16LE},
        // The odd byte right after the mark was dropped: no line at all.
        {"utf16le mark and one odd byte", "\xFF\xFE" "b", {"\xEF\xBF\xBD"}, TextFileReader::Encoding::UTF16LE},
        {"utf16be lone high surrogate at the end", "\xFE\xFF\xD8\x3D", {"\xEF\xBF\xBD"},
         TextFileReader::Encoding::UTF16BE},
        {"utf32le", std::string("\xFF\xFE\0\0" "a\0\0\0\n\0\0\0\x00\xF6\x01\0", 16), {"a", "\xF0\x9F\x98\x80"},
         TextFileReader::Encoding::UTF32LE},
        {"utf32be", std::string("\0\0\xFE\xFF\0\0\0\xE9\0\0\0\r\0\0\0x", 16), {"\xC3\xA9", "x"},
         TextFileReader::Encoding::UTF32BE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(dir.File("in.txt"), c.bytes);
        TextFileReader::Encoding encoding;
        EXPECT_EQ(ReadAllLines(dir.File("in.txt"), &encoding), c.lines);
        EXPECT_EQ(encoding, c.encoding);
    }
}

TEST(TextFileReader, LinesAcrossBlockBoundaries)
{
    TempDir dir;
    // A CR LF split exactly at the 1 MiB block edge, and a line longer than a block.
    std::string bytes(1 << 20, 'a');
    bytes[(1 << 20) - 1] = '\r';
    bytes += "\nsecond\r\n";
    bytes += std::string(3 << 20, 'b');
    bytes += "\r\nend";
    WriteBytes(dir.File("big.txt"), bytes);
    const std::vector<std::string> lines = ReadAllLines(dir.File("big.txt"));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], std::string((1 << 20) - 1, 'a'));
    EXPECT_EQ(lines[1], "second");
    EXPECT_EQ(lines[2].size(), size_t(3) << 20);
    EXPECT_EQ(lines[3], "end");

    TextFileReader reader;
    ASSERT_TRUE(reader.Open(dir.File("big.txt")));
    std::string line;
    while (reader.ReadLine(line)) {
    }
    EXPECT_EQ(reader.Position(), bytes.size());
    EXPECT_EQ(reader.Size(), bytes.size());
}

TEST(TextFileReader, SmallFilesAroundTheirOwnBufferSize)
{
    // A small file is read with a buffer of about its own size (at least 4 KiB): lines and
    // CR LF pairs around that edge, and files a little larger than it, read the same.
    TempDir dir;
    for (const size_t first : {4093u, 4094u, 4095u, 4096u, 4097u, 9000u}) {
        for (const size_t second : {0u, 1u, 5000u}) {
            SCOPED_TRACE(testing::Message() << first << " + " << second);
            const std::string bytes = std::string(first, 'a') + "\r\n" + std::string(second, 'b') + "\r\nz";
            WriteBytes(dir.File("small.txt"), bytes);
            const std::vector<std::string> expected = {std::string(first, 'a'), std::string(second, 'b'), "z"};
            EXPECT_EQ(ReadAllLines(dir.File("small.txt")), expected);
        }
    }
}

// A last line without a line end is how a file cut short shows.
TEST(TextFileReader, TellsWhetherEachLineEnded)
{
    TempDir dir;
    const struct {
        const char* name;
        std::string bytes;
        std::vector<bool> ended;
    } cases[] = {
        {"LF, last cut", "a\nb", {true, false}},
        {"CR LF throughout", "a\r\nb\r\n", {true, true}},
        {"lone CR last", "a\rb\r", {true, true}},
        {"empty last line ended", "a\n\n", {true, true}},
        {"one line without end", "only", {false}},
        {"utf16le without end", std::string("\xFF\xFE" "a\0\n\0" "b\0", 8), {true, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(dir.File("in.txt"), c.bytes);
        TextFileReader reader;
        ASSERT_TRUE(reader.Open(dir.File("in.txt")));
        std::vector<bool> ended;
        std::string line;
        while (reader.ReadLine(line))
            ended.push_back(reader.LineEnded());
        EXPECT_EQ(ended, c.ended);
    }
}

TEST(TextFileReader, MissingFileDoesNotOpen)
{
    TempDir dir;
    TextFileReader reader;
    EXPECT_FALSE(reader.Open(dir.File("missing.txt")));
    std::string line;
    EXPECT_FALSE(reader.ReadLine(line));
}

namespace {

// Where the lines of a UTF-8 text start: after the byte-order mark, after each LF, and
// after each CR not followed by LF. The file's size when no line starts at or after
// offset.
uint64_t LineStartAtOrAfter(const std::string& bytes, uint64_t offset)
{
    const uint64_t text = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    for (uint64_t at = std::max(offset, text); at < bytes.size(); ++at) {
        if (at == text || bytes[at - 1] == '\n' || (bytes[at - 1] == '\r' && bytes[at] != '\n'))
            return at;
    }
    return bytes.size();
}

} // namespace

// A large file is read in pieces, each from the first line that starts in it: at every
// offset, and with spans that stop blocks just after a CR whose LF follows, the reader
// starts where the line does and reads on exactly as a reader of the whole file.
TEST(TextFileReader, OpensAtTheFirstLineStartingAtOrAfterAnOffset)
{
    TempDir dir;
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"CR LF with a mark", "\xEF\xBB\xBFh1,h2\r\nab\r\n\r\nc\"d\r\ne\r\n"},
        {"mixed ends, no last end", "a\nbb\rccc\r\n\n\rd\r\r\neee"},
        {"long lines and 8-bit bytes", std::string(300, 'x') + "\r\n\xE9t\xE9\r\n" + std::string(70, 'y') + "\rz\n"},
        {"one line", "no line end"},
        {"line ends only", "\r\n\r\n\n\r\r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(dir.File("in.txt"), c.bytes);
        TextFileReader whole;
        ASSERT_TRUE(whole.Open(dir.File("in.txt")));
        std::vector<uint64_t> starts = {whole.Position()};
        std::vector<std::string> lines;
        std::string line;
        while (whole.ReadLine(line)) {
            lines.push_back(line);
            // The position after a line is the next line's start, CR LF never split.
            starts.push_back(whole.Position());
            EXPECT_EQ(starts.back(), LineStartAtOrAfter(c.bytes, starts[starts.size() - 2] + 1));
        }
        for (uint64_t offset = 0; offset <= c.bytes.size(); ++offset) {
            for (const uint64_t span : {uint64_t(0), uint64_t(1), uint64_t(2), uint64_t(5)}) {
                SCOPED_TRACE(testing::Message() << "offset " << offset << ", span " << span);
                TextFileReader piece;
                ASSERT_TRUE(piece.OpenAt(dir.File("in.txt"), offset, span));
                const uint64_t start = LineStartAtOrAfter(c.bytes, offset);
                ASSERT_EQ(piece.Position(), start);
                size_t index = 0;
                while (index < lines.size() && starts[index] < start)
                    ++index;
                while (piece.ReadLine(line)) {
                    ASSERT_LT(index, lines.size());
                    EXPECT_EQ(line, lines[index]);
                    EXPECT_EQ(piece.Position(), starts[index + 1]);
                    ++index;
                }
                EXPECT_EQ(index, lines.size());
                EXPECT_FALSE(piece.Failed());
            }
        }
    }
}

TEST(TextFileReader, OpensAtAnOffsetOnlyInUTF8)
{
    TempDir dir;
    WriteBytes(dir.File("wide.txt"), std::string("\xFF\xFE" "a\0\n\0" "b\0", 8));
    TextFileReader reader;
    EXPECT_FALSE(reader.OpenAt(dir.File("wide.txt"), 4));
    EXPECT_FALSE(reader.IsOpen());
    EXPECT_FALSE(reader.OpenAt(dir.File("missing.txt"), 0));
}
