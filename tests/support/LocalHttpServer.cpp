/*
 * Runs a loopback HTTP server on its own threads. The constructor opens a listener on a port the
 * system picks and starts AcceptLoop, which gives each accepted connection a worker thread running
 * Answer. Answer reads one request head, records it, looks up its path in the replies set by Serve
 * and writes one reply, pausing the body at holdAfter until Release or the destructor. One mutex
 * guards the replies, requests, open clients, workers and hold state, and one condition variable
 * signals holds, releases and the stop.
 */
#include "LocalHttpServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace TestSupport {

namespace {

#ifdef _WIN32
using Socket = SOCKET;
constexpr int kShutBoth = SD_BOTH;
constexpr int kSendFlags = 0;
void CloseSocket(Socket s) { closesocket(s); }
bool IsValid(Socket s) { return s != INVALID_SOCKET; }
// A function-local static makes WSAStartup run once, at the first listener, and WSACleanup run at
// program exit.
void StartNetwork()
{
    struct NetworkUse {
        NetworkUse()
        {
            WSADATA data;
            WSAStartup(MAKEWORD(2, 2), &data);
        }
        ~NetworkUse() { WSACleanup(); }
    };
    static NetworkUse network;
}
#else
using Socket = int;
constexpr int kShutBoth = SHUT_RDWR;
// A client that hung up must not end the test program with SIGPIPE.
constexpr int kSendFlags = MSG_NOSIGNAL;
void CloseSocket(Socket s) { close(s); }
bool IsValid(Socket s) { return s >= 0; }
void StartNetwork() {}
#endif

// The class keeps sockets as std::intptr_t so its header needs no socket types; this turns them
// back.
Socket AsSocket(std::intptr_t s) { return static_cast<Socket>(s); }

// A socket listening on 127.0.0.1 at a free port; invalid when that fails.
Socket ListenOnLoopback(int& port)
{
    StartNetwork();
    Socket s = socket(AF_INET, SOCK_STREAM, 0);
    if (!IsValid(s))
        return s;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname then reads the port it bound, which
    // goes into port.
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || listen(s, 16) != 0
        || getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        CloseSocket(s);
        return static_cast<Socket>(-1);
    }
    port = ntohs(address.sin_port);
    return s;
}

bool Readable(Socket s, int timeoutMs)
{
    fd_set set;
    FD_ZERO(&set);
    FD_SET(s, &set);
    // Splits the milliseconds for select, e.g. 50 gives 0 seconds and 50000 microseconds; the
    // result is true only when a connection or data is waiting.
    timeval wait{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    return select(int(s) + 1, &set, nullptr, nullptr, &wait) > 0;
}

const char* Reason(int status)
{
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    // Any status not listed still gets a reason phrase, so the status line keeps its three parts.
    default: return "Status";
    }
}

} // namespace

LocalHttpServer::LocalHttpServer()
{
    const Socket listener = ListenOnLoopback(m_port);
    // On failure no acceptor starts and m_listener stays -1, which the destructor checks before
    // closing.
    if (!IsValid(listener)) {
        ADD_FAILURE() << "the test server cannot listen on 127.0.0.1";
        return;
    }
    m_listener = std::intptr_t(listener);
    m_acceptor = std::thread([this] { AcceptLoop(); });
}

LocalHttpServer::~LocalHttpServer()
{
    {
        // Setting the stop and shutting down every open client under the lock makes the workers'
        // blocked recv and send calls return, while the notify_all after it wakes any reply held
        // at its hold point.
        std::lock_guard<std::mutex> guard(m_lock);
        m_stop = true;
        for (std::intptr_t client : m_clients)
            shutdown(AsSocket(client), kShutBoth);
    }
    m_changed.notify_all();
    // The acceptor is joined before the workers because only it adds to m_workers; once it has
    // ended, that list no longer changes.
    if (m_acceptor.joinable())
        m_acceptor.join();
    for (std::thread& worker : m_workers)
        worker.join();
    if (m_listener != -1)
        CloseSocket(AsSocket(m_listener));
}

void LocalHttpServer::Serve(const std::string& path, Reply reply)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_replies[path] = std::move(reply);
}

std::string LocalHttpServer::Url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

std::vector<LocalHttpServer::Request> LocalHttpServer::Requests() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_requests;
}

bool LocalHttpServer::WaitUntilHeld(int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_lock);
    // m_held only grows, so this is true once any reply has reached its hold point, even one
    // reached before the call.
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_held > 0; });
}

void LocalHttpServer::Release()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // m_released never goes back to false, so replies that reach their hold point later send
        // their whole body without waiting.
        m_released = true;
    }
    m_changed.notify_all();
}

