/*
 * Reads the access-area and service lookup files of either register form (the current register
 * dump, or the older CD form) into entries with a display text for the main window's choices, and
 * parses a chosen service entry back into its ids. The file functions find each path by name
 * whatever its case. The read functions take each file row by row through ReadRows, build the
 * entries, and pass them through Finished, which sorts them by text and drops them all on an
 * error. A failure comes back as message text in the result, not as an exception.
 */
#include "register/RegisterLookups.h"

#include "assignments/CSVFieldCursor.h"
#include "assignments/CSVRowReader.h"
#include "base/NumberText.h"
#include "base/Platform.h"
#include "base/TextFileReader.h"
#include "base/vowxFileCommon.h"

#include <wx/filename.h>

#include <algorithm>
#include <string_view>

namespace {

// The two orders in which the sub-service files hold their ids.
enum class SubserviceColumns : int {
    SubserviceFirst = 0, // "licence_subservice.csv": sub-service id, service id
    ServiceFirst = 1,    // "lisubtyp.csv": service id, sub-service id
};

// Register text is taken as UTF-8; the length is passed, so the view need not end in a null.
wxString Utf8Text(std::string_view text)
{
    return wxString::FromUTF8(text.data(), text.size());
}

wxString FileIn(const wxString& folder, const wxString& name)
{
    const wxString found = Platform::FindFileNoCase(folder, name);
    // With no match the plain path comes back, so the not-found message from ReadRows names the
    // file that was looked for.
    return found.empty() ? wxFileName(folder, name).GetFullPath() : found;
}

// Calls handleRow with every line after the header that holds more than blanks and
// control characters (a DOS end-of-file byte ends some copies); the error message, or an
// empty text when the file was read to its end.
template <class HandleRow>
wxString ReadRows(const wxString& path, HandleRow&& handleRow)
{
    if (!wxFileName::Exists(path))
        return "Error - File not found: " + path;
    TextFileReader reader;
    if (!reader.Open(path))
        return "Error - Failed to open file: " + path;
    std::string_view line;
    // The first line is the header and is skipped; a file with no lines gives no rows and no error
    // here.
    if (reader.ReadLine(line)) {
        while (reader.ReadLine(line)) {
            if (!CSVRowReader::IsBlankLine(line))
                handleRow(line);
        }
    }
    // A file that breaks off is not offered in part.
    if (reader.Failed())
        return "Error reading data from file:\n" + path;
    return wxString();
}

LookupResult ReadAreas(const wxString& path, bool withNumberShown)
{
    LookupResult result;
    result.Error = ReadRows(path, [&](std::string_view line) {
        CSVFieldCursor fields(line);
        LookupEntry entry;
        entry.Key = fields.Integer();
        // The current register shows a second number in place of the key; the CD form shows the
        // key itself.
        const int shown = withNumberShown ? fields.Integer() : entry.Key;
        // Width 2 pads one-digit numbers: 7 with "North" gives " 7, North", which sorts before
        // "10, ..." because a blank sorts before a digit.
        entry.Text = CFormat("%2i, ", shown) + Utf8Text(fields.Text());
        entry.Line = Utf8Text(line);
        result.Entries.push_back(std::move(entry));
    });
    // A file read without error but with no rows is still an error, since there would be nothing
    // to choose.
    if (result && result.Entries.empty())
        result.Error = "Error reading data from file:\n" + path;
    return result;
}

struct ServiceName {
    int Id;
    wxString Name;
};

LookupResult ReadServices(const wxString& servicePath, const wxString& subservicePath, SubserviceColumns columns)
{
    LookupResult result;
    std::vector<ServiceName> names;
    result.Error = ReadRows(servicePath, [&](std::string_view line) {
        CSVFieldCursor fields(line);
        LookupEntry entry;
        entry.Key = fields.Integer();
        const wxString name = Utf8Text(fields.Text());
        names.push_back({entry.Key, name});
        // The 0 in the sub-service place sorts each service ahead of its sub-services: for service
        // 5, "  5,   0, " comes before "  5,  12, ".
        entry.Text = CFormat("%3i,   0, ", entry.Key) + name;
        result.Entries.push_back(std::move(entry));
    });
    if (!result)
        return result;
    if (result.Entries.empty()) {
        result.Error = "Error reading data from file:\n" + servicePath;
        return result;
    }
    // Read only after the services, because each sub-service takes its service's name from names.
    // An empty sub-service file is not an error.
    result.Error = ReadRows(subservicePath, [&](std::string_view line) {
        CSVFieldCursor fields(line);
        LookupEntry entry;
        if (columns == SubserviceColumns::SubserviceFirst) {
            entry.SubKey = fields.Integer();
            entry.Key = fields.Integer();
        } else {
            entry.Key = fields.Integer();
            entry.SubKey = fields.Integer();
        }
        wxString serviceName;
        // Key 0, or an id with no service row, leaves the name empty, giving for example "  0,
        // 3, , Name".
        if (entry.Key != 0) {
            const auto service =
                std::find_if(names.begin(), names.end(), [&](const ServiceName& n) { return n.Id == entry.Key; });
            if (service != names.end())
                serviceName = service->Name;
        }
        entry.Text = CFormat("%3i, %3i, ", entry.Key, entry.SubKey) + serviceName + ", " + Utf8Text(fields.Text());
        result.Entries.push_back(std::move(entry));
    });
    return result;
}

// The entries in the order offered; none when there was an error.
LookupResult Finished(LookupResult result)
{
    // Entries read before a failure are dropped too.
    if (!result)
        result.Entries.clear();
    // Stable, so entries with equal text keep the order of their files.
    std::stable_sort(result.Entries.begin(), result.Entries.end(),
                     [](const LookupEntry& a, const LookupEntry& b) { return a.Text < b.Text; });
    return result;
}

} // namespace

