// What the emission decoder shows for one ITU emission designator: the necessary
// bandwidth and the descriptions of its five classification symbols, or the message that
// the designator cannot be decoded. GUI-free.
// A plain value type: one object belongs to one thread at a time.
#pragma once

#include <wx/string.h>

struct EmissionDecoding {
    wxString Bandwidth;    // necessary bandwidth in whole hertz with thousands separators
    wxString Modulation;   // position 1: type of modulation of the main carrier
    wxString Signal;       // position 2: nature of the modulating signal
    wxString Information;  // position 3: type of information transmitted
    wxString Details;      // position 4: details of signal
    wxString Multiplexing; // position 5: nature of multiplexing
    bool Valid = false;    // the bandwidth and the class of emission were both decoded
    // "Invalid emission code: " and the designator, for the user and the activity log;
    // empty when valid and when nothing was entered.
    wxString Message;

    explicit operator bool() const { return Valid; }

    // Decodes the designator exactly as typed (no trimming, no case change). Nothing
    // entered: every text empty, no message. A bandwidth that is missing or not above 0:
    // every text empty. A class of emission not in its table (or a designator shorter
    // than 7 characters): the bandwidth alone. Otherwise the bandwidth and the five
    // texts, of which the later ones may be empty (a shorter designator, a symbol not in
    // its table).
    static EmissionDecoding Decode(const wxString& designator);
};
