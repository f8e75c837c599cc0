// The register's lookup tables behind the Extraction page's access-area and service
// choosers: each file is read into the entries a chooser offers, sorted as offered, and
// every entry keeps what choosing it stores, so a choice never depends on finding its
// text again in the file.
//
// Files: a header line, then one row per line that holds more than blanks and control
// characters; columns counted from 1, further columns ignored.
//   current dump, in its folder:
//     "access_area.csv"        area key, area number shown, area name
//     "licence_service.csv"    service id, service name
//     "licence_subservice.csv" sub-service id, service id, sub-service name
//   older CD form, in its folder:
//     "BREVAN/accsarea.csv"    area key (also shown), area name
//     "lictype.csv"            service id, service name
//     "lisubtyp.csv"           service id, sub-service id, sub-service name
// Rows are read with TextFileReader (byte-order mark, else UTF-8 or Windows-1252 line by
// line). Fields follow the program's CSV rule (quotes dropped, a doubled quote kept once,
// commas inside quotes belong to the field); an integer column is the absolute value of
// the leading integer of its field.
// Thread safety: pure functions; any thread.
#pragma once

#include <wx/string.h>

#include <vector>

// One row a chooser offers.
struct LookupEntry {
    // As offered: "34, SYDNEY REGION" (area), "  7,   0, FIXED" (service),
    // "  7,  25, FIXED, POINT TO POINT" (sub-service).
    wxString Text;
    // Area: the row's own key. Service and sub-service: the service id.
    int Key = 0;
    // Sub-service: its id; 0 for a whole service and for an area.
    int SubKey = 0;
    // Area: the row as read, without its line end; empty for services.
    wxString Line;
};

// The entries of a chooser in ascending character order of their texts (case-sensitive),
// or the one message that says why there are none.
struct LookupResult {
    std::vector<LookupEntry> Entries;
    // "Error - File not found: ", "Error - Failed to open file: " or "Error reading data
    // from file:\n", followed by the file's full path; empty on success.
    wxString Error;

    explicit operator bool() const { return Error.empty(); }
};

// What choosing a service entry stores, read from its text.
struct ServiceChoice {
    wxString Text;            // the entry's text without its leading blanks and tabs
    int ServiceTypeId = 0;    // its first integer
    int ServiceSubtypeId = 0; // its second integer, 0 for a whole service
};

namespace RegisterLookups {

// Full paths of the lookup files of a register form (databaseType 0 the CD form, any other
// the current dump), each file and the CD form's "BREVAN" folder found without regard to
// case; one that is not there is named as the folder joined with the expected name.
wxString AreaFile(int databaseType, const wxString& rrlFolder, const wxString& cdFolder);
wxString ServiceFile(int databaseType, const wxString& rrlFolder, const wxString& cdFolder);
wxString SubserviceFile(int databaseType, const wxString& rrlFolder, const wxString& cdFolder);

// The access areas of "access_area.csv" and of "accsarea.csv": "%2i, %s" from the number
// shown and the name. A file without a row is an error.
LookupResult ReadRrlAreas(const wxString& path);
LookupResult ReadCdAreas(const wxString& path);

// The services ("%3i,   0, %s" from id and name) and then the sub-services ("%3i, %3i, %s,
// %s" from service id, sub-service id, service name and sub-service name; the service
// name is that of the first service row with the id, empty for id 0 or none) of the
// current dump and of the CD form, sorted together. A service file without a row is an
// error and the sub-service file is then not read; a sub-service file without a row is
// none.
LookupResult ReadRrlServices(const wxString& servicePath, const wxString& subservicePath);
LookupResult ReadCdServices(const wxString& servicePath, const wxString& subservicePath);

// The ids of a service entry's text: its first integer, then, after blanks and tabs, the
// next (each as an absolute value; 0 where there is none).
ServiceChoice ParseServiceEntry(const wxString& text);

} // namespace RegisterLookups
