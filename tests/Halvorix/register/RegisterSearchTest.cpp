// The register search run headless with a fake host: every filter of the current
// register dump on a small fixture register built so that each filter drops its own
// device, the assembly of a record from the detail tables, the early exits with their
// exact reports and header-only files, cancel at each kind of stage, progress, the older
// CD form, the real detached thread, and the same file and report on any number of
// threads.
#include "register/RegisterSearch.h"

#include "assignments/AssignList.h"
#include "assignments/Assignment.h"
#include "assignments/CSVRowReader.h"
#include "register/ExtractThread.h"
#include "FailingAllocations.h"
#include "FakeWorkerHost.h"
#include "RegisterFixtures.h"
#include "geo/Geodesy.h"
#include "pfd/PFDCalcs.h"
#include "base/NumberText.h"
#include "workers/MainFrameIds.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <new>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#ifdef __linux__
#include <sys/inotify.h>
#include <unistd.h>
#endif

using TestSupport::FakeWorkerHost;
using TestSupport::TempDir;

namespace {

const std::string Bom = "\xEF\xBB\xBF";

std::string HeaderOnlyFile()
{
    return Bom + ExtractHeader + "\r\n";
}

// One row of device_details.csv, 54 columns, in the register's layout.
struct Device {
    int access;                      // column 4 "access-1": the record's access_id
    const char* licence = "1002/1";  // column 2
    long long freqHz = 455000000;    // column 9; 0 = empty
    long long carrierHz = 0;         // column 11; 0 = empty
    const char* emission = "16K0F3E";
    const char* mode = "T";
    int site = 501;                  // 0 = empty (an area-wide device)
    int serviceId = 8;
    int subserviceId = 21;
    int area = 3000;                 // column 33
    int antenna = 0;
    int satellite = 0;
    const char* powerUnit = "W";     // column 15
    const char* eirpUnit = "W";      // column 25
};

std::string Number(long long value)
{
    return value == 0 ? std::string() : std::to_string(value);
}

std::string DeviceRow(const Device& d)
{
    std::vector<std::string> f(54);
    f[0] = std::to_string(90000 + d.access);
    f[1] = d.licence;
    f[3] = std::to_string(d.access) + "-1";
    f[4] = "2020-01-01";
    f[8] = Number(d.freqHz);
    f[9] = "12500";
    f[10] = Number(d.carrierHz);
    f[11] = d.emission;
    f[12] = d.mode;
    f[13] = "5";
    f[14] = d.powerUnit;
    f[15] = Number(d.site);
    f[16] = Number(d.antenna);
    f[17] = "V";
    f[18] = "ND";
    f[19] = "30";
    f[23] = "20";
    f[24] = d.eirpUnit;
    f[25] = Number(d.serviceId);
    f[26] = Number(d.subserviceId);
    f[32] = Number(d.area);
    f[33] = "VK2ABC";
    f[36] = "FB";
    f[42] = Number(d.satellite);
    f[46] = "Peak";
    std::string row;
    for (size_t i = 0; i < f.size(); ++i) {
        if (i)
            row += ',';
        row += f[i];
    }
    return row;
}

std::string Table(const std::string& header, const std::vector<std::string>& rows)
{
    std::string text = header + "\r\n";
    for (const std::string& row : rows)
        text += row + "\r\n";
    return text;
}

const char* const ClientHeader = "CLIENT_NO,LICENCEE,TRADING_NAME,ACN,ABN";
const char* const LicenceHeader = "LICENCE_NO,CLIENT_NO,SV_ID,SS_ID,LICENCE_TYPE_NAME,LICENCE_CATEGORY_NAME,A,B,C,D,E,F,G,SHIP_NAME,H,I";
const char* const SiteHeader = "SITE_ID,LATITUDE,LONGITUDE,NAME,STATE,LICENSING_AREA_ID,POSTCODE,P,E,H";
// The device table's 54 titles: a row cut short is told by holding fewer fields.
const std::string DeviceHeader = [] {
    std::string header = "SDD_ID,LICENCE_NO";
    for (int column = 3; column <= 54; ++column)
        header += ",COLUMN_" + std::to_string(column);
    return header;
}();

// A register whose licensees, licences and sites serve the filter table:
// clients 1 ALPHA (no match for "beta"), 2 "Beta Comms Pty Ltd" (matches only once the
// name is upper-cased), 3 GAMMA trading as "Beta Mobile" (matches by trading name);
// sites 501 and 502 in range and named HILL in NSW, 504 without a position, 505 out of
// range, 506 in range but in the ACT, 507 in range but without HILL.
void WriteFilterRegister(const TempDir& dir, const std::vector<Device>& devices)
{
    TestSupport::WriteBytes(dir.File("client.csv"),
                            Table(ClientHeader, {"1,ALPHA RADIO PTY LTD,,111,222", "2,Beta Comms Pty Ltd,,,",
                                                 "3,GAMMA HOLDINGS,\"Beta Mobile\",,", "4,DELTA SERVICES,,,"}));
    TestSupport::WriteBytes(dir.File("licence.csv"),
                            Table(LicenceHeader, {"1001/1,1,7,16,Fixed,Point to Point,,,,,,,,,,",
                                                  "1002/1,2,8,21,Land Mobile,Land Mobile System,,,,,,,,,,",
                                                  "1003/1,3,8,21,Land Mobile,Land Mobile System,,,,,,,,,,"}));
    TestSupport::WriteBytes(dir.File("site.csv"),
                            Table(SiteHeader, {"501,-33.8568,151.2153,\"Sydney Hill Tower, Centrepoint\",NSW,11,2000,,,",
                                               "502,-33.815,151.003,Parramatta Hill,nsw,11,2150,,,",
                                               "504,,,Hill Area,NSW,0,,,,",
                                               "505,-32.93,151.75,Newcastle Hill,NSW,12,2300,,,",
                                               "506,-33.90,151.10,Hill Base,ACT,13,2600,,,",
                                               "507,-33.797,151.181,Chatswood Exchange,NSW,11,2067,,,"}));
    std::vector<std::string> rows;
    for (const Device& device : devices)
        rows.push_back(DeviceRow(device));
    TestSupport::WriteBytes(dir.File("device_details.csv"), Table(DeviceHeader, rows));
    TestSupport::WriteBytes(dir.File("antenna.csv"), Table("ANTENNA_ID", {}));
    TestSupport::WriteBytes(dir.File("licensing_area.csv"), Table("LICENSING_AREA_ID,DESCRIPTION", {"11,Sydney"}));
    TestSupport::WriteBytes(dir.File("access_area.csv"), Table("AREA_ID,AREA_CODE,AREA_NAME,AREA_CATEGORY", {}));
    TestSupport::WriteBytes(dir.File("satellite.csv"), Table("SA_ID", {}));
}

// Each device is dropped by the filter its comment names, and by no other of the full
// request below.
std::vector<Device> FilterDevices()
{
    std::vector<Device> d;
    d.push_back({101});
    // Frequency edges touching the band, and the carrier frequency standing in.
    d.push_back({102, "1003/1", 449992000, 0, "16K0F3E", "T/R", 502});
    d.push_back({103, "1002/1", 460008000});
    d.push_back({104, "1003/1", 0, 455000000, "16K0F3E", "T", 502});
    d.push_back({105, "1001/1"});                                   // licensee
    d.push_back({106, "1002/1", 455000000, 0, "16K0F3E", "T", 507}); // site name
    d.push_back({107, "1002/1", 455000000, 0, "16K0F3E", "T", 505}); // range
    d.push_back({108, "1002/1", 455000000, 0, "16K0F3E", "T", 504}); // range, unless Area
    d.push_back({109, "1002/1", 455000000, 0, "16K0F3E", "T", 506}); // state
    d.push_back({110, "1002/1", 455000000, 0, "16K0F3E", "R"});      // direction
    Device area{111};
    area.area = 3001;                                                // access area
    d.push_back(area);
    Device service{112};
    service.serviceId = 7;                                           // service
    d.push_back(service);
    Device subservice{113};
    subservice.subserviceId = 22;                                    // sub-service
    d.push_back(subservice);
    d.push_back({114, "1002/1", 470000000});                         // frequency
    d.push_back({115, "1002/1", 0, 0});                              // no frequency at all
    d.push_back({116, "1002/1", 455000000, 0, "16K0F3E", "T", 0});   // no site: any site filter
    d.push_back({117, "1002/1", 449991999});                         // just below the band
    // As 101, with a quoted licence number (read field by field).
    d.push_back({118, "\"1002/1\""});
    // As 101 and 110, with units the reader reports; the receiver is dropped, and its
    // message is raised all the same.
    Device power{119};
    power.powerUnit = "dBW";
    d.push_back(power);
    Device eirp{120, "1002/1", 455000000, 0, "16K0F3E", "R"};
    eirp.eirpUnit = "mW";
    d.push_back(eirp);
    return d;
}

// No filter at all.
ExtractRequest BareRequest(const wxString& folder, int databaseType, const wxString& output)
{
    ExtractRequest request;
    request.RegisterFolder = folder;
    request.DatabaseType = databaseType;
    request.OutputFile = output;
    return request;
}

// Every filter on; keeps 101 to 104, 118 and 119.
ExtractRequest FullRequest(const TempDir& dir)
{
    ExtractRequest r;
    r.RegisterFolder = dir.Path();
    r.OutputFile = dir.File("out.extraction.csv");
    r.Freqsearch = true;
    r.Lofreq = 450e6;
    r.Hifreq = 460e6;
    r.Locsearch = true;
    r.Lat = -33.8568;
    r.Lon = 151.2153;
    r.Range = 50;
    r.Area = false;
    r.Sitesearch = true;
    r.Site = " hill\t";
    r.Clientsearch = true;
    r.Client = "\t beta ";
    r.Direction = 1;
    r.Statesearch = true;
    r.StatesList[1] = true; // NSW
    r.Areasearch = true;
    r.SearchAreaId = 3000;
    r.Servicesearch = true;
    r.SearchServiceId = 8;
    r.SearchSubserviceId = 21;
    return r;
}

std::vector<Assignment> ReadExtraction(const wxString& path)
{
    std::vector<Assignment> records;
    CSVRowReader reader;
    if (!reader.Open(path))
        return records;
    std::string_view row;
    reader.ReadRow(row);
    while (reader.ReadRow(row)) {
        if (!row.empty())
            records.emplace_back().ParseCSVLine(true, false, row);
    }
    return records;
}

std::set<int> AccessIds(const wxString& path)
{
    std::set<int> ids;
    for (const Assignment& a : ReadExtraction(path))
        ids.insert(a.access_id);
    return ids;
}

// Runs the search on this thread; returns the final report.
wxString RunSearch(const ExtractRequest& request, FakeWorkerHost& host)
{
    RegisterSearch search(request, host);
    search.Run();
    return host.FinalReport();
}

wxString RunSearch(const ExtractRequest& request)
{
    FakeWorkerHost host;
    return RunSearch(request, host);
}

// Cancels once a progress text starts with trigger, holds fragment and (when given) does
// not hold absent.
class CancellingHost : public FakeWorkerHost {
public:
    CancellingHost(wxString trigger, wxString fragment = wxString(), wxString absent = wxString())
        : m_trigger(std::move(trigger)), m_fragment(std::move(fragment)), m_absent(std::move(absent))
    {
    }
    void SetThreadMessage(wxString text, int percent) override
    {
        if (percent < 100 && text.StartsWith(m_trigger) && text.Contains(m_fragment)
            && (m_absent.empty() || !text.Contains(m_absent)))
            Cancel();
        FakeWorkerHost::SetThreadMessage(std::move(text), percent);
    }

private:
    wxString m_trigger;
    wxString m_fragment;
    wxString m_absent;
};

// Devices with the access ids from first on, with no detail that a filter drops.
std::vector<Device> NumberedDevices(int first, int count)
{
    std::vector<Device> devices;
    for (int i = 0; i < count; ++i)
        devices.push_back({first + i});
    return devices;
}

// Rows of the older CD register, transmitters at 455 MHz with the access ids from first on.
std::string CDRows(int first, int count)
{
    std::string rows;
    for (int i = 0; i < count; ++i) {
        Assignment a;
        a.access_id = first + i;
        a.freq_ass = 455e6;
        a.mode = "T";
        std::string row;
        a.FormatCSVLine(row);
        rows += row + "\r\n";
    }
    return rows;
}

// What a search left: its extraction file's bytes and its final report.
struct SearchRun {
    std::string file;
    wxString report;
};

const wxString Completed = "Search completed succesfully.\n";
const wxString Terminated = "Search terminated before completion.\n";
// A cancelled search ends as a terminated one, with why its file holds no rows after it,
// and, when the file of the header alone took the place of an earlier file, says so.
const wxString NoRows = "The extraction file holds no rows\nbecause the search was cancelled.\n";
const wxString Replaced = "It replaced the earlier file.\n";
// A search that failed says so after its counts, which are of the records found.
const wxString NotWritten = "The extraction was not written.\n";
// The bytes of a file that stood at the output before a search.
const std::string EarlierExtraction = "an earlier extraction";

// The report of a search that could not start: the message that stopped it in short (a
// file by its name) in the summary, then in full.
wxString NotStarted(const wxString& shortCause, const wxString& cause)
{
    return "Errors during Extraction\n" + shortCause + "\n\n\n" + cause;
}

wxString Summary(int searched, int extracted, const wxString& ending)
{
    return wxString::Format("Searched %d assignments.\nExtracted %d records.\n", searched, extracted) + ending;
}

} // namespace

