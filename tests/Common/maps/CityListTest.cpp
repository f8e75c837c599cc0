/*
 * Checks CityList, a list of CityPoint sites. BuildFromMapList appends each labelled point of a
 * MapList, SortUnique orders by name without regard to case and drops repeats, and
 * CompareCityBytes compares names as lower-cased bytes in the C library's multibyte encoding.
 * Describe turns a whole list into one text, so each case is checked in a single expectation.
 * ScopedCType switches LC_CTYPE for the test that depends on the encoding and restores it
 * afterwards.
 */
#include "maps/CityList.h"

#include "maps/MapList.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

using TestSupport::TempDir;
using TestSupport::WriteBytes;

namespace {

// One token per site: city@latitude,longitude with "#altitude" when it has one.
std::string Describe(const CityList& sites)
{
    std::string text;
    for (const CityPoint& site : sites) {
        if (!text.empty())
            text += " | ";
        // std::to_string prints six decimals, hence "-33.500000" in the expected texts.
        text += site.city.utf8_string() + "@" + std::to_string(site.latitude) + "," + std::to_string(site.longitude);
        // An altitude of -9999 marks a site without one, and such a site gets no "#" part.
        if (site.altitude != -9999)
            text += "#" + std::to_string(site.altitude);
    }
    return text;
}

// By default the altitude is -9999, meaning none, and the country is empty.
CityPoint Site(const wxString& city, double latitude, double longitude, double altitude = -9999,
               const wxString& country = wxString())
{
    CityPoint site;
    site.city = city;
    site.latitude = latitude;
    site.longitude = longitude;
    site.altitude = altitude;
    site.country = country;
    return site;
}

// Makes the C library's multibyte conversion follow the given locale while it lives.
class ScopedCType {
public:
    // The previous locale name is copied into a std::string because the pointer that setlocale
    // returns may be overwritten by the next setlocale call.
    explicit ScopedCType(const char* name) : m_previous(std::setlocale(LC_CTYPE, nullptr))
    {
        // If the system lacks the locale, setlocale returns null and leaves LC_CTYPE as it was, so
        // Ok is false and the caller can skip.
        m_ok = std::setlocale(LC_CTYPE, name) != nullptr;
    }
    // The locale is restored even when the switch failed, which then just sets the same locale
    // again.
    ~ScopedCType() { std::setlocale(LC_CTYPE, m_previous.c_str()); }
    bool Ok() const { return m_ok; }

private:
    std::string m_previous;
    bool m_ok = false;
};

} // namespace

