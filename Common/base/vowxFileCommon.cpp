#include "base/vowxFileCommon.h"

#include "base/AppIdentity.h"
#include "base/NumberText.h"
#include "base/PartFile.h"
#include "base/RaiseMessage.h"
#include "base/Platform.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <vector>

namespace {

bool HasFolderPart(const wxString& path)
{
    return path.find(wxFileName::GetPathSeparator()) != wxString::npos;
}

// Makes the path absolute with "." and "..", "~", long names and shortcuts resolved,
// keeping its case. Environment variables are not expanded: "$HOME.csv" is a file's name.
bool Normalised(const wxString& path, wxFileName& file)
{
    file.Assign(path);
    return file.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_TILDE | wxPATH_NORM_ABSOLUTE | wxPATH_NORM_LONG |
                          wxPATH_NORM_SHORTCUT);
}

// format holds one "%s", where fileName goes. Joined and raised without the toolkit's
// formatter (RaiseMessage): tiles load on computing threads while memory may be short.
void RaiseError(const char* format, const wxString& fileName)
{
    const wxString text(format);
    const int at = text.Find("%s");
    RaiseMessage(wxLOG_Error, text.Left(static_cast<size_t>(at)) + fileName + text.Mid(static_cast<size_t>(at) + 2));
}

bool IsIntegerSpace(wchar_t c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The field that starts at pos; pos moves past the field and the delimiter that ended
// it. Plain runs between quotes are appended whole, so a field without quotes is copied
// once.
wxString TakeField(const wchar_t* data, size_t length, size_t& pos, wchar_t delimiter)
{
    wxString field;
    bool inQuotes = false;
    bool previousWasQuote = false;
    size_t runStart = pos;
    size_t i = pos;
    while (i < length) {
        const wchar_t c = data[i];
        if (c == '"') {
            field.append(data + runStart, i - runStart);
            const bool wasInQuotes = inQuotes;
            inQuotes = !inQuotes;
            // A quote that reopens quoting right after a closing one is a doubled quote.
            if (!wasInQuotes && previousWasQuote)
                field += '"';
            previousWasQuote = true;
            runStart = ++i;
            if (delimiter == '"' && wasInQuotes) {
                pos = i;
                return field;
            }
        }
        else if (c == delimiter && !inQuotes) {
            field.append(data + runStart, i - runStart);
            pos = i + 1;
            return field;
        }
        else {
            previousWasQuote = false;
            ++i;
        }
    }
    field.append(data + runStart, i - runStart);
    pos = i;
    return field;
}

wxString WithoutTrailingSeparators(const wxString& folder)
{
    wxString result = folder;
    while (result.length() > 1 && wxFileName::IsPathSeparator(result.Last()))
        result.RemoveLast();
    return result;
}

// The places no chooser should start in: a drive's root and the folder holding every
// user's home.
bool IsRootOrUsersFolder(const wxString& folder)
{
#ifdef __WINDOWS__
    const wxString volume = wxFileName(folder).GetVolume();
    if (volume.empty())
        return false;
    const wxString root = volume + wxFileName::GetVolumeSeparator() + "\\";
    return folder == root || folder == root + "Users";
#else
    const wxString trimmed = WithoutTrailingSeparators(folder);
    return trimmed == "/" || trimmed == "/home";
#endif
}

// What a typed name may end with that is no part of it: a file name ending in a dot or a
// blank is one no one meant.
const char* const TrailingNameCharacters = ". ";

// The name of a path: the text after its last folder separator.
wxString NameOf(const wxString& path)
{
    const size_t separator = path.find_last_of(wxFileName::GetPathSeparators());
    return separator == wxString::npos ? path : path.substr(separator + 1);
}

// The extension a chooser's pattern names: "*.maplist.txt" gives "maplist.txt"; a pattern
// with any other wildcard character names none.
wxString PatternExtension(const wxString& pattern)
{
    wxString trimmed = pattern;
    trimmed.Trim(true).Trim(false);
    if (!trimmed.StartsWith("*."))
        return wxString();
    const wxString extension = trimmed.substr(2);
    if (extension.empty() || extension.find_first_of("*?[") != wxString::npos)
        return wxString();
    return extension;
}

// The extensions each type of a chooser's wildcard names, by type (see TypeExtensions).
std::vector<wxArrayString> ExtensionsByType(const wxString& wildcard)
{
    wxArrayString descriptions;
    wxArrayString filters;
    wxParseCommonDialogsFilter(wildcard, descriptions, filters);
    std::vector<wxArrayString> types;
    for (const wxString& filter : filters) {
        wxArrayString& extensions = types.emplace_back();
        for (const wxString& pattern : wxSplit(filter, ';', '\0')) {
            const wxString extension = PatternExtension(pattern);
            if (!extension.empty())
                extensions.push_back(extension);
        }
    }
    return types;
}

// How many of the name's last dot-separated parts, after a stem that stays non-empty,
// are the first or the last parts of extension (without regard to case); the most that
// are, 0 when none.
size_t MatchingTailParts(const wxString& name, const wxString& extension)
{
    const wxArrayString parts = wxSplit(extension, '.', '\0');
    size_t matched = 0;
    size_t dot = wxString::npos;
    for (size_t count = 1; count <= parts.size(); ++count) {
        dot = name.rfind('.', dot == wxString::npos ? wxString::npos : dot - 1);
        if (dot == wxString::npos || dot == 0)
            break;
        const wxArrayString tail = wxSplit(name.substr(dot + 1), '.', '\0');
        // An empty last part ("x.csv.") splits into no part at all.
        if (tail.size() != count)
            break;
        bool asFirst = true;
        bool asLast = true;
        for (size_t i = 0; i < count; ++i) {
            asFirst = asFirst && tail[i].IsSameAs(parts[i], false);
            asLast = asLast && tail[i].IsSameAs(parts[parts.size() - count + i], false);
        }
        if (asFirst || asLast)
            matched = count;
    }
    return matched;
}

// True when the name ends with "." and extension after a stem, in the same case or,
// without matchCase, in any; the stem may be empty only with emptyStem.
bool EndsWithExtension(const wxString& name, const wxString& extension, bool matchCase = true,
                       bool emptyStem = false)
{
    const wxString ending = "." + extension;
    const bool longEnough = emptyStem ? name.length() >= ending.length() : name.length() > ending.length();
    return longEnough && name.Right(ending.length()).IsSameAs(ending, matchCase);
}

// The longest extension of any type of wildcard the name ends with (EndsWithExtension);
// "" when it ends with none.
wxString LongestExtensionOf(const wxString& name, const wxString& wildcard, bool matchCase, bool emptyStem = false)
{
    wxString longest;
    for (const wxArrayString& extensions : ExtensionsByType(wildcard)) {
        for (const wxString& extension : extensions) {
            if (extension.length() > longest.length() && EndsWithExtension(name, extension, matchCase, emptyStem))
                longest = extension;
        }
    }
    return longest;
}

int ColourChannel(int value)
{
    // In 64 bits, so the absolute value of INT_MIN is representable.
    const long long magnitude = value < 0 ? -static_cast<long long>(value) : value;
    return magnitude > 255 ? 255 : static_cast<int>(magnitude);
}

} // namespace

