#include "widgets/DialogKeys.h"

#include <wx/defs.h>
#include <wx/dialog.h>
#include <wx/event.h>

namespace DialogKeys {

Action ActionForKey(int keyCode)
{
    switch (keyCode) {
    case WXK_ESCAPE:
        return Action::Cancel;
    case WXK_F1:
        return Action::ContextHelp;
    default:
        return Action::None;
    }
}

void QueueContextHelp(wxWindow& window, int number)
{
    wxWindow* parent = window.GetParent();
    if (!parent)
        return;
    auto* help = new wxCommandEvent(wxEVT_MENU, wxID_HELP_CONTEXT);
    help->SetInt(number);
    help->SetEventObject(&window);
    parent->GetEventHandler()->QueueEvent(help);
}

void OnCharHook(wxDialog& dialog, wxKeyEvent& event, int helpNumber)
{
    switch (ActionForKey(event.GetKeyCode())) {
    case Action::Cancel: {
        // Queued, not processed here: the dialog must not end its modal loop while the
        // toolkit is still inside its key handling.
        auto* cancel = new wxCommandEvent(wxEVT_BUTTON, wxID_CANCEL);
        cancel->SetEventObject(&dialog);
        dialog.GetEventHandler()->QueueEvent(cancel);
        break;
    }
    case Action::ContextHelp:
        QueueContextHelp(dialog, helpNumber);
        break;
    case Action::None:
        event.Skip();
        break;
    }
}

} // namespace DialogKeys