TEST(CityList, BuildFromMapListTakesLabelledPointsOfAFile)
{
    struct Case {
        const char* name;
        const char* file;
        const char* sites;
    };
    // Sites are expected in file order. A quoted label keeps its comma, and an altitude of 0 still
    // shows, since only -9999 means none. Unlabelled points before the "L" line give no site.
    const Case cases[] = {
        {"labelled points in file order, commas kept in the name",
         "L\n-33.5,151.25,58,\"Sydney, NSW\"\n-37.75,144.5,31,Melbourne\n",
         "Sydney, NSW@-33.500000,151.250000#58.000000 | Melbourne@-37.750000,144.500000#31.000000"},
        {"a point without altitude keeps the -9999 of none", "L\n-27.5,153,,Brisbane\n",
         "Brisbane@-27.500000,153.000000"},
        {"an altitude above ground is no altitude above sea level", "H\nL\n-35.25,149.125,20,Tower\n",
         "Tower@-35.250000,149.125000"},
        {"points without a label are not sites", "-33,151\n-34,152\n\nL\n-35,153,0,Named\n",
         "Named@-35.000000,153.000000#0.000000"},
        // The circle's perimeter repeats the label on its last point; only the centre counts.
        {"a circle contributes its centre", "R 5\n-42.75,147.25,10,Hobart\nR 0\nL\n-12.5,130.75,Darwin\n",
         "Hobart@-42.750000,147.250000#10.000000 | Darwin@-12.500000,130.750000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const wxString path = dir.File("sites.maplist");
        WriteBytes(path, c.file);
        MapList map;
        ASSERT_TRUE(map.LoadFile(path, false, false));
        CityList sites;
        sites.BuildFromMapList(map);
        EXPECT_EQ(Describe(sites), c.sites);
    }
}

TEST(CityList, BuildFromMapListSkipsBreaksAndAppends)
{
    MapList map;
    // The circle's centre, with its label and its altitude of 100, gives the "Hub" site.
    map.AddCircle(*wxBLACK, false, AltitudeReference::SeaLevel, -31.5, 151.5, 12, "Hub", 100);
    MapPoint after;
    after.kind = MapPointKind::Labelled;
    after.latitude = -30;
    after.longitude = 150;
    after.label = "After";
    map.AddPoint(after);
    MapPoint south = after;
    south.latitude = -90; // the pole itself is a site; only breaks (-999) and worse are not
    south.label = "Pole";
    map.AddPoint(south);

    CityList sites;
    // This site stays first in the expected text, which shows that BuildFromMapList appends to the
    // list rather than clearing it.
    sites.push_back(Site("Kept", -1, 1));
    sites.BuildFromMapList(map);
    EXPECT_EQ(Describe(sites), "Kept@-1.000000,1.000000 | Hub@-31.500000,151.500000#100.000000 | "
                               "After@-30.000000,150.000000 | Pole@-90.000000,150.000000");
}

TEST(CityList, SortUniqueOrdersByNameAndDropsRepeats)
{
    struct Case {
        const char* name;
        std::vector<CityPoint> sites;
        const char* sorted;
    };
    // The sort is stable, and only entries that end up next to each other collapse. In the Tower
    // case the first and third entries are equal, but the second lies between them, so all three
    // stay. The two Sydney entries become neighbours and merge into one. Entries collapse only
    // when the name (case included), position, altitude and country all match.
    const Case cases[] = {
        {"empty", {}, ""},
        {"sorted without regard to case, equal names keep their order",
         {Site("beta", -2, 2), Site("Alpha", -1, 1), Site("BETA", -3, 3), Site("alpha", -4, 4)},
         "Alpha@-1.000000,1.000000 | alpha@-4.000000,4.000000 | beta@-2.000000,2.000000 | BETA@-3.000000,3.000000"},
        {"equal sites collapse into one",
         {Site("Sydney", -33, 151, 58), Site("Alpha", -1, 1), Site("Sydney", -33, 151, 58)},
         "Alpha@-1.000000,1.000000 | Sydney@-33.000000,151.000000#58.000000"},
        {"equal names at different positions stay, in file order",
         {Site("Tower", -33, 151), Site("Tower", -34, 152), Site("Tower", -33, 151)},
         "Tower@-33.000000,151.000000 | Tower@-34.000000,152.000000 | Tower@-33.000000,151.000000"},
        {"a different altitude is a different site", {Site("Hill", -33, 151, 10), Site("Hill", -33, 151, 11)},
         "Hill@-33.000000,151.000000#10.000000 | Hill@-33.000000,151.000000#11.000000"},
        {"a different country is a different site", {Site("Hill", -33, 151, 10, "AU"), Site("Hill", -33, 151, 10)},
         "Hill@-33.000000,151.000000#10.000000 | Hill@-33.000000,151.000000#10.000000"},
        {"names differing in case only are different sites", {Site("Hill", -33, 151), Site("HILL", -33, 151)},
         "Hill@-33.000000,151.000000 | HILL@-33.000000,151.000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CityList sites;
        sites.assign(c.sites.begin(), c.sites.end());
        sites.SortUnique();
        EXPECT_EQ(Describe(sites), c.sorted);
    }
}

TEST(CityList, CompareCityBytesComparesLowerCasedBytes)
{
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    // "Syd" sorts before "Sydney" because it is a prefix; in "a 1" the space is below '1' in
    // ASCII, so it sorts first.
    const Case cases[] = {
        {"Alpha", "beta", -1},
        {"beta", "Alpha", 1},
        {"SYDNEY", "sydney", 0},
        {"Syd", "Sydney", -1},
        {"", "a", -1},
        {"", "", 0},
        {"Z", "_", 1}, // '_' lies between the capitals and the small letters
        {"a 1", "a1", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " : " + c.b);
        const int result = CityList::CompareCityBytes(c.a, c.b);
        // Only the sign of the result is checked, since any negative or positive value counts.
        EXPECT_EQ((result > 0) - (result < 0), c.sign);
    }
}

TEST(CityList, CompareCityBytesFollowsTheSystemEncoding)
{
    const wxString accented = wxString::FromUTF8("\xC3\x89meraude"); // "Émeraude"
    {
        // Plain ASCII cannot hold the accent: the name counts as empty and sorts first.
        ScopedCType ascii("C");
        ASSERT_TRUE(ascii.Ok());
        // With only ASCII available, the accented name converts to no bytes, so it equals "" and
        // sorts below "A".
        EXPECT_EQ(CityList::CompareCityBytes(accented, ""), 0);
        EXPECT_LT(CityList::CompareCityBytes(accented, "A"), 0);
    }
    // The test is skipped, not failed, where C.UTF-8 is missing; the checks under the C locale
    // have already run by then.
    ScopedCType utf8("C.UTF-8");
    if (!utf8.Ok())
        GTEST_SKIP() << "no C.UTF-8 locale";
    // In UTF-8 the lower-cased accent (C3 A9) is compared after every ASCII letter.
    EXPECT_GT(CityList::CompareCityBytes(accented, "zebra"), 0);
    // "emu" sorts first because its first byte 'e' is below the accent's lead byte, with bytes
    // compared as unsigned values.
    EXPECT_LT(CityList::CompareCityBytes("emu", accented), 0);
}
