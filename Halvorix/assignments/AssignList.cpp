/*
 * Reads and writes extraction files, and orders and trims the assignment list built from them.
 * Loading checks or drops the header line, then parses each non-empty row into an Assignment built
 * in place and tagged with its file row, with cancel checks and progress reports. Saving formats
 * rows into large blocks after the header. The sorts build a vector of keys holding list
 * iterators, stable-sort it in cancellable chunks and merges, then splice each record to the end
 * in key order. Rows that are dropped, on cancel or as receivers, are handed to ReleaseThread to
 * be freed.
 */
#include "assignments/AssignList.h"

#include "assignments/CSVFieldCursor.h"
#include "assignments/CSVRowReader.h"
#include "base/ComLog.h"
#include "base/PartFile.h"
#include "base/ReleaseThread.h"
#include "base/TextFileWriter.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <new>
#include <string>
#include <utility>
#include <vector>

const char* const ExtractHeader =
    "access_id,freq_ass,freq_car,mode,link_id,emission,eirp,tx_power,pwr_ind,ant_hgt,ant_az,ant_pol,ant_tilt,"
    "lvl_prot,crt_len,stn_class,spc_cond,user_text,date_app,client_no,licence_no,licensee,lic_bw,lic_area,"
    "coverage,area_id,site_id,location,latitude,longitude,zone,east,north,site_state,ant_id,ant_gain,ant_fb,"
    "ant_bw,ant_band,ant_size,ant_type,ant_code,ant_manuf,ant_model,sys_ass_no,sys_dev_id,sys_lt_id,sys_lc_id,"
    "sys_la_id,sys_iic_sp,sys_g_spc,sys_ag_id,postcode,feeder_los,rx_thresh,thresh_cri,atpc,pt_coord,pt_max,"
    "sup_device,lic_type,lic_category,access_area_name,satellite,call_sign,emission_bandwidth,ecode1,ecode2,"
    "ecode3,ecode4,ecode5";

const char* const ExtractionSaveFilter = "Extraction File (*.extraction.csv)|*.extraction.csv|Comma Separated (*.csv)|*.csv||";
const char* const ExtractionOpenFilter =
    "Extraction File (*.extraction.csv)|*.extraction.csv;*.extraction|Comma Separated (*.csv)|*.csv||";
const char* const ExtractionExt = "extraction.csv";
const char* const ExtractionSaveTitle = "Extraction Output File Name...";
const char* const ExtractionOpenTitle = "Select Extraction Input File...";

namespace {

// Trims spaces and tabs only; a field of nothing but blanks becomes empty.
std::string_view TrimBlanks(std::string_view text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return std::string_view();
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool EqualIgnoringCase(std::string_view a, std::string_view b)
{
    // Folds ASCII letters only; every other byte, including the bytes of multibyte UTF-8, must
    // match exactly.
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
               return lower(x) == lower(y);
           });
}

// The header's column names, in order.
const std::vector<std::string_view>& ExtractColumns()
{
    // Split once at the commas, with the text after the last comma added as the final name; the
    // static is built on first use.
    static const std::vector<std::string_view> columns = [] {
        std::vector<std::string_view> names;
        std::string_view rest(ExtractHeader);
        for (size_t comma = rest.find(','); comma != std::string_view::npos; comma = rest.find(',')) {
            names.push_back(rest.substr(0, comma));
            rest.remove_prefix(comma + 1);
        }
        names.push_back(rest);
        return names;
    }();
    return columns;
}

// The keys of CompareByLocation's order: north to south, then west to east, then by
// frequency.
struct LocationKey {
    double latitude;
    double longitude;
    double freqHz;
};

LocationKey LocationKeyOf(const Assignment& a)
{
    return {a.latitude, a.longitude, a.FrequencyHz()};
}

// A greater latitude comes first, so north sorts before south: -27 before -33; longitude then
// ascends.
bool LocationBefore(const LocationKey& a, const LocationKey& b)
{
    if (a.latitude != b.latitude)
        return a.latitude > b.latitude;
    if (a.longitude != b.longitude)
        return a.longitude < b.longitude;
    return a.freqHz < b.freqHz;
}

// The keys of CompareByLink's order: by link, then by frequency, then the transmitter first.
struct LinkKey {
    int linkId;
    double freqHz;
    bool transmitter;
};

LinkKey LinkKeyOf(const Assignment& a)
{
    // Only a mode of exactly "T" counts as the transmitter.
    return {a.link_id, a.FrequencyHz(), a.mode == "T"};
}

