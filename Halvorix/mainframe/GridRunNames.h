// The names the two grid runs give themselves: a data grid's run name (activity log) and
// the output names both propose in their save choosers, with the extension of the type
// the chooser starts with (GTK's chooser adds none). Window-free; any thread.
#pragma once

#include <wx/string.h>

namespace GridRunNames {

// The quantity's key (DataGridSourceKeys); for the altitude the elevation model's code
// follows directly ("AltitudeAMSLSRTM"). source must be a DataGridSource value; a model
// outside the table adds nothing.
wxString DataGridRunName(int source, int demType);

// "DataGrid-" + runName, made safe as a file name, then the map-array extension
// ("DataGrid-0_01RainRate.warray").
wxString DataGridProposedName(const wxString& runName);

// "PFDGrid-" + the model's code + "-" + the extraction file's name without its
// "extraction.csv" (or "extraction") extension, made safe as a file name, then the
// map-array extension: "/home/user/Perth north.extraction.csv" on SRTM tiles gives
// "PFDGrid-SRTM-Perth_north.warray".
wxString PFDGridProposedName(const wxString& extractionFile, int demType);

} // namespace GridRunNames
