// Shared by the GUI suite: the image handlers the program registers, the hook that turns
// the toolkit's dialog expectations (wx/testing.h) into test results, the expectations of
// the dialogs the program shows, and stand-ins for the main window's help controller and
// desktop notifier that record what they were asked. Main thread only.
//
// A dialog shown modally inside wxTEST_DIALOG is answered by the next expectation instead
// of a user; one nobody expected, or an expectation left unmet, fails the test:
//
//   wxTEST_DIALOG(frame->ProcessCommand(wxID_ABOUT),
//                 TestSupport::ExpectDialog<AboutDialog>([](AboutDialog&) { return wxID_OK; }));
#pragma once

#include "TestSupport.h"
#include "app/MyLogGui.h"
#include "widgets/DesktopNotifier.h"
#include "widgets/HelpController.h"

#include <gtest/gtest.h>
#include <wx/choicdlg.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/listbox.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/progdlg.h>
#include <wx/stattext.h>
#include <wx/testing.h>

#include <functional>
#include <new>
#include <set>
#include <utility>
#include <vector>

namespace TestSupport {

// The program registers every image handler at start-up; the test application does not.
inline void RegisterImageHandlers()
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxInitAllImageHandlers();
}

// The choosers move the working folder into the test's temporary folders, which go
// with the test: the folder current at construction comes back at destruction.
class ScopedWorkingFolder {
public:
    ScopedWorkingFolder() : m_previous(wxGetCwd()) {}
    ~ScopedWorkingFolder() { wxSetWorkingDirectory(m_previous); }
    ScopedWorkingFolder(const ScopedWorkingFolder&) = delete;
    ScopedWorkingFolder& operator=(const ScopedWorkingFolder&) = delete;

private:
    wxString m_previous;
};

// Unmet or unexpected dialogs become test failures instead of toolkit asserts, and an
// unexpected dialog is cancelled rather than left waiting for a user.
class GTestDialogHook : public wxTestingModalHook {
public:
    GTestDialogHook(const char* file, int line, const char* func) : wxTestingModalHook(file, line, func) {}

protected:
    int Enter(wxDialog* dialog) override
    {
        const int result = wxTestingModalHook::Enter(dialog);
        return result == wxID_NONE ? wxID_CANCEL : result;
    }
    void ReportFailure(const wxString& message) override { ADD_FAILURE() << message; }
};

// Runs code; any modal dialog it shows fails the test and is cancelled.
template <class Code>
void ExpectNoDialog(Code&& code)
{
    GTestDialogHook hook(__FILE__, __LINE__, "ExpectNoDialog");
    code();
}

// Answers a dialog of the program's own (or any toolkit dialog class) with what answer
// returns; answer may inspect or set the dialog first.
template <class Dialog>
class ExpectDialog : public wxExpectModalBase<Dialog, ExpectDialog<Dialog>> {
public:
    explicit ExpectDialog(std::function<int(Dialog&)> answer) : m_answer(std::move(answer)) {}

protected:
    int OnInvoked(Dialog* dialog) const override { return m_answer(*dialog); }

private:
    std::function<int(Dialog&)> m_answer;
};

// Whether every file type a chooser's wildcard offers has a name and a pattern: a trailing
// "||" offered a blank last type in GTK's chooser.
inline testing::AssertionResult NoBlankType(const wxString& wildcard)
{
    wxArrayString descriptions;
    wxArrayString filters;
    wxParseCommonDialogsFilter(wildcard, descriptions, filters);
    for (size_t i = 0; i < descriptions.size(); ++i) {
        if (descriptions[i].empty() || filters[i].empty())
            return testing::AssertionFailure() << "type " << i + 1 << " of \"" << wildcard << "\" is blank";
    }
    return testing::AssertionSuccess();
}

// What a file chooser offered when it was shown.
struct Offer {
    wxString title;
    wxString folder;
    wxString name;
    wxString wildcard;
    long style = 0;
    // The file type the chooser starts with.
    int typeIndex = -1;
};

