// A map held as runs of items, where a run may be part of a block shared by many runs: the
// circle drawn around Australia for each of thousands of assignments without a position is
// computed once and held once, and only the items that differ (the labelled ones) are held
// per assignment. It reads as the MapList of the same items would (MapItems) and is saved
// by MapList's writers with the same bytes.
//
// Items are looked up by run; a walk in order (as the writers make) finds each run at once.
// Thread safety: one thread at a time, also for reading (the lookup remembers the last run
// found).
#pragma once

#include "maps/MapItems.h"
#include "maps/MapList.h"
#include "maps/MapPoint.h"

#include <wx/string.h>

#include <cstddef>
#include <memory>
#include <vector>

class CompactMap : public MapItems {
public:
    // Items that runs of one or several maps share; never changed once shared.
    using Block = std::shared_ptr<const std::vector<MapPoint>>;

    size_t size() const override { return m_size; }
    bool empty() const { return m_size == 0; }
    const MapPoint& operator[](size_t index) const override;

    // Appends point (moved in when the caller no longer needs it).
    void AddPoint(MapPoint point);
    // Appends a segment break unless the map is empty or already ends with one, as
    // MapList::AddBreak does.
    void AddBreak();
    // Appends the count items of block from first on (within the block), shared, not
    // copied.
    void AddShared(const Block& block, size_t first, size_t count);
    // Appends other's items between segment breaks (only the closing break when other is
    // empty), as MapList::Append does. The items are shared with other, not copied.
    void Append(const CompactMap& other);

    // Writes the map as MapList::SaveData writes a list of the same items (format by the
    // path's extension); progress as MapList::SaveItems.
    bool SaveData(const wxString& path, const wxString& header,
                  const MapWriteProgress& progress = MapWriteProgress()) const;

private:
    // Consecutive items of one block.
    struct Run {
        const std::vector<MapPoint>* block;
        const MapPoint* items;
        size_t count;
        size_t start; // index of the run's first item in the map
    };

    void AddRun(const std::vector<MapPoint>* block, const MapPoint* items, size_t count);

    std::vector<Run> m_runs;
    // Every block a run points into: the shared ones and the map's own chunks.
    std::vector<Block> m_blocks;
    // The own chunk new points go to; its capacity is reserved, so its items never move.
    std::shared_ptr<std::vector<MapPoint>> m_chunk;
    size_t m_size = 0;
    mutable size_t m_lastRun = 0;
    // The break AddBreak appends, copied: its colour is shared, not made again each time.
    MapPoint m_break = MapList::SegmentBreak();
};
