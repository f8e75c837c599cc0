// The program's HTTP client on libcurl's easy interface: a small text fetched into memory
// (the version list of the update check), a file downloaded to disk with a progress
// callback that can abort (the register download), and the size of a file asked with a
// header-only request (the download command). Make one on the stack for one job.
//
// Every request sends the caller's user agent, follows at most 5 redirects (http and https
// only; a redirect elsewhere, or more hops, is an error), keeps libcurl's TLS certificate
// and host checks, gives up when it cannot connect within the connect time-out or when the
// transfer runs slower than the low-speed limit for its whole period (GetLimits), and
// counts only a 2xx answer as success: any other status is CURLE_HTTP_RETURNED_ERROR, so an
// error page is never taken for the file.
//
// Thread safety: an object belongs to the thread that made it. The transfer limits are
// process-wide settings guarded by a lock; libcurl's global state is counted under a lock,
// so objects may live on several threads at once.
#pragma once

#include <wx/string.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

class EasyCurl {
public:
    // The transfer-progress callback: the caller's data, the bytes to download in total
    // (0 while the size is unknown), the bytes received so far, and the two upload counts.
    // A non-zero return aborts the transfer (CURLE_ABORTED_BY_CALLBACK). It is called
    // several times a second while data arrives and at least once a second while none does.
    using ProgressFunction = int (*)(void* data, std::int64_t total, std::int64_t received, std::int64_t uploadTotal,
                                     std::int64_t uploaded);

    // DownloadFile's own results beside libcurl's codes (0 success, positive errors).
    static constexpr int ResultFileFailed = -1;   // the file could not be created, flushed or put in place
    static constexpr int ResultNoHandle = -2;     // the client has no transfer handle
    static constexpr int ResultWrongContent = -3; // the body does not start with the required bytes

    // When a transfer gives up.
    struct Limits {
        // Longest wait for the connection, seconds.
        long ConnectTimeoutS = 30;
        // A transfer slower than LowSpeedBytesPerS for LowSpeedTimeS seconds ends with
        // CURLE_OPERATION_TIMEDOUT; a stalled server cannot hold a download for ever.
        long LowSpeedBytesPerS = 1;
        long LowSpeedTimeS = 60;
    };
    static Limits GetLimits();
    // Changes the limits of the requests begun from now on (tests shorten them).
    static void SetLimits(const Limits& limits);

    // Initialises libcurl and makes the transfer handle; on failure raises "Failed to
    // initialise CURL!" and the client has no handle.
    explicit EasyCurl(const wxString& userAgent);
    ~EasyCurl();
    EasyCurl(const EasyCurl&) = delete;
    EasyCurl& operator=(const EasyCurl&) = delete;

    bool HasHandle() const { return m_handle != nullptr; }

    // GET of address; text is emptied, then on success holds the body decoded as UTF-8
    // (Windows-1252 when the bytes are not UTF-8). -1 without a handle, else libcurl's code.
    int GetToString(const wxString& address, wxString& text);
    // GET of address into fileName, through a part file beside it (PartFile) that replaces
    // fileName only once the whole body arrived, was flushed to disk and starts with
    // requiredStart (any body when that is empty). On every failure or abort the temporary
    // file is removed and an existing fileName is left as it was. Clears the progress
    // callback whatever the outcome. 0 on success, ResultNoHandle, ResultFileFailed,
    // ResultWrongContent, or libcurl's code.
    int DownloadFile(const wxString& address, const wxString& fileName, const std::string& requiredStart = std::string());
    // Header-only request for address. length is the content length the server gives for
    // the file, -1 when it gives none and on every failure. 2 (CURLE_FAILED_INIT) without a
    // handle, else libcurl's code.
    int GetContentLength(const wxString& address, std::int64_t& length);

    // The progress callback and its data for the next DownloadFile.
    void SetProgressCallback(ProgressFunction callback, void* data);

    // The lines a report of the file of the last DownloadFile, when it ended in
    // ResultFileFailed, adds after its path (PartFile::ReportLines: the cause, and what
    // became of the file); "" after any other result.
    wxString FileReportLines() const { return m_fileReport; }
    // The header lines received by the last DownloadFile or GetContentLength (every hop).
    wxString GetResponseHeaders() const;
    // libcurl's text for a code the last request returned, with its details when the
    // library gave some ("Failed to connect to ... port ..."); "" for results of 0 or less.
    wxString ErrorText(int result) const;

    // The write callbacks. WriteToStream writes to a wxOutputStream and returns the bytes
    // it took (0 when the stream is missing or failed: libcurl then ends with a write
    // error); WriteToString appends to a std::string and returns the bytes taken.
    static size_t WriteToStream(char* data, size_t size, size_t count, void* stream);
    static size_t WriteToString(char* data, size_t size, size_t count, void* text);

private:
    friend struct EasyCurlCallbacks;

    // Redirects are followed, at most this many in a row.
    static constexpr long MaxRedirects = 5;

    int BeginRequest(const wxString& address, bool download);
    int SetRedirectOptions();
    int Perform();
    int Transfer(const wxString& fileName, const std::string& requiredStart);

    wxString m_userAgent;
    void* m_handle = nullptr;
    bool m_globalInit = false;
    std::string m_headers;
    void* m_progressData = nullptr;
    ProgressFunction m_progressCallback = nullptr;
    int m_lastResult = 0;
    wxString m_fileReport;
    // libcurl's detailed error text (CURL_ERROR_SIZE bytes).
    std::array<char, 256> m_errorBuffer{};
};
