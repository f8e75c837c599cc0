/*
 * Wraps one libcurl easy handle per EasyCurl object for three requests: a text fetched into a
 * string, a download written to a file through PartFile, and a header-only query for the content
 * length. Each request starts in BeginRequest, which resets the handle and applies the
 * process-wide limits read under a lock. It then sets its own callbacks and ends in Perform, which
 * adds the redirect rules and turns a final status outside 200..299 into an error. libcurl's
 * global initialisation is counted over live clients under its own lock. Each request stores its
 * code in m_lastResult for ErrorText.
 */
#include "net/EasyCurl.h"

#include "base/PartFile.h"
#include "base/TextDecoding.h"

#include <curl/curl.h>
#include <wx/ffile.h>
#include <wx/file.h>
#include <wx/log.h>
#include <wx/wfstream.h>

#include <cstdio>
#include <mutex>

// libcurl may write up to CURL_ERROR_SIZE bytes into the buffer given by CURLOPT_ERRORBUFFER.
static_assert(CURL_ERROR_SIZE <= 256, "the error buffer must hold CURL_ERROR_SIZE bytes");

namespace {

// Guards CurrentLimits, because SetLimits may run on one thread while BeginRequest copies the
// limits on another.
std::mutex& SettingsLock()
{
    static std::mutex lock;
    return lock;
}

EasyCurl::Limits& CurrentLimits()
{
    static EasyCurl::Limits limits;
    return limits;
}

// libcurl's global state, initialised by the first live client and released by the last.
std::mutex& GlobalLock()
{
    static std::mutex lock;
    return lock;
}

int& GlobalUsers()
{
    static int users = 0;
    return users;
}

bool AcquireGlobal()
{
    // The lock serialises curl_global_init and curl_global_cleanup with the counter. A failed
    // initialisation leaves the count at 0, so the next client tries again.
    std::lock_guard<std::mutex> guard(GlobalLock());
    if (GlobalUsers() == 0 && curl_global_init(CURL_GLOBAL_ALL) != CURLE_OK)
        return false;
    ++GlobalUsers();
    return true;
}

void ReleaseGlobal()
{
    std::lock_guard<std::mutex> guard(GlobalLock());
    // Only clients whose AcquireGlobal succeeded call this (m_globalInit), which keeps the count
    // balanced.
    if (--GlobalUsers() == 0)
        curl_global_cleanup();
}

// True when the file begins with bytes.
bool StartsWith(const wxString& path, const std::string& bytes)
{
    wxFile in;
    if (path.empty() || !in.Open(path, wxFile::read))
        return false;
    std::string start(bytes.size(), '\0');
    // A file shorter than bytes fails the read-count check before the comparison.
    return in.Read(&start[0], start.size()) == ssize_t(start.size()) && start == bytes;
}

} // namespace

// Bridges libcurl's callback types to the client's members.
struct EasyCurlCallbacks {
    static int Progress(void* client, curl_off_t total, curl_off_t received, curl_off_t uploadTotal,
                        curl_off_t uploaded)
    {
        auto* self = static_cast<EasyCurl*>(client);
        // libcurl aborts the transfer when this returns non-zero. It is installed only when a
        // progress callback is set, so the member is not null here.
        return self->m_progressCallback(self->m_progressData, total, received, uploadTotal, uploaded);
    }
};

EasyCurl::Limits EasyCurl::GetLimits()
{
    std::lock_guard<std::mutex> guard(SettingsLock());
    return CurrentLimits();
}

void EasyCurl::SetLimits(const Limits& limits)
{
    std::lock_guard<std::mutex> guard(SettingsLock());
    CurrentLimits() = limits;
}

EasyCurl::EasyCurl(const wxString& userAgent) : m_userAgent(userAgent)
{
    m_globalInit = AcquireGlobal();
    // With no global initialisation there is no handle; every request checks m_handle first.
    if (m_globalInit)
        m_handle = curl_easy_init();
    if (!m_handle)
        wxLogError("Failed to initialise CURL!");
}

EasyCurl::~EasyCurl()
{
    if (m_handle)
        curl_easy_cleanup(m_handle);
    if (m_globalInit)
        ReleaseGlobal();
}

void EasyCurl::SetProgressCallback(ProgressFunction callback, void* data)
{
    m_progressCallback = callback;
    m_progressData = data;
}

wxString EasyCurl::GetResponseHeaders() const
{
    return TextDecoding::Decode(m_headers);
}

