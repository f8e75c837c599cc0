// The "Browse..." buttons of the Data Sources page: the register folders and the AusDEM
// folder are chosen by their key file, the SRTM folder as a folder, the contour file as a
// map file.
#include "mainframe/MainFrame.h"

#include "base/ComLog.h"
#include "base/vowxFileCommon.h"
#include "mainframe/KeyFileDate.h"
#include "maps/MapList.h"
#include "propagation/PathProfile.h"

#include <wx/intl.h>

namespace {

// The upper-case patterns matter on GTK, whose choosers match names with case: a CD
// register names its files "ASSIGN.CSV".
constexpr char RegisterFilter[] = "Comma Separated (*.csv)|*.csv;*.CSV||";
constexpr char AusDEMFilter[] = "BIN Files (*.bin)|*.bin;*.BIN||";

// The register and AusDEM "Browse...": the user picks keyFile (or any file beside it) in a
// chooser on parent; a folder holding keyFile is stored in folder, with the key file's date
// in dateText when given; any other raises error and changes nothing.
void BrowseKeyFile(wxWindow* parent, wxString& folder, wxString* dateText, const wxString& keyFile,
                   const wxString& wildcard, const wxString& title, const wxString& error)
{
    wxString chosenFolder = folder;
    wxString file = keyFile;
    wxString extension;
    if (voFileCommon::ChooseInFile(parent, chosenFolder, file, extension, wildcard, title) == wxID_OK) {
        const wxString date = KeyFileDate(chosenFolder, keyFile);
        if (date.empty()) {
            ComLog().LogError(error);
        }
        else {
            folder = chosenFolder;
            if (dateText)
                *dateText = date;
        }
    }
}

} // namespace

void MainFrame::OnBrowseOld(wxCommandEvent&)
{
    TransferDataFromWindow();
    SetStatus(wxString());
    BrowseKeyFile(this, BREVAN_PATH, &CdDateText, "assign.csv", RegisterFilter, _("Locate Brevan ASSIGN.CSV File..."),
                  "Error!\nFile \"ASSIGN.CSV\" not found in selected folder.");
    TransferDataToWindow();
}

void MainFrame::OnBrowseNew(wxCommandEvent&)
{
    TransferDataFromWindow();
    SetStatus(wxString());
    BrowseKeyFile(this, RRL_PATH, &RrlDateText, "licence.csv", RegisterFilter,
                  _("Locate Spectra RRL LICENCE.CSV File..."),
                  "Error!\nFile \"LICENCE.CSV\" not found in selected folder.");
    TransferDataToWindow();
}

void MainFrame::OnBrowseAusDEM(wxCommandEvent&)
{
    TransferDataFromWindow();
    SetStatus(wxString());
    // The library keeps the file it opened; let go of it while the user picks another.
    // Without a profile nothing is open, and none is made here (making one reads the
    // ITU-R maps, whose messages belong to the runs).
    if (Profile)
        Profile->CloseAusDEM();
    BrowseKeyFile(this, AUSDEM_PATH, nullptr, AusDEMFileName, AusDEMFilter, _("Locate AUSDEM.BIN File..."),
                  "Error!\nFile \"AUSDEM.BIN\" not found in selected folder.");
    TransferDataToWindow();
}

void MainFrame::OnBrowseSRTM(wxCommandEvent&)
{
    TransferDataFromWindow();
    SetStatus(wxString());
    if (voFileCommon::ChooseDirectory(this, SRTM_PATH, _("Select Folder where SRTM .hgt files are stored"), true) ==
        wxID_OK)
        SetStatus("Set SRTM Storage Folder.");
    TransferDataToWindow();
}

void MainFrame::OnBrowseContour(wxCommandEvent&)
{
    TransferDataFromWindow();
    SetStatus(wxString());
    // Cancel keeps the contour file configured before: nothing else changes on a Cancel.
    wxString file;
    wxString extension;
    if (voFileCommon::ChooseInFile(this, LAST_PATH, file, extension, MapListOpenFilter,
                                   _("Choose DEM Contour File...")) == wxID_OK)
        ContourFile = file;
    TransferDataToWindow();
}
