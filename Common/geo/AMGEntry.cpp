/*
 * Checks an AMG grid entry field by field and converts it to latitude and longitude, shifting any
 * datum other than GDA94 to WGS84.
 */
#include "geo/AMGEntry.h"

#include <cmath>

namespace {

const char InvalidCoordinates[] = "Invalid AMG Coordinates.\n";

// Every refusal starts with the same heading and then gives that field's advice, so the caller can
// mark the field and show the reason together.
AMGConversion Refused(AMGField field, const char* advice)
{
    AMGConversion result;
    result.Field = field;
    result.Message = wxString(InvalidCoordinates) + advice;
    return result;
}

// NaN and infinities fall outside every range.
bool Within(double value, double low, double high)
{
    return value >= low && value <= high;
}

} // namespace

AMGConversion AMGEntry::Convert() const
{
    if (!Zone || *Zone < MinZone || *Zone > MaxZone)
        return Refused(AMGField::Zone, "Zone: enter a whole number from 1 to 60.\n");
    if (!EastingM || !Within(*EastingM, MinEastingM, MaxEastingM))
        return Refused(AMGField::Easting, "Easting: enter a number from 100000 to 900000 m.\n");
    if (!NorthingM || !Within(*NorthingM, MinNorthingM, MaxNorthingM))
        return Refused(AMGField::Northing, "Northing: enter a number from 0 to 10000000 m.\n");

    AMGConversion result;
    AMGToLatLong(*Zone, *EastingM, *NorthingM, result.Latitude, result.Longitude, Datum);
    if (Datum != GridDatum::GDA94)
        DatumShiftToWGS84(result.Latitude, result.Longitude, result.Latitude, result.Longitude, Datum);
    // A result out of range carries no Field, because each input already passed its own range
    // check.
    result.Valid = std::fabs(result.Latitude) <= 90 && std::fabs(result.Longitude) <= 360;
    if (!result.Valid)
        result.Message = InvalidCoordinates;
    return result;
}
