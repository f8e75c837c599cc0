// The register rows a search stage found, keyed by the register key each carries: pairs
// (key, whole row as read) in insertion order. Several pairs may share a key; a lookup
// gives the row of the first pair with that key, as a scan of the list would. The first
// pair of each key is also held in a hash index, so a lookup costs the same for ten
// pairs as for the 164 000 rows of a whole licence table. The rows are kept back to back
// in large blocks, so a whole detail table costs a few allocations rather than one per
// row, and a set appended to another hands over its blocks rather than copying its rows.
// One object belongs to one thread at a time; a set no longer changed may be read from
// several threads at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class KeySet {
public:
    // indexed false: a set that only gathers pairs to be appended to another (a piece of
    // a table read on a thread of its own); it finds nothing until appended.
    explicit KeySet(bool indexed = true) : m_indexed(indexed) {}

    // Appends the pair (key, row). A key already held keeps its first row for lookups.
    void Add(int key, std::string_view row);
    // Appends the pairs of other, in their order, and empties other. The rows stay where
    // other holds them: their blocks become this set's.
    void Append(KeySet&& other);
    // The row of the first pair with this key; false when no pair has it.
    bool Find(int key, std::string_view& row) const;
    bool Contains(int key) const;
    // Starts loading what a lookup of key reads, without waiting for it: lookups of many
    // keys, each made after all their prefetches, overlap their memory waits.
    void Prefetch(int key) const;
    // Starts loading a row found, without waiting for it.
    static void PrefetchRow(std::string_view row);

    size_t Size() const { return m_pairs.size(); }
    bool Empty() const { return m_pairs.empty(); }
    // The pair at this insertion index (index < Size()).
    int KeyAt(size_t index) const { return m_pairs[index].key; }
    std::string_view RowAt(size_t index) const;

    // Room for this many pairs, so a whole table is indexed without growing.
    void Reserve(size_t pairs);
    // The bytes of the rows held.
    size_t RowBytes() const { return m_rowBytes; }

    // Removes every pair and releases the memory.
    void Clear();

private:
    struct Pair {
        int key;
        uint32_t length;
        const char* row; // never null, also for an empty row
    };

    // The first pair of a key, where a lookup finds it without touching the pair list
    // (lookups are spread over the whole set, so each touch is a cache miss).
    struct Slot {
        int key;
        uint32_t length;
        const char* row; // null: the slot is empty
    };

    // Slot of key in m_slots: where it is held, or the empty slot where it belongs.
    size_t SlotOf(int key) const;
    void Grow();
    // Indexes the pairs from first on (the slots hold room for all of them).
    void Index(size_t first);
    // Slots for the pairs held, at most half full, indexed again from the first pair.
    void Rehash(size_t slots);
    // Where row is kept from now on.
    const char* Keep(std::string_view row);

    // The blocks of rows, each filled before the next is taken; a row never moves.
    std::vector<std::unique_ptr<char[]>> m_blocks;
    char* m_next = nullptr;
    size_t m_room = 0;
    size_t m_blockSize = 0;
    size_t m_rowBytes = 0;
    std::vector<Pair> m_pairs;
    // Open addressing with linear probing, never more than half full.
    std::vector<Slot> m_slots;
    bool m_indexed = true;
};