TEST(RegisterSearch, EachFilterDropsItsOwnDevices)
{
    TempDir dir;
    WriteFilterRegister(dir, FilterDevices());
    struct Case {
        const char* name;
        void (*change)(ExtractRequest&);
        std::set<int> expected;
    };
    const Case cases[] = {
        {"every filter", [](ExtractRequest&) {}, {101, 102, 103, 104, 118, 119}},
        {"without licensee", [](ExtractRequest& r) { r.Clientsearch = false; }, {101, 102, 103, 104, 105, 118, 119}},
        {"without site name", [](ExtractRequest& r) { r.Sitesearch = false; }, {101, 102, 103, 104, 106, 118, 119}},
        {"without range", [](ExtractRequest& r) { r.Locsearch = false; }, {101, 102, 103, 104, 107, 108, 118, 119}},
        {"range with Australia-wide", [](ExtractRequest& r) { r.Area = true; }, {101, 102, 103, 104, 108, 118, 119}},
        {"without state", [](ExtractRequest& r) { r.Statesearch = false; }, {101, 102, 103, 104, 109, 118, 119}},
        {"transmitters and receivers", [](ExtractRequest& r) { r.Direction = 0; }, {101, 102, 103, 104, 110, 118, 119, 120}},
        {"receivers only", [](ExtractRequest& r) { r.Direction = 2; }, {102, 110, 120}},
        {"without access area", [](ExtractRequest& r) { r.Areasearch = false; }, {101, 102, 103, 104, 111, 118, 119}},
        {"access area 0 tests nothing", [](ExtractRequest& r) { r.SearchAreaId = 0; }, {101, 102, 103, 104, 111, 118, 119}},
        {"without service", [](ExtractRequest& r) { r.Servicesearch = false; }, {101, 102, 103, 104, 112, 113, 118, 119}},
        {"service without sub-service", [](ExtractRequest& r) { r.SearchSubserviceId = 0; }, {101, 102, 103, 104, 113, 118, 119}},
        {"sub-service without service tests nothing", [](ExtractRequest& r) { r.SearchServiceId = 0; },
         {101, 102, 103, 104, 112, 113, 118, 119}},
        {"without frequency", [](ExtractRequest& r) { r.Freqsearch = false; }, {101, 102, 103, 104, 114, 115, 117, 118, 119}},
        {"several off at once",
         [](ExtractRequest& r) {
             r.Clientsearch = false;
             r.Freqsearch = false;
             r.Direction = 0;
         },
         {101, 102, 103, 104, 105, 110, 114, 115, 117, 118, 119, 120}},
        {"no filter keeps even the device without a site",
         [](ExtractRequest& r) { r = BareRequest(r.RegisterFolder, 1, r.OutputFile); },
         {101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119, 120}},
        {"range alone, without Australia-wide",
         [](ExtractRequest& r) {
             ExtractRequest range = BareRequest(r.RegisterFolder, 1, r.OutputFile);
             range.Locsearch = true;
             range.Lat = r.Lat;
             range.Lon = r.Lon;
             range.Range = r.Range;
             r = range;
         },
         {101, 102, 103, 104, 105, 106, 109, 110, 111, 112, 113, 114, 115, 117, 118, 119, 120}},
        {"range alone, with Australia-wide",
         [](ExtractRequest& r) {
             ExtractRequest range = BareRequest(r.RegisterFolder, 1, r.OutputFile);
             range.Locsearch = true;
             range.Area = true;
             range.Lat = r.Lat;
             range.Lon = r.Lon;
             range.Range = r.Range;
             r = range;
         },
         {101, 102, 103, 104, 105, 106, 108, 109, 110, 111, 112, 113, 114, 115, 117, 118, 119, 120}},
        {"state alone, lower-case state in the file",
         [](ExtractRequest& r) {
             ExtractRequest state = BareRequest(r.RegisterFolder, 1, r.OutputFile);
             state.Statesearch = true;
             state.StatesList[1] = true;
             r = state;
         },
         {101, 102, 103, 104, 105, 106, 107, 108, 110, 111, 112, 113, 114, 115, 117, 118, 119, 120}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExtractRequest request = FullRequest(dir);
        c.change(request);
        const wxString report = RunSearch(request);
        EXPECT_EQ(AccessIds(request.OutputFile), c.expected);
        EXPECT_EQ(report, Summary(20, static_cast<int>(c.expected.size()), Completed)
                              + "\n\nUnknown power Unit: dBW SDD_ID: 90119\nUnknown eirp Unit: mW SDD_ID: 90120");
    }
}

TEST(RegisterSearch, RecordsAreCompletedFromEveryDetailTable)
{
    TempDir dir;
    TestSupport::WriteBytes(dir.File("client.csv"),
                            Table(ClientHeader, {"1,ALPHA RADIO PTY LTD,,,", "3,\"GAMMA HOLDINGS, INC\",\"Beta \"\"Mobile\"\"\",,",
                                                 "3,GAMMA DUPLICATE,,,"}));
    // Licence 1001 has two rows, n/1 and n/2: the first row serves both.
    TestSupport::WriteBytes(dir.File("licence.csv"),
                            Table(LicenceHeader, {"1001/1,1,7,16,Fixed,Point to Point,,,,,,,,,,",
                                                  "1001/2,3,8,21,Land Mobile,Land Mobile System,,,,,,,,,,",
                                                  "1003/1,3,10,26,Maritime Ship,Ship Station Class A,,,,,,,,MV Petrel,,"}));
    TestSupport::WriteBytes(dir.File("site.csv"),
                            Table(SiteHeader, {"501,-33.8568,151.2153,\"Sydney Tower, Centrepoint\",NSW,11,2000,,,",
                                               "501,-1,1,Second row of 501,VIC,12,3000,,,"}));
    TestSupport::WriteBytes(dir.File("antenna.csv"),
                            Table("ANTENNA_ID,GAIN,FB,BW,A,B,C,D,E,SIZE,TYPE,MODEL,MAKER",
                                  {"77,38.2,40,1.1,,,,,,1.2,Parabolic,VHLP4-7W,\"Corvane, Radio\""}));
    TestSupport::WriteBytes(dir.File("licensing_area.csv"), Table("LICENSING_AREA_ID,DESCRIPTION", {"11,Sydney"}));
    // The device carries the area's code (column 2), the table is keyed by column 1.
    TestSupport::WriteBytes(dir.File("access_area.csv"),
                            Table("AREA_ID,AREA_CODE,AREA_NAME,AREA_CATEGORY", {"3000,4100,\"Australia Wide\",1"}));
    TestSupport::WriteBytes(dir.File("satellite.csv"),
                            Table("SA_ID,NAME,LONG,A,B,C", {"600,AUSTRALSAT 3,156,,,", "601,NOLONG SAT,,,,"}));
    Device fixed{201, "1001/2"};
    fixed.antenna = 77;
    fixed.satellite = 600;
    Device ship{202, "1003/1", 156800000, 0, "16K0F3E", "T/R", 0};
    ship.satellite = 601;
    TestSupport::WriteBytes(dir.File("device_details.csv"), Table(DeviceHeader, {DeviceRow(fixed), DeviceRow(ship)}));

    // The whole tables: licence 1001's first row (n/1, client 1) completes the n/2 device.
    {
        const ExtractRequest request = BareRequest(dir.Path(), 1, dir.File("out.csv"));
        EXPECT_EQ(RunSearch(request), Summary(2, 2, Completed));
        const std::vector<Assignment> records = ReadExtraction(request.OutputFile);
        ASSERT_EQ(records.size(), 2u);

        const Assignment& fixedLink = records[0];
        EXPECT_EQ(fixedLink.access_id, 201);
        EXPECT_EQ(fixedLink.licence_no, 1001);
        EXPECT_EQ(fixedLink.client_no, 1);
        EXPECT_EQ(fixedLink.licensee, "ALPHA RADIO PTY LTD");
        EXPECT_EQ(fixedLink.lic_type, "Fixed");
        EXPECT_EQ(fixedLink.lic_category, "Point to Point");
        EXPECT_EQ(fixedLink.sys_lt_id, 7);
        EXPECT_EQ(fixedLink.location, "Sydney Tower, Centrepoint");
        EXPECT_DOUBLE_EQ(fixedLink.latitude, -33.8568);
        EXPECT_DOUBLE_EQ(fixedLink.longitude, 151.2153);
        EXPECT_EQ(fixedLink.site_state, "NSW");
        EXPECT_EQ(fixedLink.postcode, "2000");
        EXPECT_EQ(fixedLink.lic_area, "Sydney");
        EXPECT_EQ(fixedLink.area_id, 4100);
        EXPECT_EQ(fixedLink.access_area_name, "Australia Wide");
        EXPECT_DOUBLE_EQ(fixedLink.ant_gain, 38.2);
        EXPECT_EQ(fixedLink.ant_model, "VHLP4-7W");
        EXPECT_EQ(fixedLink.ant_manuf, "Corvane, Radio");
        EXPECT_EQ(fixedLink.satellite, "AUSTRALSAT 3 (156E)");

        const Assignment& ship = records[1];
        EXPECT_EQ(ship.access_id, 202);
        EXPECT_EQ(ship.licence_no, 1003);
        EXPECT_EQ(ship.client_no, 3);
        EXPECT_EQ(ship.licensee, "GAMMA HOLDINGS, INC (Beta \"Mobile\")");
        EXPECT_EQ(ship.lic_type, "Maritime Ship");
        // No site: the licence's ship name alone in parentheses, without a blank before.
        EXPECT_EQ(ship.location, "(MV Petrel)");
        EXPECT_EQ(ship.satellite, "NOLONG SAT");
        EXPECT_EQ(ship.longitude, 0);
    }
    // Through the licensee the licence stage uses the licences stage 2 found, where the
    // first row of 1001 is GAMMA's n/2; the device without a site fails the state filter.
    {
        ExtractRequest request = BareRequest(dir.Path(), 1, dir.File("out.csv"));
        request.Clientsearch = true;
        request.Client = "gamma";
        request.Statesearch = true;
        request.StatesList[1] = true;
        EXPECT_EQ(RunSearch(request), Summary(2, 1, Completed));
        const std::vector<Assignment> records = ReadExtraction(request.OutputFile);
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].access_id, 201);
        EXPECT_EQ(records[0].client_no, 3);
        EXPECT_EQ(records[0].licensee, "GAMMA HOLDINGS, INC (Beta \"Mobile\")");
        EXPECT_EQ(records[0].lic_type, "Land Mobile");
        EXPECT_EQ(records[0].location, "Sydney Tower, Centrepoint");
        EXPECT_EQ(records[0].satellite, "AUSTRALSAT 3 (156E)");
    }
}

