/*
 * Builds the activity-log name and the proposed output file names of the data-grid and PFD-grid
 * runs from the quantity's key table, the elevation model's code and the file-name helpers.
 */
#include "mainframe/GridRunNames.h"

#include "assignments/AssignList.h"
#include "base/vowxFileCommon.h"
#include "geo/MapArray.h"
#include "mainframe/DataGridSource.h"
#include "propagation/PathProfile.h"

namespace GridRunNames {

wxString DataGridRunName(int source, int demType)
{
    wxString name = DataGridSourceKeys[source];
    if (source == static_cast<int>(DataGridSource::AltitudeAMSL))
        name += DemKindCode(static_cast<DemKind>(demType));
    return name;
}

wxString DataGridProposedName(const wxString& runName)
{
    return voFileCommon::MakeFileNameSafe("DataGrid-" + runName) + "." + MapArrayExt;
}

wxString PFDGridProposedName(const wxString& extractionFile, int demType)
{
    const wxString base = voFileCommon::GetFileNamePart(voFileCommon::StripExtension(extractionFile, ExtractionExt));
    const wxString name = wxString("PFDGrid-") + DemKindCode(static_cast<DemKind>(demType)) + "-" + base;
    // The second strip catches a name that ends in ".extraction" alone, which the strip of
    // ExtractionExt left in place. It runs before MakeFileNameSafe, while the dot is still there
    // to match.
    return voFileCommon::MakeFileNameSafe(voFileCommon::StripExtension(name, ".extraction")) + "." + MapArrayExt;
}

} // namespace GridRunNames
