// The Conversion page's runs: an extraction file to a map file or a carrier file, a
// single-site PFD file to a carrier file. The lists are built by the conversion classes;
// here the files are chosen, the progress words shown and the outcome reported. A long read
// or write shows its progress, and its Cancel stops it: an earlier output file stays as it
// was, and the run says so, naming the file. So it does when memory runs out.
#include "mainframe/MainFrame.h"

#include "assignments/AssignList.h"
#include "base/AppIdentity.h"
#include "base/ComLog.h"
#include "base/PartFile.h"
#include "base/vowxFileCommon.h"
#include "carriers/CarrierList.h"
#include "conversions/CarrierConversion.h"
#include "conversions/ConversionNames.h"
#include "conversions/ExtractionMap.h"
#include "maps/MapList.h"
#include "widgets/BusyCursor.h"
#include "widgets/DelayedProgress.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <functional>
#include <new>

namespace {

// The name the output chooser proposes: GTK's chooser adds no default extension of its
// own, so the proposal carries it.
wxString WithExtension(const wxString& name, const char* extension)
{
    return name + "." + extension;
}

// The title of the progress dialog of a long conversion, and its name in what it says.
const char ConversionTitle[] = "Conversion";

// The progress dialog of a conversion's stage: a large file takes seconds to read or
// write, and the user may stop it.
class ConversionProgress : public DelayedProgress {
public:
    explicit ConversionProgress(wxWindow* parent)
        : DelayedProgress(parent, ConversionTitle, DefaultDelayMs, Cancel::Offered)
    {
    }
};

// The report of a conversion stopped while it wrote its output: what it had written is gone
// and the output is as it was before, which keptLine (taken before the write) tells.
wxString WritingCancelledText(const wxString& output, const wxString& keptLine)
{
    return "Conversion cancelled while writing:\n" + output + keptLine;
}

// A conversion's name in the report of memory that ran out in it.

// True when the input was read; otherwise clears the status and reports why.
bool ReportRead(MainFrame& frame, CarrierConversion::ReadStatus status, const wxString& input, bool fromExtraction)
{
    switch (status) {
    case CarrierConversion::ReadStatus::Read:
        return true;
    case CarrierConversion::ReadStatus::OpenFailed:
        frame.SetStatus(wxString());
        ComLog().LogError("Error - Failed to open file: " + input);
        return false;
    case CarrierConversion::ReadStatus::ReadFailed:
        frame.SetStatus(wxString());
        ComLog().LogError("Error Reading from File: " + input);
        return false;
    case CarrierConversion::ReadStatus::NotOfItsKind:
        frame.SetStatus(wxString());
        ComLog().LogError(fromExtraction ? NotExtractionFileText(input) : CarrierConversion::NotPfdFileText(input));
        return false;
    case CarrierConversion::ReadStatus::Cancelled:
        frame.ReportCancelled(ReadingCancelledText(ConversionTitle, input));
        return false;
    case CarrierConversion::ReadStatus::OutOfMemory:
        frame.ReportOutOfMemory(MainFrame::ConversionPageIndex, input, "\nNo file was written.");
        return false;
    }
    return false;
}

// The tail of both conversions' saves: asks for the output file, proposing output, with
// filter and title; then logs logText and the path, and has write save there under the
// busy cursor, with the line that tells what a write that stops leaves there
// (PartFile::KeptLine, taken before it). The status ends "Done." after a write or a
// cancel, and is cleared after a failed write (the writer has said why). Memory that runs
// out in write is reported here, naming the file, which the writer left as it was.
void SaveChosenFile(MainFrame& frame, wxString output, const wxString& filter, const wxString& title,
                    const wxString& logText,
                    const std::function<bool(const wxString& output, const wxString& keptLine)>& write)
{
    wxString extension;
    if (voFileCommon::ChooseOutFile(&frame, frame.LAST_PATH, output, extension, filter, title) != wxID_OK ||
        output.empty()) {
        frame.SetStatus("Done.");
        return;
    }
    ComLog().LogMessage(logText + output);
    wxBusyCursor busy(BusyCursor::Get());
    frame.SetStatus("Saving...");
    // Before the write: what a write that stops leaves is what stands there now.
    const wxString kept = PartFile::KeptLine(output);
    bool written = false;
    try {
        // The writer has reported a failure itself.
        written = write(output, kept);
    } catch (const std::bad_alloc&) {
        // The writer's memory is freed by now, and its file discarded on the way out.
        frame.ReportOutOfMemory(MainFrame::ConversionPageIndex, output, kept);
        return;
    }
    frame.SetStatus(written ? "Done." : "");
}

// Reads input, an extraction file or else a single-site PFD file, and saves its carriers
// as a carrier file titled and commented after the input; a failed read or an input
// without carriers is reported instead.
void ConvertToCarrierFile(MainFrame& frame, const wxString& input, bool fromExtraction)
{
    CCarrierList list;
    wxBusyCursor busy(BusyCursor::Get());
    CarrierConversion::ReadStatus status = CarrierConversion::ReadStatus::Read;
    ConversionProgress reading(&frame);
    const auto cancelled = [&reading]() { return reading.Cancelled(); };
    const wxString message = "Reading the input file:\n" + input;
    reading.Run(
        [&]() {
            status = fromExtraction
                         ? CarrierConversion::ReadExtraction(input, list, cancelled, reading.ReadReport(message))
                         : CarrierConversion::ReadPfd(input, list, cancelled, reading.ReadReport(message));
        },
        message);
    // Also when Cancel came after the reader last asked: the user wants nothing written.
    if (reading.Cancelled())
        status = CarrierConversion::ReadStatus::Cancelled;
    if (!ReportRead(frame, status, input, fromExtraction))
        return;
    if (list.empty()) {
        frame.SetStatus(wxString());
        ComLog().LogError("No carrier data found in file: " + input);
        return;
    }
    const wxString baseName = ConversionBaseName(input, fromExtraction ? ".extraction" : ".pfd");
    list.Title = (fromExtraction ? "Extraction Carrier List - " : "PFD Carrier List - ") + baseName;
    frame.SetStatus("Saving...");
    frame.SaveCarrList(list, baseName,
                       wxString("Created from ") + AppIdentity::AppName +
                           (fromExtraction ? " extraction file: " : " single site PFD calculation file: ") +
                           wxFileName(input).GetFullName());
}

} // namespace

