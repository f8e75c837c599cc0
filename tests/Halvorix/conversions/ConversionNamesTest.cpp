/*
 * Checks ConversionBaseName against a table of paths and suffixes, each row giving the base name
 * left once folder, last extension and suffix go, with blanks and some characters replaced.
 */
#include "conversions/ConversionNames.h"

#include <gtest/gtest.h>

TEST(ConversionNames, BaseNameDropsFolderExtensionAndSuffix)
{
    const struct {
        const char* path;
        // Matched in its own case only: ".EXTRACTION" stays, its dot becoming "_", giving
        // "Perth_EXTRACTION".
        const char* suffix;
        const char* base;
    } cases[] = {
        {"/data/Perth north.extraction.csv", ".extraction", "Perth_north"},
        {"/data/Perth north.extraction", ".extraction", "Perth_north"},
        {"/data/Perth.EXTRACTION.CSV", ".extraction", "Perth_EXTRACTION"},
        {"/data/site.pfd.csv", ".pfd", "site"},
        {"/data/site.pfd.csv", ".extraction", "site_pfd"},
        // Only the last extension goes, wherever its text also stands in the name.
        {"/data/mycsvdata.csv", ".extraction", "mycsvdata"},
        {"/data/a:b?c.extraction.csv", ".extraction", "a-b-c"},
        {"/data/.extraction.csv", ".extraction", "extraction"},
        {"/data/v1.2/run", ".pfd", "run"},
    };
    for (const auto& c : cases) {
        // Names the failing row's path in any failure message.
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ConversionBaseName(c.path, c.suffix), c.base);
    }
}
