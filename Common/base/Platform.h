// The thin platform layer: every call that differs between Windows and the other
// desktops lives behind these functions, so the rest of the program reads the same
// everywhere. All functions are safe to call from any thread.
#pragma once

#include <wx/string.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

class wxConfigBase;

namespace Platform {

// The program folder holds the outside elevation library, the ITU-R data files and the
// help file: the executable's folder, unless a test has pointed it elsewhere.
wxString GetProgramFolder();
// Overrides the program folder; an empty folder restores the executable's folder.
void SetProgramFolder(const wxString& folder);

// The per-user data folder (activity log, preferences): the XDG data folder
// ($XDG_DATA_HOME, else ~/.local/share) plus the application name on Linux, the roaming
// application-data folder plus the application name on Windows. Not created here.
wxString GetUserDataFolder();
// Overrides the per-user data folder (tests); an empty folder restores the default.
void SetUserDataFolder(const wxString& folder);

// Creates a folder with all missing parents; true when it exists afterwards.
bool MakeFolderWithParents(const wxString& folder);

// What an older version of the program kept in place of the preferences file, as a
// configuration (values read by key, groups tested and deleted; environment variables
// never expanded): on Windows the registry key Software\Tesmora Software\Halvorix of the
// current user, made when missing, with the local machine's key of the same path read
// where the user's lacks a value. Null on other platforms, where no older version ran.
std::unique_ptr<wxConfigBase> OpenOlderVersionStore();

// The name of this platform as the About box's build text shows it ("Linux", "Windows").
wxString PlatformName();

// The full path of the entry of folder whose name equals name without regard to case
// (the exact name wins when both exist); empty when there is none.
wxString FindFileNoCase(const wxString& folder, const wxString& name);
// The same for a sub-folder of folder.
wxString FindFolderNoCase(const wxString& folder, const wxString& name);

// True only on Windows 8 and later (the main window's pages take a lighter background
// there). Not the toolkit's version check, which elsewhere compares the kernel's version.
bool IsWindows8OrLater();

// Moves an open file to this byte offset from its start (offsets past 2 GiB included);
// false when the system refuses.
bool SeekFile(std::FILE* file, uint64_t offset);

// The file that path names once its chain of symbolic links is followed: the path itself
// when it is no link, a relative link read from the folder of the link that holds it. A
// link to a missing file gives the missing file's path; a loop, or a link that cannot be
// read, gives "" with errno set. Windows: the path itself.
wxString ResolveLinks(const wxString& path);
// A path in the system's own form (Linux: bytes, Windows: UTF-16), for the calls that
// must not allocate: a file is removed by a destructor through it.
#ifdef _WIN32
using NativePath = std::wstring;
#else
using NativePath = std::string;
#endif
// The path in the system's own form; empty when it cannot be converted.
NativePath NativePathOf(const wxString& path);
// Creates the file path, which must not exist yet, for writing in binary mode, with the
// permissions of the regular file model (Linux: its mode bits from the start, and its owner
// and group where the system lets this process give them; where the group cannot be given,
// the group has no more rights than the model gives others; Windows: its hidden, system
// and archive attributes), or those the system gives a new file when model is no regular
// file. Null, with errno set, when it cannot be created: EEXIST when path exists.
std::FILE* CreateFileLike(const NativePath& path, const wxString& model);
// Removes the file; false, with errno set, when the system refuses. Allocates nothing and
// reports nothing.
bool RemoveFile(const NativePath& path) noexcept;
// The system's cause why the file or folder may not be written (EACCES, EROFS); 0 when it
// may be.
int WriteAccessError(const wxString& path);
// The most characters a full path may have, where a shorter name keeps a path within the
// system's limit: 259 on Windows (MAX_PATH less the terminator; a path in the "\\?\" form
// has no such limit); 0 elsewhere, where a name too long is told by ENAMETOOLONG.
size_t MaxPathLength();
// Whether a file can refuse to be replaced by a rename: on Windows a read-only file, or
// one another program holds open, refuses it (EACCES); elsewhere only the folder decides.
bool FileCanRefuseRename();
// Writes the file's buffered data and has the system put it on the disk; false, with errno
// set, when either step fails.
bool SyncFile(std::FILE* file);
// Renames from to to in one step, replacing a file of that name (never a copy: both lie in
// one folder). False, with errno set, when the system refuses.
bool RenameReplacing(const wxString& from, const wxString& to);
// Opens a folder for SyncFolder, before the rename whose entry it is to put on the disk,
// so that the step after the rename needs no memory. -1 where the folder cannot be read,
// and on Windows, where a rename writes through.
int OpenFolder(const wxString& folder);
// Has the system put the entries of a folder from OpenFolder on the disk, so a file renamed
// in it keeps its new name after a power cut. True also for -1 and where the file system
// cannot sync a folder, as nothing more can be done there; false, with errno set, when the
// disk failed. Allocates nothing.
bool SyncFolder(int folder);
// Closes a folder from OpenFolder; nothing for -1.
void CloseFolder(int folder);

// How many processors this program may run on: those of its affinity (a program started
// with "taskset -c 0" may run on one), else the toolkit's count of the machine's; at least
// 1. Linux: the calling thread's affinity, which threads inherit from the one that starts
// them; Windows: the process's, within its processor group.
int UsableProcessors();

// printf-style formatting in the C locale, whatever the user's locale.
std::string VFormatC(const char* format, va_list args);

// Hands the memory the program has freed back to the system. The allocator keeps what it
// frees for later use: after four conversions of the whole register the idle program
// held 9.3 GB. Called once when a job ends, after its data are freed. glibc's
// malloc_trim; nothing where the allocator gives memory back by itself.
void ReturnFreedMemory();

} // namespace Platform
