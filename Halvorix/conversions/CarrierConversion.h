// Carrier lists for the outside program Plovex, made from an extraction file (one carrier
// per assignment, receivers included) or from a single-site PFD file (one carrier per
// transmitter row, with the EIRP its PFD stands for). Every carrier is bandwidth-defined
// with roll-off 1. Inputs are read as UTF-8 with or without byte-order mark, else
// Windows-1252 line by line (an extraction row as the extraction reader takes it, a line
// break inside a quoted field included); numbers are parsed in the C locale, and a number
// that is not finite is no number, so no carrier holds an infinite value. A file whose
// first line is not the header of its kind is refused. Pure functions; safe on any thread
// for lists of its own.
#pragma once

#include "assignments/CancelCheck.h"
#include "carriers/CarrierList.h"

#include <wx/string.h>

#include <cstddef>
#include <functional>
#include <optional>

struct Assignment;

class CarrierConversion {
public:
    CarrierConversion() = delete;

    // How reading an input ended.
    enum class ReadStatus : int {
        Read = 0,       // the whole file was read (the list may still be empty)
        OpenFailed = 1, // the file could not be opened; nothing was read
        ReadFailed = 2, // a read failed part-way; the list is emptied
        NotOfItsKind = 3, // the header is not that of an extraction or single-site PFD
                          // file; nothing was read
        Cancelled = 4,    // the user cancelled; nothing of the file is kept, what was read
                          // being freed on a thread of its own (ReleaseThread)
        OutOfMemory = 5,  // memory ran out (a register-wide file on a machine short of
                          // it); nothing of the file is kept
    };

    // The readers ask whether the user cancelled after each this many rows.
    static constexpr size_t CancelCheckRows = CancelCheck::Rows;

    // The columns a single-site PFD file has beside the four always there (location,
    // licensee, licence type, category), as its header tells: the file the program writes
    // has both, older ones lack one or both.
    struct PfdLayout {
        // "Altitude" and "Antenna Height" after the longitude (the third title is not
        // "Location").
        bool AltitudeColumns = true;
        // "Azimuth(True)" and "Azimuth(magnetic)" after the distance (the titles after the
        // third hold "Azimuth").
        bool AzimuthColumns = true;
    };

    // The carrier of an extraction row: frequency and bandwidth in MHz, no EIRP (-999),
    // label "location\tlicensee", blue for a receiver ("R"), else red.
    static CCarrier FromAssignment(const Assignment& assignment);
    // A bandwidth-defined carrier (roll-off 1, symbol rate derived) of freqMHz and
    // bandwidthMHz with eirpDb and label; the colour stays unset.
    static CCarrier BandwidthCarrier(double freqMHz, double bandwidthMHz, double eirpDb, const wxString& label);
    // The EIRP over the whole bandwidth, dB, of a PFD in dBW/m²/Hz: pfd + 10 log10(bandwidth
    // in Hz). -999 (none) for a bandwidth of 0 or less, whose logarithm is not finite, and
    // whenever the sum is not finite.
    static double EirpFromPfd(double pfdDbWPerM2Hz, double bandwidthMHz);

    // The layout of a single-site PFD file from its header line, whose titles are
    // "Latitude", "Longitude", ["Altitude", "Antenna Height"], "Location", "Licensee",
    // "Licence Type", "Category", "Frequency(MHz)", "Bandwidth(MHz)", "Distance(km)",
    // ["Azimuth(True)", "Azimuth(magnetic)"] and a last one that begins with "PFD": with
    // or without each bracketed pair, four layouts. None for any other header.
    static std::optional<PfdLayout> LayoutOf(const wxString& header);
    // A location or licensee field of a PFD row as a label part: each tab a blank, then
    // each pair of blanks one blank (one pass, so three blanks become two).
    static wxString CleanPfdText(const wxString& text);
    // The carrier of one transmitter row of a PFD file in that layout. A PFD that is not a
    // number ("N/A": none was computed) gives no EIRP (-999). A frequency or bandwidth that
    // is not a finite number reads 0, as a field without a number does, and so does a
    // bandwidth too large to be given in Hz, whose EIRP would overflow.
    static CCarrier FromPfdRow(const wxString& row, const PfdLayout& layout);

    // Appends a carrier per row of an extraction file (the header line checked, empty rows
    // passed over) to list, with its frequency span and level range updated. cancelled,
    // when given, is asked now and then whether the user cancelled; progress, when given,
    // is told the bytes read of the file's size at the same moments, at the start and at
    // the end.
    static ReadStatus ReadExtraction(const wxString& path, CCarrierList& list,
                                     const std::function<bool()>& cancelled = {}, const ProgressReport& progress = {});
    // Appends a carrier per transmitter row of a single-site PFD file: the header decides
    // the layout, the receive-site row after it is dropped, as are empty lines and the
    // quoted parameter lines. Frequency span and level range updated. cancelled and
    // progress as for ReadExtraction.
    static ReadStatus ReadPfd(const wxString& path, CCarrierList& list, const std::function<bool()>& cancelled = {},
                              const ProgressReport& progress = {});
    // The message for a file refused as NotOfItsKind: "Not a single-site PFD file (its
    // first line is not a PFD file header):\n" and the path.
    static wxString NotPfdFileText(const wxString& path);

    // Writes list as its SaveCarrierFile does, with header, generator and cancelled,
    // telling progress, when given, the carriers passed of the list's: none at the start,
    // then more each time the writer asks whether the user cancelled (after each
    // CCarrierList::CancelCheckEntries carriers), never more than the list holds. Nothing
    // is told once the writer has ended.
    static bool SaveCarrierFile(CCarrierList& list, const wxString& path, const wxString& header,
                                const wxString& generator, const std::function<bool()>& cancelled = {},
                                const ProgressReport& progress = {});
};
