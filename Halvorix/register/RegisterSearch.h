// The register search behind EXECUTE on the Extraction page: finds the assignments of the
// licence register that match an ExtractRequest and writes them to an extraction file.
// GUI-free: it talks to its host only through WorkerHost (progress text and percentage,
// the cancel flag, the end it marks), so the extraction worker's thread only wires it to the
// main window and tests run it with a fake host, on any thread.
//
// The current register dump (DatabaseType 1) is searched in up to 11 stages: licensees
// ("client.csv") and their licences ("licence.csv") when a licensee is given, sites
// ("site.csv") when a site name, range or state is given, the devices
// ("device_details.csv"), then the detail tables site, licence, licencee, antenna, licence
// area, access area and satellite complete the devices kept. A kept device is held as its
// row and the keys its record will hold; each record is built from its row and its detail
// rows only as it is written. The extraction file is made under a part name
// (TextFileWriter) and takes the chosen name only when the search ends: the byte-order
// mark and the header wait in one part file until the stages are done, and the writing
// stage (WriteDevices) writes the whole file in another, which replaces the earlier file
// once complete. A search stopped (the cancel flag, the thread's stop request) at any
// point leaves the byte-order mark and the header alone, never a file of records without
// their details, nor of some of the rows; its summary says when that file replaced an
// earlier one. A search aborted once the device stage has run (a detail table missing, a
// table that cannot be read to its end) still writes the devices kept so far, each
// completed only by the detail stages that ran before the abort, and its summary ends
// "Search terminated before completion." with the cause named above it. The older CD form
// (DatabaseType 0) is one pass over "assign.csv" that writes the matches as it goes, in
// file order, so a stop leaves the matches found before it. An exception that reaches the
// search, on its thread or on one it started (std::bad_alloc on a machine short of
// memory), ends it as an abort whose cause is raised under the summary: what was written
// is discarded, the earlier file is kept, and the summary says so. The summary of a search
// whose file was not written, so ended or for a write that failed, says so after its
// counts ("The extraction was not written."), followed by the cause of a failed write
// and what became of the earlier file, each on a line of its own (the message raised for
// it then names the file alone). The report of a search that runs out of memory while it
// writes its file, and finds none to make the report, still gives its counts and those
// lines: it is made as the writing starts.
//
// A record whose site row (or row of the older CD form) holds a position unreadable is
// written with its position fields as read, so that it reads back as unreadable rather
// than as an assignment without a position, and the summary of a search whose file was
// written names the sites (UnreadableSites::Note) and says that the run warns.
//
// The register files are read, the kept devices completed and the extraction file
// written on ExtractRequest::Threads threads at once (CSVFileScan, OrderedTasks); the
// pieces are taken in file order, so the counts, the progress, the messages and every
// byte of the file are those of a search on one thread.
//
// A register file that ends in the middle of a row (CSVRowReader::RowCut: a download or
// unpack that stopped) is searched up to its last whole row; the report raises it, since
// the register copy may be incomplete, and its summary does not say the search completed
// successfully. A search that cannot go on (a missing or unreadable file, an output that
// cannot be written) gives the message that stopped it in the summary, in short, as well
// as among the raised messages.
//
// Thread safety: one object serves one request on one thread, which alone talks to the
// host (the host's calls are the host's to guard); the threads it starts only read the
// request and the key sets, and fill results of their own.
#pragma once

#include "assignments/Assignment.h"
#include "assignments/CSVFileScan.h"
#include "register/ExtractRequest.h"
#include "register/FoundDevices.h"
#include "register/KeySet.h"
#include "register/UnreadableSites.h"
#include "assignments/RrlDetails.h"
#include "base/TextFileWriter.h"

#include <wx/string.h>

#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class WorkerHost;

class RegisterSearch {
public:
    // The summary of a search that failed before its report had one.
    static constexpr const char* ErrorsTitle = "Errors during Extraction";
    // The run's name in the reports of its failures.
    static constexpr const char* RunName = "search";

    // testDestroy, when given, is polled with the host's cancel flag (the thread's own
    // stop request).
    RegisterSearch(ExtractRequest request, WorkerHost& host, std::function<bool()> testDestroy = {});
    RegisterSearch(const RegisterSearch&) = delete;
    RegisterSearch& operator=(const RegisterSearch&) = delete;

    // The worker's whole run. Every message raised meanwhile is collected in a log buffer
    // of this thread; the final report (the summary, or "Errors during Extraction", then
    // an empty line and those messages) goes to the host with 100, and the end
    // (ID_EXTRACT_THREAD) is marked as the last act (WorkerHost::FinishWork).
    void Run();

    // After Run: the summary's count of matches, and the bytes of the register files opened.
    int GetMatchesFound() const { return MatchesFound; }
    uint64_t GetBytesRead() const { return BytesRead; }

