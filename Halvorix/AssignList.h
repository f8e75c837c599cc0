// The ordered list of assignments and the extraction file, the hand-over format between
// the register search, the PFD calculations and the conversions: UTF-8 with byte-order
// mark, CR LF line ends, a header of 71 bare column names, one row per assignment.
// A linked list, so a list of millions of records never moves them to grow, sorts
// stably without copying and drops entries in place. One list belongs to one thread.
#pragma once

#include "Assignment.h"

#include <wx/string.h>

#include <list>

class TextFileWriter;

class AssignList : public std::list<Assignment> {
public:
    // Replaces the contents with the rows of an extraction file (the first line, the
    // header, is dropped unread; empty rows are skipped). False, with the error raised
    // through the activity log and the list left empty, when the file cannot be opened,
    // a read fails part-way or no row is found.
    bool LoadFromFile(const wxString& path);
    // Writes the list as an extraction file (created or truncated). False, with the error
    // raised through the activity log, when the file cannot be opened or any write, the
    // flush or the close fails.
    bool SaveToFile(const wxString& path) const;
    // Removes every assignment whose mode is exactly "R" ("T/R", "r" and "R " stay).
    void RemoveReceivers();
};

// The header line of an extraction file, without its line end.
extern const char* const ExtractHeader;

// Writes the header line and its line end to an open file (no byte-order mark); false
// when the write fails.
bool WriteExtractHeader(TextFileWriter& file);

// Sort orders for the list's stable sort (std::list::sort).
// North to south, then west to east, then by assigned frequency.
bool CompareByLocation(const Assignment& a, const Assignment& b);
// By link, then by assigned frequency, then the transmitter ("T") first.
bool CompareByLink(const Assignment& a, const Assignment& b);

// File-dialog texts for extraction files: the save set of the extraction command, the
// open set of the PFD commands and the conversions.
extern const char* const ExtractionSaveFilter;
extern const char* const ExtractionOpenFilter;
extern const char* const ExtractionExt;
extern const char* const ExtractionSaveTitle;
extern const char* const ExtractionOpenTitle;