void MainFrame::ReportCancelled(const wxString& text)
{
    SetStatus(wxString());
    ComLog().LogMessage(text);
    wxLogMessage("%s", text);
}

void MainFrame::DoConversion()
{
    switch (ConversionType) {
    case 0:
        DoMaplist(true);
        break;
    case 1:
        DoMaplist(false);
        break;
    case 2:
        DoExtractCarrList();
        break;
    case 3:
        DoPFDCarrList();
        break;
    default:
        break;
    }
}

void MainFrame::DoMaplist(bool withLabels)
{
    wxString input;
    wxString extension;
    if (voFileCommon::ChooseInFile(this, LAST_PATH, input, extension, ExtractionOpenFilter, ExtractionOpenTitle) !=
        wxID_OK)
        return;
    SetStatus("Loading...");
    ComLog().LogMessage("Read GIS data from Extraction file: " + input);
    wxBusyCursor busy(BusyCursor::Get());
    CompactMap map;
    ExtractionMap::ReadEnd end = ExtractionMap::ReadEnd::NotRead;
    // A large extraction takes seconds: the window keeps painting and shows progress, the
    // bar running once for each of the two stages.
    ConversionProgress reading(this);
    const auto cancelled = [&reading]() { return reading.Cancelled(); };
    const wxString readingStage = "Reading the extraction file (stage 1 of 2):\n" + input;
    const wxString buildingStage = "Making the map of the extraction file (stage 2 of 2):\n" + input;
    reading.Run(
        [&]() {
            end = ExtractionMap::Read(input, withLabels, map, cancelled, reading.ReadReport(readingStage),
                                      reading.ShareReport(buildingStage));
        },
        readingStage);
    if (reading.Cancelled()) {
        ReportCancelled(ReadingCancelledText(ConversionTitle, input));
        return;
    }
    if (end == ExtractionMap::ReadEnd::OutOfMemory) {
        ReportOutOfMemory(MainFrame::ConversionPageIndex, input, "\nNo file was written.");
        return;
    }
    // Otherwise it has said why it failed.
    if (end != ExtractionMap::ReadEnd::Read) {
        SetStatus(wxString());
        return;
    }
    if (map.empty()) {
        SetStatus(wxString());
        ComLog().LogError("No map data found in extraction file: " + input);
        return;
    }
    SetStatus("Saving...");
    const wxString proposed = voFileCommon::MakeFileNameSafe("SiteList-" + ConversionBaseName(input, ".extraction"));
    SaveSiteList(map, proposed);
}

