#include "base/PreferencesFile.h"

#include "base/AppIdentity.h"
#include "base/Platform.h"
#include "base/TextFileWriter.h"

#include <wx/convauto.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>

#include <map>
#include <string>
#include <vector>

namespace PreferencesFile {

wxString GetPath()
{
    return Platform::GetUserDataFolder() + wxFILE_SEP_PATH + AppIdentity::AppName + ".ini";
}

bool Exists()
{
    return wxFileName::FileExists(GetPath());
}

std::unique_ptr<wxFileConfig> Open()
{
    std::unique_ptr<wxFileConfig> config;
    if (Exists()) {
        wxLogNull quiet;
        wxFileInputStream in(GetPath());
        if (!in.IsOk())
            return nullptr;
        wxMemoryOutputStream bytes;
        in.Read(bytes);
        if (in.GetLastError() != wxSTREAM_EOF && in.GetLastError() != wxSTREAM_NO_ERROR)
            return nullptr;
        std::string raw(bytes.GetLength(), '\0');
        bytes.CopyTo(raw.data(), raw.size());
        const wxString text(raw.data(), wxConvAuto(wxFONTENCODING_CP1252), raw.size());
        // Kept: the bytes below belong to the string.
        const wxString readableText = ReadableText(text);
        const wxScopedCharBuffer utf8 = readableText.utf8_str();
        wxMemoryInputStream readable(utf8.data(), utf8.length());
        config = std::make_unique<wxFileConfig>(readable, wxConvUTF8);
    } else {
        wxMemoryInputStream empty("", 0);
        config = std::make_unique<wxFileConfig>(empty);
    }
    config->SetExpandEnvVars(false);
    return config;
}

namespace {

// The group a header line opens, as the toolkit names it: the text between "[" and the
// first "]" not escaped by a backslash, escapes removed, "." and ".." resolved, in lower
// case (the toolkit compares group names without regard to case). False for any other
// line, and for a header of the root group, which may stand any number of times.
bool HeaderGroup(const wxString& line, wxString& group)
{
    wxString text = line;
    text.Trim(false);
    if (!text.StartsWith("["))
        return false;
    wxString name;
    size_t i = 1;
    for (; i < text.length() && text[i] != ']'; ++i) {
        if (text[i] == '\\' && i + 1 < text.length())
            ++i;
        name += text[i];
    }
    if (i >= text.length())
        return false;
    wxArrayString parts;
    for (const wxString& part : wxSplit(name, '/', '\0')) {
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
            continue;
        }
        parts.push_back(part.Lower());
    }
    if (parts.empty())
        return false;
    group = wxJoin(parts, '/', '\0');
    return true;
}

// True for an entry line whose name is empty: "=value" after any blanks.
bool IsNamelessEntry(const wxString& line)
{
    wxString text = line;
    text.Trim(false);
    return text.StartsWith("=");
}

} // namespace

wxString ReadableText(const wxString& text)
{
    wxString joined = text;
    joined.Replace("\r\n", "\n");
    joined.Replace("\r", "\n");
    // The last line break ends the text, not a block: it stays at the end.
    const bool endsWithBreak = joined.EndsWith("\n");
    if (endsWithBreak)
        joined.RemoveLast();
    // Blocks of lines in file order, each but the first opened by a group header; a
    // repeated header's lines go to the block of its group's first header.
    std::vector<wxArrayString> blocks(1);
    std::map<wxString, size_t> blockOfGroup;
    size_t current = 0;
    for (const wxString& line : wxSplit(joined, '\n', '\0')) {
        wxString group;
        if (HeaderGroup(line, group)) {
            const auto found = blockOfGroup.find(group);
            if (found != blockOfGroup.end()) {
                current = found->second;
                continue;
            }
            blocks.emplace_back();
            current = blocks.size() - 1;
            blockOfGroup[group] = current;
        }
        blocks[current].push_back(IsNamelessEntry(line) ? ";" + line : line);
    }
    wxArrayString lines;
    for (const wxArrayString& block : blocks)
        lines.insert(lines.end(), block.begin(), block.end());
    wxString readable = wxJoin(lines, '\n', '\0');
    if (endsWithBreak)
        readable += "\n";
    return readable;
}

SaveResult Save(wxFileConfig& config)
{
    if (!Platform::MakeFolderWithParents(Platform::GetUserDataFolder()))
        return SaveResult::FolderFailed;
    wxMemoryOutputStream bytes;
    if (!config.Save(bytes, wxConvUTF8))
        return SaveResult::WriteFailed;
    std::string utf8(bytes.GetLength(), '\0');
    bytes.CopyTo(utf8.data(), utf8.size());
    wxString text = wxString::FromUTF8(utf8.data(), utf8.size());
    // The configuration ends its lines as the platform does; the file always has CR LF.
    // Values escape their own line breaks, so every CR here belongs to a line end.
    text.Replace("\r", "");
    return TextFileWriter::WriteFile(GetPath(), text, false) ? SaveResult::Saved : SaveResult::WriteFailed;
}

} // namespace PreferencesFile
