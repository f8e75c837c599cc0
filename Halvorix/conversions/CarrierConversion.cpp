#include "conversions/CarrierConversion.h"

#include "assignments/AssignList.h"
#include "assignments/Assignment.h"
#include "assignments/CancelCheck.h"
#include "assignments/CSVRowReader.h"
#include "base/NumberText.h"
#include "base/ReleaseThread.h"
#include "base/TextFileReader.h"
#include "base/vowxFileCommon.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <list>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr double NoEirp = -999;

// Reads the number at the start of text and removes it with the one separator after it.
// Without a number nothing but that one character is removed and false is returned; a
// number that overflows to infinity counts as none, value left unchanged.
bool PopNumber(wxString& text, double& value)
{
    const std::string utf8 = text.utf8_string();
    const char* first = utf8.data();
    double read = 0;
    const char* end = ParseDecimalPrefix(first, first + utf8.size(), read);
    // A number and the blanks before it are ASCII: as many characters as bytes.
    const size_t used = end ? static_cast<size_t>(end - first) : 0;
    text.erase(0, std::min(used + 1, text.length()));
    if (!end || !std::isfinite(read))
        return false;
    value = read;
    return true;
}

wxString PopField(wxString& text)
{
    return voFileCommon::PopCSVField(text, ',');
}

// Opens path and hands the reader to readRows, which adds the file's carriers to list
// and returns Read, or NotOfItsKind when the file is not of its kind, or Cancelled; with
// it a call that tells progress how far the reader is, for its CancelCheck.
template <class Reader, class ReadRows>
CarrierConversion::ReadStatus ReadCarriers(const wxString& path, CCarrierList& list, const ProgressReport& progress,
                                           ReadRows&& readRows)
{
    const size_t before = list.size();
    CarrierConversion::ReadStatus status = CarrierConversion::ReadStatus::Read;
    try {
        Reader reader;
        if (!reader.Open(path))
            return CarrierConversion::ReadStatus::OpenFailed;
        const std::function<void()> tell = ReadShareTeller(reader, progress);
        tell();
        status = readRows(reader, tell);
        tell();
        if (reader.Failed())
            status = CarrierConversion::ReadStatus::ReadFailed;
    } catch (const std::bad_alloc&) {
        // Told by the caller once the carriers read are freed below.
        status = CarrierConversion::ReadStatus::OutOfMemory;
    }
    if (status != CarrierConversion::ReadStatus::Read) {
        // A part read would drop carriers without a word: nothing of this file is kept.
        if (status == CarrierConversion::ReadStatus::Cancelled) {
            // Freed on a thread of their own: the user waited over a second for the
            // carriers of a register-wide extraction to be freed. Taken whole and the
            // earlier ones given back, as a splice of the tail counts the carriers in it.
            std::list<CCarrier> dropped;
            dropped.splice(dropped.end(), list);
            list.splice(list.end(), dropped, dropped.begin(), std::next(dropped.begin(), before));
            ReleaseThread::Release(std::move(dropped));
        } else {
            auto first = list.begin();
            std::advance(first, before);
            list.erase(first, list.end());
        }
        list.UpdateRange();
        return status;
    }
    // Once for the whole file, not per carrier: the range depends only on the carriers.
    list.UpdateRange();
    return CarrierConversion::ReadStatus::Read;
}

} // namespace

CCarrier CarrierConversion::BandwidthCarrier(double freqMHz, double bandwidthMHz, double eirpDb,
                                             const wxString& label)
{
    CCarrier carrier;
    carrier.SetDefaults();
    carrier.FrequencyMHz = freqMHz;
    carrier.BandwidthMHz = bandwidthMHz;
    carrier.Rolloff = 1.0;
    carrier.Kind = CarrierKind::B;
    carrier.RateEntry = CarrierRateEntry::Bandwidth;
    carrier.ActualEIRP = eirpDb;
    carrier.Label = label;
    carrier.Calculate();
    return carrier;
}

CCarrier CarrierConversion::FromAssignment(const Assignment& assignment)
{
    CCarrier carrier = BandwidthCarrier(assignment.FrequencyHz() / 1e6, assignment.emission_bandwidth / 1e6, NoEirp,
                                        assignment.location.ToWx() + "\t" + assignment.licensee.ToWx());
    carrier.Colour = assignment.IsReceiver() ? wxColour(0, 0, 255) : wxColour(255, 0, 0);
    carrier.ColourSet = true;
    return carrier;
}

double CarrierConversion::EirpFromPfd(double pfdDbWPerM2Hz, double bandwidthMHz)
{
    if (!(bandwidthMHz > 0))
        return NoEirp;
    const double eirp = pfdDbWPerM2Hz + 10.0 * std::log10(bandwidthMHz * 1e6);
    return std::isfinite(eirp) ? eirp : NoEirp;
}

std::optional<CarrierConversion::PfdLayout> CarrierConversion::LayoutOf(const wxString& header)
{
    std::vector<wxString> titles;
    wxString rest = header;
    // A header's titles are few; a line of thousands of fields is no header.
    while (!rest.empty() && titles.size() <= 14)
        titles.push_back(PopField(rest));
    if (titles.size() < 10 || !rest.empty() || !titles.back().StartsWith("PFD"))
        return std::nullopt;
    PfdLayout layout;
    layout.AltitudeColumns = titles[2] != "Location";
    layout.AzimuthColumns = titles.size() - (layout.AltitudeColumns ? 2 : 0) == 12;
    std::vector<wxString> expected = {"Latitude", "Longitude"};
    if (layout.AltitudeColumns)
        expected.insert(expected.end(), {"Altitude", "Antenna Height"});
    expected.insert(expected.end(), {"Location", "Licensee", "Licence Type", "Category", "Frequency(MHz)",
                                     "Bandwidth(MHz)", "Distance(km)"});
    if (layout.AzimuthColumns)
        expected.insert(expected.end(), {"Azimuth(True)", "Azimuth(magnetic)"});
    if (titles.size() != expected.size() + 1 || !std::equal(expected.begin(), expected.end(), titles.begin()))
        return std::nullopt;
    return layout;
}