wxString voFileCommon::GetPathPart(const wxString& path)
{
    wxFileName file;
    if (!HasFolderPart(path) || !Normalised(path, file))
        return "";
    const wxString folder = file.GetPath(wxPATH_GET_VOLUME);
    // A file in the root: its folder is the root itself, never "".
    if (folder.empty() && file.IsAbsolute())
        return wxString(wxFileName::GetPathSeparator());
    return folder;
}

wxString voFileCommon::GetFileNamePart(const wxString& path)
{
    wxFileName file;
    if (!HasFolderPart(path) || !Normalised(path, file))
        return "";
    return file.GetFullName();
}

wxString voFileCommon::GetExtension(const wxString& name)
{
    wxFileName file;
    if (name.find('.') == wxString::npos || !Normalised(name, file))
        return "";
    return file.GetExt();
}

wxString voFileCommon::StripExtension(const wxString& name, const wxString& extension)
{
    const size_t lastSeparator = name.rfind(wxFileName::GetPathSeparator());
    const size_t lastDot = name.rfind('.');
    auto afterFolder = [&](size_t pos) {
        return pos != wxString::npos && pos > 0 && (lastSeparator == wxString::npos || pos > lastSeparator);
    };
    if (!afterFolder(lastDot))
        return name;
    wxString result = name;
    if (extension.empty()) {
        result = name.substr(0, lastDot);
    }
    else {
        const size_t extensionPos = name.find(extension);
        if (afterFolder(extensionPos))
            result = name.substr(0, extensionPos);
    }
    TrimRight(result, ".");
    return result;
}

