/*
 * Builds the window's strings by plain concatenation, with no state. End formats one end for both
 * halves of Subtitle. ExportFileName takes a subtitle and drops its blanks before the file-name
 * cleaning.
 */
#include "pathwindow/PathWindowText.h"

#include "base/Maths.h"
#include "base/NumberText.h"
#include "base/vowxFileCommon.h"

namespace PathWindowText {

namespace {

// "name " (when named; blanks are no name) and "(lat N, lon E)".
wxString End(const wxString& name, double lat, double lon)
{
    // A name of only blanks strips to empty and adds nothing; a real name keeps its own spacing
    // and gets one trailing blank.
    const wxString named = name.Strip(wxString::both).empty() ? wxString() : name + " ";
    return named + "(" + FormatDecimals(lat, 5) + " N, " + FormatDecimals(lon, 5) + " E)";
}

} // namespace

wxString Subtitle(const wxString& txName, double txLat, double txLon, const wxString& rxName, double rxLat,
                  double rxLon)
{
    return "From: " + End(txName, txLat, txLon) + "  -  To: " + End(rxName, rxLat, rxLon);
}

wxString Caption(const wxString& base, int width, int height)
{
    return base + CFormat(" (%i,%i) ", width, height);
}

wxString ExportFileName(DemKind dem, const wxString& subtitle)
{
    wxString compact = subtitle;
    // Every blank goes, the separator's too, so the two ends of a subtitle join into one run of
    // characters.
    compact.Replace(" ", "");
    return voFileCommon::MakeFileNameSafe(wxString("PathProfile-") + DemKindCodes[static_cast<int>(dem)] + "-"
                                          + compact);
}

wxString RefractivityLine(const PathLossResults& loss)
{
    return "Refractivity: N0 " + FormatDecimals(loss.N0, 1) + ", delta N " + FormatDecimals(loss.dN, 1) + " N-units" +
           (loss.refractivityFromMap ? " (ITU-R climate map)" : " (standard: no climate map)");
}

wxString LossRangeNote(double freqGHz)
{
    // The negated test also returns empty for a NaN frequency, which fails every comparison.
    if (!(freqGHz > 0) || PathProfile::IsLossFrequencyPublished(freqGHz))
        return wxString();
    // No wider than the frequency line above it: a wider line ran under the axis title.
    return "Loss extrapolated beyond P.452's " + FormatDecimals(PathProfile::LossLowestFreqGHz, 3) + " to "
        + FormatDecimals(PathProfile::LossHighestFreqGHz, 3) + " GHz";
}

} // namespace PathWindowText
