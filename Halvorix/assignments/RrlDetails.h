// The detail tables of the current register dump, which complete the assignments found
// in the device table. Constant, any thread.
#pragma once

#include <array>
#include <cstddef>

// The kind of a detail table; the index of RrlDetailFiles and RrlDetailNames.
enum class DetailKind {
    Licencee = 0,    // "client.csv", keyed by client_no
    Licence = 1,     // "licence.csv", keyed by licence_no
    Site = 2,        // "site.csv", keyed by site_id
    Antenna = 3,     // "antenna.csv", keyed by ant_id
    LicenceArea = 4, // "licensing_area.csv", keyed by sys_la_id
    AccessArea = 5,  // "access_area.csv", keyed by area_id
    Satellite = 6,   // "satellite.csv", keyed by sat_id
};

inline constexpr size_t DetailKindCount = 7;

// A record's key in each detail table, indexed by DetailKind.
using RrlDetailKeys = std::array<int, DetailKindCount>;

// File names of the detail tables (found case-insensitively in the register folder).
extern const char* const RrlDetailFiles[DetailKindCount];
// Display names of the detail tables, as the search's stage texts show them.
extern const char* const RrlDetailNames[DetailKindCount];