wxString voFileCommon::GetDocumentsFolder()
{
    const wxString documents = WithoutTrailingSeparators(wxStandardPaths::Get().GetDocumentsDir());
    const wxString own = documents + wxFileName::GetPathSeparator() + AppIdentity::AppName;
    return wxFileName::DirExists(own) ? own : documents;
}

bool voFileCommon::CanWriteFile(const wxFileName& file)
{
    if (!CanWriteInFolder(file))
        return false;
    if (file.FileExists() && !file.IsFileWritable()) {
        RaiseError("Error - File is in use, or you do not have write permission:\n%s\n", file.GetFullPath());
        return false;
    }
    return true;
}

bool voFileCommon::CanWriteInFolder(const wxFileName& file)
{
    const wxString path = file.GetFullPath();
    if (!file.IsOk()) {
        RaiseError("Error - invalid filename:\n%s\n", path);
        return false;
    }
    wxString folder = file.GetPath(wxPATH_GET_VOLUME);
    // A bare name lies in the working folder.
    if (folder.empty())
        folder = ".";
    if (!wxFileName::DirExists(folder)) {
        RaiseError("Error - folder does not exist:\n%s\n", path);
        return false;
    }
    if (!wxFileName::IsDirWritable(folder)) {
        // With the cause and what became of the file, as every other failed save tells.
        wxFileName absolute(folder, wxString());
        absolute.MakeAbsolute();
        // Windows tells only that a folder exists, never that it may not be written.
        const int error = Platform::WriteAccessError(folder);
        const wxString cause = PartFile::CauseLine(error != 0 ? error : EACCES, absolute.GetPath(wxPATH_GET_VOLUME));
        RaiseError("Error - no write permission on this folder:\n%s\n", path + cause + PartFile::KeptLine(path));
        return false;
    }
    return true;
}

wxString voFileCommon::GetExistingFolder(const wxString& path)
{
    wxString result = path;
    wxFileName folder = wxFileName::DirName(path);
    while (!result.empty() && !wxFileName::DirExists(result)) {
        if (folder.GetDirCount() > 0) {
            folder.RemoveLastDir();
            result = folder.GetPath(wxPATH_GET_VOLUME);
        }
        else {
            result = "";
        }
    }
    if (result.empty() || !wxFileName(path).IsAbsolute() || IsRootOrUsersFolder(result))
        return GetDocumentsFolder();
    return result;
}

