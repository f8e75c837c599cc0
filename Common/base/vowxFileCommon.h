// The common file and text helpers used throughout the program: the open, save and folder
// choosers with the program's own overwrite-or-rename prompt and write checks, the five
// standard file-error messages, path splitting, CSV field popping, splitting and quoting,
// colour text and safe file names. A class of static functions holding no state; the
// choosers and the prompt live in vowxFileCommonDialogs.cpp, everything else needs no
// display.
// Thread safety: the choosers and the prompt are for the main thread only (they also set
// the process's working folder). Every other function touches no shared state, so workers
// may call them; a message raised on a worker goes to that thread's log target.
#pragma once

#include <wx/arrstr.h>
#include <wx/colour.h>
#include <wx/string.h>

class wxFileName;
class wxWindow;

class voFileCommon {
public:
    voFileCommon() = delete;

    // Path parts. A path "has a folder part" when it holds the platform's folder separator
    // ('/' here, '\\' on Windows). Such a path is normalised first ("." and "..", "~",
    // made absolute against the working folder); case is kept. Names are taken literally:
    // "$HOME" or "%TEMP%" in a name is part of the name, never an environment variable.

    // The folder of a path with a folder part, without trailing separator ("/" for a file
    // in the root); "" for a bare name or when normalising fails.
    static wxString GetPathPart(const wxString& path);
    // The name with its extension of a path with a folder part; "" otherwise.
    static wxString GetFileNamePart(const wxString& path);
    // The text after the last dot of the name (not lower-cased); "" when the name holds no
    // dot or normalising fails.
    static wxString GetExtension(const wxString& name);
    // The name cut before its extension, when a dot stands after position 0 and after the
    // last folder separator: with an empty extension at the last dot, otherwise at the
    // first occurrence of extension when that too lies after position 0 and the last
    // separator (else the name is kept whole); trailing dots are then removed. A name with
    // no such dot comes back unchanged.
    static wxString StripExtension(const wxString& name, const wxString& extension);

    // Choosers. Each returns the dialog's id: wxID_OK when a file or folder was chosen.

    // The open-file chooser (the file must exist). Starts in the nearest existing folder
    // of the file's folder part, else of folder, and proposes the file's name; title
    // "Select Input File..." when title is empty. The working folder is set to folder
    // when that is not empty. On wxID_OK: file is the chosen full path, extension its
    // extension in lower case and folder the chosen file's folder. Otherwise file and
    // extension are emptied.
    static int ChooseInFile(wxWindow* parent, wxString& folder, wxString& file, wxString& extension,
                            const wxString& wildcard, const wxString& title);
    // The save-file chooser with the overwrite-or-rename prompt. Starts in (and sets the
    // working folder to) the nearest existing folder of folder and proposes the file's
    // name part (a bare name whole); title "Select Output File Name..." when title is
    // empty. The name shown follows the type chosen while the chooser is up
    // (WithTypeExtension); the name answered becomes the target as ChosenFileName has it:
    // a typed name keeps the extension of an offered type, any other name takes the chosen
    // type's. A name without a stem (HasStem) is refused (NoStemText) and the chooser
    // opens again. The target must pass CanWriteFile before anything is asked of it; a
    // target that exists is then offered for OVERWRITE, RENAME (the first free numbered
    // name before the longest extension of the wildcard the name carries, see
    // NumberedFileName) or Don't Save (the chooser opens again). On wxID_OK: file is the
    // target's full path, extension its extension in lower case and folder the chosen
    // folder. wxID_CANCEL when the chooser was cancelled (file and extension then keep
    // their values), the write check failed or the rename found no free name (file
    // emptied).
    static int ChooseOutFile(wxWindow* parent, wxString& folder, wxString& file, wxString& extension,
                             const wxString& wildcard, const wxString& title);
    // The folder chooser: starts in folder when it exists, else in the documents folder;
    // with mustExist only an existing folder can be chosen. On wxID_OK folder is the
    // chosen path.
    static int ChooseDirectory(wxWindow* parent, wxString& folder, const wxString& title, bool mustExist);
    // The overwrite prompt: wxID_YES (OVERWRITE), wxID_NO (Don't Save, also when the
    // prompt is closed) or wxID_DUPLICATE (RENAME).
    static int AskOverwrite(wxWindow* parent, const wxString& fileName);

