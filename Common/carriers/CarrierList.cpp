#include "carriers/CarrierList.h"

#include "base/Maths.h"
#include "base/NumberText.h"
#include "base/TextFileWriter.h"
#include "base/vowxFileCommon.h"
#include "base/vowxJSON.h"

#include <nlohmann/json.hpp>
#include <wx/arrstr.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <algorithm>
#include <cmath>

namespace {

using Json = nlohmann::ordered_json;

// The colour written for an entry that is coloured without a valid colour.
wxColour DefaultColour()
{
    return wxColour(255, 0, 0);
}

// Plovex reads one entry per line, so line breaks in titles and labels become tabs; a
// lone CR too, which ends a line for every reader.
wxString WithTabs(const wxString& text)
{
    wxString result = text;
    result.Replace("\r\n", "\t");
    result.Replace("\n", "\t");
    result.Replace("\r", "\t");
    return result;
}

bool SameColour(const wxColour& a, const wxColour& b)
{
    if (a.IsOk() != b.IsOk())
        return false;
    return !a.IsOk() || (a.Red() == b.Red() && a.Green() == b.Green() && a.Blue() == b.Blue() && a.Alpha() == b.Alpha());
}

// "//" before every line of the comment, so a comment of several lines stays a comment.
wxString CommentLines(const wxString& header)
{
    wxString text = header;
    text.Replace("\r\n", "\n");
    text.Replace("\r", "\n");
    wxString result;
    for (const wxString& line : wxSplit(text, '\n', '\0'))
        result += "//" + line + "\n";
    return result + "\n";
}

Json EntryObject(const CCarrier& carrier)
{
    Json entry = Json::object();
    entry["type"] = "B";
    entry["Rolloff"] = carrier.Rolloff;
    entry["FrequencyMHz"] = carrier.FrequencyMHz;
    entry["BandwidthkHz"] = carrier.BandwidthMHz * 1000;
    entry["ThresholdType"] = carrier.ThresholdType;
    if (carrier.ThresholdBER > 0)
        entry["ThresholdBERExponent"] = std::log10(carrier.ThresholdBER);
    entry["ThresholddB"] = carrier.Threshold1dB;
    if (carrier.ActualEIRP > -999)
        entry["ActualEIRP"] = carrier.ActualEIRP;
    const wxString label = WithTabs(carrier.Label);
    if (!label.empty())
        entry["Label"] = voJSON::ToUTF8(label);
    if (carrier.ColourSet) {
        const wxColour colour = carrier.GetColour(DefaultColour());
        entry["Colour"] = CFormatUTF8("#%02X%02X%02X", colour.Red(), colour.Green(), colour.Blue());
    }
    return entry;
}

} // namespace

CCarrierList::CCarrierList()
{
    Clear();
}

CCarrierList::~CCarrierList() = default;

void CCarrierList::Clear()
{
    clear();
    ListKind = CarrierListKind::Carriers;
    Title.clear();
    StartFreqMHz = 0;
    EndFreqMHz = 0;
    SpanStartMHz = 0;
    SpanEndMHz = 0;
    EIRPDensityMin = -999;
    EIRPDensityMax = -999;
    EIRPDensityValid = false;
    CurrentRolloff = 1.35;
}

void CCarrierList::AddCarrier(const CCarrier& carrier)
{
    push_back(carrier);
}

void CCarrierList::UpdateRange()
{
    SpanStartMHz = 0;
    SpanEndMHz = 0;
    EIRPDensityValid = false;
    EIRPDensityMin = -999;
    EIRPDensityMax = -999;
    // The edges start from the first entry rather than from a fixed ceiling, so a list of
    // carriers above 100 GHz still gets its own lower edge.
    bool haveEdges = false;
    double low = 0;
    double high = 0;
    for (const CCarrier& carrier : *this) {
        const double half = carrier.BandwidthMHz * 0.5;
        const double lower = carrier.FrequencyMHz - half;
        const double upper = carrier.FrequencyMHz + half;
        low = haveEdges ? std::min(lower, low) : lower;
        high = haveEdges ? std::max(upper, high) : upper;
        haveEdges = true;
        // A carrier without symbol rate (bandwidth 0) has no density: 10 log10(0) is -inf.
        if (carrier.ActualEIRP > -999 && carrier.SymbolRateMsps > 0) {
            const double density = carrier.ActualEIRP - ToDB(carrier.SymbolRateMsps * 1000);
            if (density > -999) {
                if (!EIRPDensityValid) {
                    EIRPDensityMin = density;
                    EIRPDensityMax = density;
                    EIRPDensityValid = true;
                }
                else {
                    EIRPDensityMin = std::min(EIRPDensityMin, density);
                    EIRPDensityMax = std::max(EIRPDensityMax, density);
                }
            }
        }
    }
    const double start = std::max(0.0, low);
    if (haveEdges && high > start) {
        SpanStartMHz = start;
        SpanEndMHz = high;
    }
}

