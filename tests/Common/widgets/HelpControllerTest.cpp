// The help layer where the toolkit cannot show CHM files: not available, display requests
// fail without a word (the caller reports once), nothing at start-up.
#include "widgets/HelpController.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

TEST(HelpController, WithoutAViewerHelpIsUnavailableAndSaysSoOnce)
{
    if (HelpController::CanShowHelp())
        GTEST_SKIP() << "this build shows CHM help";
    TestSupport::TempDir dir;
    for (const bool filePresent : {false, true}) {
        SCOPED_TRACE(filePresent);
        if (filePresent)
            TestSupport::WriteBytes(dir.File("Halvorix.chm"), "ITSF");
        TestSupport::CapturingLog log;
        HelpController help;
        EXPECT_TRUE(help.Initialize(dir.File("Halvorix")));
        EXPECT_EQ(help.GetHelpFile(), dir.File("Halvorix.chm"));
        // Whether the file is there or not: this build has nothing to show it with.
        EXPECT_FALSE(help.IsAvailable());
        EXPECT_FALSE(help.DisplaySection(1));
        EXPECT_FALSE(help.DisplaySection(-1));
        EXPECT_FALSE(help.DisplayContents());
        EXPECT_TRUE(help.Quit());
        EXPECT_TRUE(log.Messages().empty()) << "the caller reports, once";

        HelpController::ReportUnavailable();
        // It said "Error - File not found: .../Halvorix.chm", an error about a file that
        // no viewer here could show.
        const std::vector<TestSupport::LoggedMessage> messages = log.Messages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].level, wxLOG_Message);
        EXPECT_EQ(messages[0].text, "Help is not available on Linux.");
    }
}
