// How a worker's final report is told apart: information, or a summary and error lines.
#include "workers/WorkerReport.h"

#include <gtest/gtest.h>

TEST(WorkerReport, ClassifiesTheFinalReport)
{
    struct Case {
        const char* name;
        wxString report;
        bool hasErrors;
        wxString summary;
        std::vector<wxString> errorLines;
    };
    const Case cases[] = {
        {"summary alone", "Found 12 matches", false, "Found 12 matches", {}},
        {"several summary lines are still information", "Stage 4\nFound 12 matches\n", false,
         "Stage 4\nFound 12 matches\n", {}},
        {"a line holding one blank is not an empty line", "Found 3\n \nnext", false, "Found 3\n \nnext", {}},
        {"summary, empty line, errors", "Found 2\n\nError A\nError B", true, "Found 2", {"Error A", "Error B"}},
        {"empty summary", "\n\nError A\n\nError B\n", true, "Errors during processing.", {"Error A", "Error B"}},
        {"split at the first empty line only", "Sum\n\nA\n\n\nB", true, "Sum", {"A", "B"}},
        // A quote-aware split dropped the quotes and merged lines at an odd quote.
        {"quotes kept as they stand", "Sum\n\nFile \"x.csv\" not found\nodd \" quote\nlast", true, "Sum",
         {"File \"x.csv\" not found", "odd \" quote", "last"}},
        {"summary then nothing", "Download failed.\n\n", true, "Download failed.", {}},
        {"blank detail line kept", "Sum\n\n \nE", true, "Sum", {" ", "E"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WorkerReport shown = WorkerReport::Classify(c.report);
        EXPECT_EQ(shown.HasErrors, c.hasErrors);
        EXPECT_EQ(shown.Summary, c.summary);
        EXPECT_EQ(shown.ErrorLines, c.errorLines);
    }
}
