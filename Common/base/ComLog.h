// The activity log: one CSV line per notable event, appended to a file named after the
// application in the per-user data folder. Make one on the stack, log, let it go: it holds
// no open file. Thread-safe: one process-wide lock serialises every append and prune; a
// Deferral belongs to the thread that made it.
#pragma once

#include <wx/datetime.h>
#include <wx/string.h>

class wxLogRecordInfo;

class ComLog {
public:
    ComLog();

    // Appends "date,time,quoted message" and CR LF. An empty message writes nothing and
    // returns true. False (with the error raised) when the file cannot be written.
    bool LogMessage(const wxString& message);
    // Raises the message as a toolkit error, then appends it as LogMessage does; under a
    // Deferral of the calling thread it only raises it, marked (IsDeferred), and returns
    // true.
    bool LogError(const wxString& message);

    // While one lives, LogError on the thread that made it leaves the append to whoever
    // takes the thread's messages: the messages of a run computed on several threads are
    // appended once each, in their order, by the thread that merges them, as one thread
    // appends them. Deferrals nest.
    class Deferral {
    public:
        Deferral();
        ~Deferral();
        Deferral(const Deferral&) = delete;
        Deferral& operator=(const Deferral&) = delete;

    private:
        bool m_outer;
    };
    // Whether the record is that of a LogError under a Deferral, whose line is still to be
    // appended.
    static bool IsDeferred(const wxLogRecordInfo& info);
    // Drops the leading lines dated before the cut-off (local time); the rest, without
    // empty lines, replaces the log after a byte-order mark, as every written file does
    // (PartFile: a log that is a link stays one and its target takes the rest). Nothing is
    // rewritten when no line is dropped.
    bool DeleteOlderThan(const wxDateTime& cutOff);
    // DeleteOlderThan(the same local time ten calendar days ago).
    bool PruneLog();

    wxString GetFullPath() const { return m_fullPath; }

    // The message as the log stores it: CR LF and lone CR folded to LF, each LF written as
    // backslash and n, quotes doubled, the whole in double quotes.
    static wxString QuoteMessage(const wxString& message);

private:
    void RefreshPath();

    wxString m_fullPath;
};
