// The sites of one map list that the location chooser offers: every labelled point, in
// file order, then sorted by name with repeated entries dropped. GUI-free.
// Thread safety: one thread changes a list; const queries may run on several at once.
#pragma once

#include "maps/CityPoint.h"

#include <vector>

class MapList;

class CityList : public std::vector<CityPoint> {
public:
    CityList() = default;
    virtual ~CityList();

    // Appends one site per labelled item of the map list whose latitude is -90 or more
    // (segment breaks, at -999, fall out), in the list's order, without clearing first.
    // An altitude above ground becomes -9999 (none above sea level). Of a circle only the
    // labelled centre is taken; its perimeter is passed over up to the next segment break.
    void BuildFromMapList(const MapList& mapList);
    // Sorts stably by CompareCity, then drops every site equal in latitude, longitude,
    // city, country and altitude to the site kept just before it.
    void SortUnique();

    // The sort predicate: a's city is below b's, compared without regard to case.
    static bool CompareCity(const CityPoint& a, const CityPoint& b);
    // The order of the chooser's rows after a click on the column header: both cities
    // lower-cased and converted to the system's multibyte encoding (a text that cannot be
    // converted counts as empty), then compared byte by byte as unsigned values.
    // Negative, 0 or positive as a sorts before, with or after b.
    static int CompareCityBytes(const wxString& a, const wxString& b);
};
