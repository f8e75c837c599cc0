#include "carriers/Carrier.h"

#include <cmath>

namespace {

// Half-up rounding kept in double: RoundToInt would clamp a symbol rate above 2147 MS/s
// (in S/s) to the int range.
double RoundHalfUp(double x)
{
    const double whole = std::floor(x);
    return x - whole >= 0.5 ? whole + 1 : whole;
}

} // namespace

void CCarrier::SetDefaults()
{
    const double threshold2dB = Threshold2dB;
    const wxColour colour = Colour;
    const bool colourSet = ColourSet;
    *this = CCarrier();
    Threshold2dB = threshold2dB;
    Colour = colour;
    ColourSet = colourSet;
}

void CCarrier::Calculate()
{
    if (Kind != CarrierKind::B || RateEntry != CarrierRateEntry::Bandwidth)
        return;
    // A roll-off of 0 would make the symbol rate infinite; such an entry keeps its rates.
    if (Rolloff > 0) {
        SymbolRateMsps = BandwidthMHz / Rolloff;
        SymbolratekSps = RoundHalfUp(SymbolRateMsps * 1000 * 1000) / 1000;
    }
    // A bandwidth carrier has no coding term.
    Threshold2dB = Threshold1dB;
}

wxColour CCarrier::GetColour(const wxColour& defaultColour) const
{
    return Colour.IsOk() ? Colour : defaultColour;
}
