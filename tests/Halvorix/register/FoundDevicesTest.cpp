// The kept device rows come back byte for byte, however they fall across the store's
// blocks: empty rows, rows of every length up to one larger than a block.
#include "register/FoundDevices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(FoundDevices, RowsAndKeysComeBackAsAdded)
{
    std::vector<std::string> rows = {"", "1,\"2/3\",x", std::string(5u << 20, 'a'), ""};
    // Enough mid-sized rows to fill several blocks, each row telling its place.
    for (int i = 0; i < 40000; ++i)
        rows.push_back(std::to_string(i) + std::string(static_cast<size_t>(i % 300), ',') + "end");
    rows.push_back(std::string(5u << 20, 'b'));

    FoundDevices devices;
    for (size_t i = 0; i < rows.size(); ++i) {
        RrlDetailKeys keys{};
        keys[i % DetailKindCount] = static_cast<int>(i);
        devices.Add(rows[i], keys);
    }
    ASSERT_EQ(devices.Size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(devices.Row(i), rows[i]);
        EXPECT_EQ(devices.Keys(i)[i % DetailKindCount], static_cast<int>(i));
    }
    devices.Keys(1)[0] = 77;
    EXPECT_EQ(devices.Keys(1)[0], 77);

    devices.Clear();
    EXPECT_TRUE(devices.Empty());
    devices.Add("again", RrlDetailKeys{});
    EXPECT_EQ(devices.Row(0), "again");
}
