// EXECUTE: when it is enabled on each notebook page, and what pressing it runs there.
#include "mainframe/MainFrame.h"

#include "propagation/PathProfile.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/notebook.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <algorithm>

wxString MainFrame::ExecuteReason(int page)
{
    switch (page) {
    case ExtractionPageIndex:
        return ExtractionReason();
    case PathProfilePageIndex:
        return PathProfileReason();
    case DataMapGridPageIndex:
        return DataMapGridReason();
    case PFDSingleSitePageIndex:
        return PFDSingleSiteReason();
    case PFDMapGridPageIndex:
        return PFDMapGridReason();
    case ConversionPageIndex:
        return wxString();
    default:
        return _("Nothing to run on this page");
    }
}

wxString MainFrame::FieldReason(const double& value, const wxString& label, FieldRules::Rule rule)
{
    const auto found = NumberFields.find(&value);
    if (found != NumberFields.end()) {
        // Its transfer failed, so value still holds the last number read, out of sight.
        wxTextCtrl* field = found->second;
        if (!field->GetValidator()->TransferFromWindow())
            return field->GetValue().Strip(wxString::both).empty() ? FieldRules::EmptyReason(label)
                                                                   : FieldRules::UnreadableReason(label);
    }
    return rule(label, value);
}

wxString MainFrame::GridBoxReason(const double& top, const double& left, const double& bottom, const double& right,
                                  const double& latStep, const double& lonStep)
{
    using namespace FieldRules;
    return FirstReason({
        FieldReason(top, _("Top Left Latitude"), Latitude),
        FieldReason(left, _("Top Left Longitude"), Longitude),
        FieldReason(bottom, _("Bottom Right Latitude"), Latitude),
        FieldReason(right, _("Bottom Right Longitude"), Longitude),
        FieldReason(latStep, _("Latitude step size"), AboveZero),
        FieldReason(lonStep, _("Longitude step size"), AboveZero),
        top > bottom ? wxString() : _("Top Left Latitude must be above Bottom Right Latitude"),
        right > left ? wxString() : _("Bottom Right Longitude must be above Top Left Longitude"),
    });
}

wxString MainFrame::SiteReason(const wxString& site, const double& lat, const double& lon, const double& alt)
{
    using namespace FieldRules;
    return FirstReason({
        FieldReason(lat, site + _("Latitude"), Latitude),
        FieldReason(lon, site + _("Longitude"), Longitude),
        FieldReason(alt, site + _("Altitude"), AnyNumber),
    });
}

wxString MainFrame::PFDParametersReason(const double& ant, const double& percent, bool useExtract, const double& freq,
                                        const double& extra)
{
    using namespace FieldRules;
    return FirstReason({
        FieldReason(ant, _("Antenna height"), NotNegative),
        FieldReason(percent, _("Percent Time"), PercentTime),
        useExtract ? wxString() : FieldReason(freq, _("Frequency"), LossFrequency),
        FieldReason(extra, _("Extra Loss"), AnyNumber),
    });
}

wxString MainFrame::ExtractionReason()
{
    using namespace FieldRules;
    TransferDataFromWindow();
    if (DBtype == 0 && BREVAN_PATH.empty())
        return _("Old-Style CD register folder is not set (Data Sources)");
    if (DBtype == 1 && RRL_PATH.empty())
        return _("SPECTRA register folder is not set (Data Sources)");
    if (DBtype != 0 && DBtype != 1)
        return _("Unknown register type (Data Sources)");
    if (!Freqsearch && !Locsearch && !Sitesearch && !Clientsearch && !Statesearch && !Areasearch && !Servicesearch)
        return _("No filter is ticked");
    // Each ticked filter in page order; equal frequencies search one frequency.
    return FirstReason({
        Freqsearch ? FirstReason({FieldReason(Lofreq, _("Low Freq"), NotNegative),
                                  FieldReason(Hifreq, _("High Freq"), AboveZero),
                                  Lofreq <= Hifreq ? wxString() : _("High Freq must not be below Low Freq")})
                   : wxString(),
        Locsearch ? FirstReason({FieldReason(Lat, _("Latitude"), Latitude), FieldReason(Lon, _("Longitude"), Longitude),
                                 FieldReason(Range, _("Range"), AboveZero)})
                  : wxString(),
        Sitesearch && Site.empty() ? _("Site Name is empty") : wxString(),
        Clientsearch && Client.empty() ? _("Licensee is empty") : wxString(),
        Statesearch && std::none_of(StatesList.begin(), StatesList.end(), [](bool flag) { return flag; })
            ? _("No Site State is ticked")
            : wxString(),
        Areasearch && AreaId == 0 ? _("No access area is selected") : wxString(),
        Servicesearch && ServiceTypeId == 0 ? _("No service is selected") : wxString(),
    });
}