wxString CarrierConversion::NotPfdFileText(const wxString& path)
{
    return "Not a single-site PFD file (its first line is not a PFD file header):\n" + path;
}

wxString CarrierConversion::CleanPfdText(const wxString& text)
{
    wxString cleaned = text;
    cleaned.Replace("\t", " ");
    cleaned.Replace("  ", " ");
    return cleaned;
}

CCarrier CarrierConversion::FromPfdRow(const wxString& row, const PfdLayout& layout)
{
    wxString rest = row;
    double ignored = 0;
    PopNumber(rest, ignored); // latitude
    PopNumber(rest, ignored); // longitude
    if (layout.AltitudeColumns) {
        PopField(rest);
        PopField(rest);
    }
    const wxString location = CleanPfdText(PopField(rest));
    const wxString licensee = CleanPfdText(PopField(rest));
    PopField(rest); // licence type
    PopField(rest); // category
    double freqMHz = 0;
    double bandwidthMHz = 0;
    PopNumber(rest, freqMHz);
    PopNumber(rest, bandwidthMHz);
    // The carrier is written in kHz and its EIRP taken over the bandwidth in Hz.
    if (!std::isfinite(bandwidthMHz * 1e6))
        bandwidthMHz = 0;
    if (layout.AzimuthColumns) {
        PopField(rest); // distance
        PopField(rest); // true azimuth
    }
    PopNumber(rest, ignored); // magnetic azimuth, or the distance in files without azimuths
    double pfd = 0;
    const double eirp = PopNumber(rest, pfd) ? EirpFromPfd(pfd, bandwidthMHz) : NoEirp;
    return BandwidthCarrier(freqMHz, bandwidthMHz, eirp, location + "\t" + licensee);
}

CarrierConversion::ReadStatus CarrierConversion::ReadExtraction(const wxString& path, CCarrierList& list,
                                                               const std::function<bool()>& cancelled,
                                                               const ProgressReport& progress)
{
    // Row by row as the extraction reader takes them: a quoted line break stays in its
    // field, where read line by line it made two carriers, one of them at 0 MHz.
    return ReadCarriers<CSVRowReader>(path, list, progress, [&list, &cancelled](CSVRowReader& reader,
                                                                                const std::function<void()>& tell) {
        std::string_view row;
        if (!reader.ReadRow(row) || !IsExtractionHeader(row))
            return ReadStatus::NotOfItsKind;
        CancelCheck stop(cancelled, tell);
        Assignment assignment;
        while (reader.ReadRow(row)) {
            if (stop())
                return ReadStatus::Cancelled;
            if (row.empty())
                continue;
            assignment.ParseCSVLine(true, false, row);
            list.AddCarrier(FromAssignment(assignment));
        }
        return stop.AtTheEnd() ? ReadStatus::Cancelled : ReadStatus::Read;
    });
}

CarrierConversion::ReadStatus CarrierConversion::ReadPfd(const wxString& path, CCarrierList& list,
                                                        const std::function<bool()>& cancelled,
                                                        const ProgressReport& progress)
{
    return ReadCarriers<TextFileReader>(path, list, progress, [&list, &cancelled](TextFileReader& reader,
                                                                                  const std::function<void()>& tell) {
        std::string line;
        if (!reader.ReadLine(line))
            return ReadStatus::NotOfItsKind;
        const std::optional<PfdLayout> layout = LayoutOf(wxString::FromUTF8(line));
        if (!layout)
            return ReadStatus::NotOfItsKind;
        // The receive site's row.
        reader.ReadLine(line);
        CancelCheck stop(cancelled, tell);
        while (reader.ReadLine(line)) {
            if (stop())
                return ReadStatus::Cancelled;
            // The parameter block's lines are quoted from their first character.
            if (line.empty() || line.front() == '"')
                continue;
            list.AddCarrier(FromPfdRow(wxString::FromUTF8(line), *layout));
        }
        return stop.AtTheEnd() ? ReadStatus::Cancelled : ReadStatus::Read;
    });
}

bool CarrierConversion::SaveCarrierFile(CCarrierList& list, const wxString& path, const wxString& header,
                                        const wxString& generator, const std::function<bool()>& cancelled,
                                        const ProgressReport& progress)
{
    if (!progress)
        return list.SaveCarrierFile(path, header, generator, cancelled);
    // The writers tell no progress of their own, but ask at a fixed count of carriers. A
    // question past the last carrier counts none.
    const uint64_t total = list.size();
    uint64_t passed = 0;
    progress(passed, total);
    // Told only while the writer works: memory that runs out in a report after the file
    // took its name would tell of a file kept as it was.
    return list.SaveCarrierFile(path, header, generator, [&]() {
        passed = std::min<uint64_t>(total, passed + CCarrierList::CancelCheckEntries);
        progress(passed, total);
        return cancelled && cancelled();
    });
}
