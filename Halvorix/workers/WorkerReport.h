// How the main window shows a worker's final report. A report without an empty line
// (no "\n\n") is information: shown whole and written to the activity log. Otherwise the
// text before the first "\n\n" is the summary, shown as an error and logged ("Errors during
// processing." when it is empty), and each non-empty line after it is raised as an error
// of its own. The detail is split at line feeds exactly as it stands: quotes in a message
// such as File "x" not found stay, and a line holding only blanks is not empty.
// A plain value; safe to share read-only.
#pragma once

#include <wx/string.h>

#include <vector>

struct WorkerReport {
    // True when the report carries errors (it holds an empty line).
    bool HasErrors = false;
    // The information text, or the error summary.
    wxString Summary;
    // The error lines after the empty line, in order, empty ones dropped.
    std::vector<wxString> ErrorLines;

    static WorkerReport Classify(const wxString& report);
};
