#include "register/KeySet.h"

#include <algorithm>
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

const size_t EmptySlot = std::numeric_limits<size_t>::max();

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

} // namespace

void KeySet::Add(int key, std::string_view row)
{
    if (m_pairs.size() >= std::numeric_limits<uint32_t>::max() - 1 || row.size() > std::numeric_limits<uint32_t>::max())
        throw std::length_error("KeySet: too many or too long rows");
    if (m_indexed && (m_pairs.size() + 1) * 2 > m_slots.size())
        Grow();
    const Pair pair{key, static_cast<uint32_t>(row.size()), m_rows.size()};
    m_pairs.push_back(pair);
    m_rows.append(row.data(), row.size());
    if (m_indexed)
        Index(m_pairs.size() - 1);
}

void KeySet::Append(KeySet&& other)
{
    if (m_pairs.size() + other.m_pairs.size() >= std::numeric_limits<uint32_t>::max() - 1)
        throw std::length_error("KeySet: too many rows");
    if (m_pairs.empty() && m_rows.capacity() < other.m_rows.size()) {
        std::swap(m_rows, other.m_rows);
        std::swap(m_pairs, other.m_pairs);
        if (m_indexed)
            Rehash(m_slots.size());
    } else if (!other.m_pairs.empty()) {
        const size_t first = m_pairs.size();
        const size_t base = m_rows.size();
        m_rows.append(other.m_rows);
        for (const Pair& pair : other.m_pairs)
            m_pairs.push_back(Pair{pair.key, pair.length, base + pair.offset});
        if (m_indexed) {
            if ((m_pairs.size() + 1) * 2 > m_slots.size())
                Rehash(m_slots.size());
            else
                Index(first);
        }
    }
    other.m_rows.clear();
    other.m_pairs.clear();
    other.m_slots.clear();
}

void KeySet::Reserve(size_t rowBytes, size_t pairs)
{
    m_rows.reserve(rowBytes);
    m_pairs.reserve(pairs);
    if (m_indexed && (pairs + 1) * 2 > m_slots.size())
        Rehash((pairs + 1) * 2);
}

bool KeySet::Find(int key, std::string_view& row) const
{
    if (m_slots.empty())
        return false;
    const Slot& slot = m_slots[SlotOf(key)];
    if (slot.offset == EmptySlot)
        return false;
    row = std::string_view(m_rows.data() + slot.offset, slot.length);
    return true;
}

bool KeySet::Contains(int key) const
{
    return !m_slots.empty() && m_slots[SlotOf(key)].offset != EmptySlot;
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
    return std::string_view(m_rows.data() + pair.offset, pair.length);
}

void KeySet::Clear()
{
    std::string().swap(m_rows);
    std::vector<Pair>().swap(m_pairs);
    std::vector<Slot>().swap(m_slots);
}

size_t KeySet::SlotOf(int key) const
{
    const size_t mask = m_slots.size() - 1;
    for (size_t slot = HashSlot(key, mask);; slot = (slot + 1) & mask) {
        const Slot& entry = m_slots[slot];
        if (entry.offset == EmptySlot || entry.key == key)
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
    m_slots.assign(size, Slot{0, 0, EmptySlot});
    Index(0);
}

void KeySet::Index(size_t first)
{
    // Pairs in insertion order, so each key's slot takes its first pair.
    for (size_t i = first; i < m_pairs.size(); ++i) {
        const Pair& pair = m_pairs[i];
        Slot& slot = m_slots[SlotOf(pair.key)];
        if (slot.offset == EmptySlot)
            slot = Slot{pair.key, pair.length, pair.offset};
    }
}
