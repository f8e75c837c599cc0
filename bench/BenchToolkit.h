// Starts the toolkit for the benchmarks, once per process, whichever benchmark comes
// first: with its GUI when the process has a display (the drawing benchmarks need one;
// run them under xvfb-run -a), else its base alone, which the others need.
#pragma once

#include <wx/app.h>
#include <wx/init.h>
#include <wx/utils.h>

namespace BenchToolkit {

// True when the GUI is up.
inline bool Start()
{
    static const bool gui = [] {
#ifdef __WXMSW__
        const bool display = true;
#else
        const bool display = wxGetenv("DISPLAY") || wxGetenv("WAYLAND_DISPLAY");
#endif
        // The toolkit initialises the application object it finds, so it must exist
        // before the first initialisation.
        if (display)
            wxApp::SetInstance(new wxApp);
        static wxInitializer initializer;
        return display && initializer.IsOk();
    }();
    return gui;
}

} // namespace BenchToolkit
