#include "workers/WorkerReport.h"

WorkerReport WorkerReport::Classify(const wxString& report)
{
    WorkerReport result;
    const size_t split = report.find("\n\n");
    if (split == wxString::npos) {
        result.Summary = report;
        return result;
    }
    result.HasErrors = true;
    result.Summary = report.substr(0, split);
    if (result.Summary.empty())
        result.Summary = "Errors during processing.";
    const wxString detail = report.substr(split + 2);
    size_t start = 0;
    while (start <= detail.length()) {
        size_t end = detail.find('\n', start);
        if (end == wxString::npos)
            end = detail.length();
        if (end > start)
            result.ErrorLines.push_back(detail.substr(start, end - start));
        start = end + 1;
    }
    return result;
}
