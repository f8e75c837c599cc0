#include "geo/AMGEntry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace {

double Dms(double degrees, double minutes, double seconds)
{
    const double magnitude = std::fabs(degrees) + minutes / 60.0 + seconds / 3600.0;
    return degrees < 0 ? -magnitude : magnitude;
}

struct ConvertCase {
    const char* name;
    AMGEntry entry;
    bool valid;
    double lat, lon;
    double tolDeg;
    AMGField field;
    const char* message;
};

// Tolerances: 1e-7 degree (1 cm) against published or exact points; 1e-3 degree against
// the spherical estimate atan(sinh(E / (k0 a))) on the equator.
constexpr double Exact = 1e-7;
constexpr double Estimate = 1e-3;

const char ZoneAdvice[] = "Invalid AMG Coordinates.\nZone: enter a whole number from 1 to 60.\n";
const char EastingAdvice[] = "Invalid AMG Coordinates.\nEasting: enter a number from 100000 to 900000 m.\n";
const char NorthingAdvice[] = "Invalid AMG Coordinates.\nNorthing: enter a number from 0 to 10000000 m.\n";
const double NaN = std::numeric_limits<double>::quiet_NaN();
const std::nullopt_t Missing = std::nullopt;

// Flinders Peak: the GDA Technical Manual's worked example (MGA zone 55, GDA94).
// Sydney: the AGD66 grid point of the geodesy tests (-33.859144572711379,
// 151.205523653107889 on AGD66) moved by the AGD66 shift found there for Sydney
// (+0.001585730866616, +0.001160430308325 degree; it changes by less than 1e-9 degree
// over the 0.005 degree between the two points).
const ConvertCase ConvertCases[] = {
    {"Flinders Peak, GDA94", {55, 273741.2966, 5796489.7769, GridDatum::GDA94}, true, Dms(-37, 57, 3.72030),
     Dms(144, 25, 29.52440), Exact, AMGField::None, ""},
    {"Sydney, AGD66 shifted to WGS84", {56, 334000.0, 6252000.0, GridDatum::AGD66}, true,
     -33.859144572711379 + 0.001585730866616, 151.205523653107889 + 0.001160430308325, Exact, AMGField::None, ""},
    {"the grid origin at the top of the northing range", {55, 500000.0, 10000000.0, GridDatum::GDA94}, true, 0.0,
     147.0, Exact, AMGField::None, ""},
    {"zone 1", {1, 500000.0, 10000000.0, GridDatum::GDA94}, true, 0.0, -177.0, Exact, AMGField::None, ""},
    // East of zone 60's central meridian the longitude passes 180; it is still accepted.
    {"zone 60 at the largest easting", {60, 900000.0, 10000000.0, GridDatum::GDA94}, true, 0.0, 180.592, Estimate,
     AMGField::None, ""},
    // The bottom of the range lies beyond the pole: no position comes out of it.
    {"northing 0", {55, 500000.0, 0.0, GridDatum::GDA94}, false, 0, 0, 0, AMGField::None,
     "Invalid AMG Coordinates.\n"},

    {"empty zone", {Missing, 500000.0, 6000000.0, GridDatum::GDA94}, false, 0, 0, 0, AMGField::Zone, ZoneAdvice},
    {"zone 0", {0, 500000.0, 6000000.0, GridDatum::GDA94}, false, 0, 0, 0, AMGField::Zone, ZoneAdvice},
    {"zone 61", {61, 500000.0, 6000000.0, GridDatum::GDA94}, false, 0, 0, 0, AMGField::Zone, ZoneAdvice},
    {"negative zone", {-55, 500000.0, 6000000.0, GridDatum::GDA94}, false, 0, 0, 0, AMGField::Zone, ZoneAdvice},
    {"empty easting", {55, Missing, 6000000.0, GridDatum::GDA94}, false, 0, 0, 0, AMGField::Easting, EastingAdvice},
    {"easting just below the range", {55, 99999.9, 6000000.0, GridDatum::GDA94}, false, 0, 0, 0, AMGField::Easting,
     EastingAdvice},
    {"easting just above the range", {55, 900000.1, 6000000.0, GridDatum::GDA94}, false, 0, 0, 0, AMGField::Easting,
     EastingAdvice},
    {"easting not a number", {55, NaN, 6000000.0, GridDatum::GDA94}, false, 0, 0, 0, AMGField::Easting, EastingAdvice},
    {"empty northing", {55, 500000.0, Missing, GridDatum::GDA94}, false, 0, 0, 0, AMGField::Northing, NorthingAdvice},
    {"negative northing", {55, 500000.0, -0.1, GridDatum::GDA94}, false, 0, 0, 0, AMGField::Northing, NorthingAdvice},
    {"northing above the range", {55, 500000.0, 10000000.1, GridDatum::GDA94}, false, 0, 0, 0, AMGField::Northing,
     NorthingAdvice},
    {"infinite northing", {55, 500000.0, std::numeric_limits<double>::infinity(), GridDatum::GDA94}, false, 0, 0, 0,
     AMGField::Northing, NorthingAdvice},
    // Fields are checked in the order they are shown: the zone is reported first.
    {"every field empty", {Missing, Missing, Missing, GridDatum::AGD84}, false, 0, 0, 0, AMGField::Zone, ZoneAdvice},
    {"easting and northing wrong", {55, 0.0, -1.0, GridDatum::AGD84}, false, 0, 0, 0, AMGField::Easting, EastingAdvice},
};

} // namespace

TEST(AMGEntry, ConvertChecksEachFieldThenConverts)
{
    for (const ConvertCase& c : ConvertCases) {
        SCOPED_TRACE(c.name);
        const AMGConversion result = c.entry.Convert();
        EXPECT_EQ(static_cast<bool>(result), c.valid);
        EXPECT_EQ(result.Field, c.field);
        EXPECT_EQ(result.Message, c.message);
        if (c.valid) {
            EXPECT_NEAR(result.Latitude, c.lat, c.tolDeg);
            EXPECT_NEAR(result.Longitude, c.lon, c.tolDeg);
        }
    }
}
