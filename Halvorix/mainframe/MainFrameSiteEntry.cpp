// The main window's site buttons: a site from a site-list file ("From File..."), a
// position from Australian Map Grid coordinates with the estimated ground altitude
// ("AMG..."), and the ground altitude looked up in the elevation model ("Check DEM").
#include "mainframe/MainFrame.h"

#include "base/ComLog.h"
#include "base/vowxFileCommon.h"
#include "mainframe/DemMessages.h"
#include "mainframe/PageRules.h"
#include "maps/MapList.h"
#include "propagation/PathProfile.h"
#include "widgets/AMGEntryDlg.h"
#include "widgets/BusyCursor.h"
#include "widgets/CitySelectDlg.h"
#include "workers/MainFrameIds.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

namespace {

// Help topic of the AMG entry dialog.
constexpr int AMGEntryTopic = 11;

const char* const NoAltitudeWarning = "Warning: Input file does not provide altitude AMSL for the selected "
                                      "location.\n\nPlease enter a value manually or use CheckDEM.\n";

// The inputs of the site a site button fills; Alt and Name are null for the Extraction
// page's range centre.
struct SiteInputs {
    double* Lat = nullptr;
    double* Lon = nullptr;
    double* Alt = nullptr;
    wxString* Name = nullptr;
    // What the labels of the site's fields begin with in the page's rule (PageRules).
    wxString Label;
};

SiteInputs SiteInputsFor(MainFrame& frame, wxWindowID buttonId)
{
    if (buttonId == ID_LOC_P1 || buttonId == ID_AMG_P1 || buttonId == ID_CHECKDEM_P1)
        return {&frame.P1Lat, &frame.P1Lon, &frame.P1Alt, &frame.P1Name, PageRules::TransmitSiteLabel()};
    if (buttonId == ID_LOC_P2 || buttonId == ID_AMG_P2 || buttonId == ID_CHECKDEM_P2)
        return {&frame.P2Lat, &frame.P2Lon, &frame.P2Alt, &frame.P2Name, PageRules::ReceiveSiteLabel()};
    if (buttonId == ID_LOC_PFD || buttonId == ID_AMG_PFD || buttonId == ID_CHECKDEM_PFD)
        return {&frame.SLat, &frame.SLon, &frame.SAlt, &frame.SName, wxString()};
    return {&frame.Lat, &frame.Lon, nullptr, nullptr, wxString()};
}

// "(missing: <tile>)\n" when the SRTM model lacks the first tile from lat, lon to 0.1
// degree north and east of it; empty for any other kind.
wxString MissingTileNoteAt(const PathProfile& profile, DemKind kind, double lat, double lon)
{
    if (kind != DemKind::SRTM)
        return wxString();
    return DemMessages::MissingTileNote(profile.MissingHGTTiles(lat, lat + 0.1, lon, lon + 0.1));
}

// The altitude an AMG entry proposes at lat, lon: the selected model's height (the ITU-R
// topography for the contour model) when the user takes it, else 0.
double EstimateAltitude(MainFrame& frame, double lat, double lon)
{
    double altitude = 0;
    if (frame.IsDEMConfigured()) {
        // The contour model is never searched here: finding the nearest contour can take
        // long, so the ITU-R topography stands in for it.
        DemKind kind = DemKind::ITUR;
        if (frame.DEMtype == static_cast<int>(DemKind::AusDEM))
            kind = DemKind::AusDEM;
        else if (frame.DEMtype == static_cast<int>(DemKind::SRTM))
            kind = DemKind::SRTM;
        wxString why;
        if (frame.PrepareModel(kind, MainFrame::ModelUse::Heights, why)) {
            PathProfile& profile = frame.GetPathProfile();
            altitude = profile.GetAltitude(lat, lon, kind);
            wxString note;
            if (altitude <= HeightNoCoverage) {
                altitude = 0;
                note = MissingTileNoteAt(profile, kind, lat, lon);
            }
            wxMessageDialog question(&frame, DemMessages::AltitudeEstimateQuestion(kind, altitude, note),
                                     "Altitude Estimate", wxYES_NO);
            if (question.ShowModal() != wxID_YES)
                altitude = 0;
        } else {
            wxLogWarning("%s", "No altitude could be estimated; it is set to 0.\n" + why);
        }
    }
    frame.ReleaseModel();
    return altitude;
}

// The contour model for Check DEM: the contour file loaded when the user wants it and it
// loads; otherwise the ITU-R topography, and note says why when the file is gone or does
// not load (ContourFallbackNote). False when the user cancelled the question.
bool PrepareContourCheck(MainFrame& frame, DemKind& kind, wxString& note)
{
    kind = DemKind::ITUR;
    const wxString& contourFile = frame.ContourFile;
    if (!wxFileName::FileExists(contourFile)) {
        note = DemMessages::ContourFallbackNote(
            DemMessages::ContourProblem(contourFile, "Error - File not found:\n" + contourFile));
        return true;
    }
    wxMessageDialog question(&frame,
                             "You have selected User Supplied Contour File as your DEM.\nSearching for nearest "
                             "contour may take time.\nDo you want to check ITU-R DEM instead?\n",
                             "Please confirm", wxYES_NO | wxCANCEL | wxICON_WARNING);
    question.SetYesNoLabels("&ITU-R DEM", "&Contour File");
    const int answer = question.ShowModal();
    if (answer == wxID_YES)
        return true;
    if (answer != wxID_NO)
        return false;
    frame.SetStatus("Loading contour file, please wait...");
    bool loaded = false;
    wxString why;
    wxString errors;
    {
        wxBusyCursor busy(BusyCursor::Get());
        loaded = frame.PrepareModel(DemKind::Contours, MainFrame::ModelUse::Heights, why, &errors);
    }
    frame.SetStatus(wxString());
    if (loaded) {
        kind = DemKind::Contours;
        return true;
    }
    const wxString problem = DemMessages::ContourProblem(contourFile, errors);
    ComLog().LogMessage("Check DEM: " + problem);
    note = DemMessages::ContourFallbackNote(problem);
    return true;
}

// Check DEM's model: prepares the one DEMtype selects into kind, or the ITU-R topography
// in place of a contour file (PrepareContourCheck). False when the check must stop: with
// the error raised when the source is not set or DEMtype is unknown ("DEM Error - Check
// DEM.") or the model is not ready ("Path Profile Error.", note and why), quietly when the
// user cancelled the contour question.
bool PrepareCheckModel(MainFrame& frame, DemKind& kind, wxString& note)
{
    note.clear();
    if (!frame.IsDEMConfigured()) {
        ComLog().LogError("DEM Error - Check DEM.");
        return false;
    }
    kind = static_cast<DemKind>(frame.DEMtype);
    if (kind == DemKind::Contours) {
        if (!PrepareContourCheck(frame, kind, note))
            return false;
        if (kind == DemKind::Contours)
            return true;
    }
    wxString why;
    if (frame.PrepareModel(kind, MainFrame::ModelUse::Heights, why))
        return true;
    ComLog().LogError("Path Profile Error.\n" + note + why);
    return false;
}

} // namespace

