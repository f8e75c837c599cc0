// One entry of a carrier list (CCarrierList): a radio carrier as the outside program Plovex
// describes it, with its rates, bandwidth, thresholds, EIRP, label and colour. The values
// entered (for a bandwidth carrier: centre frequency, bandwidth, roll-off) are kept beside
// the quantities Calculate derives from them.
// Thread safety: a plain value; one object belongs to one thread at a time.
#pragma once

#include <wx/colour.h>
#include <wx/string.h>

// How an entry is given. Values are Plovex's entry kinds.
enum class CarrierKind : int {
    B = 0, // "B": given by its centre frequency and occupied bandwidth (all entries made here)
    F = 1, // "F": Plovex's default kind for a new entry
    S = 2, // "S"
};

// Which quantity of a bandwidth carrier was entered; the other one is derived.
enum class CarrierRateEntry : int {
    Bandwidth = 0,  // the occupied bandwidth; the symbol rate is derived
    SymbolRate = 1, // the symbol rate
};

class CCarrier {
public:
    CCarrier() = default;
    CCarrier(const CCarrier&) = default;
    CCarrier& operator=(const CCarrier&) = default;
    CCarrier(CCarrier&&) = default;
    CCarrier& operator=(CCarrier&&) = default;
    virtual ~CCarrier() = default;

    // Empties the three texts and puts every other member back to its default, except
    // Threshold2dB, Colour and ColourSet, which keep their values (a carrier reused for
    // several records keeps them unless its user sets them).
    void SetDefaults();
    // Derives the dependent quantities of a bandwidth carrier (Kind B) entered by its
    // bandwidth: SymbolRateMsps = BandwidthMHz / Rolloff, SymbolratekSps the same in kS/s
    // rounded half up to 0.001 kS/s, and Threshold2dB = Threshold1dB. A Rolloff that is not
    // above 0 leaves both symbol rates unchanged (there is no symbol rate to derive). Other
    // kinds and entries are left unchanged.
    void Calculate();
    // Colour when it is a valid colour, otherwise defaultColour.
    wxColour GetColour(const wxColour& defaultColour) const;

    wxString Label;                     // written with its line breaks as tabs
    wxString MODCODLabel;
    wxString MODCODFilename;
    double ActualEIRP = -999;           // level, dB; -999 = none
    double BWResolution = 1;
    double ActivityFactor = 100;        // per cent
    double TargetAvailability = 99.95;  // per cent
    double MinSymbolRate = 0;           // 0 = no limit
    double MaxSymbolRate = 0;           // 0 = no limit
    double Spectralefficiency = 1;      // data rate per symbol rate
    double ThresholdBER = 1e-7;         // threshold bit-error ratio
    double Threshold1dB = 10;           // the threshold as entered, dB
    double Threshold2dB = -999;         // the threshold derived by Calculate, dB
    int ThresholdType = 1;              // which threshold is entered: 1 Threshold1dB
    CarrierRateEntry RateEntry = CarrierRateEntry::Bandwidth;
    CarrierKind Kind = CarrierKind::F;
    double SymbolRateMsps = 1;          // MS/s, derived
    double BandwidthMHz = 1.35;         // occupied bandwidth
    double Rolloff = 1.35;              // occupied bandwidth per symbol rate
    double FrequencyMHz = 6000;         // centre frequency
    double Dataratekbps = 1000;
    double Overheadkbps = 0;
    double RS1 = 1;                     // Reed-Solomon ratio RS1 / RS2
    double RS2 = 1;
    double FEC = 0.5;                   // code rate
    unsigned int Modulation = 4;        // modulation order M
    double SymbolratekSps = 1000;       // kS/s, derived
    wxColour Colour;                    // display colour; invalid = none
    bool ColourSet = false;             // the entry has a colour of its own
};
