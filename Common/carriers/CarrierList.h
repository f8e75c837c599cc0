// A carrier list: the ordered carriers (CCarrier) with a title, written for the outside
// program Plovex as the carrier text file (".carriers", ".carriers.txt") or the carrier
// JSON file (".carrierjson"). Nothing in the program reads carrier files back.
//
// The carrier text file (UTF-8 with byte-order mark, CR LF line ends):
//   "Title"                                 the title in double quotes, then an empty line
//   //Carrier file created by <generator>   with a blank after it, then an empty line
//   //<header>                              each header line, then an empty line
//   (empty line) L                          before the first entry with an EIRP: from there
//                                           on every entry line has the EIRP column
//   (empty line) X<r,g,b> | X               colour of the following entries / no colour
//   R,<roll-off>                            when the roll-off changes (starts at 1.35)
//   <MHz>,<kHz>[,<EIRP>],"<label>"          one line per entry
// and two empty lines at the end. Line breaks in the title and the labels are written as
// tabs.
//
// Thread safety: one thread at a time (the main window's conversions); the writers keep
// their state in the list.
#pragma once

#include "carriers/Carrier.h"

#include <wx/string.h>

#include <cstddef>
#include <functional>
#include <list>

// File-chooser strings of carrier files.
inline constexpr char CarriersSaveFilter[] =
    "Carriers Files (*.carriers)|*.carriers|Carrier Text Files (*.carriers.txt)|*.carriers.txt|Carrier JSON "
    "Files (*.carrierjson)|*.carrierjson|Text Files (*.txt)|*.txt||";
inline constexpr char CarriersExt[] = "carriers";
inline constexpr char CarriersSaveTitle[] = "Select Carriers Output File...";

// What a list holds. Values are Plovex's list kinds.
enum class CarrierListKind : int {
    Carriers = 0, // a carrier list (all lists made here)
    MODCODs = 1,  // a list of MODCODs
};

class CCarrierList : public std::list<CCarrier> {
public:
    CCarrierList();
    virtual ~CCarrierList();

    // Removes every entry and resets the members to their initial values.
    void Clear();
    // Appends a copy of carrier.
    void AddCarrier(const CCarrier& carrier);
    // Recomputes SpanStartMHz and SpanEndMHz (the lowest lower edge, not below 0, to the
    // highest upper edge; both 0 when that leaves no span, as for an empty list) and the
    // EIRP density range over the entries with an ActualEIRP above -999 and a symbol rate
    // above 0: ActualEIRP - 10 log10(SymbolRateMsps x 1000).
    void UpdateRange();

    // Writes the carrier JSON file when the path's extension is exactly "carrierjson",
    // otherwise the carrier text file. header is a comment (empty: none), generator names
    // the program that made the file (empty: none). An empty list raises "Found no data to
    // save!  " and writes nothing; an empty path writes and reports nothing. True only when
    // the whole file was written, flushed and closed; every failure is reported once.
    // cancelled, when given, is asked now and then whether the user cancelled: the writer
    // then stops and discards what it wrote, an earlier file kept (false, nothing
    // reported).
    bool SaveCarrierFile(const wxString& path, const wxString& header, const wxString& generator,
                         const std::function<bool()>& cancelled = {});
    // Writes the carrier JSON file (3-blank indent, members in a fixed order, optional ones
    // left out), byte for byte as the JSON library writes such a document. An empty list
    // raises "Found no data to save!" and writes nothing; an empty path writes and reports
    // nothing. On a failed save "Failed to save JSON output file." follows the JSON
    // writer's own message. cancelled as for SaveCarrierFile.
    bool SaveJSONFile(const wxString& path, const wxString& header, const wxString& generator,
                      const std::function<bool()>& cancelled = {}) const;

    CarrierListKind ListKind = CarrierListKind::Carriers;
    wxString Title;
    double StartFreqMHz = 0;     // frequency range of the list (left at 0 by the conversions)
    double EndFreqMHz = 0;
    double SpanStartMHz = 0;     // span of all entries, set by UpdateRange
    double SpanEndMHz = 0;
    double EIRPDensityMin = -999; // EIRP density range (dB per kS/s), set by UpdateRange
    double EIRPDensityMax = -999;
    bool EIRPDensityValid = false; // the density range holds at least one entry
    double CurrentRolloff = 1.35;  // roll-off last written by the text writer

    // The writers ask whether the user cancelled after each this many entries.
    static constexpr size_t CancelCheckEntries = 4096;

private:
    bool SaveTextFile(const wxString& path, const wxString& header, const wxString& generator,
                      const std::function<bool()>& cancelled);
};
