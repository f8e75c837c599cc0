/*
 * Computes the PFD of one record at a receive point and builds the notes a run reports about the
 * records that gave none. Compute takes the frequency (the run's Freq when set, else the
 * record's), the distance and azimuth, a terrain profile reused for entries on the same path, and
 * the path loss, and sums them as EIRP minus loss minus Extra plus the aperture term minus 10
 * log10 of the bandwidth. Combined folds such values by the largest or by power sum, skipping
 * NoPFD. Warnings go through RaiseOnce, so with the run's warnings set each text is logged once
 * per run.
 */
#include "pfd/PFDCalcs.h"

#include "assignments/AssignList.h"
#include "assignments/Assignment.h"
#include "base/ComLog.h"
#include "geo/Geodesy.h"
#include "base/Maths.h"
#include "base/NumberText.h"
#include "base/RunWarnings.h"

#include <cmath>

namespace {

// Used for a transmitter whose ant_hgt is not above 0.
constexpr double DefaultTxAntennaHeightM = 20.0;

void RaiseOnce(RunWarnings* warnings, const wxString& text)
{
    // Without run warnings every call logs; with them only the first call with each text does.
    if (!warnings || warnings->FirstTime(text))
        ComLog().LogError(text);
}

wxString NoPfdText(const Assignment& a, const char* reason)
{
    return "No PFD for " + a.MessageName() + ": " + reason;
}

} // namespace

double PFDCalcs::FrequencyGHz(const Assignment& a) const
{
    // Freq is in MHz and, when above 0, overrides every record: Freq 1500 gives 1.5 GHz; otherwise
    // the record's Hz are divided by 1e9.
    return Freq > 0.0 ? Freq / 1000.0 : a.FrequencyHz() / 1e9;
}

bool PFDCalcs::HasFrequencyAndBandwidth(const Assignment& a, double freqGHz) const
{
    // 20 log10 f and 10 log10 B are unbounded there: the grid would get +infinity.
    if (!(freqGHz > 0.0)) {
        RaiseOnce(Warnings, NoPfdText(a, "its frequency is 0 or less."));
        return false;
    }
    if (!(a.emission_bandwidth > 0.0)) {
        RaiseOnce(Warnings, NoPfdText(a, "its emission bandwidth is 0 or less."));
        return false;
    }
    return true;
}

bool PFDCalcs::CheckAssignment(const Assignment& a) const
{
    // Computed, such a record raises nothing either: its report names it once.
    if (!a.IsTransmitter() || a.position_unreadable)
        return false;
    const double f = FrequencyGHz(a);
    const bool tuned = HasFrequencyAndBandwidth(a, f);
    // Both checks run before the && combines them, so a record without frequency or bandwidth and
    // without power raises both warnings; the EIRP is taken on axis.
    return a.OffAxisEIRP(0.0, f, Warnings) > NoPFD && tuned;
}

NoPfdCause PFDCalcs::CauseOfNoPFD(const Assignment& a) const
{
    // The first failed check is the cause, in this order; a record passing all is None, which
    // NoPFDNote reports as a path loss that could not be computed.
    if (!a.IsTransmitter())
        return NoPfdCause::NotTransmitting;
    if (a.position_unreadable)
        return NoPfdCause::PositionUnreadable;
    if (!(FrequencyGHz(a) > 0.0))
        return NoPfdCause::NoFrequency;
    if (!(a.emission_bandwidth > 0.0))
        return NoPfdCause::NoBandwidth;
    // Both antenna kinds take their EIRP from one of the two.
    if (!(a.eirp > 0.0) && !(a.tx_power > 0.0))
        return NoPfdCause::NoPower;
    return NoPfdCause::None;
}

