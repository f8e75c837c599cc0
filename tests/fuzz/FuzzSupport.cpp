/*
 * A single process-wide Session, built on the first call to Initialise or Folder, starts the
 * toolkit, installs a log target that drops messages, and makes a private temporary folder. It
 * also points the program and user data folders into that temporary folder. WriteInput and
 * ReadFile move raw bytes between memory and files there. Fail, Check and CheckEqual report a
 * broken property on stderr and abort.
 */
#include "FuzzSupport.h"

#include "base/Platform.h"

#include <wx/filename.h>
#include <wx/init.h>
#include <wx/log.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Drops every message: loaders report each refused input, and a run makes millions.
// With HALVORIX_FUZZ_VERBOSE set (to reproduce a finding) it prints them instead.
class SilentLog : public wxLog {
protected:
    void DoLogRecord(wxLogLevel, const wxString& message, const wxLogRecordInfo&) override
    {
        // Read once, at the first message; unless the variable is set, every record is dropped.
        static const bool verbose = std::getenv("HALVORIX_FUZZ_VERBOSE") != nullptr;
        if (verbose)
            std::fprintf(stderr, "LOG: %s\n", message.utf8_string().c_str());
    }
};

struct Session {
    wxInitializer initializer;
    wxString folder;

    Session()
    {
        if (!initializer.IsOk())
            FuzzSupport::Fail("the toolkit did not initialise");
        // SetActiveTarget returns the previous target, which is deleted here so it is not leaked.
        delete wxLog::SetActiveTarget(new SilentLog);
        // CreateTempFileName makes a file with a unique name; removing it and making a folder at
        // that path gives a folder with a unique name.
        folder = wxFileName::CreateTempFileName("halvorix-fuzz");
        wxRemoveFile(folder);
        if (!wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL))
            FuzzSupport::Fail("no temporary folder");
        Platform::SetUserDataFolder(folder + "/user");
        Platform::SetProgramFolder(folder + "/program");
        wxFileName::Mkdir(folder + "/program", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    }
    // Runs only at normal exit: abort skips static destructors, so after a finding the folder and
    // its inputs stay on disk.
    ~Session()
    {
        wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
        delete wxLog::SetActiveTarget(nullptr);
    }
};

Session& TheSession()
{
    static Session session;
    return session;
}

} // namespace

namespace FuzzSupport {

void Initialise()
{
    TheSession();
}

const wxString& Folder()
{
    return TheSession().folder;
}

wxString WriteInput(const wxString& name, const uint8_t* data, size_t size)
{
    const wxString path = Folder() + "/" + name;
    std::FILE* file = std::fopen(path.utf8_str(), "wb");
    if (!file)
        Fail("cannot write the input file");
    // An empty input still leaves an empty file, since fopen creates it and the write is skipped.
    if (size > 0 && std::fwrite(data, 1, size, file) != size)
        Fail("cannot write the input file");
    std::fclose(file);
    return path;
}

wxString WriteInput(const wxString& name, const std::string& bytes)
{
    return WriteInput(name, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

std::string ReadFile(const wxString& path)
{
    std::string bytes;
    std::FILE* file = std::fopen(path.utf8_str(), "rb");
    // A missing file gives the same empty result as an empty one.
    if (!file)
        return bytes;
    char block[65536];
    size_t got;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0)
        bytes.append(block, got);
    std::fclose(file);
    return bytes;
}

void CheckEqual(const std::string& first, const std::string& second, const char* what)
{
    if (first == second)
        return;
    // Control bytes as escapes, so a difference in one of them shows.
    const auto print = [](const char* title, const std::string& text) {
        std::fprintf(stderr, "%s (%zu bytes):\n", title, text.size());
        for (const char c : text) {
            const unsigned char byte = static_cast<unsigned char>(c);
            // A carriage return, for example, prints as \x0D; newlines stay real so the text keeps
            // its lines.
            if (byte < 32 && c != '\n')
                std::fprintf(stderr, "\\x%02X", byte);
            else
                std::fputc(c, stderr);
        }
        std::fputc('\n', stderr);
    };
    print("FIRST", first);
    print("SECOND", second);
    Fail(what);
}

void Fail(const char* what)
{
    std::fprintf(stderr, "FINDING: %s\n", what);
    std::fflush(stderr);
    std::abort();
}

} // namespace FuzzSupport
