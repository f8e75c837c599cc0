// The values of the AMG entry dialog and their conversion to latitude and longitude on
// WGS84/GDA94, with the checks that keep a mistyped grid reference from becoming a
// position. GUI-free: the dialog only moves the values.
// A plain value type: one object belongs to one thread at a time.
#pragma once

#include "geo/Geodesy.h"

#include <wx/string.h>

#include <optional>

// An entry field of the dialog.
enum class AMGField : int {
    None = 0,     // no field in particular
    Zone = 1,     // the zone number
    Easting = 2,  // the easting, m
    Northing = 3, // the northing, m
};

// The outcome of a conversion: the position, or the field to correct and the message for
// the user.
struct AMGConversion {
    bool Valid = false;
    double Latitude = 0;  // degrees on WGS84/GDA94
    double Longitude = 0; // degrees; up to 360 passes
    // The first field found wrong; None when valid or when only the result is out of range.
    AMGField Field = AMGField::None;
    wxString Message; // for the user; empty when valid

    explicit operator bool() const { return Valid; }
};

struct AMGEntry {
    std::optional<int> Zone;         // no value: the field was empty or not a number
    std::optional<double> EastingM;  // likewise
    std::optional<double> NorthingM; // likewise
    GridDatum Datum = GridDatum::GDA94;

    // Accepted ranges, both ends included.
    static constexpr int MinZone = 1;
    static constexpr int MaxZone = 60;
    static constexpr double MinEastingM = 100000;
    static constexpr double MaxEastingM = 900000;
    static constexpr double MinNorthingM = 0;
    static constexpr double MaxNorthingM = 10000000;

    // Checks zone, easting and northing in that order (missing or outside its range: that
    // field's message, nothing converted), then converts with AMGToLatLong on the datum's
    // spheroid and, unless the datum is GDA94, shifts to WGS84 with DatumShiftToWGS84.
    // The result is valid when |latitude| <= 90 and |longitude| <= 360; otherwise the
    // message is "Invalid AMG Coordinates.\n".
    AMGConversion Convert() const;
};
