/*
 * Reads what stands at a path into a FileStamp through wxStat, and compares stamps on every field.
 */
#include "base/FileStamp.h"

#include <wx/filefn.h>

FileStamp FileStamp::Of(const wxString& path)
{
    FileStamp stamp;
    wxStructStat status;
    // A failed stat or an empty path keeps the all-default stamp, so any two absent paths compare
    // equal.
    if (path.empty() || wxStat(path, &status) != 0)
        return stamp;
    stamp.Exists = true;
    stamp.Device = static_cast<uint64_t>(status.st_dev);
    stamp.Inode = static_cast<uint64_t>(status.st_ino);
    stamp.Size = static_cast<int64_t>(status.st_size);
    stamp.Changed = static_cast<int64_t>(status.st_mtime);
    return stamp;
}

bool FileStamp::operator==(const FileStamp& other) const
{
    return Exists == other.Exists && Device == other.Device && Inode == other.Inode && Size == other.Size
           && Changed == other.Changed;
}
