#include "register/FoundDevices.h"

#include <algorithm>
#include <cstring>

namespace {

// Large enough that a block's allocation is rare, small enough that little of the last
// one is left unused.
const size_t BlockBytes = 4 << 20;

} // namespace

void FoundDevices::Add(std::string_view row, const RrlDetailKeys& keys)
{
    if (m_blocks.empty() || m_blockSize - m_blockUsed < row.size()) {
        // A row longer than a block gets a block of its own size. Left uninitialised:
        // pages of the block are only touched as rows fill them.
        m_blockSize = std::max(BlockBytes, row.size());
        m_blocks.push_back(std::unique_ptr<char[]>(new char[m_blockSize]));
        m_blockUsed = 0;
    }
    char* copy = m_blocks.back().get() + m_blockUsed;
    if (!row.empty())
        std::memcpy(copy, row.data(), row.size());
    m_blockUsed += row.size();
    m_devices.push_back(Device{std::string_view(copy, row.size()), keys});
}

void FoundDevices::Clear()
{
    std::deque<Device>().swap(m_devices);
    std::vector<std::unique_ptr<char[]>>().swap(m_blocks);
    m_blockUsed = 0;
    m_blockSize = 0;
}
