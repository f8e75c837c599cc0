/*
 * Splits a worker's final report at its first empty line into a summary and detail lines, with a
 * severity chosen from how the run ended, and joins them back into the text shown.
 */
#include "workers/WorkerReport.h"

WorkerReport WorkerReport::Classify(const wxString& report, RunEnd end)
{
    WorkerReport result;
    const size_t split = report.find("\n\n");
    if (split == wxString::npos) {
        result.Summary = report;
        result.Level = end == RunEnd::Warned ? Severity::Warning : Severity::Information;
        return result;
    }
    result.HasDetail = true;
    result.Level = end == RunEnd::Failed ? Severity::Error : Severity::Warning;
    result.Summary = report.substr(0, split);
    if (result.Summary.empty())
        result.Summary = "Errors during processing.";
    const wxString detail = report.substr(split + 2);
    size_t start = 0;
    // Using <= lets the last segment be read even without a trailing line feed; for detail
    // "a\n\nb" the loop pushes "a", skips the empty segment at 2, pushes "b", then stops at start
    // 5.
    while (start <= detail.length()) {
        size_t stop = detail.find('\n', start);
        if (stop == wxString::npos)
            stop = detail.length();
        if (stop > start)
            result.DetailLines.push_back(detail.substr(start, stop - start));
        start = stop + 1;
    }
    return result;
}

wxString WorkerReport::Text() const
{
    wxString text = Summary;
    if (DetailLines.empty())
        return text;
    text += "\n";
    for (const wxString& line : DetailLines)
        text += "\n" + line;
    return text;
}
