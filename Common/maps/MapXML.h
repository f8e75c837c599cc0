// Helpers shared by the XML map readers and the KML writer (MapList's KML, GPX and OSM
// code): loading a document with the load error and root check reported, element texts
// as toolkit strings, byte offsets for messages and decimal numbers at the start of a
// text. Free functions without shared state, safe on any thread.
#pragma once

#include <wx/string.h>

#include <pugixml.hpp>

#include <string>

namespace MapXML {

// Loads the whole file (default parse options, encoding detected from the byte-order
// mark and declaration) and checks that its root element is named rootName. Otherwise
// raises "Error loading <format> file:\n<path>\nResult: <status>\nAt char #: <offset>"
// or "XML file is not valid <format> format.\n<path>\nType: <root name>\n" and returns
// false.
bool LoadDocument(const wxString& path, const char* format, const char* rootName, pugi::xml_document& document);
// LoadDocument for a format whose elements may be written with a namespace prefix: the
// prefix of a root named "<prefix>:<rootName>", and every prefix the root binds to the
// root's own namespace, are taken off each element name that carries one, so that
// "<kml:kml><kml:Placemark>" reads as "<kml><Placemark>". Prefixes of other namespaces
// ("gx:") stay.
bool LoadDocumentUnprefixed(const wxString& path, const char* format, const char* rootName,
                            pugi::xml_document& document);

// Whether the node's name is exactly name (case included, prefix included: "gx:Track").
bool Named(const pugi::xml_node& node, const char* name);
// The UTF-8 bytes as a toolkit string; bytes that are not UTF-8 (a file that declares
// none but was written in Windows-1252) are read as Windows-1252.
wxString ToWx(const char* utf8);
// The element's text: its own value, or else the value of its first text or CDATA child.
wxString Text(const pugi::xml_node& element);
// The node's byte offset in the file, as the library reports it (-1 when unknown).
long long Offset(const pugi::xml_node& node);

// Reads the decimal number at the start of text, which ends at end (leading white space,
// sign, digits, point, exponent; no "nan", "inf" or hexadecimal). Returns the position
// after it, or text itself with value 0 when text does not begin with a number. An
// overflowing number gives an infinite value: callers refuse it.
const char* LeadingNumber(const char* text, const char* end, double& value);
// The number at the start of text, 0 when there is none.
double LeadingNumber(const char* text);
// The leading number of the element's attribute name (a "lat" or "lon"); false when the
// attribute is missing or empty, or the number is too large for a double.
bool CoordinateAttribute(const pugi::xml_node& element, const char* name, double& value);

// Warns once of what a reader left out of the file at path: one (taking the count) when
// count is 1, many when it is more, each followed by a line feed and the path; nothing
// when count is 0.
void WarnLeftOut(int count, const char* one, const char* many, const wxString& path);

// The UTF-8 bytes of text without the control characters that XML 1.0 cannot carry
// (all below 32 except tab, line feed and carriage return), so that every reader of the
// written file accepts it.
std::string ToXMLText(const wxString& text);

} // namespace MapXML
