// The report of a run that ran out of memory, or that an exception stopped, in the words
// every run of the program uses. Window-free; any thread.
#pragma once

#include <wx/string.h>

#include <exception>

// "Error - Out of memory: the <run> needed more memory than this computer had free and was
// stopped.", followed, when file is given, by a line with file and keptLine (what became
// of it: PartFile::KeptLine).
wxString OutOfMemoryText(const wxString& run, const wxString& file = wxString(),
                         const wxString& keptLine = wxString());

// What an exception that stopped the run says: "Error - The <run> failed: " and its
// what(), or "Error - The <run> failed on an unknown error." for one that is not a
// std::exception; empty for std::bad_alloc, which each run tells in its own words
// (OutOfMemoryText with its output).
wxString FailureText(const std::exception_ptr& failure, const wxString& run);

// The line on the output once a run's whole file has taken its name, for the keptLine of a
// run whose memory ran out after its save.
inline const char* const WrittenFileLine = "\nThe file was written.";
