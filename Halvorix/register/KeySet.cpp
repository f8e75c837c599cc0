#include "register/KeySet.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

#if defined(_MSC_VER) && (defined(_M_X64) || defined(_M_IX86))
#include <xmmintrin.h>
#endif

namespace {

// Fibonacci hashing: register keys are often consecutive, and the multiply spreads them
// over the high bits, which the slot index takes.
size_t HashSlot(int key, size_t mask)
{
    const uint64_t mixed = static_cast<uint64_t>(static_cast<uint32_t>(key)) * 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(mixed >> 32) & mask;
}

// The blocks grow from the first size to the largest: a small set takes little memory,
// and a whole table few blocks. Those lent stop growing sooner: each place of a read in
// pieces (a dozen or so) keeps its last one part unused.
const size_t FirstBlockBytes = 16 << 10;
const size_t BlockBytes = 1 << 20;
const size_t LentBlockBytes = 64 << 10;

// Where an empty row points, so that an occupied slot never holds null.
const char EmptyRow[1] = {0};

// A hint only: unlike a read, a prefetch never holds up the instructions after it while
// the memory answers, so many can be in flight at once.
void PrefetchAddress(const void* address)
{
#if defined(__GNUC__)
    __builtin_prefetch(address);
#elif defined(_MSC_VER) && (defined(_M_X64) || defined(_M_IX86))
    _mm_prefetch(static_cast<const char*>(address), _MM_HINT_T0);
#else
    static_cast<void>(address);
#endif
}

size_t NextBlockBytes(size_t last, size_t largest, size_t rowBytes)
{
    // A row longer than a block gets a block of its own size.
    return std::max(last == 0 ? FirstBlockBytes : std::min(last * 2, largest), rowBytes);
}

} // namespace

void KeySet::Add(int key, std::string_view row)
{
    Push(key, row, nullptr);
}

void KeySet::AddKept(int key, std::string_view row)
{
    Push(key, row, row.empty() ? EmptyRow : row.data());
}

void KeySet::Push(int key, std::string_view row, const char* kept)
{
    if (m_pairs.size() >= std::numeric_limits<uint32_t>::max() - 1 || row.size() > std::numeric_limits<uint32_t>::max())
        throw std::length_error("KeySet: too many or too long rows");
    if (m_indexed && (m_pairs.size() + 1) * 2 > m_slots.size())
        Grow();
    if (!kept)
        kept = Keep(row);
    else
        m_rowBytes += row.size();
    m_pairs.push_back(Pair{key, static_cast<uint32_t>(row.size()), kept});
    if (m_indexed)
        Index(m_pairs.size() - 1);
}

std::string_view KeySet::KeepRow(std::string_view row, RowBlock& block)
{
    if (row.empty())
        return std::string_view(EmptyRow, 0);
    if (block.room < row.size()) {
        // Left uninitialised: pages of the block are only touched as rows fill them.
        const size_t size = NextBlockBytes(block.size, LentBlockBytes, row.size());
        std::unique_ptr<char[]> lent(new char[size]);
        char* const start = lent.get();
        {
            const std::lock_guard<std::mutex> hold(m_lentLock);
            m_lent.push_back(std::move(lent));
        }
        // Only once it is the set's: a block lent is never one already freed.
        block = RowBlock{start, size, size};
    }
    char* const copy = block.next;
    std::memcpy(copy, row.data(), row.size());
    block.next += row.size();
    block.room -= row.size();
    return std::string_view(copy, row.size());
}

