/*
 * Deduplication is by whole text: the set's insert reports whether a text is new, and LogError
 * raises the text only then.
 */
#include "base/RunWarnings.h"

#include "base/RaiseMessage.h"


bool RunWarnings::FirstTime(const wxString& text)
{
    return m_seen.insert(text).second;
}

bool RunWarnings::Contains(const wxString& text) const
{
    return m_seen.count(text) != 0;
}

void RunWarnings::LogError(RunWarnings* run, const wxString& text)
{
    if (run == nullptr || run->FirstTime(text))
        RaiseMessage(wxLOG_Error, text);
}
