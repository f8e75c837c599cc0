// The key set's hashed lookups must answer exactly as a scan of its pairs in insertion
// order: the first pair of a key wins, duplicates stay, and growth keeps it so, also for
// pieces appended in order, their rows copied by their threads into blocks the set lent.
// Prefetches change nothing, also on an empty set or an empty row.
#include "register/KeySet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <deque>
#include <string>
#include <thread>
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

// Consecutive keys, keys that share low bits, 0, negatives and extremes, each key added
// again later with another row; rows empty and rows of megabytes.
std::vector<std::pair<int, std::string>> AwkwardPairs()
{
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
    // Rows longer than a block of rows, and empty ones, between short ones.
    pairs.emplace_back(42, std::string(3 << 20, 'L'));
    pairs.emplace_back(43, "");
    pairs.emplace_back(44, std::string(700 << 10, 'M'));
    pairs.emplace_back(45, "after the long rows");
    return pairs;
}

// Every pair in order, and every lookup (prefetched first) as the scan finds it.
void ExpectScanOrder(const KeySet& set, const std::vector<std::pair<int, std::string>>& pairs)
{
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
}

} // namespace

TEST(KeySet, LookupsMatchAScanInInsertionOrderThroughGrowth)
{
    const std::vector<std::pair<int, std::string>> pairs = AwkwardPairs();
    KeySet set;
    for (const auto& pair : pairs)
        set.Add(pair.first, pair.second);

    ExpectScanOrder(set, pairs);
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

// A table read in pieces, each gathered unindexed and appended in order, answers as the
// table added row by row: whatever the pieces, and whether room was reserved (for any
// number of pairs) or not.
TEST(KeySet, PiecesAppendedInOrderAnswerAsRowsAddedOneByOne)
{
    const std::vector<std::pair<int, std::string>> pairs = AwkwardPairs();
    for (const size_t piece : {size_t(1), size_t(7), size_t(1000), pairs.size()}) {
        for (const size_t reserved : {size_t(0), size_t(3), size_t(777), pairs.size() * 2}) {
            SCOPED_TRACE(testing::Message() << "pieces of " << piece << ", room for " << reserved);
            KeySet set;
            if (reserved > 0)
                set.Reserve(reserved);
            KeySet gathered(false);
            for (size_t first = 0; first < pairs.size(); first += piece) {
                for (size_t i = first; i < std::min(pairs.size(), first + piece); ++i)
                    gathered.Add(pairs[i].first, pairs[i].second);
                // Unindexed, a piece finds nothing.
                EXPECT_FALSE(gathered.Contains(pairs[first].first));
                set.Append(std::move(gathered));
                EXPECT_TRUE(gathered.Empty());
            }
            ExpectScanOrder(set, pairs);
        }
    }
}

// A table read in pieces on several threads: each thread copies its rows into blocks the
// stage's set lends its place, the place keeping its block from piece to piece, and the
// pieces are appended in order. The set answers as the table added row by row; the
// rows stay when the pieces' own sets are emptied for their next pieces.
TEST(KeySet, RowsKeptInBlocksLentPerPlaceAnswerAsRowsAddedOneByOne)
{
    const std::vector<std::pair<int, std::string>> pairs = AwkwardPairs();
    for (const size_t places : {size_t(1), size_t(3), size_t(8)}) {
        for (const size_t piece : {size_t(1), size_t(5), size_t(999)}) {
            SCOPED_TRACE(testing::Message() << places << " places, pieces of " << piece);
            KeySet set;
            std::deque<KeySet> gathered;
            for (size_t place = 0; place < places; ++place)
                gathered.emplace_back(false);
            std::vector<KeySet::RowBlock> blocks(places);
            const size_t pieceCount = (pairs.size() + piece - 1) / piece;
            for (size_t round = 0; round < pieceCount; round += places) {
                std::vector<std::thread> threads;
                for (size_t place = 0; place < places && round + place < pieceCount; ++place) {
                    threads.emplace_back([&, place] {
                        const size_t first = (round + place) * piece;
                        for (size_t i = first; i < std::min(pairs.size(), first + piece); ++i)
                            gathered[place].AddKept(pairs[i].first, set.KeepRow(pairs[i].second, blocks[place]));
                    });
                }
                for (std::thread& thread : threads)
                    thread.join();
                for (size_t place = 0; place < threads.size(); ++place) {
                    set.Append(std::move(gathered[place]));
                    gathered[place].Clear();
                }
            }
            ExpectScanOrder(set, pairs);
        }
    }
}
