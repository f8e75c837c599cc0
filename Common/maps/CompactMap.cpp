#include "maps/CompactMap.h"

#include <algorithm>
#include <utility>

namespace {

// Own items per chunk: large enough that runs of own items are long, small enough that a
// map of a few points wastes little.
constexpr size_t ChunkItems = 1024;

} // namespace

const MapPoint& CompactMap::operator[](size_t index) const
{
    // Writers walk forward, sometimes looking one item back or ahead: the run found last,
    // or its neighbour, holds the item nearly always. Offsets are unsigned, so an index
    // before a run's start gives a large offset and fails the test too.
    const Run& last = m_runs[m_lastRun];
    if (index - last.start < last.count)
        return last.items[index - last.start];
    if (m_lastRun + 1 < m_runs.size()) {
        const Run& next = m_runs[m_lastRun + 1];
        if (index - next.start < next.count) {
            ++m_lastRun;
            return next.items[index - next.start];
        }
    }
    const auto after = std::upper_bound(m_runs.begin(), m_runs.end(), index,
                                        [](size_t i, const Run& run) { return i < run.start; });
    m_lastRun = static_cast<size_t>(after - m_runs.begin()) - 1;
    const Run& run = m_runs[m_lastRun];
    return run.items[index - run.start];
}

void CompactMap::AddRun(const std::vector<MapPoint>* block, const MapPoint* items, size_t count)
{
    if (count == 0)
        return;
    if (!m_runs.empty() && m_runs.back().block == block && m_runs.back().items + m_runs.back().count == items)
        m_runs.back().count += count;
    else
        m_runs.push_back(Run{block, items, count, m_size});
    m_size += count;
}

void CompactMap::AddPoint(MapPoint point)
{
    if (!m_chunk || m_chunk->size() == m_chunk->capacity()) {
        m_chunk = std::make_shared<std::vector<MapPoint>>();
        m_chunk->reserve(ChunkItems);
        m_blocks.push_back(m_chunk);
    }
    m_chunk->push_back(std::move(point));
    AddRun(m_chunk.get(), &m_chunk->back(), 1);
}

void CompactMap::AddBreak()
{
    if (!empty() && MapList::NeedsBreakAfter((*this)[m_size - 1]))
        AddPoint(m_break);
}

void CompactMap::AddShared(const Block& block, size_t first, size_t count)
{
    if (!block || first >= block->size() || count == 0)
        return;
    if (m_blocks.empty() || m_blocks.back() != block)
        m_blocks.push_back(block);
    AddRun(block.get(), block->data() + first, std::min(count, block->size() - first));
}

void CompactMap::Append(const CompactMap& other)
{
    if (&other == this) {
        const CompactMap copy(other);
        Append(copy);
        return;
    }
    if (!other.empty()) {
        AddBreak();
        m_blocks.insert(m_blocks.end(), other.m_blocks.begin(), other.m_blocks.end());
        for (const Run& run : other.m_runs)
            AddRun(run.block, run.items, run.count);
        // Points added from now on go to a chunk of this map's own, not to one of other's.
        m_chunk.reset();
    }
    AddBreak();
}

bool CompactMap::SaveData(const wxString& path, const wxString& header, const MapWriteProgress& progress) const
{
    return MapList::SaveItems(*this, path, header, progress);
}
