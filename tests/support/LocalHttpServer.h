// A small HTTP/1.1 server on 127.0.0.1 for the network tests, run on background threads
// of the test program itself (no outside tool, no internet). It answers each path with the
// reply the test set for it (404 for others), HEAD with the headers only, and closes every
// connection after one reply. A reply can hold its body back part-way until the test
// releases it or the server stops, which gives the tests a slow or stalled server.
//
//   LocalHttpServer server;
//   server.Serve("/soft/versions.txt", {200, "Halvorix,2.8\r\n"});
//   CheckUpdates::GetVersion("Halvorix", version, server.Url("/soft/versions.txt"));
//
// Thread safety: every member may be called from any thread (one lock guards the state).
#pragma once

#include "net/EasyCurl.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace TestSupport {

// Where the main window's register download asks for the register, and a body of size
// bytes (at least 4) that starts as a zip file does, for the server to answer it with.
inline const std::string RegisterDownloadPath = "/rrl-updates/spectra_rrl.zip";

inline std::string ZipBody(size_t size)
{
    std::string body("PK\x03\x04", 4);
    body.resize(size, 'z');
    return body;
}

class LocalHttpServer {
public:
    struct Reply {
        Reply(int status = 200, std::string body = std::string(), std::vector<std::string> headers = {},
              bool sendLength = true, size_t holdAfter = std::string::npos)
            : status(status), body(std::move(body)), headers(std::move(headers)), sendLength(sendLength),
              holdAfter(holdAfter)
        {
        }

        int status;
        std::string body;
        // Further header lines, e.g. "Location: /file.zip".
        std::vector<std::string> headers;
        // Without a length the body ends when the connection closes.
        bool sendLength;
        // Sends this many body bytes, then waits for Release() (or the server's end)
        // before the rest; npos sends the body at once.
        size_t holdAfter;
    };
    // One request received.
    struct Request {
        std::string method;
        std::string path;
        // The request's header lines, CR LF ended.
        std::string headers;
    };

    // Listens on 127.0.0.1 at a free port; a test fails when it cannot.
    LocalHttpServer();
    // Stops: releases held replies, closes every connection and waits for its threads.
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    void Serve(const std::string& path, Reply reply);
    int Port() const { return m_port; }
    // "http://127.0.0.1:<port>" followed by path.
    std::string Url(const std::string& path) const;
    std::vector<Request> Requests() const;

    // Waits until a reply has reached its hold point; false when the time runs out.
    bool WaitUntilHeld(int timeoutMs = 10000) const;
    // Lets every held reply, and those to come, send the rest of their body.
    void Release();

    // A port on 127.0.0.1 on which nothing listens (a connection there is refused).
    static int UnusedPort();

private:
    void AcceptLoop();
    void Answer(std::intptr_t client);
    bool SendAll(std::intptr_t client, const char* data, size_t size);

    std::intptr_t m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_lock;
    mutable std::condition_variable m_changed;
    std::map<std::string, Reply> m_replies;
    std::vector<Request> m_requests;
    std::vector<std::intptr_t> m_clients;
    std::vector<std::thread> m_workers;
    bool m_released = false;
    int m_held = 0;
    std::thread m_acceptor;
};

// Changes the HTTP client's transfer limits for one test (a stalled server then ends the
// transfer within seconds) and restores them afterwards.
class ScopedTransferLimits {
public:
    explicit ScopedTransferLimits(const EasyCurl::Limits& limits) : m_previous(EasyCurl::GetLimits())
    {
        EasyCurl::SetLimits(limits);
    }
    ~ScopedTransferLimits() { EasyCurl::SetLimits(m_previous); }
    ScopedTransferLimits(const ScopedTransferLimits&) = delete;
    ScopedTransferLimits& operator=(const ScopedTransferLimits&) = delete;

private:
    EasyCurl::Limits m_previous;
};

} // namespace TestSupport
