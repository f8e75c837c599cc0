// The texts a map writer made of the last few runs of items, kept by the runs' positions: a
// run whose every latitude, longitude and altitude equals those of a kept run (the sign of
// a zero included) gets that run's text again without formatting it again. A map of an
// extraction draws the same circle around Australia once per assignment without a
// position, thousands of times.
// The caller keeps only texts that depend on nothing but these numbers.
// One object belongs to one writer (one thread).
#pragma once

#include "maps/MapItems.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

class PositionTextCache {
public:
    // The text kept for items first to end (not included), or nullptr.
    const std::string* Find(const MapItems& items, size_t first, size_t end) const;
    // Keeps text for items first to end (not included) in place of the oldest kept.
    const std::string& Keep(const MapItems& items, size_t first, size_t end, std::string text);

private:
    static constexpr size_t Capacity = 4;
    struct Entry {
        std::vector<std::array<double, 3>> positions; // longitude, latitude, altitude
        std::string text;
    };

    std::vector<Entry> m_entries;
    size_t m_next = 0; // the entry Keep replaces once all are in use
};