TEST(RegisterSearch, EarlyExitsReportAndLeaveAHeaderOnlyFile)
{
    TempDir dir;
    WriteFilterRegister(dir, FilterDevices());
    TempDir empty;
    TempDir noDevices;
    WriteFilterRegister(noDevices, {});
    wxRemoveFile(noDevices.File("device_details.csv"));
    struct Folders {
        const TempDir& empty;
        const TempDir& noDevices;
    };
    const Folders folders{empty, noDevices};
    struct Case {
        const char* name;
        void (*change)(ExtractRequest&, const Folders&);
        wxString report;
        bool headerOnly; // else: no output file at all
        // A search that went through its stages did its work: what it raised are
        // warnings; one that could not go on failed.
        RunEnd end;
    };
    const Case cases[] = {
        {"licensee matching nothing",
         [](ExtractRequest& r, const Folders&) {
             r.Clientsearch = true;
             r.Client = "nobody";
         },
         Summary(0, 0, Completed) + "\n\nFound no licencee matching : NOBODY", true, RunEnd::Completed},
        {"licensees without licences",
         [](ExtractRequest& r, const Folders&) {
             r.Clientsearch = true;
             r.Client = "delta";
         },
         Summary(0, 0, Completed)
             + "\n\nFound 1 licencees matching : DELTA But found no licences for those licencees.",
         true, RunEnd::Completed},
        {"no site matching",
         [](ExtractRequest& r, const Folders&) {
             r.Sitesearch = true;
             r.Site = "nowhere";
         },
         Summary(0, 0, Completed) + "\n\nFound no site matching name or location.", true, RunEnd::Completed},
        // The cause stood only among the raised messages, under the summary's Details.
        {"device table missing: the device stage ran",
         [](ExtractRequest& r, const Folders& f) { r.RegisterFolder = f.noDevices.Path(); },
         "Error - File not found: device_details.csv\n" + Summary(0, 0, Terminated)
             + "\n\nError - File not found: " + noDevices.File("device_details.csv"),
         true, RunEnd::Failed},
        {"register folder without the key file",
         [](ExtractRequest& r, const Folders& f) { r.RegisterFolder = f.empty.Path(); },
         NotStarted("Error - File not found: licence.csv", "Error - File not found: " + empty.File("licence.csv")),
         false, RunEnd::Failed},
        {"empty register folder name", [](ExtractRequest& r, const Folders&) { r.RegisterFolder.clear(); },
         NotStarted("Error - empty file name?", "Error - empty file name?"), false, RunEnd::Failed},
        {"output in a missing folder",
         [](ExtractRequest& r, const Folders& f) { r.OutputFile = f.empty.File("no/such/out.csv"); },
         NotStarted("Error - Failed to open file: out.csv",
                    "Error - Failed to open file: " + empty.File("no/such/out.csv") + " Folder " +
                        empty.File("no/such") + ": No such file or directory. No file was written."),
         false, RunEnd::Failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExtractRequest request = BareRequest(dir.Path(), 1, dir.File("out.csv"));
        if (TestSupport::Exists(request.OutputFile))
            wxRemoveFile(request.OutputFile);
        c.change(request, folders);
        FakeWorkerHost host;
        EXPECT_EQ(RunSearch(request, host), c.report);
        if (c.headerOnly)
            EXPECT_EQ(TestSupport::ReadBytes(request.OutputFile), HeaderOnlyFile());
        else
            EXPECT_FALSE(TestSupport::Exists(dir.File("out.csv")));
        // The report is handed over with 100, then the end event, as the last act.
        const auto events = host.EndEvents();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].id, ID_EXTRACT_THREAD);
        EXPECT_TRUE(events[0].reportGiven);
        EXPECT_EQ(events[0].end, c.end);
        EXPECT_EQ(events[0].messagesBefore, host.Messages().size());
        EXPECT_EQ(host.Messages().back().percent, 100);
    }
}

TEST(RegisterSearch, CancelKeepsWhatItsStageHadWritten)
{
    TempDir dir;
    WriteFilterRegister(dir, NumberedDevices(1000, 250));
    TempDir cd;
    TestSupport::WriteBytes(cd.File("assign.csv"), CDRows(1000, 250));
    struct Case {
        const char* name;
        const TempDir& folder;
        int databaseType;
        bool byLicensee;
        wxString trigger;  // cancel once a progress text starts with this
        wxString fragment; // and holds this
        wxString report;
        size_t kept;
        bool earlier = true; // a file stands at the output before the search
    };
    const Case cases[] = {
        // Stage 2 stopped at its first row: it said it found no licences for those
        // licencees, an error about a search that never looked.
        {"stage 2", dir, 1, true, "Stage 2/11", "", Summary(0, 0, Terminated) + NoRows + Replaced, 0},
        // A stop after the device stage wrote every device found so far without its
        // details: a file that looked whole and mapped them all without a position.
        {"stage 4 after 100 rows", dir, 1, false, "Stage 4/11", "Records Searched: 100\n",
         Summary(100, 0, Terminated) + NoRows + Replaced, 0},
        {"stage 6", dir, 1, false, "Stage 6/11", "", Summary(250, 0, Terminated) + NoRows + Replaced, 0},
        {"stage 6, no earlier file", dir, 1, false, "Stage 6/11", "", Summary(250, 0, Terminated) + NoRows, 0, false},
        // A stop while the file was written went on to write it whole.
        {"writing the file", dir, 1, false, "Writing the extraction file.\n", "Rows Written: 0 of 250\n",
         Summary(250, 0, Terminated) + NoRows + Replaced, 0},
        // The CD pass writes each match at once, whole: those found stay.
        {"CD pass after 100 rows", cd, 0, false, "\nRecords Searched: 100\n", "", Summary(100, 100, Terminated), 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExtractRequest request = BareRequest(c.folder.Path(), c.databaseType, dir.File("out.csv"));
        if (c.earlier)
            TestSupport::WriteBytes(request.OutputFile, EarlierExtraction);
        else
            wxRemoveFile(request.OutputFile);
        if (c.byLicensee) {
            request.Clientsearch = true;
            request.Client = "beta";
        }
        CancellingHost host(c.trigger, c.fragment);
        EXPECT_EQ(RunSearch(request, host), c.report);
        const std::vector<Assignment> records = ReadExtraction(request.OutputFile);
        ASSERT_EQ(records.size(), c.kept);
        if (c.kept > 0) {
            EXPECT_EQ(records.front().access_id, 1000);
            EXPECT_EQ(records.back().access_id, 1000 + static_cast<int>(c.kept) - 1);
            // The rows are those of the CD file, which names no site or licence type.
            EXPECT_TRUE(records.back().location.empty());
            EXPECT_EQ(records.back().lic_type, "");
        } else {
            EXPECT_EQ(TestSupport::ReadBytes(request.OutputFile), HeaderOnlyFile());
        }
    }
}

// On several threads the device table is taken a piece at a time: a cancel after the
// first pieces stops there, and the file keeps only its header.
TEST(RegisterSearch, CancelBetweenThePiecesOfTheDeviceTableLeavesOnlyTheHeader)
{
    TempDir dir;
    WriteFilterRegister(dir, NumberedDevices(1000, 250));
    for (const int threads : {3, 8}) {
        SCOPED_TRACE(threads);
        ExtractRequest request = BareRequest(dir.Path(), 1, dir.File("out.csv"));
        request.Threads = threads;
        TestSupport::WriteBytes(request.OutputFile, EarlierExtraction);
        CancellingHost host("Stage 4/11", "", "Records Searched: 0\n");
        RegisterSearch search(request, host);
        search.SetPieceBytes(1000);
        search.Run();
        const wxString report = host.FinalReport();
        long searched = 0;
        ASSERT_TRUE(report.AfterFirst(' ').BeforeFirst(' ').ToLong(&searched)) << report;
        EXPECT_GT(searched, 0);
        EXPECT_LT(searched, 250);
        EXPECT_EQ(report, Summary(static_cast<int>(searched), 0, Terminated) + NoRows + Replaced);
        EXPECT_EQ(TestSupport::ReadBytes(request.OutputFile), HeaderOnlyFile());
    }
}

#ifdef __linux__
// A stop while the file was written gave the rows written so far the chosen name, then
// the header alone replaced them: for a moment a file that passed for a whole extraction
// stood there. The name is now taken once, by the header alone, as the folder's renames
// tell.
TEST(RegisterSearch, TheRowsOfAStoppedWriteNeverTakeTheChosenName)
{
    TempDir dir;
    WriteFilterRegister(dir, NumberedDevices(1000, 2500));
    TempDir out;
    const ExtractRequest request = BareRequest(dir.Path(), 1, out.File("out.csv"));
    TestSupport::WriteBytes(request.OutputFile, EarlierExtraction);
    const int watch = inotify_init1(IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, out.Path().fn_str(), IN_MOVED_TO), 0);
    // The first block of rows is in the file by then.
    CancellingHost host("Writing the extraction file.\n", "Rows Written: 1024 of 2500\n");
    EXPECT_EQ(RunSearch(request, host), Summary(2500, 0, Terminated) + NoRows + Replaced);
    EXPECT_EQ(TestSupport::ReadBytes(request.OutputFile), HeaderOnlyFile());
    std::vector<std::string> named;
    alignas(inotify_event) char events[4096];
    ssize_t bytes = 0;
    while ((bytes = read(watch, events, sizeof events)) > 0) {
        for (const char* at = events; at < events + bytes;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            if (event->len > 0)
                named.emplace_back(event->name);
            at += sizeof(inotify_event) + event->len;
        }
    }
    close(watch);
    EXPECT_EQ(named, std::vector<std::string>{"out.csv"});
    EXPECT_EQ(TestSupport::FileNamesIn(out.Path()), std::vector<wxString>{"out.csv"});
}
#endif

