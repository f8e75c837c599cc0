// EXECUTE: when it is enabled on each notebook page, and what pressing it runs there.
#include "mainframe/MainFrame.h"

#include "base/ComLog.h"
#include "base/OutOfMemoryText.h"
#include "base/Platform.h"
#include "mainframe/PageRules.h"
#include "widgets/NumberFieldValidator.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/notebook.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <functional>
#include <new>

namespace {

using FieldRules::FieldReading;
using ReadFieldOf = std::function<FieldReading(const double&)>;

PageRules::GridBox GridBoxOf(const ReadFieldOf& read, const double& top, const double& left, const double& bottom,
                             const double& right, const double& latStep, const double& lonStep)
{
    return {read(top), read(left), read(bottom), read(right), read(latStep), read(lonStep)};
}

PageRules::Site SiteOf(const ReadFieldOf& read, const double& lat, const double& lon, const double& alt)
{
    return {read(lat), read(lon), read(alt)};
}

PageRules::PFDParameters PFDParametersOf(const ReadFieldOf& read, const double& ant, const double& percent,
                                         bool useExtract, const double& freq, const double& extra)
{
    return {read(ant), read(percent), useExtract, read(freq), read(extra)};
}

// The name of the run EXECUTE starts on page, in the report of memory that ran out in it.
const char* RunNameOf(int page)
{
    switch (page) {
    case MainFrame::ExtractionPageIndex:
        return "search";
    case MainFrame::PathProfilePageIndex:
        return "path profile";
    case MainFrame::DataMapGridPageIndex:
        return "data grid";
    case MainFrame::PFDSingleSitePageIndex:
        return "single site PFD calculation";
    case MainFrame::PFDMapGridPageIndex:
        return "grid PFD calculation";
    default:
        return "conversion";
    }
}

} // namespace

wxString MainFrame::ExecuteReason(int page)
{
    if (page == ConversionPageIndex)
        return wxString();
    if (page < ExtractionPageIndex || page > PFDMapGridPageIndex)
        return _("Nothing to run on this page");
    TransferDataFromWindow();
    const ReadFieldOf read = [this](const double& value) { return ReadField(value); };
    switch (page) {
    case ExtractionPageIndex: {
        PageRules::ExtractionPage inputs;
        inputs.DBtype = DBtype;
        inputs.BREVAN_PATH = BREVAN_PATH;
        inputs.RRL_PATH = RRL_PATH;
        inputs.Freqsearch = Freqsearch;
        inputs.Lofreq = read(Lofreq);
        inputs.Hifreq = read(Hifreq);
        inputs.Locsearch = Locsearch;
        inputs.Lat = read(Lat);
        inputs.Lon = read(Lon);
        inputs.Range = read(Range);
        inputs.Sitesearch = Sitesearch;
        inputs.Site = Site;
        inputs.Clientsearch = Clientsearch;
        inputs.Client = Client;
        inputs.Statesearch = Statesearch;
        inputs.StatesList = StatesList;
        inputs.Areasearch = Areasearch;
        inputs.AreaId = AreaId;
        inputs.Servicesearch = Servicesearch;
        inputs.ServiceTypeId = ServiceTypeId;
        return PageRules::ExtractionReason(inputs);
    }
    case PathProfilePageIndex:
        return PageRules::PathProfileReason({SelectedModel(), SiteOf(read, P1Lat, P1Lon, P1Alt), read(P1Ant),
                                             SiteOf(read, P2Lat, P2Lon, P2Alt), read(P2Ant), Calcloss, read(PFreq)});
    case DataMapGridPageIndex:
        return PageRules::DataMapGridReason(
            {SelectedModel(), DataSource,
             GridBoxOf(read, DataTopLat, DataLeftLon, DataBotLat, DataRightLon, DataLatStep, DataLonStep)});
    case PFDSingleSitePageIndex:
        return PageRules::PFDSingleSiteReason({SelectedModel(), SiteOf(read, SLat, SLon, SAlt),
                                               PFDParametersOf(read, Ant, Percent, UseExtract, Freq, Extra)});
    default:
        return PageRules::PFDMapGridReason(
            {SelectedModel(), GridBoxOf(read, TopLat, LeftLon, BotLat, RightLon, LatStep, LonStep),
             PFDParametersOf(read, GridAnt, GridPercent, GridUseExtract, GridFreq, GridExtra)});
    }
}

FieldRules::FieldReading MainFrame::ReadField(const double& value) const
{
    FieldReading reading;
    const auto found = NumberFields.find(&value);
    if (found != NumberFields.end()) {
        if (auto* validator = dynamic_cast<NumberFieldValidator*>(found->second->GetValidator())) {
            // Refused, the text leaves value with the last number read, out of sight.
            reading.State = validator->Read().Text;
            reading.Precision = validator->GetPrecision();
        }
    }
    reading.Value = value;
    return reading;
}

bool MainFrame::IsExtractionValid()
{
    return ExecuteReason(ExtractionPageIndex).empty();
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
    bool jobEnded = false;
    const int page = Notebook->GetSelection();
    RunOutput.clear();
    RunOutputKept.clear();
    try {
        jobEnded = RunPage(page);
    } catch (const std::bad_alloc&) {
        // The job's data and any file it was writing went on the way out; what it had
        // begun for a worker that never started goes too, the elevation model with it, as
        // at every other end of a run.
        jobEnded = GetWorkerMode() == WorkerMode::None;
        if (jobEnded) {
            CloseProgress();
            EndBusyCursor();
            ReleaseModel();
        }
        ReportOutOfMemory(page, RunOutput, RunOutputKept);
    }
    RunOutput.clear();
    RunOutputKept.clear();
    // The job's data are freed by now: the memory they held goes back to the system, not
    // to the idle program.
    if (jobEnded)
        Platform::ReturnFreedMemory();
}

void MainFrame::ReportOutOfMemory(int page, const wxString& path, const wxString& keptLine)
{
    SetStatus(wxString());
    ComLog().LogError(OutOfMemoryText(RunNameOf(page), path, keptLine));
}

bool MainFrame::RunPage(int page)
{
    switch (page) {
    case ExtractionPageIndex:
        DoExtract();
        return false;
    case PathProfilePageIndex:
        DoPath();
        return false;
    case DataMapGridPageIndex:
        DoDataGrid();
        return true;
    case PFDSingleSitePageIndex:
        DoPFDSingleSite();
        return true;
    case PFDMapGridPageIndex:
        // The run, and the preferences it saves, take the settings this page shows.
        TakeGridPfdParameters();
        TransferDataToWindow();
        SyncRadioControls();
        DoPFDGrid();
        // A worker that started gives the memory back when it ends.
        return GetWorkerMode() == WorkerMode::None;
    case ConversionPageIndex:
        DoConversion();
        // Also after a cancelled conversion: the press is always answered.
        wxBell();
        return true;
    default:
        return false;
    }
}
