#include "register/RegisterSearch.h"

#include "assignments/AssignList.h"
#include "assignments/CSVFieldCursor.h"
#include "base/ComLog.h"
#include "assignments/EmissionDesignators.h"
#include "geo/Geodesy.h"
#include "workers/MainFrameIds.h"
#include "base/Maths.h"
#include "base/NumberText.h"
#include "base/OutOfMemoryText.h"
#include "base/Platform.h"
#include "base/ThreadsOrProcessors.h"
#include "register/ServiceTable.h"
#include "register/StateCodes.h"
#include "workers/OrderedTasks.h"
#include "workers/ThreadLogBuffer.h"
#include "workers/WorkerHost.h"

#include <wx/filename.h>
#include <wx/thread.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cstring>
#include <exception>
#include <new>
#include <optional>

namespace {

const char* const LicenceFile = "licence.csv";
const char* const ClientFile = "client.csv";
const char* const SiteFile = "site.csv";
const char* const DeviceFile = "device_details.csv";
const char* const AssignFile = "assign.csv";

// Records built at a time for the extraction file, and detail lookups made ahead by a
// detail stage: few enough to stay in the cache.
const size_t BuildBatch = 128;

// The writing stage reports every this many rows (a whole number of batches), and hands
// them to a thread at a time.
const size_t WriteProgressRows = 8 * BuildBatch;

// Kept devices a detail stage hands to a thread at a time (a whole number of batches).
const size_t DetailTaskDevices = 64 * BuildBatch;

// The pieces of a large register file: small enough that the rows of the pieces being
// read take little memory beside those kept, large enough that opening each costs little.
const uint64_t MinPieceBytes = 64 << 10;
const uint64_t MaxPieceBytes = 2 << 20;
// Pieces per thread, so that threads that finish early take more.
const uint64_t PiecesPerThread = 8;
// Tasks run ahead of those handed back, beyond one per thread: enough that no thread
// waits for another's, few enough that their results take little memory.
const size_t SpareTasksAhead = 2;
// The writing stage's tasks run further ahead, two per thread: the file is written on
// the waiting thread, and each hand-back there waits on a wake-up that would otherwise
// hold the threads formatting rows.
const size_t WriteTasksAheadPerThread = 2;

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

int RegisterSearch::ThreadCount() const
{
    return ThreadsOrProcessors(Request.Threads);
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
    if (AbortReason.empty() && !summaryLine.empty())
        AbortReason = summaryLine;
    Aborted = true;
}

void RegisterSearch::AbortOnFile(const wxString& message, const wxString& path)
{
    Abort(message + path, message + NameOf(path));
}

void RegisterSearch::AbortOnOutput(const wxString& message)
{
    WriteFailed = true;
    WriteFailedLines = Output.ReportLines();
    // Once the file was created the summary gives these lines, each on its own: raised
    // with the path as well, the report's box said them twice.
    Abort(message + Request.OutputFile + (OutputCreated ? wxString() : WriteFailedLines),
          message + NameOf(Request.OutputFile));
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
    // Made before the search: when the whole report cannot be built for want of memory,
    // this short one, which needs only its copies on the way to the window, still ends the
    // run, or the window would wait for its end for ever.
    const wxString shortReport = "Errors during Extraction\n\n" + OutOfMemoryText();
    bool reported = true;
    ThreadLogBuffer log;
    if (!Request.RegisterFolder.empty() && !Request.OutputFile.empty()) {
        LogLine("Start Extraction");
        try {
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
        } catch (...) {
            // On this thread or one of those it started (OrderedTasks hands it over).
            try {
                EndOnError(std::current_exception());
            } catch (const std::bad_alloc&) {
                reported = false;
            }
        }
    } else {
        Abort("Error - empty file name?\n", "Error - empty file name?");
    }
    if (reported) {
        try {
            // Nothing was searched: the summary says why.
            if (StatusText.empty() && !AbortReason.empty())
                StatusText = "Errors during Extraction\n" + AbortReason + "\n";
            LogLine("ExtractThread Ends: " + StatusText);
            const wxString report = log.FinalReport(StatusText, ErrorsTitle);
            // A search over whole rows of a cut file did its work: what it raised are warnings.
            Host.FinishWork(report, ID_EXTRACT_THREAD,
                            Aborted ? RunEnd::Failed : (NamesUnreadable() ? RunEnd::Warned : RunEnd::Completed));
            return;
        } catch (const std::bad_alloc&) {
        }
    }
    // The file being written goes with this object; the earlier one stays.
    Host.FinishWork(!WritingReport.empty() ? WritingReport : shortReport, ID_EXTRACT_THREAD, RunEnd::Failed);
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
    EarlierFile = wxFileName::FileExists(Request.OutputFile);
    if (!Output.Open(Request.OutputFile)) {
        AbortOnOutput("Error - Failed to open file: ");
        Input.Close();
        return;
    }
    if (!WriteExtractHeader(Output)) {
        Output.Discard();
        AbortOnOutput("Error Writing to File: ");
        Input.Close();
        return;
    }
    OutputCreated = true;
}

wxString RegisterSearch::OutOfMemoryText()
{
    return ::OutOfMemoryText(RunName) + " A narrower search (a frequency range, a location, a licensee) needs less.";
}

void RegisterSearch::EndOnError(const std::exception_ptr& error)
{
    // What the search holds goes first: the report needs memory. Rows written before the
    // failure (the older CD form's, or part of the writing stage's) would pass for a whole
    // extraction: the file still being written never takes the chosen name, and the
    // earlier file stays.
    ClearTables();
    Input.Close();
    OutputKept = Output.IsOpen();
    Output.Discard();
    wxString cause = FailureText(error, RunName);
    if (cause.empty())
        cause = OutOfMemoryText();
    // The cause is said once, under the summary, where it goes to the activity log too.
    Abort(cause, wxString());
    // Of the current form, the device rows searched; of the older, the rows.
    if (Request.DatabaseType != 0)
        RecordsSearched = DevicesRead >= 0 ? DevicesRead : (Stage == 4 ? RecordsSearched : 0);
    MatchesFound = 0;
    // A search that never created its file is one that could not start (Run says why).
    if (OutputCreated)
        ReportSummary();
    else
        StatusText.clear();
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

template <class Piece, class HandleRow, class TakePiece>
void RegisterSearch::ReadRegisterFile(const char* fileName, const wxString& stageText, bool withFirst,
                                      HandleRow&& handleRow, TakePiece&& takePiece)
{
    RecordsSearched = 0;
    MatchesFound = 0;
    StatusText = stageText;
    if (!OpenInput(fileName))
        return;
    ReportProgress(0);
    const int threads = ThreadCount();
    const uint64_t pieceBytes =
        PieceBytes > 0 ? PieceBytes
                       : std::clamp<uint64_t>(Input.Size() / (static_cast<uint64_t>(threads) * PiecesPerThread),
                                              MinPieceBytes, MaxPieceBytes);
    const bool live = Input.Plan(withFirst, threads, pieceBytes) == 1;
    // The results of piece p in place p % Places(), reset once taken.
    std::vector<Piece> pieces(Input.Places());
    pieces.front().live = live;
    int records = 0;
    int matches = 0;
    CSVFileScan::Callbacks calls;
    calls.row = [&pieces, &handleRow](size_t piece, std::string_view row) {
        Piece& target = pieces[piece % pieces.size()];
        if (handleRow(target, row))
            ++target.records;
    };
    calls.restart = [&pieces](size_t piece) { pieces[piece % pieces.size()].Reset(); };
    calls.take = [&](size_t piece) {
        Piece& taken = pieces[piece % pieces.size()];
        records += taken.records;
        matches += taken.matches;
        takePiece(taken);
        taken.Reset();
    };
    calls.stop = [this] { return IsStopped(); };
    calls.progress = [&](uint64_t position) {
        // Only the live piece is counted while its rows are read; the others once taken.
        RecordsSearched = records + (live ? pieces.front().records : 0);
        MatchesFound = matches + (live ? pieces.front().matches : 0);
        ReportProgress(static_cast<int64_t>(position));
    };
    const CSVFileScan::Outcome outcome = Input.Read(calls);
    RecordsSearched = records;
    MatchesFound = matches;
    if (outcome.cut)
        NoteCutFile();
    // A read that fails part-way must not pass for the end of the table.
    if (outcome.failed)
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
    // Told while memory may be short: the toolkit's formatter allocates in a destructor,
    // where a refusal ends the program.
    Host.SetThreadMessage(CFormat("Writing the extraction file.\n\nRows Written: %zu of %zu\n", written, total), percent);
}

void RegisterSearch::ReportSummary()
{
    // What stopped the search comes first, in short (a file by its name; the raised
    // message under the summary holds its path). A register file cut inside a row and an
    // exception are told by their raised message alone, which the report shows whole.
    StatusText.clear();
    if (Aborted && !AbortReason.empty())
        StatusText += AbortReason + "\n";
    StatusText += CountsText(RecordsSearched, MatchesFound);
    if (Aborted || Cancelled)
        StatusText += "Search terminated before completion.\n";
    else if (CutFiles.empty())
        StatusText += "Search completed succesfully.\n";
    if (OutputKept || WriteFailed) {
        // "Extracted" counts the records found, not those kept. Also after a cancel: the
        // file of the header alone was not written either.
        StatusText += NotWrittenText(OutputKept ? Output.ReportLines() : WriteFailedLines);
    } else if (RowsDropped) {
        StatusText += "The extraction file holds no rows\nbecause the search was cancelled.\n";
        if (ReplacedEarlier)
            StatusText += "It replaced the earlier file.\n";
    } else if (NamesUnreadable()) {
        StatusText += Unreadable.Note();
    }
}

bool RegisterSearch::NamesUnreadable() const
{
    return !OutputKept && !WriteFailed && !RowsDropped && !Unreadable.Empty();
}

wxString RegisterSearch::CountsText(int searched, int extracted)
{
    return CFormat("Searched %i assignments.\nExtracted %i records.\n", searched, extracted);
}

wxString RegisterSearch::NotWrittenText(const wxString& lines)
{
    // The lines after the file's name in a report of a failed write each stand on their
    // own here; the raised message names the file alone.
    wxString text = "The extraction was not written.\n";
    if (!lines.empty())
        text += lines.Mid(1) + "\n";
    return text;
}

wxString RegisterSearch::WritingOutOfMemoryReport() const
{
    // EndOnError's summary of the writing stage: the device rows searched, nothing
    // extracted, the file being written never taking the chosen name.
    wxString summary;
    if (!AbortReason.empty())
        summary += AbortReason + "\n";
    summary += CountsText(DevicesRead, 0) + "Search terminated before completion.\n" +
               NotWrittenText(Output.ReportLines());
    return ThreadLogBuffer::ComposeReport(summary, ErrorsTitle,
                                          ThreadLogBuffer::FoldMessage(OutOfMemoryText()));
}

void RegisterSearch::ExtractRRL()
{
    Input.Close();
    // The byte-order mark and the header wait in the file's part file: they replace an
    // earlier file only when the search ends without rows to write.
    const bool headerWritten = Output.IsOk();
    ClearTables();
    RecordsSearched = 0;
    MatchesFound = 0;
    bool found = true;
    WriteResult rows = WriteResult::Stopped;

    if (!headerWritten)
        AbortOnOutput("Error Writing to File: ");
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
        DevicesRead = RecordsSearched;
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
        // stages that did not run. The file is then the header written at the start.
        if (!Cancelled) {
            WritingReport = WritingOutOfMemoryReport();
            rows = WriteDevices();
            WritingReport.clear();
        }
        WriteFailed = WriteFailed || rows == WriteResult::Failed;
        if (rows == WriteResult::Failed && !Aborted) {
            Aborted = true;
            AbortReason = "The extraction file could not be written: " + NameOf(Request.OutputFile);
        }
    }
    // Rows written replaced the header; rows that failed leave the earlier file.
    if (rows != WriteResult::Stopped)
        Output.Discard();
    else if (Output.Close())
        ReplacedEarlier = EarlierFile;
    else if (headerWritten)
        AbortOnOutput("Error Writing to File: ");
    // A stop in any stage leaves the file without rows.
    RowsDropped = Cancelled;
    RecordsSearched = std::max(DevicesRead, 0);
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

// The rows a key stage found in one piece of its table, gathered to be appended to the
// stage's set.
struct RegisterSearch::KeyPiece : PieceCounts {
    KeySet keys{false};
    // Where the rows found go: a block the stage's set lends, serving piece after piece.
    KeySet::RowBlock rows;

    // Keeps the pair (key, row) for target, the stage's set.
    void Add(KeySet& target, int key, std::string_view row) { keys.AddKept(key, target.KeepRow(row, rows)); }
    // Taken, the set is empty; read again, it starts anew (the rows already copied stay
    // unused in the stage's block).
    void Reset()
    {
        PieceCounts::Reset();
        keys.Clear();
    }
};

void RegisterSearch::SearchLicensees()
{
    ClientKeys.Clear();
    ReadRegisterFile<KeyPiece>(
        ClientFile, "Stage 1/11: Searching for matching licensees.\n", false,
        [this](KeyPiece& piece, std::string_view row) {
            CSVFieldCursor field(row);
            const int key = field.Integer();
            // Names are compared upper-cased, as the licensee text is.
            if (Holds(UpperUTF8(field.Text()), ClientText) || Holds(UpperUTF8(field.Text()), ClientText)) {
                piece.Add(ClientKeys, key, row);
                ++piece.matches;
            }
            return true;
        },
        [this](KeyPiece& piece) { ClientKeys.Append(std::move(piece.keys)); });
}

void RegisterSearch::SearchLicences()
{
    LicenceKeys.Clear();
    ReadRegisterFile<KeyPiece>(
        LicenceFile, "Stage 2/11: Searching licences for found licensees.\n", false,
        [this](KeyPiece& piece, std::string_view row) {
            CSVFieldCursor field(row);
            std::string_view number = field.Text();
            const int key = CSVFieldCursor::PopInteger(number);
            const int client = field.Integer();
            if (!ClientKeys.Empty() && client != 0 && ClientKeys.Contains(client)) {
                piece.Add(LicenceKeys, key, row);
                ++piece.matches;
            }
            return true;
        },
        [this](KeyPiece& piece) { LicenceKeys.Append(std::move(piece.keys)); });
}

bool RegisterSearch::SiteAccepted(double latitude, double longitude) const
{
    // A site without a position (none read, or a longitude of 0 or less) lies in no range.
    if (!Assignment::IsPosition(latitude, longitude))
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
    ReadRegisterFile<KeyPiece>(
        SiteFile, "Stage 3/11: Searching for matching sites.\n", false,
        [this](KeyPiece& piece, std::string_view row) {
            CSVFieldCursor field(row);
            const int key = field.Integer();
            // Read as the site's record will be, so that the filter judges the position
            // the extraction is given.
            double latitude = 0;
            double longitude = 0;
            Assignment::ReadPosition(field, latitude, longitude);
            const std::string name = UpperUTF8(field.Text());
            const std::string state = UpperUTF8(field.Text());
            if (Request.Sitesearch && !Holds(name, SiteText))
                return true;
            if (Request.Statesearch && !StateTicked(state))
                return true;
            if (Request.Locsearch && !SiteAccepted(latitude, longitude))
                return true;
            piece.Add(SiteKeys, key, row);
            ++piece.matches;
            return true;
        },
        [this](KeyPiece& piece) { SiteKeys.Append(std::move(piece.keys)); });
}

bool RegisterSearch::FrequencyAccepted(double freqHz, double bandwidth) const
{
    if (freqHz <= 0)
        return false;
    const double half = bandwidth * 0.5;
    return !(Request.Lofreq > freqHz + half || freqHz - half > Request.Hifreq);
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
    if (Request.Freqsearch && !FrequencyAccepted(device.freqHz, device.emission_bandwidth))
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
    device.freqHz = record.FrequencyHz();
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

std::optional<double> RegisterSearch::BandwidthOf(std::string_view emission, BandwidthCache& cache)
{
    if (emission.empty() || emission.size() > sizeof(uint64_t))
        return EmissionBandwidthHz(emission);
    uint64_t bytes = 0;
    std::memcpy(&bytes, emission.data(), emission.size());
    BandwidthEntry& entry = cache[(bytes * 0x9E3779B97F4A7C15ull) >> 56];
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

RegisterSearch::RowVerdict RegisterSearch::DeviceRowVerdict(std::string_view row, BandwidthCache& cache) const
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
            device.freqHz = Assignment::FrequencyHz(CSVFieldCursor::RealOf(column(FrequencyColumn)),
                                                    CSVFieldCursor::RealOf(column(CarrierColumn)));
            device.emission_bandwidth = CSVFieldCursor::RealOf(column(BandwidthColumn));
            if (const std::optional<double> decoded = BandwidthOf(column(EmissionColumn), cache))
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
    const double freqAss = field.Real();
    device.emission_bandwidth = field.Real();
    device.freqHz = Assignment::FrequencyHz(freqAss, field.Real());
    if (const std::optional<double> decoded = BandwidthOf(field.Text(), cache))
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

// The devices kept from one piece of the device table. Read on the search's own thread
// as the only piece, the devices go to the search's at once.
struct RegisterSearch::DevicePiece : PieceCounts {
    struct Kept {
        std::string_view row; // copied into a block of the search's devices
        RrlDetailKeys keys;
    };
    std::vector<Kept> kept;
    // The rows whose units the device reader raises a message for, in file order: a
    // thread reading a piece raises nothing, so the search raises them as it takes it.
    // Read as the only piece, on the search's own thread, the table keeps them all the
    // same: its unit messages are raised once the whole device table is read.
    std::vector<std::string> unitRows;
    // Where the rows kept go; the block and the remembered bandwidths serve piece after
    // piece.
    FoundDevices::RowBlock rows;
    BandwidthCache bandwidths{};

    void Reset()
    {
        PieceCounts::Reset();
        kept.clear();
        unitRows.clear();
    }
};

void RegisterSearch::SearchDevices()
{
    Devices.Clear();
    auto keep = [this](DevicePiece& piece, std::string_view row, const RrlDetailKeys& keys) {
        if (piece.live)
            Devices.Add(row, keys);
        else
            piece.kept.push_back(DevicePiece::Kept{Devices.KeepRow(row, piece.rows), keys});
        ++piece.matches;
    };
    ReadRegisterFile<DevicePiece>(
        DeviceFile, "Stage 4/11: Searching device details.\n", false,
        [this, &keep](DevicePiece& piece, std::string_view row) {
            const RowVerdict verdict = DeviceRowVerdict(row, piece.bandwidths);
            if (verdict == RowVerdict::Rejected)
                return true;
            if (verdict == RowVerdict::Kept) {
                // The record is built when it is written; here only its keys are needed.
                keep(piece, row, Assignment::ReadRRLDeviceKeys(row));
                return true;
            }
            Assignment record;
            record.ParseRRLDevice(row, false);
            if (!row.empty())
                piece.unitRows.emplace_back(row);
            if (DeviceAccepted(record))
                keep(piece, row, record.DetailKeys());
            return true;
        },
        [this](DevicePiece& piece) {
            for (const std::string& row : piece.unitRows) {
                Assignment record;
                record.ParseRRLDevice(row);
            }
            for (const DevicePiece::Kept& device : piece.kept)
                Devices.AddKept(device.row, device.keys);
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
    StatusText = CFormat("Stage %i/11: Extracting %s details.\n", Stage, RrlDetailNames[static_cast<size_t>(kind)]);
    ReportProgress(0);
    const size_t count = Devices.Size();
    const size_t taskCount = (count + DetailTaskDevices - 1) / DetailTaskDevices;
    const int threads = ThreadCount();
    // A task's result is written into the devices' own keys, so every task may run ahead:
    // the threads never wait for the progress reports.
    OrderedTasks tasks(threads, taskCount, taskCount,
                       [this, &keys, kind, count](size_t task) {
                           LookUpDetails(keys, kind, task * DetailTaskDevices,
                                         std::min(count, (task + 1) * DetailTaskDevices));
                       });
    size_t reached = 0;
    size_t task = 0;
    while (tasks.Next(task, [this] { return !IsStopped(); })) {
        reached = std::min(count, (task + 1) * DetailTaskDevices);
        ReportProgress(static_cast<int64_t>(reached * 100 / count));
    }
    StatusText.clear();
    AppliedStages.push_back(AppliedStage{&keys, kind, reached});
}

void RegisterSearch::LookUpDetails(const KeySet& keys, DetailKind kind, size_t first, size_t last)
{
    std::array<int, BuildBatch> aheadKeys;
    std::array<std::string_view, BuildBatch> rows;
    std::array<bool, BuildBatch> found;
    for (size_t batch = first; batch < last; batch += BuildBatch) {
        // The next devices are looked up together, so the memory waits overlap; each is
        // then given the keys later stages look it up by from the row found, which is
        // applied itself when the record is written.
        const size_t ahead = std::min(BuildBatch, last - batch);
        for (size_t i = 0; i < ahead; ++i) {
            aheadKeys[i] = Devices.Keys(batch + i)[static_cast<size_t>(kind)];
            keys.Prefetch(aheadKeys[i]);
        }
        for (size_t i = 0; i < ahead; ++i) {
            found[i] = aheadKeys[i] != 0 && keys.Find(aheadKeys[i], rows[i]);
            if (found[i])
                KeySet::PrefetchRow(rows[i]);
        }
        for (size_t i = 0; i < ahead; ++i) {
            if (found[i])
                Assignment::ReadRRLDetailKeys(kind, rows[i], Devices.Keys(batch + i));
        }
    }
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

void RegisterSearch::FormatRows(size_t first, size_t last, std::vector<Assignment>& batch, std::string& text,
                                UnreadableSites& unreadable, const std::function<bool()>& stopped) const
{
    batch.resize(BuildBatch);
    for (size_t batchFirst = first; batchFirst < last && !stopped(); batchFirst += BuildBatch) {
        BuildRecords(batchFirst, batch);
        const size_t count = std::min(BuildBatch, last - batchFirst);
        for (size_t i = 0; i < count; ++i) {
            batch[i].AppendCSVLine(text);
            text += "\r\n";
            if (batch[i].position_unreadable)
                unreadable.Add(batch[i]);
        }
    }
}

RegisterSearch::WriteResult RegisterSearch::WriteDevices()
{
    const size_t total = Devices.Size();
    const size_t taskCount = (total + WriteProgressRows - 1) / WriteProgressRows;
    const int threads = ThreadCount();
    const size_t ahead = static_cast<size_t>(threads) * WriteTasksAheadPerThread + SpareTasksAhead;
    // The records and the rows of a task, in one of ahead + 1 places that serve task after
    // task (the texts the file's block in turn), so their memory is taken once.
    std::vector<std::vector<Assignment>> batches(ahead + 1);
    std::vector<std::string> texts(ahead + 1);
    std::vector<UnreadableSites> unreadable(ahead + 1);
    OrderedTasks tasks(threads, taskCount, ahead,
                       [this, &batches, &texts, &unreadable, &tasks, total, ahead](size_t task) {
                           const size_t place = task % (ahead + 1);
                           FormatRows(task * WriteProgressRows, std::min(total, (task + 1) * WriteProgressRows),
                                      batches[place], texts[place], unreadable[place],
                                      [&tasks] { return tasks.Stopped(); });
                       });
    // A file of its own beside Output's header: a stop leaves that one, and these rows
    // never take the chosen name. A failure is raised with the path alone: the summary
    // gives the cause and what became of the earlier file (WriteFailedLines).
    TextFileWriter file;
    if (!file.Open(Request.OutputFile)) {
        WriteFailedLines = file.ReportLines();
        Raise("Error - Failed to open file: " + Request.OutputFile);
        return WriteResult::Failed;
    }
    WriteExtractHeader(file);
    size_t written = 0;
    while (file.IsOk() && written < total) {
        ReportWriting(written, total);
        size_t task = 0;
        if (!tasks.Next(task, [this] { return !IsStopped(); }))
            break;
        // Emptied here, the text keeps its memory for a later task in its place.
        std::string& text = texts[task % (ahead + 1)];
        file.WriteRaw(text);
        text.clear();
        Unreadable.Append(std::move(unreadable[task % (ahead + 1)]));
        written = std::min(total, (task + 1) * WriteProgressRows);
    }
    // The rows written so far would pass for a whole extraction.
    if (tasks.Stopped()) {
        file.Discard();
        return WriteResult::Stopped;
    }
    if (!file.Close()) {
        WriteFailedLines = file.ReportLines();
        Raise("Error Writing to File: " + Request.OutputFile);
        return WriteResult::Failed;
    }
    return WriteResult::Written;
}

void RegisterSearch::LoadAllDetails(KeySet& keys, DetailKind kind)
{
    keys.Clear();
    const size_t index = static_cast<size_t>(kind);
    ReadRegisterFile<KeyPiece>(
        RrlDetailFiles[index], wxString("Loading all ") + RrlDetailNames[index] + " data.\n", false,
        [&keys](KeyPiece& piece, std::string_view row) {
            CSVFieldCursor field(row);
            piece.Add(keys, field.Integer(), row);
            ++piece.matches;
            return true;
        },
        [this, &keys](KeyPiece& piece) {
            // A whole table: its rows are as many as the first piece's share of the file
            // tells, so it is indexed without growing (read as one piece, the piece's set
            // becomes the table's).
            if (!piece.live && keys.Empty() && piece.keys.RowBytes() > 0) {
                const double share = static_cast<double>(Input.Size()) / static_cast<double>(piece.keys.RowBytes());
                keys.Reserve(static_cast<size_t>(static_cast<double>(piece.keys.Size()) * share * 1.1));
            }
            keys.Append(std::move(piece.keys));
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
    if (Request.Freqsearch && !FrequencyAccepted(record.FrequencyHz(), record.emission_bandwidth))
        return false;
    if (Request.Locsearch && !SiteAccepted(record.latitude, record.longitude))
        return false;
    return true;
}

// The rows one piece of the older CD file adds to the extraction file.
struct RegisterSearch::CDPiece : PieceCounts {
    std::string text;
    UnreadableSites unreadable;

    void Reset()
    {
        PieceCounts::Reset();
        text.clear();
        unreadable.Clear();
    }
};

void RegisterSearch::ExtractCD()
{
    // The CD file has no header: its first row is searched like every other.
    Input.Close();
    // Bytes of rows gathered before they are written, when the file is read in one piece.
    const size_t WriteBytes = 1 << 20;
    ReadRegisterFile<CDPiece>(
        AssignFile, wxString(), true,
        [this, WriteBytes](CDPiece& piece, std::string_view row) {
            if (row.empty())
                return false;
            Assignment work;
            work.ParseCSVLine(true, false, row);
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
                work.AppendCSVLine(piece.text);
                piece.text += '\n';
                ++piece.matches;
                if (work.position_unreadable)
                    piece.unreadable.Add(work);
                // Read on this thread, the rows found so far go to the file.
                if (piece.live && piece.text.size() >= WriteBytes) {
                    Output.WriteUTF8(piece.text);
                    piece.text.clear();
                }
            }
            return true;
        },
        [this](CDPiece& piece) {
            Output.WriteUTF8(piece.text);
            Unreadable.Append(std::move(piece.unreadable));
        });
    if (!Output.Close())
        AbortOnOutput("Error Writing to File: ");
    ReportSummary();
}
