#include "workers/ThreadLogBuffer.h"

#include <wx/log.h>
#include <wx/thread.h>

#include <utility>

class ThreadLogBuffer::Target : public wxLog {
public:
    std::vector<wxString> Lines;

protected:
    // The record's own text, without the toolkit's time stamp and level prefix: the host
    // raises each line again as an error, which brings its own prefix.
    void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo&) override
    {
        if (level == wxLOG_Status || level > wxLOG_Info)
            return;
        const wxString line = FoldMessage(msg);
        if (!line.empty())
            Lines.push_back(line);
    }
};

ThreadLogBuffer::ThreadLogBuffer()
    : m_target(std::make_unique<Target>())
    , m_onMainThread(wxThread::IsMain())
{
    // The toolkit forbids a thread target on the main thread, where the active target
    // plays that part.
    if (m_onMainThread)
        m_previous = wxLog::SetActiveTarget(m_target.get());
    else
        m_previous = wxLog::SetThreadActiveTarget(m_target.get());
}

ThreadLogBuffer::~ThreadLogBuffer()
{
    if (m_onMainThread)
        wxLog::SetActiveTarget(m_previous);
    else
        wxLog::SetThreadActiveTarget(m_previous);
}

bool ThreadLogBuffer::HasText() const
{
    return !m_target->Lines.empty();
}

std::vector<wxString> ThreadLogBuffer::Lines() const
{
    return m_target->Lines;
}

std::vector<wxString> ThreadLogBuffer::TakeLines()
{
    return std::exchange(m_target->Lines, {});
}

wxString ThreadLogBuffer::Text() const
{
    wxString text;
    for (const wxString& line : m_target->Lines) {
        if (!text.empty())
            text += "\n";
        text += line;
    }
    return text;
}

wxString ThreadLogBuffer::FinalReport(const wxString& summary, const wxString& emptySummary) const
{
    return ComposeReport(summary, emptySummary, HasText() ? Text() : wxString());
}

wxString ThreadLogBuffer::ComposeReport(const wxString& summary, const wxString& emptySummary,
                                        const wxString& collected)
{
    if (collected.empty())
        return summary;
    return (summary.empty() ? emptySummary : summary) + "\n\n" + collected;
}

wxString ThreadLogBuffer::FoldMessage(const wxString& message)
{
    wxString folded;
    folded.reserve(message.length());
    bool inBreak = false;
    for (const wxUniChar c : message) {
        if (c == '\n' || c == '\r') {
            inBreak = true;
            continue;
        }
        if (inBreak && !folded.empty())
            folded += ' ';
        inBreak = false;
        folded += c;
    }
    folded.Trim(true);
    return folded;
}
