// The power flux density (PFD) that licensed transmitters produce at a receive point, in
// dBW/m²/Hz:
//   PFD = EIRP - Lb - Extra + K - 10 log10 B
// with EIRP the transmitter's EIRP toward the point (Assignment::OffAxisEIRP, dBW), Lb the
// basic transmission loss of the terrain path from the transmitter to the point
// (PathProfile::CalcPathLoss, ITU-R P.452, dB), Extra a loss the user adds (dB), K =
// 20 log10 f + 21.45 dB the gain of a 1 m² aperture at f GHz (10 log10(4 pi / lambda²))
// and B the emission bandwidth in Hz.
// Used by the grid PFD worker for every grid point and by the single-site command.
#pragma once

#include "propagation/PathProfile.h"

#include <wx/string.h>

#include <cstddef>
#include <functional>

class AssignList;
class RunWarnings;
struct Assignment;

// No PFD: a receiver, no EIRP, no frequency or bandwidth, or no usable profile.
inline constexpr double NoPFD = -999.0;

// How the PFDs of a list combine. Values are stored in the preferences ("PFD/Type").
enum class PfdResultType : int {
    Largest = 0,  // the largest single PFD
    PowerSum = 1, // the aggregate power sum of all PFDs
};

// What in an assignment's record keeps it from giving a PFD, checked in this order.
enum class NoPfdCause : int {
    None = 0,               // nothing in the record: a PFD is missing only if its path gave no loss
    NotTransmitting = 1,    // a mode other than "T" and "T/R"
    PositionUnreadable = 5, // position fields that hold no position (Assignment::position_unreadable)
    NoFrequency = 2,        // a frequency (Freq, else its own) of 0 or less
    NoBandwidth = 3,        // an emission bandwidth of 0 or less
    NoPower = 4,            // neither eirp nor tx_power above 0
};

// The calculation settings; the user sets them all before calculating. Between calls the
// object keeps nothing but them: the profile it points to keeps the last path built,
// which the next call reuses when the transmitter and receive point are the same.
// Thread safety: one thread at a time, the one that owns the profile and the warnings.
class PFDCalcs {
public:
    virtual ~PFDCalcs() = default;

    double Ant = 0.0;                   // receive antenna height above ground, m
    double Percent = 50.0;              // percentage of time of the path loss (clamped to 0.001..50)
    double Extra = 0.0;                 // extra loss subtracted from every PFD, dB
    double Freq = 0.0;                  // MHz for every assignment; 0 or less: each one's own frequency
    DemKind ProfileDem = DemKind::ITUR; // the elevation model the profiles use
    PathProfile* Profile = nullptr;     // not owned; its elevation model loaded
    RunWarnings* Warnings = nullptr;    // not owned; the run's warnings, each raised once (null: every time)
    int Threads = 0;                    // CalcListPFD's threads, the caller's included; 0 or less: one per processor

    // The PFD of a at the receive point (rxLat, rxLon in degrees; rxAltitude its ground
    // height in m, -9999 to take it from the elevation model), also stored in a.pfd.
    // A receiver (mode exactly "R") gets -999 and nothing else changes. A positioned
    // assignment (HasPosition) gets distance (km) and azimuth (degrees, from the
    // receive point toward it) by the WGS84 geodesic and altitude, its ground height on
    // the model; its path loss uses ant_hgt (20 m when 0 or less) and the receive gain K.
    // One without a position gets distance and azimuth 0, no path loss, the pattern toward
    // bearing 0, and keeps its altitude. One whose position is unreadable
    // (Assignment::position_unreadable) gets -999, distance and azimuth 0 and keeps its
    // altitude, without a message (the run's report names it: PositionUnreadableNote).
    // Otherwise the result is -999 when the EIRP is -999, the profile could not be built
    // (model not ready) or the frequency (Freq, else Assignment::FrequencyHz) or the
    // emission bandwidth is 0 or less; those two raise "No PFD for assignment ..."
    // through the activity log, once per run and assignment when Warnings is set. Never
    // NaN or infinite.
    double CalcPFD(Assignment& a, double rxLat, double rxLon, double rxAltitude) const;

    // The PFD CalcPFD gives a, with nothing stored: a shared record stays as it is.
    double PFDOf(const Assignment& a, double rxLat, double rxLon, double rxAltitude) const;

    // CalcPFD for every entry, each keeping its own results, combined by type in list
    // order: the largest value, or the power sum 10 log10(sum 10^(v/10)) over the entries
    // that give a PFD. -999 (no PFD) for an empty list and for a list in which no entry
    // gives one. Sorted by location (CompareByLocation), the entries of one site share one
    // profile per receive point. A list of more than GridPointQueue::PieceTransmitters
    // entries is computed on Threads threads, the calling thread's own among them, each on
    // a profile of its own sharing the elevation model of Profile (which itself keeps its
    // last path then): every entry gets the results and the list the value it gets on one
    // thread, and what the entries raise is raised on the calling thread once the list is
    // done, in list order, each text once when Warnings is set. progress, when given, is
    // called on the calling thread with the entries done and the list's size, after each
    // entry the calling thread computes and every 100 ms at least, the last time with the
    // list's size; when it returns false no further entry is begun, and the result
    // combines, in list order, the entries done (the others keep their results). What a
    // thread's entries throw (std::bad_alloc) is thrown on the calling thread once every
    // thread has stopped, after what the entries computed raised.
    double CalcListPFD(AssignList& list, PfdResultType type, double rxAltitude, double rxLat, double rxLon,
                       const std::function<bool(size_t done, size_t total)>& progress = {}) const;
    // result combined with one entry's PFD v by type; v of -999 or less adds nothing.
    static double Combined(double result, double v, PfdResultType type);