bool LinkBefore(const LinkKey& a, const LinkKey& b)
{
    if (a.linkId != b.linkId)
        return a.linkId < b.linkId;
    if (a.freqHz != b.freqHz)
        return a.freqHz < b.freqHz;
    // Equal flags return false both ways, so equal keys stay unordered and the stable sort keeps
    // their file order.
    return a.transmitter && !b.transmitter;
}

} // namespace

bool IsExtractionHeader(std::string_view line)
{
    const std::vector<std::string_view>& columns = ExtractColumns();
    // One past the index of "sup_device": every name up to and including it must be present, and
    // later ones may be missing.
    static const size_t throughSupDevice =
        static_cast<size_t>(std::find(columns.begin(), columns.end(), "sup_device") - columns.begin()) + 1;
    // The names as a spreadsheet may write them back: quoted, in other letter case, with
    // blanks around them, and empty columns after the last.
    CSVFieldCursor fields(line);
    size_t named = 0;
    bool emptySeen = false;
    // Names must match the header in order; an empty field may only be followed by more empty
    // fields, so "access_id,,freq_ass" is refused.
    while (!fields.AtEnd()) {
        const std::string_view name = TrimBlanks(fields.Text());
        if (name.empty()) {
            emptySeen = true;
            continue;
        }
        // Reaching columns.size() means the line names more columns than the header has.
        if (emptySeen || named == columns.size() || !EqualIgnoringCase(name, columns[named]))
            return false;
        ++named;
    }
    return named >= throughSupDevice;
}

wxString NotExtractionFileText(const wxString& path)
{
    return "Not an extraction file (its first line is not an extraction file header):\n" + path;
}

// Without an output path the message says no file was written; otherwise it takes PartFile's line
// about the kept file.
wxString ReadingCancelledText(const wxString& run, const wxString& path, const wxString& output)
{
    return run + " cancelled while reading:\n" + path +
           (output.empty() ? wxString("\nNo file was written.") : PartFile::KeptLine(output));
}

bool WriteExtractHeader(TextFileWriter& file)
{
    return file.WriteUTF8(ExtractHeader) && file.WriteUTF8("\n");
}

// Writes the header, then each block that appendRows fills, until the callback returns false or
// the writer stops being OK; the block is cleared after each write and keeps its capacity.
bool SaveExtractionBlocks(const wxString& path, const std::function<bool(std::string& block)>& appendRows)
{
    TextFileWriter file;
    if (!file.Open(path)) {
        ComLog().LogError("Error - Failed to open file: " + path + file.ReportLines());
        return false;
    }
    WriteExtractHeader(file);
    std::string block;
    while (file.IsOk() && appendRows(block)) {
        file.WriteRaw(block);
        block.clear();
    }
    if (!file.Close()) {
        ComLog().LogError("Error Writing to File: " + path + file.ReportLines());
        return false;
    }
    return true;
}

bool SaveExtractionRows(const wxString& path, const std::function<bool(std::string& block)>& appendRow)
{
    // Rows are gathered into blocks of about BlockBytes and written whole: a write per
    // row costs more than formatting it. A row never holds a line feed, so its CR LF is
    // added here, as the writer would have translated a "\n".
    const size_t BlockBytes = 1 << 20;
    // Kept across calls: once appendRow returns false, later calls add nothing, return an empty
    // block and so end the loop.
    bool more = true;
    return SaveExtractionBlocks(path, [&](std::string& block) {
        if (block.capacity() < BlockBytes)
            block.reserve(BlockBytes + (BlockBytes >> 2));
        while (more && block.size() < BlockBytes) {
            more = appendRow(block);
            if (more)
                block += "\r\n";
        }
        return !block.empty();
    });
}

bool AssignList::LoadFromFile(const wxString& path, bool headerChecked, const std::function<bool()>& cancelled,
                              const ProgressReport& progress)
{
    try {
        return LoadFromFileThrowingOutOfMemory(path, headerChecked, cancelled, progress);
    } catch (const std::bad_alloc&) {
        // The bad_alloc wrapper reports the shortage with the path and returns false; the inner
        // load has already emptied the list.
        ComLog().LogError("Error - Out of memory: reading the extraction file needed more memory than this computer "
                          "had free:\n" +
                          path);
        return false;
    }
}

