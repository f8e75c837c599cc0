/*
 * Tests the voJSON helpers: saving a JSON value to a file, loading it back, writing text produced
 * piece by piece, and reading one member of an object as text. Each test works in a TempDir and
 * checks the exact file bytes and the errors collected by a CapturingLog. The save cases show the
 * output format: three leading bytes, CRLF line ends and no newline after the last brace. The
 * failure cases show that a failed load leaves the caller's value unchanged, and that a failed
 * save leaves an existing file as it was.
 */
#include "base/vowxJSON.h"
#include "base/TextFileWriter.h"

#include "TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <wx/filename.h>
#include <wx/wfstream.h>

#include <string>
#include <vector>

using Json = nlohmann::ordered_json;
using TestSupport::CapturingLog;
using TestSupport::ReadBytes;
using TestSupport::TempDir;
using TestSupport::WriteBytes;

namespace {

// Opens the path in binary mode so that the parser sees the file's bytes unchanged, including CRLF
// pairs and any leading bytes.
bool LoadFile(const wxString& path, Json& value)
{
    wxFFileInputStream stream(path, "rb");
    return voJSON::LoadJSONFromFile(stream, value);
}

} // namespace

TEST(voJSON, SavesExactBytesAndReadsBackInOrder)
{
    TempDir dir;
    Json root = Json::object();
    root["type"] = "FeatureCollection";
    root["name"] = voJSON::ToUTF8(wxString::FromUTF8("K\xC3\xA4ra \xE6\x9D\xB1\xE4\xBA\xAC"));
    root["list"] = Json::array({1.5, nullptr, true});
    root["empty"] = Json::object();
    root["alpha"] = 3;
    const wxString path = dir.File("out.geojson");
    // An indent of 3 gives three spaces per level, so the items of "list" sit six spaces deep.
    ASSERT_TRUE(voJSON::SaveJSONToFile(root, 3, wxFileName(path)));
    EXPECT_EQ(ReadBytes(path), "\xEF\xBB\xBF{\r\n"
                               "   \"type\": \"FeatureCollection\",\r\n"
                               "   \"name\": \"K\xC3\xA4ra \xE6\x9D\xB1\xE4\xBA\xAC\",\r\n"
                               "   \"list\": [\r\n"
                               "      1.5,\r\n"
                               "      null,\r\n"
                               "      true\r\n"
                               "   ],\r\n"
                               "   \"empty\": {},\r\n"
                               "   \"alpha\": 3\r\n"
                               "}");

    // Starts as an array so that the comparison below proves a load replaces the value with the
    // parsed object.
    Json loaded = Json::array();
    ASSERT_TRUE(LoadFile(path, loaded));
    EXPECT_EQ(loaded, root);
    std::vector<std::string> keys;
    for (const auto& member : loaded.items())
        keys.push_back(member.key());
    // ordered_json keeps insertion order, so "alpha" stays last instead of being sorted first.
    EXPECT_EQ(keys, (std::vector<std::string>{"type", "name", "list", "empty", "alpha"}));
    EXPECT_EQ(voJSON::ValueAsString("name", loaded), wxString::FromUTF8("K\xC3\xA4ra \xE6\x9D\xB1\xE4\xBA\xAC"));
}