bool CCarrierList::SaveCarrierFile(const wxString& path, const wxString& header, const wxString& generator,
                                   const std::function<bool()>& cancelled)
{
    if (empty()) {
        wxLogError("%s", "Found no data to save!  ");
        return false;
    }
    if (path.empty())
        return false;
    if (voFileCommon::GetExtension(path) == "carrierjson")
        return SaveJSONFile(path, header, generator, cancelled);
    return SaveTextFile(path, header, generator, cancelled);
}

bool CCarrierList::SaveTextFile(const wxString& path, const wxString& header, const wxString& generator,
                                const std::function<bool()>& cancelled)
{
    TextFileWriter file;
    if (!file.Open(path)) {
        voFileCommon::OpenFailedMessage(path, file.ReportLines());
        return false;
    }
    file.Write("\"" + WithTabs(Title) + "\"\n\n");
    if (!generator.empty())
        file.Write("//Carrier file created by " + generator + " \n\n");
    if (!header.empty())
        file.Write(CommentLines(header));

    CurrentRolloff = 1.35;
    bool eirpColumn = false;
    // Once an entry had a colour, every later entry states its own colour or "X" (none).
    bool colourState = false;
    wxColour currentColour;
    size_t written = 0;
    for (const CCarrier& carrier : *this) {
        if (cancelled && ++written % CancelCheckEntries == 0 && cancelled()) {
            file.Discard();
            return false;
        }
        wxString lines;
        if (!eirpColumn && carrier.ActualEIRP > -999) {
            lines += "\nL\n";
            eirpColumn = true;
        }
        const wxColour colour = carrier.GetColour(DefaultColour());
        if (carrier.ColourSet != colourState) {
            if (carrier.ColourSet) {
                colourState = true;
                currentColour = colour;
                lines += "\nX" + voFileCommon::ColourToText(colour) + "\n";
            }
            else {
                lines += "\nX\n";
            }
        }
        else if (carrier.ColourSet && !SameColour(colour, currentColour)) {
            currentColour = colour;
            lines += "\nX" + voFileCommon::ColourToText(colour) + "\n";
        }
        if (carrier.Rolloff != CurrentRolloff) {
            CurrentRolloff = carrier.Rolloff;
            lines += CFormat("R,%6.4f\n", carrier.Rolloff);
        }
        lines += CFormat("%8.6f,%5.3f,", carrier.FrequencyMHz, carrier.BandwidthMHz * 1000);
        if (eirpColumn)
            lines += CFormat("%5.3f,", carrier.ActualEIRP);
        lines += voFileCommon::QuoteCSV(WithTabs(carrier.Label), false) + "\n";
        if (!file.Write(lines))
            break;
    }
    file.Write("\n\n");
    if (!file.Close()) {
        voFileCommon::FileWriteErrorMessage(path, file.ReportLines());
        return false;
    }
    return true;
}

bool CCarrierList::SaveJSONFile(const wxString& path, const wxString& header, const wxString& generator,
                                const std::function<bool()>& cancelled) const
{
    if (empty()) {
        wxLogError("%s", "Found no data to save!");
        return false;
    }
    if (path.empty())
        return false;
    Json root = Json::object();
    root["type"] = "CarrierList";
    if (!Title.empty())
        root["Title"] = voJSON::ToUTF8(Title);
    if (!header.empty()) {
        wxString comment = header;
        comment.Replace("//", "");
        root["//"] = voJSON::ToUTF8(comment);
    }
    if (!generator.empty())
        root["Generator"] = voJSON::ToUTF8(generator);
    Json carriers = Json::array();
    size_t made = 0;
    for (const CCarrier& carrier : *this) {
        // Nothing is written before the whole document is made.
        if (cancelled && ++made % CancelCheckEntries == 0 && cancelled())
            return false;
        carriers.push_back(EntryObject(carrier));
    }
    root["Carriers"] = std::move(carriers);
    // Made and written in one step that cannot stop: a cancel during it is heard before the
    // file replaces the earlier one.
    bool stopped = false;
    if (!voJSON::SaveJSONToFile(root, 3, wxFileName(path), [&]() { return stopped = cancelled && cancelled(); })) {
        if (!stopped)
            wxLogError("%s", "Failed to save JSON output file.");
        return false;
    }
    return true;
}
