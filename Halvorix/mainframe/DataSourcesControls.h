// The controls of the Data Sources page that the main window keeps: the radio buttons of
// the register form and of the elevation model, and the folder row of each source. Made
// by the page's builder; the toolkit owns them.
// Thread safety: main thread only.
#pragma once

#include "mainframe/SourceRow.h"

class wxRadioButton;

struct DataSourcesControls {
    wxRadioButton* DBtypeRadios[2] = {};  // indexed by DBtype
    wxRadioButton* DEMtypeRadios[4] = {}; // indexed by DEMtype (a DemKind)
    SourceRow RrlRow;
    SourceRow BrevanRow;
    SourceRow AusDemRow;
    SourceRow SrtmRow;
    SourceRow ContourRow;

    // Enables the register row of dbType and the row of the model demType (a DemKind
    // value), disables the others.
    void EnableRows(int dbType, int demType) const;
};
