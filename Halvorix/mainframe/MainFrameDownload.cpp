// The main window's register download: the Tools menu command that asks where to save
// the register zip and confirms its size, and the start of the download worker.
#include "mainframe/MainFrame.h"

#include "base/AppClock.h"
#include "base/ComLog.h"
#include "base/vowxFileCommon.h"
#include "net/EasyCurl.h"
#include "register/DownloadThread.h"
#include "widgets/BusyCursor.h"

#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

#include <cstdint>

void MainFrame::StartDownloadThread(wxString url, wxString file)
{
    if (!PrepareWorkerStart("Download: " + url + " ==> " + file, !url.empty() && !file.empty()))
        return;
    const WorkerLaunch launch{WorkerMode::Download, "Download Progress", "Downloading...", "Downloading...",
                              "Can't create download thread!", DownloadThread::ErrorsTitle, DownloadThread::RunName, file};
    StartWorker(new DownloadThread(this), launch, [&](DownloadThread& worker) {
        worker.Url = url;
        worker.TargetFile = file;
    });
}

wxString MainFrame::DownloadsFolder()
{
    // Without a downloads entry in the desktop's user folders the toolkit answers the home
    // folder, which is no downloads folder.
    const wxString downloads = wxStandardPaths::Get().GetUserDir(wxStandardPaths::Dir_Downloads);
    const bool isHome = wxFileName::DirName(downloads).SameAs(wxFileName::DirName(wxGetHomeDir()));
    if (!downloads.empty() && !isHome && wxFileName::DirExists(downloads))
        return downloads;
    return voFileCommon::GetExistingFolder(wxString());
}

void MainFrame::OnDownloadRRL(wxCommandEvent&)
{
    SetStatus(wxString());
    wxString file = AppClock::Now().Format("spectra_rrl-%Y-%m-%d.zip");
    // The chosen folder is not kept: the next download starts in Downloads again.
    wxString folder = DownloadsFolder();
    wxString extension;
    if (voFileCommon::ChooseOutFile(this, folder, file, extension, "ACMA zip file (*.zip)|*.zip||",
                                    "Select Where to Save Downloaded \"spectra_rrl.zip\"..") != wxID_OK)
        return;

    std::int64_t size = -1;
    {
        EasyCurl curl("Mozilla/5.0");
        if (!curl.HasHandle())
            return;
        int result = 0;
        {
            wxBusyCursor busy(BusyCursor::Get());
            result = curl.GetContentLength(RrlDownloadUrl, size);
        }
        if (size <= 0) {
            // One message with its cause in it: raised apart, the cause went under Details.
            wxString message = "Network Error checking file size:\n" + RrlDownloadUrl;
            if (result > 0)
                message += "\n\n" + curl.ErrorText(result);
            ComLog().LogError(message);
            return;
        }
    }
    const wxString question = wxString::Format("Size of download: %lldMB\n\nClick OK to continue with download.\n",
                                               static_cast<long long>(size / 1024 / 1024));
    wxMessageDialog confirm(this, question, "Please confirm", wxOK | wxCANCEL | wxICON_WARNING);
    if (confirm.ShowModal() == wxID_OK)
        StartDownloadThread(RrlDownloadUrl, file);
}
