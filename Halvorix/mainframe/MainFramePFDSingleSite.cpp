// The single-site PFD run: the PFD that the transmitters of an extraction file produce at
// the receive site of the PFD Single Site page, computed on the main thread under the busy
// cursor, with a progress dialog once it takes a while, and written as a single-site PFD
// file.
#include "mainframe/MainFrame.h"

#include "assignments/AssignList.h"
#include "base/ComLog.h"
#include "base/Maths.h"
#include "base/NumberText.h"
#include "base/OutOfMemoryText.h"
#include "base/PartFile.h"
#include "base/RunWarnings.h"
#include "base/vowxFileCommon.h"
#include "mainframe/DemMessages.h"
#include "mainframe/HeldMessages.h"
#include "pfd/PFDCalcs.h"
#include "pfd/SitePFDFile.h"
#include "propagation/PathProfile.h"
#include "widgets/BusyCursor.h"
#include "widgets/DelayedProgress.h"

#include <wx/log.h>
#include <wx/utils.h>

#include <new>
#include <set>
#include <vector>

namespace {

const char* const PfdOutputTitle = "PFD Output File Name...";
// The title of the progress dialog of a long run.
const char* const ProgressTitle = "PFD Single Site";
// The run's name in what it says.
const char* const SiteRunName = "Single site PFD calculation";
// The first line of the error when the elevation model cannot be used.
const char* const PFDSingleSiteRefusal = "DEM Error - PFD Single Site.";

// The texts of the messages, each once, in the order first raised, joined by line feeds;
// status lines and verbose information left out.
wxString DistinctTexts(const std::vector<HeldMessages::Message>& messages)
{
    std::set<wxString> seen;
    std::vector<HeldMessages::Message> distinct;
    for (const HeldMessages::Message& message : messages) {
        if (seen.insert(wxString(message.Text).Trim()).second)
            distinct.push_back(message);
    }
    return HeldMessages::Text(distinct, wxLOG_Message);
}

} // namespace

