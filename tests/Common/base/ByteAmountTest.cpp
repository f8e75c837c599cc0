#include "base/ByteAmount.h"

#include <gtest/gtest.h>

#include <cstdint>

TEST(ByteAmount, ThreeSignificantDigitsInDecimalUnits)
{
    const struct {
        uint64_t bytes;
        const char* text;
    } cases[] = {
        {0, "0 bytes"},
        {1, "1 byte"},
        {2, "2 bytes"},
        {999, "999 bytes"},
        {1000, "1.00 kB"},
        {1234, "1.23 kB"},
        {9994, "9.99 kB"},
        // Rounded up to the next digit: one decimal fewer, never "10.00 kB".
        {9996, "10.0 kB"},
        {99949, "99.9 kB"},
        {99950, "100 kB"},
        {412345678, "412 MB"},
        // A value that rounds to 1000 of a unit reads in the next one, not "1000 kB".
        {999499, "999 kB"},
        {999500, "1.00 MB"},
        {999999, "1.00 MB"},
        {1110000000, "1.11 GB"},
        {3600000000, "3.60 GB"},
        {1234567890123, "1.23 TB"},
        {UINT64_MAX, "18.4 EB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(ByteAmountText(c.bytes), c.text);
    }
}

TEST(ByteAmount, TheShareReadOfAFile)
{
    const struct {
        uint64_t done;
        uint64_t total;
        const char* text;
    } cases[] = {
        {412000000, 1110000000, "412 MB of 1.11 GB"},
        {0, 1110000000, "0 bytes of 1.11 GB"},
        {1110000000, 1110000000, "1.11 GB of 1.11 GB"},
        {850, 2000, "850 bytes of 2.00 kB"},
        // A pipe has no size: only what was read.
        {412000000, 0, "412 MB read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.done << " of " << c.total);
        EXPECT_EQ(ReadAmountText(c.done, c.total), c.text);
    }
}
