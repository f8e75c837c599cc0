/*
 * Decides whether an online version is newer. Identical texts are up to date at once; otherwise
 * both texts are parsed as decimals and compared.
 */
#include "net/VersionCompare.h"

#include "base/NumberText.h"

VersionVerdict CompareVersions(const wxString& online, const wxString& running)
{
    if (online == running)
        return VersionVerdict::UpToDate;
    double onlineNumber = 0;
    double runningNumber = 0;
    if (!ParseDecimal(online, onlineNumber) || !ParseDecimal(running, runningNumber))
        return VersionVerdict::Unknown;
    // Equal numbers in different text, such as 2.70 and 2.7, end here as up to date.
    return onlineNumber > runningNumber ? VersionVerdict::Newer : VersionVerdict::UpToDate;
}