TEST(voJSON, LoadRefusesBadInputAndKeepsTheValue)
{
    TempDir dir;
    const struct {
        const char* name;
        std::string bytes;
        const char* error;
    } cases[] = {
        {"not JSON", "hello",
         "JSON: parse error at line 1, column 1: syntax error while parsing value - invalid literal; last read: 'h'"},
        {"comment", "{ // note\n \"a\": 1 }",
         "JSON: parse error at line 1, column 3: syntax error while parsing object key - invalid literal; "
         "last read: '{ /'; expected string literal"},
        {"truncated", "\xEF\xBB\xBF{\"a\": [1, 2",
         "JSON: parse error at line 1, column 15: syntax error while parsing array - unexpected end of input; "
         "expected ']'"},
        {"empty file", "",
         "JSON: parse error at line 1, column 1: syntax error while parsing value - unexpected end of input; "
         "expected '[', '{', or a literal"},
        {"trailing text", "{} x",
         "JSON: parse error at line 1, column 4: syntax error while parsing value - invalid literal; last read: '{} x'; "
         "expected end of input"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const wxString path = dir.File("bad.json");
        WriteBytes(path, c.bytes);
        // Preset so the test can check that a failed parse leaves the caller's value untouched.
        Json value = {{"kept", 1}};
        CapturingLog log;
        EXPECT_FALSE(LoadFile(path, value));
        EXPECT_EQ(value, (Json{{"kept", 1}}));
        // Each bad input must produce exactly one logged error, carrying the parser's line, column
        // and context.
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_EQ(std::string(log.Errors()[0].utf8_str()), c.error);
    }

    Json value = {{"kept", 1}};
    CapturingLog log;
    // The stream for a file that does not exist is not usable, so the load has to fail before it
    // parses anything.
    wxFFileInputStream missing(dir.File("missing.json"), "rb");
    EXPECT_FALSE(voJSON::LoadJSONFromFile(missing, value));
    EXPECT_EQ(value, (Json{{"kept", 1}}));
    // Opening the stream may log errors of its own, so only the last message is compared.
    ASSERT_FALSE(log.Errors().empty());
    EXPECT_EQ(log.Errors().back(), "JSON file input stream error!");
}

TEST(voJSON, SaveFailuresAreReportedAndLeaveTheTarget)
{
    TempDir dir;
    const wxString existing = dir.File("existing.json");
    const wxString missingFolder = dir.File("no/such/out.json");
    Json good = {{"a", 1}};
    // The byte at index 1 is not valid UTF-8, so serialising this value throws type_error 316.
    Json badText = {{"a", std::string("x\xFFy")}};
    const struct {
        const char* name;
        const Json* value;
        wxFileName file;
        std::vector<wxString> errors;
    } cases[] = {
        {"invalid name", &good, wxFileName(), {"Error saving to JSON file:\n"}},
        {"missing folder", &good, wxFileName(missingFolder),
         {"Error - Failed to open file:\n" + missingFolder + "\nFolder " + dir.File("no/such") +
              ": No such file or directory.\nNo file was written.",
          "Error saving to JSON file:\n" + missingFolder}},
        // Serialising fails before the file is opened, so the old file survives whole.
        {"invalid UTF-8", &badText, wxFileName(existing),
         {"JSON output error:\n[json.exception.type_error.316] invalid UTF-8 byte at index 1: 0xFF"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Rewritten on each pass so that every case starts from the same old file.
        WriteBytes(existing, "{\"old\": true}");
        CapturingLog log;
        EXPECT_FALSE(voJSON::SaveJSONToFile(*c.value, 3, c.file));
        std::vector<wxString> errors = log.Errors();
        EXPECT_EQ(errors, c.errors);
        // The old file must survive every case, including the one that targets it directly.
        EXPECT_EQ(ReadBytes(existing), "{\"old\": true}");
        // A save never creates missing folders for its target.
        EXPECT_FALSE(wxFileName::DirExists(dir.File("no")));
    }

    // On systems that have /dev/full, every write to it fails with "No space left on device";
    // elsewhere the rest of this test is skipped.
    if (!wxFileName::Exists("/dev/full"))
        GTEST_SKIP() << "/dev/full is not available";
    CapturingLog log;
    EXPECT_FALSE(voJSON::SaveJSONToFile(good, 3, wxFileName("/dev/full")));
    // The writer's error comes first, followed by the general save error naming the path.
    EXPECT_EQ(log.Errors(), (std::vector<wxString>{"Error Writing to File:\n/dev/full\nNo space left on device.",
                                                  "Error saving to JSON file:\n/dev/full"}));
}

// A text made piece by piece whose maker stops (the user cancelled) leaves the earlier file
// as it was and no message; one that goes on to its end is written.
TEST(voJSON, ATextWhoseMakerStopsKeepsTheEarlierFile)
{
    TempDir dir;
    const wxString path = dir.File("out.geojson");
    // Runs the stopping maker first, then the one that finishes, against the same file.
    for (const bool goOn : {false, true}) {
        SCOPED_TRACE(goOn);
        WriteBytes(path, "{\"old\": true}");
        CapturingLog log;
        // The call returns what the maker returned: false leaves the file untouched, and true
        // commits the text.
        EXPECT_EQ(voJSON::SaveJSONTextToFile(wxFileName(path), false,
                                             [goOn](TextFileWriter& file) {
                                                 file.WriteUTF8("{\n   \"type\": ");
                                                 if (goOn)
                                                     file.WriteUTF8("\"FeatureCollection\"\n}");
                                                 return goOn;
                                             }),
                  goOn);
        EXPECT_TRUE(log.Errors().empty());
        // Each "\n" the maker wrote comes out as "\r\n" in the file.
        EXPECT_EQ(ReadBytes(path), goOn ? "{\r\n   \"type\": \"FeatureCollection\"\r\n}" : "{\"old\": true}");
    }
}

TEST(voJSON, ValueAsString)
{
    // Covers every JSON kind, plus a key outside ASCII.
    const Json object = Json::parse(R"({"n": 3, "x": 2.5, "z": null, "b": false, "s": "K\u00e4ra", "a": [1, "two"],
                                        "o": {"k": [true]}, "\u00c4": "umlaut key"})");
    const struct {
        const char* key;
        const char* text;
    } cases[] = {
        {"n", "3"},
        {"x", "2.5"},
        {"z", "null"},
        {"b", "false"},
        {"s", "K\xC3\xA4ra"},
        {"a", "[1,\"two\"]"},
        {"o", "{\"k\":[true]}"},
        {"\xC3\x84", "umlaut key"},
        {"N", ""},        // keys are case-sensitive
        {"missing", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(voJSON::ValueAsString(wxString::FromUTF8(c.key), object), wxString::FromUTF8(c.text));
        // Preset to show that GetStringValue overwrites its output even when the key is absent,
        // leaving it empty.
        wxString text = "stale";
        voJSON::GetStringValue(wxString::FromUTF8(c.key), object, text);
        EXPECT_EQ(text, wxString::FromUTF8(c.text));
    }
    // A value that is not an object yields an empty string rather than an error.
    EXPECT_EQ(voJSON::ValueAsString("n", Json::array({1})), "");
    EXPECT_EQ(voJSON::ValueAsString("n", Json("n")), "");
}
