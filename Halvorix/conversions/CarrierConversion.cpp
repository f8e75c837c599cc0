#include "conversions/CarrierConversion.h"

#include "assignments/Assignment.h"
#include "base/NumberText.h"
#include "base/TextFileReader.h"
#include "base/vowxFileCommon.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

namespace {

constexpr double NoEirp = -999;

// Reads the number at the start of text and removes it with the one separator after it.
// Without a number nothing but that one character is removed and false is returned.
bool PopNumber(wxString& text, double& value)
{
    const std::string utf8 = text.utf8_string();
    const char* first = utf8.data();
    const char* end = ParseDecimalPrefix(first, first + utf8.size(), value);
    // A number and the blanks before it are ASCII: as many characters as bytes.
    const size_t used = end ? static_cast<size_t>(end - first) : 0;
    text.erase(0, std::min(used + 1, text.length()));
    return end != nullptr;
}

wxString PopField(wxString& text)
{
    return voFileCommon::PopCSVField(text, ',');
}

// Opens path and hands the reader to readRows, which adds the file's carriers to list.
template <class ReadRows>
CarrierConversion::ReadStatus ReadCarriers(const wxString& path, CCarrierList& list, ReadRows&& readRows)
{
    TextFileReader reader;
    if (!reader.Open(path))
        return CarrierConversion::ReadStatus::OpenFailed;
    const size_t before = list.size();
    readRows(reader);
    if (reader.Failed()) {
        // A part read would drop carriers without a word: nothing of this file is kept.
        auto first = list.begin();
        std::advance(first, before);
        list.erase(first, list.end());
        list.UpdateRange();
        return CarrierConversion::ReadStatus::ReadFailed;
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
    CCarrier carrier = BandwidthCarrier(assignment.freq_ass / 1e6, assignment.emission_bandwidth / 1e6, NoEirp,
                                        assignment.location.ToWx() + "\t" + assignment.licensee.ToWx());
    carrier.Colour = assignment.IsReceiver() ? wxColour(0, 0, 255) : wxColour(255, 0, 0);
    carrier.ColourSet = true;
    return carrier;
}

double CarrierConversion::EirpFromPfd(double pfdDbWPerM2Hz, double bandwidthMHz)
{
    if (!(bandwidthMHz > 0))
        return NoEirp;
    return pfdDbWPerM2Hz + 10.0 * std::log10(bandwidthMHz * 1e6);
}

CarrierConversion::PfdLayout CarrierConversion::LayoutOf(const wxString& header)
{
    wxString rest = header;
    PopField(rest);
    PopField(rest);
    PfdLayout layout;
    layout.AltitudeColumns = PopField(rest) != "Location";
    layout.AzimuthColumns = rest.Contains("Azimuth");
    return layout;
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
    if (layout.AzimuthColumns) {
        PopField(rest); // distance
        PopField(rest); // true azimuth
    }
    PopNumber(rest, ignored); // magnetic azimuth, or the distance in files without azimuths
    double pfd = 0;
    const double eirp = PopNumber(rest, pfd) ? EirpFromPfd(pfd, bandwidthMHz) : NoEirp;
    return BandwidthCarrier(freqMHz, bandwidthMHz, eirp, location + "\t" + licensee);
}

CarrierConversion::ReadStatus CarrierConversion::ReadExtraction(const wxString& path, CCarrierList& list)
{
    return ReadCarriers(path, list, [&list](TextFileReader& reader) {
        std::string_view line;
        // The header, whatever it holds.
        reader.ReadLine(line);
        Assignment assignment;
        while (reader.ReadLine(line)) {
            if (line.empty())
                continue;
            assignment.ParseCSVLine(true, false, line);
            list.AddCarrier(FromAssignment(assignment));
        }
    });
}

CarrierConversion::ReadStatus CarrierConversion::ReadPfd(const wxString& path, CCarrierList& list)
{
    return ReadCarriers(path, list, [&list](TextFileReader& reader) {
        std::string line;
        PfdLayout layout;
        if (reader.ReadLine(line))
            layout = LayoutOf(wxString::FromUTF8(line));
        // The receive site's row.
        reader.ReadLine(line);
        while (reader.ReadLine(line)) {
            // The parameter block's lines are quoted from their first character.
            if (line.empty() || line.front() == '"')
                continue;
            list.AddCarrier(FromPfdRow(wxString::FromUTF8(line), layout));
        }
    });
}
