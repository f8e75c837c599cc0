/*
 * Appends dated CSV lines to the per-user activity log and prunes its oldest leading lines, each
 * under one process-wide mutex. Every call recomputes the path, then opens, writes and closes the
 * file, so no handle survives between calls. Errors are collected while the lock is held and
 * raised only after it is released. LogError raises the message and appends it through LogMessage,
 * unless a thread-local Deferral is active; a deferred record then carries a numeric mark that
 * IsDeferred reads back, so whoever merges the thread's messages can append the line later.
 */
#include "base/ComLog.h"

#include "base/AppIdentity.h"
#include "base/Platform.h"
#include "base/RaiseMessage.h"
#include "base/TextFileReader.h"
#include "base/TextFileWriter.h"
#include "base/vowxFileCommon.h"

#include <wx/filename.h>
#include <wx/log.h>

#include <mutex>
#include <vector>

namespace {

std::mutex& ComLogLock()
{
    // A function-local static is initialised thread-safely on first use, whatever the order of
    // static initialisation.
    static std::mutex lock;
    return lock;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Any non-digit gives −1; the caller must keep at + count within the text, which ParseStamp
// ensures by checking the size first.
int Digits(const std::string_view& text, size_t at, size_t count)
{
    int value = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (!IsDigit(text[i]))
            return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// Parses "YYYY-MM-DD,HH:MM:SS" from the first 19 characters of a line.
bool ParseStamp(std::string_view line, wxDateTime& stamp)
{
    // The separators must sit at offsets 4, 7, 10, 13 and 16 before any digits are read.
    if (line.size() < 19 || line[4] != '-' || line[7] != '-' || line[10] != ',' || line[13] != ':' || line[16] != ':')
        return false;
    const int year = Digits(line, 0, 4);
    const int month = Digits(line, 5, 2);
    const int day = Digits(line, 8, 2);
    const int hour = Digits(line, 11, 2);
    const int minute = Digits(line, 14, 2);
    const int second = Digits(line, 17, 2);
    if (year < 0 || month < 1 || month > 12 || day < 1 || hour < 0 || hour > 23 || minute < 0 || minute > 59
        || second < 0 || second > 59)
        return false;
    // The day is checked against the month's length, leap-year February included, so a 31 in a
    // 30-day month is rejected.
    if (day > wxDateTime::GetNumberOfDays(static_cast<wxDateTime::Month>(month - 1), year))
        return false;
    stamp.Set(static_cast<wxDateTime::wxDateTime_t>(day), static_cast<wxDateTime::Month>(month - 1), year,
              static_cast<wxDateTime::wxDateTime_t>(hour), static_cast<wxDateTime::wxDateTime_t>(minute),
              static_cast<wxDateTime::wxDateTime_t>(second));
    return stamp.IsValid();
}

// Whether LogError defers the append on this thread (ComLog::Deferral).
thread_local bool t_deferring = false;

// The key of a deferred record's mark among its values.
const char* const DeferredKey = "halvorix.comlog.deferred";

// Errors are collected under the lock and raised after it is released, so no toolkit
// call runs while the log file is locked.
void RaiseAll(const std::vector<wxString>& errors)
{
    for (const wxString& error : errors)
        RaiseMessage(wxLOG_Error, error);
}

} // namespace

ComLog::ComLog()
{
    RefreshPath();
}

void ComLog::RefreshPath()
{
    // The path is recomputed on every call, so a change to the user data folder takes effect on
    // the next call.
    wxFileName name(Platform::GetUserDataFolder(), AppIdentity::AppName, "log");
    m_fullPath = name.GetFullPath();
}

wxString ComLog::QuoteMessage(const wxString& message)
{
    wxString text = message;
    // CR LF is folded before a lone CR, so the pair becomes one LF instead of two.
    text.Replace("\r\n", "\n");
    // A lone CR would end the line for every reader of the log; it is folded like CR LF.
    text.Replace("\r", "\n");
    return voFileCommon::QuoteCSV(text, true);
}

bool ComLog::LogMessage(const wxString& message)
{
    std::vector<wxString> errors;
    bool ok = true;
    {
        std::lock_guard<std::mutex> guard(ComLogLock());
        RefreshPath();
        // An empty message returns before the folder is created or the file is opened.
        if (message.empty())
            return true;
        const wxString folder = wxFileName(m_fullPath).GetPath();
        // Creates the folder first, so the first line ever logged can open the file.
        Platform::MakeFolderWithParents(folder);
        const wxDateTime now = wxDateTime::Now();
        // Date and time form two CSV fields, the layout that ParseStamp reads back.
        const wxString line = now.Format("%Y-%m-%d") + "," + now.Format("%H:%M:%S") + "," + QuoteMessage(message) + "\n";
        TextFileWriter writer;
        if (!writer.Open(m_fullPath, TextFileWriter::Mode::Append, false)) {
            errors.push_back(wxString("Error - Failed to open file:\n") + m_fullPath + writer.ReportLines());
            ok = false;
        } else {
            writer.Write(line);
            ok = writer.Close();
            if (!ok)
                errors.push_back(wxString("Error Writing to File:\n") + m_fullPath + writer.ReportLines());
        }
        // A general note follows the specific error, so the user sees both.
        if (!ok)
            errors.push_back(wxString("Error saving to log file:\n") + m_fullPath);
    }
    RaiseAll(errors);
    return ok;
}

bool ComLog::LogError(const wxString& message)
{
    if (t_deferring) {
        // The DeferredKey value marks the record for IsDeferred, and nothing is appended here.
        RaiseMessage(wxLOG_Error, message, DeferredKey);
        return true;
    }
    // The error is raised before the append, so the user sees it even when writing the log fails.
    RaiseMessage(wxLOG_Error, message);
    return LogMessage(message);
}

ComLog::Deferral::Deferral() : m_outer(t_deferring)
{
    // The outer state is saved, so nested Deferrals restore it in turn.
    t_deferring = true;
}

ComLog::Deferral::~Deferral()
{
    t_deferring = m_outer;
}

bool ComLog::IsDeferred(const wxLogRecordInfo& info)
{
    wxUIntPtr mark = 0;
    // A missing key or a zero value means the record is not deferred.
    return info.GetNumValue(DeferredKey, &mark) && mark != 0;
}

bool ComLog::DeleteOlderThan(const wxDateTime& cutOff)
{
    std::vector<wxString> errors;
    bool ok = true;
    {
        std::lock_guard<std::mutex> guard(ComLogLock());
        RefreshPath();
        // With no log file there is nothing to prune, which counts as success.
        if (!wxFileName::FileExists(m_fullPath))
            return true;

        TextFileReader reader;
        if (!reader.Open(m_fullPath)) {
            errors.push_back(wxString("Error - Failed to open file:\n") + m_fullPath);
            ok = false;
        } else {
            // Lines before the first parsable stamp take this starting value, which is earlier
            // than any later cut-off.
            wxDateTime last(1, wxDateTime::Jan, 2000, 0, 0, 0);
            size_t skipped = 0;
            std::string_view line;
            bool haveLine = false;
            while (reader.ReadLine(line)) {
                wxDateTime stamp;
                // A line without a stamp takes the last stamp seen, so it is kept or dropped with
                // the record above it.
                if (!line.empty() && IsDigit(line[0]) && ParseStamp(line, stamp))
                    last = stamp;
                // The first line at or after the cut-off ends the scan; everything after it is
                // kept, even older lines.
                if (last.IsLaterThan(cutOff) || last.IsEqualTo(cutOff)) {
                    haveLine = true;
                    break;
                }
                ++skipped;
            }
            if (reader.Failed()) {
                errors.push_back(wxString("Error Reading from File:\n") + m_fullPath);
                // When no line was dropped, the file is not rewritten.
                ok = false;
            } else if (skipped > 0) {
                // Through the part file: a log that is a link stays one, and its target keeps
                // its permissions.
                TextFileWriter writer;
                if (!writer.Open(m_fullPath, TextFileWriter::Mode::Create, true)) {
                    errors.push_back(
                        wxString("Error - Failed to open file:\n") + m_fullPath + writer.ReportLines());
                    ok = false;
                } else {
                    // The line that ended the scan is written first, before the next ReadLine,
                    // because line is a view the reader fills.
                    if (haveLine && !line.empty()) {
                        writer.WriteUTF8(line);
                        writer.WriteUTF8("\n");
                    }
                    while (writer.IsOk() && reader.ReadLine(line)) {
                        // Empty lines are dropped from the rewritten log.
                        if (line.empty())
                            continue;
                        writer.WriteUTF8(line);
                        writer.WriteUTF8("\n");
                    }
                    const bool readOk = !reader.Failed();
                    // Closed first: a file still open cannot be replaced on Windows.
                    reader.Close();
                    bool writeOk = false;
                    // Close is reached only when every line was read; after a read error the
                    // written part is discarded instead.
                    if (readOk)
                        writeOk = writer.Close();
                    else
                        writer.Discard();
                    if (!readOk)
                        errors.push_back(wxString("Error Reading from File:\n") + m_fullPath);
                    else if (!writeOk)
                        errors.push_back(
                            wxString("Error Writing to File:\n") + m_fullPath + writer.ReportLines());
                    ok = readOk && writeOk;
                }
            }
        }
        if (!ok)
            errors.push_back(wxString("Error pruning log file:\n") + m_fullPath);
    }
    RaiseAll(errors);
    return ok;
}

bool ComLog::PruneLog()
{
    // Ten calendar days are subtracted, so the cut-off keeps the same local clock time across a
    // daylight-saving change.
    return DeleteOlderThan(wxDateTime::Now() - wxDateSpan::Days(10));
}
