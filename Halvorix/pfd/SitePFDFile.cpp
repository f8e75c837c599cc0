#include "pfd/SitePFDFile.h"

#include "assignments/AssignList.h"
#include "assignments/QuotedCSV.h"
#include "base/AppClock.h"
#include "base/AppIdentity.h"
#include "base/ComLog.h"
#include "base/Maths.h"
#include "base/NumberText.h"
#include "base/TextDecoding.h"
#include "base/TextFileWriter.h"
#include "base/vowxFileCommon.h"
#include "geo/MagneticDeclination.h"

#include <wx/tokenzr.h>

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace {

// The magnetic model holds coefficients up to this year; later years would extrapolate.
constexpr int LastModelYear = 2025;

// The header's 14 titles; the last one's doubled parenthesis is part of the contract.
const char* const HeaderLine =
    "\"Latitude\",\"Longitude\",\"Altitude\",\"Antenna Height\",\"Location\",\"Licensee\",\"Licence Type\","
    "\"Category\",\"Frequency(MHz)\",\"Bandwidth(MHz)\",\"Distance(km)\",\"Azimuth(True)\",\"Azimuth(magnetic)\","
    "\"PFD at receive site from each transmitter (dBW/Hz/m2)).\"\n";

// The transmitter rows are gathered into blocks of about this many bytes and written
// whole: a write per row costs more than making it.
constexpr size_t BlockBytes = 1 << 20;

// A line break inside a field is written as a blank: the file is read back line by line,
// where a location holding one made its transmitter two carriers of 0 MHz.
wxString Quoted(const wxString& text)
{
    wxString oneLine = text;
    oneLine.Replace("\r\n", " ");
    oneLine.Replace("\r", " ");
    oneLine.Replace("\n", " ");
    return voFileCommon::QuoteCSV(oneLine, false);
}

// A record's text as Quoted gives it, followed by a comma, decoded as the toolkit decodes
// it (CompactText::ToWx): bytes that are not UTF-8 are taken as Windows-1252.
void AppendQuoted(std::string& out, const CompactText& text)
{
    const std::string_view bytes = text.View();
    if (TextDecoding::IsValidUTF8(bytes.data(), bytes.size()))
        AppendQuotedCSV(out, bytes);
    else
        AppendQuotedCSV(out, TextDecoding::ToUTF8(bytes.data(), bytes.size()));
    out += ',';
}

// Appends value as printf's "%<width>.<decimals>f" in the C locale, followed by a comma.
// No finite value is ever padded (each width is that of 0 in its decimals); "nan" and
// "inf" are, to the right, as printf pads them.
void AppendFixed(std::string& out, double value, size_t width, int decimals)
{
    const size_t start = out.size();
    AppendFixedUTF8(out, value, decimals);
    const size_t written = out.size() - start;
    if (written < width)
        out.insert(start, width - written, ' ');
    out += ',';
}

} // namespace

bool SitePFDFile::Write(const ReceiveSite& site, double combined, const AssignList& list, const wxString& inputPath,
                        const wxString& outputPath, const ProgressReport& progress) const
{
    const int year = DeclinationYear(AppClock::Now());
    const double declinationDeg = DeclinationAt(site, year);
    TextFileWriter file;
    if (!file.Open(outputPath)) {
        ComLog().LogError("Error - Failed to open file: " + outputPath + file.ReportLines());
        return false;
    }
    // A block of rows at a time: the whole text of 1.3 million transmitters, made first,
    // took a gigabyte and seconds in which the window no longer painted.
    bool writing = file.Write(HeaderLine + ReceiveSiteRow(site, combined));
    const uint64_t total = list.size();
    uint64_t done = 0;
    std::string block;
    block.reserve(BlockBytes + BlockBytes / 4);
    for (auto a = list.begin(); writing && a != list.end(); ++a) {
        AppendTransmitterRow(block, *a, declinationDeg);
        ++done;
        if (block.size() >= BlockBytes) {
            writing = file.WriteUTF8(block);
            block.clear();
            if (progress)
                progress(done, total);
        }
    }
    if (writing)
        writing = file.WriteUTF8(block) && file.Write("\n\n" + ParameterLines(inputPath, outputPath, declinationDeg, year));
    if (writing && progress)
        progress(done, total);
    // With buffered output a full disk shows only at the flush, so Close() decides.
    if (!file.Close()) {
        ComLog().LogError("Error Writing to File: " + outputPath + file.ReportLines());
        return false;
    }
    return true;
}

wxString SitePFDFile::Text(const ReceiveSite& site, double combined, const AssignList& list,
                           const wxString& inputPath, const wxString& outputPath, double declinationDeg,
                           int year) const
{
    std::string rows;
    for (const Assignment& a : list)
        AppendTransmitterRow(rows, a, declinationDeg);
    return HeaderLine + ReceiveSiteRow(site, combined) + wxString::FromUTF8(rows) + "\n\n" +
           ParameterLines(inputPath, outputPath, declinationDeg, year);
}

