#include "FreedMemoryProbe.h"

#include "base/ReleaseThread.h"

#include <cstring>
#include <fstream>
#include <string>

namespace TestSupport {

namespace {

constexpr size_t BlockBytes = 1000;

} // namespace

FreedMemoryProbe::FreedMemoryProbe(size_t bytes) : m_bytes(bytes)
{
    // Nothing to see where nothing is measured.
    if (!Measures())
        return;
    m_blocks.resize(bytes / BlockBytes);
    for (auto& block : m_blocks) {
        block.reset(new char[BlockBytes]);
        std::memset(block.get(), 1, BlockBytes);
    }
    // Allocated last and freed last: the heap's end stays in use, so the heap cannot give
    // the freed block back by shrinking.
    m_pin.reset(new char[BlockBytes]);
    std::memset(m_pin.get(), 1, BlockBytes);
}

bool FreedMemoryProbe::Measures()
{
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    return true;
#else
    return false;
#endif
}

long FreedMemoryProbe::ResidentKiB()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return 0;
}

void FreedMemoryProbe::Free()
{
    // What an earlier test handed to the release thread goes back to the system before the
    // resident size is noted, never as this block's.
    ReleaseThread::WaitUntilIdle();
    m_blocks.clear();
    m_blocks.shrink_to_fit();
    m_freedKiB = ResidentKiB();
}

testing::AssertionResult FreedMemoryProbe::Returned() const
{
    if (!Measures())
        return testing::AssertionSuccess();
    const long nowKiB = ResidentKiB();
    const long blockKiB = static_cast<long>(m_bytes / 1024);
    if (m_freedKiB - nowKiB > blockKiB * 3 / 4)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "of a freed block of " << blockKiB << " KiB, " << m_freedKiB - nowKiB
                                       << " KiB went back to the system (" << m_freedKiB
                                       << " KiB resident once it was freed, " << nowKiB << " KiB now)";
}

} // namespace TestSupport