namespace {

// The raised message of a register file cut inside a row.
wxString CutText(const wxString& path)
{
    return "The register file " + path
        + " ends in the middle of a row: the register copy may be incomplete. Only its whole rows were searched.";
}

// The summary of a search of register files some of which were cut: no completion line.
// The cut files are named once, by the raised messages under it.
wxString CutSummary(int searched, int extracted)
{
    return Summary(searched, extracted, "");
}

// How many times part stands in text.
size_t Occurrences(const wxString& text, const wxString& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != wxString::npos; at = text.find(part, at + part.length()))
        ++count;
    return count;
}

void Append(const wxString& path, const std::string& bytes)
{
    TestSupport::WriteBytes(path, TestSupport::ReadBytes(path) + bytes);
}

} // namespace

// A device table cut mid-row (a download that stopped) was searched as if whole and
// reported "completed succesfully" over a fraction of the register.
TEST(RegisterSearch, RegisterFilesCutInsideARowAreSearchedToTheirLastWholeRowAndNamed)
{
    struct Case {
        const char* name;
        std::vector<const char*> cut; // tables cut inside their last row
        void (*change)(ExtractRequest&, const TempDir&);
        int searched;
        int extracted;
        std::vector<const char*> named; // the tables the report names, in order
    };
    const Case cases[] = {
        {"device table", {"device_details.csv"}, [](ExtractRequest&, const TempDir&) {}, 2, 2,
         {"device_details.csv"}},
        {"device table ending inside a quoted field",
         {},
         [](ExtractRequest&, const TempDir& dir) {
             Append(dir.File("device_details.csv"), "90104,1002/1,,104-1,\"2020-01\r\n");
         },
         3, 3, {"device_details.csv"}},
        {"device table whole without a last line end",
         {},
         [](ExtractRequest&, const TempDir& dir) {
             Append(dir.File("device_details.csv"), DeviceRow({104}));
         },
         4, 4, {}},
        {"site table, searched by site", {"site.csv"},
         [](ExtractRequest& r, const TempDir&) {
             r.Sitesearch = true;
             r.Site = "hill";
         },
         3, 3, {"site.csv"}},
        {"client table, searched by licensee", {"client.csv"},
         [](ExtractRequest& r, const TempDir&) {
             r.Clientsearch = true;
             r.Client = "beta";
         },
         3, 3, {"client.csv"}},
        {"licence table, loaded whole", {"licence.csv"}, [](ExtractRequest&, const TempDir&) {}, 3, 3,
         {"licence.csv"}},
        {"licensing area table, loaded whole", {"licensing_area.csv"}, [](ExtractRequest&, const TempDir&) {}, 3, 3,
         {"licensing_area.csv"}},
        {"site and device tables", {"site.csv", "device_details.csv"}, [](ExtractRequest&, const TempDir&) {}, 2, 2,
         {"device_details.csv", "site.csv"}},
        // The end-of-file byte after a cut row leaves it cut.
        {"device table cut, then the end-of-file byte",
         {"device_details.csv"},
         [](ExtractRequest&, const TempDir& dir) { Append(dir.File("device_details.csv"), "\x1A"); },
         2, 2, {"device_details.csv"}},
        {"device table cut inside a quoted field, then the end-of-file byte on a line",
         {},
         [](ExtractRequest&, const TempDir& dir) {
             Append(dir.File("device_details.csv"), "90104,1002/1,,104-1,\"2020-01\r\n\x1A\r\n");
         },
         3, 3, {"device_details.csv"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        WriteFilterRegister(dir, {{101}, {102}, {103}});
        for (const char* table : c.cut)
            RegisterFixtures::CutInsideLastRow(dir.File(table));
        ExtractRequest request = BareRequest(dir.Path(), 1, dir.File("out.csv"));
        c.change(request, dir);
        wxString raised;
        for (const char* table : c.named)
            raised += "\n" + CutText(dir.File(table));
        const wxString summary = c.named.empty() ? Summary(c.searched, c.extracted, Completed)
                                                 : CutSummary(c.searched, c.extracted);
        FakeWorkerHost host;
        const wxString report = RunSearch(request, host);
        EXPECT_EQ(report, raised.empty() ? summary : summary + "\n" + raised);
        // Each cut file is named once: the summary said it again above the raised message.
        EXPECT_EQ(Occurrences(report, "ends in the middle of a row"), c.named.size());
        EXPECT_EQ(ReadExtraction(request.OutputFile).size(), static_cast<size_t>(c.extracted));
        // It searched every whole row: it did its work, and the cut is a warning.
        ASSERT_EQ(host.EndEvents().size(), 1u);
        EXPECT_EQ(host.EndEvents()[0].end, RunEnd::Completed);
    }
}

TEST(RegisterSearch, CDFormCutInsideItsLastRowIsSearchedToItsLastWholeRow)
{
    TempDir dir;
    TestSupport::WriteBytes(dir.File("assign.csv"), CDRows(1, 3));
    RegisterFixtures::CutInsideLastRow(dir.File("assign.csv"));
    const ExtractRequest request = BareRequest(dir.Path(), 0, dir.File("out.csv"));
    EXPECT_EQ(RunSearch(request), CutSummary(2, 2) + "\n\n" + CutText(dir.File("assign.csv")));
    EXPECT_EQ(AccessIds(request.OutputFile), (std::set<int>{1, 2}));
}

// A register file ending in a DOS end-of-file byte (0x1A), as older tools leave one, was
// reported as ending in the middle of a row, without "Search completed succesfully.". The
// lines that end a file holding only blanks and control characters are no rows: neither
// searched nor cut; the byte that ends the last row, before its line end or without one,
// is no data of its last field.
TEST(RegisterSearch, BlankLinesEndingARegisterFileAreNoRows)
{
    struct Case {
        const char* name;
        const char* table;
        std::string ending;
        bool byLicenseeAndSite = false; // else the detail tables are loaded whole
        bool withoutLastLineEnd = false; // the table's last line end taken off first
        int databaseType = 1;
    };
    const Case cases[] = {
        {"device table, the byte alone", "device_details.csv", "\x1A"},
        {"device table, the byte and a line end", "device_details.csv", "\x1A\r\n"},
        {"device table, the byte right after its last row", "device_details.csv", "\x1A", false, true},
        // The byte before the last line end stayed in the row's last field.
        {"device table, the byte before its last line end", "device_details.csv", "\x1A\r\n", false, true},
        {"licensing area table, the byte before its last line end", "licensing_area.csv", "\x1A\r\n", false, true},
        {"the older CD form, the byte before its last line end", "assign.csv", "\x1A\r\n", false, true, 0},
        {"device table, blanks, tabs and empty lines", "device_details.csv", " \t\r\n\r\n\t\r\n"},
        {"device table, empty lines, then the byte", "device_details.csv", "\r\n\r\n\x1A"},
        {"device table, NUL bytes", "device_details.csv", std::string("\r\n\0\0\0", 5)},
        {"client table", "client.csv", "\x1A", true},
        {"licence table, searched", "licence.csv", "\x1A\r\n", true},
        {"licence table, loaded whole", "licence.csv", "\x1A"},
        {"site table", "site.csv", "\x1A", true},
        {"antenna table", "antenna.csv", "\x1A"},
        {"licensing area table", "licensing_area.csv", "\x1A"},
        {"access area table", "access_area.csv", "\x1A"},
        {"satellite table", "satellite.csv", "\x1A\r\n"},
        {"the older CD form", "assign.csv", "\x1A", false, false, 0},
        {"the older CD form, the byte right after its last row", "assign.csv", "\x1A", false, true, 0},
    };
    for (const Case& c : cases) {
        for (const int threads : {1, 4}) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << threads << " threads");
            TempDir dir;
            WriteFilterRegister(dir, {{101}, {102}, {103}});
            TestSupport::WriteBytes(dir.File("assign.csv"), CDRows(1, 3));
            ExtractRequest request = BareRequest(dir.Path(), c.databaseType, dir.File("out.csv"));
            request.Threads = threads;
            if (c.byLicenseeAndSite) {
                request.Clientsearch = true;
                request.Client = "beta";
                request.Sitesearch = true;
                request.Site = "hill";
            }
            auto search = [&request] {
                FakeWorkerHost host;
                RegisterSearch search(request, host);
                // Pieces of a few rows: the blank lines lie in pieces of their own.
                search.SetPieceBytes(300);
                search.Run();
                return SearchRun{TestSupport::ReadBytes(request.OutputFile), host.FinalReport()};
            };
            const wxString table = dir.File(c.table);
            std::string bytes = TestSupport::ReadBytes(table);
            if (c.withoutLastLineEnd) {
                bytes.resize(bytes.size() - 2);
                TestSupport::WriteBytes(table, bytes);
            }
            const SearchRun whole = search();
            EXPECT_TRUE(whole.report.Contains(Completed)) << whole.report;
            TestSupport::WriteBytes(table, bytes + c.ending);
            const SearchRun ended = search();
            EXPECT_EQ(ended.report, whole.report);
            EXPECT_TRUE(ended.file == whole.file);
        }
    }
}

