/*
 * Collects the labelled points of a map list as chooser sites and orders them by name.
 * BuildFromMapList appends, so SortUnique runs after every list has been added.
 */
#include "maps/CityList.h"

#include "maps/MapList.h"

#include <wx/strconv.h>

#include <algorithm>
#include <cstring>

CityList::~CityList() = default;

void CityList::BuildFromMapList(const MapList& mapList)
{
    for (size_t i = 0; i < mapList.size(); ++i) {
        const MapPoint& item = mapList[i];
        // The negated test also drops a NaN latitude.
        if (!(item.latitude >= -90) || item.label.empty())
            continue;
        CityPoint site;
        site.latitude = item.latitude;
        site.longitude = item.longitude;
        site.altitude = item.altitudeReference == AltitudeReference::SeaLevel ? item.altitude : -9999;
        site.city = item.label;
        push_back(site);
        if (item.kind == MapPointKind::Circle) {
            // The perimeter repeats the centre's label on its last point; one site is enough.
            while (i + 1 < mapList.size() && mapList[i + 1].kind != MapPointKind::Break)
                ++i;
            // This lands on the circle's closing break, and the loop's own increment then moves
            // past it.
            ++i;
        }
    }
}

void CityList::SortUnique()
{
    if (empty())
        return;
    std::stable_sort(begin(), end(), CompareCity);
    auto same = [](const CityPoint& kept, const CityPoint& next) {
        return kept.latitude == next.latitude && kept.longitude == next.longitude && kept.city == next.city
            && kept.country == next.country && kept.altitude == next.altitude;
    };
    erase(std::unique(begin(), end(), same), end());
}

bool CityList::CompareCity(const CityPoint& a, const CityPoint& b)
{
    return a.city.CmpNoCase(b.city) < 0;
}

int CityList::CompareCityBytes(const wxString& a, const wxString& b)
{
    const wxCharBuffer first = a.Lower().mb_str(wxConvLibc);
    const wxCharBuffer second = b.Lower().mb_str(wxConvLibc);
    // A failed conversion gives no buffer, so that side compares as empty.
    const char* p = first.data() ? first.data() : "";
    const char* q = second.data() ? second.data() : "";
    // The +1 takes in the shorter text's terminating zero. For example, "ab" against "abc" gives n
    // = 3, and '\0' against 'c' is negative.
    const size_t n = std::min(std::strlen(p), std::strlen(q)) + 1;
    return std::memcmp(p, q, n);
}
