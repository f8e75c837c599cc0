// How the main window shows a worker's final report. A report without an empty line
// (no "\n\n") is the summary alone. Otherwise the text before the first "\n\n" is the
// summary ("Errors during processing." when it is empty) and each non-empty line after it
// is a message the run raised. The summary and, after an empty line, the messages are
// shown together as one message, whole: information for a summary alone, unless the run
// says its summary warns; an error when the run failed; a warning when it did its work.
// The detail is split at line feeds exactly as it stands: quotes in a message such as
// File "x" not found stay, and a line holding only blanks is not empty.
// A plain value; safe to share read-only.
#pragma once

#include "workers/WorkerHost.h"

#include <wx/string.h>

#include <vector>

struct WorkerReport {
    // How the report is shown.
    enum class Severity : int {
        Information = 0,
        Warning = 1,
        Error = 2,
    };

    Severity Level = Severity::Information;
    // True when the report holds an empty line, so messages of the run follow the summary.
    bool HasDetail = false;
    // The summary: what the run did.
    wxString Summary;
    // The messages after the empty line, in order, empty ones dropped.
    std::vector<wxString> DetailLines;

    // end: how the run ended, as its worker stated it.
    static WorkerReport Classify(const wxString& report, RunEnd end);

    // The text shown: the summary, and after an empty line the messages, one per line.
    wxString Text() const;
};
