// Raising a finished text through the toolkit's log. Any thread.
#pragma once

#include <wx/log.h>
#include <wx/string.h>

// Raises text at level, as wxLogGeneric(level, "%s", text) does, to the calling thread's
// log target. Without the toolkit's formatter: it assigns the formatted text in a
// destructor, so where memory ran short a refusal there ended the program
// (std::terminate); here it throws std::bad_alloc to the caller, which can still end its
// run with a report. mark, when given, is stored among the record's values as 1
// (wxLogRecordInfo::StoreValue), for a target that tells such records apart.
void RaiseMessage(wxLogLevel level, const wxString& text, const char* mark = nullptr);
