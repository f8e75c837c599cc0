// The one writer of the program's text files: UTF-8, optionally after the byte-order mark,
// with every line feed stored as CR LF (as a Windows text-mode file) or kept as LF (KML).
// A write, flush or close that fails is remembered with the cause the system gave, and
// Close() reports success only when every step succeeded, so a full disk is never reported
// as a saved file.
// A created file is written under a temporary name beside the chosen one (PartFile) and
// takes the chosen name only through a Close() that succeeds: a write that fails, is
// discarded, or is left by an exception (the writer destroyed without Close()) leaves the
// earlier file as it was. An appended file is written in place.
// One object belongs to one thread.
#pragma once

#include "base/PartFile.h"

#include <wx/string.h>

#include <cstdio>
#include <string>
#include <string_view>

class TextFileWriter {
public:
    enum class LineEnds {
        CRLF, // every "\n" written as "\r\n"
        LF,   // bytes written as given
    };
    enum class Mode {
        Create, // a new file that replaces the earlier one when it is closed
        Append, // created when missing, else appended to in place
    };

    TextFileWriter() = default;
    // Discards a file not closed, quietly and without allocating: what a save left
    // part-way (std::bad_alloc thrown through it, memory perhaps still short) never takes
    // the chosen name.
    ~TextFileWriter();
    TextFileWriter(const TextFileWriter&) = delete;
    TextFileWriter& operator=(const TextFileWriter&) = delete;

    // Opens the file; writes the byte-order mark EF BB BF first when bom is set. A file
    // still open is discarded first (Discard).
    bool Open(const wxString& path, Mode mode = Mode::Create, bool bom = true, LineEnds ends = LineEnds::CRLF);
    bool IsOpen() const { return m_file != nullptr; }
    // True while no step has failed.
    bool IsOk() const { return m_file != nullptr && !m_failed; }

    bool Write(const wxString& text);
    bool WriteUTF8(std::string_view utf8);
    // The bytes WriteUTF8 writes for utf8 (each line feed made CR LF in that mode), for a
    // text written many times over: translated once, then written with WriteRaw.
    std::string Translated(std::string_view utf8) const;
    // Writes raw bytes with no line-end translation (the byte-order mark, binary tails).
    bool WriteRaw(std::string_view bytes);

    // Flushes and closes; true only when the open, every write, the flush and the close
    // succeeded (and a created file took the chosen name). A created file that failed is
    // removed, the earlier file kept. Safe to call twice (the second call returns the
    // first result).
    bool Close();
    // Closes the file without putting it in place: a file whose writing was stopped
    // part-way is removed and the earlier file kept (an appended file stays as written).
    // False when it could not be removed (reported through the toolkit's error log with
    // the file's name).
    bool Discard();
    // The lines a report of a failed or discarded write adds after the path
    // (PartFile::ReportLines): the cause the system gave for the failure, then what became
    // of the earlier file, as the last Open found it; in append mode the cause alone.
    wxString ReportLines() const;

    // Writes a whole file in one call: open, text, close.
    static bool WriteFile(const wxString& path, const wxString& text, bool bom = true, LineEnds ends = LineEnds::CRLF);

private:
    // Marks the writer failed, keeping the system's cause of the first failure.
    void Failed(int error);

    std::FILE* m_file = nullptr; // the part file's, or the appended file
    PartFile m_part;
    bool m_append = false;
    bool m_failed = false;
    bool m_closedOk = false;
    int m_appendError = 0; // the system's cause of an appended file's first failure
    LineEnds m_ends = LineEnds::CRLF;
    std::string m_translated; // the last text WriteUTF8 was given, translated
};