// Answers a file chooser as a user would: notes what it offers, then picks path (the
// native chooser takes the path asynchronously, so it is awaited) or cancels. With a
// typeIndex of 0 or more the user then chooses that file type. Every chooser answered so
// must offer no blank type.
class FileChoice : public wxExpectModalBase<wxFileDialog, FileChoice> {
public:
    FileChoice(const wxString& path, Offer* offer = nullptr, int id = wxID_OK, int typeIndex = -1)
        : m_path(path), m_offer(offer), m_id(id), m_typeIndex(typeIndex)
    {
    }

protected:
    int OnInvoked(wxFileDialog* dialog) const override
    {
        EXPECT_TRUE(NoBlankType(dialog->GetWildcard()));
        if (m_offer) {
            m_offer->title = dialog->GetMessage();
            m_offer->folder = dialog->GetDirectory();
            m_offer->name = dialog->GetFilename();
            m_offer->wildcard = dialog->GetWildcard();
            m_offer->style = dialog->GetWindowStyle();
            m_offer->typeIndex = dialog->GetFilterIndex();
        }
        if (m_id == wxID_OK) {
            dialog->SetPath(m_path);
            EXPECT_TRUE(WaitFor([&] { return dialog->GetPath() == m_path; }, 5000)) << m_path;
            // After the name: setting a name makes GTK pick the type of its extension.
            if (m_typeIndex >= 0)
                dialog->SetFilterIndex(m_typeIndex);
        }
        return m_id;
    }

private:
    wxString m_path;
    Offer* m_offer;
    int m_id;
    int m_typeIndex;
};

// Answers the program's question whether to overwrite a file with OVERWRITE, then runs
// then(): what a test begins just as the program goes on to write the file (memory that
// runs out from there, say).
inline ExpectDialog<wxMessageDialog> OverwriteThen(std::function<void()> then)
{
    return ExpectDialog<wxMessageDialog>([then = std::move(then)](wxMessageDialog&) {
        then();
        return static_cast<int>(wxID_YES);
    });
}

// Answers a file chooser by throwing std::bad_alloc: memory that runs out in a run before
// it has a file to write.
inline ExpectDialog<wxFileDialog> ChooserWithoutMemory()
{
    return ExpectDialog<wxFileDialog>([](wxFileDialog&) -> int { throw std::bad_alloc(); });
}

// What a message box looked like.
struct SeenBox {
    wxString message;
    long style = 0;
    wxString okLabel;
    wxString cancelLabel;
    wxString caption;
    wxString yesLabel;
    wxString noLabel;
    wxWindow* parent = nullptr;
};

// Answers a message box with a button id, noting what it showed.
class ExpectMessageBox : public wxExpectModalBase<wxMessageDialog, ExpectMessageBox> {
public:
    ExpectMessageBox(int answer, SeenBox& seen) : m_answer(answer), m_seen(&seen) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        m_seen->message = dialog->GetMessage();
        m_seen->style = dialog->GetMessageDialogStyle();
        m_seen->okLabel = dialog->GetOKLabel();
        m_seen->cancelLabel = dialog->GetCancelLabel();
        m_seen->caption = dialog->GetCaption();
        m_seen->yesLabel = dialog->GetYesLabel();
        m_seen->noLabel = dialog->GetNoLabel();
        m_seen->parent = dialog->GetParent();
        return m_answer;
    }

private:
    int m_answer;
    SeenBox* m_seen;
};

// Any dialog but a message box (the toolkit's log dialog), answered with OK.
class ExpectLogDialog : public wxExpectModalBase<wxDialog, ExpectLogDialog> {
public:
    explicit ExpectLogDialog(bool& wasMessageBox) : m_wasMessageBox(&wasMessageBox) {}

protected:
    int OnInvoked(wxDialog* dialog) const override
    {
        *m_wasMessageBox = dynamic_cast<wxMessageDialog*>(dialog) != nullptr;
        return wxID_OK;
    }

private:
    bool* m_wasMessageBox;
};

// What a single-choice dialog offered.
struct SeenChoice {
    wxString caption;
    // The message above the list, its lines joined by "\n".
    wxString message;
    std::vector<wxString> choices;
};

