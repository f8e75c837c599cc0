// The program's help: the CHM help file named after the application in the program
// folder, shown at numbered context ids (section -1 is its index). Where the toolkit has
// a CHM viewer (Windows) requests go to it. Elsewhere this toolkit build cannot show CHM
// files: the controller is not available, its display requests fail without a word, and
// the caller reports that once with ReportUnavailable, whichever way help was asked for.
// Nothing is reported at start-up. The display requests and the availability are virtual
// so that tests can stand in a controller that records what was asked.
// Thread safety: main thread only.
#pragma once

#include <wx/string.h>

#include <memory>

class wxHelpControllerBase;

class HelpController {
public:
    HelpController();
    virtual ~HelpController();
    HelpController(const HelpController&) = delete;
    HelpController& operator=(const HelpController&) = delete;

    // file: the help file's path without its extension (program folder, separator,
    // application name). Only stores the name; true.
    bool Initialize(const wxString& file);
    // Whether help can be shown here at all: there is a viewer for the help file.
    virtual bool IsAvailable() const;
    // Shows the section with this context id; -1 shows the index. False when not shown.
    virtual bool DisplaySection(int section);
    // Shows the contents page. False when not shown.
    virtual bool DisplayContents();
    // Closes the viewer, if one is open.
    bool Quit();

    // The help file's full path (with its ".chm" extension); empty before Initialize.
    wxString GetHelpFile() const;
    // Whether this build can show the help file at all.
    static bool CanShowHelp();
    // The one message for help that cannot be shown, raised as information: "Help is not
    // available on Linux.".
    static void ReportUnavailable();

private:
    wxString m_file;
    std::unique_ptr<wxHelpControllerBase> m_viewer;
};
