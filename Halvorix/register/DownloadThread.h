// The register download worker: fetches the regulator's register zip to the file the
// user chose, behind the main window's progress dialog. A detached thread that deletes
// itself when it ends (WorkerThread). It reports the bytes received and the percentage
// once the size is known, stops the transfer at its next progress call after the user
// cancels (whether the size is known or not), and hands its final report to its host.
// The zip replaces the chosen file only when it arrived whole and starts with the zip
// signature; otherwise an existing file there is left as it was. It is not unpacked.
//
// Final reports: success "ACMA file successfully downloaded to:\n<file>\n \nPlease unzip
// ..." (information); cancel "Download terminated by user before completion.\n\n";
// failure "Errors during Download", an empty line and the messages raised.
//
// Thread safety: the host fills Url and TargetFile before Run and does not touch the
// object afterwards; everything else runs on the worker's own thread.
#pragma once

#include "workers/WorkerThread.h"

#include <wx/string.h>

#include <cstdint>

class WorkerHost;

class DownloadThread : public WorkerThread {
public:
    // The summary of a download that failed.
    static constexpr const char* ErrorsTitle = "Errors during Download";
    // The run's name in the reports of its failures.
    static constexpr const char* RunName = "register download";

    explicit DownloadThread(WorkerHost* host);

    // Address of the register zip (AppIdentity::RrlDownloadUrl).
    wxString Url;
    // Path of the file to write.
    wxString TargetFile;

protected:
    ExitCode Entry() override;

private:
    void DoDownload();
    // EasyCurl's progress callback; data is the thread. -1 stops the transfer.
    static int ProgressCallback(void* data, std::int64_t total, std::int64_t received, std::int64_t uploadTotal,
                                std::int64_t uploaded);
    // Reports "\n<received> of <total>\n" with the percentage (1..99) when the total is
    // known, then answers -1 when the user cancelled or the thread is asked to end, else 0.
    int OnProgress(std::int64_t total, std::int64_t received);

    WorkerHost* Host;
    // The outcome line; empty until the download ends, and after a failure.
    wxString Report;
};
