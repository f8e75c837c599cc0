// How a worker's final report is told apart: a summary alone, or a summary and the
// messages of the run; shown whole as information, a warning or an error by how the run
// ended.
#include "workers/WorkerReport.h"

#include <gtest/gtest.h>

TEST(WorkerReport, SplitsTheFinalReport)
{
    struct Case {
        const char* name;
        wxString report;
        bool hasDetail;
        wxString summary;
        std::vector<wxString> detailLines;
        wxString text;
    };
    const Case cases[] = {
        {"summary alone", "Found 12 matches", false, "Found 12 matches", {}, "Found 12 matches"},
        {"several summary lines are still a summary alone", "Stage 4\nFound 12 matches\n", false,
         "Stage 4\nFound 12 matches\n", {}, "Stage 4\nFound 12 matches\n"},
        {"a line holding one blank is not an empty line", "Found 3\n \nnext", false, "Found 3\n \nnext", {},
         "Found 3\n \nnext"},
        {"summary, empty line, messages", "Found 2\n\nError A\nError B", true, "Found 2", {"Error A", "Error B"},
         "Found 2\n\nError A\nError B"},
        {"empty summary", "\n\nError A\n\nError B\n", true, "Errors during processing.", {"Error A", "Error B"},
         "Errors during processing.\n\nError A\nError B"},
        {"split at the first empty line only", "Sum\n\nA\n\n\nB", true, "Sum", {"A", "B"}, "Sum\n\nA\nB"},
        // A quote-aware split dropped the quotes and merged lines at an odd quote.
        {"quotes kept as they stand", "Sum\n\nFile \"x.csv\" not found\nodd \" quote\nlast", true, "Sum",
         {"File \"x.csv\" not found", "odd \" quote", "last"}, "Sum\n\nFile \"x.csv\" not found\nodd \" quote\nlast"},
        {"summary then nothing", "Download failed.\n\n", true, "Download failed.", {}, "Download failed."},
        {"blank detail line kept", "Sum\n\n \nE", true, "Sum", {" ", "E"}, "Sum\n\n \nE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WorkerReport shown = WorkerReport::Classify(c.report, RunEnd::Failed);
        EXPECT_EQ(shown.HasDetail, c.hasDetail);
        EXPECT_EQ(shown.Summary, c.summary);
        EXPECT_EQ(shown.DetailLines, c.detailLines);
        EXPECT_EQ(shown.Text(), c.text);
    }
}

TEST(WorkerReport, ShownAsTheRunEnded)
{
    using Severity = WorkerReport::Severity;
    struct Case {
        const char* name;
        wxString report;
        RunEnd end;
        Severity level;
    };
    const Case cases[] = {
        {"summary alone of a completed run", "Found 2", RunEnd::Completed, Severity::Information},
        {"summary alone of a failed run", "Found 2", RunEnd::Failed, Severity::Information},
        {"summary alone that warns", "No PFD anywhere", RunEnd::Warned, Severity::Warning},
        // A search over the whole rows of a cut register file showed a red error box.
        {"messages of a completed run", "Found 2\n\nFile cut", RunEnd::Completed, Severity::Warning},
        {"messages of a run that warns", "No PFD\n\nNo power", RunEnd::Warned, Severity::Warning},
        {"messages of a failed run", "Stopped\n\nFile not found", RunEnd::Failed, Severity::Error},
        {"messages without a summary of a failed run", "\n\nFile not found", RunEnd::Failed, Severity::Error},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WorkerReport::Classify(c.report, c.end).Level, c.level);
    }
}