bool AssignList::LoadFromFileThrowingOutOfMemory(const wxString& path, bool headerChecked,
                                                 const std::function<bool()>& cancelled,
                                                 const ProgressReport& progress)
{
    // Cleared first, so every failure path below leaves the list empty: by ReleaseRows on cancel,
    // by clear on a read error, or because nothing was added.
    clear();
    try {
        CSVRowReader reader;
        if (!reader.Open(path)) {
            ComLog().LogError("Error - Failed to open file: " + path);
            return false;
        }
        std::string_view row;
        const bool headerRead = reader.ReadRow(row);
        if (headerChecked && !reader.Failed() && !(headerRead && IsExtractionHeader(row))) {
            ComLog().LogError(NotExtractionFileText(path));
            return false;
        }
        const std::function<void()> tell = ReadShareTeller(reader, progress);
        tell();
        CancelCheck stop(cancelled, tell);
        // The header is row 1, and empty rows are still counted, so the first data row is 2 and
        // each record's row is its place among the reader's rows.
        int rowNumber = 1;
        while (reader.ReadRow(row)) {
            ++rowNumber;
            if (stop()) {
                // ReleaseRows empties the list at once and leaves freeing the records to
                // ReleaseThread.
                ReleaseRows();
                return false;
            }
            if (row.empty())
                continue;
            Assignment& read = emplace_back();
            read.ParseCSVLine(true, false, row);
            read.row = rowNumber;
        }
        tell();
        // Also a cancel after the last check: what the file held no longer matters.
        if (stop.AtTheEnd()) {
            ReleaseRows();
            return false;
        }
        if (reader.Failed()) {
            clear();
            ComLog().LogError("Error Reading from File: " + path);
            return false;
        }
        if (empty()) {
            ComLog().LogError("No data found in file:\n" + path);
            return false;
        }
        return true;
    } catch (const std::bad_alloc&) {
        // What was read goes first: the report of it needs memory too.
        clear();
        throw;
    }
}

bool AssignList::SaveToFile(const wxString& path) const
{
    // Captured by reference, so each call of the callback continues where the last one stopped.
    const_iterator next = begin();
    return SaveExtractionRows(path, [this, &next](std::string& block) {
        if (next == end())
            return false;
        next->AppendCSVLine(block);
        ++next;
        return true;
    });
}

MapExtent AssignList::GetBoundingBox() const
{
    // An empty list gives the fixed box {0, 1, 0, 1}.
    if (empty())
        return MapExtent{0, 1, 0, 1};
    // Inverted on purpose: the first positioned row replaces it whole.
    MapExtent box{1000, -1000, 90, -90};
    bool first = true;
    for (const Assignment& a : *this) {
        // A row whose position is unreadable gets no path: a typo at a negative longitude
        // asked a PFD run for some 360 elevation tiles.
        if (!(a.latitude < 0 || a.longitude > 5) || a.position_unreadable)
            continue;
        double longitude = a.longitude;
        if (first) {
            box = MapExtent{longitude, longitude, a.latitude, a.latitude};
            first = false;
            continue;
        }
        box.latMax = std::max(box.latMax, a.latitude);
        box.latMin = std::min(box.latMin, a.latitude);
        // Longitudes are shifted by 360 to stay next to the box: a box at 179..179 meeting -179
        // takes it as 181 and becomes 179..181.
        if (longitude - box.lonMax > 180)
            longitude -= 360;
        else if (box.lonMin - longitude > 180)
            longitude += 360;
        box.lonMin = std::min(box.lonMin, longitude);
        box.lonMax = std::max(box.lonMax, longitude);
    }
    // A box spanning a whole turn or more becomes the full range -180..180.
    if (box.lonMax - box.lonMin >= 360) {
        box.lonMin = -180;
        box.lonMax = 180;
    }
    return box;
}

MapExtent AssignList::WidenBox(const MapExtent& box) const
{
    if (empty())
        return box;
    // Without a positioned assignment the bounding box is inverted (1000, -1000, 90, -90),
    // so every edge below keeps the box's own.
    const MapExtent covered = GetBoundingBox();
    return MapExtent{std::min(box.lonMin, covered.lonMin), std::max(box.lonMax, covered.lonMax),
                     std::min(box.latMin, covered.latMin), std::max(box.latMax, covered.latMax)};
}