wxString PFDCalcs::NoPFDNote(const AssignList& list, const wxString& where) const
{
    // Each cause's value indexes counts, so the causes' values must lie from 0 to 5.
    int counts[6] = {};
    for (const Assignment& a : list)
        ++counts[static_cast<int>(CauseOfNoPFD(a))];
    // Singular and plural of each cause, the plural with the count's place.
    const struct {
        NoPfdCause cause;
        const char* one;
        const char* many;
    } lines[] = {
        {NoPfdCause::NotTransmitting, "1 has a mode other than T and T/R.\n", "%i have a mode other than T and T/R.\n"},
        {NoPfdCause::PositionUnreadable, "1 has its position unreadable.\n", "%i have their position unreadable.\n"},
        {NoPfdCause::NoFrequency, "1 has a frequency of 0 or less.\n", "%i have a frequency of 0 or less.\n"},
        {NoPfdCause::NoBandwidth, "1 has an emission bandwidth of 0 or less.\n",
         "%i have an emission bandwidth of 0 or less.\n"},
        {NoPfdCause::NoPower, "1 has neither eirp nor tx_power.\n", "%i have neither eirp nor tx_power.\n"},
        {NoPfdCause::None, "The path loss of 1 could not be computed.\n",
         "The path loss of %i could not be computed.\n"},
    };
    // Example: 3 records, two without power and one None, give the heading with 3, then "2 have
    // neither eirp nor tx_power." and "The path loss of 1 could not be computed."; a list of one
    // takes the singular heading.
    wxString note = CFormat("None of the %i transmitters gave a PFD ", static_cast<int>(list.size())) + where + ":\n";
    if (list.size() == 1)
        note = "The transmitter gave no PFD " + where + ":\n";
    for (const auto& line : lines) {
        const int count = counts[static_cast<int>(line.cause)];
        if (count == 1)
            note += line.one;
        else if (count > 1)
            note += CFormat(line.many, count);
    }
    return note;
}

bool PFDCalcs::ProfileTo(const Assignment& a, double rxLat, double rxLon, double rxAltitude) const
{
    if (!Profile)
        return false;
    // Exact equality on purpose: the co-sited entries of a sorted list carry the same
    // coordinates, and any other path needs a profile of its own.
    const bool reuse = Profile->IsDEMReady(ProfileDem) && !Profile->empty() && Profile->TxLatitude() == a.latitude &&
                       Profile->TxLongitude() == a.longitude && Profile->RxLatitude() == rxLat &&
                       Profile->RxLongitude() == rxLon;
    if (!reuse)
        Profile->CalcProfile(a.latitude, a.longitude, ProfileDem, rxLat, rxLon, HeightNoData, rxAltitude);
    // A profile of fewer than two points gives no path loss, so no PFD.
    return Profile->size() >= 2;
}

double PFDCalcs::CalcPFD(Assignment& a, double rxLat, double rxLon, double rxAltitude) const
{
    const PointResult r = Compute(a, rxLat, rxLon, rxAltitude);
    r.StoreIn(a);
    return r.pfd;
}

