// When EXECUTE may run on each page of the main window, and the few words that say why
// not: the first rule that fails, in page order, naming the field or source at fault;
// empty when the page can run. Each page's rule takes the plain values of its inputs (the
// number fields as FieldRules::FieldReading), which the window reads from its controls.
// Window-free; any thread.
#pragma once

#include "mainframe/FieldRules.h"
#include "register/StateCodes.h"

#include <wx/string.h>

#include <array>

namespace PageRules {

using FieldRules::FieldReading;

// The selected elevation model (DEMtype, a DemKind value) and the sources of the models.
struct ModelSources {
    int DEMtype = 0;
    wxString AUSDEM_PATH;
    wxString SRTM_PATH;
    wxString ContourFile;
};

// A grid box: its corners and steps, degrees.
struct GridBox {
    FieldReading Top;
    FieldReading Left;
    FieldReading Bottom;
    FieldReading Right;
    FieldReading LatStep;
    FieldReading LonStep;
};

// A site's position (degrees) and ground altitude (m).
struct Site {
    FieldReading Lat;
    FieldReading Lon;
    FieldReading Alt;
};

// The settings of a PFD run.
struct PFDParameters {
    FieldReading Ant;
    FieldReading Percent;
    bool UseExtract = true; // each assignment's own frequency; Freq is not used then
    FieldReading Freq;
    FieldReading Extra;
};

// The Extraction page: the register's form and folders and the search's filters.
struct ExtractionPage {
    int DBtype = 1;
    wxString BREVAN_PATH;
    wxString RRL_PATH;
    bool Freqsearch = false;
    FieldReading Lofreq;
    FieldReading Hifreq;
    bool Locsearch = false;
    FieldReading Lat;
    FieldReading Lon;
    FieldReading Range;
    bool Sitesearch = false;
    wxString Site;
    bool Clientsearch = false;
    wxString Client;
    bool Statesearch = false;
    std::array<bool, StateCodeCount> StatesList{};
    bool Areasearch = false;
    int AreaId = 0;
    bool Servicesearch = false;
    int ServiceTypeId = 0;
};

// The Path Profile page: the model, the two ends and the loss frequency.
struct PathProfilePage {
    ModelSources Model;
    Site Tx;
    FieldReading TxAnt;
    Site Rx;
    FieldReading RxAnt;
    bool Calcloss = true;
    FieldReading PFreq;
};

// The Data Map Grid page: the quantity (a DataGridSource value) and its box.
struct DataMapGridPage {
    ModelSources Model;
    int DataSource = 0;
    GridBox Box;
};

// The PFD Single Site page: the receive site and the PFD settings.
struct PFDSingleSitePage {
    ModelSources Model;
    Site Rx;
    PFDParameters Parameters;
};

// The PFD Map Grid page: its grid box and its own copies of the PFD settings.
struct PFDMapGridPage {
    ModelSources Model;
    GridBox Box;
    PFDParameters Parameters;
};

// The reasons of the pages, each the first that fails in the page's order.
// Register folder of the chosen form, at least one filter ticked, then each ticked filter:
// a frequency range from 0 up whose low end is not above its high end (equal ends search
// one frequency) and whose high end is above 0; a range above 0 around a latitude within
// +-90 and a longitude the readers accept; a site or licensee text; a state; a chosen area
// or service.
wxString ExtractionReason(const ExtractionPage& page);
// The model's source, each site, its antenna height from 0, the loss frequency when the
// loss is calculated, and ends that are one place.
wxString PathProfileReason(const PathProfilePage& page);
// The model only for the altitude (the other quantities use none), then the box.
wxString DataMapGridReason(const DataMapGridPage& page);
wxString PFDSingleSiteReason(const PFDSingleSitePage& page);
wxString PFDMapGridReason(const PFDMapGridPage& page);

// The reasons several pages share.
// The selected model's source not set, or a model outside the table.
wxString ModelReason(const ModelSources& model);
// Each corner on the earth, steps above 0, top above bottom and right above left.
wxString GridBoxReason(const GridBox& box);
// A site's position and altitude; the labels follow site (e.g. "Transmit Site ").
wxString SiteReason(const wxString& site, const Site& position);
// A site's position alone (what Check DEM looks the altitude up at), labelled as in
// SiteReason.
wxString PositionReason(const wxString& site, const FieldReading& lat, const FieldReading& lon);
// What the Path Profile page's site labels begin with: "Transmit Site ", "Receive Site ".
// The PFD Single Site page's begin with nothing.
wxString TransmitSiteLabel();
wxString ReceiveSiteLabel();
// An antenna height from 0, a percentage of time the loss covers, a frequency it covers
// unless each assignment's own is used, any extra loss.
wxString PFDParametersReason(const PFDParameters& parameters);

// Whether two path ends lie at least 1 m apart along the WGS84 geodesic: ends that the
// coordinates alone tell apart (longitudes 151 and -209, two points at a pole) can still be
// one place, which has no profile to draw. Degrees.
bool PathEndsApart(double lat1, double lon1, double lat2, double lon2);

} // namespace PageRules
