// The register rows a search stage found, keyed by the register key each carries: pairs
// (key, whole row as read) in insertion order. Several pairs may share a key; a lookup
// gives the row of the first pair with that key, as a scan of the list would. The first
// pair of each key is also held in a hash index, so a lookup costs the same for ten
// pairs as for the 164 000 rows of a whole licence table. The rows are kept back to back
// in large blocks, so a whole detail table costs a few allocations rather than one per
// row, and a set appended to another hands over its blocks rather than copying its rows.
//
// A table read in pieces on several threads keeps its rows where they are first copied:
// each thread copies the rows it finds into a block the stage's set lends it (KeepRow),
// the place the thread reads its pieces in keeping that block from piece to piece, and
// the pairs of each piece, their rows in place (AddKept), are appended to the set in
// file order. Only the last block of each place is left part unused, where a block of
// each piece was.
//
// Thread safety: one object belongs to one thread at a time, but KeepRow may be called
// from any thread at once, each with a RowBlock of its own; a set no longer changed may
// be read from several threads at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class KeySet {
public:
    // indexed false: a set that only gathers pairs to be appended to another (a piece of
    // a table read on a thread of its own); it finds nothing until appended.
    explicit KeySet(bool indexed = true) : m_indexed(indexed) {}
    KeySet(const KeySet&) = delete;
    KeySet& operator=(const KeySet&) = delete;

    // The block a thread copies the rows it keeps into; empty at first.
    struct RowBlock {
        char* next = nullptr;
        size_t room = 0;
        size_t size = 0; // of the block lent last
    };

    // Appends the pair (key, row). A key already held keeps its first row for lookups.
    void Add(int key, std::string_view row);
    // Copies row into block, which this set lends a new block when it is full; the copy
    // lives as long as this set's rows. For AddKept later.
    std::string_view KeepRow(std::string_view row, RowBlock& block);
    // Appends the pair (key, row) whose row KeepRow kept, without copying it: the row
    // belongs to the set that lent its block, which this set is appended to, or is.
    void AddKept(int key, std::string_view row);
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

    // Removes every pair and releases the memory (lent blocks included).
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
    // Appends a pair whose row is kept.
    void Push(int key, std::string_view row, const char* kept);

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
    // The blocks KeepRow lent, guarded by m_lentLock.
    std::mutex m_lentLock;
    std::vector<std::unique_ptr<char[]>> m_lent;
};
