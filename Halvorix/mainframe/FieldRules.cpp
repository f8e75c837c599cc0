#include "mainframe/FieldRules.h"

#include "base/NumberText.h"
#include "propagation/ITURPropagation.h"
#include "propagation/PathProfile.h"

#include <wx/intl.h>

#include <cmath>

namespace FieldRules {

namespace {

// Both ends included; written so that NaN fails.
bool Within(double value, double lowest, double highest)
{
    return value >= lowest && value <= highest;
}

wxString FromTo(const wxString& label, double lowest, double highest)
{
    return wxString::Format(_("%s must be from %s to %s"), label, CFormat("%g", lowest), CFormat("%g", highest));
}

} // namespace

wxString EmptyReason(const wxString& label)
{
    return wxString::Format(_("%s is empty"), label);
}

wxString UnreadableReason(const wxString& label)
{
    return wxString::Format(_("%s is not a number"), label);
}

wxString Latitude(const wxString& label, double deg)
{
    return Within(deg, -90, 90) ? wxString() : FromTo(label, -90, 90);
}

wxString Longitude(const wxString& label, double deg)
{
    return Within(deg, -MaxAbsLongitudeDeg, MaxAbsLongitudeDeg) ? wxString()
                                                                : FromTo(label, -MaxAbsLongitudeDeg, MaxAbsLongitudeDeg);
}

wxString NotNegative(const wxString& label, double value)
{
    return value >= 0 && std::isfinite(value) ? wxString() : wxString::Format(_("%s must not be negative"), label);
}

wxString AboveZero(const wxString& label, double value)
{
    return value > 0 && std::isfinite(value) ? wxString() : wxString::Format(_("%s must be above 0"), label);
}

wxString LossFrequency(const wxString& label, double freqMHz)
{
    const double highestMHz = ITURPropagation::HighestGasFreqGHz * 1000;
    if (freqMHz > 0 && freqMHz <= highestMHz)
        return wxString();
    return wxString::Format(_("%s must be above 0 and at most %s MHz"), label, CFormat("%.0f", highestMHz));
}

wxString PercentTime(const wxString& label, double percent)
{
    if (percent > 0 && percent <= PathProfile::LossHighestPercent)
        return wxString();
    return wxString::Format(_("%s must be above 0 and at most %s"), label,
                            CFormat("%g", PathProfile::LossHighestPercent));
}

wxString AnyNumber(const wxString& label, double value)
{
    return std::isfinite(value) ? wxString() : UnreadableReason(label);
}

wxString FieldReason(const FieldReading& field, const wxString& label, Rule rule)
{
    switch (field.State) {
    case FieldReading::Text::Empty:
        return EmptyReason(label);
    case FieldReading::Text::Unreadable:
        return UnreadableReason(label);
    case FieldReading::Text::TooLarge:
        return wxString::Format(_("%s is too large a number"), label);
    case FieldReading::Text::TooManyDecimals:
        return wxString::Format(_("%s takes at most %d digits after the point"), label, field.Precision);
    case FieldReading::Text::TooManyDigits:
        return wxString::Format(_("%s takes at most %d significant digits"), label,
                                FieldNumberText::MostSignificantDigits);
    case FieldReading::Text::Number:
        break;
    }
    return rule(label, field.Value);
}

wxString FirstReason(std::initializer_list<wxString> reasons)
{
    for (const wxString& reason : reasons) {
        if (!reason.empty())
            return reason;
    }
    return wxString();
}

} // namespace FieldRules
