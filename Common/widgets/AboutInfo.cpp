#include "widgets/AboutInfo.h"

#include "base/AppIdentity.h"
#include "base/Platform.h"

AboutInfo AboutInfo::FromIdentity()
{
    AboutInfo info;
    info.ProgramName = AppIdentity::AppName;
    info.VersionLine = AppIdentity::VersionLine;
    info.RightsNotice = AppIdentity::RightsNotice;
    info.BuildSuffix = AppIdentity::BuildSuffix;
    info.ElevationLibraryCredit = AppIdentity::ElevationLibraryCredit;
    return info;
}

wxString AboutInfo::BuildText() const
{
    return BuildText(Platform::PlatformName(), BuildSuffix);
}

wxString AboutInfo::BuildText(const wxString& platformName, const wxString& suffix)
{
    return "  Build: " + platformName + "-unicode" + suffix;
}
