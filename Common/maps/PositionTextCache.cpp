#include "maps/PositionTextCache.h"

#include <cmath>
#include <utility>

namespace {

// Equal numbers of the same sign: a writer may write 0 and -0 apart ("0.0", "-0.0"). A NaN
// never equals anything, so a run holding one is formatted every time.
bool Same(double a, double b)
{
    return a == b && std::signbit(a) == std::signbit(b);
}

} // namespace

const std::string* PositionTextCache::Find(const MapItems& items, size_t first, size_t end) const
{
    for (const Entry& entry : m_entries) {
        if (entry.positions.size() != end - first)
            continue;
        size_t i = first;
        for (; i < end; ++i) {
            const MapPoint& item = items[i];
            const std::array<double, 3>& position = entry.positions[i - first];
            if (!Same(item.longitude, position[0]) || !Same(item.latitude, position[1]) ||
                !Same(item.altitude, position[2]))
                break;
        }
        if (i == end)
            return &entry.text;
    }
    return nullptr;
}

const std::string& PositionTextCache::Keep(const MapItems& items, size_t first, size_t end, std::string text)
{
    Entry& entry = m_entries.size() < Capacity ? m_entries.emplace_back() : m_entries[m_next];
    m_next = (m_next + 1) % Capacity;
    entry.positions.clear();
    for (size_t i = first; i < end; ++i) {
        const MapPoint& item = items[i];
        entry.positions.push_back({item.longitude, item.latitude, item.altitude});
    }
    entry.text = std::move(text);
    return entry.text;
}
