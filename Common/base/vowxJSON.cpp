/*
 * Reads a stream whole and parses it into the library's insertion-ordered value, and writes values
 * or piece-by-piece JSON text to files through a TextFileWriter. SaveJSONToFile serialises the
 * value first, then passes a write callback to SaveJSONTextToFile. That function opens the file,
 * runs the callback, discards the file when the callback returns false, and otherwise closes it.
 * Each library exception is caught here and raised as a toolkit error. QuoteString, AppendNumber
 * and ToUTF8 produce text for callers that build JSON themselves.
 */
#include "base/vowxJSON.h"

#include "base/TextDecoding.h"
#include "base/TextFileWriter.h"
#include "base/vowxFileCommon.h"
#include "base/RaiseMessage.h"

#include <nlohmann/json.hpp>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/stream.h>

#include <cmath>

namespace {

using Json = nlohmann::ordered_json;

void RaiseSaveError(const wxString& path)
{
    RaiseMessage(wxLOG_Error, "Error saving to JSON file:\n" + path);
}

void RaiseOutputError(const Json::exception& e)
{
    RaiseMessage(wxLOG_Error, "JSON output error:\n" + TextDecoding::Decode(e.what()));
}

// The library's message without its bracketed id ("[json.exception.parse_error.101]")
// and the blank after it.
wxString ParseErrorText(const std::string& what)
{
    std::string text = what;
    // Only the first ']' matters; text without one is kept whole apart from a leading blank.
    const size_t bracket = text.find(']');
    if (bracket != std::string::npos && bracket >= 1)
        text.erase(0, bracket + 1);
    if (!text.empty() && text[0] == ' ')
        text.erase(0, 1);
    // The message quotes the bytes last read, which need not be UTF-8.
    return TextDecoding::Decode(text);
}

} // namespace

bool voJSON::LoadJSONFromFile(wxInputStream& stream, Json& value)
{
    if (!stream.IsOk()) {
        wxLogError("JSON file input stream error!");
        return false;
    }
    std::string text;
    char buffer[1 << 16];
    // Reads in 64 KiB blocks until a read returns nothing, so the stream's length need not be
    // known.
    while (stream.Read(buffer, sizeof buffer).LastRead() > 0)
        text.append(buffer, stream.LastRead());
    // The end of the stream is the normal way the loop ends, so only other stream errors fail the
    // load.
    if (stream.GetLastError() != wxSTREAM_NO_ERROR && stream.GetLastError() != wxSTREAM_EOF) {
        wxLogError("JSON file input stream error!");
        return false;
    }
    try {
        // The arguments are no callback, exceptions on, and comments refused. Parsing into a local
        // leaves value unchanged when parsing throws.
        Json parsed = Json::parse(text, nullptr, true, false);
        value = std::move(parsed);
        return true;
    }
    catch (const Json::exception& e) {
        RaiseMessage(wxLOG_Error, "JSON: " + ParseErrorText(e.what()));
        return false;
    }
}

bool voJSON::SaveJSONToFile(const Json& value, int indent, const wxFileName& file, const std::function<bool()>& stopped)
{
    std::string text;
    try {
        // The strict handler throws on a string that is not UTF-8, so the file is never opened for
        // a value that cannot be written.
        text = value.dump(indent, ' ', false, Json::error_handler_t::strict);
    }
    catch (const Json::exception& e) {
        RaiseOutputError(e);
        return false;
    }
    return SaveJSONTextToFile(file, true, [&text, &stopped](TextFileWriter& writer) {
        // A failed write is found, and reported, when the file is closed.
        writer.WriteUTF8(text);
        // An absent stopped counts as not cancelled; a true answer makes SaveJSONTextToFile
        // discard the file.
        return !stopped || !stopped();
    });
}

bool voJSON::SaveJSONTextToFile(const wxFileName& file, bool byteOrderMark,
                                const std::function<bool(TextFileWriter&)>& write)
{
    const wxString path = file.GetFullPath();
    // A file name that is not valid is reported before anything is opened.
    if (!file.IsOk()) {
        RaiseSaveError(path);
        return false;
    }
    TextFileWriter writer;
    if (!writer.Open(path, TextFileWriter::Mode::Create, byteOrderMark, TextFileWriter::LineEnds::CRLF)) {
        voFileCommon::OpenFailedMessage(path, writer.ReportLines());
        RaiseSaveError(path);
        return false;
    }
    // A write that stops is not an error: the file is discarded and no message is raised.
    if (!write(writer)) {
        writer.Discard();
        return false;
    }
    // Write failures from earlier calls surface here, so this is the single point where they are
    // reported.
    if (!writer.Close()) {
        voFileCommon::FileWriteErrorMessage(path, writer.ReportLines());
        RaiseSaveError(path);
        return false;
    }
    return true;
}

bool voJSON::QuoteString(const std::string& utf8, std::string& quoted)
{
    try {
        quoted = Json(utf8).dump(-1, ' ', false, Json::error_handler_t::strict);
        return true;
    }
    catch (const Json::exception& e) {
        RaiseOutputError(e);
        return false;
    }
}

void voJSON::GetStringValue(const wxString& key, const Json& value, wxString& text)
{
    text = ValueAsString(key, value);
}

wxString voJSON::ValueAsString(const wxString& key, const Json& value)
{
    if (!value.is_object())
        return "";
    const auto member = value.find(ToUTF8(key));
    if (member == value.end())
        return "";
    if (member->is_string())
        return wxString::FromUTF8(member->get_ref<const std::string&>());
    // Replacing bad bytes keeps a value built in memory from throwing here.
    return wxString::FromUTF8(member->dump(-1, ' ', false, Json::error_handler_t::replace));
}

void voJSON::AppendNumber(std::string& out, double value)
{
    // NaN and the infinities have no JSON number form, so they are written as null.
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char buffer[64];
    const char* end = nlohmann::detail::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, static_cast<size_t>(end - buffer));
}

std::string voJSON::ToUTF8(const wxString& text)
{
    const wxScopedCharBuffer utf8 = text.utf8_str();
    // The length is passed explicitly so the result holds exactly the converted bytes.
    return std::string(utf8.data(), utf8.length());
}
