// A file written under a temporary name beside the file it is to become, which takes that
// file's name only once it is complete: a write that fails or is cancelled leaves the
// earlier file byte for byte as it was, or no file where there was none. The temporary
// file lies in the target's own folder (the rename stays one step) and is named
// "<target>.part", or ".part1" and up when that name is taken, so a leftover of a program
// killed while it wrote is never taken for the output and never stops a later write. A
// name too long for the system with ".part" added (on Windows: a full path longer than the
// system's limit) loses characters before ".part", never half of a character; a part name
// never ends in the target's own extension.
//
// A symbolic link stays a link: the file it leads to is the target. The temporary file has
// the earlier file's permissions from its creation, so its content is never more readable
// than the earlier file, not even in the leftover of a killed run; its owner and group are
// kept where the system lets the writer give them (where the group cannot be given, the
// writer's group gets only the rights the earlier file gives both its group and others). A
// new file has those the system gives a new file. The rename gives the target's name a new
// file: a hard link to the earlier file keeps the earlier bytes. A target that exists and
// is no regular file (a pipe, a device such as /dev/null) cannot be replaced by a rename:
// it is written in place, and nothing is removed when the write is discarded.
//
// One object belongs to one thread.
#pragma once

#include "base/Platform.h"

#include <wx/string.h>

#include <cstddef>
#include <cstdio>

class PartFile {
public:
    PartFile() = default;
    // Discards a file neither committed nor discarded, quietly and without allocating: a
    // save left by std::bad_alloc ends here while memory may still be short.
    ~PartFile();
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;

    // Creates the temporary file for target (exclusively, so an existing file is never
    // truncated), or opens a target that is no regular file in place. False, with nothing
    // reported, when neither could be opened, when the target is a regular file that may
    // not be written, or when its links loop; ReportLines then says why.
    bool Open(const wxString& target);
    bool IsOpen() const { return m_file != nullptr; }
    // The open file, written in binary mode; null when not open.
    std::FILE* File() const { return m_file; }
    // The temporary file's full path; empty when the target is written in place or once
    // the file was committed or discarded.
    const wxString& Name() const { return m_name; }
    // Keeps the system's error number of a write to File() that failed, for ReportLines
    // (the first failure's cause is the one reported).
    void WriteFailed(int error);

    // Flushes the file to disk and closes it: the data must be on the disk before the
    // rename makes it the target, or a power cut could leave an empty file under the
    // target's name. True when every write, the flush and the close succeeded; a second
    // call returns the first one's result.
    bool Finish();
    // Finishes the file, renames it over the target and has the folder's new entry put on
    // the disk, so a power cut after a commit cannot bring the earlier file back. True only
    // when the file was written whole and took the target's name for good; when the file
    // could not be written whole or renamed the temporary file is removed and the target
    // left as it was.
    bool Commit();
    // Closes the file and removes the temporary file; the target stays as it was. False,
    // reported through the toolkit's error log with the file's name, when the temporary file
    // could not be removed.
    bool Discard();

    // The lines a report of a failed or discarded write adds after the target's path, each
    // after "\n": the cause the system gave (CauseLine), when it gave one, then the line
    // that says what became of the earlier file, as Open found it (KeptLine). After a
    // rename whose folder could not be put on the disk only the cause: the new file has
    // taken the name.
    wxString ReportLines() const;

    // What a discarded write to target leaves, as one line for its report ("\n" and the
    // sentence): "The earlier file was left as it was." when a regular file stands at the
    // target (through its links), "No file was written." when nothing does; empty for a
    // target written in place.
    static wxString KeptLine(const wxString& target);
    // The system's error number as a line of a report ("\n" and the sentence): the
    // system's text ("No space left on device."), after "Folder <folder>: " when folder is
    // given, for a cause that lies in the folder (no permission to add a file to it, its
    // file system read-only). Empty for 0.
    static wxString CauseLine(int error, const wxString& folder = wxString());
    // Whether the system's error number of a failure to add, rename or remove an entry of a
    // folder tells of the folder rather than of the file (no permission to add a file to
    // the folder, its file system read-only, a folder missing on the way). replacing: a file
    // stood at the target; fileCanRefuse: the system lets such a file refuse a rename
    // (Platform::FileCanRefuseRename), whose "Permission denied" is then the file's.
    static bool CauseLiesInFolder(int error, bool replacing, bool fileCanRefuse);
    // The most characters of text up to length that may stand alone: length, or one fewer
    // where the cut would part a surrogate pair (a wxString holds UTF-16 on Windows).
    static size_t WholeCharacters(const wxString& text, size_t length);
    // How many characters fullPath has beyond maxLength (Platform::MaxPathLength); 0 for no
    // limit (maxLength 0) and for a path in the "\\?\" form, which the limit spares.
    static size_t CharactersOverLimit(const wxString& fullPath, size_t maxLength);

private:
    // KeptLine of a target whose links are followed already.
    static wxString KeptLineFor(const wxString& file);
    // Creates the temporary file under the first free name; false with the cause kept.
    bool CreatePart();
    // Keeps the cause of a failure, unless one is kept already; inFolder when the folder
    // of the target is meant.
    void Failed(int error, bool inFolder);
    // Closes the file, when open, and ends the write unfinished; allocates nothing.
    void CloseUnfinished();
    // Forgets the temporary file's name, once it is gone or has become the target.
    void ForgetName();

    std::FILE* m_file = nullptr;
    wxString m_target; // the file the target's links lead to
    wxString m_name;
    // m_name in the system's form, kept from the file's creation: removing it then needs
    // no conversion, which would allocate.
    Platform::NativePath m_nativeName;
    wxString m_keptLine;
    bool m_replacing = false; // a regular file stood at the target when it was opened
    int m_error = 0;         // the system's cause of the first failure; 0 when none
    bool m_errorInFolder = false;
    bool m_inPlace = false;
    bool m_finished = false;
    bool m_finishedOk = false;
};
