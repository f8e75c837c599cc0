// The transmitter side of a PFD: frequency and EIRP toward a bearing.
#include "assignments/Assignment.h"

#include "base/ComLog.h"
#include "propagation/ITURPropagation.h"
#include "base/Maths.h"
#include "base/NumberText.h"
#include "base/RunWarnings.h"

namespace {

constexpr double NoEIRP = -999.0;

// The number at the start of an antenna text, as the C library's conversion reads it
// (leading blanks skipped); 0 when the text does not begin with a number.
double LeadingNumber(const CompactText& text)
{
    const std::string_view view = text.View();
    double value = 0.0;
    if (!ParseDecimalPrefix(view.data(), view.data() + view.size(), value))
        return 0.0;
    return value;
}

// One message per distinct text and run: a transmitter without power is met at every
// grid point.
void ReportNoPower(RunWarnings* warnings, const char* text)
{
    const wxString message(text);
    if (!warnings || warnings->FirstTime(message))
        ComLog().LogError(message);
}

} // namespace

double Assignment::OffAxisEIRP(double bearingDeg, double freqGHz, RunWarnings* warnings) const
{
    const double f = freqGHz > 0.0 ? freqGHz : FrequencyHz() / 1e9;
    if (!IsTransmitter())
        return NoEIRP;
    // The pattern has no meaning at 0 Hz; the PFD calculation reports such a record itself.
    if (!(f > 0.0))
        return NoEIRP;

    const bool directional = ant_bw != 0.0 && ant_bw != 360.0 && ant_az != "ND";
    if (directional) {
        const double azimuth = LeadingNumber(ant_az);
        const double tilt = LeadingNumber(ant_tilt);
        const double size = LeadingNumber(ant_size);
        const double offAxis = ArcCosDeg(CosDeg(bearingDeg - azimuth) * CosDeg(tilt));
        const double gain = ITURPropagation::OffAxisGain(offAxis, size, ant_gain, f, warnings);
        if (tx_power > 0.0)
            return ToDB(tx_power) + gain;
        if (eirp > 0.0)
            return ToDB(eirp) - ant_gain + gain;
        ReportNoPower(warnings,
                      "No off-axis calcs for this case yet!!\nTransmitter with eirp and tx_power both zero!");
        return NoEIRP;
    }
    // An omnidirectional antenna prefers the stated EIRP, a directional one the power.
    if (eirp > 0.0)
        return ToDB(eirp);
    if (tx_power > 0.0)
        return ToDB(tx_power) + ant_gain;
    ReportNoPower(warnings,
                  "No off-axis calcs for this case yet!!\nOmni Transmitter with eirp and tx_power both zero!");
    return NoEIRP;
}
