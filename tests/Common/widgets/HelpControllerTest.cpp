// The help layer where the toolkit cannot show CHM files: quiet for sections, one
// "not available" report for the index and the contents, nothing at start-up.
#include "widgets/HelpController.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

TEST(HelpController, ReportsUnavailableHelpOncePerRequestAndNothingAtStart)
{
    if (HelpController::CanShowHelp())
        GTEST_SKIP() << "this build shows CHM help";
    TestSupport::TempDir dir;
    struct Case {
        const char* name;
        bool filePresent;
        wxString error;
    };
    const Case cases[] = {
        {"help file missing", false, "Error - File not found:\n" + dir.File("Halvorix.chm")},
        {"help file present", true, "The help file cannot be shown on this system:\n" + dir.File("Halvorix.chm")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.filePresent)
            TestSupport::WriteBytes(dir.File("Halvorix.chm"), "ITSF");
        TestSupport::CapturingLog log;
        HelpController help;
        EXPECT_TRUE(help.Initialize(dir.File("Halvorix")));
        EXPECT_EQ(help.GetHelpFile(), dir.File("Halvorix.chm"));
        EXPECT_TRUE(log.Messages().empty());

        // A section request falls back to the index: one report for the pair.
        EXPECT_FALSE(help.DisplaySection(1));
        EXPECT_TRUE(log.Messages().empty());
        EXPECT_FALSE(help.DisplaySection(-1));
        EXPECT_EQ(log.Errors(), std::vector<wxString>{c.error});

        log.Clear();
        EXPECT_FALSE(help.DisplayContents());
        EXPECT_EQ(log.Errors(), std::vector<wxString>{c.error});
        EXPECT_TRUE(help.Quit());
    }
}
