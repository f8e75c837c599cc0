// The process's memory as the benchmarks report it: the peak resident size since the last
// reset, and the freed memory handed back to the system so that a stage starts as in a
// program just started.
#pragma once

#include "base/Platform.h"

#include <fstream>
#include <string>
#if defined(__unix__)
#include <sys/resource.h>
#endif

namespace BenchMemory {

// A "Vm...: <n> kB" line of this process's status, KiB; 0 where there is none (Linux
// only).
inline double StatusKiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    const std::string lead = std::string(field) + ":";
    for (std::string line; std::getline(status, line);) {
        if (line.compare(0, lead.size(), lead) == 0)
            return std::stod(line.substr(lead.size()));
    }
    return 0.0;
}

// Hands the memory freed so far back to the system, as the program does when a job ends.
inline void ReturnFreedMemory()
{
    Platform::ReturnFreedMemory();
}

// Sets the peak resident size back to the present one (Linux, through clear_refs), so
// that PeakMemoryMB then holds the peak of what runs next.
inline void ResetPeakMemory()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The peak resident memory since the last reset, MB; where the system keeps no resettable
// peak, the process's whole peak (0 where it tells neither).
inline double PeakMemoryMB()
{
    const double peakKiB = StatusKiB("VmHWM");
    if (peakKiB > 0)
        return peakKiB / 1024.0;
#if defined(__unix__)
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
#else
    return 0;
#endif
}

} // namespace BenchMemory