// A coordinate of the CD form damaged after its digits (-33.8568x) was read by its digits
// and put the row inside the range; it now has no position at all. Other numbers keep
// their leading digits: read as 0, a frequency of 455000000Hz failed the band search.
// Written as 0, 0, a damaged position read back as an assignment without one: it is
// written as read, reads back as unreadable, and the report names each such row (these
// rows have no site).
TEST(RegisterSearch, CDFormRowsWithDamagedNumbersHaveNoPosition)
{
    TempDir dir;
    auto row = [](int access, const char* latitude, const char* longitude, const char* frequency) {
        Assignment a;
        a.access_id = access;
        a.mode = "T";
        a.latitude = -33.8568;
        a.longitude = 151.2153;
        a.freq_ass = 455e6;
        std::string text;
        a.FormatCSVLine(text);
        auto replace = [&text](const std::string& from, const std::string& to) {
            text.replace(text.find(from), from.size(), to);
        };
        replace("-33.856800", latitude);
        replace("151.215300", longitude);
        replace("455000000", frequency);
        return text + "\r\n";
    };
    TestSupport::WriteBytes(dir.File("assign.csv"), row(1, "-33.856800", "151.215300", "455000000")
                                                        + row(2, "-33.856800x", "151.215300", "455000000")
                                                        + row(3, "-33.856800", "151.2153E", "455000000")
                                                        + row(4, "-33.856800", "151.215300", "455000000Hz")
                                                        + row(5, "1e999", "151.215300", "455000000")
                                                        // Read as 0 beside a good longitude, a blank latitude
                                                        // put the row on the equator, out of every range.
                                                        + row(6, " ", "151.215300", "455000000")
                                                        + row(7, "-950.000000", "151.215300", "455000000"));
    const std::map<int, std::string> named = {
        {2, "Assignment 2/0: position unreadable (\"-33.856800x\",\"151.215300\"); it has no position.\n"},
        {3, "Assignment 3/0: position unreadable (\"-33.856800\",\"151.2153E\"); it has no position.\n"},
        {5, "Assignment 5/0: position unreadable (\"1e999\",\"151.215300\"); it has no position.\n"},
        {6, "Assignment 6/0: position unreadable (\" \",\"151.215300\"); it has no position.\n"},
        {7, "Assignment 7/0: position unreadable (\"-950.000000\",\"151.215300\"); it has no position.\n"},
    };
    const struct {
        const char* name;
        bool area;
        bool frequency;
        std::set<int> kept;
    } cases[] = {
        {"range", false, false, {1, 4}},
        {"range with Australia-wide", true, false, {1, 2, 3, 4, 5, 6, 7}},
        {"frequency", false, true, {1, 2, 3, 4, 5, 6, 7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExtractRequest request = BareRequest(dir.Path(), 0, dir.File("out.csv"));
        request.Locsearch = !c.frequency;
        request.Area = c.area;
        request.Lat = -33.8568;
        request.Lon = 151.2153;
        request.Range = 50;
        request.Freqsearch = c.frequency;
        request.Lofreq = 450e6;
        request.Hifreq = 460e6;
        std::string note;
        for (const int id : c.kept)
            note += named.count(id) ? named.at(id) : std::string();
        FakeWorkerHost host;
        EXPECT_EQ(RunSearch(request, host),
                  Summary(7, static_cast<int>(c.kept.size()), Completed) + wxString::FromUTF8(note));
        ASSERT_EQ(host.EndEvents().size(), 1u);
        EXPECT_EQ(host.EndEvents()[0].end, note.empty() ? RunEnd::Completed : RunEnd::Warned);
        EXPECT_EQ(AccessIds(request.OutputFile), c.kept);
        for (const Assignment& a : ReadExtraction(request.OutputFile)) {
            EXPECT_EQ(a.freq_ass, 455e6);
            EXPECT_EQ(a.position_unreadable, named.count(a.access_id) > 0);
            if (a.position_unreadable) {
                EXPECT_EQ(a.latitude, 0);
                EXPECT_EQ(a.longitude, 0);
            }
        }
    }
}

// A register site at latitude -950 was searched by range at that latitude and written
// there, to be drawn 950 degrees south on maps; one with a blank or unreadable latitude
// beside a good longitude was searched and written on the equator, and one damaged after
// its digits (-33.8568x) inside the range. Each has no position, as a site without one,
// in the search's site filter and in the extraction alike. A device without designator
// carries its BANDWIDTH into the extraction, where it reads back as its bandwidth
// (register row 100398: 473.775 MHz, BANDWIDTH 11000).
TEST(RegisterSearch, ASiteOffTheEarthOrWithADamagedPositionHasNoneAndABandwidthWithoutDesignatorReadsBack)
{
    TempDir dir;
    std::vector<Device> devices = {{101}, {122, "1002/1", 455000000, 0, "", "T", 501}};
    // Each device at a site of its own.
    const struct {
        int access;
        int site;
        const char* row;
    } damagedSites[] = {
        {121, 508, "508,-950,151.2153,Off Hill,NSW,11,2000,,,"},
        {123, 509, "509,,151.2153,Blank Hill,NSW,11,2000,,,"},
        {124, 510, "510,abc,151.2153,Unread Hill,NSW,11,2000,,,"},
        {125, 511, "511,nan,151.2153,Nan Hill,NSW,11,2000,,,"},
        {126, 512, "512,1e999,151.2153,Huge Hill,NSW,11,2000,,,"},
        {127, 513, "513,-33.8568x,151.2153,Damaged Hill,NSW,11,2000,,,"},
        {128, 514, "514,-33.8568,151.2153x,Damaged East Hill,NSW,11,2000,,,"},
    };
    std::string sites;
    std::set<int> damaged;
    for (const auto& site : damagedSites) {
        sites += std::string(site.row) + "\r\n";
        damaged.insert(site.access);
        devices.push_back({site.access, "1002/1", 455000000, 0, "16K0F3E", "T", site.site});
    }
    WriteFilterRegister(dir, devices);
    TestSupport::WriteBytes(dir.File("site.csv"), TestSupport::ReadBytes(dir.File("site.csv")) + sites);
    std::set<int> everyDevice = damaged;
    everyDevice.insert({101, 122});
    // Each site, one device each, with its fields as read.
    const std::string named = "Site 508 (Off Hill): position unreadable (\"-950\",\"151.2153\"); its record has no "
                              "position.\n"
                              "Site 509 (Blank Hill): position unreadable (\"\",\"151.2153\"); its record has no "
                              "position.\n"
                              "Site 510 (Unread Hill): position unreadable (\"abc\",\"151.2153\"); its record has no "
                              "position.\n"
                              "Site 511 (Nan Hill): position unreadable (\"nan\",\"151.2153\"); its record has no "
                              "position.\n"
                              "Site 512 (Huge Hill): position unreadable (\"1e999\",\"151.2153\"); its record has no "
                              "position.\n"
                              "Site 513 (Damaged Hill): position unreadable (\"-33.8568x\",\"151.2153\"); its record "
                              "has no position.\n"
                              "Site 514 (Damaged East Hill): position unreadable (\"-33.8568\",\"151.2153x\"); its "
                              "record has no position.\n";
    const struct {
        const char* name;
        bool range;
        bool area;
        std::set<int> kept;
    } cases[] = {
        {"range", true, false, {101, 122}},
        {"range with Australia-wide", true, true, everyDevice},
        {"no site filter", false, false, everyDevice},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExtractRequest request = BareRequest(dir.Path(), 1, dir.File("out.extraction.csv"));
        request.Locsearch = c.range;
        request.Area = c.area;
        request.Lat = -33.8568;
        request.Lon = 151.2153;
        request.Range = 50;
        EXPECT_EQ(RunSearch(request), Summary(static_cast<int>(devices.size()), static_cast<int>(c.kept.size()),
                                              Completed) + (c.kept == everyDevice ? named : std::string()));
        EXPECT_EQ(AccessIds(request.OutputFile), c.kept);
        for (const Assignment& a : ReadExtraction(request.OutputFile)) {
            SCOPED_TRACE(a.access_id);
            const bool none = damaged.count(a.access_id) > 0;
            EXPECT_EQ(a.HasPosition(), !none);
            EXPECT_EQ(a.position_unreadable, none);
            if (none) {
                EXPECT_EQ(a.latitude, 0);
                EXPECT_EQ(a.longitude, 0);
            }
            EXPECT_EQ(a.emission_bandwidth, a.access_id == 122 ? 12500 : 16000);
        }
    }
}

// A register with twelve sites whose position fields hold no position: every record at
// them was written as 0, 0, the register's none, and every later run took it for an
// Australia-wide assignment at the receive point, without a path loss. The records are
// written with their fields as read, on any number of threads; the report names the first
// ten sites and counts the rest, and warns; read back, the records are unreadable, get no
// PFD and are named by the PFD runs' report. The records at a site with a position and at
// one without (two blanks) are written as ever.
TEST(RegisterSearch, RecordsAtSitesWithDamagedPositionsReadBackUnreadableAndAreNamed)
{
    TempDir dir;
    const char* const damaged[][2] = {
        {"abc", "151.2"}, {"", "151.2"},     {"-33.8x", "151.2"}, {"1e999", "151.2"},  {"nan", "151.2"},
        {"-95", "151.2"}, {"-33.8", "-151.2"}, {"-33.8", "151.2E"}, {"-33.8", ""},    {"\"-33,8\"", "151.2"},
        {"0", "151.2x"},  {"inf", "inf"},
    };
    const int sites = 12;
    // Device i at damaged site 601 + i % 15 for i % 15 below 12, else at site 501 (a
    // position) or 504 (none): each damaged site has its first record before the next's.
    const int devices = 2100;
    std::vector<Device> rows;
    for (int i = 0; i < devices; ++i) {
        const int k = i % 15;
        rows.push_back({1000 + i, "1002/1", 455000000, 0, "16K0F3E", "T", k < sites ? 601 + k : (k == 13 ? 504 : 501)});
    }
    WriteFilterRegister(dir, rows);
    std::string siteRows;
    std::vector<std::string> written;
    for (int k = 0; k < sites; ++k) {
        siteRows += std::to_string(601 + k) + "," + damaged[k][0] + "," + damaged[k][1] + ",Typo Hill " +
                    std::to_string(k) + ",NSW,11,2000,,,\r\n";
        // As read and quoted again.
        std::string latitude = damaged[k][0];
        if (!latitude.empty() && latitude.front() == '"')
            latitude = latitude.substr(1, latitude.size() - 2);
        written.push_back("\"" + latitude + "\",\"" + damaged[k][1] + "\"");
    }
    TestSupport::WriteBytes(dir.File("site.csv"), TestSupport::ReadBytes(dir.File("site.csv")) + siteRows);
    const int perSite = devices / 15;
    std::string note;
    for (int k = 0; k < 10; ++k)
        note += "Site " + std::to_string(601 + k) + " (Typo Hill " + std::to_string(k) + "): position unreadable (" +
                written[k] + "); its " + std::to_string(perSite) + " records have no position.\n";
    note += "2 more sites: position unreadable; their " + std::to_string(2 * perSite) + " records have no position.\n";

    std::string first;
    for (const int threads : {1, 4}) {
        SCOPED_TRACE(threads);
        ExtractRequest request = BareRequest(dir.Path(), 1, dir.File("out.extraction.csv"));
        request.Threads = threads;
        FakeWorkerHost host;
        {
            RegisterSearch search(request, host);
            search.SetPieceBytes(1000);
            search.Run();
        }
        EXPECT_EQ(host.FinalReport(), Summary(devices, devices, Completed) + wxString::FromUTF8(note));
        ASSERT_EQ(host.EndEvents().size(), 1u);
        EXPECT_EQ(host.EndEvents()[0].end, RunEnd::Warned);
        const std::string bytes = TestSupport::ReadBytes(request.OutputFile);
        if (first.empty())
            first = bytes;
        EXPECT_TRUE(bytes == first);
        // Written as ever: a position, none (two blanks), and the fields as read.
        EXPECT_NE(bytes.find(",\"Sydney Hill Tower, Centrepoint\",-33.856800,151.215300,,,,\"NSW\","),
                  std::string::npos);
        EXPECT_NE(bytes.find(",\"Hill Area\",0.000000,0.000000,,,,\"NSW\","), std::string::npos);
        EXPECT_NE(bytes.find(",\"Typo Hill 0\",\"abc\",\"151.2\",,,,\"NSW\","), std::string::npos);

        AssignList list;
        ASSERT_TRUE(list.LoadFromFile(request.OutputFile));
        ASSERT_EQ(list.size(), static_cast<size_t>(devices));
        int unreadable = 0;
        for (Assignment& a : list) {
            const int k = (a.access_id - 1000) % 15;
            SCOPED_TRACE(a.access_id);
            EXPECT_EQ(a.position_unreadable, k < sites);
            if (k < sites) {
                ++unreadable;
                EXPECT_EQ(a.position_text.View(), written[static_cast<size_t>(k)]);
                // Nothing of a path is needed: no profile.
                EXPECT_EQ(PFDCalcs().CalcPFD(a, -33.8688, 151.2093, 25), NoPFD);
            } else {
                EXPECT_EQ(a.HasPosition(), k != 13);
            }
        }
        EXPECT_EQ(PFDCalcs::CountPositionUnreadable(list), unreadable);
        EXPECT_EQ(PFDCalcs::CountWithoutPosition(list), perSite);
        wxString pfdNote;
        for (int i = 0; i < 10; ++i)
            pfdNote += CFormat("No PFD for assignment %i/1 at Typo Hill %i: position unreadable.\n", 1000 + i, i);
        pfdNote += CFormat("No PFD for %i more transmitters: position unreadable.\n", unreadable - 10);
        EXPECT_EQ(PFDCalcs::PositionUnreadableNote(list), pfdNote);
    }
}

TEST(RegisterSearch, MissingDetailTableEndsTheChainButKeepsTheRecords)
{
    TempDir dir;
    WriteFilterRegister(dir, {{101}, {102}});
    wxRemoveFile(dir.File("antenna.csv"));
    const ExtractRequest request = BareRequest(dir.Path(), 1, dir.File("out.csv"));
    EXPECT_EQ(RunSearch(request), "Error - File not found: antenna.csv\n" + Summary(2, 2, Terminated)
                                      + "\n\nError - File not found: " + dir.File("antenna.csv"));
    const std::vector<Assignment> records = ReadExtraction(request.OutputFile);
    ASSERT_EQ(records.size(), 2u);
    // Stages 5 to 7 ran, 8 failed, 9 to 11 did not run.
    EXPECT_EQ(records[0].location, "Sydney Hill Tower, Centrepoint");
    EXPECT_EQ(records[0].licensee, "Beta Comms Pty Ltd");
    EXPECT_EQ(records[0].lic_area, "");
}

namespace {

// Throws, once, what throwing throws when a progress text starts with trigger and holds
// fragment: a failure at that point of the search, on its own thread.
class ThrowingHost : public FakeWorkerHost {
public:
    ThrowingHost(wxString trigger, wxString fragment, std::function<void()> throwing)
        : m_trigger(std::move(trigger)), m_fragment(std::move(fragment)), m_throwing(std::move(throwing))
    {
    }
    void SetThreadMessage(wxString text, int percent) override
    {
        const bool now = m_throwing && percent < 100 && text.StartsWith(m_trigger) && text.Contains(m_fragment);
        FakeWorkerHost::SetThreadMessage(std::move(text), percent);
        if (now) {
            const std::function<void()> throwing = std::move(m_throwing);
            m_throwing = nullptr;
            throwing();
        }
    }

private:
    wxString m_trigger;
    wxString m_fragment;
    std::function<void()> m_throwing;
};

const wxString OutOfMemory = "Error - Out of memory: the search needed more memory than this computer had free and "
                             "was stopped. A narrower search (a frequency range, a location, a licensee) needs less.";

} // namespace

// A std::bad_alloc on the search's thread or on one of the threads it reads and writes
// on, as a whole-register search meets on a small machine, ended the program. The search
// now ends with a report that says what happened, once, under its summary (the summary's
// first line said it again), and the end event; the next search runs as ever. So it does
// when the memory runs out as a stage starts the threads that read its table. The earlier
// file stays as it was, as the summary says, where a file of the header alone took its place.
TEST(RegisterSearch, AnExceptionEndsTheSearchWithAReportSayingWhat)
{
    TempDir dir;
    WriteFilterRegister(dir, NumberedDevices(1000, 1500));
    TempDir cd;
    TestSupport::WriteBytes(cd.File("assign.csv"), CDRows(1000, 250));
    const auto outOfMemory = [] { throw std::bad_alloc(); };
    const auto diskGone = [] { throw std::runtime_error("the disk went away"); };
    // Memory of the search's own thread that runs out at its spared + 1st allocation from
    // the moment a progress text comes.
    std::optional<TestSupport::FailingAllocations> searchThreadShort;
    struct Case {
        std::string name;
        const TempDir& folder;
        int databaseType;
        int threads;
        wxString trigger; // the failure comes with the first progress text that starts
        wxString fragment; // with trigger and holds fragment, or with failing allocations
        std::function<void()> throwing; // on the threads the search starts when empty
        wxString raised;
        int searched; // -1: any number below the table's rows
        bool earlier = true; // a file stands at the output before the search
    };
    std::vector<Case> cases = {
        {"out of memory in the device stage", dir, 1, 1, "Stage 4/11", "Records Searched: 100\n", outOfMemory,
         OutOfMemory, 100},
        {"another exception in a detail stage", dir, 1, 1, "Stage 6/11", "", diskGone,
         "Error - The search failed: the disk went away", 1500},
        // A part of the file was written: it would pass for a whole extraction.
        {"out of memory while the file is written", dir, 1, 1, "Writing the extraction file.", "Rows Written: 1024 of",
         outOfMemory, OutOfMemory, 1500},
        {"out of memory while the file is written, no earlier file", dir, 1, 1, "Writing the extraction file.",
         "Rows Written: 1024 of", outOfMemory, OutOfMemory, 1500, false},
        {"out of memory in the older CD form's pass", cd, 0, 1, "", "Records Searched: 100\n", outOfMemory,
         OutOfMemory, 100},
        {"out of memory on the threads reading the device table", dir, 1, 4, "", "", nullptr, OutOfMemory, -1},
        {"out of memory on the threads reading the older CD form", cd, 0, 4, "", "", nullptr, OutOfMemory, -1},
    };
    // The device stage's first progress text comes just before it sets out its pieces and
    // starts the threads that read them: each allocation of the search's thread from then
    // on, those of the threads' start among them, fails in turn.
    for (int spared = 0; spared < 40; ++spared) {
        cases.push_back({"out of memory as the device stage starts its threads, allocation " + std::to_string(spared + 1),
                         dir, 1, 4, "Stage 4/11", "Records Searched: 0\n",
                         [&searchThreadShort, spared] {
                             searchThreadShort.emplace(spared, 1,
                                                       TestSupport::FailingAllocations::Counted::ThisThread);
                         },
                         OutOfMemory, -1});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExtractRequest request = BareRequest(c.folder.Path(), c.databaseType, dir.File("out.csv"));
        request.Threads = c.threads;
        if (c.earlier)
            TestSupport::WriteBytes(request.OutputFile, EarlierExtraction);
        else
            wxRemoveFile(request.OutputFile);
        ThrowingHost host(c.trigger, c.fragment, c.throwing);
        {
            RegisterSearch search(request, host);
            search.SetPieceBytes(1000);
            if (c.throwing) {
                search.Run();
            } else {
                TestSupport::FailingAllocations failing;
                search.Run();
                EXPECT_GT(failing.Refused(), 0);
            }
        }
        if (searchThreadShort) {
            EXPECT_EQ(searchThreadShort->Refused(), 1);
            searchThreadShort.reset();
        }
        const wxString report = host.FinalReport();
        long searched = 0;
        ASSERT_TRUE(report.AfterFirst(' ').BeforeFirst(' ').ToLong(&searched)) << report;
        if (c.searched >= 0) {
            EXPECT_EQ(searched, c.searched);
        } else {
            EXPECT_LT(searched, c.databaseType == 0 ? 250 : 1500);
        }
        EXPECT_EQ(report, Summary(static_cast<int>(searched), 0, Terminated) + NotWritten
                              + (c.earlier ? "The earlier file was left as it was.\n" : "No file was written.\n")
                              + "\n\n" + c.raised);
        EXPECT_EQ(TestSupport::Exists(request.OutputFile), c.earlier);
        if (c.earlier) {
            EXPECT_EQ(TestSupport::ReadBytes(request.OutputFile), EarlierExtraction);
        }
        for (const wxString& name : TestSupport::FileNamesIn(dir.Path()))
            EXPECT_FALSE(name.StartsWith("out.csv.part")) << name;
        ASSERT_EQ(host.EndEvents().size(), 1u);
        EXPECT_EQ(host.EndEvents()[0].id, ID_EXTRACT_THREAD);
        EXPECT_TRUE(host.EndEvents()[0].reportGiven);
        EXPECT_EQ(host.EndEvents()[0].end, RunEnd::Failed);

        // The program goes on: the same search again.
        const int rows = c.databaseType == 0 ? 250 : 1500;
        EXPECT_EQ(RunSearch(request), Summary(rows, rows, Completed));
        EXPECT_EQ(ReadExtraction(request.OutputFile).size(), static_cast<size_t>(rows));
    }
}

// Memory that ran out while the file was written, and stayed short while the report was
// made, gave the report of memory that ran out alone: neither the counts, nor that the
// extraction was not written, nor what became of the earlier file. Those come with it now,
// as in the report made when memory is there again, and the earlier file is kept.
TEST(RegisterSearch, MemoryThatStaysShortAsTheFileIsWrittenStillGivesTheWholeReport)
{
    TempDir dir;
    WriteFilterRegister(dir, NumberedDevices(1000, 1500));
    std::optional<TestSupport::FailingAllocations> searchThreadShort;
    // The allocations of the search's own thread refused from the moment the second block
    // of rows is written: the write fails, then memory stays short for that many more.
    for (const int refused : {1, 2, 3}) {
        for (const bool earlier : {true, false}) {
            SCOPED_TRACE(std::to_string(refused) + (earlier ? " refused, over an earlier file" : " refused"));
            ExtractRequest request = BareRequest(dir.Path(), 1, dir.File("out.csv"));
            request.Threads = 1;
            if (earlier)
                TestSupport::WriteBytes(request.OutputFile, EarlierExtraction);
            else
                wxRemoveFile(request.OutputFile);
            ThrowingHost host("Writing the extraction file.", "Rows Written: 1024 of", [&searchThreadShort, refused] {
                searchThreadShort.emplace(0, refused, TestSupport::FailingAllocations::Counted::ThisThread);
            });
            {
                RegisterSearch search(request, host);
                search.Run();
            }
            ASSERT_TRUE(searchThreadShort);
            EXPECT_EQ(searchThreadShort->Refused(), refused);
            searchThreadShort.reset();
            EXPECT_EQ(host.FinalReport(), Summary(1500, 0, Terminated) + NotWritten +
                                              (earlier ? "The earlier file was left as it was.\n"
                                                       : "No file was written.\n") +
                                              "\n\n" + OutOfMemory);
            ASSERT_EQ(host.EndEvents().size(), 1u);
            EXPECT_EQ(host.EndEvents()[0].end, RunEnd::Failed);
            EXPECT_EQ(TestSupport::Exists(request.OutputFile), earlier);
            if (earlier) {
                EXPECT_EQ(TestSupport::ReadBytes(request.OutputFile), EarlierExtraction);
            }
            for (const wxString& name : TestSupport::FileNamesIn(dir.Path()))
                EXPECT_FALSE(name.StartsWith("out.csv.part")) << name;
        }
    }
}

// A register-wide search whose file could not be written said "Extracted 2150674 records."
// and the cause only in the raised message, on one line with what became of the earlier
// file. Its summary now says the extraction was not written, with the cause and that line
// each on a line of its own; the raised message under it, which repeated both, names the
// file alone.
TEST(RegisterSearch, AFailedWriteSaysTheExtractionWasNotWritten)
{
    TempDir dir;
    WriteFilterRegister(dir, NumberedDevices(1000, 1500));
    TempDir cd;
    TestSupport::WriteBytes(cd.File("assign.csv"), CDRows(1000, 250));
    const struct {
        const char* name;
        const TempDir& folder;
        int databaseType;
        bool earlier; // a file stands at the output before the search
        const char* shortCause;
        int rows;
    } cases[] = {
        {"the writing stage, over an earlier file", dir, 1, true, "The extraction file could not be written: out.csv",
         1500},
        {"the writing stage, no earlier file", dir, 1, false, "The extraction file could not be written: out.csv",
         1500},
        {"the older CD form's pass", cd, 0, true, "Error Writing to File: out.csv", 250},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An activity log of its own, which the file size limit leaves alone.
        TestSupport::ScopedUserDataFolder data;
        TempDir out;
        const ExtractRequest request = BareRequest(c.folder.Path(), c.databaseType, out.File("out.csv"));
        if (c.earlier)
            TestSupport::WriteBytes(request.OutputFile, EarlierExtraction);
        FakeWorkerHost host;
        {
            TestSupport::ScopedFileSizeLimit limit(4096);
            if (!limit.Active())
                GTEST_SKIP() << "the file size limit cannot be set";
            RunSearch(request, host);
        }
        const wxString kept = c.earlier ? "The earlier file was left as it was." : "No file was written.";
        const wxString report = host.FinalReport();
        // The cause and the line on the earlier file once, in the summary: the raised
        // message under it repeated them.
        EXPECT_EQ(report, c.shortCause + wxString("\n") + Summary(c.rows, c.rows, Terminated) + NotWritten
                              + "File too large.\n" + kept + "\n\n\nError Writing to File: " + request.OutputFile)
            << report;
        ASSERT_EQ(host.EndEvents().size(), 1u);
        EXPECT_EQ(host.EndEvents()[0].end, RunEnd::Failed);
        EXPECT_EQ(TestSupport::Exists(request.OutputFile), c.earlier);
        if (c.earlier) {
            EXPECT_EQ(TestSupport::ReadBytes(request.OutputFile), EarlierExtraction);
        }
    }
}

// Memory that ran out while the search built its report, after its file was written or
// discarded, left the search's thread without its end event: the window waited for it for
// ever. Each of the last allocations of the search's own thread refused in turn, the search
// still ends, once, and the file is the earlier one or the whole extraction.
TEST(RegisterSearch, MemoryThatRunsOutAsTheSearchEndsStillEndsIt)
{
    TempDir dir;
    WriteFilterRegister(dir, NumberedDevices(1000, 200));
    ExtractRequest request = BareRequest(dir.Path(), 1, dir.File("out.csv"));
    request.Threads = 1;
    TestSupport::WriteBytes(request.OutputFile, EarlierExtraction);
    long allocations = 0;
    {
        FakeWorkerHost host;
        RegisterSearch search(request, host);
        TestSupport::FailingAllocations counting(std::numeric_limits<int>::max(), 0,
                                                 TestSupport::FailingAllocations::Counted::ThisThread);
        search.Run();
        allocations = counting.Allocations();
    }
    const std::string whole = TestSupport::ReadBytes(request.OutputFile);
    ASSERT_GT(allocations, 60);
    for (long spared = allocations - 60; spared < allocations; ++spared) {
        SCOPED_TRACE("allocation " + std::to_string(spared + 1) + " of " + std::to_string(allocations));
        TestSupport::WriteBytes(request.OutputFile, EarlierExtraction);
        FakeWorkerHost host;
        {
            RegisterSearch search(request, host);
            TestSupport::FailingAllocations failing(static_cast<int>(spared), 1,
                                                    TestSupport::FailingAllocations::Counted::ThisThread);
            search.Run();
        }
        ASSERT_EQ(host.EndEvents().size(), 1u);
        EXPECT_EQ(host.EndEvents()[0].id, ID_EXTRACT_THREAD);
        const std::string bytes = TestSupport::ReadBytes(request.OutputFile);
        EXPECT_TRUE(bytes == EarlierExtraction || bytes == whole);
        for (const wxString& name : TestSupport::FileNamesIn(dir.Path()))
            EXPECT_FALSE(name.StartsWith("out.csv.part")) << name;
    }
}

TEST(RegisterSearch, ProgressNamesTheStageAndStaysWithin1To99)
{
    TempDir dir;
    WriteFilterRegister(dir, NumberedDevices(1000, 120));
    // An empty register file is at 1 %, not a division by zero.
    TestSupport::WriteBytes(dir.File("satellite.csv"), "");
    ExtractRequest request = BareRequest(dir.Path(), 1, dir.File("out.csv"));
    request.Freqsearch = true;
    request.Lofreq = 400e6;
    request.Hifreq = 500e6;
    FakeWorkerHost host;
    RunSearch(request, host);
    const auto messages = host.Messages();
    ASSERT_GE(messages.size(), 2u);
    std::vector<wxString> stageTexts;
    for (size_t i = 0; i + 1 < messages.size(); ++i) {
        SCOPED_TRACE(messages[i].text);
        EXPECT_GE(messages[i].percent, 1);
        EXPECT_LE(messages[i].percent, 99);
        const wxString first = messages[i].text.BeforeFirst('\n');
        if (stageTexts.empty() || stageTexts.back() != first)
            stageTexts.push_back(first);
    }
    EXPECT_EQ(messages.back().percent, 100);
    // Only the frequency filter: no stage 1 to 3; each detail table is loaded whole.
    const std::vector<wxString> expected = {
        "Stage 4/11: Searching device details.", "Loading all site data.", "Stage 5/11: Extracting site details.",
        "Loading all licence data.", "Stage 6/11: Extracting licence details.", "Loading all licencee data.",
        "Stage 7/11: Extracting licencee details.", "Loading all antenna data.", "Loading all licence area data.",
        "Stage 9/11: Extracting licence area details.", "Loading all access area data.", "Loading all satellite data.",
        "Writing the extraction file."};
    EXPECT_EQ(stageTexts, expected);
    EXPECT_EQ(messages[0].text, "Stage 4/11: Searching device details.\n\nRecords Searched: 0\nMatches Found: 0\n");
    EXPECT_EQ(messages[0].percent, 1);
    // The stage 4 report after 100 rows, at its share of the file.
    EXPECT_EQ(messages[1].text, "Stage 4/11: Searching device details.\n\nRecords Searched: 100\nMatches Found: 100\n");
    EXPECT_GT(messages[1].percent, 50);
    const wxString satellite = "Loading all satellite data.\n\nRecords Searched: 0\nMatches Found: 0\n";
    EXPECT_EQ(messages[messages.size() - 3].text, satellite);
    EXPECT_EQ(messages[messages.size() - 3].percent, 1);
    // The writing has its own stage, counted in rows written of those kept.
    EXPECT_EQ(messages[messages.size() - 2].text, "Writing the extraction file.\n\nRows Written: 0 of 120\n");
    EXPECT_EQ(messages[messages.size() - 2].percent, 1);
}

TEST(RegisterSearch, CDFormIsSearchedInOnePassWithItsOwnRules)
{
    TempDir dir;
    auto row = [](int access, double lat, double lon, const char* licensee, const char* location, const char* state,
                  int service, int subservice) {
        Assignment a;
        a.access_id = access;
        a.freq_ass = 455e6;
        a.mode = "T";
        a.latitude = lat;
        a.longitude = lon;
        a.licensee = licensee;
        a.location = location;
        a.site_state = state;
        a.sys_lt_id = service;
        a.sys_lc_id = subservice;
        a.lic_type = "stale type";
        std::string text;
        a.FormatCSVLine(text);
        return text;
    };
    // The last row has no line end; the row without a position must not be shifted.
    TestSupport::WriteBytes(dir.File("ASSIGN.CSV"),
                            row(1, -33.8568, 151.2153, "Beta Comms", "Sydney Hill", "NSW", 7, 16) + "\r\n"
                                + row(2, 0, 0, "beta radio", "Hill Area", "NSW", 99, 1) + "\r\n\r\n"
                                + row(3, -33.8, 151.2, "ALPHA", "Hill Top", "NSW", 7, 16) + "\r\n"
                                + row(4, -33.8, 151.2, "Beta", "Hill Top", "nsw", 7, 16) + "\r\n"
                                + row(5, -33.8, 151.2, "BETA", "Valley", "NSW", 7, 16) + "\r\n"
                                + row(6, -33.8, 151.2, "BETA", "Hill", "NSW", 8, 21));
    ExtractRequest request = BareRequest(dir.Path(), 0, dir.File("out.csv"));
    request.Clientsearch = true;
    request.Client = "beta";
    request.Sitesearch = true;
    request.Site = "hill";
    request.Statesearch = true;
    request.StatesList[1] = true;
    request.Locsearch = true;
    request.Area = true;
    request.Lat = -33.8568;
    request.Lon = 151.2153;
    request.Range = 50;
    EXPECT_EQ(RunSearch(request), Summary(6, 3, Completed));
    const std::vector<Assignment> records = ReadExtraction(request.OutputFile);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].access_id, 1);
    double lat = 0;
    double lon = 0;
    DatumShiftToWGS84(-33.8568, 151.2153, lat, lon, GridDatum::AGD66);
    EXPECT_NEAR(records[0].latitude, lat, 1e-6);
    EXPECT_NEAR(records[0].longitude, lon, 1e-6);
    EXPECT_EQ(records[0].lic_type, "Fixed");
    EXPECT_EQ(records[0].lic_category, "Point to Point");
    // Without a position: kept with Area, left at 0, and its unknown service named by nothing.
    EXPECT_EQ(records[1].access_id, 2);
    EXPECT_EQ(records[1].latitude, 0);
    EXPECT_EQ(records[1].longitude, 0);
    EXPECT_EQ(records[1].lic_type, "");
    EXPECT_EQ(records[1].lic_category, "");
    // The last row, which had no line end.
    EXPECT_EQ(records[2].access_id, 6);
    EXPECT_EQ(records[2].lic_type, "Land Mobile");
    EXPECT_EQ(records[2].lic_category, "Land Mobile System - > 30MHz");
    const std::string bytes = TestSupport::ReadBytes(request.OutputFile);
    EXPECT_EQ(bytes.compare(0, HeaderOnlyFile().size(), HeaderOnlyFile()), 0);
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
}

