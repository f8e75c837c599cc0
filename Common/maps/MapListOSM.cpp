// OpenStreetMap XML reading of MapList: named nodes as markers, ways as lines.
#include "maps/MapList.h"

#include "maps/MapXML.h"

#include <wx/log.h>

#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>

namespace {

// The "name" and "ele" tags of a node or way; later tags override earlier ones. An
// elevation too large for a double is ignored.
void ReadTags(const pugi::xml_node& element, wxString& name, double& altitude)
{
    for (pugi::xml_node tag = element.child("tag"); tag; tag = tag.next_sibling("tag")) {
        const char* key = tag.attribute("k").value();
        if (std::strcmp(key, "name") == 0) {
            name = MapXML::ToWx(tag.attribute("v").value());
        }
        else if (std::strcmp(key, "ele") == 0) {
            const double value = MapXML::LeadingNumber(tag.attribute("v").value());
            if (std::isfinite(value))
                altitude = value;
        }
    }
}

} // namespace

// Reads an OSM file in two passes. Every node element is checked and stored under its id text, and
// each node with a name tag also becomes a labelled marker followed by a break. Then each way
// becomes a line through the stored nodes that its nd refs name, in ref order. A bad node ends the
// load at once; an empty ref ends the way loop.
bool MapList::LoadOSM(const wxString& path, bool append)
{
    ResetReaderState();
    m_labelColour = m_defaultColour;
    if (!append)
        Clear();
    m_fileName = path;

    pugi::xml_document document;
    if (!MapXML::LoadDocument(path, "OSM", "osm", document))
        return false;
    const pugi::xml_node root = document.first_child();

    // One MapPoint is reused for every node: kind and colour are set once here. Altitude and label
    // are reset per node, because ReadTags only overwrites them when a tag supplies a value.
    MapPoint node;
    node.kind = MapPointKind::Vertex;
    node.colour = m_lineColour;
    // Node ids are compared as text: "07" and "7" are different nodes.
    std::unordered_map<std::string, MapPoint> nodes;
    // All node children are read before any way, so the file order of nodes and ways does not
    // matter.
    for (pugi::xml_node element = root.child("node"); element; element = element.next_sibling("node")) {
        const char* id = element.attribute("id").value();
        if (!MapXML::CoordinateAttribute(element, "lat", node.latitude) ||
            !MapXML::CoordinateAttribute(element, "lon", node.longitude) ||
            !IsUsablePosition(node.latitude, node.longitude, 0) || *id == '\0') {
            // The offset lets the message point at the failing node element; the load stops
            // without reading ways.
            wxLogError("%s", wxString::Format("Invalid OSM node elements. at char #: %lld", MapXML::Offset(element)));
            wxLogError("%s", wxString::Format("Error in OSM file:\n%s", path));
            return false;
        }
        // -9999 means no altitude. Without this reset, a node without an "ele" tag would keep the
        // previous node's elevation.
        node.altitude = -9999;
        ReadTags(element, node.label, node.altitude);
        // A duplicate id replaces the stored node, so ways use the later one. The earlier node's
        // marker, if any, stays in the list. The stored copy keeps the node's own name.
        nodes[id] = node;
        if (!node.label.empty()) {
            MapPoint marker = node;
            marker.kind = MapPointKind::Labelled;
            marker.colour = m_labelColour;
            AddPoint(marker);
            // The break keeps the marker a standalone point rather than joining it to the next
            // item as a line.
            AddBreak();
            // Cleared after the copy so that an unnamed node that follows does not inherit this
            // name.
            node.label.clear();
        }
    }
    // A file with ways but no usable node is refused as well.
    if (nodes.empty()) {
        wxLogError("%s", "Found no valid OSM node elements.");
        wxLogError("%s", wxString::Format("Error in OSM file:\n%s", path));
        return false;
    }

    bool ok = true;
    // Ways of an extract cut at its edge name nodes the file does not hold.
    int cutWays = 0;
    for (pugi::xml_node way = root.child("way"); way && ok; way = way.next_sibling("way")) {
        // Separates this way's line from the markers or from the previous way.
        AddBreak();
        wxString name;
        // Stays -9999 unless the way has its own finite "ele" tag; only then does it override the
        // altitudes of the way's vertices.
        double altitude = -9999;
        ReadTags(way, name, altitude);
        bool first = true;
        bool cut = false;
        for (pugi::xml_node nd = way.child("nd"); nd && ok; nd = nd.next_sibling("nd")) {
            const char* ref = nd.attribute("ref").value();
            if (*ref == '\0') {
                wxLogError("%s", wxString::Format("Invalid OSM way node ref. at char #: %lld", MapXML::Offset(nd)));
                ok = false;
                break;
            }
            const auto found = nodes.find(ref);
            // The line breaks at a node the file lacks; its other nodes are kept.
            if (found == nodes.end()) {
                cut = true;
                // Splits the line where the node is missing. Example: refs 1, 2, 3 with 2 absent
                // give point 1, a break, then point 3, which are two segments; the way counts once
                // in cutWays.
                AddBreak();
                continue;
            }
            MapPoint vertex = found->second;
            // The way's name goes on its first node that is found, so a missing leading ref moves
            // the name to the next present node. Later vertices keep their node's own name, if
            // any.
            if (first)
                vertex.label = name;
            first = false;
            if (altitude > -9999)
                vertex.altitude = altitude;
            AddPoint(vertex);
        }
        if (cut)
            ++cutWays;
    }
    // Closes the last way's line.
    AddBreak();
    // Warns even when a later error makes the load fail.
    MapXML::WarnLeftOut(cutWays, "%i way named nodes not in the file; those nodes were left out.",
                        "%i ways named nodes not in the file; those nodes were left out.", path);
    if (!ok) {
        wxLogError("%s", wxString::Format("Error in OSM file:\n%s", path));
        return false;
    }
    return true;
}
