// What stands at a path, enough to tell whether a file has taken its place since: whether
// anything exists there, and its file number, size and time of change. A file written
// through a part file has a new number, and any other rewrite a new size or time.
// A plain value; any thread.
#pragma once

#include <wx/string.h>

#include <cstdint>

struct FileStamp {
    bool Exists = false;
    uint64_t Device = 0;
    uint64_t Inode = 0;
    int64_t Size = 0;
    int64_t Changed = 0;

    // The stamp of what stands at path, links followed; an empty stamp when nothing does
    // (or path is empty).
    static FileStamp Of(const wxString& path);

    bool operator==(const FileStamp& other) const;
    bool operator!=(const FileStamp& other) const { return !(*this == other); }
};
