#include "register/RegisterSearch.h"

#include "assignments/AssignList.h"
#include "assignments/CSVFieldCursor.h"
#include "base/ComLog.h"
#include "assignments/EmissionDesignators.h"
#include "geo/Geodesy.h"
#include "workers/MainFrameIds.h"
#include "base/Maths.h"
#include "base/Platform.h"
#include "register/ServiceTable.h"
#include "register/StateCodes.h"
#include "workers/ThreadLogBuffer.h"
#include "workers/WorkerHost.h"

#include <wx/filename.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cstring>
#include <optional>

namespace {

const char* const LicenceFile = "licence.csv";
const char* const ClientFile = "client.csv";
const char* const SiteFile = "site.csv";
const char* const DeviceFile = "device_details.csv";
const char* const AssignFile = "assign.csv";

// Progress goes to the host every this many rows of a register file.
const int ProgressRows = 100;

// Records built at a time for the extraction file, and detail lookups made ahead by a
// detail stage: few enough to stay in the cache.
const size_t BuildBatch = 128;

// The writing stage reports every this many rows (a whole number of batches).
const size_t WriteProgressRows = 8 * BuildBatch;

void Raise(const wxString& message)
{
    ComLog().LogError(message);
}

void LogLine(const wxString& message)
{
    ComLog().LogMessage(message);
}

wxString TrimTabsAndBlanks(const wxString& text)
{
    const size_t first = text.find_first_not_of("\t ");
    if (first == wxString::npos)
        return wxString();
    const size_t last = text.find_last_not_of("\t ");
    return text.substr(first, last - first + 1);
}

std::string ToUTF8(const wxString& text)
{
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return std::string(utf8.data(), utf8.length());
}

void AppendNumber(wxString& text, int value)
{
    char digits[16];
    const std::to_chars_result result = std::to_chars(digits, digits + sizeof digits, value);
    for (const char* p = digits; p < result.ptr; ++p)
        text += static_cast<wchar_t>(*p);
}

// A file's name without its folder. The summary names files so: the report's box cuts a
// long line short, and the raised message under it holds the whole path.
wxString NameOf(const wxString& path)
{
    return wxFileName(path).GetFullName();
}

bool Holds(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

} // namespace

RegisterSearch::RegisterSearch(ExtractRequest request, WorkerHost& host, std::function<bool()> testDestroy)
    : Request(std::move(request))
    , Host(host)
    , TestDestroy(std::move(testDestroy))
{
}

wxString RegisterSearch::OpenErrorText(const wxString& path)
{
    return "Error: Failed to open Brevan file:\n" + path + "\n";
}

std::string RegisterSearch::UpperUTF8(std::string_view text)
{
    std::string upper(text);
    bool ascii = true;
    for (char& c : upper) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    if (ascii)
        return upper;
    return ToUTF8(wxString::FromUTF8(text.data(), text.size()).Upper());
}

bool RegisterSearch::IsStopped()
{
    if (!Cancelled && (Host.IsCancelled() || (TestDestroy && TestDestroy())))
        Cancelled = true;
    return Cancelled;
}

void RegisterSearch::Abort(const wxString& message, const wxString& summaryLine)
{
    Raise(message);
    if (AbortReason.empty())
        AbortReason = summaryLine;
    Aborted = true;
}

void RegisterSearch::AbortOnFile(const wxString& message, const wxString& path)
{
    Abort(message + path, message + NameOf(path));
}

wxString RegisterSearch::CutFileText(const wxString& path)
{
    return "The register file " + path
        + " ends in the middle of a row: the register copy may be incomplete. Only its whole rows were searched.";
}

void RegisterSearch::NoteCutFile()
{
    if (std::find(CutFiles.begin(), CutFiles.end(), InputPath) != CutFiles.end())
        return;
    CutFiles.push_back(InputPath);
    Raise(CutFileText(InputPath));
}

void RegisterSearch::Run()
{
    ThreadLogBuffer log;
    if (!Request.RegisterFolder.empty() && !Request.OutputFile.empty()) {
        LogLine("Start Extraction");
        OpenFiles();
        if (!Aborted) {
            if (Request.DatabaseType != 0) {
                LogLine("SpectraRRL Extract Process");
                ExtractRRL();
            } else {
                LogLine("Brevan CD Extract Process");
                ExtractCD();
            }
        }
    } else {
        Abort("Error - empty file name?\n", "Error - empty file name?");
    }
    // Nothing was searched: the summary says why.
    if (StatusText.empty() && !AbortReason.empty())
        StatusText = "Errors during Extraction\n" + AbortReason + "\n";
    LogLine("ExtractThread Ends: " + StatusText);
    const wxString report = log.FinalReport(StatusText, "Errors during Extraction");
    Host.FinishWork(report, ID_EXTRACT_THREAD);
}

void RegisterSearch::OpenFiles()
{
    if (!Request.Site.empty())
        Request.Site = TrimTabsAndBlanks(Request.Site).Upper();
    if (!Request.Client.empty())
        Request.Client = TrimTabsAndBlanks(Request.Client).Upper();
    // Compared in the same case mapping as the register's names.
    SiteText = UpperUTF8(ToUTF8(Request.Site));
    ClientText = UpperUTF8(ToUTF8(Request.Client));

    Aborted = false;
    StatusText.clear();
    MatchesFound = 0;
    RecordsSearched = 0;

    if (!OpenInput(Request.DatabaseType != 0 ? LicenceFile : AssignFile))
        return;
    if (!Output.Open(Request.OutputFile)) {
        AbortOnFile("Error - Failed to open file: ", Request.OutputFile);
        Input.Close();
        return;
    }
    if (!WriteExtractHeader(Output)) {
        AbortOnFile("Error Writing to File: ", Request.OutputFile);
        Output.Close();
        Input.Close();
    }
}

bool RegisterSearch::OpenInput(const char* fileName)
{
    Input.Close();
    InputPath = Platform::FindFileNoCase(Request.RegisterFolder, fileName);
    if (InputPath.empty()) {
        InputPath = wxFileName(Request.RegisterFolder, fileName).GetFullPath();
        AbortOnFile("Error - File not found: ", InputPath);
        return false;
    }
    if (!Input.Open(InputPath)) {
        Abort(OpenErrorText(InputPath), "Error: Failed to open Brevan file: " + NameOf(InputPath));
        Input.Close();
        return false;
    }
    BytesRead += Input.Size();
    return true;
}

template <class HandleRow>
void RegisterSearch::ReadRegisterFile(const char* fileName, const wxString& stageText, HandleRow&& handleRow)
{
    RecordsSearched = 0;
    MatchesFound = 0;
    StatusText = stageText;
    if (!OpenInput(fileName))
        return;
    ReportProgress(0);
    std::string_view row;
    // The header first; a file cut inside it has no whole row.
    bool cut = Input.ReadRow(row) && Input.RowCut();
    int countdown = ProgressRows;
    while (!cut && !IsStopped() && Input.ReadRow(row)) {
        // Only whole rows are searched: a row cut short would be read with wrong values.
        cut = Input.RowCut();
        if (cut)
            break;
        handleRow(row);
        ++RecordsSearched;
        if (--countdown == 0) {
            countdown = ProgressRows;
            ReportProgress(static_cast<int64_t>(Input.Position()));
        }
    }
    if (cut)
        NoteCutFile();
    // A read that fails part-way must not pass for the end of the table.
    if (Input.Failed())
        AbortOnFile("Error Reading from File: ", InputPath);
    StatusText.clear();
    Input.Close();
}

void RegisterSearch::ReportProgress(int64_t value)
{
    int percent;
    if (Input.IsOpen()) {
        const uint64_t size = Input.Size();
        // An empty file is at its start, not a division by zero.
        percent = size == 0 ? 1 : IntPart(static_cast<double>(value) / static_cast<double>(size) * 100.0);
    } else {
        percent = static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
    }
    percent = std::clamp(percent, 1, 99);
    // "%s\nRecords Searched: %i\nMatches Found: %i\n", built without a format in one
    // allocation: the detail stages report every 10 records.
    wxString text;
    text.reserve(StatusText.length() + 64);
    text += StatusText;
    text += wxS("\nRecords Searched: ");
    AppendNumber(text, RecordsSearched);
    text += wxS("\nMatches Found: ");
    AppendNumber(text, MatchesFound);
    text += wxS('\n');
    Host.SetThreadMessage(std::move(text), percent);
}

void RegisterSearch::ReportWriting(size_t written, size_t total)
{
    const int percent = total == 0 ? 1 : static_cast<int>(std::clamp<size_t>(written * 100 / total, 1, 99));
    Host.SetThreadMessage(wxString::Format("Writing the extraction file.\n\nRows Written: %zu of %zu\n", written, total),
                          percent);
}

void RegisterSearch::ReportSummary()
{
    // What went wrong comes first, in short lines: a report with errors is shown in a box
    // that cuts its text after about a hundred characters, with the raised messages, the
    // paths in full, only under its Details.
    StatusText.clear();
    for (const wxString& path : CutFiles)
        StatusText += NameOf(path) + " ends in the middle of a row:\n";
    if (!CutFiles.empty())
        StatusText += "the register copy may be incomplete.\n";
    if (Aborted && !AbortReason.empty())
        StatusText += AbortReason + "\n";
    StatusText += wxString::Format("Searched %i assignments.\nExtracted %i records.\n", RecordsSearched, MatchesFound);
    if (Aborted)
        StatusText += "Search terminated before completion.\n";
    else if (Cancelled)
        StatusText += "Search cancelled before completion.\n";
    else if (CutFiles.empty())
        StatusText += "Search completed succesfully.\n";
    if (!CutFiles.empty())
        StatusText += "Only whole rows were searched.\n";
    if (RowsDropped)
        StatusText += "The extraction file holds no rows\nbecause the search was cancelled.\n";
}

void RegisterSearch::ExtractRRL()
{
    Input.Close();
    // Until the device stage has run, the file holds the byte-order mark and the header.
    const bool headerWritten = Output.Close();
    ClearTables();
    RecordsSearched = 0;
    MatchesFound = 0;
    int devicesRead = 0;
    bool found = true;

    if (!headerWritten)
        AbortOnFile("Error Writing to File: ", Request.OutputFile);
    // A stage the user cancelled found nothing because it did not finish: only a stage
    // that ran to its end reports that nothing matched.
    if (!Aborted && Request.Clientsearch) {
        SearchLicensees();
        if (!ClientKeys.Empty() && !Aborted) {
            SearchLicences();
            if (LicenceKeys.Empty()) {
                found = false;
                if (!IsStopped())
                    Raise("Found " + FormatDecimals(static_cast<double>(ClientKeys.Size()), 3) + " licencees matching : "
                          + Request.Client + "\nBut found no licences for those licencees.\n");
            }
        } else {
            found = false;
            if (!IsStopped())
                Raise("Found no licencee matching : " + Request.Client);
        }
    }
    const bool bySite = Request.Sitesearch || Request.Locsearch || Request.Statesearch;
    if (!Aborted && found && bySite && !IsStopped()) {
        SearchSites();
        if (!Aborted && SiteKeys.Empty()) {
            found = false;
            if (!IsStopped())
                Raise("Found no site matching name or location.\n");
        }
    }
    if (!Aborted && found && !IsStopped()) {
        Stage = 4;
        SearchDevices();
        devicesRead = RecordsSearched;
        if (!Aborted && !Devices.Empty()) {
            struct DetailStage {
                KeySet& keys;
                DetailKind kind;
            };
            // Load-bearing order: the site gives each record its licensing-area key and
            // site name, the licence its client number and a suffix to that name, and the
            // licencee and licence-area stages look records up by those keys.
            const DetailStage stages[] = {
                {SiteKeys, DetailKind::Site},
                {LicenceKeys, DetailKind::Licence},
                {ClientKeys, DetailKind::Licencee},
                {AntennaKeys, DetailKind::Antenna},
                {LicenceAreaKeys, DetailKind::LicenceArea},
                {AccessAreaKeys, DetailKind::AccessArea},
                {SatelliteKeys, DetailKind::Satellite},
            };
            for (const DetailStage& stage : stages) {
                if (IsStopped())
                    break;
                ExtractDetails(stage.keys, stage.kind);
                if (Aborted)
                    break;
            }
        }
        // A stopped search writes no rows: its devices would lack the details of the
        // stages that did not run. The file keeps the header written at the start.
        if (!Cancelled && WriteDevices() == WriteResult::Failed && !Aborted) {
            Aborted = true;
            AbortReason = "The extraction file could not be written: " + NameOf(Request.OutputFile);
        }
    }
    // A stop in any stage leaves the file without rows.
    RowsDropped = Cancelled;
    RecordsSearched = devicesRead;
    MatchesFound = RowsDropped ? 0 : static_cast<int>(Devices.Size());
    ClearTables();
    ReportSummary();
}

void RegisterSearch::ClearTables()
{
    ClientKeys.Clear();
    LicenceKeys.Clear();
    SiteKeys.Clear();
    AntennaKeys.Clear();
    LicenceAreaKeys.Clear();
    AccessAreaKeys.Clear();
    SatelliteKeys.Clear();
    Devices.Clear();
    AppliedStages.clear();
}

void RegisterSearch::SearchLicensees()
{
    ClientKeys.Clear();
    ReadRegisterFile(ClientFile, "Stage 1/11: Searching for matching licensees.\n", [this](std::string_view row) {
        CSVFieldCursor field(row);
        const int key = field.Integer();
        // Names are compared upper-cased, as the licensee text is.
        if (Holds(UpperUTF8(field.Text()), ClientText) || Holds(UpperUTF8(field.Text()), ClientText)) {
            ClientKeys.Add(key, row);
            ++MatchesFound;
        }
    });
}

void RegisterSearch::SearchLicences()
{
    LicenceKeys.Clear();
    ReadRegisterFile(LicenceFile, "Stage 2/11: Searching licences for found licensees.\n",
                     [this](std::string_view row) {
                         CSVFieldCursor field(row);
                         std::string_view number = field.Text();
                         const int key = CSVFieldCursor::PopInteger(number);
                         const int client = field.Integer();
                         if (!ClientKeys.Empty() && client != 0 && ClientKeys.Contains(client)) {
                             LicenceKeys.Add(key, row);
                             ++MatchesFound;
                         }
                     });
}

bool RegisterSearch::SiteAccepted(double latitude, double longitude) const
{
    if (longitude <= 0)
        return Request.Area;
    double azimuth12 = 0;
    double azimuth21 = 0;
    double distKm = 0;
    VincentyInverse(Request.Lat, Request.Lon, latitude, longitude, azimuth12, azimuth21, distKm);
    return !(distKm > Request.Range);
}

bool RegisterSearch::StateTicked(std::string_view state) const
{
    for (size_t i = 0; i < StateCodeCount; ++i) {
        if (Request.StatesList[i] && state == StateCodes[i])
            return true;
    }
    return false;
}

void RegisterSearch::SearchSites()
{
    SiteKeys.Clear();
    ReadRegisterFile(SiteFile, "Stage 3/11: Searching for matching sites.\n", [this](std::string_view row) {
        CSVFieldCursor field(row);
        const int key = field.Integer();
        const double latitude = field.Real();
        const double longitude = field.Real();
        const std::string name = UpperUTF8(field.Text());
        const std::string state = UpperUTF8(field.Text());
        if (Request.Sitesearch && !Holds(name, SiteText))
            return;
        if (Request.Statesearch && !StateTicked(state))
            return;
        if (Request.Locsearch && !SiteAccepted(latitude, longitude))
            return;
        SiteKeys.Add(key, row);
        ++MatchesFound;
    });
}

bool RegisterSearch::FrequencyAccepted(double freqAss, double freqCar, double bandwidth) const
{
    const double f = freqAss > 0 ? freqAss : freqCar;
    if (f <= 0)
        return false;
    const double half = bandwidth * 0.5;
    // Touching edges overlap.
    return !(Request.Lofreq > f + half || f - half > Request.Hifreq);
}

bool RegisterSearch::DeviceAccepted(const DeviceFilterFields& device) const
{
    if (Request.Clientsearch
        && (LicenceKeys.Empty() || device.licence_no == 0 || !LicenceKeys.Contains(device.licence_no)))
        return false;
    if ((Request.Sitesearch || Request.Locsearch || Request.Statesearch)
        && (SiteKeys.Empty() || device.site_id == 0 || !SiteKeys.Contains(device.site_id)))
        return false;
    if (Request.Direction == 1 && device.receiveOnly)
        return false;
    if (Request.Direction == 2 && device.transmitOnly)
        return false;
    if (Request.Areasearch && Request.SearchAreaId != 0 && device.area_id != Request.SearchAreaId)
        return false;
    if (Request.Servicesearch && Request.SearchServiceId != 0
        && (device.sys_lt_id != Request.SearchServiceId
            || (Request.SearchSubserviceId != 0 && device.sys_lc_id != Request.SearchSubserviceId)))
        return false;
    if (Request.Freqsearch && !FrequencyAccepted(device.freq_ass, device.freq_car, device.emission_bandwidth))
        return false;
    return true;
}

bool RegisterSearch::DeviceAccepted(const Assignment& record) const
{
    DeviceFilterFields device;
    device.licence_no = record.licence_no;
    device.site_id = record.site_id;
    device.receiveOnly = record.mode == "R";
    device.transmitOnly = record.mode == "T";
    device.area_id = record.area_id;
    device.sys_lt_id = record.sys_lt_id;
    device.sys_lc_id = record.sys_lc_id;
    device.freq_ass = record.freq_ass;
    device.freq_car = record.freq_car;
    device.emission_bandwidth = record.emission_bandwidth;
    return DeviceAccepted(device);
}

namespace {

// A unit the device reader takes without a message.
bool PlainUnit(std::string_view unit)
{
    return unit.empty() || unit == "W";
}

} // namespace

std::optional<double> RegisterSearch::BandwidthOf(std::string_view emission) const
{
    if (emission.empty() || emission.size() > sizeof(uint64_t))
        return EmissionBandwidthHz(emission);
    uint64_t bytes = 0;
    std::memcpy(&bytes, emission.data(), emission.size());
    BandwidthEntry& entry = BandwidthCache[(bytes * 0x9E3779B97F4A7C15ull) >> 56];
    if (entry.length != emission.size() || entry.bytes != bytes) {
        entry.bytes = bytes;
        entry.length = emission.size();
        entry.bandwidth = EmissionBandwidthHz(emission);
    }
    return entry.bandwidth;
}

namespace {

// Columns of a device row that the filters read (1-based, as the register counts them).
const int LicenceColumn = 2;
const int FrequencyColumn = 9;
const int BandwidthColumn = 10;
const int CarrierColumn = 11;
const int EmissionColumn = 12;
const int ModeColumn = 13;
const int PowerUnitColumn = 15;
const int SiteColumn = 16;
const int EirpUnitColumn = 25;
const int ServiceColumn = 26;
const int SubserviceColumn = 27;
const int AreaColumn = 33;

// The first count fields of a row as views, when none of them holds a double quote: each
// is then exactly the text the field reader gives. False when a quote comes first.
bool SplitPlainFields(std::string_view row, std::string_view* fields, int count)
{
    const char* start = row.data();
    const char* end = start + row.size();
    int found = 0;
    // One pass: the fields are short, so a call per field would cost more than the bytes.
    for (const char* p = start; p < end; ++p) {
        const char c = *p;
        if (c == '"')
            return false;
        if (c == ',') {
            fields[found++] = std::string_view(start, static_cast<size_t>(p - start));
            start = p + 1;
            if (found == count)
                return true;
        }
    }
    // The last field, and past it the empty fields of a short row.
    fields[found++] = std::string_view(start, static_cast<size_t>(end - start));
    for (; found < count; ++found)
        fields[found] = std::string_view();
    return true;
}

} // namespace

RegisterSearch::RowVerdict RegisterSearch::DeviceRowVerdict(std::string_view row) const
{
    // The columns are read as the device reader reads them (Assignment::ParseRRLDevice),
    // so each value equals the full record's.
    if (row.empty())
        return RowVerdict::ReadInFull;
    DeviceFilterFields device;
    const bool areaNeeded = Request.Areasearch && Request.SearchAreaId != 0;
    std::string_view fields[AreaColumn];
    const bool serviceNeeded = Request.Servicesearch && Request.SearchServiceId != 0;
    const int lastColumn = areaNeeded ? AreaColumn : (serviceNeeded ? SubserviceColumn : EirpUnitColumn);
    if (SplitPlainFields(row, fields, lastColumn)) {
        auto column = [&fields](int number) { return fields[number - 1]; };
        if (!PlainUnit(column(PowerUnitColumn)) || !PlainUnit(column(EirpUnitColumn)))
            return RowVerdict::ReadInFull;
        // Only what the filters in use look at: DeviceAccepted reads nothing else.
        if (Request.Clientsearch) {
            std::string_view licence = column(LicenceColumn);
            device.licence_no = CSVFieldCursor::PopInteger(licence);
        }
        if (Request.Sitesearch || Request.Locsearch || Request.Statesearch)
            device.site_id = CSVFieldCursor::IntegerOf(column(SiteColumn));
        device.receiveOnly = column(ModeColumn) == "R";
        device.transmitOnly = column(ModeColumn) == "T";
        if (areaNeeded)
            device.area_id = CSVFieldCursor::IntegerOf(column(AreaColumn));
        if (serviceNeeded) {
            device.sys_lt_id = CSVFieldCursor::IntegerOf(column(ServiceColumn));
            device.sys_lc_id = CSVFieldCursor::IntegerOf(column(SubserviceColumn));
        }
        if (Request.Freqsearch) {
            device.freq_ass = CSVFieldCursor::RealOf(column(FrequencyColumn));
            device.emission_bandwidth = CSVFieldCursor::RealOf(column(BandwidthColumn));
            device.freq_car = CSVFieldCursor::RealOf(column(CarrierColumn));
            if (const std::optional<double> decoded = BandwidthOf(column(EmissionColumn)))
                device.emission_bandwidth = *decoded;
        }
        return DeviceAccepted(device) ? RowVerdict::Kept : RowVerdict::Rejected;
    }
    // A quoted field among them: field by field, in the reader's order.
    CSVFieldCursor field(row);
    field.Skip();
    std::string_view licence = field.Text();
    device.licence_no = CSVFieldCursor::PopInteger(licence);
    field.Skip(6);
    device.freq_ass = field.Real();
    device.emission_bandwidth = field.Real();
    device.freq_car = field.Real();
    if (const std::optional<double> decoded = BandwidthOf(field.Text()))
        device.emission_bandwidth = *decoded;
    const std::string_view mode = field.Text();
    device.receiveOnly = mode == "R";
    device.transmitOnly = mode == "T";
    field.Skip();
    if (!PlainUnit(field.Text()))
        return RowVerdict::ReadInFull;
    device.site_id = field.Integer();
    field.Skip(8);
    if (!PlainUnit(field.Text()))
        return RowVerdict::ReadInFull;
    device.sys_lt_id = field.Integer();
    device.sys_lc_id = field.Integer();
    if (areaNeeded) {
        field.Skip(5);
        device.area_id = field.Integer();
    }
    return DeviceAccepted(device) ? RowVerdict::Kept : RowVerdict::Rejected;
}

void RegisterSearch::SearchDevices()
{
    Devices.Clear();
    Assignment record;
    ReadRegisterFile(DeviceFile, "Stage 4/11: Searching device details.\n", [this, &record](std::string_view row) {
        const RowVerdict verdict = DeviceRowVerdict(row);
        if (verdict == RowVerdict::Rejected)
            return;
        if (verdict == RowVerdict::Kept) {
            // The record is built when it is written; here only its keys are needed.
            Devices.Add(row, Assignment::ReadRRLDeviceKeys(row));
            ++MatchesFound;
            return;
        }
        record.Clear();
        record.ParseRRLDevice(row);
        if (!DeviceAccepted(record))
            return;
        Devices.Add(row, record.DetailKeys());
        ++MatchesFound;
    });
}

void RegisterSearch::ExtractDetails(KeySet& keys, DetailKind kind)
{
    ++Stage;
    if (keys.Empty())
        LoadAllDetails(keys, kind);
    if (Aborted || keys.Empty()) {
        keys.Clear();
        return;
    }
    StatusText = wxString::Format("Stage %i/11: Extracting %s details.\n", Stage,
                                  RrlDetailNames[static_cast<size_t>(kind)]);
    ReportProgress(0);
    const int64_t count = static_cast<int64_t>(Devices.Size());
    int64_t reached = 0;
    bool stopped = false;
    std::array<int, BuildBatch> aheadKeys;
    std::array<std::string_view, BuildBatch> rows;
    std::array<bool, BuildBatch> found;
    while (reached < count && !stopped) {
        // The next devices are looked up together, so the memory waits overlap (lookups
        // have no effect of their own); each is then taken in turn after the stop test.
        const size_t ahead = static_cast<size_t>(std::min<int64_t>(BuildBatch, count - reached));
        for (size_t i = 0; i < ahead; ++i) {
            aheadKeys[i] = Devices.Keys(static_cast<size_t>(reached) + i)[static_cast<size_t>(kind)];
            keys.Prefetch(aheadKeys[i]);
        }
        for (size_t i = 0; i < ahead; ++i) {
            found[i] = aheadKeys[i] != 0 && keys.Find(aheadKeys[i], rows[i]);
            if (found[i])
                KeySet::PrefetchRow(rows[i]);
        }
        for (size_t i = 0; i < ahead; ++i) {
            if (IsStopped()) {
                stopped = true;
                break;
            }
            // The row found is applied when the record is written; here it gives the
            // record the keys later stages look it up by.
            if (found[i])
                Assignment::ReadRRLDetailKeys(kind, rows[i], Devices.Keys(static_cast<size_t>(reached)));
            ++reached;
            if (reached % 10 == 0)
                ReportProgress(reached * 100 / count);
        }
    }
    StatusText.clear();
    AppliedStages.push_back(AppliedStage{&keys, kind, static_cast<size_t>(reached)});
}

void RegisterSearch::BuildRecords(size_t first, std::vector<Assignment>& records) const
{
    const size_t count = std::min({records.size(), BuildBatch, Devices.Size() - first});
    for (size_t i = 0; i < count; ++i) {
        records[i].Clear();
        // The device stage raised the row's unit messages when it first read it.
        records[i].ParseRRLDevice(Devices.Row(first + i), false);
    }
    // Stage by stage over the batch, all its lookups before any row is parsed: the
    // slots of the batch's keys are prefetched, then looked up, then the rows found are
    // prefetched, so the cache misses of different records overlap. One at a time, a
    // record met two misses in each table in turn.
    std::array<int, BuildBatch> keys;
    std::array<std::string_view, BuildBatch> rows;
    std::array<bool, BuildBatch> found;
    for (const AppliedStage& stage : AppliedStages) {
        const size_t reached = stage.devices > first ? std::min(count, stage.devices - first) : 0;
        for (size_t i = 0; i < reached; ++i) {
            keys[i] = records[i].DetailKey(stage.kind);
            stage.keys->Prefetch(keys[i]);
        }
        for (size_t i = 0; i < reached; ++i) {
            found[i] = keys[i] != 0 && stage.keys->Find(keys[i], rows[i]);
            if (found[i])
                KeySet::PrefetchRow(rows[i]);
        }
        for (size_t i = 0; i < reached; ++i) {
            if (found[i])
                records[i].ParseRRLDetail(stage.kind, rows[i]);
        }
    }
}

RegisterSearch::WriteResult RegisterSearch::WriteDevices()
{
    const size_t total = Devices.Size();
    std::vector<Assignment> batch(BuildBatch);
    size_t next = 0;
    size_t batchFirst = 0;
    bool stopped = false;
    const bool saved = SaveExtractionRows(Request.OutputFile, [&](std::string& block) {
        if (next == total)
            return false;
        if (next == 0 || next == batchFirst + batch.size()) {
            if (IsStopped()) {
                stopped = true;
                return false;
            }
            if (next % WriteProgressRows == 0)
                ReportWriting(next, total);
            batchFirst = next;
            BuildRecords(batchFirst, batch);
        }
        batch[next - batchFirst].AppendCSVLine(block);
        ++next;
        return true;
    });
    // The rows written so far look like a whole extraction: they go.
    if (stopped)
        return WriteHeaderOnly() ? WriteResult::Stopped : WriteResult::Failed;
    return saved ? WriteResult::Written : WriteResult::Failed;
}

bool RegisterSearch::WriteHeaderOnly()
{
    return SaveExtractionRows(Request.OutputFile, [](std::string&) { return false; });
}

void RegisterSearch::LoadAllDetails(KeySet& keys, DetailKind kind)
{
    keys.Clear();
    const size_t index = static_cast<size_t>(kind);
    ReadRegisterFile(RrlDetailFiles[index], wxString("Loading all ") + RrlDetailNames[index] + " data.\n",
                     [this, &keys](std::string_view row) {
                         // A whole table: its rows take at most the file's size.
                         if (keys.Empty())
                             keys.ReserveRowBytes(static_cast<size_t>(Input.Size()));
                         CSVFieldCursor field(row);
                         keys.Add(field.Integer(), row);
                         ++MatchesFound;
                     });
}

bool RegisterSearch::CDRowAccepted(const Assignment& record) const
{
    if (Request.Areasearch && Request.SearchAreaId != 0 && record.area_id != Request.SearchAreaId)
        return false;
    if (Request.Servicesearch && Request.SearchServiceId != 0
        && (record.sys_lt_id != Request.SearchServiceId
            || (Request.SearchSubserviceId != 0 && record.sys_lc_id != Request.SearchSubserviceId)))
        return false;
    if (Request.Direction == 1 && record.mode == "R")
        return false;
    if (Request.Direction == 2 && record.mode == "T")
        return false;
    if (Request.Clientsearch && !ClientText.empty() && !Holds(UpperUTF8(record.licensee.View()), ClientText))
        return false;
    if (Request.Sitesearch && !SiteText.empty() && !Holds(UpperUTF8(record.location.View()), SiteText))
        return false;
    // The CD form's state is compared as it stands.
    if (Request.Statesearch && !StateTicked(record.site_state.View()))
        return false;
    if (Request.Freqsearch && !FrequencyAccepted(record.freq_ass, record.freq_car, record.emission_bandwidth))
        return false;
    if (Request.Locsearch && !SiteAccepted(record.latitude, record.longitude))
        return false;
    return true;
}

void RegisterSearch::ExtractCD()
{
    Assignment work;
    std::string line;
    std::string_view row;
    int countdown = ProgressRows;
    while (!Aborted && !IsStopped() && Input.ReadRow(row)) {
        if (Input.RowCut()) {
            NoteCutFile();
            break;
        }
        if (!row.empty()) {
            ++RecordsSearched;
            work.ParseCDRow(row);
            // The file's positions are AGD66; a row without one has nothing to shift.
            if (work.longitude > 0)
                DatumShiftToWGS84(work.latitude, work.longitude, work.latitude, work.longitude, GridDatum::AGD66);
            if (CDRowAccepted(work)) {
                work.lic_type.clear();
                work.lic_category.clear();
                if (const ServiceEntry* service = FindServiceEntry(work.sys_lt_id, work.sys_lc_id)) {
                    work.lic_type = service->ServiceName;
                    work.lic_category = service->SubserviceName;
                }
                work.FormatCSVLine(line);
                line += '\n';
                Output.WriteUTF8(line);
                ++MatchesFound;
            }
        }
        if (--countdown == 0) {
            countdown = ProgressRows;
            ReportProgress(static_cast<int64_t>(Input.Position()));
        }
    }
    if (Input.Failed())
        AbortOnFile("Error Reading from File: ", InputPath);
    Input.Close();
    if (!Output.Close())
        AbortOnFile("Error Writing to File: ", Request.OutputFile);
    ReportSummary();
}