bool MainFrame::IsExtractionValid()
{
    return ExtractionReason().empty();
}

wxString MainFrame::PathProfileReason()
{
    using namespace FieldRules;
    TransferDataFromWindow();
    return FirstReason({
        ModelReason(),
        SiteReason(_("Transmit Site "), P1Lat, P1Lon, P1Alt),
        FieldReason(P1Ant, _("Transmit Site Antenna Height"), NotNegative),
        SiteReason(_("Receive Site "), P2Lat, P2Lon, P2Alt),
        FieldReason(P2Ant, _("Receive Site Antenna Height"), NotNegative),
        Calcloss ? FieldReason(PFreq, _("Frequency"), LossFrequency) : wxString(),
        PathEndsApart() ? wxString() : _("Transmit and receive sites are the same point"),
    });
}

wxString MainFrame::DataMapGridReason()
{
    TransferDataFromWindow();
    // Only the altitude needs the elevation model.
    return FieldRules::FirstReason({
        DataSource == 0 ? ModelReason() : wxString(),
        GridBoxReason(DataTopLat, DataLeftLon, DataBotLat, DataRightLon, DataLatStep, DataLonStep),
    });
}

wxString MainFrame::PFDSingleSiteReason()
{
    TransferDataFromWindow();
    return FieldRules::FirstReason({
        ModelReason(),
        SiteReason(wxString(), SLat, SLon, SAlt),
        PFDParametersReason(Ant, Percent, UseExtract, Freq, Extra),
    });
}

wxString MainFrame::PFDMapGridReason()
{
    using namespace FieldRules;
    TransferDataFromWindow();
    return FirstReason({
        ModelReason(),
        GridBoxReason(TopLat, LeftLon, BotLat, RightLon, LatStep, LonStep),
        PFDParametersReason(GridAnt, GridPercent, GridUseExtract, GridFreq, GridExtra),
    });
}

void MainFrame::OnUpdateExecute(wxUpdateUIEvent& event)
{
    const int page = Notebook->GetSelection();
    const wxString reason = ExecuteReason(page);
    ExecuteButton->Enable(reason.empty());
    // The Data Sources page has no run and nothing to mend: its status words stay its own.
    ShowExecuteReason(page == DataSourcesPageIndex ? wxString() : reason);
    event.Skip();
}

void MainFrame::ShowExecuteReason(const wxString& reason)
{
    // The running worker's progress words stay until it ends.
    if (ActiveWorker != WorkerMode::None || !GetStatusBar())
        return;
    const wxString shown = GetStatusBar()->GetStatusText(0);
    // Written when the reason changes, or into a field a handler has cleared; a report
    // written since (a run's "Done.") stays while the reason is the same.
    if (!reason.empty() && (reason != ShownExecuteReason || shown.empty()))
        SetStatus(reason);
    else if (reason.empty() && !ShownExecuteReason.empty() && shown == ShownExecuteReason)
        SetStatus(wxString());
    ShownExecuteReason = reason;
}

void MainFrame::OnExecute(wxCommandEvent&)
{
    SetStatus(wxString());
    TransferDataFromWindow();
    switch (Notebook->GetSelection()) {
    case DataSourcesPageIndex:
        break;
    case ExtractionPageIndex:
        DoExtract();
        break;
    case PathProfilePageIndex:
        DoPath();
        break;
    case DataMapGridPageIndex:
        DoDataGrid();
        break;
    case PFDSingleSitePageIndex:
        DoPFDSingleSite();
        break;
    case PFDMapGridPageIndex:
        // The run, and the preferences it saves, take the settings this page shows.
        TakeGridPfdParameters();
        TransferDataToWindow();
        SyncRadioControls();
        DoPFDGrid();
        break;
    case ConversionPageIndex:
        DoConversion();
        // Also after a cancelled conversion: the press is always answered.
        wxBell();
        break;
    default:
        break;
    }
}
