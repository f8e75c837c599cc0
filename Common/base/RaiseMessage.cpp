/*
 * Skips a disabled level before building anything, then passes text unformatted to wxLog::OnLog.
 */
#include "base/RaiseMessage.h"

void RaiseMessage(wxLogLevel level, const wxString& text, const char* mark)
{
    if (!wxLog::IsLevelEnabled(level, wxLOG_COMPONENT))
        return;
    // The record names this function's place, not the caller's.
    wxLogRecordInfo info(__FILE__, __LINE__, __func__, wxLOG_COMPONENT);
    if (mark)
        info.StoreValue(mark, static_cast<wxUIntPtr>(1));
    wxLog::OnLog(level, text, info);
}