wxString EasyCurl::ErrorText(int result) const
{
    // 0 is success, and -1 is GetToString's code for a missing handle; both give an empty text.
    if (result <= 0)
        return wxString();
    wxString text;
    // The error buffer describes only the most recent request, so it is used only for that
    // request's code; other codes get libcurl's generic text. Trim drops a trailing line feed.
    if (result == m_lastResult && m_errorBuffer[0] != '\0')
        text = TextDecoding::Decode(std::string(m_errorBuffer.data()));
    else
        text = wxString::FromUTF8(curl_easy_strerror(CURLcode(result)));
    return text.Trim(true);
}

size_t EasyCurl::WriteToStream(char* data, size_t size, size_t count, void* stream)
{
    auto* out = static_cast<wxOutputStream*>(stream);
    // Returning fewer bytes than were offered makes libcurl end the transfer with a write error.
    if (!out || !out->IsOk())
        return 0;
    out->Write(data, size * count);
    return out->LastWrite();
}

size_t EasyCurl::WriteToString(char* data, size_t size, size_t count, void* text)
{
    // Bytes, not characters: libcurl counts bytes, and a character count below the byte
    // count (any non-ASCII UTF-8) would abort the transfer. Decoded after the transfer.
    auto* target = static_cast<std::string*>(text);
    if (!target)
        return 0;
    target->append(data, size * count);
    return size * count;
}

int EasyCurl::BeginRequest(const wxString& address, bool download)
{
    m_headers.clear();
    m_errorBuffer[0] = '\0';
    // The reset drops every option of the previous request (NOBODY, callbacks, progress) so it
    // cannot carry into this one; header and error texts are cleared for the same reason.
    curl_easy_reset(m_handle);
    const Limits limits = GetLimits();
    CURLcode code = CURLE_OK;
    // Once an option fails, later sets are skipped and code keeps the first failure.
    auto set = [&](CURLoption option, auto value) {
        if (code == CURLE_OK)
            code = curl_easy_setopt(m_handle, option, value);
    };
    set(CURLOPT_ERRORBUFFER, m_errorBuffer.data());
    set(CURLOPT_URL, address.utf8_str().data());
    if (download)
        set(CURLOPT_ACCEPT_ENCODING, ""); // every encoding the library supports
    set(CURLOPT_USERAGENT, m_userAgent.utf8_str().data());
    // Statuses of 400 and above end the transfer at once, before any body is written.
    set(CURLOPT_FAILONERROR, 1L);
    // Signals cannot time out a transfer on a worker thread safely; the resolver is
    // threaded, so the time-outs still hold.
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_CONNECTTIMEOUT, limits.ConnectTimeoutS);
    set(CURLOPT_LOW_SPEED_LIMIT, limits.LowSpeedBytesPerS);
    set(CURLOPT_LOW_SPEED_TIME, limits.LowSpeedTimeS);
    // The CURLcode is returned as int, with 0 meaning every option was set.
    return code;
}