TEST(RegisterSearch, DetachedThreadRunsTheSearchAndEndsWithTheEvent)
{
    TempDir dir;
    WriteFilterRegister(dir, FilterDevices());
    FakeWorkerHost host;
    auto* thread = new ExtractThread(&host);
    thread->Request = FullRequest(dir);
    ASSERT_EQ(thread->Create(), wxTHREAD_NO_ERROR);
    ASSERT_EQ(thread->Run(), wxTHREAD_NO_ERROR);
    ASSERT_TRUE(host.WaitForEnd());
    EXPECT_EQ(host.FinalReport(), Summary(20, 6, Completed)
                                      + "\n\nUnknown power Unit: dBW SDD_ID: 90119\nUnknown eirp Unit: mW SDD_ID: 90120");
    ASSERT_EQ(host.EndEvents().size(), 1u);
    EXPECT_EQ(host.EndEvents()[0].id, ID_EXTRACT_THREAD);
    EXPECT_EQ(AccessIds(dir.File("out.extraction.csv")), (std::set<int>{101, 102, 103, 104, 118, 119}));
    EXPECT_TRUE(WorkerThread::WaitForAllToExit(10000));
}

namespace {

// Field texts as a register file holds them.
const char* const AwkwardFields[] = {
    "\"Line one\r\nline two\"",
    "\"lone\rCR\"",
    "\"LF\nonly, with a comma\"",
    "\"quote \"\"q\"\" then\r\n\"\"\"\"\"",
    "\"Z\xC3\xBCrich \xE2\x80\x93 \xCE\xA9mega\"",
    "Caf\xE9 du Nord",
    "12\" dish",
    "\"\"",
};
const size_t AwkwardCount = sizeof AwkwardFields / sizeof AwkwardFields[0];

// The fields of a generated row as written (quotes kept): the generator writes no line
// break, so a row is one line.
std::vector<std::string> RawFields(const std::string& row)
{
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (const char c : row) {
        if (c == '"')
            quoted = !quoted;
        if (c == ',' && !quoted)
            fields.emplace_back();
        else
            fields.back() += c;
    }
    return fields;
}

// Rewrites the rows of a generated table (not its header): change gets the row's index
// and fields and returns whether an empty row goes before it.
void Rewrite(const wxString& path, const std::function<bool(size_t, std::vector<std::string>&)>& change)
{
    const std::string bytes = TestSupport::ReadBytes(path);
    std::string out;
    size_t start = 0;
    size_t index = 0;
    bool header = true;
    while (start < bytes.size()) {
        const size_t end = bytes.find("\r\n", start);
        const std::string row = bytes.substr(start, end - start);
        start = end == std::string::npos ? bytes.size() : end + 2;
        if (header) {
            out += row + "\r\n";
            header = false;
            continue;
        }
        std::vector<std::string> fields = RawFields(row);
        if (change(index++, fields))
            out += "\r\n";
        for (size_t i = 0; i < fields.size(); ++i)
            out += (i ? "," : "") + fields[i];
        out += "\r\n";
    }
    TestSupport::WriteBytes(path, out);
}

void MakeAwkward(const wxString& folder)
{
    Rewrite(folder + "/device_details.csv", [](size_t i, std::vector<std::string>& f) {
        if (i % 3 == 0)
            f[33] = AwkwardFields[i % AwkwardCount]; // call sign
        if (i % 5 == 1)
            f[34] = AwkwardFields[(i / 5) % AwkwardCount]; // area description
        if (i % 11 == 2)
            f[14] = "dBW"; // a power unit the reader reports, row by row
        return i % 50 == 7;
    });
    Rewrite(folder + "/site.csv", [](size_t i, std::vector<std::string>& f) {
        if (i % 4 == 0)
            f[3] = AwkwardFields[i % AwkwardCount];
        return false;
    });
    Rewrite(folder + "/client.csv", [](size_t i, std::vector<std::string>& f) {
        if (i % 3 == 1)
            f[2] = AwkwardFields[i % AwkwardCount]; // trading name
        return false;
    });
    Rewrite(folder + "/licence.csv", [](size_t i, std::vector<std::string>& f) {
        if (i % 6 == 0)
            f[4] = AwkwardFields[i % AwkwardCount];
        return false;
    });
}

SearchRun Search(ExtractRequest request, int threads, uint64_t pieceBytes)
{
    request.Threads = threads;
    FakeWorkerHost host;
    RegisterSearch search(request, host);
    search.SetPieceBytes(pieceBytes);
    search.Run();
    return SearchRun{TestSupport::ReadBytes(request.OutputFile), host.FinalReport()};
}

struct ThreadsCase {
    const char* name;
    std::function<void(const wxString& folder)> change; // of the awkward register
    std::function<void(ExtractRequest&)> filters;
    int databaseType;
};

void CompareThreads(const ThreadsCase& c, const wxString& folder, const wxString& output)
{
    c.change(folder);
    ExtractRequest request = BareRequest(folder, c.databaseType, output);
    c.filters(request);
    const SearchRun one = Search(request, 1, 0);
    ASSERT_GT(one.file.size(), std::string(ExtractHeader).size() + 5);
    for (const int threads : {3, 8}) {
        for (const uint64_t pieceBytes : {uint64_t(211), uint64_t(4093), uint64_t(0)}) {
            SCOPED_TRACE(testing::Message() << threads << " threads, pieces of " << pieceBytes);
            const SearchRun many = Search(request, threads, pieceBytes);
            EXPECT_EQ(many.report, one.report);
            // Compared whole, but the first difference named.
            EXPECT_TRUE(many.file == one.file) << "first difference at byte "
                                               << std::mismatch(many.file.begin(), many.file.end(), one.file.begin(),
                                                                one.file.end())
                                                          .first
                                                      - many.file.begin();
        }
    }
}

} // namespace

