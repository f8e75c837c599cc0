// The register's lookup tables in both forms, as the access-area and service choosers read
// them, with what the choosers offer from them. Written with CR LF line ends, quoted
// names (one with a comma and doubled quotes), a quoted id, a Windows-1252 byte, an empty
// line and both sub-service column orders. Header only; shared by the lookup builders'
// tests and the main window's. Main thread or any; no shared state.
#pragma once

#include "TestSupport.h"

#include <wx/filename.h>
#include <wx/string.h>

#include <string>
#include <vector>

namespace LookupFixtures {

// "access_area.csv": key, number shown, name. NORTH (key 9) follows NORTH COAST (key 7);
// the quoted key 15 carries a name with a comma, doubled quotes and the Windows-1252 byte
// 0xC9 (É); the key -3 is read as 3.
inline const std::string RrlAreas = "AREA_ID,AREA_NUMBER,AREA_NAME,ISSUE_DATE\r\n"
                                    "12,34,\"SYDNEY REGION\",2001-01-01\r\n"
                                    "\r\n"
                                    "7,5,NORTH COAST\r\n"
                                    "9,6,NORTH\r\n"
                                    "\"15\",101,\"CAF\xC9"
                                    ", \"\"OLD\"\" TOWN\"\r\n"
                                    "-3,2,NEGATIVE\r\n";
// What the area chooser offers from them, in order, with each entry's key and line.
struct AreaOffer {
    wxString text;
    int key;
    wxString line;
};
inline std::vector<AreaOffer> RrlAreaOffers()
{
    return {
        {" 2, NEGATIVE", 3, "-3,2,NEGATIVE"},
        {" 5, NORTH COAST", 7, "7,5,NORTH COAST"},
        {" 6, NORTH", 9, "9,6,NORTH"},
        {wxString::FromUTF8("101, CAF\xC3\x89, \"OLD\" TOWN"), 15,
         wxString::FromUTF8("\"15\",101,\"CAF\xC3\x89, \"\"OLD\"\" TOWN\"")},
        {"34, SYDNEY REGION", 12, "12,34,\"SYDNEY REGION\",2001-01-01"},
    };
}

// "accsarea.csv" of the CD form: key (also shown), name.
inline const std::string CdAreas = "AREA,NAME\r\n12,\"NORTH, WEST\"\r\n5,CENTRAL\r\n";
inline std::vector<AreaOffer> CdAreaOffers()
{
    return {{" 5, CENTRAL", 5, "5,CENTRAL"}, {"12, NORTH, WEST", 12, "12,\"NORTH, WEST\""}};
}

// "licence_service.csv" and "licence_subservice.csv" (sub-service id first). Service 7
// has two rows (sub-services take the first name); service 0 has a row, but a
// sub-service of service 0 is offered without a service name, as is one of the unknown
// service 44.
inline const std::string RrlServices = "SV_ID,SV_NAME\r\n7,FIXED\r\n\"2\",\"BROADCASTING\"\r\n7,SECOND FIXED\r\n"
                                       "0,UNASSIGNED\r\n";
inline const std::string RrlSubservices = "SS_ID,SV_SV_ID,SS_NAME\r\n25,7,POINT TO POINT\r\n"
                                          "3,7,\"POINT TO MULTIPOINT\"\r\n9,44,ORPHAN\r\n4,0,ZERO\r\n";
// "lictype.csv" and "lisubtyp.csv" (service id first).
inline const std::string CdServices = "LICTYPE,NAME\r\n7,FIXED\r\n";
inline const std::string CdSubservices = "LICTYPE,SUBTYPE,NAME\r\n7,25,POINT TO POINT\r\n";

// What the service chooser offers from each form, in order.
inline std::vector<wxString> RrlServiceOffers()
{
    return {"  0,   0, UNASSIGNED",
            "  0,   4, , ZERO",
            "  2,   0, BROADCASTING",
            "  7,   0, FIXED",
            "  7,   0, SECOND FIXED",
            "  7,   3, FIXED, POINT TO MULTIPOINT",
            "  7,  25, FIXED, POINT TO POINT",
            " 44,   9, , ORPHAN"};
}
inline std::vector<wxString> CdServiceOffers()
{
    return {"  7,   0, FIXED", "  7,  25, FIXED, POINT TO POINT"};
}

// The current dump's three lookup files in folder.
inline void WriteRrlLookups(const wxString& folder)
{
    TestSupport::WriteBytes(wxFileName(folder, "access_area.csv").GetFullPath(), RrlAreas);
    TestSupport::WriteBytes(wxFileName(folder, "licence_service.csv").GetFullPath(), RrlServices);
    TestSupport::WriteBytes(wxFileName(folder, "licence_subservice.csv").GetFullPath(), RrlSubservices);
}

// The CD form's lookup files in folder, named in other cases than the program asks for:
// "Brevan/ACCSAREA.CSV", "LicType.csv", "LISUBTYP.CSV". Returns the area file's path.
inline wxString WriteCdLookups(const wxString& folder)
{
    const wxString brevan = wxFileName(folder, "Brevan").GetFullPath();
    wxFileName::Mkdir(brevan);
    const wxString areas = wxFileName(brevan, "ACCSAREA.CSV").GetFullPath();
    TestSupport::WriteBytes(areas, CdAreas);
    TestSupport::WriteBytes(wxFileName(folder, "LicType.csv").GetFullPath(), CdServices);
    TestSupport::WriteBytes(wxFileName(folder, "LISUBTYP.CSV").GetFullPath(), CdSubservices);
    return areas;
}

} // namespace LookupFixtures