bool voFileCommon::NumberedFileName(wxFileName& file, const wxString& extension)
{
    // Anything of that name, a folder or a dangling link too, makes the name taken.
    const int taken = wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW;
    if (!file.Exists(taken))
        return true;
    // The number goes before the whole extension, so "x(1).extraction.csv" is still listed
    // under "*.extraction.csv".
    const wxString fullName = file.GetFullName();
    wxString stem = file.GetName();
    wxString ending = file.HasExt() ? "." + file.GetExt() : wxString();
    if (!extension.empty() && EndsWithExtension(fullName, extension)) {
        ending = "." + extension;
        stem = fullName.substr(0, fullName.length() - ending.length());
    }
    wxFileName candidate = file;
    for (int i = 1; i <= 9999; ++i) {
        candidate.SetFullName(stem + CFormat("(%i)", i) + ending);
        if (!candidate.Exists(taken)) {
            file = candidate;
            return true;
        }
    }
    return false;
}

wxString voFileCommon::OfferedTypes(const wxString& wildcard)
{
    wxString offered = wildcard;
    // No pattern ends with "|": what follows the last one is an empty type.
    while (offered.EndsWith("|"))
        offered.RemoveLast();
    return offered;
}

wxArrayString voFileCommon::TypeExtensions(const wxString& wildcard, int typeIndex)
{
    const std::vector<wxArrayString> types = ExtensionsByType(wildcard);
    if (typeIndex < 0 || static_cast<size_t>(typeIndex) >= types.size())
        return wxArrayString();
    return types[typeIndex];
}

wxString voFileCommon::WithTypeExtension(const wxString& path, const wxString& wildcard, int typeIndex)
{
    const wxArrayString extensions = TypeExtensions(wildcard, typeIndex);
    // The extension added came after them: "x. " became "x. .kml" once KML was chosen.
    wxString trimmed = path;
    TrimRight(trimmed, TrailingNameCharacters);
    const wxString name = NameOf(trimmed);
    if (extensions.empty() || name.empty())
        return path;
    for (const wxString& extension : extensions) {
        if (EndsWithExtension(name, extension))
            return trimmed;
    }
    const wxString& extension = extensions[0];
    // Another type's extension (the proposal's, kept while the type was changed) gives
    // way to the chosen one's.
    const wxString other = WildcardExtensionOf(name, wildcard);
    if (!other.empty())
        return trimmed.substr(0, trimmed.length() - other.length()) + extension;
    const size_t matched = MatchingTailParts(name, extension);
    wxString result = trimmed;
    for (size_t i = 0; i < matched; ++i)
        result = result.BeforeLast('.');
    return result + "." + extension;
}

wxString voFileCommon::ChosenFileName(const wxString& path, const wxString& proposedName, const wxString& wildcard,
                                      int typeIndex)
{
    if (!HasStem(path, wildcard))
        return wxString();
    // The extension added came after them: "x." gave "x..kml", "x. " "x. .kml". Windows
    // drops trailing dots and blanks from a name anyway.
    wxString trimmed = path;
    TrimRight(trimmed, TrailingNameCharacters);
    const wxString name = NameOf(trimmed);
    // GTK keeps the proposal as it stood when another type is chosen: the type decides.
    if (name == proposedName)
        return WithTypeExtension(trimmed, wildcard, typeIndex);
    // One pass in any case: an exact ".txt" must not hide a longer ".MAPLIST.txt".
    const wxString offered = LongestExtensionOf(name, wildcard, false);
    if (offered.empty())
        return WithTypeExtension(trimmed, wildcard, typeIndex);
    // The writers know a format by the type's own spelling: "x.KML" would be written as
    // maplist text.
    return trimmed.substr(0, trimmed.length() - offered.length()) + offered;
}

bool voFileCommon::HasStem(const wxString& path, const wxString& wildcard)
{
    wxString name = NameOf(path);
    TrimRight(name, TrailingNameCharacters);
    // The offered extension the name is made of, in any case: ".kml" is one; ".hidden"
    // and ".x.kml" are names of their own.
    const wxString longest = LongestExtensionOf(name, wildcard, false, true);
    const wxString stem = longest.empty() ? name : name.Left(name.length() - longest.length() - 1);
    return stem.find_first_not_of(" .") != wxString::npos;
}