    // True when file can be written: a valid name, an existing and writable folder, and,
    // when the file exists, a writable file. Otherwise raises the reason with the full
    // path and returns false.
    static bool CanWriteFile(const wxFileName& file);
    // The part of CanWriteFile that holds for any file of the folder: a valid name and an
    // existing, writable folder.
    static bool CanWriteInFolder(const wxFileName& file);
    // The nearest existing folder of path, going up one folder at a time. The documents
    // folder (the documents folder's sub-folder named after the application when that
    // exists) replaces an empty result, a relative path, the root and the users' folder
    // ("/home"; "X:\\Users" on Windows).
    static wxString GetExistingFolder(const wxString& path);
    // When file exists, renames it to the first free numbered name for i = 1 to 9999 and
    // returns true; false (file unchanged) when all are taken. The number stands before
    // extension when the name ends with "." and it ("x(1).extraction.csv"), otherwise
    // before the last dot ("x(1).csv", "x(1)" without a dot). A missing file is left as it
    // is (true).
    static bool NumberedFileName(wxFileName& file, const wxString& extension = wxString());

    // The wildcard a chooser is given: wildcard without the empty type a trailing "||" (the
    // Windows chooser's terminator) adds, which GTK's chooser offers as a blank last type.
    static wxString OfferedTypes(const wxString& wildcard);

    // File types of a chooser's wildcard ("Description|*.a;*.b|Description|*.c||").
    // The extensions the type at typeIndex names, in order and without the leading dot:
    // "*.kml" gives "kml", "*.maplist.txt" gives "maplist.txt". A pattern holding another
    // wildcard character ("*", "*.*", "*.t?t") gives none; an index outside the wildcard
    // gives an empty list.
    static wxArrayString TypeExtensions(const wxString& wildcard, int typeIndex);
    // The path as a file of the type at typeIndex is named: the name a save chooser shows
    // once that type is chosen. Unchanged when the type has no extension or the name is
    // only dots and blanks. Trailing dots and blanks are dropped first ("x. " with KML
    // chosen gives "x.kml"); a name that then ends with "." and one of the type's
    // extensions is left so. Otherwise the type's first extension takes the
    // place of the longest extension of another type of the wildcard the name ends with
    // ("map.maplist" with KML chosen gives "map.kml"); else, when the name's last
    // dot-separated parts (after a non-empty stem) match its first or last parts without
    // regard to case, they are completed to it ("x.extraction" gives "x.extraction.csv",
    // "x.KML" gives "x.kml"); else it is appended ("band400-520" gives
    // "band400-520.extraction.csv", "Perth 1.5 GHz" "Perth 1.5 GHz.kml").
    static wxString WithTypeExtension(const wxString& path, const wxString& wildcard, int typeIndex);
    // The file a save chooser's answer names: path as answered, proposedName the name the
    // chooser proposed, typeIndex the type chosen. The proposal, left as it stood, is named
    // by the chosen type (WithTypeExtension: "SiteList.maplist" with KML chosen gives
    // "SiteList.kml"). A name the user typed that ends with an extension of any type of
    // the wildcard (the longest it ends with, after a non-empty stem, without regard to
    // case) keeps it, spelt as the type spells it, and is saved in that type's format:
    // "a-user.kml" with "MapList Files" chosen stays "a-user.kml", "x.KML" gives "x.kml",
    // "x.MAPLIST.txt" gives "x.maplist.txt". Any other typed name is named by the chosen
    // type ("mymap" with KML chosen gives "mymap.kml"). Trailing dots and
    // blanks are dropped first, in any mix ("x.", "x. " and "x .." give "x.kml"); a name
    // without a stem (HasStem) gives "".
    static wxString ChosenFileName(const wxString& path, const wxString& proposedName, const wxString& wildcard,
                                   int typeIndex);
    // Whether the name of path (the text after its last folder separator), its trailing
    // dots and blanks dropped, has a stem: something other than blanks and dots before the
    // extension of an offered type of wildcard it ends with (in any case), or in the whole
    // name when it ends with none. ".kml", ".kml ", ".maplist.txt", ".", "..", ". " and a
    // name of blanks have none; ".hidden" and ".x.kml" have one.
    static bool HasStem(const wxString& path, const wxString& wildcard);
    // The message that refuses the name of path, as typed, for want of a stem:
    // Error - not a file name: "<name>"
    // Please type a name for the file before its extension.
    static wxString NoStemText(const wxString& path);
    // The longest extension of any type of wildcard with which the name ends exactly,
    // after a dot and a non-empty stem; "" when none does.
    static wxString WildcardExtensionOf(const wxString& name, const wxString& wildcard);
    // The index of the first type of wildcard naming that extension; -1 when none does.
    static int TypeIndexOf(const wxString& name, const wxString& wildcard);

