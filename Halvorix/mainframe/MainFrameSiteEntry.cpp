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

} // namespace

MainFrame::SiteInputs MainFrame::SiteInputsFor(wxWindowID buttonId)
{
    if (buttonId == ID_LOC_P1 || buttonId == ID_AMG_P1 || buttonId == ID_CHECKDEM_P1)
        return {&P1Lat, &P1Lon, &P1Alt, &P1Name, PageRules::TransmitSiteLabel()};
    if (buttonId == ID_LOC_P2 || buttonId == ID_AMG_P2 || buttonId == ID_CHECKDEM_P2)
        return {&P2Lat, &P2Lon, &P2Alt, &P2Name, PageRules::ReceiveSiteLabel()};
    if (buttonId == ID_LOC_PFD || buttonId == ID_AMG_PFD || buttonId == ID_CHECKDEM_PFD)
        return {&SLat, &SLon, &SAlt, &SName, wxString()};
    return {&Lat, &Lon, nullptr, nullptr, wxString()};
}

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
                const SiteInputs site = SiteInputsFor(event.GetId());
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
        const SiteInputs site = SiteInputsFor(event.GetId());
        *site.Lat = entry.GetResultLatitude();
        *site.Lon = entry.GetResultLongitude();
        if (site.Alt) {
            site.Name->clear();
            *site.Alt = EstimateAltitude(*site.Lat, *site.Lon);
        } else {
            Locsearch = true;
            Area = true;
        }
    }
    HelpTopic = -1;
    TransferDataToWindow();
}

double MainFrame::EstimateAltitude(double lat, double lon)
{
    double altitude = 0;
    if (IsDEMConfigured()) {
        // The contour model is never searched here: finding the nearest contour can take
        // long, so the ITU-R topography stands in for it.
        DemKind kind = DemKind::ITUR;
        if (DEMtype == static_cast<int>(DemKind::AusDEM))
            kind = DemKind::AusDEM;
        else if (DEMtype == static_cast<int>(DemKind::SRTM))
            kind = DemKind::SRTM;
        wxString why;
        if (PrepareModel(kind, ModelUse::Heights, why)) {
            altitude = GetPathProfile().GetAltitude(lat, lon, kind);
            wxString note;
            if (altitude <= HeightNoCoverage) {
                altitude = 0;
                note = MissingTileNoteAt(kind, lat, lon);
            }
            wxMessageDialog question(this, DemMessages::AltitudeEstimateQuestion(kind, altitude, note),
                                     "Altitude Estimate", wxYES_NO);
            if (question.ShowModal() != wxID_YES)
                altitude = 0;
        } else {
            wxLogWarning("%s", "No altitude could be estimated; it is set to 0.\n" + why);
        }
    }
    ReleaseModel();
    return altitude;
}

void MainFrame::OnCheckDEM(wxCommandEvent& event)
{
    TransferDataFromWindow();
    SetStatus(wxString());
    const SiteInputs site = SiteInputsFor(event.GetId());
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
    if (PrepareCheckModel(kind, note)) {
        PathProfile& profile = GetPathProfile();
        const double height = profile.GetAltitude(*site.Lat, *site.Lon, kind);
        const wxString tiles = height <= HeightNoCoverage ? MissingTileNoteAt(kind, *site.Lat, *site.Lon) : wxString();
        const AltitudeCheck check = DemMessages::CheckAltitude(kind, height, tiles);
        wxMessageDialog report(nullptr, note + check.Message, "Altitude Selection", wxOK | wxCANCEL | wxICON_QUESTION);
        if (report.ShowModal() == wxID_OK) {
            *site.Alt = check.AltitudeM;
            TransferDataToWindow();
        }
    }
    ReleaseModel();
}

bool MainFrame::PrepareCheckModel(DemKind& kind, wxString& note)
{
    note.clear();
    if (!IsDEMConfigured()) {
        ComLog().LogError("DEM Error - Check DEM.");
        return false;
    }
    kind = static_cast<DemKind>(DEMtype);
    if (kind == DemKind::Contours) {
        if (!PrepareContourCheck(kind, note))
            return false;
        if (kind == DemKind::Contours)
            return true;
    }
    wxString why;
    if (PrepareModel(kind, ModelUse::Heights, why))
        return true;
    ComLog().LogError("Path Profile Error.\n" + note + why);
    return false;
}

bool MainFrame::PrepareContourCheck(DemKind& kind, wxString& note)
{
    kind = DemKind::ITUR;
    if (!wxFileName::FileExists(ContourFile)) {
        note = DemMessages::ContourFallbackNote(
            DemMessages::ContourProblem(ContourFile, "Error - File not found:\n" + ContourFile));
        return true;
    }
    wxMessageDialog question(this,
                             "You have selected User Supplied Contour File as your DEM.\nSearching for nearest "
                             "contour may take time.\nDo you want to check ITU-R DEM instead?\n",
                             "Please confirm", wxYES_NO | wxCANCEL | wxICON_WARNING);
    question.SetYesNoLabels("&ITU-R DEM", "&Contour File");
    const int answer = question.ShowModal();
    if (answer == wxID_YES)
        return true;
    if (answer != wxID_NO)
        return false;
    SetStatus("Loading contour file, please wait...");
    bool loaded = false;
    wxString why;
    wxString errors;
    {
        wxBusyCursor busy(BusyCursor::Get());
        loaded = PrepareModel(DemKind::Contours, ModelUse::Heights, why, &errors);
    }
    SetStatus(wxString());
    if (loaded) {
        kind = DemKind::Contours;
        return true;
    }
    const wxString problem = DemMessages::ContourProblem(ContourFile, errors);
    ComLog().LogMessage("Check DEM: " + problem);
    note = DemMessages::ContourFallbackNote(problem);
    return true;
}
