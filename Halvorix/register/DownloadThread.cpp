#include "register/DownloadThread.h"

#include "base/ComLog.h"
#include "net/EasyCurl.h"
#include "workers/MainFrameIds.h"
#include "base/Maths.h"
#include "base/NumberText.h"
#include "workers/ThreadLogBuffer.h"
#include "workers/WorkerHost.h"
#include "base/vowxFileCommon.h"

#include <algorithm>
#include <string>

namespace {

// Every zip with at least one entry starts with a local file header.
const std::string ZipSignature("PK\x03\x04", 4);

} // namespace

DownloadThread::DownloadThread(WorkerHost* host) : Host(host)
{
}

wxThread::ExitCode DownloadThread::Entry()
{
    try {
        ThreadLogBuffer log;
        if (!Url.empty() && !TargetFile.empty()) {
            ComLog().LogMessage("Start Download");
            DoDownload();
        } else {
            ComLog().LogError("Error - empty file name?\n");
        }
        ComLog().LogMessage("DownloadThread Ends: " + Report);
        // Only a saved file or a cancel sets the report.
        const wxString report = log.FinalReport(Report, ErrorsTitle);
        Host->FinishWork(report, ID_DOWNLOAD_THREAD, Report.empty() ? RunEnd::Failed : RunEnd::Completed);
    } catch (...) {
        // The transfer's file went with it; the window waits for the end whatever happened.
        Host->FinishWork(WorkerHost::FailureReport(std::current_exception(), ErrorsTitle, RunName),
                         ID_DOWNLOAD_THREAD, RunEnd::Failed);
    }
    return 0;
}

void DownloadThread::DoDownload()
{
    EasyCurl curl("Mozilla/5.0");
    if (!curl.HasHandle())
        return;
    curl.SetProgressCallback(&DownloadThread::ProgressCallback, this);
    const int result = curl.DownloadFile(Url, TargetFile, ZipSignature);
    if (result == 0) {
        Report = "ACMA file successfully downloaded to:\n" + TargetFile
                 + "\n \nPlease unzip the file, then browse Halvorix\nto the folder containing Spectra RRL LICENCE.CSV file.";
        return;
    }
    if (Host->IsCancelled() || TestDestroy()) {
        // No empty line: a cancel is reported as information, not as an error.
        Report = "Download cancelled before completion: the file was not saved.\n";
        return;
    }
    if (result == EasyCurl::ResultFileFailed) {
        voFileCommon::FileWriteErrorMessage(TargetFile, curl.FileReportLines());
        return;
    }
    if (result == EasyCurl::ResultWrongContent) {
        ComLog().LogError("Error - Downloaded data is not a zip file:\n" + Url);
        return;
    }
    if (result > 0)
        ComLog().LogError(curl.ErrorText(result));
    ComLog().LogError("Network Error downloading file:\n" + Url);
}

int DownloadThread::ProgressCallback(void* data, std::int64_t total, std::int64_t received, std::int64_t,
                                     std::int64_t)
{
    return static_cast<DownloadThread*>(data)->OnProgress(total, received) < 0 ? -1 : 0;
}

int DownloadThread::OnProgress(std::int64_t total, std::int64_t received)
{
    // Without a size there is nothing to show, but the cancel test below still runs, so a
    // server that sends no length cannot hold a cancelled download.
    if (total > 0) {
        // 100 comes only with the final report.
        const int percent =
            received > 0 ? std::clamp(IntPart(double(received) / double(total) * 100.0), 1, 99) : 1;
        Host->SetThreadMessage(CFormat("\n%lld of %lld\n", static_cast<long long>(received),
                                       static_cast<long long>(total)),
                               percent);
    }
    return Host->IsCancelled() || TestDestroy() ? -1 : 0;
}
