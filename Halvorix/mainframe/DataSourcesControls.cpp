#include "mainframe/DataSourcesControls.h"

#include "propagation/PathProfile.h"

void DataSourcesControls::EnableRows(int dbType, int demType) const
{
    RrlRow.Enable(dbType != 0);
    BrevanRow.Enable(dbType == 0);
    AusDemRow.Enable(demType == static_cast<int>(DemKind::AusDEM));
    SrtmRow.Enable(demType == static_cast<int>(DemKind::SRTM));
    ContourRow.Enable(demType == static_cast<int>(DemKind::Contours));
}
