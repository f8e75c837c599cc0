// The sites a search names for their positions unreadable: each once, in the order of its
// first record, with its fields as read and the count of its records, the first ten named
// and the rest counted; a record without a site named as itself; sets gathered in pieces
// and appended in order the same as one gathered whole.
#include "register/UnreadableSites.h"

#include "assignments/Assignment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A record at site with a position unreadable, read as position.
Assignment At(int site, const char* location, const char* position = "\"abc\",\"151.2\"")
{
    Assignment a;
    a.access_id = 100 + site;
    a.sys_dev_id = 1;
    a.site_id = site;
    a.location = location;
    a.position_unreadable = true;
    a.position_text = position;
    return a;
}

std::string Line(int site, int records)
{
    const std::string have = records == 1 ? "its record has" : "its " + std::to_string(records) + " records have";
    return "Site " + std::to_string(site) + " (Hill " + std::to_string(site) +
           "): position unreadable (\"abc\",\"151.2\"); " + have + " no position.\n";
}

// Records at sites 1 to count, site s holding s records, one of each site after another.
std::vector<Assignment> Records(int count)
{
    std::vector<Assignment> records;
    for (int round = 1; round <= count; ++round) {
        for (int site = round; site <= count; ++site)
            records.push_back(At(site, ("Hill " + std::to_string(site)).c_str()));
    }
    return records;
}

} // namespace

TEST(UnreadableSites, NamesTheFirstTenSitesAndCountsTheRest)
{
    std::string ten;
    for (int site = 1; site <= 10; ++site)
        ten += Line(site, site);
    const struct {
        const char* name;
        std::vector<Assignment> records;
        std::string note;
    } cases[] = {
        {"none", {}, ""},
        {"one record", {At(7, "Hill 7")}, Line(7, 1)},
        {"a site without a name", {At(7, ""), At(7, "")},
         "Site 7: position unreadable (\"abc\",\"151.2\"); its 2 records have no position.\n"},
        // Each named as itself, where all were "site 0".
        {"records without a site",
         {At(0, "Typo Hill", "\"\",\"151.2\""), At(0, "", "\"-95\",\"151.2\"")},
         "Assignment 100/1 at Typo Hill: position unreadable (\"\",\"151.2\"); it has no position.\n"
         "Assignment 100/1: position unreadable (\"-95\",\"151.2\"); it has no position.\n"},
        {"ten sites", Records(10), ten},
        {"eleven sites", Records(11), ten + "1 more site: position unreadable; its 11 records have no position.\n"},
        {"twelve sites", Records(12),
         ten + "2 more sites: position unreadable; their 23 records have no position.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UnreadableSites whole;
        for (const Assignment& a : c.records)
            whole.Add(a);
        EXPECT_EQ(whole.Note(), wxString::FromUTF8(c.note));
        EXPECT_EQ(whole.Empty(), c.records.empty());
        // In pieces of three records, appended in order.
        UnreadableSites pieces;
        for (size_t first = 0; first < c.records.size(); first += 3) {
            UnreadableSites piece;
            for (size_t i = first; i < std::min(c.records.size(), first + 3); ++i)
                piece.Add(c.records[i]);
            pieces.Append(std::move(piece));
            EXPECT_TRUE(piece.Empty());
        }
        EXPECT_EQ(pieces.Note(), whole.Note());
    }
}
