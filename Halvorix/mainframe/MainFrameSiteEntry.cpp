// The main window's site buttons: a site from a site-list file ("From File..."), a
// position from Australian Map Grid coordinates with the estimated ground altitude
// ("AMG..."), and the ground altitude looked up in the elevation model ("Check DEM").
#include "mainframe/MainFrame.h"

#include "base/ComLog.h"
#include "base/vowxFileCommon.h"
#include "mainframe/DemMessages.h"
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
        return {&P1Lat, &P1Lon, &P1Alt, &P1Name};
    if (buttonId == ID_LOC_P2 || buttonId == ID_AMG_P2 || buttonId == ID_CHECKDEM_P2)
        return {&P2Lat, &P2Lon, &P2Alt, &P2Name};
    if (buttonId == ID_LOC_PFD || buttonId == ID_AMG_PFD || buttonId == ID_CHECKDEM_PFD)
        return {&SLat, &SLon, &SAlt, &SName};
    return {&Lat, &Lon, nullptr, nullptr};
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
    PathProfile& profile = GetPathProfile();
    double altitude = 0;
    if (IsDEMConfigured()) {
        profile.ClearDEM();
        // The contour model is never searched here: finding the nearest contour can take
        // long, so the ITU-R topography stands in for it.
        DemKind kind = DemKind::ITUR;
        if (DEMtype == static_cast<int>(DemKind::AusDEM)) {
            profile.LoadDEM(AUSDEM_PATH);
            kind = DemKind::AusDEM;
        } else if (DEMtype == static_cast<int>(DemKind::SRTM)) {
            profile.SetSRTMFolder(SRTM_PATH);
            kind = DemKind::SRTM;
        }
        if (profile.IsDEMReady(kind)) {
            altitude = profile.GetAltitude(lat, lon, kind);
            wxString note;
            if (altitude <= HeightNoCoverage) {
                altitude = 0;
                note = MissingTileNoteAt(kind, lat, lon);
            }
            wxMessageDialog question(this, DemMessages::AltitudeEstimateQuestion(kind, altitude, note),
                                     "Altitude Estimate", wxYES_NO);
            if (question.ShowModal() != wxID_YES)
                altitude = 0;
        }
    }
    profile.ClearDEM();
    return altitude;
}

void MainFrame::OnCheckDEM(wxCommandEvent& event)
{
    TransferDataFromWindow();
    SetStatus(wxString());
    DemKind kind = DemKind::ITUR;
    if (PrepareCheckModel(kind)) {
        PathProfile& profile = GetPathProfile();
        if (!profile.IsDEMReady(kind)) {
            ComLog().LogError("Path Profile Error.");
        } else {
            const SiteInputs site = SiteInputsFor(event.GetId());
            const double height = profile.GetAltitude(*site.Lat, *site.Lon, kind);
            const wxString note = height <= HeightNoCoverage ? MissingTileNoteAt(kind, *site.Lat, *site.Lon) : wxString();
            const AltitudeCheck check = DemMessages::CheckAltitude(kind, height, note);
            wxMessageDialog report(nullptr, check.Message, "Altitude Selection", wxOK | wxCANCEL | wxICON_QUESTION);
            if (report.ShowModal() == wxID_OK) {
                *site.Alt = check.AltitudeM;
                TransferDataToWindow();
            }
        }
    }
    GetPathProfile().ClearDEM();
}

bool MainFrame::PrepareCheckModel(DemKind& kind)
{
    PathProfile& profile = GetPathProfile();
    profile.ClearDEM();
    switch (DEMtype) {
    case static_cast<int>(DemKind::ITUR):
        kind = DemKind::ITUR;
        return true;
    case static_cast<int>(DemKind::AusDEM):
        if (AUSDEM_PATH.empty())
            break;
        profile.LoadDEM(AUSDEM_PATH);
        kind = DemKind::AusDEM;
        return true;
    case static_cast<int>(DemKind::SRTM):
        if (SRTM_PATH.empty())
            break;
        profile.SetSRTMFolder(SRTM_PATH);
        kind = DemKind::SRTM;
        return true;
    case static_cast<int>(DemKind::Contours):
        if (ContourFile.empty())
            break;
        kind = PrepareContourCheck();
        return true;
    default:
        break;
    }
    ComLog().LogError("DEM Error - Check DEM.");
    return false;
}

DemKind MainFrame::PrepareContourCheck()
{
    if (!wxFileName::FileExists(ContourFile))
        return DemKind::ITUR;
    wxMessageDialog question(this,
                             "You have selected User Supplied Contour File as your DEM.\nSearching for nearest "
                             "contour may take time.\nDo you want to check ITU-R DEM instead?\n",
                             "Please confirm", wxYES_NO | wxCANCEL | wxICON_WARNING);
    question.SetYesNoLabels("&ITU-R DEM", "&Contour File");
    const int answer = question.ShowModal();
    if (answer == wxID_YES)
        return DemKind::ITUR;
    // Cancel asks for the contour model with nothing loaded, which is then reported as
    // not ready.
    if (answer != wxID_NO)
        return DemKind::Contours;
    SetStatus("Loading contour file, please wait...");
    bool loaded = false;
    {
        wxBusyCursor busy(BusyCursor::Get());
        loaded = GetPathProfile().LoadContourFile(ContourFile);
    }
    SetStatus(wxString());
    if (loaded)
        return DemKind::Contours;
    ComLog().LogError("Failed to load File:\n" + ContourFile);
    // The failed load selected the contour model; the ITU-R topography is ready only once
    // selected again.
    GetPathProfile().ClearDEM();
    return DemKind::ITUR;
}
