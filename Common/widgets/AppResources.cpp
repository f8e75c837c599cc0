/*
 * Each call builds a new icon or bitmap from XPM data compiled into the program.
 */
#include "widgets/AppResources.h"

#include "resources/aboutback.xpm"
#include "resources/programicon.xpm"
#include "resources/programiconbmp.xpm"
#include "resources/tesmoralogo.xpm"

namespace AppResources {

wxIcon ProgramIcon()
{
    return wxIcon(programicon_xpm);
}

wxBitmap ProgramIconBitmap()
{
    return wxBitmap(programiconbmp_xpm);
}

wxBitmap AboutBack()
{
    return wxBitmap(aboutback_xpm);
}

wxBitmap MakerLogo()
{
    return wxBitmap(tesmoralogo_xpm);
}

} // namespace AppResources
