// Helpers that drive the program's small dialogs as a user would, under the virtual
// display: the pointer, clicks and keystrokes go through the X server (wx/uiaction.h).
// Without a window manager the keyboard follows the pointer, so the pointer is put on a
// window before typing into it.
#pragma once

#include "TestSupport.h"

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/timer.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/window.h>

#include <chrono>
#include <functional>
#include <utility>
#include <vector>

namespace DialogDriving {

// Puts the pointer on the middle of the window. Under load the X server may still be
// mapping or placing a window that was just shown, so the move is repeated until the
// pointer is seen inside the window's current screen rectangle.
inline void PointAt(wxWindow* window)
{
    wxUIActionSimulator simulator;
    TestSupport::WaitFor([&] {
        if (!window->IsShownOnScreen())
            return false;
        const wxRect rect = window->GetScreenRect();
        simulator.MouseMove(rect.GetPosition() + window->GetSize() / 2);
        TestSupport::PumpEvents(20);
        return window->GetScreenRect() == rect && rect.Contains(wxGetMousePosition());
    }, 5000);
    TestSupport::PumpEvents(10);
}

// Clicks the middle of the window with the left button.
inline void Click(wxWindow* window)
{
    PointAt(window);
    wxUIActionSimulator simulator;
    simulator.MouseClick();
    TestSupport::PumpEvents(30);
}

// Gives the field the keyboard focus; false when it did not get it.
inline bool Focus(wxWindow* field)
{
    PointAt(wxGetTopLevelParent(field));
    field->SetFocus();
    return TestSupport::WaitFor([&] { return wxWindow::FindFocus() == field; }, 5000);
}

// Replaces the field's text by typing: selects everything, then types text (an empty
// text deletes the selection).
inline bool TypeInto(wxTextCtrl* field, const wxString& text)
{
    if (!Focus(field))
        return false;
    field->SelectAll();
    wxUIActionSimulator simulator;
    if (text.empty())
        simulator.Char(WXK_DELETE);
    else
        simulator.Text(text.utf8_str());
    return TestSupport::WaitFor([&] { return field->GetValue() == text; }, 5000);
}

// Presses one key in the window that has the focus.
inline void Press(int keyCode)
{
    wxUIActionSimulator simulator;
    simulator.Char(keyCode);
    TestSupport::PumpEvents(30);
}

// A frame standing in for the main window: counts the context-help commands it receives.
class HelpCountingFrame : public wxFrame {
public:
    HelpCountingFrame() : wxFrame(nullptr, wxID_ANY, "main")
    {
        Bind(wxEVT_MENU, [this](wxCommandEvent&) { ++HelpRequests; }, wxID_HELP_CONTEXT);
    }
    int HelpRequests = 0;
};

// Drives a dialog while it runs modally: from its own timer, once the dialog is up, runs
// the steps in order, one per tick; a step returning false is tried again at the next
// tick (a wait). A script that has not finished after the time-out fails the test and
// ends the dialog with wxID_ABORT, so the suite never hangs.
class ModalScript : public wxTimer {
public:
    using Step = std::function<bool()>;

    ModalScript(wxDialog& dialog, std::vector<Step> steps, int timeoutMs = 10000)
        : m_dialog(dialog), m_steps(std::move(steps)),
          m_deadline(std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs))
    {
        Start(50);
    }
    ~ModalScript() override { Stop(); }

    bool Finished() const { return m_next == m_steps.size(); }

    void Notify() override
    {
        if (std::chrono::steady_clock::now() > m_deadline) {
            Stop();
            ADD_FAILURE() << "the dialog script stopped at step " << m_next;
            if (m_dialog.IsModal())
                m_dialog.EndModal(wxID_ABORT);
            return;
        }
        if (!m_dialog.IsModal() || !m_dialog.IsShownOnScreen() || Finished())
            return;
        if (m_steps[m_next]())
            ++m_next;
    }

private:
    wxDialog& m_dialog;
    std::vector<Step> m_steps;
    size_t m_next = 0;
    std::chrono::steady_clock::time_point m_deadline;
};

} // namespace DialogDriving