    // The standard file-error messages: each raises one toolkit error naming the file.
    static void OpenFailedMessage(const wxString& fileName);
    static void FileNotFoundMessage(const wxString& fileName);
    static void FileWriteErrorMessage(const wxString& fileName);
    // The same for a file that was to be written, with the lines that give the cause and
    // say what became of the file after its name (TextFileWriter::ReportLines: each line
    // after a line feed, or nothing).
    static void OpenFailedMessage(const wxString& fileName, const wxString& reportLines);
    static void FileWriteErrorMessage(const wxString& fileName, const wxString& reportLines);
    static void FileReadErrorMessage(const wxString& fileName);
    static void FileNotReadableMessage(const wxString& fileName);

    // Reads the base-10 integer at the start of text as the C library's wide
    // string-to-long conversion does (leading white space and a sign allowed; values
    // beyond the int range clamped to it), then removes the characters read and one more
    // (the separator) when any is left. Without digits: 0, and only the first character
    // is removed.
    static int PopInteger(wxString& text);
    // Removes the next field and its delimiter from text and returns the field. Double
    // quotes open and close quoted stretches and are not copied; a doubled quote gives
    // one quote; a delimiter inside quotes belongs to the field. An unterminated quote
    // runs to the end of the text. An empty text gives an empty field.
    static wxString PopCSVField(wxString& text, wchar_t delimiter);
    // The fields of line as PopCSVField pops them until nothing is left: a delimiter at
    // the very end yields no final empty field; adjacent delimiters yield an empty field.
    static wxArrayString SplitCSVLine(const wxString& line, wchar_t delimiter);
    // The value of a hexadecimal digit (either case), or -1 for any other character.
    static int HexDigitValue(wxUniChar c);
    // Removes two hexadecimal digits from text and returns their value (0 to 255); a
    // character that is not a hexadecimal digit counts 0. Text shorter than two
    // characters gives 0 and is left as it is.
    static int PopHexByte(wxString& text);
    // Reads "red,green,blue" after leading blanks and tabs (each the absolute value,
    // capped at 255) and returns that opaque colour, consuming the text; an empty or
    // blank text gives an unset colour.
    static wxColour ColourFromText(wxString& text);
    // "red,green,blue" of the colour; an unset colour gives "0,0,0".
    static wxString ColourToText(const wxColour& colour);
    // The text as one CSV field: CR LF folded to LF, each LF written as backslash and n
    // when escapeLineFeeds is set, double quotes doubled, the whole in double quotes.
    static wxString QuoteCSV(const wxString& text, bool escapeLineFeeds);
    // A name fit for a file on any platform: non-ASCII characters become '_',
    // / \ : * ? " < > | become '-', blanks and dots '_', only characters 33 to 126 remain,
    // leading and trailing '_' and '-' are trimmed, and the result is cut to 200
    // characters.
    static wxString MakeFileNameSafe(const wxString& text);
    // The text with every run of characters with codes 0 to 32 made one blank, and no
    // blank at either end.
    static wxString CollapseWhitespace(const wxString& text);
    // Removes every "<...>" tag (an unclosed tag drops the rest), folds runs of line feeds
    // to one and drops one leading line feed.
    static void StripTags(wxString& text);
    // StripTags, then decodes the entities &amp; &nbsp; &lt; and &gt;.
    static void StripMarkup(wxString& text);
    // Remove the leading, respectively trailing, characters of text that occur in
    // characters.
    static void TrimLeft(wxString& text, const wxString& characters);
    static void TrimRight(wxString& text, const wxString& characters);

private:
    // The application's documents folder: the user's documents folder plus the
    // application name when that sub-folder exists, else the documents folder itself.
    static wxString GetDocumentsFolder();
};
