/*
 * Checks that CompareVersions reads the online and current version texts as decimal numbers and
 * reports Newer only when the online number is larger. Identical texts count as UpToDate without
 * being parsed, and any text that is not a plain number gives Unknown. A decimal-comma locale must
 * not change how the texts are read.
 */
#include "net/VersionCompare.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

TEST(VersionCompare, VersionsAreDecimalNumbers)
{
    const struct {
        const char* online;
        VersionVerdict verdict;
    } cases[] = {
        {"2.7", VersionVerdict::UpToDate},
        {"2.70", VersionVerdict::UpToDate},
        {"2.5", VersionVerdict::UpToDate},
        {"2.10", VersionVerdict::UpToDate}, // 2.10 is less than 2.7 as a number
        {"2.71", VersionVerdict::Newer},
        {"3.0", VersionVerdict::Newer},
        {"3", VersionVerdict::Newer},
        {"abc", VersionVerdict::Unknown},
        {"2.8beta", VersionVerdict::Unknown},
        {"", VersionVerdict::Unknown},
        {"nan", VersionVerdict::Unknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.online);
        EXPECT_EQ(CompareVersions(c.online, "2.7"), c.verdict);
    }
}

TEST(VersionCompare, EqualTextsNeedNoNumber)
{
    EXPECT_EQ(CompareVersions("2.7 beta", "2.7 beta"), VersionVerdict::UpToDate);
    // When the current version is not a number, any different online text is Unknown.
    EXPECT_EQ(CompareVersions("3.0", "2.7 beta"), VersionVerdict::Unknown);
}

TEST(VersionCompare, ACommaLocaleDoesNotChangeTheReading)
{
    TestSupport::ScopedLocale german("de_DE.UTF-8");
    // Without the locale this test cannot show anything about comma parsing, so it skips rather
    // than passes.
    if (!german.Active())
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    // The '.' must still be the decimal point here: 2.71 is above 2.7, and 2.70 equals it.
    EXPECT_EQ(CompareVersions("2.71", "2.7"), VersionVerdict::Newer);
    EXPECT_EQ(CompareVersions("2.70", "2.7"), VersionVerdict::UpToDate);
}