bool AssignList::RemoveReceivers(const std::function<bool()>& cancelled)
{
    // Receivers are spliced into this local list without copying, then released together off this
    // thread.
    AssignList receivers;
    CancelCheck stop(cancelled);
    bool finished = true;
    // On a cancel the loop stops with the receivers seen so far removed and false returned; the
    // rest of the list stays as it was.
    for (auto row = begin(); row != end();) {
        if (stop()) {
            finished = false;
            break;
        }
        const auto next = std::next(row);
        if (row->IsReceiver())
            receivers.splice(receivers.end(), *this, row);
        row = next;
    }
    receivers.ReleaseRows();
    return finished;
}

template <class Key, Key (*keyOf)(const Assignment&), bool (*before)(const Key&, const Key&)>
bool AssignList::SortByKeys(bool askOnceSorted, const std::function<bool()>& cancelled, const ProgressReport& progress)
{
    struct Keyed {
        Key key;
        iterator row;
    };
    // Progress runs over three passes of size() steps each: building keys, sorting, and placing
    // the records.
    const uint64_t total = 3 * static_cast<uint64_t>(size());
    uint64_t done = 0;
    const auto tell = [&progress, &done, total] {
        if (progress)
            progress(done, total);
    };
    std::vector<Keyed> keys;
    keys.reserve(size());
    CancelCheck stop(cancelled, tell);
    for (auto row = begin(); row != end(); ++row) {
        if (stop())
            return false;
        keys.push_back({keyOf(*row), row});
        ++done;
    }
    // Stable, as the list's own sort: runs sorted, then merged pair by pair, each in order,
    // with a question between. Sorted in one call, a register-wide list's keys took most of
    // a second that no cancel could end.
    const auto order = [](const Keyed& a, const Keyed& b) { return before(a.key, b.key); };
    const auto at = [&keys](size_t index) { return keys.begin() + static_cast<std::ptrdiff_t>(index); };
    const size_t count = keys.size();
    // Each chunk of CancelCheck::Rows keys is stable-sorted on its own, with a cancel check before
    // every chunk but the first.
    for (size_t first = 0; first < count; first += CancelCheck::Rows) {
        if (first > 0 && stop.AtTheEnd())
            return false;
        std::stable_sort(at(first), at(std::min(first + CancelCheck::Rows, count)), order);
    }
    // Bottom-up merges of runs doubling in width, the left run before the right so equal keys keep
    // their order: with 2.5 chunks, width Rows merges the first two, and the last half chunk joins
    // at width 2 * Rows.
    for (size_t width = CancelCheck::Rows; width < count; width *= 2) {
        for (size_t first = 0; first + width < count; first += 2 * width) {
            if (stop.AtTheEnd())
                return false;
            std::inplace_merge(at(first), at(first + width), at(std::min(first + 2 * width, count)), order);
        }
    }
    // Marks the sort pass as complete before the placing pass begins.
    done = 2 * static_cast<uint64_t>(count);
    tell();
    // Only SortByLink asks here; SortByLocation goes straight on to placing.
    if (askOnceSorted && stop.AtTheEnd())
        return false;
    // Each record to the end in turn: the last one moved ends the list in the keys' order.
    // Half a second of a register-wide list's records all over the memory, so asked too.
    CancelCheck placing(cancelled, tell);
    for (const Keyed& key : keys) {
        if (placing())
            return false;
        // Splicing within the same list keeps every iterator valid, so a cancel part-way leaves
        // every record still in the list, only partly reordered.
        splice(end(), *this, key.row);
        ++done;
    }
    tell();
    return true;
}

bool AssignList::SortByLocation(const std::function<bool()>& cancelled, const ProgressReport& progress)
{
    return SortByKeys<LocationKey, LocationKeyOf, LocationBefore>(false, cancelled, progress);
}

bool AssignList::SortByLink(const std::function<bool()>& cancelled)
{
    return SortByKeys<LinkKey, LinkKeyOf, LinkBefore>(true, cancelled, {});
}

void AssignList::ReleaseRows()
{
    // Swapping the rows into a local list empties this one at once; a non-empty batch is handed to
    // ReleaseThread to be freed.
    std::list<Assignment> rows;
    rows.swap(*this);
    if (!rows.empty())
        ReleaseThread::Release(std::move(rows));
}

// Built from the same keys as SortByKeys, so std::list::sort gives the same order as
// SortByLocation.
bool CompareByLocation(const Assignment& a, const Assignment& b)
{
    return LocationBefore(LocationKeyOf(a), LocationKeyOf(b));
}

// Built from the same keys as SortByKeys, so std::list::sort gives the same order as SortByLink.
bool CompareByLink(const Assignment& a, const Assignment& b)
{
    return LinkBefore(LinkKeyOf(a), LinkKeyOf(b));
}