wxString SitePFDFile::ReceiveSiteRow(const ReceiveSite& site, double combined) const
{
    wxString result = "\"N/A\"";
    if (combined > NoPFD) {
        result = CFormat("%5.3f", combined) + (Type == PfdResultType::PowerSum
                                                   ? ",\"Aggregate Sum of all PFD levels\""
                                                   : ",\"Maximum Single PFD level\"");
    }
    // The entered frequency stands here whatever UseExtract says.
    return CFormat("%7.5f,%7.5f,%1.0f,%1.0f,", site.Lat, site.Lon, site.AltM, Ant) + Quoted(site.Name) +
           ",\"RECEIVE SITE\",\"-\",\"-\"," + CFormat("%8.6f", FreqMHz) + ",\"-\",\"-\",\"-\",\"-\"," + result + "\n";
}

void SitePFDFile::AppendTransmitterRow(std::string& out, const Assignment& a, double declinationDeg)
{
    if (a.IsReceiver())
        return;
    // "%7.5f,%7.5f,%1.0f,%1.0f,", the four texts quoted, "%8.6f,%8.6f,%5.3f,%3.1f,%3.1f,"
    // and the PFD, "%5.3f" or "N/A". A position unreadable leaves its two fields, the
    // distance and the azimuths empty: written 0, 0 and 0, they were the row of an
    // assignment without a position, taken at the site itself.
    const bool unreadable = a.position_unreadable;
    if (unreadable) {
        out += ",,";
    } else {
        AppendFixed(out, a.latitude, 7, 5);
        AppendFixed(out, a.longitude, 7, 5);
    }
    AppendFixed(out, a.altitude, 1, 0);
    AppendFixed(out, a.ant_hgt, 1, 0);
    AppendQuoted(out, a.location);
    AppendQuoted(out, a.licensee);
    AppendQuoted(out, a.lic_type);
    AppendQuoted(out, a.lic_category);
    AppendFixed(out, a.FrequencyHz() / 1e6, 8, 6);
    AppendFixed(out, a.emission_bandwidth / 1e6, 8, 6);
    if (unreadable) {
        out += ",,,";
    } else {
        AppendFixed(out, a.distance, 5, 3);
        AppendFixed(out, a.azimuth, 3, 1);
        AppendFixed(out, a.azimuth - declinationDeg, 3, 1);
    }
    if (a.pfd <= NoPFD) {
        out += "\"N/A\"\n";
    } else {
        AppendFixed(out, a.pfd, 5, 3);
        out.back() = '\n';
    }
}

wxString SitePFDFile::ParameterLines(const wxString& inputPath, const wxString& outputPath, double declinationDeg,
                                     int year) const
{
    wxString block;
    block << Quoted(voFileCommon::GetFileNamePart(outputPath)) << "\n";
    block << "\"Single Site PFD Calculation (dBW/m2.Hz).\"\n";
    block << "\"Input Extraction File:\"," << Quoted(voFileCommon::GetFileNamePart(inputPath)) << "\n";
    block << CFormat("\"Percent Time:\",%5.3f,\"%%\"\n", Percent);
    block << CFormat("\"Rx Antenna Height:\",%5.3f,\"m\"\n", Ant);
    block << CFormat("\"Rx Site Magnetic Declination:\",%3.1f,\"Epoch:\",%4.0f,", declinationDeg,
                     static_cast<double>(year))
          << Quoted("(" + MagneticModelName() + ")") << "\n";
    // Three decimals of MHz keep the kHz of an entered frequency.
    if (UseExtract)
        block << "\"Frequency:\",\"Using Assignment frequencies.\"\n";
    else
        block << CFormat("\"Frequency:\",%5.3f,\"MHz\"\n", FreqMHz);
    block << CFormat("\"Extra Losses:\",%5.3f,\"dB\"\n", Extra);
    block << "\"Calculation Type:\","
          << (Type == PfdResultType::PowerSum ? "\"Aggregate Sum of all PFD levels.\"\n"
                                              : "\"Maximum Single PFD level.\"\n");
    block << "\"Digital Elevation Model:\",\"" << DemKindName(Model) << ".\"\n";
    block << "\"Generator:\",\"" << AppIdentity::VersionLine << "\"\n";
    return block;
}

double SitePFDFile::DeclinationAt(const ReceiveSite& site, int year)
{
    const CMagneticDeclination model;
    return model.GetDeclination(site.AltM / 1000.0, site.Lat, site.Lon, year);
}

int SitePFDFile::DeclinationYear(const wxDateTime& now)
{
    return std::min(LastModelYear, now.GetYear());
}

wxString SitePFDFile::MagneticModelName()
{
    // The model file's first line: its epoch, its name and its release date.
    wxStringTokenizer tokens(WmmCoefficientLines[0], " ", wxTOKEN_STRTOK);
    tokens.GetNextToken();
    return tokens.GetNextToken();
}

wxString SitePFDFile::SiteName(const wxString& entered)
{
    // Blanks made a file name of underscores and a site no one could read in the file.
    return entered.Strip(wxString::both).empty() ? wxString("Test Site") : entered;
}

wxString SitePFDFile::ProposedName(const wxString& siteName, DemKind model, const wxString& inputPath)
{
    const wxString file = voFileCommon::GetFileNamePart(voFileCommon::StripExtension(inputPath, "extraction.csv"));
    const wxString base = voFileCommon::StripExtension(file, ".extraction");
    // Without an extension the toolkit's chooser would add only the filter's last one,
    // ".csv", and the carrier conversion's chooser would not list the file at first.
    return voFileCommon::MakeFileNameSafe(siteName + "-" + DemKindCode(model) + "-" + base) + ".pfd.csv";
}
