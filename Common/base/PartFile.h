// A file written under a temporary name beside the file it is to become, which takes that
// file's name only once it is complete: a write that fails or is cancelled leaves the
// earlier file byte for byte as it was, or no file where there was none. The temporary
// file lies in the target's own folder (the rename stays one step) and is named
// "<target>.part", or ".part1" and up when that name is taken, so a leftover of a program
// killed while it wrote is never taken for the output.
//
// A symbolic link stays a link: the file it leads to is the target. The new file gets the
// earlier file's permissions, or those the system gives a new file. A target that exists
// and is no regular file (a pipe, a device such as /dev/null) cannot be replaced by a
// rename: it is written in place, and nothing is removed when the write is discarded.
//
// One object belongs to one thread.
#pragma once

#include <wx/string.h>

#include <cstdio>

class PartFile {
public:
    PartFile() = default;
    // Discards a file neither committed nor discarded.
    ~PartFile();
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;

    // Creates the temporary file for target (exclusively, so an existing file is never
    // truncated), or opens a target that is no regular file in place. False, with nothing
    // reported, when neither could be opened, when the target is a regular file that may
    // not be written, or when its links loop.
    bool Open(const wxString& target);
    bool IsOpen() const { return m_file != nullptr; }
    // The open file, written in binary mode; null when not open.
    std::FILE* File() const { return m_file; }
    // The temporary file's full path; empty when the target is written in place or once
    // the file was committed or discarded.
    const wxString& Name() const { return m_name; }
    // The line a report of a discarded or failed write adds, as Open found the target.
    const wxString& KeptLine() const { return m_keptLine; }

    // Flushes the file to disk and closes it: the data must be on the disk before the
    // rename makes it the target, or a power cut could leave an empty file under the
    // target's name. True when every write, the flush and the close succeeded; a second
    // call returns the first one's result.
    bool Finish();
    // Finishes the file and renames it over the target. True only when the file was
    // written whole and took the target's name; on any failure the temporary file is
    // removed and the target left as it was.
    bool Commit();
    // Closes the file and removes the temporary file; the target stays as it was. False
    // when the temporary file could not be removed (the toolkit reports it with its name).
    bool Discard();

    // What a discarded write to target leaves, as one line for its report ("\n" and the
    // sentence): "The earlier file was left as it was." when a regular file stands at the
    // target (through its links), "No file was written." when nothing does; empty for a
    // target written in place.
    static wxString KeptLine(const wxString& target);

private:
    // KeptLine of a target whose links are followed already.
    static wxString KeptLineFor(const wxString& file);

    std::FILE* m_file = nullptr;
    wxString m_target; // the file the target's links lead to
    wxString m_name;
    wxString m_keptLine;
    bool m_inPlace = false;
    bool m_finished = false;
    bool m_finishedOk = false;
};
