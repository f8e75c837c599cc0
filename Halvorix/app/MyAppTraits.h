// The application's traits: install MyLogGui as the main thread's log target.
// Thread safety: made and used by the toolkit on the main thread.
#pragma once

#include <wx/apptrait.h>

class MyAppTraits : public wxGUIAppTraits {
public:
    wxLog* CreateLogTarget() override;
};
