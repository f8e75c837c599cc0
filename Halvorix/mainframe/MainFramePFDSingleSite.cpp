// The single-site PFD run: the PFD that the transmitters of an extraction file produce at
// the receive site of the PFD Single Site page, computed on the main thread under the busy
// cursor, with a progress dialog once it takes a while, and written as a single-site PFD
// file.
#include "mainframe/MainFrame.h"

#include "assignments/AssignList.h"
#include "base/ComLog.h"
#include "base/NumberText.h"
#include "base/RunWarnings.h"
#include "base/vowxFileCommon.h"
#include "mainframe/DemMessages.h"
#include "pfd/PFDCalcs.h"
#include "pfd/SitePFDFile.h"
#include "propagation/PathProfile.h"
#include "widgets/BusyCursor.h"
#include "widgets/DelayedProgress.h"

#include <wx/log.h>
#include <wx/utils.h>

namespace {

const char* const PfdOutputTitle = "PFD Output File Name...";
// The title of the progress dialog of a long run.
const char* const ProgressTitle = "PFD Single Site";

} // namespace

void MainFrame::DoPFDSingleSite()
{
    if (!IsDEMConfigured())
        return;
    wxString input;
    wxString extension;
    if (voFileCommon::ChooseInFile(this, LAST_PATH, input, extension, ExtractionOpenFilter, ExtractionOpenTitle) !=
        wxID_OK)
        return;
    ComLog().LogMessage("PFD Single Site (" + SName + "), Input file: " + input);

    AssignList list;
    bool loaded = false;
    {
        // A register-wide extraction takes seconds to read: the window keeps painting.
        wxBusyCursor busy(BusyCursor::Get());
        DelayedProgress(this, ProgressTitle)
            .Run([&]() { loaded = list.LoadFromFile(input); }, "Reading the extraction file:\n" + input);
    }
    if (!loaded)
        return;
    list.RemoveReceivers();
    // The order of the result rows.
    list.sort(CompareByLocation);
    if (list.empty()) {
        ComLog().LogError("Extraction file contains no transmitters:\n " + input);
        return;
    }

    const wxString siteName = SitePFDFile::SiteName(SName);
    wxString output = SitePFDFile::ProposedName(siteName, static_cast<DemKind>(DEMtype), input);
    if (voFileCommon::ChooseOutFile(this, LAST_PATH, output, extension, PfdFileFilter, PfdOutputTitle) != wxID_OK)
        return;

    SetStatus("Calculating...");
    SavePreferences();
    bool written = false;
    {
        wxBusyCursor busy(BusyCursor::Get());
        bool ready = false;
        wxString why;
        if (!IsDEMConfigured()) {
            ComLog().LogError("DEM Error - PFD Single Site.");
        } else if (!LoadElevationModel(DemLoadLog::None, why)) {
            ComLog().LogError("Path Profile Error.\n" + why);
        } else {
            // The tiles of the receive site and of every transmitter.
            const MapExtent box = list.WidenBox({SLon, SLon, SLat, SLat});
            ready = DEMtype != static_cast<int>(DemKind::SRTM) ||
                    ConfirmMissingTiles(box.latMin, box.latMax, box.lonMin, box.lonMax) == wxID_OK;
        }
        PathProfile& profile = GetPathProfile();
        if (ready) {
            // Each warning once per run: the same antenna warning for thousands of
            // transmitters buried the report under identical lines.
            RunWarnings warnings;
            PFDCalcs calcs;
            calcs.Warnings = &warnings;
            calcs.Ant = Ant;
            calcs.Percent = Percent;
            calcs.Extra = Extra;
            // 0 makes each assignment use its own frequency.
            calcs.Freq = UseExtract ? 0.0 : Freq;
            calcs.ProfileDem = profile.GetDemKind();
            calcs.Profile = &profile;
            const PfdResultType type = Type == 1 ? PfdResultType::PowerSum : PfdResultType::Largest;
            // Hundreds of thousands of transmitters take minutes: say how far the run is.
            DelayedProgress progress(this, ProgressTitle);
            const wxString message =
                CFormat("Calculating the PFD of %i transmitters at the receive site.", static_cast<int>(list.size()));
            const double combined = calcs.CalcListPFD(
                list, type, SAlt, SLat, SLon, [&](size_t done, size_t total) { progress.Update(done, total, message); });
            written = OutputSitePFDFile(SLat, SLon, SAlt, siteName, combined, list, input, output);
        }
        profile.ClearDEM();
    }
    if (!written) {
        SetStatus(wxString());
        return;
    }
    SetStatus("Done.");
    wxLogMessage("%s", CFormat("Calculated PFD at single site for %i Assignments.\n", static_cast<int>(list.size())) +
                           PFDCalcs::NoPositionNote(PFDCalcs::CountWithoutPosition(list)));
}

bool MainFrame::OutputSitePFDFile(double rxLat, double rxLon, double rxAlt, const wxString& siteName,
                                  double combined, const AssignList& list, const wxString& inputPath,
                                  const wxString& outputPath)
{
    SitePFDFile file;
    file.Ant = Ant;
    file.Percent = Percent;
    file.Extra = Extra;
    file.FreqMHz = Freq;
    file.UseExtract = UseExtract;
    file.Type = Type == 1 ? PfdResultType::PowerSum : PfdResultType::Largest;
    file.Model = static_cast<DemKind>(DEMtype);
    return file.Write({rxLat, rxLon, rxAlt, siteName}, combined, list, inputPath, outputPath);
}
