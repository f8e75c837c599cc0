// The ordered list of assignments and the extraction file, the hand-over format between
// the register search, the PFD calculations and the conversions: UTF-8 with byte-order
// mark, CR LF line ends, a header of 71 bare column names, one row per assignment.
// A linked list, so a list of millions of records never moves them to grow, sorts
// stably without copying and drops entries in place. One list belongs to one thread.
#pragma once

#include "assignments/Assignment.h"
#include "assignments/CancelCheck.h"
#include "maps/MapExtent.h"

#include <wx/string.h>

#include <cstddef>
#include <functional>
#include <list>
#include <string>
#include <string_view>

class TextFileWriter;

class AssignList : public std::list<Assignment> {
public:
    // Replaces the contents with the rows of an extraction file (the first line, the
    // header, is dropped unread, or with headerChecked refused unless IsExtractionHeader
    // takes it; empty rows are skipped); each record keeps its row number in row. False,
    // with the error raised through the activity log and the list left empty, when the
    // file cannot be opened, is refused, a read fails part-way, no row is found or memory
    // runs out (the rows read are freed first). cancelled, when given, is asked after every
    // CancelCheckRows rows and at the end whether the user cancelled: the list is then
    // emptied at once (ReleaseRows) and the result is false, with nothing raised.
    // progress, when given, is told the bytes read of the file's size once the header is
    // read, at every question and at the end.
    bool LoadFromFile(const wxString& path, bool headerChecked = false, const std::function<bool()>& cancelled = {},
                      const ProgressReport& progress = {});
    // As LoadFromFile, but memory that runs out throws std::bad_alloc, the rows read freed
    // and nothing raised: for a run that tells it in words of its own.
    bool LoadFromFileThrowingOutOfMemory(const wxString& path, bool headerChecked = false,
                                         const std::function<bool()>& cancelled = {},
                                         const ProgressReport& progress = {});
    static constexpr size_t CancelCheckRows = CancelCheck::Rows;
    // Writes the list as an extraction file (replacing an earlier file only once whole).
    // False, with the error raised through the activity log, when the file cannot be
    // opened or any write, the flush or the close fails.
    bool SaveToFile(const wxString& path) const;
    // The area the positioned assignments cover (those with a latitude below 0 or a
    // longitude above 5; the rest, without a position among them, are passed over, as are
    // those whose position is unreadable, Assignment::position_unreadable).
    // Longitudes more than 180 from the range found so far are moved by 360, so a set
    // across the antimeridian gives a range past 180 (179 and -179 give 179 to 181); a
    // range of 360 or more becomes -180 to 180. An empty list gives (0, 1, 0, 1); a list
    // without a positioned assignment (1000, -1000, 90, -90).
    MapExtent GetBoundingBox() const;
    // box widened to take in the bounding box above: the smaller western and southern
    // edges, the larger eastern and northern ones. A list without a positioned assignment,
    // empty or not, leaves box as it is (never stretched toward 0, 1, 0, 1).
    MapExtent WidenBox(const MapExtent& box) const;
    // Removes every assignment whose mode is exactly "R" ("T/R", "r" and "R " stay).
    // cancelled, when given, is asked every CancelCheckRows records whether the user
    // cancelled (false then, the receivers not yet reached still in the list). The
    // receivers removed are freed on the release thread (ReleaseRows): those of a
    // register-wide list took most of a second to free, and a cancel meanwhile waited.
    bool RemoveReceivers(const std::function<bool()>& cancelled = {});
    // Sorts the list as sort(CompareByLocation) does, into the same order, through a copy
    // of the keys of that order: the list's own sort of 1.3 million records, their nodes all
    // over the memory, took seconds that could be neither followed nor stopped. cancelled,
    // when given, is asked every CancelCheckRows records while the keys are taken and put
    // in their order, and between the sorted runs of CancelCheckRows keys and their merges:
    // false when the user cancelled, the list as it was while the keys were taken or
    // sorted, its records put in their order in part afterwards. progress, when given, is
    // told the work done of three times the list's size (the keys taken, sorted, the
    // records put in their order) at every question but the sort's, once the keys are
    // sorted, and at the end.
    bool SortByLocation(const std::function<bool()>& cancelled = {}, const ProgressReport& progress = {});
    // Sorts the list as sort(CompareByLink) does, into the same order, through a copy of the
    // keys of that order: the list's own sort took 5 s for a register-wide extraction and
    // could not be stopped meanwhile. cancelled, when given, is asked as by SortByLocation
    // and once more when the keys are sorted, with the same result.
    bool SortByLink(const std::function<bool()>& cancelled = {});
    // Empties the list at once, its records freed on a thread of their own
    // (ReleaseThread): a cancelled job does not wait the second that a million records
    // take to free.
    void ReleaseRows();

private:
    // The sort of SortByLocation and SortByLink: the keys keyOf takes of the records, in
    // the order before gives them (stable), cancelled and progress as SortByLocation takes
    // them; with askOnceSorted cancelled is asked once more when the keys are sorted. The
    // key functions are template arguments, so that the sort's comparisons are inlined.
    template <class Key, Key (*keyOf)(const Assignment&), bool (*before)(const Key&, const Key&)>
    bool SortByKeys(bool askOnceSorted, const std::function<bool()>& cancelled, const ProgressReport& progress);
};

