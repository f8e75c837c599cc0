#include "FailingAllocations.h"

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <cstdlib>
#include <limits>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <thread>

namespace {

std::atomic<bool> g_failing{false};
// The thread that made the object, and whether only its allocations count (else only
// those of the others).
std::atomic<std::thread::id> g_maker{};
std::atomic<bool> g_makerCounted{false};
std::atomic<int> g_refused{0};
// Allocations of the threads counted so far, and which of them are refused: from
// g_firstRefused on, below g_endRefused.
std::atomic<long> g_counted{0};
std::atomic<long> g_firstRefused{0};
std::atomic<long> g_endRefused{0};
// The size from which allocations count.
std::atomic<std::size_t> g_fromBytes{0};

void* Allocate(std::size_t size)
{
    if (g_failing.load(std::memory_order_acquire) && size >= g_fromBytes.load()
        && (std::this_thread::get_id() == g_maker.load()) == g_makerCounted.load()) {
        const long index = g_counted.fetch_add(1);
        if (index >= g_firstRefused.load() && index < g_endRefused.load()) {
            g_refused.fetch_add(1);
            throw std::bad_alloc();
        }
    }
    if (size == 0)
        size = 1;
    for (;;) {
        if (void* block = std::malloc(size))
            return block;
        const std::new_handler handler = std::get_new_handler();
        if (!handler)
            throw std::bad_alloc();
        handler();
    }
}

} // namespace

// The replaceable allocation functions; the forms not replaced here (nothrow, aligned)
// call these or use the same malloc and free.
void* operator new(std::size_t size)
{
    return Allocate(size);
}

void* operator new[](std::size_t size)
{
    return Allocate(size);
}

void operator delete(void* block) noexcept
{
    std::free(block);
}

void operator delete[](void* block) noexcept
{
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}

void operator delete[](void* block, std::size_t) noexcept
{
    std::free(block);
}

namespace TestSupport {

FailingAllocations::FailingAllocations() : FailingAllocations(0, std::numeric_limits<int>::max())
{
}

FailingAllocations::FailingAllocations(int spared, int refused, Counted counted, std::size_t fromBytes)
{
    g_refused = 0;
    g_fromBytes = fromBytes;
    g_counted = 0;
    g_firstRefused = spared;
    g_endRefused = static_cast<long>(spared) + refused;
    g_maker = std::this_thread::get_id();
    g_makerCounted = counted == Counted::ThisThread;
    g_failing.store(true, std::memory_order_release);
}

FailingAllocations::~FailingAllocations()
{
    g_failing.store(false, std::memory_order_release);
}

int FailingAllocations::Refused() const
{
    return g_refused.load();
}

long FailingAllocations::Allocations() const
{
    return g_counted.load();
}

long FailingAllocations::CountIn(const Job& job, Counted counted, std::size_t fromBytes)
{
    std::optional<FailingAllocations> counting;
    job([&] { counting.emplace(INT_MAX, 0, counted, fromBytes); });
    return counting ? counting->Allocations() : 0;
}

std::vector<long> FailingAllocations::Spread(long allocations, int points)
{
    // Rounded to the nearest, halves up: of 3 points the middle one is allocations / 2.
    std::set<long> spread;
    const long steps = points - 1;
    for (long point = 0; point < points; ++point)
        spread.insert((2 * point * (allocations - 1) + steps) / (2 * steps));
    return std::vector<long>(spread.begin(), spread.end());
}

void FailingAllocations::RefuseInTurn(const Job& job, long allocations, Counted counted, std::size_t fromBytes,
                                      const std::function<void(long spared)>& check, int points)
{
    for (const long spared : Spread(allocations, points)) {
        SCOPED_TRACE("allocation " + std::to_string(spared + 1) + " of " + std::to_string(allocations));
        int refused = 0;
        {
            std::optional<FailingAllocations> failing;
            job([&] { failing.emplace(static_cast<int>(spared), 1, counted, fromBytes); });
            if (failing)
                refused = failing->Refused();
        }
        EXPECT_EQ(refused, 1);
        check(spared);
    }
}

} // namespace TestSupport
