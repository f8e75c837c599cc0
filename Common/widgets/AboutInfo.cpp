/*
 * Fills AboutInfo from AppIdentity and joins the build text from the platform name and suffix.
 */
#include "widgets/AboutInfo.h"

#include "base/AppIdentity.h"
#include "base/Platform.h"

#include <wx/dynlib.h>

AboutInfo AboutInfo::FromIdentity()
{
    AboutInfo info;
    info.ProgramName = AppIdentity::AppName;
    info.VersionLine = AppIdentity::VersionLine;
    info.RightsNotice = AppIdentity::RightsNotice;
    info.BuildSuffix = AppIdentity::BuildSuffix;
    // The library as it is named on this platform.
    info.ElevationLibraryCredit = wxString::Format(AppIdentity::ElevationLibraryCredit,
                                                   wxDynamicLibrary::CanonicalizeName(AppIdentity::ElevationLibraryName));
    return info;
}

wxString AboutInfo::BuildText() const
{
    return BuildText(Platform::PlatformName(), BuildSuffix);
}

wxString AboutInfo::BuildText(const wxString& platformName, const wxString& suffix)
{
    // For example, platform "gtk" and an empty suffix give "  Build: gtk-unicode".
    return "  Build: " + platformName + "-unicode" + suffix;
}