wxString voFileCommon::NoStemText(const wxString& path)
{
    return "Error - not a file name: \"" + NameOf(path) + "\"\nPlease type a name for the file before its extension.";
}

wxString voFileCommon::WildcardExtensionOf(const wxString& name, const wxString& wildcard)
{
    return LongestExtensionOf(name, wildcard, true);
}

int voFileCommon::TypeIndexOf(const wxString& name, const wxString& wildcard)
{
    const wxString extension = WildcardExtensionOf(name, wildcard);
    if (extension.empty())
        return -1;
    const std::vector<wxArrayString> types = ExtensionsByType(wildcard);
    for (size_t type = 0; type < types.size(); ++type) {
        if (types[type].Index(extension) != wxNOT_FOUND)
            return static_cast<int>(type);
    }
    return -1;
}

void voFileCommon::OpenFailedMessage(const wxString& fileName)
{
    OpenFailedMessage(fileName, wxString());
}

void voFileCommon::OpenFailedMessage(const wxString& fileName, const wxString& reportLines)
{
    RaiseError("Error - Failed to open file:\n%s", fileName + reportLines);
}

void voFileCommon::FileNotFoundMessage(const wxString& fileName)
{
    RaiseError("Error - File not found:\n%s", fileName);
}

void voFileCommon::FileWriteErrorMessage(const wxString& fileName)
{
    FileWriteErrorMessage(fileName, wxString());
}

void voFileCommon::FileWriteErrorMessage(const wxString& fileName, const wxString& reportLines)
{
    RaiseError("Error Writing to File:\n%s", fileName + reportLines);
}

void voFileCommon::FileReadErrorMessage(const wxString& fileName)
{
    RaiseError("Error Reading from File:\n%s", fileName);
}

void voFileCommon::FileNotReadableMessage(const wxString& fileName)
{
    RaiseError("Error - No read permission on file:\n%s", fileName);
}

int voFileCommon::PopInteger(wxString& text)
{
    const wchar_t* data = text.wc_str();
    const size_t length = text.length();
    size_t i = 0;
    while (i < length && IsIntegerSpace(data[i]))
        ++i;
    bool negative = false;
    if (i < length && (data[i] == '+' || data[i] == '-')) {
        negative = data[i] == '-';
        ++i;
    }
    const size_t firstDigit = i;
    // The magnitude is accumulated in 64 bits and capped, as a 32-bit wcstol clamps.
    const long long cap = static_cast<long long>(INT_MAX) + 1;
    long long magnitude = 0;
    for (; i < length && data[i] >= '0' && data[i] <= '9'; ++i) {
        if (magnitude <= cap)
            magnitude = magnitude * 10 + (data[i] - '0');
    }
    if (i == firstDigit) {
        if (length > 0)
            text.erase(0, 1);
        return 0;
    }
    text.erase(0, i < length ? i + 1 : length);
    if (negative)
        return magnitude >= cap ? INT_MIN : static_cast<int>(-magnitude);
    return magnitude > INT_MAX ? INT_MAX : static_cast<int>(magnitude);
}

wxString voFileCommon::PopCSVField(wxString& text, wchar_t delimiter)
{
    size_t pos = 0;
    wxString field = TakeField(text.wc_str(), text.length(), pos, delimiter);
    if (pos >= text.length())
        text.clear();
    else
        text.erase(0, pos);
    return field;
}

wxArrayString voFileCommon::SplitCSVLine(const wxString& line, wchar_t delimiter)
{
    wxArrayString fields;
    const wchar_t* data = line.wc_str();
    const size_t length = line.length();
    // Room for every field up front and each field swapped in: the toolkit's array
    // copies its strings when it grows or adds, which would double the cost per row.
    fields.Alloc(std::count(data, data + length, delimiter) + 1);
    size_t pos = 0;
    while (pos < length) {
        wxString field = TakeField(data, length, pos, delimiter);
        fields.Add(wxString());
        fields.Last().swap(field);
    }
    return fields;
}

