// The device rows a register search keeps, until the extraction file is written: each
// row as read, with the keys its record holds in the detail tables. The record itself is
// built only as it is written, one at a time: held as whole Assignment records, half a
// million devices took over 400 MB of fresh memory, and each detail stage met a cache
// miss at every record. The rows are kept back to back in large blocks, so a device
// costs its row's bytes and one small entry rather than several heap blocks.
// One object belongs to one thread.
#pragma once

#include "assignments/RrlDetails.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <string_view>
#include <vector>

class FoundDevices {
public:
    // Keeps a copy of row, with the keys of the record read from it.
    void Add(std::string_view row, const RrlDetailKeys& keys);

    size_t Size() const { return m_devices.size(); }
    bool Empty() const { return m_devices.empty(); }
    // The device row at this index (index < Size()), as it was added.
    std::string_view Row(size_t index) const { return m_devices[index].row; }
    // The keys of the device at this index, for the detail stages to follow.
    RrlDetailKeys& Keys(size_t index) { return m_devices[index].keys; }

    // Removes every device and releases the memory.
    void Clear();

private:
    struct Device {
        std::string_view row;
        RrlDetailKeys keys;
    };

    // A deque, so half a million entries never move to grow.
    std::deque<Device> m_devices;
    std::vector<std::unique_ptr<char[]>> m_blocks;
    size_t m_blockUsed = 0;
    size_t m_blockSize = 0;
};