void MainFrame::OnLocButton(wxCommandEvent& event)
{
    TransferDataFromWindow();
    SetStatus(wxString());
    wxString file;
    wxString extension;
    MapList sites;
    if (voFileCommon::ChooseInFile(this, LAST_PATH, file, extension, MapListOpenFilter, "Choose a Site List file:") ==
        wxID_OK) {
        bool loaded = false;
        {
            wxBusyCursor busy(BusyCursor::Get());
            loaded = sites.LoadFile(file, false, false);
        }
        if (loaded) {
            CitySelectDlg chooser(this, wxID_ANY, "Select City:");
            chooser.SetMapList(&sites);
            chooser.SetListName(wxFileName(file).GetFullName());
            if (chooser.ShowModal() == wxID_OK && chooser.IsChosen()) {
                const SiteInputs site = SiteInputsFor(*this, event.GetId());
                *site.Lat = chooser.GetResultLatitude();
                *site.Lon = chooser.GetResultLongitude();
                if (site.Alt) {
                    *site.Name = chooser.GetResultName();
                    *site.Alt = chooser.GetResultAltitude();
                    if (*site.Alt <= HeightNoData) {
                        wxLogWarning("%s", NoAltitudeWarning);
                        *site.Alt = 0;
                    }
                } else {
                    Locsearch = true;
                    Area = true;
                }
            }
        }
    }
    sites.Clear();
    TransferDataToWindow();
}

void MainFrame::OnAMGButton(wxCommandEvent& event)
{
    TransferDataFromWindow();
    SetStatus(wxString());
    HelpTopic = AMGEntryTopic;
    AMGEntryDlg entry(this, wxID_ANY, "Enter AMG Coordinates");
    if (entry.ShowModal() == wxID_OK && entry.GetPointChosen() == 1) {
        const SiteInputs site = SiteInputsFor(*this, event.GetId());
        *site.Lat = entry.GetResultLatitude();
        *site.Lon = entry.GetResultLongitude();
        if (site.Alt) {
            site.Name->clear();
            *site.Alt = EstimateAltitude(*this, *site.Lat, *site.Lon);
        } else {
            Locsearch = true;
            Area = true;
        }
    }
    HelpTopic = -1;
    TransferDataToWindow();
}

void MainFrame::OnCheckDEM(wxCommandEvent& event)
{
    TransferDataFromWindow();
    SetStatus(wxString());
    const SiteInputs site = SiteInputsFor(*this, event.GetId());
    // A position field that EXECUTE refuses is refused here for the same reason, before any
    // lookup: its text left the input at the last number it read, whose altitude would be
    // offered for a place the field does not show.
    const wxString refusal = PageRules::PositionReason(site.Label, ReadField(*site.Lat), ReadField(*site.Lon));
    if (!refusal.empty()) {
        ComLog().LogError(refusal);
        return;
    }
    DemKind kind = DemKind::ITUR;
    wxString note;
    if (PrepareCheckModel(*this, kind, note)) {
        PathProfile& profile = GetPathProfile();
        const double height = profile.GetAltitude(*site.Lat, *site.Lon, kind);
        const wxString tiles =
            height <= HeightNoCoverage ? MissingTileNoteAt(profile, kind, *site.Lat, *site.Lon) : wxString();
        const AltitudeCheck check = DemMessages::CheckAltitude(kind, height, tiles);
        wxMessageDialog report(nullptr, note + check.Message, "Altitude Selection", wxOK | wxCANCEL | wxICON_QUESTION);
        if (report.ShowModal() == wxID_OK) {
            *site.Alt = check.AltitudeM;
            TransferDataToWindow();
        }
    }
    ReleaseModel();
}
