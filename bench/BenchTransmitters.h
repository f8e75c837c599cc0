// Generated transmitter records for the PFD benchmarks: a deterministic scatter, so every
// run places the same sites, and the two antennas a generated assignment has.
#pragma once

#include "assignments/Assignment.h"

#include <cstdint>
#include <string>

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

} // namespace BenchTransmitters