// The header line of an extraction file, without its line end.
extern const char* const ExtractHeader;

// Whether line (a file's first line without its line end, UTF-8) is the header of an
// extraction file: the column names of the header above, or of a leading part of it that
// ends with sup_device (column 60) or a later column, since every reader reads rows that
// end there. As a spreadsheet writes the file back, each name may be quoted, in any letter
// case and with blanks around it, and empty columns may follow the last. A KML or any
// other file taken for an extraction would give rows of nonsense.
bool IsExtractionHeader(std::string_view line);
// The message for a file refused by that test: "Not an extraction file (its first line is
// not an extraction file header):\n" and the path.
wxString NotExtractionFileText(const wxString& path);
// What a run (named, e.g. "Conversion") says when the user stopped it while it read its
// input path: "<run> cancelled while reading:\n<path>", then what stands at output, when
// given (PartFile::KeptLine), else "\nNo file was written.".
wxString ReadingCancelledText(const wxString& run, const wxString& path, const wxString& output = wxString());

// Writes the header line and its line end to an open file (no byte-order mark); false
// when the write fails.
bool WriteExtractHeader(TextFileWriter& file);

// Writes an extraction file (replacing an earlier file only once whole): the byte-order
// mark, the header, then the rows appendRow gives, one per call appended to the block it
// is passed, without a line end, until it returns false. False, with the error raised
// through the activity log, when the file cannot be opened or any write, the flush or
// the close fails.
bool SaveExtractionRows(const wxString& path, const std::function<bool(std::string& block)>& appendRow);
// The same with the rows given a block at a time: each call of appendRows fills the empty
// block it is passed with whole rows, each ending with CR LF, until it returns false.
bool SaveExtractionBlocks(const wxString& path, const std::function<bool(std::string& block)>& appendRows);

// Sort orders for the list's stable sort (std::list::sort).
// North to south, then west to east, then by frequency (Assignment::FrequencyHz).
bool CompareByLocation(const Assignment& a, const Assignment& b);
// By link, then by frequency (Assignment::FrequencyHz), then the transmitter ("T") first.
bool CompareByLink(const Assignment& a, const Assignment& b);

// File-dialog texts for extraction files: the save set of the extraction command, the
// open set of the PFD commands and the conversions.
extern const char* const ExtractionSaveFilter;
extern const char* const ExtractionOpenFilter;
extern const char* const ExtractionExt;
extern const char* const ExtractionSaveTitle;
extern const char* const ExtractionOpenTitle;
