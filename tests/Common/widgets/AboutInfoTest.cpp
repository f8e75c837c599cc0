// The About box's texts: the build text and the program's own identity.
#include "widgets/AboutInfo.h"

#include "base/AppIdentity.h"
#include "base/Platform.h"

#include <gtest/gtest.h>

// BuildText puts "  Build: " before the platform and "-unicode" after it, then appends the suffix
// exactly as given. For example, "Windows" with " beta 2" gives "  Build: Windows-unicode beta 2",
// so any space before the suffix must come from the suffix itself.
TEST(AboutInfo, BuildTextJoinsPlatformUnicodeAndSuffix)
{
    struct Case {
        const char* name;
        wxString platform;
        wxString suffix;
        wxString text;
    };
    const Case cases[] = {
        {"no suffix", "Windows", "", "  Build: Windows-unicode"},
        {"suffix joined without separator", "Windows", " beta 2", "  Build: Windows-unicode beta 2"},
        {"this platform", "Linux", "", "  Build: Linux-unicode"},
    };
    for (const Case& c : cases) {
        // All the cases share one EXPECT_EQ, so the trace names the case that failed.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AboutInfo::BuildText(c.platform, c.suffix), c.text);
    }
}

TEST(AboutInfo, FromIdentityCarriesTheProgramsTexts)
{
    const AboutInfo info = AboutInfo::FromIdentity();
    EXPECT_EQ(info.ProgramName, "Halvorix");
    EXPECT_EQ(info.VersionLine, "Halvorix version 2.7");
    EXPECT_TRUE(info.BuildSuffix.empty());
    // The library as the program loads it here; it named the Windows "ESHEIGHT.DLL".
    EXPECT_EQ(info.ElevationLibraryCredit,
              wxString::FromUTF8("AusDEM heights through libESHEIGHT.so, \xC2\xA9 Australian Communications and Media "
                                 "Authority (ACMA)"));
    // Without arguments, BuildText is expected to give the two-argument result for this platform's
    // name with the empty BuildSuffix checked just above.
    EXPECT_EQ(info.BuildText(), "  Build: " + Platform::PlatformName() + "-unicode");
}
