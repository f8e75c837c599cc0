// The messages raised on the main thread while a model loads, held back so that the run
// can tell a failure in one message of its own: while a HeldMessages exists they are kept
// here instead of shown; Stop hands them over once the previous log target is back, and
// Show raises them again. Messages not shown are dropped.
// Thread safety: main thread only; made and destroyed there, one at a time.
#pragma once

#include <wx/log.h>
#include <wx/string.h>

#include <vector>

class HeldMessages : public wxLog {
public:
    struct Message {
        wxLogLevel Level;
        wxString Text;
    };

    HeldMessages();
    ~HeldMessages() override;
    HeldMessages(const HeldMessages&) = delete;
    HeldMessages& operator=(const HeldMessages&) = delete;

    // Gives the log back to the previous target and hands over what was held, oldest
    // first; nothing more is held afterwards. Called by the destructor when not before.
    std::vector<Message> Stop();
    // The texts of the messages at level maxLevel or more severe, each without trailing
    // line feeds, joined by line feeds.
    static wxString Text(const std::vector<Message>& messages, wxLogLevel maxLevel);
    // Text of the errors.
    static wxString ErrorText(const std::vector<Message>& messages) { return Text(messages, wxLOG_Error); }
    // Raises messages again on the active target as one message, their texts (errors,
    // warnings and plain messages) joined by line feeds at the most severe of their
    // levels, and shows it at once: left pending,
    // it would join the run's own message in a list whose lines are cut short.
    static void Show(const std::vector<Message>& messages);

protected:
    void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo& info) override;

private:
    std::vector<Message> m_held;
    wxLog* m_previous = nullptr;
    bool m_holding = false;
};
