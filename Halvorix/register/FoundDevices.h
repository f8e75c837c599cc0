// The device rows a register search keeps, until the extraction file is written: each
// row as read, with the keys its record holds in the detail tables. The record itself is
// built only as it is written, one at a time: held as whole Assignment records, half a
// million devices took over 400 MB of fresh memory, and each detail stage met a cache
// miss at every record. The rows are kept back to back in large blocks, so a device
// costs its row's bytes and one small entry rather than several heap blocks.
//
// A device table read in pieces on several threads keeps its rows where they are first
// copied: each thread copies the rows it keeps into a block the set lends it (KeepRow),
// and the devices are added in file order afterwards, their rows in place (AddKept).
//
// Thread safety: one thread adds devices and clears the set; KeepRow may be called from
// any thread at once, each with a RowBlock of its own; Keys of different devices may be
// changed from several threads at once while nothing is added.
#pragma once

#include "assignments/RrlDetails.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

class FoundDevices {
public:
    // The block a thread copies the rows it keeps into; empty at first.
    struct RowBlock {
        char* next = nullptr;
        size_t room = 0;
    };

    // Keeps a copy of row, with the keys of the record read from it.
    void Add(std::string_view row, const RrlDetailKeys& keys);
    // Copies row into block, which takes a new block of this set's when it is full; the
    // copy lives as long as the set's other rows. For AddKept later.
    std::string_view KeepRow(std::string_view row, RowBlock& block);
    // Keeps a device whose row was copied by KeepRow, without copying it again.
    void AddKept(std::string_view row, const RrlDetailKeys& keys);

    size_t Size() const { return m_count; }
    bool Empty() const { return m_count == 0; }
    // The device row at this index (index < Size()), as it was added.
    std::string_view Row(size_t index) const
    {
        const Device& device = m_chunks[index >> ChunkShift][index & (ChunkDevices - 1)];
        return std::string_view(device.row, device.length);
    }
    // The keys of the device at this index, for the detail stages to follow.
    RrlDetailKeys& Keys(size_t index) { return m_chunks[index >> ChunkShift][index & (ChunkDevices - 1)].keys; }

    // Removes every device and releases the memory (lent blocks included).
    void Clear();

private:
    // 40 bytes: a whole register keeps some two million.
    struct Device {
        const char* row;
        uint32_t length;
        RrlDetailKeys keys;
    };

    void Push(const Device& device);

    // The devices in chunks of ChunkDevices, so two million entries never move to grow.
    static constexpr size_t ChunkShift = 14;
    static constexpr size_t ChunkDevices = size_t(1) << ChunkShift;
    std::vector<std::unique_ptr<Device[]>> m_chunks;
    size_t m_count = 0;
    // The blocks Add fills, the last one being filled.
    std::vector<std::unique_ptr<char[]>> m_blocks;
    size_t m_blockUsed = 0;
    size_t m_blockSize = 0;
    // The blocks KeepRow lent, guarded by m_lentLock.
    std::mutex m_lentLock;
    std::vector<std::unique_ptr<char[]>> m_lent;
};