void MainFrame::DoPFDSingleSite()
{
    if (!IsDEMConfigured())
        return;
    // The model does not depend on the files: a run it refuses asks for none. It stays
    // loaded while they are chosen and goes however the run ends.
    struct ModelRelease {
        MainFrame& frame;
        ~ModelRelease() { frame.ReleaseModel(); }
    } release{*this};
    if (!LoadModelForRun(DemLoadLog::None, PFDSingleSiteRefusal))
        return;
    wxString input;
    wxString extension;
    if (voFileCommon::ChooseInFile(this, LAST_PATH, input, extension, ExtractionOpenFilter, ExtractionOpenTitle) !=
        wxID_OK)
        return;
    ComLog().LogMessage("PFD Single Site (" + SName + "), Input file: " + input);

    AssignList list;
    // However the run ends, its records are freed on a thread of their own: a register-wide
    // extraction's, in the order of their sites, took a second to free here.
    struct RowsRelease {
        AssignList& rows;
        ~RowsRelease() { rows.ReleaseRows(); }
    } rowsRelease{list};
    bool loaded = false;
    {
        wxBusyCursor busy(BusyCursor::Get());
        loaded = ReadRunExtraction(ProgressTitle, SiteRunName, input, list);
    }
    if (!loaded)
        return;
    // Each warning once per run: the same antenna warning for thousands of transmitters
    // buried the report under identical lines.
    RunWarnings warnings;
    PathProfile& profile = GetPathProfile();
    PFDCalcs calcs;
    calcs.Warnings = &warnings;
    calcs.Ant = Ant;
    calcs.Percent = Percent;
    calcs.Extra = Extra;
    // 0 makes each assignment use its own frequency.
    calcs.Freq = UseExtract ? 0.0 : Freq;
    calcs.ProfileDem = profile.GetDemKind();
    calcs.Profile = &profile;
    // The receivers go and the rest is put in the order of the result rows, on a thread of
    // its own while the window shows how far it is: a second for a register-wide
    // extraction. What the report counts of them is counted first, while the records lie
    // in the order they were read, one after the other in memory: in the order of their
    // sites each count took half a second more.
    int withoutPosition = 0;
    int unreadable = 0;
    wxString unreadableNote;
    wxString lossRangeNote;
    {
        wxBusyCursor busy(BusyCursor::Get());
        DelayedProgress ordering(this, ProgressTitle);
        const wxString message = "Sorting the transmitters by location:\n" + input;
        const auto share = ordering.ShareReport(message);
        ordering.Run(
            [&]() {
                list.RemoveReceivers();
                withoutPosition = PFDCalcs::CountWithoutPosition(list);
                unreadable = PFDCalcs::CountPositionUnreadable(list);
                unreadableNote = PFDCalcs::PositionUnreadableNote(list);
                lossRangeNote = calcs.LossRangeNote(list);
                list.SortByLocation({}, share);
            },
            message);
    }
    if (list.empty()) {
        ComLog().LogError("Extraction file contains no transmitters:\n " + input);
        return;
    }

    const wxString siteName = SitePFDFile::SiteName(SName);
    wxString output = SitePFDFile::ProposedName(siteName, static_cast<DemKind>(DEMtype), input);
    if (voFileCommon::ChooseOutFile(this, LAST_PATH, output, extension, PfdFileFilter, PfdOutputTitle) != wxID_OK)
        return;
    RunOutputKept = PartFile::KeptLine(output);
    RunOutput = output;

    SetStatus("Calculating...");
    SavePreferences();
    bool written = false;
    wxString report;
    bool warns = false;
    {
        wxBusyCursor busy(BusyCursor::Get());
        const bool ready = DEMtype != static_cast<int>(DemKind::SRTM) || [&] {
            // The tiles of the receive site and of every transmitter.
            const MapExtent box = list.WidenBox({SLon, SLon, SLat, SLat});
            return ConfirmMissingTiles(box.latMin, box.latMax, box.lonMin, box.lonMax) == wxID_OK;
        }();
        if (ready) {
            const PfdResultType type = Type == 1 ? PfdResultType::PowerSum : PfdResultType::Largest;
            double combined = NoPFD;
            std::vector<HeldMessages::Message> raised;
            {
                // Hundreds of thousands of transmitters take minutes, and their file seconds:
                // say how far the run is in each.
                DelayedProgress progress(this, ProgressTitle);
                progress.RunHere([&]() {
                    {
                        // What the transmitters raise joins the run's report as its warnings.
                        HeldMessages held;
                        const wxString message = CFormat(
                            "Calculating the PFD of %i transmitters at the receive site.", static_cast<int>(list.size()));
                        combined = calcs.CalcListPFD(list, type, SAlt, SLat, SLon, [&](size_t done, size_t total) {
                            progress.Update(done, total, message);
                            return true;
                        });
                        raised = held.Stop();
                    }
                    const wxString writing = "Writing the PFD file:\n" + output + "\n";
                    written = OutputSitePFDFile(
                        SLat, SLon, SAlt, siteName, combined, list, input, output, [&](uint64_t done, uint64_t total) {
                            progress.Update(done, total,
                                            writing + FormatThousands(static_cast<double>(done)) + " of " +
                                                FormatThousands(static_cast<double>(total)) + " transmitters");
                        });
                });
            }
            if (!written) {
                SetStatus(wxString());
                return;
            }
            // Memory that runs out from here on finds the run's file in place.
            RunOutputKept = WrittenFileLine;
            report = CFormat("Calculated PFD at single site for %i Assignments.\n", static_cast<int>(list.size())) +
                     PFDCalcs::NoPositionNote(withoutPosition);
            // Taken at the site itself, assignments without a position can swamp the
            // aggregate of those around it.
            if (type == PfdResultType::PowerSum && withoutPosition > 0) {
                const int withPosition = static_cast<int>(list.size()) - withoutPosition - unreadable;
                report += PFDCalcs::PositionedAggregateNote(withPosition, withoutPosition,
                                                            PFDCalcs::PositionedPFD(list, type), combined);
            }
            report += unreadableNote + lossRangeNote;
            if (!(combined > NoPFD))
                report += calcs.NoPFDNote(list, "at the receive site");
            const wxString warned = DistinctTexts(raised);
            if (!warned.empty())
                report += "\n" + warned;
            // A run without any PFD warns also when nothing was raised, as does one that
            // names transmitters it gave none for their position. The run did its work:
            // what the transmitters raised are warnings, not errors.
            warns = !(combined > NoPFD) || !warned.empty() || unreadable > 0;
        }
    }
    if (!written) {
        SetStatus(wxString());
        return;
    }
    SetStatus("Done.");
    if (warns)
        wxLogWarning("%s", report);
    else
        wxLogMessage("%s", report);
}

bool MainFrame::OutputSitePFDFile(double rxLat, double rxLon, double rxAlt, const wxString& siteName,
                                  double combined, const AssignList& list, const wxString& inputPath,
                                  const wxString& outputPath, const ProgressReport& progress)
{
    SitePFDFile file;
    file.Ant = Ant;
    file.Percent = Percent;
    file.Extra = Extra;
    file.FreqMHz = Freq;
    file.UseExtract = UseExtract;
    file.Type = Type == 1 ? PfdResultType::PowerSum : PfdResultType::Largest;
    file.Model = static_cast<DemKind>(DEMtype);
    return file.Write({rxLat, rxLon, rxAlt, siteName}, combined, list, inputPath, outputPath, progress);
}
