#include "maps/MapXML.h"

#include "base/NumberText.h"
#include "base/TextDecoding.h"

#include <wx/log.h>

#include <cmath>
#include <cstring>

namespace MapXML {

bool LoadDocument(const wxString& path, const char* format, const char* rootName, pugi::xml_document& document)
{
    // The wide path opens the file by its Unicode name on every platform.
    const pugi::xml_parse_result result = document.load_file(path.wc_str());
    if (!result) {
        wxLogError("%s", wxString::Format("Error loading %s file:\n%s\nResult: %s\nAt char #: %lld", format, path,
                                          result.description(), static_cast<long long>(result.offset)));
        return false;
    }
    const pugi::xml_node root = document.first_child();
    if (std::strcmp(root.name(), rootName) != 0) {
        wxLogError("%s", wxString::Format("XML file is not valid %s format.\n%s\nType: %s\n", format, path,
                                          ToWx(root.name())));
        return false;
    }
    return true;
}

bool Named(const pugi::xml_node& node, const char* name)
{
    return std::strcmp(node.name(), name) == 0;
}

wxString ToWx(const char* utf8)
{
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
    value = 0;
    const char* after = ParseDecimalPrefix(text, end, value);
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
    if (*text == '\0')
        return false;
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
