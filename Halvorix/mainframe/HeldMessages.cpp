/*
 * A wxLog target that installs itself on construction and stores each record in arrival order.
 * Stop puts the previous target back, and the destructor repeats it harmlessly. Text filters and
 * joins the stored records, and Show logs them again as one record.
 */
#include "mainframe/HeldMessages.h"

#include <algorithm>
#include <utility>

HeldMessages::HeldMessages() : m_previous(wxLog::SetActiveTarget(this)), m_holding(true)
{
}

HeldMessages::~HeldMessages()
{
    Stop();
}

std::vector<HeldMessages::Message> HeldMessages::Stop()
{
    if (m_holding) {
        wxLog::SetActiveTarget(m_previous);
        m_holding = false;
    }
    // std::exchange leaves m_held empty, so a later Stop returns nothing.
    return std::exchange(m_held, {});
}

wxString HeldMessages::Text(const std::vector<Message>& messages, wxLogLevel maxLevel)
{
    wxString text;
    for (const Message& message : messages) {
        if (message.Level <= maxLevel)
            text += (text.empty() ? "" : "\n") + wxString(message.Text).Trim();
    }
    return text;
}

void HeldMessages::Show(const std::vector<Message>& messages)
{
    // Status lines and verbose information are no message of their own.
    wxLogLevel level = wxLOG_Message;
    // Lower values are more severe, so min keeps the worst level. Starting from wxLOG_Message
    // keeps status and verbose levels from being chosen.
    for (const Message& message : messages)
        level = std::min(level, message.Level);
    const wxString text = Text(messages, wxLOG_Message);
    if (text.empty())
        return;
    wxLogGeneric(level, "%s", text);
    wxLog::FlushActive();
}

void HeldMessages::DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo&)
{
    m_held.push_back({level, msg});
}
