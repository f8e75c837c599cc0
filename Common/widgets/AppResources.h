// The program's own images, built into the executable (XPM data from resources/), so no
// file beside the program is needed and every platform loads them the same way.
// Thread safety: main thread only (toolkit images).
#pragma once

#include <wx/bitmap.h>
#include <wx/icon.h>

namespace AppResources {

// "programicon": the window icon of the main window, its dialogs and the progress dialog.
wxIcon ProgramIcon();
// "programiconbmp": the same picture on a white ground, for the About box.
wxBitmap ProgramIconBitmap();
// "aboutback": the About box's background, drawn stretched.
wxBitmap AboutBack();
// The maker's logo (60 x 62) shown in the About box.
wxBitmap MakerLogo();

} // namespace AppResources
