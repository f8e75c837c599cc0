// The texts the path window builds from its path: the plot's second title line, the
// window caption, the name its exports propose and the legend's refractivity and
// frequency-range lines. Pure functions; safe on any thread.
#pragma once

#include "propagation/PathProfile.h"

#include <wx/string.h>

namespace PathWindowText {

// "From: ", the Tx name and a blank (when named), "(lat N, lon E)  -  To: ", the Rx name
// and a blank (when named), "(lat N, lon E)"; a name of blanks is none; coordinates as
// FormatDecimals with 5 decimals, "N" and "E" whatever the sign.
wxString Subtitle(const wxString& txName, double txLat, double txLon, const wxString& rxName, double rxLat,
                  double rxLon);

// base, then " (width,height) " of the drawing in pixels.
wxString Caption(const wxString& base, int width, int height);

// "PathProfile-", the model's short code, "-" and the subtitle without its blanks, made
// safe as a file name (voFileCommon::MakeFileNameSafe, which also cuts it to 200
// characters).
wxString ExportFileName(DemKind dem, const wxString& subtitle);

// The refractivity the path's loss took: "Refractivity: N0 <N0>, delta N <dN> N-units"
// (FormatDecimals with 1 decimal), then " (ITU-R climate map)" (its values at the path
// midpoint), or, without the map, " (standard: no climate map)". Short enough to end
// left of the axis title beside it.
wxString RefractivityLine(const PathLossResults& loss);

// The legend's line under a loss computed at freqGHz outside the frequencies the loss
// method is published for (PathProfile::IsLossFrequencyPublished); empty inside them and
// for no loss (0 or less).
wxString LossRangeNote(double freqGHz);

} // namespace PathWindowText
