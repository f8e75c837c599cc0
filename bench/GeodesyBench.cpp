// The geodesy functions run once per register row (distance of every site from the search
// centre), per profile sample (a point along the path) and per grid point, so their cost
// per call sets the pace of the register search, the path profile and the grid PFD.
#include "geo/Geodesy.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

struct Site {
    double lat;
    double lon;
};

// Sites spread over the Australian mainland box, fixed by a simple generator so runs
// compare.
std::vector<Site> AustralianSites(size_t count)
{
    std::vector<Site> sites;
    sites.reserve(count);
    uint64_t state = 0x9E3779B97F4A7C15ull;
    auto next = [&state]() {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(state >> 11) / static_cast<double>(1ull << 53);
    };
    for (size_t i = 0; i < count; ++i)
        sites.push_back({-43.0 + 32.0 * next(), 113.0 + 41.0 * next()});
    return sites;
}

} // namespace

// A register search: distance and azimuths from one centre to sites across the continent.
static void BM_VincentyInverse(benchmark::State& state)
{
    const std::vector<Site> sites = AustralianSites(4096);
    size_t i = 0;
    double azimuth12 = 0.0;
    double azimuth21 = 0.0;
    double distKm = 0.0;
    for (auto _ : state) {
        const Site& site = sites[i++ & 4095];
        VincentyInverse(-33.8688, 151.2093, site.lat, site.lon, azimuth12, azimuth21, distKm);
        benchmark::DoNotOptimize(distKm);
        benchmark::DoNotOptimize(azimuth21);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_VincentyInverse);

// Both ends change every call (a nearest-point search over a contour map's vertices from
// many profile samples).
static void BM_VincentyInverseNewStart(benchmark::State& state)
{
    const std::vector<Site> sites = AustralianSites(4097);
    size_t i = 0;
    double azimuth12 = 0.0;
    double azimuth21 = 0.0;
    double distKm = 0.0;
    for (auto _ : state) {
        const Site& from = sites[i & 4095];
        const Site& to = sites[(i & 4095) + 1];
        VincentyInverse(from.lat, from.lon, to.lat, to.lon, azimuth12, azimuth21, distKm);
        benchmark::DoNotOptimize(distKm);
        benchmark::DoNotOptimize(azimuth21);
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_VincentyInverseNewStart);

// A path profile: successive samples along one azimuth, 30 m apart, over a 100 km path.
static void BM_VincentyDirect(benchmark::State& state)
{
    int sample = 0;
    double lat = 0.0;
    double lon = 0.0;
    double back = 0.0;
    for (auto _ : state) {
        VincentyDirect(-33.8688, 151.2093, 237.5, (sample % 3333) * 0.03, lat, lon, back);
        benchmark::DoNotOptimize(lat);
        benchmark::DoNotOptimize(lon);
        ++sample;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_VincentyDirect);

// The same samples as a profile places them: the destination alone, no back azimuth.
static void BM_VincentyDirectPosition(benchmark::State& state)
{
    int sample = 0;
    double lat = 0.0;
    double lon = 0.0;
    for (auto _ : state) {
        VincentyDirect(-33.8688, 151.2093, 237.5, (sample % 3333) * 0.03, lat, lon);
        benchmark::DoNotOptimize(lat);
        benchmark::DoNotOptimize(lon);
        ++sample;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_VincentyDirectPosition);

// A circle or a sampled line from many starts: the start and azimuth change every call.
static void BM_VincentyDirectNewStart(benchmark::State& state)
{
    const std::vector<Site> sites = AustralianSites(4096);
    size_t i = 0;
    double lat = 0.0;
    double lon = 0.0;
    double back = 0.0;
    for (auto _ : state) {
        const Site& site = sites[i & 4095];
        VincentyDirect(site.lat, site.lon, static_cast<double>(i % 361), 25.0, lat, lon, back);
        benchmark::DoNotOptimize(lat);
        benchmark::DoNotOptimize(lon);
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_VincentyDirectNewStart);

static void BM_SphericalDistance(benchmark::State& state)
{
    const std::vector<Site> sites = AustralianSites(4096);
    size_t i = 0;
    double bearing12 = 0.0;
    double bearing21 = 0.0;
    double distKm = 0.0;
    for (auto _ : state) {
        const Site& site = sites[i++ & 4095];
        SphericalDistance(bearing12, bearing21, distKm, -33.8688, 151.2093, site.lat, site.lon);
        benchmark::DoNotOptimize(distKm);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SphericalDistance);

// The old register format: every row is shifted from AGD66.
static void BM_DatumShiftToWGS84(benchmark::State& state)
{
    const std::vector<Site> sites = AustralianSites(4096);
    size_t i = 0;
    double lat = 0.0;
    double lon = 0.0;
    for (auto _ : state) {
        const Site& site = sites[i++ & 4095];
        DatumShiftToWGS84(site.lat, site.lon, lat, lon, GridDatum::AGD66);
        benchmark::DoNotOptimize(lat);
        benchmark::DoNotOptimize(lon);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DatumShiftToWGS84);
