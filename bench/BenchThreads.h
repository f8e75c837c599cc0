// The thread counts a benchmark of work shared among processors runs on, and what it
// reports of them: the speedup over one thread and how busy the processors were kept.
#pragma once

#include <benchmark/benchmark.h>

#if defined(__linux__)
#include <sys/resource.h>
#endif

namespace BenchThreads {

#if defined(__linux__)
// The processor time, seconds, getrusage tells for who (RUSAGE_SELF, RUSAGE_THREAD).
inline double UsageSeconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}
#endif

// The processor time the whole process has used so far, seconds; 0 where the system tells
// none.
inline double ProcessCpuSeconds()
{
#if defined(__linux__)
    return UsageSeconds(RUSAGE_SELF);
#else
    return 0.0;
#endif
}

// The processor time the calling thread has used so far, seconds; 0 where the system
// tells none.
inline double ThreadCpuSeconds()
{
#if defined(__linux__)
    return UsageSeconds(RUSAGE_THREAD);
#else
    return 0.0;
#endif
}

// The benchmark's argument "threads": one, then one per processor (0).
inline void OneAndAll(benchmark::internal::Benchmark* bench)
{
    bench->ArgName("threads")->Arg(1)->Arg(0);
}

// Reports, for a benchmark whose argument is its thread count and whose one-thread run is
// registered first, "speedup" (the one-thread run's wall time over this run's, from the
// second run on) and "busy" (the processors kept busy on average: process over wall
// time), from the seconds its iterations took in all. oneThreadSeconds: the benchmark's
// own, kept from its first run for the next.
inline void ReportSpeed(benchmark::State& state, double wallSeconds, double cpuSeconds, double& oneThreadSeconds)
{
    const double perRun = wallSeconds / static_cast<double>(state.iterations());
    if (state.range(0) == 1)
        oneThreadSeconds = perRun;
    if (oneThreadSeconds > 0.0)
        state.counters["speedup"] = oneThreadSeconds / perRun;
    state.counters["busy"] = wallSeconds > 0.0 ? cpuSeconds / wallSeconds : 0.0;
}

} // namespace BenchThreads
