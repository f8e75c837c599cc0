// Reading and writing JSON files (GeoJSON, carrier files) on the library's
// insertion-ordered value, so members are written in the order they were added. Files are
// UTF-8 with CR LF line ends, after a byte-order mark unless the caller writes JSON for
// other programs (GeoJSON). Every library exception is caught
// here and reported once as a toolkit error; callers get a success flag.
// Thread safety: static functions without shared state; any thread.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <wx/string.h>

#include <functional>
#include <string>

class TextFileWriter;
class wxFileName;
class wxInputStream;

class voJSON {
public:
    voJSON() = delete;

    // Parses the whole stream (a leading byte-order mark is skipped; comments are
    // refused) into value. On failure raises "JSON: " and the library's message (line and
    // column included), or "JSON file input stream error!" for a stream that cannot be
    // read, and leaves value unchanged.
    static bool LoadJSONFromFile(wxInputStream& stream, nlohmann::ordered_json& value);
    // Writes the byte-order mark and value serialised with indent blanks per level
    // (non-ASCII text unescaped), every line feed as CR LF and no line end after the last
    // bracket. The value is serialised before the file is opened, so a value that cannot
    // be written (a string that is not UTF-8) leaves an existing file untouched. stopped,
    // when given, is asked once the text is written, before it replaces the file: true
    // (the user cancelled) discards it, and the result is false with nothing reported.
    static bool SaveJSONToFile(const nlohmann::ordered_json& value, int indent, const wxFileName& file,
                               const std::function<bool()>& stopped = {});
    // Writes a JSON text made piece by piece (a document too large to hold whole) as
    // SaveJSONToFile writes a value's: the file is opened, write puts the text through it
    // (every line feed stored as CR LF), and it is closed, each failure reported as there.
    // Without byteOrderMark the file starts with the text itself, as JSON for other
    // programs must (RFC 8259 8.1: strict readers refuse a mark). The text replaces an
    // earlier file only once it is whole. write returns false when it stopped before the
    // end (the user cancelled): what it wrote is then discarded, an earlier file kept, and
    // the result is false, with nothing reported.
    static bool SaveJSONTextToFile(const wxFileName& file, bool byteOrderMark,
                                   const std::function<bool(TextFileWriter&)>& write);
    // The text as a quoted and escaped JSON string, as the library writes one. False, after
    // raising "JSON output error:" with the library's message, when it is not UTF-8.
    static bool QuoteString(const std::string& utf8, std::string& quoted);
    // text := ValueAsString(key, value).
    static void GetStringValue(const wxString& key, const nlohmann::ordered_json& value, wxString& text);
    // The member key (exact, case-sensitive) of an object value: a string member's text,
    // any other member's compact JSON text ("3", "null", "[1,2]"); "" when value is not an
    // object or has no such member.
    static wxString ValueAsString(const wxString& key, const nlohmann::ordered_json& value);
    // Appends a number as the library writes a double, for JSON written piece by piece
    // that must read as a document the library wrote: the shortest text that reads back
    // the same, ".0" after a whole number, null for a value that is not finite.
    static void AppendNumber(std::string& out, double value);
    // The UTF-8 bytes of text, for keys and string values.
    static std::string ToUTF8(const wxString& text);
};
