/*
 * Checks the file helpers of voFileCommon against tables of cases: CSV fields and quoting, number,
 * hex and colour parsing, text cleanup, path parts and extensions, file-type handling for save
 * dialogs, numbered names and write checks. Each test builds a fixed array of inputs with their
 * expected outputs and loops over it under SCOPED_TRACE, so a failing check names its row. Tests
 * that touch the disk work in a TempDir. Those that change process-wide state (working folder,
 * environment variable, documents folder, permissions) set it up before the rows and put it back
 * afterwards. Logged error text is read back through CapturingLog.
 */
#include "base/vowxFileCommon.h"

#include "TestSupport.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <climits>
#ifdef __UNIX__
#include <sys/stat.h>
#include <unistd.h>
#endif
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using TestSupport::CapturingLog;
using TestSupport::ScopedDocumentsFolder;
using TestSupport::TempDir;

namespace {

// Decodes the literal as UTF-8, so rows with bytes such as C3 A4 become one character each. The
// comparisons then do not depend on the conversion wxString applies to a plain char pointer.
wxString W(const char* utf8)
{
    return wxString::FromUTF8(utf8);
}

// Restores the working folder a test changes.
class ScopedWorkingFolder {
public:
    // Saves the current folder before changing it, so the destructor can go back even when an
    // ASSERT returns from the test part-way.
    explicit ScopedWorkingFolder(const wxString& folder) : m_previous(wxGetCwd()) { wxSetWorkingDirectory(folder); }
    ~ScopedWorkingFolder() { wxSetWorkingDirectory(m_previous); }

private:
    // The folder that was current when the object was made, restored on destruction.
    wxString m_previous;
};

} // namespace

// Each row gives the text before the call, the field PopCSVField must return and what must remain
// in the text. The delimiter after the field is consumed with it. A doubled quote inside quotes
// yields one quote. A quote inside an unquoted field still switches quoting on and off, so
// "ab\"c,d\"e,f" yields abc,de. An unterminated quote runs to the end of the text.
TEST(voFileCommon, PopCSVFieldTakesOneFieldAndItsDelimiter)
{
    const struct {
        const char* name;
        const char* text;
        // A wide character, so a tab or even the quote character itself can serve as the
        // delimiter.
        wchar_t delimiter;
        const char* field;
        const char* rest;
    } cases[] = {
        {"plain", "abc,def", ',', "abc", "def"},
        {"doubled quote", "\"say \"\"hi\"\"\",next", ',', "say \"hi\"", "next"},
        {"quoted empty", "\"\",x", ',', "", "x"},
        {"quoted delimiter", "\"a,b\",c", ',', "a,b", "c"},
        {"no delimiter", "whole text", ',', "whole text", ""},
        {"empty text", "", ',', "", ""},
        {"leading delimiter", ",x", ',', "", "x"},
        {"trailing delimiter", "x,", ',', "x", ""},
        {"unterminated quote", "\"a,b", ',', "a,b", ""},
        {"quotes inside an unquoted field", "ab\"c,d\"e,f", ',', "abc,de", "f"},
        {"only a doubled quote", "\"\"\"\",z", ',', "\"", "z"},
        {"tab delimiter", "a,b\tc", '\t', "a,b", "c"},
        {"quote as delimiter closes the field", "\"ab\"cd", '"', "ab", "cd"},
        {"non-ASCII", "Mt K\xC3\xA4ra,2", ',', "Mt K\xC3\xA4ra", "2"},
    };
    // The text is passed by reference and shortened in place, so it is checked after the call as
    // well as the returned field.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        wxString text = W(c.text);
        EXPECT_EQ(voFileCommon::PopCSVField(text, c.delimiter), W(c.field));
        EXPECT_EQ(text, W(c.rest));
    }
}

