// Generated transmitter records for the PFD benchmarks: a deterministic scatter, so every
// run places the same sites, the two antennas a generated assignment has, a register-wide
// list of them, and the register-wide extraction a user may name in its place.
#pragma once

#include "assignments/Assignment.h"

#include <wx/string.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace BenchTransmitters {

// Deterministic scatter in [0, 1): the same sequence for the same seed in every run.
class Scatter {
public:
    explicit Scatter(std::uint64_t seed) : m_state(seed) {}

    double Next()
    {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(m_state >> 11) / 9007199254740992.0;
    }

private:
    std::uint64_t m_state;
};

// Directional: a 2-degree beam of 35 dBi (1.2 m dish, no tilt) at 1 W, aimed at an azimuth
// drawn from scatter. Otherwise omnidirectional, 8 dBi at 100 W EIRP, drawing nothing.
inline void SetAntenna(Assignment& a, bool directional, Scatter& scatter)
{
    if (directional) {
        a.ant_bw = 2;
        a.ant_az = std::to_string(static_cast<int>(360 * scatter.Next()));
        a.ant_tilt = "0";
        a.ant_gain = 35;
        a.ant_size = "1.2";
        a.tx_power = 1;
    } else {
        a.ant_az = "ND";
        a.ant_gain = 8;
        a.eirp = 100;
    }
}

// A transmitter at lat, lon: 400 MHz to 8 GHz, 10 MHz wide, its antenna 10 to 50 m above
// ground (SetAntenna), drawn from scatter in that order.
inline Assignment Transmitter(int accessId, double lat, double lon, bool directional, Scatter& scatter)
{
    Assignment a;
    a.access_id = accessId;
    a.mode = "T";
    a.latitude = lat;
    a.longitude = lon;
    a.location = "Bench Site";
    a.freq_ass = (0.4 + 7.6 * scatter.Next()) * 1e9;
    a.emission = "10M0G7W";
    a.emission_bandwidth = 10e6;
    a.ant_hgt = 10 + 40 * scatter.Next();
    SetAntenna(a, directional, scatter);
    return a;
}

// The transmitters of a register-wide extraction.
constexpr int RegisterWideCount = 327000;

// RegisterWideCount transmitters, each at a site of its own over the tiles S34E150 and
// S34E151, so that no two share a profile; every third directional.
inline std::vector<Assignment> RegisterWide(std::uint64_t seed)
{
    Scatter scatter(seed);
    std::vector<Assignment> records;
    records.reserve(RegisterWideCount);
    for (int i = 0; i < RegisterWideCount; ++i) {
        const double lat = -33.05 - 0.90 * scatter.Next();
        const double lon = 150.05 + 1.90 * scatter.Next();
        records.push_back(Transmitter(i + 1, lat, lon, i % 3 == 1, scatter));
    }
    return records;
}

// The extraction HALVORIX_BENCH_EXTRACTION names (a register-wide one the user has, say
// 1.3 million transmitters), measured in place of the generated one; empty when unset.
inline wxString NamedExtraction()
{
    const char* named = std::getenv("HALVORIX_BENCH_EXTRACTION");
    return named ? wxString::FromUTF8(named) : wxString();
}

} // namespace BenchTransmitters
