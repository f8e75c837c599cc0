// Helpers that drive the program's small dialogs as a user would, under the virtual
// display: the pointer, clicks and keystrokes go through the X server (wx/uiaction.h).
// Without a window manager the keyboard follows the pointer, so the pointer is put on a
// window before typing into it.
#pragma once

#include "GuiTestSupport.h"
#include "TestSupport.h"
#include "widgets/wxModalWindow.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/progdlg.h>
#include <wx/radiobut.h>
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

// Sends the press of the button of that id inside window as the toolkit sends a click
// (no pointer involved, so the button need not be on screen or enabled).
inline void PushButton(wxWindow& window, wxWindowID id)
{
    wxWindow* button = window.FindWindow(id);
    ASSERT_NE(button, nullptr) << id;
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

// Selects the radio button of that id inside window and sends its event, as a click does.
inline void ChooseRadio(wxWindow& window, wxWindowID id)
{
    auto* radio = wxDynamicCast(window.FindWindow(id), wxRadioButton);
    ASSERT_NE(radio, nullptr) << id;
    radio->SetValue(true);
    wxCommandEvent click(wxEVT_RADIOBUTTON, id);
    click.SetEventObject(radio);
    click.SetInt(1);
    radio->GetEventHandler()->ProcessEvent(click);
}

// Ticks or clears box and sends its event, as a click does. True when a handler took it.
inline bool ClickBox(wxCheckBox& box, bool tick)
{
    box.SetValue(tick);
    wxCommandEvent click(wxEVT_CHECKBOX, box.GetId());
    click.SetEventObject(&box);
    click.SetInt(tick ? 1 : 0);
    return box.GetEventHandler()->ProcessEvent(click);
}

// ClickBox on the check box of that id inside window.
inline void TickBox(wxWindow& window, wxWindowID id, bool tick)
{
    auto* box = wxDynamicCast(window.FindWindow(id), wxCheckBox);
    ASSERT_NE(box, nullptr) << id;
    ClickBox(*box, tick);
}

// Presses one key in the window that has the focus.
inline void Press(int keyCode)
{
    wxUIActionSimulator simulator;
    simulator.Char(keyCode);
    TestSupport::PumpEvents(30);
}

// A frame standing in for the main window: counts the context-help commands it receives
// and notes the number each carries.
class HelpCountingFrame : public wxFrame {
public:
    explicit HelpCountingFrame(long style = wxDEFAULT_FRAME_STYLE)
        : wxFrame(nullptr, wxID_ANY, "main", wxDefaultPosition, wxDefaultSize, style)
    {
        Bind(
            wxEVT_MENU,
            [this](wxCommandEvent& event) {
                ++HelpRequests;
                HelpNumbers.push_back(event.GetInt());
            },
            wxID_HELP_CONTEXT);
    }
    int HelpRequests = 0;
    std::vector<int> HelpNumbers;
};

// Drives a dialog, or a frame run modally, while it runs modally: from its own timer,
// once the window is up, runs the steps in order, one per tick; a step returning false is
// tried again at the next tick (a wait). A script that has not finished after the time-out
// fails the test and ends the modal run with wxID_ABORT, so the suite never hangs.
class ModalScript : public wxTimer {
public:
    using Step = std::function<bool()>;

    ModalScript(wxDialog& dialog, std::vector<Step> steps, int timeoutMs = 10000)
        : ModalScript(
              dialog, [&dialog] { return dialog.IsModal(); }, [&dialog] { dialog.EndModal(wxID_ABORT); },
              std::move(steps), timeoutMs)
    {
    }
    ModalScript(wxModalWindow& window, std::vector<Step> steps, int timeoutMs = 10000)
        : ModalScript(
              window, [&window] { return window.IsModal(); }, [&window] { window.EndModal(wxID_ABORT); },
              std::move(steps), timeoutMs)
    {
    }
    ~ModalScript() override { Stop(); }

    bool Finished() const { return m_next == m_steps.size(); }

    void Notify() override
    {
        if (std::chrono::steady_clock::now() > m_deadline) {
            Stop();
            ADD_FAILURE() << "the modal script stopped at step " << m_next;
            if (m_isModal())
                m_abort();
            return;
        }
        // A step that runs the event loop (a wait, a chooser answered) lets this timer fire
        // again before it returns: the next step waits for it.
        if (m_inStep || !m_isModal() || !m_window.IsShownOnScreen() || Finished())
            return;
        m_inStep = true;
        const bool done = m_steps[m_next]();
        m_inStep = false;
        if (done)
            ++m_next;
    }

private:
    ModalScript(wxWindow& window, std::function<bool()> isModal, std::function<void()> abort, std::vector<Step> steps,
                int timeoutMs)
        : m_window(window), m_isModal(std::move(isModal)), m_abort(std::move(abort)), m_steps(std::move(steps)),
          m_deadline(std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs))
    {
        Start(50);
    }

    wxWindow& m_window;
    std::function<bool()> m_isModal;
    std::function<void()> m_abort;
    std::vector<Step> m_steps;
    size_t m_next = 0;
    bool m_inStep = false;
    std::chrono::steady_clock::time_point m_deadline;
};

