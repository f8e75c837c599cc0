// GPX reading of MapList: waypoints, routes and track segments.
#include "maps/MapList.h"

#include "maps/MapXML.h"

#include <wx/log.h>

bool MapList::LoadGPX(const wxString& path, bool append)
{
    ResetReaderState();
    if (!append)
        Clear();
    m_fileName = path;

    pugi::xml_document document;
    if (!MapXML::LoadDocument(path, "GPX", "gpx", document))
        return false;

    bool ok = true;
    for (pugi::xml_node child = document.first_child().first_child(); child && ok; child = child.next_sibling()) {
        if (MapXML::Named(child, "wpt")) {
            // The breaks on both sides keep a waypoint from being joined to route or track points
            // as one line; it takes the default colour.
            AddBreak();
            m_lineColour = m_defaultColour;
            ok = AddGPXWaypoint(child, MapPointKind::Labelled);
            AddBreak();
        }
        else if (MapXML::Named(child, "rte")) {
            AddBreak();
            m_lineColour = wxColour(0, 0, 255); // palette entry 7
            // All of a route's points are vertices between one pair of breaks, so they form a
            // single line; the first bad point ends the loop and the whole load.
            for (pugi::xml_node point = child.child("rtept"); point && ok; point = point.next_sibling("rtept"))
                ok = AddGPXWaypoint(point, MapPointKind::Vertex);
            AddBreak();
        }
        else if (MapXML::Named(child, "trk")) {
            AddBreak();
            m_lineColour = wxColour(255, 0, 0); // palette entry 1
            // Every segment is a line of its own.
            for (pugi::xml_node segment = child.child("trkseg"); segment && ok;
                 segment = segment.next_sibling("trkseg")) {
                // A break before and after each segment keeps two segments of one track from being
                // joined into one line.
                AddBreak();
                for (pugi::xml_node point = segment.child("trkpt"); point && ok; point = point.next_sibling("trkpt"))
                    ok = AddGPXWaypoint(point, MapPointKind::Vertex);
                AddBreak();
            }
            AddBreak();
        }
    }
    // Any point that failed makes the whole load fail, but the points added before it stay in the
    // list.
    if (!ok) {
        wxLogError("%s", wxString::Format("Error in GPX file:\n%s", path));
        return false;
    }
    return true;
}

bool MapList::AddGPXWaypoint(const pugi::xml_node& element, MapPointKind kind)
{
    MapPoint point;
    const pugi::xml_node elevation = element.child("ele");
    // The altitude is set only from a non-empty ele; otherwise the point keeps the MapPoint
    // default.
    if (elevation && *elevation.text().get() != '\0')
        point.altitude = MapXML::LeadingNumber(elevation.text().get());
    // Latitude is checked before longitude, and only then is the whole position tested, altitude
    // included.
    if (!MapXML::CoordinateAttribute(element, "lat", point.latitude) ||
        !MapXML::CoordinateAttribute(element, "lon", point.longitude) ||
        !IsUsablePosition(point.latitude, point.longitude, point.altitude)) {
        wxLogError("%s", wxString::Format("Invalid GPX Point element. at char #: %lld", MapXML::Offset(element)));
        return false;
    }
    point.kind = kind;
    // The colour comes from m_lineColour, which LoadGPX sets before each waypoint, route or track.
    point.colour = m_lineColour;
    const pugi::xml_node name = element.child("name");
    if (name)
        point.label = MapXML::Text(name);
    AddPoint(point);
    return true;
}