PFDCalcs::PointResult PFDCalcs::Compute(const Assignment& a, double rxLat, double rxLon, double rxAltitude) const
{
    // Starts from the record's stored distance, azimuth and altitude with no PFD; a receiver keeps
    // those unchanged.
    PointResult r{NoPFD, a.distance, a.azimuth, a.altitude};
    const double f = FrequencyGHz(a);
    if (a.IsReceiver())
        return r;
    // Taken as one without a position, a typo in an edited row gave its full EIRP at every
    // receive point and raised an aggregate by tens of dB.
    if (a.position_unreadable) {
        r.distance = 0.0;
        r.azimuth = 0.0;
        return r;
    }

    const bool positioned = HasPosition(a);
    bool haveProfile = true;
    double bearing = 0.0;
    if (positioned) {
        double backAzimuth;
        // Distance and azimuth from the receive point to the transmitter, whether or not a profile
        // follows.
        VincentyInverse(rxLat, rxLon, a.latitude, a.longitude, r.azimuth, backAzimuth, r.distance);
        haveProfile = ProfileTo(a, rxLat, rxLon, rxAltitude);
        // Without a profile the record's altitude is kept, the bearing stays 0, and the test below
        // gives no PFD.
        if (haveProfile) {
            r.altitude = Profile->TxGroundHeight();
            bearing = Profile->TxAzimuth();
        }
    } else {
        // A record without position is taken at the receive point: distance 0 and, below, loss 0.
        r.distance = 0.0;
        r.azimuth = 0.0;
    }

    // The EIRP off the antenna's axis along the profile's azimuth at the transmitter, 0 when no
    // profile was made.
    const double eirp = a.OffAxisEIRP(bearing, f, Warnings);
    // The loss is the costly part: only a record that can give a PFD pays for it.
    if (a.IsTransmitter() && HasFrequencyAndBandwidth(a, f) && eirp > NoPFD && haveProfile) {
        // 20 log10 f + 21.45, with f in GHz: f = 2 gives about 27.47.
        const double aperture = 2.0 * ToDB(f) + 21.45;
        double loss = 0.0;
        if (positioned) {
            const double txHeight = a.ant_hgt > 0.0 ? a.ant_hgt : DefaultTxAntennaHeightM;
            loss = Profile->CalcPathLoss(f, a.ant_gain, aperture, txHeight, Ant, Percent, Warnings);
        }
        // Example: eirp 30, loss 140, Extra 0, aperture 27.47, emission_bandwidth 1e6 (60 dB): 30
        // - 140 + 27.47 - 60 = -142.53.
        const double value = eirp - loss - Extra + aperture - ToDB(a.emission_bandwidth);
        // An infinite or NaN sum leaves NoPFD.
        if (std::isfinite(value))
            r.pfd = value;
    }
    return r;
}

void PFDCalcs::PointResult::StoreIn(Assignment& a) const
{
    a.pfd = pfd;
    a.distance = distance;
    a.azimuth = azimuth;
    a.altitude = altitude;
}

double PFDCalcs::PFDOf(const Assignment& a, double rxLat, double rxLon, double rxAltitude) const
{
    // The same computation, leaving the record unchanged.
    return Compute(a, rxLat, rxLon, rxAltitude).pfd;
}

double PFDCalcs::Combined(double result, double v, PfdResultType type)
{
    if (type == PfdResultType::PowerSum) {
        // A -999 term is no power: summed, a list without any PFD came out as -996.
        return v > NoPFD ? (result > NoPFD ? PowerSumDB(result, v) : v) : result;
    }
    return result > v ? result : v;
}

bool PFDCalcs::HasPosition(const Assignment& a)
{
    return a.HasPosition();
}

bool PFDCalcs::IsWithoutPosition(const Assignment& a)
{
    // Readable yet without position, as a record with no coordinates at all, is taken at the
    // receive point.
    return !HasPosition(a) && !a.position_unreadable;
}

int PFDCalcs::CountWithoutPosition(const AssignList& list)
{
    int count = 0;
    for (const Assignment& a : list)
        count += IsWithoutPosition(a) ? 1 : 0;
    return count;
}

int PFDCalcs::CountPositionUnreadable(const AssignList& list)
{
    int count = 0;
    for (const Assignment& a : list)
        count += a.position_unreadable ? 1 : 0;
    return count;
}

wxString PFDCalcs::PositionUnreadableNote(const AssignList& list)
{
    wxString note;
    int count = 0;
    for (const Assignment& a : list) {
        if (!a.position_unreadable)
            continue;
        // Names at most MaxNamedUnreadable records and counts the rest; with 3 beyond the limit
        // the note ends "No PFD for 3 more transmitters".
        if (count < MaxNamedUnreadable)
            note += NoPfdText(a, "position unreadable.") + "\n";
        ++count;
    }
    const int more = count - MaxNamedUnreadable;
    if (more == 1)
        note += "No PFD for 1 more transmitter: position unreadable.\n";
    else if (more > 1)
        note += CFormat("No PFD for %i more transmitters: position unreadable.\n", more);
    return note;
}

