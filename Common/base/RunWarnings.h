// The warnings of one calculation run (one path loss in the path window, one single-site
// PFD, one grid PFD run): a text already raised in the run is not raised again, so a grid
// of thousands of points reports each distinct warning once instead of once per point.
// The run's owner keeps one on its stack and passes it down by pointer; a function given
// none raises its warnings every time. Texts are compared whole, so warnings that quote
// different values (two frequencies) are distinct.
// One thread only: the thread doing the run that owns it.
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <set>

class RunWarnings {
public:
    // Records the text; true only the first time this run sees it. For texts the caller
    // raises through its own channel (ComLog::LogError).
    bool FirstTime(const wxString& text);
    bool Contains(const wxString& text) const;
    size_t Count() const { return m_seen.size(); }
    // Forgets every text, so that a reused object starts a new run.
    void Clear() { m_seen.clear(); }

    // Raises the text through the toolkit's error log: once per run when run is given,
    // every time when it is null. The text is shown literally, never used as a format.
    static void LogError(RunWarnings* run, const wxString& text);

private:
    std::set<wxString> m_seen;
};
