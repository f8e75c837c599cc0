// One site the location chooser offers: a labelled point of a map file.
// A plain value type: one record belongs to one thread at a time.
#pragma once

#include <wx/string.h>

struct CityPoint {
    double latitude = 0;     // degrees, north positive
    double longitude = 0;    // degrees, east positive
    double altitude = -9999; // metres above mean sea level; -9999 = none
    wxString city;           // the site's name: the map item's whole label
    wxString country;        // empty for every site built from a map file
};
