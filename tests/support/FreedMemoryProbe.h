// A large block of the heap freed where the heap cannot shrink by itself, to see whether
// the program hands the memory it has freed back to the system (Platform::ReturnFreedMemory):
// many small allocations and one more after them that the probe keeps, so that once the
// many are freed their pages stay with the process, as the rows of a large job's data did,
// until something gives them back.
//
//   TestSupport::FreedMemoryProbe freed; // the block, in use
//   freed.Free();                        // freed, still resident
//   RunTheJob();
//   EXPECT_TRUE(freed.Returned());       // most of it back with the system
//
// It reads the process's resident size, with glibc's allocator only and outside the
// sanitizers, whose allocators are their own: elsewhere Measures() is false and Returned()
// always holds.
// Thread safety: one thread makes, frees and asks it; measure with no other thread of the
// test allocating.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace TestSupport {

class FreedMemoryProbe {
public:
    // A block of about bytes, in allocations of 1000 bytes, each written so that its pages
    // are resident; nothing where Measures() is false.
    explicit FreedMemoryProbe(size_t bytes = 128u << 20);
    FreedMemoryProbe(const FreedMemoryProbe&) = delete;
    FreedMemoryProbe& operator=(const FreedMemoryProbe&) = delete;

    // Whether this build can see memory go back to the system.
    static bool Measures();
    // The process's resident size, KiB; 0 where it cannot be read.
    static long ResidentKiB();

    // Waits until the release thread has given back what it was handed (ReleaseThread::
    // WaitUntilIdle), then frees the block (not the allocation after it) and notes the
    // resident size.
    void Free();
    // Whether the resident size has fallen by at least three quarters of the block since
    // Free (the allocator keeps some pages for its own bookkeeping); the sizes when not.
    testing::AssertionResult Returned() const;

private:
    size_t m_bytes;
    std::vector<std::unique_ptr<char[]>> m_blocks;
    std::unique_ptr<char[]> m_pin;
    long m_freedKiB = 0;
};

} // namespace TestSupport