    // The size of the pieces a register file is read in on several threads; 0 (the
    // default) chooses it from the file's size. Tests make it small, to put many piece
    // boundaries in a small register.
    void SetPieceBytes(uint64_t bytes) { PieceBytes = bytes; }

    // "Error: Failed to open Brevan file:\n" + path + "\n".
    static wxString OpenErrorText(const wxString& path);
    // The text upper-cased as the search compares names (ASCII letters directly, other
    // letters by the toolkit's case mapping).
    static std::string UpperUTF8(std::string_view text);

private:
    void OpenFiles();
    // Ends the search on an exception that reached Run (std::bad_alloc above all): its
    // tables are released, the cause raised, and the extraction file being written
    // discarded, the earlier one kept, as the summary says.
    void EndOnError(const std::exception_ptr& error);
    // What a search that ran out of memory says of it.
    static wxString OutOfMemoryText();
    void ExtractRRL();
    void ExtractCD();
    // Releases the key sets and the kept devices.
    void ClearTables();
    void SearchLicensees();
    void SearchLicences();
    void SearchSites();
    void SearchDevices();
    void ExtractDetails(KeySet& keys, DetailKind kind);
    void LoadAllDetails(KeySet& keys, DetailKind kind);
    // Gives the kept devices first to last - 1 their keys in the detail table keys holds,
    // from the rows found there (any thread: each device is its own).
    void LookUpDetails(const KeySet& keys, DetailKind kind, size_t first, size_t last);
    // The records of the kept devices from first on, as many as records holds (fewer at
    // the end): each device row read again, then the detail rows of the stages that
    // reached it, in their order.
    void BuildRecords(size_t first, std::vector<Assignment>& records) const;
    // The extraction rows of the kept devices first to last - 1, each with its CR LF,
    // appended to text, the records built in batch (any thread), and those whose position
    // is unreadable added to unreadable; stops early once stopped says so.
    void FormatRows(size_t first, size_t last, std::vector<Assignment>& batch, std::string& text,
                    UnreadableSites& unreadable, const std::function<bool()>& stopped) const;
    // How the writing stage ended.
    enum class WriteResult {
        Written, // every record is in the file, which replaced the earlier one
        Stopped, // the worker was stopped: nothing written took the chosen name
        Failed,  // the file could not be written (raised); the earlier file is kept
    };
    // The writing stage: the byte-order mark, the header and the kept devices' records,
    // built a batch at a time (BuildRecords) and written in order as the extraction file.
    // "Rows Written: n of total" goes to the host every WriteProgressRows rows, and the
    // stop test is made before each batch.
    WriteResult WriteDevices();
    void ReportProgress(int64_t value);
    void ReportWriting(size_t written, size_t total);
    void ReportSummary();
    // Whether the summary names the sites of positions unreadable (its file was written
    // whole): the run then warns.
    bool NamesUnreadable() const;
    // "Searched <searched> assignments.\nExtracted <extracted> records.\n".
    static wxString CountsText(int searched, int extracted);
    // "The extraction was not written.\n" and the lines a writer's report adds after the
    // path (the cause, what became of the earlier file), each on a line of its own.
    static wxString NotWrittenText(const wxString& lines);
    // The report of memory that runs out in the writing stage, as EndOnError's summary
    // and the cause make it: made as the stage starts, for when memory stays too short to
    // make that one.
    wxString WritingOutOfMemoryReport() const;
    // Raises message and ends the search; the first summaryLine (the message in short,
    // naming a file without its folder) goes into the summary; an empty one leaves the
    // raised message alone to say why.
    void Abort(const wxString& message, const wxString& summaryLine);
    // Abort with message followed by the file's path, in the summary by its name.
    void AbortOnFile(const wxString& message, const wxString& path);
    // AbortOnFile on the output file, with the lines its writer's report adds after the
    // path (the cause, and what became of the earlier file) while the file is not yet
    // created; once it is, the summary gives them (NotWrittenText).
    void AbortOnOutput(const wxString& message);
    // Notes that the register file being read ends in the middle of a row (raised once
    // per file).
    void NoteCutFile();
    // "The register file <path> ends in the middle of a row: ..." as raised.
    static wxString CutFileText(const wxString& path);

    // What the rows of one piece of a register file came to, as they are read, before the
    // piece is taken. Live: the file is one piece, read on the search's own thread.
    struct PieceCounts {
        int records = 0;
        int matches = 0;
        bool live = false;

