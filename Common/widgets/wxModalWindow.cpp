/*
 * Runs a frame modally through a nested event loop of its own. ShowModal shows the frame, disables
 * the other windows and blocks in that loop. EndModal, or hiding the frame, exits the loop and
 * deletes the disabler.
 */
#include "widgets/wxModalWindow.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/utils.h>

wxModalWindow::wxModalWindow(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                             const wxSize& size, long style, const wxString& name)
    : wxFrame(parent, id, title, pos, size, style, name)
{
}

wxModalWindow::~wxModalWindow()
{
    delete Disabler;
    delete EventLoop;
}

bool wxModalWindow::Show(bool show)
{
    if (!show) {
        delete Disabler;
        Disabler = nullptr;
        if (Modal)
            EndModal(wxID_CANCEL);
    }
    return wxFrame::Show(show);
}

int wxModalWindow::ShowModal()
{
    // A call made while a modal run is active returns the stored code at once and starts no second
    // loop.
    if (Modal)
        return ReturnCode;
    if (!GetParent() && wxTheApp) {
        // Owned like a dialog: registered as the top window's child, without moving the
        // native window into it.
        wxWindow* top = wxTheApp->GetTopWindow();
        if (top && top != this)
            top->AddChild(this);
    }
    Show(true);
    Modal = true;
    Disabler = new wxWindowDisabler(this);
    if (!EventLoop)
        EventLoop = new wxGUIEventLoop;
    // Run blocks here until EndModal calls Exit, after which ReturnCode holds the code EndModal
    // stored.
    EventLoop->Run();
    return ReturnCode;
}

void wxModalWindow::EndModal(int returnCode)
{
    ReturnCode = returnCode;
    if (!Modal)
        return;
    // Modal is cleared before Show(false) is called, so the nested Show skips EndModal and does
    // not exit the loop twice.
    Modal = false;
    EventLoop->Exit(0);
    Show(false);
}