// Answers a single-choice dialog: notes what it offers, then selects the choice at index
// and presses OK, or cancels (id wxID_CANCEL). The dialog's GetSelection() then reports
// the choice; GetStringSelection() is filled only by a real OK, so read the text through
// the index.
class ChoiceAnswer : public wxExpectModalBase<wxSingleChoiceDialog, ChoiceAnswer> {
public:
    explicit ChoiceAnswer(int index, SeenChoice* seen = nullptr, int id = wxID_OK)
        : m_index(index), m_seen(seen), m_id(id)
    {
    }

protected:
    int OnInvoked(wxSingleChoiceDialog* dialog) const override
    {
        if (m_seen) {
            *m_seen = SeenChoice();
            m_seen->caption = dialog->GetTitle();
            Inspect(*dialog);
        }
        if (m_id == wxID_OK)
            dialog->SetSelection(m_index);
        return m_id;
    }

private:
    void Inspect(wxWindow& window) const
    {
        for (wxWindow* child : window.GetChildren()) {
            if (auto* list = wxDynamicCast(child, wxListBox)) {
                for (unsigned i = 0; i < list->GetCount(); ++i)
                    m_seen->choices.push_back(list->GetString(i));
            }
            else if (auto* text = wxDynamicCast(child, wxStaticText)) {
                if (!m_seen->message.empty())
                    m_seen->message += "\n";
                m_seen->message += text->GetLabel();
            }
            Inspect(*child);
        }
    }

    int m_index;
    SeenChoice* m_seen;
    int m_id;
};

// Makes the application's log target the active one for its lifetime, so that what is
// raised is shown as the program shows it (one error in a message box) when the log is
// flushed.
class ScopedLogGui {
public:
    ScopedLogGui() : m_previous(wxLog::SetActiveTarget(&m_target)) {}
    ~ScopedLogGui() { wxLog::SetActiveTarget(m_previous); }
    ScopedLogGui(const ScopedLogGui&) = delete;
    ScopedLogGui& operator=(const ScopedLogGui&) = delete;

private:
    MyLogGui m_target;
    wxLog* m_previous;
};

// A help controller that shows nothing and records each request in order. A section in
// Failing is recorded but reported as not shown.
class RecordingHelpController : public HelpController {
public:
    bool IsAvailable() const override { return true; }
    bool DisplaySection(int section) override
    {
        Sections.push_back(section);
        return Failing.count(section) == 0;
    }
    bool DisplayContents() override
    {
        ++ContentsShown;
        return true;
    }

    std::vector<int> Sections;
    int ContentsShown = 0;
    std::set<int> Failing;
};

// One notice a RecordingNotifier was asked to show.
struct Notice {
    wxString text;
    int flags = 0;
    int timeoutSeconds = 0;
};

// What a RecordingNotifier saw; owned by the test, so it outlives the notifier the frame
// deletes when it closes.
struct NotifierRecord {
    std::vector<Notice> shown;
    int closed = 0;
    // Every show fails, as on a desktop without a notification service.
    bool showFails = false;
};

// A desktop notifier that records into a NotifierRecord instead of showing anything.
class RecordingNotifier : public DesktopNotifier {
public:
    explicit RecordingNotifier(NotifierRecord& record) : m_record(record) {}

    bool Show(const wxString& text, int flags, int timeoutSeconds) override
    {
        m_record.shown.push_back({text, flags, timeoutSeconds});
        return !m_record.showFails;
    }
    void Close() override { ++m_record.closed; }

private:
    NotifierRecord& m_record;
};

// Presses a progress dialog's Cancel button as a click does; false when it has none.
inline bool PressCancel(wxGenericProgressDialog& dialog)
{
    wxWindow* cancel = dialog.FindWindow(wxID_CANCEL);
    if (!cancel)
        return false;
    wxCommandEvent click(wxEVT_BUTTON, wxID_CANCEL);
    click.SetEventObject(cancel);
    cancel->GetEventHandler()->ProcessEvent(click);
    return true;
}

} // namespace TestSupport

#undef wxTEST_DIALOG_HOOK_CLASS
#define wxTEST_DIALOG_HOOK_CLASS TestSupport::GTestDialogHook