        // Forgets the piece's rows (the piece types keep their memory for the next).
        void Reset()
        {
            records = 0;
            matches = 0;
        }
    };
    struct KeyPiece;
    struct DevicePiece;
    struct CDPiece;
    // Reads the rows of one register table, after its header (with withFirst from its
    // first row on, the older CD form), in pieces (CSVFileScan): stage text set, counters
    // reset, progress as the rows are read, the stop test before each row. handleRow
    // (Piece&, row) -> whether the row counts as searched, on any thread; takePiece
    // (Piece&) on this thread, in file order, once the piece's rows are all handled.
    // Piece derives from PieceCounts, counts its own matches, and has a Reset of its own.
    template <class Piece, class HandleRow, class TakePiece>
    void ReadRegisterFile(const char* fileName, const wxString& stageText, bool withFirst, HandleRow&& handleRow,
                          TakePiece&& takePiece);
    // Finds and opens a register file as Input; false (raised, Aborted set) when missing
    // or unreadable.
    bool OpenInput(const char* fileName);
    // The threads the request asks for: one per processor for 0.
    int ThreadCount() const;
    // The host's cancel flag or the thread's stop request; once true it stays true for the
    // rest of the run, so the report says what the file holds.
    bool IsStopped();

    // The members of a device that the filters look at.
    struct DeviceFilterFields {
        int licence_no = 0;
        int site_id = 0;
        bool receiveOnly = false;  // mode exactly "R"
        bool transmitOnly = false; // mode exactly "T"
        int area_id = 0;
        int sys_lt_id = 0;
        int sys_lc_id = 0;
        double freqHz = 0; // Assignment::FrequencyHz
        double emission_bandwidth = 0;
    };

    bool SiteAccepted(double latitude, double longitude) const;
    bool StateTicked(std::string_view state) const;
    // Whether the band the device occupies, freqHz ± bandwidth / 2, meets the one asked
    // for (touching edges do).
    bool FrequencyAccepted(double freqHz, double bandwidth) const;
    bool DeviceAccepted(const DeviceFilterFields& device) const;
    bool DeviceAccepted(const Assignment& record) const;
    // EmissionBandwidthHz, remembered for the designators seen last: the register uses a
    // few hundred. One cache per piece of the device table.
    struct BandwidthEntry {
        uint64_t bytes = 0;
        size_t length = 0; // 0: the entry is empty
        std::optional<double> bandwidth;
    };
    using BandwidthCache = std::array<BandwidthEntry, 256>;
    static std::optional<double> BandwidthOf(std::string_view emission, BandwidthCache& cache);
    // What the filters make of a device row, its filtered columns read as the full
    // reader reads them, without building a record.
    enum class RowVerdict {
        Rejected,   // dropped, as after a full read
        Kept,       // kept, as after a full read, which would raise no message
        ReadInFull, // left to a full read: an empty row, or a unit it raises a message for
    };
    RowVerdict DeviceRowVerdict(std::string_view row, BandwidthCache& cache) const;
    bool CDRowAccepted(const Assignment& record) const;

    ExtractRequest Request;
    WorkerHost& Host;
    std::function<bool()> TestDestroy;

    bool Aborted = false;
    // The message that set Aborted first.
    wxString AbortReason;
    // The worker was stopped (latched by IsStopped).
    bool Cancelled = false;
    // The stop left the extraction file without rows.
    bool RowsDropped = false;
    // The extraction file was created (byte-order mark and header written).
    bool OutputCreated = false;
    // A regular file stood at the output's path when the search began.
    bool EarlierFile = false;
    // The header-only file took the place of that earlier file.
    bool ReplacedEarlier = false;
    // An exception ended the search before its file took the chosen name: the file that
    // stood there, or none, was left.
    bool OutputKept = false;
    // A write of the extraction file failed: the file that stood there, or none, was left.
    bool WriteFailed = false;
    // What the failed write's report adds after the path (TextFileWriter::ReportLines).
    wxString WriteFailedLines;
    // The sites of the records written whose position is unreadable, in file order.
    UnreadableSites Unreadable;
    // While the writing stage runs, the report when the whole one cannot be made; empty
    // otherwise.
    wxString WritingReport;
    // The rows the device stage read, once it has run to its end (-1 before).
    int DevicesRead = -1;
    // Register files that end in the middle of a row, in the order they were read.
    std::vector<wxString> CutFiles;
    int MatchesFound = 0;
    int RecordsSearched = 0;
    TextFileWriter Output;
    CSVFileScan Input;
    wxString InputPath;
    KeySet ClientKeys;
    KeySet LicenceKeys;
    KeySet SiteKeys;
    KeySet AntennaKeys;
    KeySet LicenceAreaKeys;
    KeySet AccessAreaKeys;
    KeySet SatelliteKeys;
    FoundDevices Devices;
    // A detail stage that ran: its table, and how many of the kept devices, from the
    // first, it reached before a stop. Its rows are applied as the records are written.
    struct AppliedStage {
        const KeySet* keys;
        DetailKind kind;
        size_t devices;
    };
    std::vector<AppliedStage> AppliedStages;
    int Stage = 0;
    wxString StatusText;

    // Site and Client as UTF-8, trimmed and upper-cased by OpenFiles.
    std::string SiteText;
    std::string ClientText;
    uint64_t BytesRead = 0;
    uint64_t PieceBytes = 0;
};