namespace RegisterLookups {

wxString AreaFile(int databaseType, const wxString& rrlFolder, const wxString& cdFolder)
{
    if (databaseType != 0)
        return FileIn(rrlFolder, "access_area.csv");
    // The CD form keeps its areas in a BREVAN subfolder. When none is found, the unmatched path
    // still names where the file was looked for.
    const wxString found = Platform::FindFolderNoCase(cdFolder, "BREVAN");
    return FileIn(found.empty() ? wxFileName(cdFolder, "BREVAN").GetFullPath() : found, "accsarea.csv");
}

wxString ServiceFile(int databaseType, const wxString& rrlFolder, const wxString& cdFolder)
{
    return databaseType != 0 ? FileIn(rrlFolder, "licence_service.csv") : FileIn(cdFolder, "lictype.csv");
}

wxString SubserviceFile(int databaseType, const wxString& rrlFolder, const wxString& cdFolder)
{
    return databaseType != 0 ? FileIn(rrlFolder, "licence_subservice.csv") : FileIn(cdFolder, "lisubtyp.csv");
}

LookupResult ReadRrlAreas(const wxString& path)
{
    return Finished(ReadAreas(path, true));
}

LookupResult ReadCdAreas(const wxString& path)
{
    return Finished(ReadAreas(path, false));
}

LookupResult ReadRrlServices(const wxString& servicePath, const wxString& subservicePath)
{
    return Finished(ReadServices(servicePath, subservicePath, SubserviceColumns::SubserviceFirst));
}

LookupResult ReadCdServices(const wxString& servicePath, const wxString& subservicePath)
{
    return Finished(ReadServices(servicePath, subservicePath, SubserviceColumns::ServiceFirst));
}

ServiceChoice ParseServiceEntry(const wxString& text)
{
    ServiceChoice choice;
    wxString rest = text;
    voFileCommon::TrimLeft(rest, " \t");
    choice.Text = rest;
    // The leading number is the service id. The second is the sub-service id, which is 0 for a
    // service's own entry.
    choice.ServiceTypeId = CSVFieldCursor::Magnitude(voFileCommon::PopInteger(rest));
    voFileCommon::TrimLeft(rest, " \t");
    choice.ServiceSubtypeId = CSVFieldCursor::Magnitude(voFileCommon::PopInteger(rest));
    return choice;
}

} // namespace RegisterLookups
