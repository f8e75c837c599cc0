/*
 * Checks each page of the main window and returns the translated reason it may not run yet, or an
 * empty string when it can. Each page's function builds a braced list of smaller reasons (model
 * source, grid box, sites, PFD settings, filters) and passes it to FieldRules::FirstReason. The
 * list's order is the order the user is told about faults. Every entry in such a list is computed
 * before the choice is made, so the later checks run even when an earlier one has already failed.
 * The shared helpers nest: SiteReason wraps PositionReason, and the page functions wrap them all.
 */
#include "mainframe/PageRules.h"

#include "geo/Geodesy.h"
#include "propagation/PathProfile.h"

#include <wx/intl.h>

#include <algorithm>

namespace PageRules {

namespace {

// Ends closer than this along the geodesic are one place, km.
constexpr double ShortestPathKm = 0.001;

// A text of blanks searches for blanks, which no register name is made of.
bool IsBlank(const wxString& text)
{
    // Strip works on a copy, so the caller's text stays as it was; a Site or Client field of only
    // spaces reduces to empty and counts as blank.
    return text.Strip(wxString::both).empty();
}

} // namespace

wxString ModelReason(const ModelSources& model)
{
    // DEMtype is a plain int, so each case casts a DemKind value; any number outside these four
    // reaches the default and blocks the run rather than passing.
    switch (model.DEMtype) {
    case static_cast<int>(DemKind::ITUR):
        // The ITUR model has no folder or file to check here, so it always passes.
        return wxString();
    case static_cast<int>(DemKind::AusDEM):
        return model.AUSDEM_PATH.empty() ? _("AusDEM folder is not set (Data Sources)") : wxString();
    case static_cast<int>(DemKind::SRTM):
        return model.SRTM_PATH.empty() ? _("SRTM folder is not set (Data Sources)") : wxString();
    case static_cast<int>(DemKind::Contours):
        return model.ContourFile.empty() ? _("Contour file is not set (Data Sources)") : wxString();
    default:
        return _("Unknown elevation model (Data Sources)");
    }
}

wxString GridBoxReason(const GridBox& box)
{
    using namespace FieldRules;
    // The corner comparisons read Value even when a field failed to read; that field's own reason
    // comes earlier in the list. Top 10 with Bottom 10 fails the strict test, and so does Left 150
    // with Right 140.
    return FirstReason({
        FieldReason(box.Top, _("Top Left Latitude"), Latitude),
        FieldReason(box.Left, _("Top Left Longitude"), Longitude),
        FieldReason(box.Bottom, _("Bottom Right Latitude"), Latitude),
        FieldReason(box.Right, _("Bottom Right Longitude"), Longitude),
        FieldReason(box.LatStep, _("Latitude step size"), AboveZero),
        FieldReason(box.LonStep, _("Longitude step size"), AboveZero),
        box.Top.Value > box.Bottom.Value ? wxString() : _("Top Left Latitude must be above Bottom Right Latitude"),
        box.Right.Value > box.Left.Value ? wxString() : _("Bottom Right Longitude must be above Top Left Longitude"),
    });
}

wxString PositionReason(const wxString& site, const FieldReading& lat, const FieldReading& lon)
{
    using namespace FieldRules;
    return FirstReason({
        FieldReason(lat, site + _("Latitude"), Latitude),
        FieldReason(lon, site + _("Longitude"), Longitude),
    });
}

wxString SiteReason(const wxString& site, const Site& position)
{
    using namespace FieldRules;
    return FirstReason({
        PositionReason(site, position.Lat, position.Lon),
        FieldReason(position.Alt, site + _("Altitude"), AnyNumber),
    });
}

wxString TransmitSiteLabel()
{
    return _("Transmit Site ");
}

wxString ReceiveSiteLabel()
{
    return _("Receive Site ");
}

wxString PFDParametersReason(const PFDParameters& parameters)
{
    using namespace FieldRules;
    // With UseExtract set, the Freq entry is an empty string, so an empty or bad frequency field
    // does not block a run that uses each assignment's own frequency.
    return FirstReason({
        FieldReason(parameters.Ant, _("Antenna height"), NotNegative),
        FieldReason(parameters.Percent, _("Percent Time"), PercentTime),
        parameters.UseExtract ? wxString() : FieldReason(parameters.Freq, _("Frequency"), LossFrequency),
        FieldReason(parameters.Extra, _("Extra Loss"), AnyNumber),
    });
}

wxString ExtractionReason(const ExtractionPage& page)
{
    using namespace FieldRules;
    // The register folder is checked before any filter, so a page with no folder reports that even
    // if its filters are also incomplete.
    if (page.DBtype == 0 && page.BREVAN_PATH.empty())
        return _("Old-Style CD register folder is not set (Data Sources)");
    if (page.DBtype == 1 && page.RRL_PATH.empty())
        return _("SPECTRA register folder is not set (Data Sources)");
    // Reached only when DBtype is neither 0 nor 1, since those two values either returned above or
    // have their folder set.
    if (page.DBtype != 0 && page.DBtype != 1)
        return _("Unknown register type (Data Sources)");
    // Every filter unticked would search the whole register, so at least one is required before
    // the ticked ones are checked.
    if (!page.Freqsearch && !page.Locsearch && !page.Sitesearch && !page.Clientsearch && !page.Statesearch &&
        !page.Areasearch && !page.Servicesearch)
        return _("No filter is ticked");
    // Each ticked filter in page order.
    return FirstReason({
        page.Freqsearch ? FirstReason({FieldReason(page.Lofreq, _("Low Freq"), NotNegative),
                                       FieldReason(page.Hifreq, _("High Freq"), AboveZero),
                                       page.Lofreq.Value <= page.Hifreq.Value
                                           ? wxString()
                                           : _("High Freq must not be below Low Freq")})
                        : wxString(),
        page.Locsearch ? FirstReason({FieldReason(page.Lat, _("Latitude"), Latitude),
                                      FieldReason(page.Lon, _("Longitude"), Longitude),
                                      FieldReason(page.Range, _("Range"), AboveZero)})
                       : wxString(),
        page.Sitesearch && IsBlank(page.Site) ? _("Site Name is empty") : wxString(),
        page.Clientsearch && IsBlank(page.Client) ? _("Licensee is empty") : wxString(),
        page.Statesearch && std::none_of(page.StatesList.begin(), page.StatesList.end(), [](bool flag) { return flag; })
            ? _("No Site State is ticked")
            : wxString(),
        page.Areasearch && page.AreaId == 0 ? _("No access area is selected") : wxString(),
        page.Servicesearch && page.ServiceTypeId == 0 ? _("No service is selected") : wxString(),
    });
}

wxString PathProfileReason(const PathProfilePage& page)
{
    using namespace FieldRules;
    // The same-point test comes last and uses the raw values, so a bad coordinate is reported by
    // its own field first. Ends at 0,0 and 0,0 pass every field rule and fail only here.
    return FirstReason({
        ModelReason(page.Model),
        SiteReason(TransmitSiteLabel(), page.Tx),
        FieldReason(page.TxAnt, _("Transmit Site Antenna Height"), NotNegative),
        SiteReason(ReceiveSiteLabel(), page.Rx),
        FieldReason(page.RxAnt, _("Receive Site Antenna Height"), NotNegative),
        page.Calcloss ? FieldReason(page.PFreq, _("Frequency"), LossFrequency) : wxString(),
        PathEndsApart(page.Tx.Lat.Value, page.Tx.Lon.Value, page.Rx.Lat.Value, page.Rx.Lon.Value)
            ? wxString()
            : _("Transmit and receive sites are the same point"),
    });
}

// The box is checked whatever the quantity; only the model check depends on DataSource.
wxString DataMapGridReason(const DataMapGridPage& page)
{
    // Only the altitude needs the elevation model.
    return FieldRules::FirstReason({
        page.DataSource == 0 ? ModelReason(page.Model) : wxString(),
        GridBoxReason(page.Box),
    });
}

wxString PFDSingleSiteReason(const PFDSingleSitePage& page)
{
    return FieldRules::FirstReason({
        ModelReason(page.Model),
        SiteReason(wxString(), page.Rx),
        PFDParametersReason(page.Parameters),
    });
}

wxString PFDMapGridReason(const PFDMapGridPage& page)
{
    return FieldRules::FirstReason({
        ModelReason(page.Model),
        GridBoxReason(page.Box),
        PFDParametersReason(page.Parameters),
    });
}

bool PathEndsApart(double lat1, double lon1, double lat2, double lon2)
{
    double azimuth12 = 0;
    double azimuth21 = 0;
    double distKm = 0;
    // Both azimuths are ignored and only the distance is compared. Ends 0.5 m apart give 0.0005
    // km, which is below 0.001, so the result is false.
    VincentyInverse(lat1, lon1, lat2, lon2, azimuth12, azimuth21, distKm);
    // Coincident ends give exactly 0; a length that is not a number counts as none too.
    return distKm >= ShortestPathKm;
}

} // namespace PageRules
