// The Conversion page's runs: an extraction file to a map file or a carrier file, a
// single-site PFD file to a carrier file. The lists are built by the conversion classes;
// here the files are chosen, the progress words shown and the outcome reported.
#include "mainframe/MainFrame.h"

#include "assignments/AssignList.h"
#include "base/AppIdentity.h"
#include "base/ComLog.h"
#include "base/vowxFileCommon.h"
#include "carriers/CarrierList.h"
#include "conversions/CarrierConversion.h"
#include "conversions/ConversionNames.h"
#include "conversions/ExtractionMap.h"
#include "maps/MapList.h"
#include "widgets/BusyCursor.h"
#include "widgets/DelayedProgress.h"

#include <wx/filename.h>
#include <wx/utils.h>

namespace {

// The name the output chooser proposes: GTK's chooser adds no default extension of its
// own, so the proposal carries it.
wxString WithExtension(const wxString& name, const char* extension)
{
    return name + "." + extension;
}

// The title of the progress dialog of a long conversion.
const char ConversionTitle[] = "Conversion";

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
    }
    return false;
}

} // namespace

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
    bool loaded = false;
    // A large extraction takes seconds: the window keeps painting and shows progress.
    DelayedProgress(this, ConversionTitle).Run(
        [&]() {
            AssignList list;
            // It has said why it failed.
            loaded = list.LoadFromFile(input, true);
            if (loaded)
                map = ExtractionMap::Build(list, withLabels);
        },
        "Reading the extraction file and making its map:\n" + input);
    if (!loaded)
        return;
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
    SaveChosenFile(WithExtension(proposedName, MapListExt), MapListSaveFilter, MapListSaveTitle,
                   "Site list to GIS map data: ",
                   [&](const wxString& output) {
                       DelayedProgress progress(this, ConversionTitle);
                       const wxString message = "Writing the map file:\n" + output;
                       return map.SaveData(output, ExtractionMap::FileHeader(), [&](size_t done, size_t total) {
                           progress.Update(done, total, message);
                       });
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
    ConvertToCarrierFile(input, true);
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
    ConvertToCarrierFile(input, false);
}

void MainFrame::ConvertToCarrierFile(const wxString& input, bool fromExtraction)
{
    CCarrierList list;
    wxBusyCursor busy(BusyCursor::Get());
    CarrierConversion::ReadStatus status = CarrierConversion::ReadStatus::Read;
    DelayedProgress(this, ConversionTitle).Run(
        [&]() {
            status = fromExtraction ? CarrierConversion::ReadExtraction(input, list)
                                    : CarrierConversion::ReadPfd(input, list);
        },
        "Reading the input file:\n" + input);
    if (!ReportRead(*this, status, input, fromExtraction))
        return;
    if (list.empty()) {
        SetStatus(wxString());
        ComLog().LogError("No carrier data found in file: " + input);
        return;
    }
    const wxString baseName = ConversionBaseName(input, fromExtraction ? ".extraction" : ".pfd");
    list.Title = (fromExtraction ? "Extraction Carrier List - " : "PFD Carrier List - ") + baseName;
    SetStatus("Saving...");
    SaveCarrList(list, baseName,
                 wxString("Created from ") + AppIdentity::AppName +
                     (fromExtraction ? " extraction file: " : " single site PFD calculation file: ") +
                     wxFileName(input).GetFullName());
}

void MainFrame::SaveCarrList(CCarrierList& list, const wxString& proposedName, const wxString& comment)
{
    if (list.empty())
        return;
    SaveChosenFile(WithExtension(proposedName, CarriersExt), CarriersSaveFilter, CarriersSaveTitle,
                   "Save to Carrier file: ", [&](const wxString& output) {
                       bool saved = false;
                       DelayedProgress(this, ConversionTitle)
                           .Run([&]() { saved = list.SaveCarrierFile(output, comment, AppIdentity::VersionLine); },
                                "Writing the carrier file:\n" + output);
                       return saved;
                   });
}

void MainFrame::SaveChosenFile(wxString output, const wxString& filter, const wxString& title,
                               const wxString& logText, const std::function<bool(const wxString&)>& write)
{
    wxString extension;
    if (voFileCommon::ChooseOutFile(this, LAST_PATH, output, extension, filter, title) != wxID_OK ||
        output.empty()) {
        SetStatus("Done.");
        return;
    }
    ComLog().LogMessage(logText + output);
    wxBusyCursor busy(BusyCursor::Get());
    SetStatus("Saving...");
    // The writer has reported a failure itself.
    const bool written = write(output);
    SetStatus(written ? "Done." : "");
}