int LocalHttpServer::UnusedPort()
{
    int port = 0;
    // Closing the listener frees the port again, so a connection there is refused; a failed listen
    // returns 0.
    const Socket s = ListenOnLoopback(port);
    if (IsValid(s))
        CloseSocket(s);
    return port;
}

void LocalHttpServer::AcceptLoop()
{
    const Socket listener = AsSocket(m_listener);
    while (!m_stop) {
        // Polled, so that the destructor's stop is seen within 50 ms.
        if (!Readable(listener, 50))
            continue;
        // A failed accept is skipped rather than ending the loop.
        const Socket client = accept(listener, nullptr, nullptr);
        if (!IsValid(client))
            continue;
        // Taking the lock keeps m_clients and m_workers in step with the destructor, which shuts
        // down the listed clients under the same lock.
        std::lock_guard<std::mutex> guard(m_lock);
        m_clients.push_back(std::intptr_t(client));
        m_workers.emplace_back([this, client] { Answer(std::intptr_t(client)); });
    }
}

bool LocalHttpServer::SendAll(std::intptr_t client, const char* data, size_t size)
{
    while (size > 0) {
        // send may take only part of the buffer; the loop sends the rest from where it stopped,
        // and an error or a closed connection ends it with false.
        const auto sent = send(AsSocket(client), data, int(size), kSendFlags);
        if (sent <= 0)
            return false;
        data += sent;
        size -= size_t(sent);
    }
    return true;
}

void LocalHttpServer::Answer(std::intptr_t client)
{
    std::string received;
    char buffer[4096];
    // Reads until the blank line that ends the head, until 65536 bytes, or until the peer ends;
    // bytes after the head are not used.
    while (received.find("\r\n\r\n") == std::string::npos && received.size() < 65536) {
        const auto got = recv(AsSocket(client), buffer, int(sizeof(buffer)), 0);
        if (got <= 0)
            break;
        received.append(buffer, size_t(got));
    }
    // Without a complete head nothing is answered, and the connection is just closed.
    const size_t headEnd = received.find("\r\n\r\n");
    if (headEnd != std::string::npos) {
        Request request;
        const size_t lineEnd = received.find("\r\n");
        const std::string line = received.substr(0, lineEnd);
        const size_t space1 = line.find(' ');
        // For "GET /a HTTP/1.1", space1 is 3 and space2 is 6, so the path is the two characters
        // "/a".
        const size_t space2 = line.find(' ', space1 + 1);
        request.method = line.substr(0, space1);
        request.path = line.substr(space1 + 1, space2 - space1 - 1);
        // Takes everything after the request line, up to and including the last header's CR LF:
        // headEnd - lineEnd equals headEnd + 2 - (lineEnd + 2). With no header lines it is empty.
        request.headers = received.substr(lineEnd + 2, headEnd - lineEnd);

        // Paths not given to Serve get a 404, and the request is recorded either way.
        Reply reply{404, "Not found"};
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_requests.push_back(request);
            const auto found = m_replies.find(request.path);
            if (found != m_replies.end())
                reply = found->second;
        }
        std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + Reason(reply.status) + "\r\n";
        if (reply.sendLength)
            head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
        head += "Connection: close\r\n";
        for (const std::string& header : reply.headers)
            head += header + "\r\n";
        head += "\r\n";
        bool ok = SendAll(client, head.data(), head.size());
        if (ok && request.method != "HEAD") {
            // With holdAfter at npos, first equals the body size and nothing is held; e.g. a
            // 10-byte body with holdAfter 4 sends 4 bytes, waits, then sends 6.
            const size_t first = std::min(reply.holdAfter, reply.body.size());
            ok = SendAll(client, reply.body.data(), first);
            if (ok && first < reply.body.size()) {
                std::unique_lock<std::mutex> lock(m_lock);
                // The wait ends at Release or at the destructor's stop; the lock is dropped before
                // the rest is sent so other threads can use the server meanwhile.
                ++m_held;
                m_changed.notify_all();
                m_changed.wait(lock, [this] { return m_released || m_stop; });
                lock.unlock();
                SendAll(client, reply.body.data() + first, reply.body.size() - first);
            }
        }
    }
    std::lock_guard<std::mutex> guard(m_lock);
    // The client leaves m_clients under the lock before its socket closes, so the destructor shuts
    // down only sockets that are still open.
    m_clients.erase(std::remove(m_clients.begin(), m_clients.end(), client), m_clients.end());
    CloseSocket(AsSocket(client));
}

} // namespace TestSupport