void MainFrame::SaveSiteList(const CompactMap& map, const wxString& proposedName)
{
    if (map.empty())
        return;
    SaveChosenFile(*this, WithExtension(proposedName, MapListExt), MapListSaveFilter, MapListSaveTitle,
                   "Site list to GIS map data: ",
                   [&](const wxString& output, const wxString& kept) {
                       bool saved = false;
                       ConversionProgress progress(this);
                       // GeoJSON's writer works out the whole document before it writes any.
                       const wxString planning = "Planning the map file:\n" + output;
                       const wxString writing = "Writing the map file:\n" + output;
                       progress.RunHere([&]() {
                           saved = map.SaveData(output, ExtractionMap::FileHeader(),
                                                [&](MapWriteStage stage, size_t done, size_t total) {
                                                    return progress.Update(
                                                        done, total,
                                                        stage == MapWriteStage::Planning ? planning : writing);
                                                });
                       });
                       if (!saved && progress.Cancelled())
                           ReportCancelled(WritingCancelledText(output, kept));
                       return saved;
                   });
}

void MainFrame::DoExtractCarrList()
{
    wxString input;
    wxString extension;
    if (voFileCommon::ChooseInFile(this, LAST_PATH, input, extension, ExtractionOpenFilter, ExtractionOpenTitle) !=
        wxID_OK)
        return;
    SetStatus("Loading...");
    ComLog().LogMessage("Read Carrier data from Extraction file: " + input);
    ConvertToCarrierFile(*this, input, true);
}

void MainFrame::DoPFDCarrList()
{
    wxString input;
    wxString extension;
    if (voFileCommon::ChooseInFile(this, LAST_PATH, input, extension, PfdFileFilter, "PFD Input File Name...") !=
        wxID_OK)
        return;
    ComLog().LogMessage("Read Carrier data from single PFD file: " + input);
    SetStatus("Loading...");
    ConvertToCarrierFile(*this, input, false);
}

void MainFrame::SaveCarrList(CCarrierList& list, const wxString& proposedName, const wxString& comment)
{
    if (list.empty())
        return;
    SaveChosenFile(*this, WithExtension(proposedName, CarriersExt), CarriersSaveFilter, CarriersSaveTitle,
                   "Save to Carrier file: ", [&](const wxString& output, const wxString& kept) {
                       bool saved = false;
                       ConversionProgress progress(this);
                       const wxString writing = "Writing the carrier file:\n" + output;
                       const ProgressReport written = progress.CountReport(writing, "carriers");
                       progress.Run(
                           [&]() {
                               saved = CarrierConversion::SaveCarrierFile(
                                   list, output, comment, AppIdentity::VersionLine,
                                   [&progress]() { return progress.Cancelled(); }, written);
                           },
                           writing);
                       if (!saved && progress.Cancelled())
                           ReportCancelled(WritingCancelledText(output, kept));
                       return saved;
                   });
}
