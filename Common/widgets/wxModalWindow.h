// A frame that can run modally: ShowModal shows it, disables every other top-level window
// and runs the frame's own event loop until the frame is hidden (EndModal, or Show(false)
// from anywhere), then returns. The loop is made on the first modal run and kept for the
// later ones. The path window derives from it.
// Thread safety: a window; main thread only.
#pragma once

#include <wx/frame.h>

class wxGUIEventLoop;
class wxWindowDisabler;

class wxModalWindow : public wxFrame {
public:
    wxModalWindow(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize, long style = wxDEFAULT_FRAME_STYLE,
                  const wxString& name = "modalwindow");
    ~wxModalWindow() override;

    // Hiding a modal window re-enables the other windows and ends the modal run with
    // wxID_CANCEL; otherwise the frame's own Show.
    bool Show(bool show = true) override;

    // Runs modally until hidden; returns the return code. Does nothing when already
    // modal. A window without a parent is given the application's top window as parent.
    int ShowModal();
    // Stores the return code; when modal, ends the modal run and hides the window.
    void EndModal(int returnCode);

    bool IsModal() const { return Modal; }
    int GetReturnCode() const { return ReturnCode; }

protected:
    // Exists only while a modal run goes on.
    wxWindowDisabler* Disabler = nullptr;
    // Made on the first modal run, kept until the window is destroyed.
    wxGUIEventLoop* EventLoop = nullptr;
    bool Modal = false;
    int ReturnCode = 0;
};