// On several threads the search writes the same extraction file, byte for byte, and the
// same report as on one thread: on a generated register made awkward (quoted line breaks
// of every kind, doubled quotes, non-ASCII text in UTF-8 and in Windows-1252, stray
// quotes, empty rows, units the reader reports), whose files are read in pieces so small
// that their boundaries fall everywhere, rows across them included; with device tables
// that end without a line end, in a cut row or in an open quote; and for the CD form.
TEST(RegisterSearch, EveryThreadCountWritesTheSameFileAndReport)
{
    TempDir base;
    RegisterFixtures::WriteRegister(base.Path(), RegisterFixtures::Scaled(0.0005));
    MakeAwkward(base.Path());
    const auto none = [](const wxString&) {};
    const auto all = [](ExtractRequest&) {};
    const ThreadsCase cases[] = {
        {"whole register", none, all, 1},
        {"device table without a last line end",
         [](const wxString& folder) {
             std::string bytes = TestSupport::ReadBytes(folder + "/device_details.csv");
             bytes.resize(bytes.size() - 2);
             TestSupport::WriteBytes(folder + "/device_details.csv", bytes);
         },
         all, 1},
        {"device table cut in its last row",
         [](const wxString& folder) { RegisterFixtures::CutInsideLastRow(folder + "/device_details.csv"); }, all, 1},
        {"device table ending in blank lines and the end-of-file byte",
         [](const wxString& folder) {
             TestSupport::WriteBytes(folder + "/device_details.csv",
                                     TestSupport::ReadBytes(folder + "/device_details.csv") + "\r\n \t\r\n\x1A");
         },
         all, 1},
        {"device table ending in an open quote",
         [](const wxString& folder) {
             TestSupport::WriteBytes(folder + "/device_details.csv",
                        TestSupport::ReadBytes(folder + "/device_details.csv") + "999999,\"1000001/1\",x,\"open\r\nto the end");
         },
         all, 1},
        {"a band", none,
         [](ExtractRequest& r) {
             r.Freqsearch = true;
             r.Lofreq = 400e6;
             r.Hifreq = 520e6;
         },
         1},
        {"one licensee", none,
         [](ExtractRequest& r) {
             r.Clientsearch = true;
             r.Client = RegisterFixtures::LargestLicensee;
         },
         1},
        {"one state, transmitters", none,
         [](ExtractRequest& r) {
             r.Statesearch = true;
             r.StatesList[1] = true; // NSW
             r.Direction = 1;
         },
         1},
        {"CD form",
         [](const wxString& folder) {
             // The whole register's rows, with line breaks put back into some locations.
             FakeWorkerHost host;
             RegisterSearch(BareRequest(folder, 1, folder + "/whole.csv"), host).Run();
             std::string rows = TestSupport::ReadBytes(folder + "/whole.csv");
             rows.erase(0, rows.find("\r\n") + 2);
             for (size_t at = rows.find(",\"", 1000); at != std::string::npos; at = rows.find(",\"", at + 5000))
                 rows.insert(at + 2, "broken\r\n");
             TestSupport::WriteBytes(folder + "/assign.csv", rows);
         },
         [](ExtractRequest& r) {
             r.Freqsearch = true;
             r.Lofreq = 100e6;
             r.Hifreq = 3000e6;
         },
         0},
    };
    for (const ThreadsCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        for (const char* table : {"client.csv", "licence.csv", "site.csv", "device_details.csv", "antenna.csv",
                                  "licensing_area.csv", "access_area.csv", "satellite.csv"})
            TestSupport::WriteBytes(dir.File(table), TestSupport::ReadBytes(base.File(table)));
        CompareThreads(c, dir.Path(), dir.File("out.extraction.csv"));
    }
}
