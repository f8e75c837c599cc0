// The key set's hashed lookups must answer exactly as a scan of its pairs in insertion
// order: the first pair of a key wins, duplicates stay, and growth keeps it so. Prefetches
// change nothing, also on an empty set or an empty row.
#include "register/KeySet.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

// What a linear scan finds: the first pair with the key.
const std::string* ScanFirst(const std::vector<std::pair<int, std::string>>& pairs, int key)
{
    for (const auto& pair : pairs) {
        if (pair.first == key)
            return &pair.second;
    }
    return nullptr;
}

} // namespace

TEST(KeySet, LookupsMatchAScanInInsertionOrderThroughGrowth)
{
    // Consecutive keys, keys that share low bits, 0, negatives and extremes, each key
    // added again later with another row.
    std::vector<std::pair<int, std::string>> pairs;
    for (int i = 0; i < 5000; ++i) {
        const int key = (i % 3 == 0) ? i * 4096 : (i % 3 == 1 ? 1000000 + i : -i);
        pairs.emplace_back(key, "row " + std::to_string(i));
    }
    pairs.emplace_back(0, "zero again");
    pairs.emplace_back(INT_MAX, "highest");
    pairs.emplace_back(INT_MIN, "lowest");
    for (int i = 0; i < 5000; i += 7)
        pairs.emplace_back(pairs[static_cast<size_t>(i)].first, "later " + std::to_string(i));

    KeySet set;
    for (const auto& pair : pairs)
        set.Add(pair.first, pair.second);

    ASSERT_EQ(set.Size(), pairs.size());
    for (size_t i = 0; i < pairs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(set.KeyAt(i), pairs[i].first);
        EXPECT_EQ(set.RowAt(i), pairs[i].second);
        std::string_view found;
        set.Prefetch(pairs[i].first);
        ASSERT_TRUE(set.Find(pairs[i].first, found));
        KeySet::PrefetchRow(found);
        EXPECT_EQ(found, *ScanFirst(pairs, pairs[i].first));
    }
    for (const int absent : {1, 4095, 999999, -5000, 20000000}) {
        SCOPED_TRACE(absent);
        std::string_view found;
        EXPECT_FALSE(set.Find(absent, found));
        EXPECT_FALSE(set.Contains(absent));
    }

    set.Clear();
    EXPECT_TRUE(set.Empty());
    std::string_view found;
    set.Prefetch(0);
    EXPECT_FALSE(set.Find(0, found));
    set.Add(7, "");
    ASSERT_TRUE(set.Find(7, found));
    KeySet::PrefetchRow(found);
    EXPECT_EQ(found, "");
}
