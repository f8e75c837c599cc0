// Shared by the libFuzzer targets of this folder: the toolkit's base library initialised
// once without a display, messages dropped (a fuzzer logs millions), a private folder for
// the files a target writes, and the check that turns a broken property into a finding.
// Each target runs on one thread.
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace FuzzSupport {

// Initialises the toolkit, the log and the folders once; every entry point calls it.
void Initialise();
// A folder of this process, removed at exit; the program and user data folders point
// at sub-folders of it.
const wxString& Folder();
// Writes the bytes to a file of that name in Folder(); returns its full path.
wxString WriteInput(const wxString& name, const uint8_t* data, size_t size);
wxString WriteInput(const wxString& name, const std::string& bytes);
// The whole file, empty when it cannot be read.
std::string ReadFile(const wxString& path);
// A finding: prints what broke and aborts, so libFuzzer keeps the input.
[[noreturn]] void Fail(const char* what);
inline void Check(bool holds, const char* what)
{
    if (!holds)
        Fail(what);
}
// Checks that two texts are equal; a finding prints both.
void CheckEqual(const std::string& first, const std::string& second, const char* what);

} // namespace FuzzSupport