void KeySet::Append(KeySet&& other)
{
    if (m_pairs.size() + other.m_pairs.size() >= std::numeric_limits<uint32_t>::max() - 1)
        throw std::length_error("KeySet: too many rows");
    // The block this set is filling stays its own to fill; other's are only read.
    m_blocks.reserve(m_blocks.size() + other.m_blocks.size());
    for (std::unique_ptr<char[]>& block : other.m_blocks)
        m_blocks.push_back(std::move(block));
    {
        const std::lock_guard<std::mutex> hold(other.m_lentLock);
        for (std::unique_ptr<char[]>& block : other.m_lent)
            m_blocks.push_back(std::move(block));
        other.m_lent.clear();
    }
    m_rowBytes += other.m_rowBytes;
    const size_t first = m_pairs.size();
    if (m_pairs.empty() && m_pairs.capacity() < other.m_pairs.size())
        std::swap(m_pairs, other.m_pairs);
    else
        m_pairs.insert(m_pairs.end(), other.m_pairs.begin(), other.m_pairs.end());
    if (m_indexed && m_pairs.size() > first) {
        if ((m_pairs.size() + 1) * 2 > m_slots.size())
            Rehash(m_slots.size());
        else
            Index(first);
    }
    other.m_blocks.clear();
    other.m_next = nullptr;
    other.m_room = 0;
    other.m_blockSize = 0;
    other.m_rowBytes = 0;
    other.m_pairs.clear();
    other.m_slots.clear();
}

void KeySet::Reserve(size_t pairs)
{
    m_pairs.reserve(pairs);
    if (m_indexed && (pairs + 1) * 2 > m_slots.size())
        Rehash((pairs + 1) * 2);
}

bool KeySet::Find(int key, std::string_view& row) const
{
    if (m_slots.empty())
        return false;
    const Slot& slot = m_slots[SlotOf(key)];
    if (!slot.row)
        return false;
    row = std::string_view(slot.row, slot.length);
    return true;
}

bool KeySet::Contains(int key) const
{
    return !m_slots.empty() && m_slots[SlotOf(key)].row;
}

void KeySet::Prefetch(int key) const
{
    if (!m_slots.empty())
        PrefetchAddress(&m_slots[HashSlot(key, m_slots.size() - 1)]);
}

void KeySet::PrefetchRow(std::string_view row)
{
    if (row.empty())
        return;
    // A row may straddle two cache lines.
    PrefetchAddress(row.data());
    PrefetchAddress(row.data() + row.size() - 1);
}

std::string_view KeySet::RowAt(size_t index) const
{
    const Pair& pair = m_pairs[index];
    return std::string_view(pair.row, pair.length);
}

void KeySet::Clear()
{
    {
        const std::lock_guard<std::mutex> hold(m_lentLock);
        std::vector<std::unique_ptr<char[]>>().swap(m_lent);
    }
    std::vector<std::unique_ptr<char[]>>().swap(m_blocks);
    m_next = nullptr;
    m_room = 0;
    m_blockSize = 0;
    m_rowBytes = 0;
    std::vector<Pair>().swap(m_pairs);
    std::vector<Slot>().swap(m_slots);
}

size_t KeySet::SlotOf(int key) const
{
    const size_t mask = m_slots.size() - 1;
    for (size_t slot = HashSlot(key, mask);; slot = (slot + 1) & mask) {
        const Slot& entry = m_slots[slot];
        if (!entry.row || entry.key == key)
            return slot;
    }
}

void KeySet::Grow()
{
    Rehash(m_slots.empty() ? 16 : m_slots.size() * 2);
}

void KeySet::Rehash(size_t slots)
{
    // A power of two, the slot index being the hash's bits under a mask.
    size_t size = 16;
    while (size < slots || (m_pairs.size() + 1) * 2 > size)
        size *= 2;
    m_slots.assign(size, Slot{0, 0, nullptr});
    Index(0);
}

void KeySet::Index(size_t first)
{
    // Pairs in insertion order, so each key's slot takes its first pair.
    for (size_t i = first; i < m_pairs.size(); ++i) {
        const Pair& pair = m_pairs[i];
        Slot& slot = m_slots[SlotOf(pair.key)];
        if (!slot.row)
            slot = Slot{pair.key, pair.length, pair.row};
    }
}

const char* KeySet::Keep(std::string_view row)
{
    if (row.empty())
        return EmptyRow;
    if (m_room < row.size()) {
        // Left uninitialised: pages of the block are only touched as rows fill them.
        m_blockSize = NextBlockBytes(m_blockSize, BlockBytes, row.size());
        m_blocks.push_back(std::unique_ptr<char[]>(new char[m_blockSize]));
        m_next = m_blocks.back().get();
        m_room = m_blockSize;
    }
    char* const copy = m_next;
    std::memcpy(copy, row.data(), row.size());
    m_next += row.size();
    m_room -= row.size();
    m_rowBytes += row.size();
    return copy;
}
