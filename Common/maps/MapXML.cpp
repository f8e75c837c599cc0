/*
 * Loads XML map files with pugixml and reports failures through wxLog. It can optionally take the
 * root namespace's prefixes off element names before the root name is checked. It also converts
 * pugixml's UTF-8 text to wxString and back, and reads leading decimal numbers. Both loaders end
 * in CheckLoaded, so a parse error is reported before the root's name is examined. Prefix removal
 * runs only after a successful parse: RootNamespacePrefixes chooses the prefixes and PrefixDropper
 * renames the elements in place.
 */
#include "maps/MapXML.h"

#include "base/NumberText.h"
#include "base/TextDecoding.h"

#include <wx/log.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace MapXML {

namespace {

// Reports a failed load or a root of another name, as LoadDocument says.
bool CheckLoaded(const wxString& path, const char* format, const char* rootName, const pugi::xml_document& document,
                 const pugi::xml_parse_result& result)
{
    // A pugixml parse result is false on any parse failure; its offset is the byte position where
    // parsing stopped.
    if (!result) {
        wxLogError("%s", wxString::Format("Error loading %s file:\n%s\nResult: %s\nAt char #: %lld", format, path,
                                          result.description(), static_cast<long long>(result.offset)));
        return false;
    }
    // With the default parse options, declarations and comments are not kept as nodes, so the
    // first child is the root element. An empty document gives a null node named "", which fails
    // the comparison.
    const pugi::xml_node root = document.first_child();
    if (std::strcmp(root.name(), rootName) != 0) {
        wxLogError("%s", wxString::Format("XML file is not valid %s format.\n%s\nType: %s\n", format, path,
                                          ToWx(root.name())));
        return false;
    }
    return true;
}

// Takes the prefixes off the element names that carry one of them.
class PrefixDropper : public pugi::xml_tree_walker {
public:
    explicit PrefixDropper(std::vector<std::string> prefixes)
        : m_prefixes(std::move(prefixes))
    {
    }
    bool for_each(pugi::xml_node& node) override
    {
        // Text and other non-element nodes are left alone; returning true continues the walk.
        if (node.type() != pugi::node_element)
            return true;
        const std::string_view name = node.name();
        for (const std::string& prefix : m_prefixes) {
            // The name must be longer than the prefix, so an element named just "kml:" keeps its
            // name instead of becoming empty. The first matching prefix wins.
            if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0) {
                // set_name copies the text, so the temporary string may go at the end of the
                // statement.
                node.set_name(std::string(name.substr(prefix.size())).c_str());
                break;
            }
        }
        return true;
    }

private:
    std::vector<std::string> m_prefixes; // each with its ':'
};

// The prefixes (with their ':') that stand for the root element's namespace.
std::vector<std::string> RootNamespacePrefixes(const pugi::xml_node& root, const char* rootName)
{
    std::vector<std::string> prefixes;
    const std::string_view name = root.name();
    // Example: a root "kml:kml" with rootName "kml" gives the prefix "kml:", and its URI comes
    // from the root's "xmlns:kml" attribute.
    const size_t colon = name.find(':');
    std::string uri;
    if (colon != std::string_view::npos) {
        // A prefixed root with another local name gets no prefixes; CheckLoaded then refuses its
        // name.
        if (name.substr(colon + 1) != rootName)
            return prefixes;
        const std::string prefix(name.substr(0, colon));
        prefixes.push_back(prefix + ":");
        uri = root.attribute(("xmlns:" + prefix).c_str()).value();
    }
    else {
        uri = root.attribute("xmlns").value();
    }
    // Without a namespace URI there is nothing to match other declarations against, so only the
    // root's own prefix, if any, is returned.
    if (uri.empty())
        return prefixes;
    const std::string_view declaration = "xmlns:";
    // Collects every other prefix that the root binds to the same URI. For example, a root with
    // xmlns="U" and xmlns:k="U" yields "k:". The find call skips a prefix that is already listed.
    for (const pugi::xml_attribute& attribute : root.attributes()) {
        const std::string_view attributeName = attribute.name();
        // A name of exactly "xmlns:", with nothing after it, is skipped, as are attributes that
        // are not prefix declarations.
        if (attributeName.size() <= declaration.size() || attributeName.compare(0, declaration.size(), declaration) != 0
            || uri != attribute.value())
            continue;
        const std::string prefix = std::string(attributeName.substr(declaration.size())) + ":";
        if (std::find(prefixes.begin(), prefixes.end(), prefix) == prefixes.end())
            prefixes.push_back(prefix);
    }
    return prefixes;
}

} // namespace

