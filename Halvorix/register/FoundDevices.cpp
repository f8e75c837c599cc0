#include "register/FoundDevices.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace {

// The blocks grow from the first size to the largest: a few devices take little memory,
// a whole register few blocks, and little of the last one is left unused.
const size_t FirstBlockBytes = 256 << 10;
const size_t BlockBytes = 4 << 20;
const size_t LentBlockBytes = 1 << 20;

} // namespace

void FoundDevices::Add(std::string_view row, const RrlDetailKeys& keys)
{
    if (row.size() > std::numeric_limits<uint32_t>::max())
        throw std::length_error("FoundDevices: row too long");
    if (m_blocks.empty() || m_blockSize - m_blockUsed < row.size()) {
        // A row longer than a block gets a block of its own size. Left uninitialised:
        // pages of the block are only touched as rows fill them.
        m_blockSize = std::max(m_blocks.empty() ? FirstBlockBytes : std::min(m_blockSize * 2, BlockBytes), row.size());
        m_blocks.push_back(std::unique_ptr<char[]>(new char[m_blockSize]));
        m_blockUsed = 0;
    }
    char* copy = m_blocks.back().get() + m_blockUsed;
    if (!row.empty())
        std::memcpy(copy, row.data(), row.size());
    m_blockUsed += row.size();
    Push(Device{copy, static_cast<uint32_t>(row.size()), keys});
}

void FoundDevices::Push(const Device& device)
{
    if ((m_count & (ChunkDevices - 1)) == 0 && (m_count >> ChunkShift) == m_chunks.size())
        // Left uninitialised, as the blocks of rows are.
        m_chunks.push_back(std::unique_ptr<Device[]>(new Device[ChunkDevices]));
    m_chunks[m_count >> ChunkShift][m_count & (ChunkDevices - 1)] = device;
    ++m_count;
}

std::string_view FoundDevices::KeepRow(std::string_view row, RowBlock& block)
{
    if (row.size() > std::numeric_limits<uint32_t>::max())
        throw std::length_error("FoundDevices: row too long");
    if (block.room < row.size()) {
        // Small enough that the part of each thread's last block left unused is little.
        const size_t size = std::max(LentBlockBytes, row.size());
        std::unique_ptr<char[]> lent(new char[size]);
        char* const start = lent.get();
        {
            const std::lock_guard<std::mutex> hold(m_lentLock);
            m_lent.push_back(std::move(lent));
        }
        // Only once it is the set's: a block lent is never one already freed.
        block.next = start;
        block.room = size;
    }
    char* const copy = block.next;
    if (!row.empty())
        std::memcpy(copy, row.data(), row.size());
    block.next += row.size();
    block.room -= row.size();
    return std::string_view(copy, row.size());
}

void FoundDevices::AddKept(std::string_view row, const RrlDetailKeys& keys)
{
    Push(Device{row.data(), static_cast<uint32_t>(row.size()), keys});
}

void FoundDevices::Clear()
{
    {
        const std::lock_guard<std::mutex> hold(m_lentLock);
        std::vector<std::unique_ptr<char[]>>().swap(m_lent);
    }
    std::vector<std::unique_ptr<Device[]>>().swap(m_chunks);
    m_count = 0;
    std::vector<std::unique_ptr<char[]>>().swap(m_blocks);
    m_blockUsed = 0;
    m_blockSize = 0;
}
