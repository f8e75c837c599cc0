// A synthetic licence register in the shape of the regulator's current dump: the eight
// tables the register search reads, with today's column layout (device rows 54 columns,
// licences 16, sites 10), CR LF line ends, a header line each, and the real register's
// sizes at FullSize (device_details.csv about 2.15 million rows and 385 MB).
// The contents follow the real register's mix: sites clustered around the state capitals
// and spread over every state, a few licensees holding many licences and many holding
// one, fixed links in transmit/receive pairs, land mobile, broadcasting, earth stations
// with satellites, area-wide devices without a site, licence numbers "n/m" (some numbers
// with two licences, n/1 and n/2), quoted names holding commas and doubled quotes, and
// mixed-case trading names.
// Everything is drawn from one seeded generator of our own (not the standard library's
// distributions, which differ between libraries), so a seed gives the same bytes on every
// platform. Shared by the tests and the benchmarks through the library halvorix_fixtures.
// Failures throw std::runtime_error. Safe on any thread (no shared state).
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <cstdint>

namespace RegisterFixtures {

struct RegisterShape {
    size_t Devices = 0;        // device_details.csv rows
    size_t Sites = 0;          // site.csv
    size_t Licences = 0;       // licence.csv
    size_t Clients = 0;        // client.csv
    size_t Antennas = 0;       // antenna.csv
    size_t LicensingAreas = 0; // licensing_area.csv
    size_t AccessAreas = 0;    // access_area.csv
    size_t Satellites = 0;     // satellite.csv
    uint64_t Seed = 20240501;
};

// The real register's size: 2 150 000 devices, 130 000 sites, 164 000 licences,
// 14 000 clients, 32 000 antennas, 120 licensing areas, 1 800 access areas, 900 satellites.
RegisterShape FullSize();
// FullSize with the five large tables scaled by fraction (at least a few rows each); the
// small lookup tables keep their size.
RegisterShape Scaled(double fraction);

// Bytes and rows written.
struct RegisterFiles {
    uint64_t TotalBytes = 0;
    uint64_t DeviceBytes = 0;
    size_t DeviceRows = 0;
};

// Writes the eight tables into folder (created when missing), replacing files there.
RegisterFiles WriteRegister(const wxString& folder, const RegisterShape& shape);

// Cuts the file at path inside its last row, as a download or unpack that stopped leaves
// a register table: the row loses its line end and the fields from its middle on, so it
// holds fewer fields than the header. Throws when the last row has fewer than two fields.
void CutInsideLastRow(const wxString& path);

// The name of the largest licensee, client 1 (a company name; its trading name is the
// same words in mixed case). About 4 % of the licences are its.
inline constexpr const char* LargestLicensee = "KESTREL NETWORKS";

} // namespace RegisterFixtures
