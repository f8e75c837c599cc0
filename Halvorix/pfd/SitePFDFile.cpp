#include "pfd/SitePFDFile.h"

#include "assignments/AssignList.h"
#include "base/AppClock.h"
#include "base/AppIdentity.h"
#include "base/ComLog.h"
#include "base/NumberText.h"
#include "base/TextFileWriter.h"
#include "base/vowxFileCommon.h"
#include "geo/MagneticDeclination.h"

#include <wx/tokenzr.h>

#include <algorithm>

namespace {

// The magnetic model holds coefficients up to this year; later years would extrapolate.
constexpr int LastModelYear = 2025;

// The header's 14 titles; the last one's doubled parenthesis is part of the contract.
const char* const HeaderLine =
    "\"Latitude\",\"Longitude\",\"Altitude\",\"Antenna Height\",\"Location\",\"Licensee\",\"Licence Type\","
    "\"Category\",\"Frequency(MHz)\",\"Bandwidth(MHz)\",\"Distance(km)\",\"Azimuth(True)\",\"Azimuth(magnetic)\","
    "\"PFD at receive site from each transmitter (dBW/Hz/m2)).\"\n";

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

wxString PfdField(double pfd)
{
    return pfd <= NoPFD ? wxString("\"N/A\"") : CFormat("%5.3f", pfd);
}

} // namespace

bool SitePFDFile::Write(const ReceiveSite& site, double combined, const AssignList& list, const wxString& inputPath,
                        const wxString& outputPath) const
{
    const int year = DeclinationYear(AppClock::Now());
    const wxString text = Text(site, combined, list, inputPath, outputPath, DeclinationAt(site, year), year);
    TextFileWriter file;
    if (!file.Open(outputPath)) {
        ComLog().LogError("Error - Failed to open file: " + outputPath + file.ReportLines());
        return false;
    }
    file.Write(text);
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
    wxString text = HeaderLine;
    text << ReceiveSiteRow(site, combined);
    for (const Assignment& a : list) {
        if (!a.IsReceiver())
            text << TransmitterRow(a, declinationDeg);
    }
    text << "\n\n" << ParameterLines(inputPath, outputPath, declinationDeg, year);
    return text;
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

wxString SitePFDFile::TransmitterRow(const Assignment& a, double declinationDeg)
{
    return CFormat("%7.5f,%7.5f,%1.0f,%1.0f,", a.latitude, a.longitude, a.altitude, a.ant_hgt) +
           Quoted(a.location.ToWx()) + "," + Quoted(a.licensee.ToWx()) + "," + Quoted(a.lic_type.ToWx()) + "," +
           Quoted(a.lic_category.ToWx()) + "," +
           CFormat("%8.6f,%8.6f,%5.3f,%3.1f,%3.1f,", a.FrequencyHz() / 1e6, a.emission_bandwidth / 1e6, a.distance,
                   a.azimuth, a.azimuth - declinationDeg) +
           PfdField(a.pfd) + "\n";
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
