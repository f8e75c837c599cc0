// Window ids of the main window. They are drawn from the toolkit's id allocator in this
// exact order while MainFrame.cpp's statics are initialised (before any window exists),
// so each range bound as one in the event table (the "From File..." buttons, the "Check
// DEM" buttons, the "AMG..." buttons, the filter check boxes and the radio buttons) is
// consecutive. Adding an id inside a range, or reordering, changes which handler a
// control reaches. Read-only after static initialisation, so safe from any thread.
#pragma once

#include <wx/defs.h>

extern const wxWindowID ID_STATUSBAR;
extern const wxWindowID ID_LICENCE;
extern const wxWindowID ID_EMISSION;
extern const wxWindowID ID_BROWSE_RRL_SITE;
extern const wxWindowID ID_DOWNLOAD_RRL;
extern const wxWindowID ID_CHECK_UPDATE;
extern const wxWindowID ID_BROWSE_OLD;
extern const wxWindowID ID_BROWSE_NEW;
extern const wxWindowID ID_BROWSE_AUSDEM;
extern const wxWindowID ID_BROWSE_SRTM;
extern const wxWindowID ID_BROWSE_CONTOUR;
extern const wxWindowID ID_LOC_EXTRACT;
extern const wxWindowID ID_LOC_P1;
extern const wxWindowID ID_LOC_P2;
extern const wxWindowID ID_LOC_PFD;
extern const wxWindowID ID_CHECKDEM_PFD;
extern const wxWindowID ID_CHECKDEM_P1;
extern const wxWindowID ID_CHECKDEM_P2;
extern const wxWindowID ID_AMG_EXTRACT;
extern const wxWindowID ID_AMG_P1;
extern const wxWindowID ID_AMG_P2;
extern const wxWindowID ID_AMG_PFD;
extern const wxWindowID ID_SELECT_AREA;
extern const wxWindowID ID_SELECT_SERVICE;
extern const wxWindowID ID_SWAP_SITES;
extern const wxWindowID ID_CHECK_FREQSEARCH;
extern const wxWindowID ID_CHECK_LOCSEARCH;
extern const wxWindowID ID_CHECK_AREA;
extern const wxWindowID ID_CHECK_SITESEARCH;
extern const wxWindowID ID_CHECK_CLIENTSEARCH;
extern const wxWindowID ID_CHECK_CALCLOSS;
extern const wxWindowID ID_CHECK_USEEXTRACT;
extern const wxWindowID ID_CHECK_GRIDUSEEXTRACT;
extern const wxWindowID ID_CHECK_STATESEARCH;
extern const wxWindowID ID_CHECK_AREASEARCH;
extern const wxWindowID ID_CHECK_SERVICESEARCH;
extern const wxWindowID ID_RADIO_DBTYPE_1;
extern const wxWindowID ID_RADIO_DBTYPE_0;
extern const wxWindowID ID_RADIO_DEMTYPE_0;
extern const wxWindowID ID_RADIO_DEMTYPE_1;
extern const wxWindowID ID_RADIO_DEMTYPE_2;
extern const wxWindowID ID_RADIO_DEMTYPE_3;
extern const wxWindowID ID_RADIO_DIRECTION_0;
extern const wxWindowID ID_RADIO_DIRECTION_1;
extern const wxWindowID ID_RADIO_DIRECTION_2;
extern const wxWindowID ID_RADIO_DATASOURCE_0;
extern const wxWindowID ID_RADIO_DATASOURCE_1;
extern const wxWindowID ID_RADIO_DATASOURCE_2;
extern const wxWindowID ID_RADIO_DATASOURCE_3;
extern const wxWindowID ID_RADIO_DATASOURCE_4;
extern const wxWindowID ID_RADIO_DATASOURCE_5;
extern const wxWindowID ID_RADIO_DATASOURCE_6;
extern const wxWindowID ID_RADIO_DATASOURCE_7;
extern const wxWindowID ID_RADIO_TYPE_0;
extern const wxWindowID ID_RADIO_TYPE_1;
extern const wxWindowID ID_RADIO_GRIDTYPE_0;
extern const wxWindowID ID_RADIO_GRIDTYPE_1;
extern const wxWindowID ID_RADIO_CONVERSIONTYPE_0;
extern const wxWindowID ID_RADIO_CONVERSIONTYPE_1;
extern const wxWindowID ID_RADIO_CONVERSIONTYPE_2;
extern const wxWindowID ID_RADIO_CONVERSIONTYPE_3;
extern const wxWindowID ID_NOTEBOOK;
// The worker progress timer.
extern const wxWindowID ID_PROGRESS_TIMER;
// Thread events of the register search (ExtractThread), the grid PFD (GridPFDThread) and
// the register download (DownloadThread).
extern const wxWindowID ID_EXTRACT_THREAD;
extern const wxWindowID ID_GRIDPFD_THREAD;
extern const wxWindowID ID_DOWNLOAD_THREAD;
// The internal command that shows a worker's final report.
extern const wxWindowID ID_MESSAGE;
// Bound to nothing: marks the end of the table.
extern const wxWindowID ID_LAST;
// The About item of the window's system menu.
extern const wxWindowID SystemMenuAboutId;

// The smallest multiple of 16 greater than idLast (16 more when idLast is one itself):
// 170 gives 176, 176 gives 192.
constexpr wxWindowID SystemMenuAboutIdFor(wxWindowID idLast)
{
    return ((idLast + 16) / 16) * 16;
}
