#include "register/ServiceTable.h"
#include "register/StateCodes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

TEST(ServiceTable, SortedRowsOfTwentyFiveServices)
{
    std::set<int> services;
    std::set<std::pair<int, int>> keys;
    for (size_t i = 0; i < ServiceTableSize; ++i) {
        const ServiceEntry& row = ServiceTable[i];
        SCOPED_TRACE(row.SubserviceName);
        services.insert(row.ServiceId);
        EXPECT_TRUE(keys.insert({row.ServiceId, row.SubserviceId}).second);
        if (i > 0) {
            const ServiceEntry& before = ServiceTable[i - 1];
            EXPECT_TRUE(before.ServiceId < row.ServiceId
                        || (before.ServiceId == row.ServiceId && before.SubserviceId < row.SubserviceId));
            // One service keeps one name.
            if (before.ServiceId == row.ServiceId) {
                EXPECT_STREQ(before.ServiceName, row.ServiceName);
            }
        }
    }
    EXPECT_EQ(services.size(), 25u);
}

TEST(ServiceTable, Lookups)
{
    const struct {
        int service;
        int subservice;
        const char* serviceName; // nullptr: no row
        const char* subserviceName;
    } cases[] = {
        {1, 1, "Aeronautical", "Aeronautical Assigned - Initial"},
        {4, 115, "Broadcasting", "DAB  Cat 3 DRMTL"}, // two blanks
        {7, 122, "Fixed", "Point - Multipoint LMS  (400 MHz Replan)"},
        {8, 21, "Land Mobile", "Land Mobile System - > 30MHz"},
        {11, 71, "MDS", "MDS Regional Population>=500000"},
        {30, 104, "Defence Receive", "Defence Receive"},
        {90, 90, "ACA", "ACA Assigned"},
        {100, 587, "Spectrum", "30 GHz Defence Band"},
        {7, 16, "Fixed", "Point to Point"},
        {7, 15, nullptr, nullptr},   // the service is known, the sub-service is not
        {6, 16, nullptr, nullptr},   // a sub-service of another service
        {0, 0, nullptr, nullptr},
        {101, 501, nullptr, nullptr},
        {-1, 1, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.service << "/" << c.subservice);
        const ServiceEntry* row = FindServiceEntry(c.service, c.subservice);
        if (!c.serviceName) {
            EXPECT_EQ(row, nullptr);
            continue;
        }
        ASSERT_NE(row, nullptr);
        EXPECT_STREQ(row->ServiceName, c.serviceName);
        EXPECT_STREQ(row->SubserviceName, c.subserviceName);
    }
}

// The index is the state's check box and its bit in the stored preference.
TEST(StateCodes, OrderIsFixed)
{
    const char* const expected[] = {"ACT", "NSW", "NT", "QLD", "SA", "TAS", "VIC", "WA", "ANT", "ISL", "EXT", "AUS", ""};
    ASSERT_EQ(std::size(expected), StateCodeCount);
    for (size_t i = 0; i < StateCodeCount; ++i)
        EXPECT_STREQ(StateCodes[i], expected[i]) << i;
}