bool LoadDocument(const wxString& path, const char* format, const char* rootName, pugi::xml_document& document)
{
    // The wide path opens the file by its Unicode name on every platform.
    return CheckLoaded(path, format, rootName, document, document.load_file(path.wc_str()));
}

bool LoadDocumentUnprefixed(const wxString& path, const char* format, const char* rootName,
                            pugi::xml_document& document)
{
    const pugi::xml_parse_result result = document.load_file(path.wc_str());
    if (result) {
        // Runs only on a successful parse; a failed result goes straight to CheckLoaded, which
        // reports it.
        std::vector<std::string> prefixes = RootNamespacePrefixes(document.first_child(), rootName);
        if (!prefixes.empty()) {
            PrefixDropper dropper(std::move(prefixes));
            // The walk visits what lies below the root; the root itself is renamed first.
            pugi::xml_node root = document.first_child();
            // Renaming the root lets CheckLoaded compare, for example, "kml" rather than "kml:kml"
            // with rootName.
            dropper.for_each(root);
            root.traverse(dropper);
        }
    }
    return CheckLoaded(path, format, rootName, document, result);
}

bool Named(const pugi::xml_node& node, const char* name)
{
    return std::strcmp(node.name(), name) == 0;
}

wxString ToWx(const char* utf8)
{
    // pugixml returns "" rather than null for missing names, values and texts, so strlen receives
    // a string in the calls made here.
    return TextDecoding::Decode(utf8, std::strlen(utf8));
}

wxString Text(const pugi::xml_node& element)
{
    return ToWx(element.text().get());
}

long long Offset(const pugi::xml_node& node)
{
    return static_cast<long long>(node.offset_debug());
}

const char* LeadingNumber(const char* text, const char* end, double& value)
{
    // Reset first, so that text without a number gives 0.
    value = 0;
    const char* after = ParseDecimalPrefix(text, end, value);
    // When ParseDecimalPrefix returns null, the returned position is text itself, meaning nothing
    // was consumed.
    return after ? after : text;
}

double LeadingNumber(const char* text)
{
    double value = 0;
    LeadingNumber(text, text + std::strlen(text), value);
    return value;
}

bool CoordinateAttribute(const pugi::xml_node& element, const char* name, double& value)
{
    const char* text = element.attribute(name).value();
    // pugixml gives "" for a missing attribute, so absent and empty are refused alike.
    if (*text == '\0')
        return false;
    // Only the leading number counts: lat="12.5x" reads as 12.5, and text without a number reads
    // as 0 and is accepted.
    value = LeadingNumber(text);
    return std::isfinite(value);
}

std::string ToXMLText(const wxString& text)
{
    const wxScopedCharBuffer utf8 = text.utf8_str();
    std::string bytes(utf8.data(), utf8.length());
    std::string clean;
    clean.reserve(bytes.size());
    for (const char c : bytes) {
        const unsigned char byte = static_cast<unsigned char>(c);
        // Every byte of a multi-byte UTF-8 sequence is 0x80 or above, so only ASCII control
        // characters are dropped; DEL (0x7F) stays.
        if (byte >= 0x20 || c == '\t' || c == '\n' || c == '\r')
            clean += c;
    }
    return clean;
}

void WarnLeftOut(int count, const char* one, const char* many, const wxString& path)
{
    if (count > 0)
        wxLogWarning("%s", wxString::Format(wxString(count == 1 ? one : many) + "\n%s", count, path));
}

} // namespace MapXML