// A delimiter at the very end yields no extra empty field: "a,b," gives two fields and "," gives
// one empty field, while an empty line gives none. Quoted fields keep their commas and doubled
// quotes.
TEST(voFileCommon, SplitCSVLineGivesEveryField)
{
    const struct {
        const char* line;
        std::vector<const char*> fields;
    } cases[] = {
        {"a,,c", {"a", "", "c"}},
        {"a,b,", {"a", "b"}},      // no empty field after a final delimiter
        {"a,,", {"a", ""}},
        {",", {""}},
        {"", {}},
        {"\"x,y\",\"\",\"q\"\"\"", {"x,y", "", "q\""}},
        {"1,\"open,2", {"1", "open,2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // The size is asserted before the loop, so a wrong count stops the row before fields[i]
        // could run past either vector.
        const wxArrayString fields = voFileCommon::SplitCSVLine(W(c.line), ',');
        ASSERT_EQ(fields.size(), c.fields.size());
        for (size_t i = 0; i < fields.size(); ++i)
            EXPECT_EQ(fields[i], W(c.fields[i])) << "field " << i;
    }
}

// The first table fixes the exact quoted form: the text is always wrapped in quotes, even when
// empty, and inner quotes are doubled. With escape true a CR LF pair becomes a backslash and n,
// while a lone CR is left as it is. With escape false, CR LF becomes a plain LF.
TEST(voFileCommon, QuoteCSVReadsBackThroughPopCSVField)
{
    const struct {
        const char* text;
        bool escape;
        const char* quoted;
    } cases[] = {
        {"", false, "\"\""},
        {"plain", false, "\"plain\""},
        {"a \"b\" c", false, "\"a \"\"b\"\" c\""},
        {"one\r\ntwo", true, "\"one\\ntwo\""},
        {"one\r\ntwo\nthree", false, "\"one\ntwo\nthree\""},
        {"lone\rCR", true, "\"lone\rCR\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(voFileCommon::QuoteCSV(W(c.text), c.escape), W(c.quoted));
    }

    // Each text is quoted with escape false, followed by ",after", and must come back unchanged
    // from PopCSVField with exactly "after" left. This shows that commas, quotes and newlines stay
    // inside the one field.
    const char* roundTrips[] = {"", "a,b", "\"", "say \"\"hi\"\"", ",\",\n,", "line1\nline2", "\"\"\"", "K\xC3\xA4ra, \"N\""};
    for (const char* original : roundTrips) {
        SCOPED_TRACE(original);
        wxString text = voFileCommon::QuoteCSV(W(original), false) + ",after";
        EXPECT_EQ(voFileCommon::PopCSVField(text, ','), W(original));
        EXPECT_EQ(text, "after");
    }
}

// Expected values follow wcstol in base 10 with the result held to the int range. Leading blanks
// are skipped and one sign is allowed. "0x1F" stops at the x. Values beyond int give INT_MAX or
// INT_MIN. One character after where reading stopped is removed as the separator, whatever it is:
// "x12" drops the x and "-,3" drops the sign.
TEST(voFileCommon, PopIntegerReadsAsWcstolAndDropsTheSeparator)
{
    const struct {
        const char* text;
        int value;
        const char* rest;
    } cases[] = {
        {"12,34", 12, "34"},
        {"x12", 0, "12"},
        {"", 0, ""},
        {"  \t-7;8", -7, "8"},
        {"+5", 5, ""},
        {"42", 42, ""},
        {"-,3", 0, ",3"},   // a sign without digits is not a number
        {"0x1F,2", 0, "1F,2"},
        {"2147483647,", INT_MAX, ""},
        {"2147483648,", INT_MAX, ""},
        {"-2147483648,1", INT_MIN, "1"},  // its magnitude does not fit an int
        {"-99999999999999999999999,1", INT_MIN, "1"},
        {"007 9", 7, "9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        wxString text = W(c.text);
        EXPECT_EQ(voFileCommon::PopInteger(text), c.value);
        EXPECT_EQ(text, W(c.rest));
    }
}

// Rows sit on both sides of each digit range: '/' and ':' around 0-9, '`' and 'g' around a-f, '@'
// and 'G' around A-F. A bound that is off by one therefore fails a row. A non-ASCII letter also
// gives -1.
TEST(voFileCommon, HexDigitValue)
{
    const struct {
        wchar_t c;
        int value;
    } cases[] = {
        {L'0', 0}, {L'9', 9}, {L'a', 10}, {L'f', 15}, {L'A', 10}, {L'F', 15},
        {L'/', -1}, {L':', -1}, {L'`', -1}, {L'g', -1}, {L'@', -1}, {L'G', -1}, {L' ', -1}, {L'\u00E9', -1},
    };
    for (const auto& c : cases) {
        // Traced as a number, so each row is named by its character code.
        SCOPED_TRACE(static_cast<int>(c.c));
        EXPECT_EQ(voFileCommon::HexDigitValue(c.c), c.value);
    }
}

// Two characters are consumed when there are at least two, giving high times 16 plus low: "A0" is
// 10*16+0 = 160 and "7fx" is 7*16+15 = 127 with "x" left. A character that is not a hex digit
// counts as 0, so "g1" gives 0*16+1 = 1. Text shorter than two characters is left untouched and
// gives 0.
TEST(voFileCommon, PopHexByte)
{
    const struct {
        const char* text;
        int value;
        const char* rest;
    } cases[] = {
        {"ff00", 255, "00"},
        {"A0", 160, ""},
        {"7fx", 127, "x"},
        {"f", 0, "f"},
        {"", 0, ""},
        {" 9", 9, ""},   // below '0' counts 0
        {"zz", 0, ""},   // neither a digit nor below '0': 0 too
        {"g1", 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        wxString text = W(c.text);
        EXPECT_EQ(voFileCommon::PopHexByte(text), c.value);
        EXPECT_EQ(text, W(c.rest));
    }
}

// Up to three integers are read in turn. A negative component counts by its size (-20 gives 20),
// anything above 255 becomes 255, and INT_MIN gives 255. Missing components are 0, so "5" gives
// 5,0,0. Empty or blank text gives an invalid colour. A valid colour is opaque, and its text is
// consumed entirely.
TEST(voFileCommon, ColourText)
{
    const struct {
        const char* text;
        bool ok;
        int red, green, blue;
    } cases[] = {
        {"300,-20,7", true, 255, 20, 7},
        {" \t10,20,30", true, 10, 20, 30},
        {"5", true, 5, 0, 0},
        {"-2147483648,0,0", true, 255, 0, 0},
        {"", false, 0, 0, 0},
        {" \t ", false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        wxString text = W(c.text);
        const wxColour colour = voFileCommon::ColourFromText(text);
        ASSERT_EQ(colour.IsOk(), c.ok);
        if (c.ok) {
            EXPECT_EQ(colour, wxColour(c.red, c.green, c.blue));
            EXPECT_EQ(colour.Alpha(), wxALPHA_OPAQUE);
            EXPECT_TRUE(text.empty());
        }
    }
    // Components are written as decimal numbers joined by commas, with no blanks. An invalid
    // colour is written as 0,0,0.
    EXPECT_EQ(voFileCommon::ColourToText(wxColour(255, 128, 0)), "255,128,0");
    EXPECT_EQ(voFileCommon::ColourToText(wxColour()), "0,0,0");
}

// Expected outputs show the mapping. Colon, slash, backslash and the characters * ? " < > | become
// '-'. Inner blanks, dots and non-ASCII characters become '_'. Tabs and DEL are dropped. Leading
// and trailing '_' and '-' are trimmed, so "..." ends up empty.
TEST(voFileCommon, MakeFileNameSafe)
{
    const struct {
        const char* text;
        const char* safe;
    } cases[] = {
        {" Site: A/B 2.5 ", "Site-_A-B_2_5"},
        {"a\\b*c?d\"e<f>g|h", "a-b-c-d-e-f-g-h"},
        {"K\xC3\xA4ra\tRd\x7F", "K_raRd"},
        {"__--x--__", "x"},
        {"...", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(voFileCommon::MakeFileNameSafe(W(c.text)), W(c.safe));
    }
    // A 250-character name is cut to its first 200 characters.
    const wxString longName = voFileCommon::MakeFileNameSafe(wxString('x', 250));
    EXPECT_EQ(longName, wxString('x', 200));
}

// Control characters from 0x01 to 0x20 all count as blanks. Each run of them becomes one space,
// and both ends are trimmed, so "\x01x\x1Fy\x20" becomes "x y".
TEST(voFileCommon, WhitespaceTagsAndTrims)
{
    const struct {
        const char* text;
        const char* collapsed;
    } collapse[] = {
        {"  a \t\r\n b  ", "a b"},
        {"\x01x\x1Fy\x20", "x y"},
        {"", ""},
        {" \n ", ""},
        {"K\xC3\xA4ra  Rd", "K\xC3\xA4ra Rd"},
    };
    for (const auto& c : collapse) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(voFileCommon::CollapseWhitespace(W(c.text)), W(c.collapsed));
    }

    // StripTags removes each <...> span and everything from an unclosed '<' to the end. It drops
    // leading newlines and folds a run of newlines into one. A lone '>' stays. StripMarkup also
    // decodes the entities after removing tags, so "&lt;b&gt;" survives as the text <b> and &nbsp;
    // becomes a plain space.
    const struct {
        const char* text;
        const char* stripped; // by StripTags
        const char* plain;    // by StripMarkup, which decodes entities as well
    } tags[] = {
        {"<b>bold</b> text", "bold text", "bold text"},
        {"\n<p>one</p>\n\n\n<p>two</p>", "one\ntwo", "one\ntwo"},
        {"\n\nlead", "lead", "lead"},
        {"keep <unclosed tag", "keep ", "keep "},
        {"a > b", "a > b", "a > b"},
        {"no tags", "no tags", "no tags"},
        {"<b>Smith &amp; Sons</b>", "Smith &amp; Sons", "Smith & Sons"},
        {"a&nbsp;&lt;b&gt;", "a&nbsp;&lt;b&gt;", "a <b>"},
    };
    for (const auto& c : tags) {
        SCOPED_TRACE(c.text);
        wxString text = W(c.text);
        voFileCommon::StripTags(text);
        EXPECT_EQ(text, W(c.stripped));
        text = W(c.text);
        voFileCommon::StripMarkup(text);
        EXPECT_EQ(text, W(c.plain));
    }

    // Each trim removes any characters of the set from its own end only. An empty set leaves the
    // text unchanged, and text made only of set characters becomes empty.
    const struct {
        const char* text;
        const char* set;
        const char* left;
        const char* right;
    } trims[] = {
        {"\t  SITE \t", "\t ", "SITE \t", "\t  SITE"},
        {"  ", " ", "", ""},
        {"", " ", "", ""},
        {",,a,,", ",", "a,,", ",,a"},
        {"abc", "", "abc", "abc"},
    };
    for (const auto& c : trims) {
        SCOPED_TRACE(c.text);
        wxString left = W(c.text);
        voFileCommon::TrimLeft(left, W(c.set));
        EXPECT_EQ(left, W(c.left));
        wxString right = W(c.text);
        voFileCommon::TrimRight(right, W(c.set));
        EXPECT_EQ(right, W(c.right));
    }
}

// The working folder is the TempDir, so relative paths resolve under dir.Path(). ".." and "." are
// folded and "~" stands for the home folder. Without a slash the folder and name parts are empty,
// while the extension is still given. The extension is what follows the last dot of the name, and
// a dot in a folder does not count.
TEST(voFileCommon, PathPartsOfLinuxPaths)
{
    TempDir dir;
    ScopedWorkingFolder cwd(dir.Path());
    const wxString home = wxFileName::GetHomeDir();
    // Given a real value, so that any expansion of "$" would show up as /srv/maps in the results.
    wxSetEnv("HALVORIX_TEST_FOLDER", "/srv/maps");
    const struct {
        wxString path;
        wxString folder;
        wxString name;
        wxString extension;
    } cases[] = {
        {"/data/rrl/site.csv", "/data/rrl", "site.csv", "csv"},
        {"/data/rrl/site.extraction.csv", "/data/rrl", "site.extraction.csv", "csv"},
        {"/x.kml", "/", "x.kml", "kml"},
        {"/data/a.b/noext", "/data/a.b", "noext", ""},
        {"/data/../srv/./f.TXT", "/srv", "f.TXT", "TXT"},
        {"~/out.json", home, "out.json", "json"},
        // Names are taken literally: a "$" in them was expanded as an environment variable.
        {"$HALVORIX_TEST_FOLDER/out.gpx", dir.Path() + "/$HALVORIX_TEST_FOLDER", "out.gpx", "gpx"},
        {"/data/$HALVORIX_TEST_FOLDER.csv", "/data", "$HALVORIX_TEST_FOLDER.csv", "csv"},
        {"/data/$HOME.csv", "/data", "$HOME.csv", "csv"},
        {"/data/x.$HALVORIX_TEST_FOLDER", "/data", "x.$HALVORIX_TEST_FOLDER", "$HALVORIX_TEST_FOLDER"},
        {"/data/%HALVORIX_TEST_FOLDER%/f.kml", "/data/%HALVORIX_TEST_FOLDER%", "f.kml", "kml"},
        {"sub/f.csv", dir.Path() + "/sub", "f.csv", "csv"},
        // Without a folder part there is no folder and no name; the extension stands.
        {"bare.csv", "", "", "csv"},
        {"bare", "", "", ""},
        {"", "", "", ""},
        {"C:\\data\\site.csv", "", "", "csv"},  // a backslash is no separator here
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(voFileCommon::GetPathPart(c.path), c.folder);
        EXPECT_EQ(voFileCommon::GetFileNamePart(c.path), c.name);
        EXPECT_EQ(voFileCommon::GetExtension(c.path), c.extension);
    }
    // Removed so later tests in the same process do not see the variable.
    wxUnsetEnv("HALVORIX_TEST_FOLDER");
}

// The rows test where the cut is made. With no extension given, the text after the last dot of the
// name goes, unless that dot starts the name or stands in a folder. A given extension is removed
// only when the name ends with it, otherwise the name stays. Trailing dots go as well: "name.."
// gives "name", and "name.csv." with csv gives "name".
TEST(voFileCommon, StripExtension)
{
    const struct {
        const char* name;
        const char* extension;
        const char* stripped;
    } cases[] = {
        {"/data/site.csv", "", "/data/site"},
        {"/data/site.extraction.csv", "", "/data/site.extraction"},
        {"/data/site.extraction.csv", "extraction.csv", "/data/site"},
        {"/data/site.extraction.csv", ".extraction", "/data/site"},
        {"/data/site.csv", "kml", "/data/site.csv"},
        {"/data.d/site", "", "/data.d/site"},               // the only dot is in a folder
        {"/extraction.csv/x.extraction.csv", "extraction.csv", "/extraction.csv/x.extraction.csv"},
        {".hidden", "", ".hidden"},                          // a dot at position 0
        {"name..", "", "name"},
        {"name.csv.", "csv", "name"},
        {"plain", "csv", "plain"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.extension);
        EXPECT_EQ(voFileCommon::StripExtension(W(c.name), W(c.extension)), W(c.stripped));
    }
}

// Each function takes a path and logs exactly one error: its fixed heading, a newline, then the
// path as given.
TEST(voFileCommon, FileErrorMessages)
{
    const struct {
        void (*raise)(const wxString&);
        const char* text;
    } cases[] = {
        {voFileCommon::OpenFailedMessage, "Error - Failed to open file:\n/d/100%s.csv"},
        {voFileCommon::FileNotFoundMessage, "Error - File not found:\n/d/100%s.csv"},
        {voFileCommon::FileWriteErrorMessage, "Error Writing to File:\n/d/100%s.csv"},
        {voFileCommon::FileReadErrorMessage, "Error Reading from File:\n/d/100%s.csv"},
        {voFileCommon::FileNotReadableMessage, "Error - No read permission on file:\n/d/100%s.csv"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Made inside the loop, so each row sees only the messages of its own call.
        CapturingLog log;
        // A '%' in the name must not be read as a format.
        c.raise("/d/100%s.csv");
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_EQ(log.Errors()[0], c.text);
    }

    // A save's report lines (the cause, what became of the earlier file) follow the path.
    const struct {
        // The two-argument forms append the report lines after the path unchanged. The lines begin
        // with their own newline, in the form TextFileWriter's ReportLines gives.
        void (*raise)(const wxString&, const wxString&);
        const char* lines;
        const char* text;
    } saves[] = {
        {voFileCommon::OpenFailedMessage, "\nFolder /d: Permission denied.\nNo file was written.",
         "Error - Failed to open file:\n/d/100%s.csv\nFolder /d: Permission denied.\nNo file was written."},
        {voFileCommon::FileWriteErrorMessage, "\nNo space left on device.\nThe earlier file was left as it was.",
         "Error Writing to File:\n/d/100%s.csv\nNo space left on device.\nThe earlier file was left as it was."},
    };
    for (const auto& c : saves) {
        SCOPED_TRACE(c.text);
        CapturingLog log;
        c.raise("/d/100%s.csv", c.lines);
        EXPECT_EQ(log.Errors(), std::vector<wxString>{c.text});
    }
}

namespace {

// True only on Unix when the effective user id is 0. Elsewhere it is always false, so the
// permission rows run.
bool RunningAsRoot()
{
#ifdef __UNIX__
    return geteuid() == 0;
#else
    return false;
#endif
}

} // namespace

// The expected folder is the nearest folder that exists, climbing from the path through its
// parents. The root, paths whose only existing parent is the root, "/home", relative and empty
// paths all give the documents folder that documents.Documents() reports.
TEST(voFileCommon, GetExistingFolderClimbsToAnExistingFolder)
{
    ScopedDocumentsFolder documents;
    TempDir dir;
    // Creates a and a/b together. c and d are never made, so "a/b/c/d" must climb two levels.
    wxFileName::Mkdir(dir.File("a/b"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    const struct {
        wxString path;
        wxString expected;
    } cases[] = {
        {dir.File("a/b"), dir.File("a/b")},
        {dir.File("a/b/c/d"), dir.File("a/b")},
        {dir.File("a/file.csv"), dir.File("a")},
        {"/no-such-folder-halvorix/x", documents.Documents()},  // only the root exists
        {"/", documents.Documents()},
        {"/home", documents.Documents()},
        {"/home/no-such-user-halvorix", documents.Documents()},
        {"relative/folder", documents.Documents()},
        {"", documents.Documents()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(voFileCommon::GetExistingFolder(c.path), c.expected);
    }
    // The application's own folder inside the documents folder is preferred once it exists.
    ASSERT_TRUE(wxFileName::Mkdir(documents.Documents() + "/Halvorix"));
    // The same "/" that gave the documents folder in the table now gives the new subfolder, so
    // this check must come after the table.
    EXPECT_EQ(voFileCommon::GetExistingFolder("/"), documents.Documents() + "/Halvorix");
}

// The number goes before the given extension when the name ends with it, otherwise before the last
// extension. Each name is first written to disk so that it is taken and must be numbered.
TEST(voFileCommon, NumberedFileNameNumbersBeforeTheWholeExtension)
{
    TempDir dir;
    for (const char* name : {"x.extraction.csv", "x.csv", "plain", "a.b.c"})
        TestSupport::WriteBytes(dir.File(name), "x");
    const struct {
        const char* name;
        const char* extension;
        const char* expected;
    } cases[] = {
        // "x.extraction(1).csv" is hidden by the "*.extraction.csv" filter.
        {"x.extraction.csv", "extraction.csv", "x(1).extraction.csv"},
        {"x.extraction.csv", "csv", "x.extraction(1).csv"},
        {"x.extraction.csv", "", "x.extraction(1).csv"},
        {"x.extraction.csv", "kml", "x.extraction(1).csv"},  // an extension the name lacks
        {"x.csv", "extraction.csv", "x(1).csv"},
        {"plain", "csv", "plain(1)"},
        {"a.b.c", "b.c", "a(1).b.c"},
        {"a.b.c", "a.b.c", "a.b(1).c"},  // the whole name is no extension
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.extension);
        wxFileName file(dir.File(c.name));
        // True means a free name was found. The wxFileName is changed in place, so its full path
        // holds the result.
        EXPECT_TRUE(voFileCommon::NumberedFileName(file, c.extension));
        EXPECT_EQ(file.GetFullPath(), dir.File(c.expected));
    }
}

namespace {

// Description and pattern pairs: six types, indexed 0 to 5. GeoJSON lists two patterns separated
// by ';', and the last type is "*.*".
const char MapWildcard[] = "MapList Files (*.maplist)|*.maplist|MapList Text Files (*.maplist.txt)|*.maplist.txt|"
                           "Text Files (*.txt)|*.txt|Keyhole Markup Format (*.kml)|*.kml|GeoJSON Format "
                           "(*.json)|*.json;*.geojson|All Files (*.*)|*.*";

} // namespace

// Only an empty final pair is dropped, whether it shows as "||" or a single trailing "|". A
// wildcard without one, and the empty wildcard, come back unchanged.
TEST(voFileCommon, OfferedTypesDropTheEmptyLastType)
{
    const struct {
        const char* wildcard;
        const char* offered;
    } rows[] = {
        {"Comma Separated (*.csv)|*.csv||", "Comma Separated (*.csv)|*.csv"},
        {"A|*.a|B|*.b||", "A|*.a|B|*.b"},
        {"A|*.a|", "A|*.a"},
        {"A|*.a", "A|*.a"},
        {"", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.wildcard);
        EXPECT_EQ(voFileCommon::OfferedTypes(row.wildcard), row.offered);
    }
}

// The index counts description and pattern pairs. The result lists what follows "*." in each of
// the type's patterns, so GeoJSON at 4 gives two. "*.*", an index past the end and -1 all give
// none.
TEST(voFileCommon, TypeExtensionsOfAWildcard)
{
    const struct {
        int index;
        std::vector<wxString> extensions;
    } cases[] = {
        {0, {"maplist"}},
        {1, {"maplist.txt"}},
        {3, {"kml"}},
        {4, {"json", "geojson"}},
        {5, {}},   // "*.*" names no extension
        {6, {}},   // past the last type
        {-1, {}},  // GTK's answer when no type is chosen
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        // Copied into a std::vector so EXPECT_EQ can compare it and print both sides.
        const wxArrayString extensions = voFileCommon::TypeExtensions(MapWildcard, c.index);
        EXPECT_EQ(std::vector<wxString>(extensions.begin(), extensions.end()), c.extensions);
    }
    // A bare "*", or a pattern whose extension holds wildcard characters such as "?" or "[ch]",
    // gives no extension.
    EXPECT_TRUE(voFileCommon::TypeExtensions("Any|*|Some|*.t?t|Range|*.[ch]", 0).empty());
    EXPECT_TRUE(voFileCommon::TypeExtensions("Any|*|Some|*.t?t|Range|*.[ch]", 1).empty());
    EXPECT_TRUE(voFileCommon::TypeExtensions("Any|*|Some|*.t?t|Range|*.[ch]", 2).empty());
}

// The rows show the rules. An ending that matches the type's extension in another case is
// respelled in the type's case. Part of a double extension is completed rather than doubled.
// Another offered type's extension is replaced, but only the last one: "a.kml.json" with KML
// becomes "a.kml.kml". An extension the wildcard does not offer is kept, and the new one is
// appended.
TEST(voFileCommon, TheChosenTypeGivesTheNameItsExtension)
{
    const char extraction[] = "Extraction File (*.extraction.csv)|*.extraction.csv|Comma Separated (*.csv)|*.csv";
    const struct {
        const char* path;
        const char* wildcard;
        int type;
        const char* expected;
    } cases[] = {
        // The name was written as typed: a maplist called "mymap" with KML chosen, an
        // extraction with no extension that the Conversion page never listed.
        {"/d/mymap", MapWildcard, 3, "/d/mymap.kml"},
        {"/d/band400-520", extraction, 0, "/d/band400-520.extraction.csv"},
        {"/d/band400-520", extraction, 1, "/d/band400-520.csv"},
        {"/d/x.extraction.csv", extraction, 0, "/d/x.extraction.csv"},
        {"/d/x.extraction.csv", extraction, 1, "/d/x.extraction.csv"},
        // A part of a double extension is completed rather than doubled.
        {"/d/x.csv", extraction, 0, "/d/x.extraction.csv"},
        {"/d/x.extraction", extraction, 0, "/d/x.extraction.csv"},
        {"/d/x.txt", MapWildcard, 1, "/d/x.maplist.txt"},
        {"/d/x.maplist", MapWildcard, 1, "/d/x.maplist.txt"},
        // Another case is the type's own.
        {"/d/x.KML", MapWildcard, 3, "/d/x.kml"},
        {"/d/x.CSV", extraction, 0, "/d/x.extraction.csv"},
        // Another type's extension, as the proposal kept while the type was changed,
        // gives way: the chosen type decides.
        {"/d/site.maplist", MapWildcard, 3, "/d/site.kml"},
        {"/d/map.json", MapWildcard, 3, "/d/map.kml"},
        {"/d/x.maplist.txt", MapWildcard, 0, "/d/x.maplist"},
        {"/d/x.maplist.txt", MapWildcard, 2, "/d/x.maplist.txt"},  // ends with its own
        {"/d/x.geojson", MapWildcard, 3, "/d/x.kml"},
        {"/d/x.extraction.csv", MapWildcard, 3, "/d/x.extraction.csv.kml"},  // no CSV type here
        {"/d/a.kml.json", MapWildcard, 3, "/d/a.kml.kml"},
        {"/d/x.geojson", MapWildcard, 4, "/d/x.geojson"},
        {"/d/x.json", MapWildcard, 4, "/d/x.json"},
        {"/d/x", MapWildcard, 4, "/d/x.json"},
        // A type without an extension, or none chosen, leaves the name alone.
        {"/d/x", MapWildcard, 5, "/d/x"},
        {"/d/x", MapWildcard, -1, "/d/x"},
        // Dots elsewhere: in a folder, at the start of the name.
        {"/d/v1.2/site", MapWildcard, 3, "/d/v1.2/site.kml"},
        {"/d/.kml", MapWildcard, 3, "/d/.kml.kml"},
        {"/d/.csv", extraction, 0, "/d/.csv.extraction.csv"},
        {"/d/Perth 1.5 GHz", extraction, 0, "/d/Perth 1.5 GHz.extraction.csv"},
        // Names with "$" stay as typed.
        {"/d/$HOME", extraction, 1, "/d/$HOME.csv"},
        // Trailing dots and blanks stood before the extension: "x. " showed "x. .kml".
        {"/d/x. ", MapWildcard, 3, "/d/x.kml"},
        {"/d/x.", MapWildcard, 3, "/d/x.kml"},
        {"/d/x .. ", extraction, 0, "/d/x.extraction.csv"},
        {"/d/x.kml. ", MapWildcard, 3, "/d/x.kml"},
        {"/d/x.csv ", extraction, 0, "/d/x.extraction.csv"},
        {"/d/. ", MapWildcard, 3, "/d/. "},  // nothing of a name is left
    };
    // The trace carries the type index too, since one path appears with several types.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " / " + std::to_string(c.type));
        EXPECT_EQ(voFileCommon::WithTypeExtension(c.path, c.wildcard, c.type), c.expected);
    }
}

// A user typed "a-user.kml" with the type left at "MapList Files", and the program wrote
// "a-user.maplist" in maplist format. A typed name that ends with the extension of an
// offered type keeps it and is saved in that type's format; only a name without one takes
// the chosen type's extension, and so does the proposal left as it stood.
TEST(voFileCommon, ATypedNameKeepsTheExtensionOfAnOfferedType)
{
    // Comma Separated is offered here as type 3, so KML is 4 and GeoJSON 5, one higher than in
    // MapWildcard.
    const char maps[] = "MapList Files (*.maplist)|*.maplist|MapList Text Files (*.maplist.txt)|*.maplist.txt|"
                        "Text Files (*.txt)|*.txt|Comma Separated (*.csv)|*.csv|Keyhole Markup Format "
                        "(*.kml)|*.kml|GeoJSON Format (*.json)|*.json;*.geojson";
    const char extraction[] = "Extraction File (*.extraction.csv)|*.extraction.csv|Comma Separated (*.csv)|*.csv";
    // A path whose file name equals this proposal, in exactly this case and in any folder, counts
    // as not typed, so the chosen type decides its extension. "SiteList-a.MAPLIST" differs in case
    // and is therefore treated as typed.
    const char proposal[] = "SiteList-a.maplist";
    const struct {
        const char* path;
        const char* wildcard;
        int chosen;
        const char* expected;
        // Checked through TypeIndexOf on the result, so a kept extension must map back to its own
        // type and not to the chosen one.
        int format; // the type whose extension the file takes; -1 for none
    } cases[] = {
        {"/d/a-user.kml", maps, 0, "/d/a-user.kml", 4},
        {"/d/a-user.json", maps, 0, "/d/a-user.json", 5},
        {"/d/a-user.geojson", maps, 4, "/d/a-user.geojson", 5},
        {"/d/a-user.maplist", maps, 4, "/d/a-user.maplist", 0},
        {"/d/a-user.maplist.txt", maps, 0, "/d/a-user.maplist.txt", 1},
        {"/d/a-user.txt", maps, 1, "/d/a-user.txt", 2},
        {"/d/a-user.csv", maps, 5, "/d/a-user.csv", 3},
        {"/d/x.csv", extraction, 0, "/d/x.csv", 1},
        {"/d/x.extraction.csv", extraction, 1, "/d/x.extraction.csv", 0},
        // Kept in the type's own spelling: "x.KML" was written as maplist text.
        {"/d/a-user.KML", maps, 0, "/d/a-user.kml", 4},
        {"/d/a-user.Maplist.TXT", maps, 4, "/d/a-user.maplist.txt", 1},
        {"/d/x.Extraction.CSV", extraction, 1, "/d/x.extraction.csv", 0},
        // Kept as "x.MAPLIST.txt" of Text Files: the ".txt" it ends with exactly won over
        // the longer "maplist.txt" it ends with in another case.
        {"/d/x.MAPLIST.txt", maps, 0, "/d/x.maplist.txt", 1},
        // Without one, the chosen type's extension, as the chooser shows it.
        {"/d/mymap", maps, 4, "/d/mymap.kml", 4},
        {"/d/mymap", maps, 0, "/d/mymap.maplist", 0},
        {"/d/Perth 1.5 GHz", maps, 5, "/d/Perth 1.5 GHz.json", 5},
        {"/d/x.extraction", extraction, 0, "/d/x.extraction.csv", 0},
        {"/d/x.gpx", maps, 4, "/d/x.gpx.kml", 4},
        {"/d/v1.kml/site", maps, 5, "/d/v1.kml/site.json", 5},
        // No type chosen and no extension: as typed.
        {"/d/mymap", maps, -1, "/d/mymap", -1},
        // The proposal, which GTK keeps as it stood when another type is chosen: the
        // chosen type decides, in any folder.
        {"/d/SiteList-a.maplist", maps, 4, "/d/SiteList-a.kml", 4},
        {"/e/SiteList-a.maplist", maps, 1, "/e/SiteList-a.maplist.txt", 1},
        {"/d/SiteList-a.maplist", maps, 0, "/d/SiteList-a.maplist", 0},
        // Another case is typed.
        {"/d/SiteList-a.MAPLIST", maps, 4, "/d/SiteList-a.maplist", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " / " + std::to_string(c.chosen));
        // Gets the path, the proposal, the wildcard and the chosen index. The result is what would
        // be saved.
        const wxString chosen = voFileCommon::ChosenFileName(c.path, proposal, c.wildcard, c.chosen);
        EXPECT_EQ(chosen, c.expected);
        EXPECT_EQ(voFileCommon::TypeIndexOf(chosen, c.wildcard), c.format);
    }
    // Without a proposal every name is typed.
    EXPECT_EQ(voFileCommon::ChosenFileName("/d/a-user.kml", "", maps, 0), "/d/a-user.kml");
}

// A name that was only an extension took one more: ".kml" became ".kml.kml", and a
// trailing dot or blank stood before the extension added: "x." became "x..kml", "x. "
// "x. .kml". A name without a stem is refused; trailing dots and blanks are dropped.
TEST(voFileCommon, ANameWithoutAStemIsRefusedAndTrailingDotsAndBlanksAreDropped)
{
    // Three types here: maplist is 0, maplist.txt is 1 and kml is 2.
    const char maps[] = "MapList Files (*.maplist)|*.maplist|MapList Text Files (*.maplist.txt)|*.maplist.txt|"
                        "Keyhole Markup Format (*.kml)|*.kml";
    const struct {
        const char* path;
        int chosen;
        const char* expected; // "": refused
        const char* typed;    // what the refusal names
    } cases[] = {
        {"/d/.kml", 2, "", ".kml"},
        {"/d/.kml", 0, "", ".kml"}, // was ".kml.maplist"
        {"/d/.KML", 2, "", ".KML"},
        {"/d/.maplist.txt", 1, "", ".maplist.txt"},
        {"/d/.", 2, "", "."},
        {"/d/..", 2, "", ".."},
        {"/d/dir/.kml", 2, "", ".kml"},
        {"/d/   ", 2, "", "   "},
        {"/d/  .kml", 2, "", "  .kml"},
        {"/d/.hidden", 2, "/d/.hidden.kml", nullptr}, // a name of its own, not an extension
        {"/d/.x.kml", 2, "/d/.x.kml", nullptr},
        {"/d/.MAPLIST.TXT", 0, "", ".MAPLIST.TXT"},
        {"/d/x.", 2, "/d/x.kml", nullptr},
        {"/d/x..", 2, "/d/x.kml", nullptr},
        {"/d/x.kml.", 0, "/d/x.kml", nullptr},
        {"/d/x.maplist.", 2, "/d/x.maplist", nullptr},
        {"/d/ x", 2, "/d/ x.kml", nullptr},
        {"/d/x..kml", 0, "/d/x..kml", nullptr}, // as typed: a stem and an extension
        {"/d/v1.0/site.", 2, "/d/v1.0/site.kml", nullptr},
        // Blanks as dots: "x. " gave "x. .kml".
        {"/d/x. ", 2, "/d/x.kml", nullptr},
        {"/d/x .", 2, "/d/x.kml", nullptr},
        {"/d/x.. ", 2, "/d/x.kml", nullptr},
        {"/d/x . . ", 0, "/d/x.maplist", nullptr},
        {"/d/x.kml ", 0, "/d/x.kml", nullptr},
        {"/d/x.maplist.txt. ", 2, "/d/x.maplist.txt", nullptr},
        {"/d/a b ", 2, "/d/a b.kml", nullptr},
        {"/d/ ", 2, "", " "},
        {"/d/. ", 2, "", ". "},
        {"/d/ .", 2, "", " ."},
        {"/d/.. . ", 0, "", ".. . "},
        {"/d/.kml ", 2, "", ".kml "},
        {"/d/.kml. ", 0, "", ".kml. "},
    };
    // HasStem must be true exactly when ChosenFileName gives a name. A refused name gives an empty
    // string.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.path + "\" / " + std::to_string(c.chosen));
        EXPECT_EQ(voFileCommon::HasStem(c.path, maps), *c.expected != '\0');
        EXPECT_EQ(voFileCommon::ChosenFileName(c.path, "SiteList-a.maplist", maps, c.chosen), c.expected);
        // Only refused rows are checked for the message. It quotes the name part as typed, blanks
        // and dots included, without its folder.
        if (c.typed) {
            EXPECT_EQ(voFileCommon::NoStemText(c.path), wxString("Error - not a file name: \"") + c.typed +
                                                            "\"\nPlease type a name for the file before its extension.");
        }
    }
}

// The extension is the longest offered one that the name ends with exactly, after a dot.
// "x.extraction.csv" ends with both csv and extraction.csv and takes the longer, type 0. The match
// is case-sensitive, so "x.CSV" has none. A name that is only an extension has no type.
TEST(voFileCommon, TheTypeOfANameIsItsLongestExtension)
{
    const char extraction[] = "Extraction File (*.extraction.csv)|*.extraction.csv|Comma Separated (*.csv)|*.csv";
    const struct {
        const char* name;
        const char* wildcard;
        const char* extension;
        int type;
    } cases[] = {
        {"x.extraction.csv", extraction, "extraction.csv", 0},
        {"x.csv", extraction, "csv", 1},
        {"x.CSV", extraction, "", -1},
        {"x.kml", extraction, "", -1},
        {"x", extraction, "", -1},
        {".csv", extraction, "", -1},  // no stem
        {"SiteList-a.maplist", MapWildcard, "maplist", 0},
        {"a.maplist.txt", MapWildcard, "maplist.txt", 1},
        {"a.geojson", MapWildcard, "geojson", 4},
        {"a.bin", MapWildcard, "", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(voFileCommon::WildcardExtensionOf(c.name, c.wildcard), c.extension);
        EXPECT_EQ(voFileCommon::TypeIndexOf(c.name, c.wildcard), c.type);
    }
}

// Numbers start at 1 and skip every taken name, a folder included, so site.csv, whose 1 and 2 are
// taken, gets 3. A name that is free is left as it is.
TEST(voFileCommon, NumberedFileNameTakesTheFirstFreeNumber)
{
    TempDir dir;
    TestSupport::WriteBytes(dir.File("site.csv"), "x");
    TestSupport::WriteBytes(dir.File("site(1).csv"), "x");
    wxFileName::Mkdir(dir.File("site(2).csv"));  // a folder takes the name too
    TestSupport::WriteBytes(dir.File("single.kml"), "x");

    const struct {
        const char* name;
        const char* expected;
    } cases[] = {
        {"site.csv", "site(3).csv"},
        {"single.kml", "single(1).kml"},
        {"missing.csv", "missing.csv"},  // nothing to avoid: unchanged
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        wxFileName file(dir.File(c.name));
        EXPECT_TRUE(voFileCommon::NumberedFileName(file));
        EXPECT_EQ(file.GetFullPath(), dir.File(c.expected));
    }

    // With full(1) through full(9999) all taken, NumberedFileName gives up, returns false and
    // leaves the name as it was.
    TestSupport::WriteBytes(dir.File("full"), "x");
    for (int i = 1; i <= 9999; ++i)
        TestSupport::WriteBytes(dir.File(wxString::Format("full(%d)", i)), "");
    wxFileName full(dir.File("full"));
    EXPECT_FALSE(voFileCommon::NumberedFileName(full));
    EXPECT_EQ(full.GetFullPath(), dir.File("full"));
}

TEST(voFileCommon, CanWriteFileNamesTheReason)
{
    TempDir dir;
    TestSupport::WriteBytes(dir.File("exists.csv"), "x");
    wxFileName::Mkdir(dir.File("locked"));
    TestSupport::WriteBytes(dir.File("readonly.csv"), "x");
    const struct {
        wxFileName file;
        const char* error;  // "" when the file can be written
        bool needsPermissions;
        // Defaults to empty, so only the locked-folder row appends report lines after the path.
        wxString lines = wxString(); // after the path
    } cases[] = {
        {wxFileName(dir.File("new.csv")), "", false},
        {wxFileName(dir.File("exists.csv")), "", false},
        {wxFileName(), "Error - invalid filename:\n\n", false},
        {wxFileName(dir.File("missing/new.csv")), "Error - folder does not exist:\n%s\n", false},
        {wxFileName(dir.File("locked/new.csv")), "Error - no write permission on this folder:\n%s\n", true,
         "\nFolder " + dir.File("locked") + ": Permission denied.\nNo file was written."},
        {wxFileName(dir.File("readonly.csv")), "Error - File is in use, or you do not have write permission:\n%s\n", true},
    };
    // Set after the table is built. The folder can still be read and entered but not written, so
    // no new file can be created in it. The file is read-only.
    wxFileName(dir.File("locked")).SetPermissions(wxPOSIX_USER_READ | wxPOSIX_USER_EXECUTE);
    wxFileName(dir.File("readonly.csv")).SetPermissions(wxPOSIX_USER_READ);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.GetFullPath());
        if (c.needsPermissions && RunningAsRoot())
            continue;  // permissions do not bind the superuser
        CapturingLog log;
        // An empty error text in a row means success with nothing logged. Any other row must log
        // exactly one error.
        EXPECT_EQ(voFileCommon::CanWriteFile(c.file), *c.error == '\0');
        if (*c.error == '\0') {
            EXPECT_TRUE(log.Errors().empty());
        }
        else {
            ASSERT_EQ(log.Errors().size(), 1u);
            // The row's "%s" is filled with the path followed by the report lines, so the row's
            // own trailing newline ends the message.
            EXPECT_EQ(log.Errors()[0], wxString::Format(c.error, c.file.GetFullPath() + c.lines));
        }
    }
    wxFileName(dir.File("locked")).SetPermissions(wxPOSIX_USER_READ | wxPOSIX_USER_WRITE | wxPOSIX_USER_EXECUTE);
}

#ifdef __UNIX__
// A folder that may not be written is reported as every failed save is: with the cause the
// system gave, naming the folder, and what became of the file, each on a line of its own.
// Checked by a writer that permissions bind (root gives up its rights in a child process).
TEST(voFileCommonDeathTest, AFolderThatMayNotBeWrittenTellsTheCauseAndTheFile)
{
    // The expected message runs in a child process that gives up root. It must say the folder may
    // not be written, name the folder with the system's cause, and tell whether an earlier file
    // stayed.
    TempDir dir;
    ASSERT_TRUE(wxFileName::Mkdir(dir.File("locked")));
    TestSupport::WriteBytes(dir.File("locked/earlier.csv"), "earlier");
    // The temporary folder is opened to other users, so a child running without root can still
    // reach locked inside it.
    ASSERT_EQ(chmod(dir.Path().fn_str(), 0755), 0);
    ASSERT_EQ(chmod(dir.File("locked").fn_str(), 0555), 0);
    const wxString cause = "\nFolder " + dir.File("locked") + ": Permission denied.";
    const struct {
        const char* name;
        wxString path;
        wxString lines;
    } cases[] = {
        {"a new file", dir.File("locked/new.csv"), cause + "\nNo file was written."},
        {"over an earlier file", dir.File("locked/earlier.csv"), cause + "\nThe earlier file was left as it was."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Heading, path, the cause and what became of the file, then a final newline, in the same
        // form as CanWriteFileNamesTheReason expects.
        const wxString expected = "Error - no write permission on this folder:\n" + c.path + c.lines + "\n";
        // Runs in a child, so giving up privileges leaves the test process as it was. The child
        // exits 2 when it cannot give them up, 1 when the result or message is wrong (printing the
        // whole log to stderr for the failure output), and 0 when the write is refused with
        // exactly the expected message.
        EXPECT_EXIT(
            {
                if (!TestSupport::BecomeUnprivileged())
                    std::_Exit(2);
                CapturingLog log;
                const bool writable = voFileCommon::CanWriteFile(wxFileName(c.path));
                const bool told = log.Errors() == std::vector<wxString>{expected};
                if (!told)
                    std::fprintf(stderr, "%s\n", static_cast<const char*>(log.AllText().utf8_str()));
                std::_Exit(!writable && told ? 0 : 1);
            },
            testing::ExitedWithCode(0), "");
    }
    // earlier.csv inside locked can only be deleted once locked is writable again.
    ASSERT_EQ(chmod(dir.File("locked").fn_str(), 0755), 0);
}
#endif