// Notes the dialog being shown modally and lets it show.
class ShownDialog : public wxModalDialogHook {
public:
    ShownDialog() { Register(); }
    ~ShownDialog() override { Unregister(); }
    wxDialog* Get() const { return m_dialog; }

protected:
    int Enter(wxDialog* dialog) override
    {
        m_dialog = dialog;
        return wxID_NONE;
    }
    void Exit(wxDialog*) override { m_dialog = nullptr; }

private:
    wxDialog* m_dialog = nullptr;
};

// Presses Escape in the dialog, as the key does where the dialog has the focus.
inline bool PressEscape(wxDialog& dialog)
{
    wxKeyEvent escape(wxEVT_CHAR_HOOK);
    escape.m_keyCode = WXK_ESCAPE;
    escape.SetEventObject(&dialog);
    dialog.GetEventHandler()->ProcessEvent(escape);
    return true;
}

// Closes the dialog as its title bar's close button does.
inline bool CloseDialog(wxDialog& dialog)
{
    dialog.Close();
    return true;
}

// Stops a progress dialog's job as a user would, once a dialog is up whose message starts
// with messageStart: by default with its Cancel button, or by another act (PressEscape,
// CloseDialog) that returns true once done. From a timer of its own, which runs while a
// long job redraws its dialog. Once only.
class CancelPresser : public wxTimer {
public:
    using Act = std::function<bool(wxGenericProgressDialog&)>;

    explicit CancelPresser(const wxString& messageStart = wxString(), Act act = TestSupport::PressCancel)
        : m_messageStart(messageStart), m_act(std::move(act))
    {
        Start(20);
    }
    ~CancelPresser() override { Stop(); }

    bool Pressed() const { return m_pressed; }

    void Notify() override
    {
        if (m_pressed)
            return;
        for (wxWindow* window : wxTopLevelWindows) {
            auto* dialog = wxDynamicCast(window, wxGenericProgressDialog);
            if (!dialog || !dialog->IsShown() || !dialog->GetMessage().StartsWith(m_messageStart))
                continue;
            if (!m_act(*dialog))
                continue;
            m_pressed = true;
            return;
        }
    }

private:
    wxString m_messageStart;
    Act m_act;
    bool m_pressed = false;
};

// The three ways a user stops a progress dialog's job, named.
struct CancelWay {
    const char* name;
    CancelPresser::Act act;
};
inline std::vector<CancelWay> CancelWays()
{
    return {{"Cancel", TestSupport::PressCancel},
            {"Escape", [](wxGenericProgressDialog& d) { return PressEscape(d); }},
            {"closing the dialog", [](wxGenericProgressDialog& d) { return CloseDialog(d); }}};
}

// Runs a native chooser for real and, once it is up, gives it input as a user would: puts
// the pointer on it, then runs the steps, one per tick (the native choosers report what
// was chosen only after a real accept). A chooser still up after a while is closed, so the
// suite never hangs.
inline int RunChooserWithInput(const std::function<int()>& run,
                               const std::vector<std::function<void(wxUIActionSimulator&)>>& steps)
{
    ShownDialog shown;
    wxTimer timer;
    size_t ticks = 0;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        wxDialog* dialog = shown.Get();
        if (!dialog || !dialog->IsShown())
            return;
        ++ticks;
        wxUIActionSimulator simulator;
        if (ticks == 1) {
            // Without a window manager the keyboard follows the pointer.
            simulator.MouseMove(dialog->GetScreenPosition() + wxPoint(5, 5));
        }
        else if (ticks - 2 < steps.size()) {
            steps[ticks - 2](simulator);
        }
        else if (ticks > 200) {
            ADD_FAILURE() << "the chooser did not react to the input";
            dialog->EndModal(wxID_ABORT);
        }
    });
    timer.Start(50);
    const int result = run();
    timer.Stop();
    return result;
}

// Runs a folder chooser and presses key in it.
inline int RunFolderChooserWithKey(const std::function<int()>& run, int key)
{
    return RunChooserWithInput(run, {[key](wxUIActionSimulator& simulator) { simulator.Char(key); }});
}

} // namespace DialogDriving