int EasyCurl::SetRedirectOptions()
{
    // Followed rather than refused: the regulator may move the register behind another
    // address, and the size query and the download must both reach the same file.
    CURLcode code = curl_easy_setopt(m_handle, CURLOPT_FOLLOWLOCATION, 1L);
    // MaxRedirects bounds a chain of redirects, including one that loops.
    if (code == CURLE_OK)
        code = curl_easy_setopt(m_handle, CURLOPT_MAXREDIRS, MaxRedirects);
    // A redirect may not lead to a file, FTP or any other scheme.
#if LIBCURL_VERSION_NUM >= 0x075500
    if (code == CURLE_OK)
        code = curl_easy_setopt(m_handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
#else
    // Older libcurl takes the allowed protocols as a bit mask instead of a string.
    if (code == CURLE_OK)
        code = curl_easy_setopt(m_handle, CURLOPT_REDIR_PROTOCOLS, long(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
    return code;
}

int EasyCurl::Perform()
{
    int code = SetRedirectOptions();
    if (code == CURLE_OK)
        code = curl_easy_perform(m_handle);
    if (code != CURLE_OK)
        return code;
    // Statuses below 400 that are not success pass FAILONERROR: a final 1xx, or a 3xx
    // without a place to go.
    long status = 0;
    // If no status is reported, it stays 0 and counts as an error. Example: 204 passes, while a
    // 301 without a place to go fails.
    curl_easy_getinfo(m_handle, CURLINFO_RESPONSE_CODE, &status);
    if (status < 200 || status > 299) {
        // Writing the message into the error buffer makes ErrorText show it for this request's
        // code.
        std::snprintf(m_errorBuffer.data(), m_errorBuffer.size(), "The requested URL returned HTTP status %ld",
                      status);
        return CURLE_HTTP_RETURNED_ERROR;
    }
    return CURLE_OK;
}

int EasyCurl::GetToString(const wxString& address, wxString& text)
{
    text.clear();
    // -1 is not a CURLcode; ErrorText returns nothing for it, and CheckUpdates then reports
    // "Transfer error -1.".
    if (!m_handle)
        return m_lastResult = -1;
    // The body is gathered as bytes and decoded only on success, so text stays empty after a
    // failure.
    std::string body;
    int code = BeginRequest(address, false);
    if (code == CURLE_OK)
        code = curl_easy_setopt(m_handle, CURLOPT_WRITEFUNCTION, &EasyCurl::WriteToString);
    if (code == CURLE_OK)
        code = curl_easy_setopt(m_handle, CURLOPT_WRITEDATA, &body);
    if (code == CURLE_OK)
        code = Perform();
    if (code == CURLE_OK)
        text = TextDecoding::Decode(body);
    return m_lastResult = code;
}

int EasyCurl::DownloadFile(const wxString& address, const wxString& fileName, const std::string& requiredStart)
{
    m_fileReport.clear();
    int code = ResultNoHandle;
    if (m_handle) {
        code = BeginRequest(address, true);
        if (code == CURLE_OK)
            code = curl_easy_setopt(m_handle, CURLOPT_HEADERFUNCTION, &EasyCurl::WriteToString);
        if (code == CURLE_OK)
            code = curl_easy_setopt(m_handle, CURLOPT_HEADERDATA, &m_headers);
        if (code == CURLE_OK)
            code = curl_easy_setopt(m_handle, CURLOPT_WRITEFUNCTION, &EasyCurl::WriteToStream);
        // Progress reporting is switched on only when a callback was set before this call.
        if (code == CURLE_OK && m_progressCallback) {
            code = curl_easy_setopt(m_handle, CURLOPT_XFERINFODATA, this);
            if (code == CURLE_OK)
                code = curl_easy_setopt(m_handle, CURLOPT_XFERINFOFUNCTION, &EasyCurlCallbacks::Progress);
            if (code == CURLE_OK)
                code = curl_easy_setopt(m_handle, CURLOPT_NOPROGRESS, 0L);
        }
        if (code == CURLE_OK)
            code = Transfer(fileName, requiredStart);
    }
    // Cleared after every download, whatever the outcome, so a callback must be set again before
    // the next DownloadFile.
    m_progressCallback = nullptr;
    m_progressData = nullptr;
    return m_lastResult = code;
}

int EasyCurl::Transfer(const wxString& fileName, const std::string& requiredStart)
{
    PartFile part;
    int code = ResultFileFailed;
    // The result is success only when the transfer, Finish, the optional start check and Commit
    // all succeed; otherwise a file or content code is returned.
    if (part.Open(fileName)) {
        {
            // The stream writes through the part file's own handle, which stays the part file's.
            wxFFile borrowed(part.File());
            wxFFileOutputStream stream(borrowed);
            code = curl_easy_setopt(m_handle, CURLOPT_WRITEDATA, static_cast<wxOutputStream*>(&stream));
            if (code == CURLE_OK)
                code = Perform();
            // Detaching before the block ends keeps the wxFFile destructor from closing the part
            // file's handle.
            borrowed.Detach();
        }
        if (code == CURLE_OK) {
            // Finish runs before the start check, which opens the part file by name to read its
            // first bytes.
            if (!part.Finish())
                code = ResultFileFailed;
            else if (!requiredStart.empty() && !StartsWith(part.Name(), requiredStart))
                code = ResultWrongContent;
            else if (!part.Commit())
                code = ResultFileFailed;
        }
    }
    if (code == ResultFileFailed)
        m_fileReport = part.ReportLines();
    return code;
}

int EasyCurl::GetContentLength(const wxString& address, std::int64_t& length)
{
    // -1 remains when the size is unknown; libcurl also reports -1 when the response has no
    // Content-Length.
    length = -1;
    if (!m_handle)
        return m_lastResult = CURLE_FAILED_INIT;
    int code = BeginRequest(address, false);
    if (code == CURLE_OK)
        code = curl_easy_setopt(m_handle, CURLOPT_NOBODY, 1L);
    if (code == CURLE_OK)
        code = curl_easy_setopt(m_handle, CURLOPT_HEADERFUNCTION, &EasyCurl::WriteToString);
    if (code == CURLE_OK)
        code = curl_easy_setopt(m_handle, CURLOPT_HEADERDATA, &m_headers);
    if (code == CURLE_OK)
        code = Perform();
    if (code == CURLE_OK) {
        curl_off_t reported = -1;
        if (curl_easy_getinfo(m_handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &reported) == CURLE_OK)
            length = reported;
    }
    return m_lastResult = code;
}