int voFileCommon::HexDigitValue(wxUniChar c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

int voFileCommon::PopHexByte(wxString& text)
{
    if (text.length() < 2)
        return 0;
    const int value = 16 * std::max(0, HexDigitValue(text[0])) + std::max(0, HexDigitValue(text[1]));
    text.erase(0, 2);
    return value;
}

wxColour voFileCommon::ColourFromText(wxString& text)
{
    TrimLeft(text, " \t");
    if (text.empty())
        return wxColour();
    const int red = ColourChannel(PopInteger(text));
    const int green = ColourChannel(PopInteger(text));
    const int blue = ColourChannel(PopInteger(text));
    return wxColour(static_cast<unsigned char>(red), static_cast<unsigned char>(green),
                    static_cast<unsigned char>(blue));
}

wxString voFileCommon::ColourToText(const wxColour& colour)
{
    // An unset colour has no channels to ask for; it reads as black.
    if (!colour.IsOk())
        return "0,0,0";
    return CFormat("%i,%i,%i", colour.Red(), colour.Green(), colour.Blue());
}

wxString voFileCommon::QuoteCSV(const wxString& text, bool escapeLineFeeds)
{
    wxString body = text;
    body.Replace("\r\n", "\n");
    if (escapeLineFeeds)
        body.Replace("\n", "\\n");
    body.Replace("\"", "\"\"");
    return "\"" + body + "\"";
}

wxString voFileCommon::MakeFileNameSafe(const wxString& text)
{
    static const wxString forbidden = "/\\:*?\"<>|";
    wxString result;
    result.reserve(text.length());
    for (wxUniChar c : text) {
        if (!c.IsAscii())
            c = '_';
        else if (forbidden.find(c) != wxString::npos)
            c = '-';
        else if (c == ' ' || c == '.')
            c = '_';
        if (c >= 33 && c <= 126)
            result += c;
    }
    TrimLeft(result, "_-");
    TrimRight(result, "_-");
    if (result.length() > 200)
        result.Truncate(200);
    return result;
}

wxString voFileCommon::CollapseWhitespace(const wxString& text)
{
    wxString result;
    result.reserve(text.length());
    bool pendingBlank = false;
    for (wxUniChar c : text) {
        if (c.GetValue() <= 32) {
            pendingBlank = !result.empty();
            continue;
        }
        if (pendingBlank)
            result += ' ';
        pendingBlank = false;
        result += c;
    }
    return result;
}

void voFileCommon::StripTags(wxString& text)
{
    wxString output;
    size_t pos = 0;
    while (pos < text.length()) {
        const size_t open = text.find('<', pos);
        if (open == wxString::npos) {
            output.append(text, pos, wxString::npos);
            break;
        }
        output.append(text, pos, open - pos);
        const size_t close = text.find('>', open);
        if (close == wxString::npos)
            break;
        pos = close + 1;
    }
    while (output.Replace("\n\n", "\n") > 0) {
    }
    if (output.StartsWith("\n"))
        output.erase(0, 1);
    text = output;
}

void voFileCommon::StripMarkup(wxString& text)
{
    StripTags(text);
    text.Replace("&amp;", "&");
    text.Replace("&nbsp;", " ");
    text.Replace("&lt;", "<");
    text.Replace("&gt;", ">");
}

void voFileCommon::TrimLeft(wxString& text, const wxString& characters)
{
    const size_t first = text.find_first_not_of(characters);
    if (first == wxString::npos)
        text.clear();
    else if (first > 0)
        text.erase(0, first);
}

void voFileCommon::TrimRight(wxString& text, const wxString& characters)
{
    const size_t last = text.find_last_not_of(characters);
    if (last == wxString::npos)
        text.clear();
    else
        text.erase(last + 1);
}
