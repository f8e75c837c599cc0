#include "carriers/CarrierList.h"

#include "base/Maths.h"
#include "base/NumberText.h"
#include "base/TextFileWriter.h"
#include "base/vowxFileCommon.h"
#include "base/vowxJSON.h"
#include "base/RaiseMessage.h"

#include <wx/arrstr.h>
#include <wx/filename.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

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

// The columns of the carrier JSON file's levels, as the JSON library indents by 3: the
// document's members, the carriers, the members of a carrier.
constexpr size_t MemberColumn = 3;
constexpr size_t CarrierColumn = 6;
constexpr size_t CarrierMemberColumn = 9;

// The text of the carrier JSON file is written in blocks of about this size.
constexpr size_t WriteBlockBytes = 1 << 16;

// Starts a member of an object at column: after a line end, with a comma before it for
// every member but the first.
void AppendMember(std::string& out, bool& first, size_t column, const char* name)
{
    out += first ? "\n" : ",\n";
    first = false;
    out.append(column, ' ');
    out += '"';
    out += name;
    out += "\": ";
}

// A text as a quoted, escaped JSON string. The texts are checked before the file is
// opened (voJSON::QuoteString), so here a failure cannot occur.
void AppendString(std::string& out, const wxString& text)
{
    std::string quoted;
    voJSON::QuoteString(voJSON::ToUTF8(text), quoted);
    out += quoted;
}

// One carrier as an object of the document the JSON library wrote, members in its order;
// the braces where a carrier stands.
void AppendCarrier(std::string& out, const CCarrier& carrier)
{
    bool first = true;
    const auto member = [&](const char* name) { AppendMember(out, first, CarrierMemberColumn, name); };
    out += '{';
    member("type");
    out += "\"B\"";
    member("Rolloff");
    voJSON::AppendNumber(out, carrier.Rolloff);
    member("FrequencyMHz");
    voJSON::AppendNumber(out, carrier.FrequencyMHz);
    member("BandwidthkHz");
    voJSON::AppendNumber(out, carrier.BandwidthMHz * 1000);
    member("ThresholdType");
    out += std::to_string(carrier.ThresholdType);
    if (carrier.ThresholdBER > 0) {
        member("ThresholdBERExponent");
        voJSON::AppendNumber(out, std::log10(carrier.ThresholdBER));
    }
    member("ThresholddB");
    voJSON::AppendNumber(out, carrier.Threshold1dB);
    if (carrier.ActualEIRP > -999) {
        member("ActualEIRP");
        voJSON::AppendNumber(out, carrier.ActualEIRP);
    }
    const wxString label = WithTabs(carrier.Label);
    if (!label.empty()) {
        member("Label");
        AppendString(out, label);
    }
    if (carrier.ColourSet) {
        const wxColour colour = carrier.GetColour(DefaultColour());
        member("Colour");
        out += '"' + CFormatUTF8("#%02X%02X%02X", colour.Red(), colour.Green(), colour.Blue()) + '"';
    }
    out += '\n';
    out.append(CarrierColumn, ' ');
    out += '}';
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
        RaiseMessage(wxLOG_Error, "Found no data to save!  ");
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
        RaiseMessage(wxLOG_Error, "Found no data to save!");
        return false;
    }
    if (path.empty())
        return false;
    wxString comment = header;
    comment.Replace("//", "");
    // The document is written as it is made, as the library writes it whole: a document
    // held whole would be freed after the save, and the library's destructor allocates,
    // which ends the program when memory is short. Its texts are checked before the file is
    // opened, in the order the file holds them: the first that is not UTF-8 is reported,
    // and nothing is written.
    std::string quoted;
    bool textsOk = true;
    const wxString* const texts[] = {&Title, &comment, &generator};
    for (const wxString* text : texts) {
        if (textsOk && !text->empty())
            textsOk = voJSON::QuoteString(voJSON::ToUTF8(*text), quoted);
    }
    for (const CCarrier& carrier : *this) {
        if (textsOk && !carrier.Label.empty())
            textsOk = voJSON::QuoteString(voJSON::ToUTF8(WithTabs(carrier.Label)), quoted);
    }
    // Asked as the carriers are written, and once more before the file replaces the
    // earlier one: asked while the texts were checked, the count stood at its end while
    // the file was still to be written, and a cancel then was not heard.
    bool stopped = false;
    size_t written = 0;
    const bool saved = textsOk && voJSON::SaveJSONTextToFile(wxFileName(path), true, [&](TextFileWriter& file) {
        std::string text = "{";
        bool first = true;
        AppendMember(text, first, MemberColumn, "type");
        text += "\"CarrierList\"";
        if (!Title.empty()) {
            AppendMember(text, first, MemberColumn, "Title");
            AppendString(text, Title);
        }
        if (!header.empty()) {
            AppendMember(text, first, MemberColumn, "//");
            AppendString(text, comment);
        }
        if (!generator.empty()) {
            AppendMember(text, first, MemberColumn, "Generator");
            AppendString(text, generator);
        }
        AppendMember(text, first, MemberColumn, "Carriers");
        text += '[';
        bool firstCarrier = true;
        for (const CCarrier& carrier : *this) {
            if (cancelled && ++written % CancelCheckEntries == 0 && cancelled()) {
                stopped = true;
                return false;
            }
            text += firstCarrier ? "\n" : ",\n";
            firstCarrier = false;
            text.append(CarrierColumn, ' ');
            AppendCarrier(text, carrier);
            if (text.size() >= WriteBlockBytes) {
                // A failed write is found, and reported, when the file is closed.
                file.WriteUTF8(text);
                text.clear();
            }
        }
        text += '\n';
        text.append(MemberColumn, ' ');
        text += "]\n}";
        file.WriteUTF8(text);
        stopped = cancelled && cancelled();
        return !stopped;
    });
    if (!saved && !stopped)
        RaiseMessage(wxLOG_Error, "Failed to save JSON output file.");
    return saved;
}