wxString PFDCalcs::NoPositionNote(int count)
{
    if (count <= 0)
        return wxString();
    return count == 1 ? wxString("1 transmitter has no position (Australia-wide assignments have none): it is "
                                 "taken at the receive point itself, with no path loss.\n")
                      : CFormat("%i transmitters have no position (Australia-wide assignments have none): they are "
                                "taken at the receive point itself, with no path loss.\n",
                                count);
}

wxString PFDCalcs::LossRangeNote(const AssignList& list) const
{
    int count = 0;
    for (const Assignment& a : list) {
        const double f = FrequencyGHz(a);
        // Only positioned transmitters have a path loss, so only they count.
        if (a.IsTransmitter() && HasPosition(a) && f > 0.0 && !PathProfile::IsLossFrequencyPublished(f))
            ++count;
    }
    if (count == 0)
        return wxString();
    const wxString range = FormatDecimals(PathProfile::LossLowestFreqGHz * 1000.0, 3) + " to "
        + FormatDecimals(PathProfile::LossHighestFreqGHz * 1000.0, 3)
        + " MHz, the range of the path loss method (ITU-R P.452)";
    // With Freq set every record shares one frequency, so the note names it instead of a count.
    if (Freq > 0.0)
        return "The frequency, " + FormatDecimals(Freq, 6) + " MHz, lies outside " + range
            + ": the path losses are extrapolated.\n";
    if (count == 1)
        return "1 transmitter has a frequency outside " + range + ": its path loss is extrapolated.\n";
    return CFormat("%i transmitters have frequencies outside ", count) + range
        + ": their path losses are extrapolated.\n";
}

double PFDCalcs::PositionedPFD(const AssignList& list, PfdResultType type)
{
    // Reads each positioned record's stored pfd, so CalcPFD must have stored it; none positioned
    // leaves NoPFD.
    double result = NoPFD;
    for (const Assignment& a : list) {
        if (HasPosition(a))
            result = Combined(result, a.pfd, type);
    }
    return result;
}

wxString PFDCalcs::PositionedAggregateNote(int withPosition, int withoutPosition, double positioned,
                                           double combined)
{
    // Only a list with both kinds of records and a combined value gets this note.
    if (withPosition <= 0 || withoutPosition <= 0 || !(combined > NoPFD))
        return wxString();
    const wxString others = CFormat("the %i without one", withoutPosition);
    // When the positioned records gave no PFD, the combined value comes from those without a
    // position alone.
    if (positioned > NoPFD) {
        const wxString those = withPosition == 1 ? wxString("the transmitter")
                                                 : CFormat("the %i transmitters", withPosition);
        return "The aggregate of " + those + " with a position alone is " + CFormat("%5.3f", positioned)
            + " dBW/m2.Hz, beside the file's " + CFormat("%5.3f", combined) + ", which includes " + others + ".\n";
    }
    const wxString those = withPosition == 1 ? wxString("The transmitter with a position gave no PFD")
                                             : CFormat("None of the %i transmitters with a position gave a PFD",
                                                       withPosition);
    return those + ": the file's aggregate, " + CFormat("%5.3f", combined) + " dBW/m2.Hz, is that of " + others
        + ".\n";
}

wxString PFDCalcs::NoPositionAggregateNote(int count, double pfd)
{
    // Empty for no such records or no value.
    if (count <= 0 || !(pfd > NoPFD))
        return wxString();
    if (count == 1)
        return CFormat("The transmitter without a position adds %5.3f dBW/m2.Hz at every grid point.\n", pfd);
    return CFormat("The %i transmitters without a position add an aggregate of %5.3f dBW/m2.Hz at every grid "
                   "point.\n",
                   count, pfd);
}