    // Whether a has a position of its own (Assignment::HasPosition: a longitude above 0 on
    // the Earth). One without (an Australia-wide assignment) is taken at the receive point
    // itself, with no path loss, unless its position is unreadable.
    static bool HasPosition(const Assignment& a);
    // Whether a is taken as an assignment without a position: none of its own, and its
    // position fields held the register's form for none (not position_unreadable).
    static bool IsWithoutPosition(const Assignment& a);
    // How many entries of list are without a position (IsWithoutPosition).
    static int CountWithoutPosition(const AssignList& list);
    // How many entries of list have a position unreadable (Assignment::position_unreadable).
    static int CountPositionUnreadable(const AssignList& list);
    // What a run's report says of the entries of list whose position is unreadable, in list
    // order: "No PFD for <Assignment::MessageName>: position unreadable.\n" for each of the
    // first MaxNamedUnreadable, then for the rest "No PFD for <n> more transmitters:
    // position unreadable.\n" ("1 more transmitter"); empty for none.
    static wxString PositionUnreadableNote(const AssignList& list);
    // How many records PositionUnreadableNote names: a register-wide run's report stays
    // readable.
    static constexpr int MaxNamedUnreadable = 10;
    // What a run's report says of count transmitters without a position, ending with a
    // line feed; empty for none.
    static wxString NoPositionNote(int count);
    // The entries' own PFDs (as CalcListPFD left them) of those with a position, combined
    // by type in list order; -999 when none holds one.
    static double PositionedPFD(const AssignList& list, PfdResultType type);
    // What a single-site report says of an aggregate (dBW/m2.Hz) that transmitters
    // without a position join: the aggregate of the withPosition transmitters that have one
    // (positioned, -999 for none), beside the file's (combined), which includes the
    // withoutPosition others; ending with a line feed. Empty unless both counts are above
    // 0 and combined is a PFD.
    static wxString PositionedAggregateNote(int withPosition, int withoutPosition, double positioned,
                                            double combined);
    // What a grid report says of count transmitters without a position whose aggregate,
    // pfd (dBW/m2.Hz), every grid point's aggregate includes; ending with a line feed.
    // Empty for none, or when they give no PFD.
    static wxString NoPositionAggregateNote(int count, double pfd);

    // What in a's record keeps it from giving a PFD; raises nothing.
    NoPfdCause CauseOfNoPFD(const Assignment& a) const;
    // What a run's report says when no entry of list gave a PFD at its receive points
    // (where: "at the receive site"): "None of the <n> transmitters gave a PFD <where>:",
    // then, one line each, how many entries each cause of CauseOfNoPFD kept from one, and
    // for how many the path loss could not be computed (records without a cause). Every
    // line ends with a line feed.
    wxString NoPFDNote(const AssignList& list, const wxString& where) const;
    // What a run's report says when the path losses of list are computed at frequencies
    // outside those the loss method is published for (PathProfile::IsLossFrequencyPublished):
    // the frequency, with Freq set, or how many transmitters have such a frequency of their
    // own, ending with a line feed. Only transmitters with a position and a frequency above 0
    // count (the others have no path loss); empty for none.
    wxString LossRangeNote(const AssignList& list) const;

    // Raises what keeps a from giving a PFD (a frequency or emission bandwidth of 0 or
    // less, a transmitter without eirp or tx_power, an antenna the pattern does not cover)
    // through the run's warnings, and returns whether it can give one; false for a
    // receiver or any mode other than "T" and "T/R", and for a position unreadable (which
    // the report names), without a message. A long run checks its transmitters once before
    // it starts, so the problems are reported first.
    bool CheckAssignment(const Assignment& a) const;

private:
    // What CalcPFD gives one record at one receive point.
    struct PointResult {
        double pfd;
        double distance;
        double azimuth;
        double altitude;

        void StoreIn(Assignment& a) const;
    };
    PointResult Compute(const Assignment& a, double rxLat, double rxLon, double rxAltitude) const;
    // CalcListPFD on the threads, for a list of several pieces.
    double CalcListOnThreads(AssignList& list, int threads, PfdResultType type, double rxAltitude, double rxLat,
                             double rxLon, const std::function<bool(size_t done, size_t total)>& progress) const;
    // The frequency in GHz for a: Freq, else the assignment's own.
    double FrequencyGHz(const Assignment& a) const;
    // Whether frequency and bandwidth allow a PFD; raises the reason once when not.
    bool HasFrequencyAndBandwidth(const Assignment& a, double freqGHz) const;
    // The profile from a's site to the receive point: the current one when it joins exactly
    // these ends, else built anew. False when the model gives no profile.
    bool ProfileTo(const Assignment& a, double rxLat, double rxLon, double rxAltitude) const;
};
