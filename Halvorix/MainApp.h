// The application object: start-up, shut-down and the program's identity.
#pragma once

#include <wx/app.h>

class MainApp : public wxApp {
public:
    bool OnInit() override;
    int OnExit() override;
};

wxDECLARE_APP(MainApp);
