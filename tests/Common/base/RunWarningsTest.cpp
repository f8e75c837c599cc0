/*
 * Tests RunWarnings, which remembers the texts seen in a run so that FirstTime is true only on a
 * text's first appearance until Clear. Its static LogError logs an error once per run, or every
 * time when it is given no run.
 */
#include "base/RunWarnings.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using TestSupport::CapturingLog;

TEST(RunWarnings, EachTextOncePerRun)
{
    RunWarnings run;
    EXPECT_TRUE(run.FirstTime("Warning A"));
    EXPECT_FALSE(run.FirstTime("Warning A"));
    EXPECT_TRUE(run.FirstTime("Warning A "));  // whole texts are compared
    EXPECT_TRUE(run.FirstTime("Warning B"));
    EXPECT_EQ(run.Count(), 3u);
    EXPECT_TRUE(run.Contains("Warning B"));
    EXPECT_FALSE(run.Contains("Warning C"));
    run.Clear();
    EXPECT_EQ(run.Count(), 0u);
    EXPECT_TRUE(run.FirstTime("Warning A"));
}

TEST(RunWarnings, LogErrorRaisesOncePerRunOrEveryTimeWithoutOne)
{
    CapturingLog log;
    RunWarnings run;
    for (int i = 0; i < 3; ++i) {
        // Over three rounds each text is logged once, and the two calls without a run both log
        // "Other", giving four errors.
        RunWarnings::LogError(&run, "Warning: 50%s of %d\n");
        RunWarnings::LogError(&run, "Other");
    }
    RunWarnings::LogError(nullptr, "Other");
    RunWarnings::LogError(nullptr, "Other");
    const std::vector<wxString> errors = log.Errors();
    // The text is shown literally: printf conversions in it are not expanded.
    EXPECT_EQ(errors, (std::vector<wxString>{"Warning: 50%s of %d\n", "Other", "Other", "Other"}));
}
