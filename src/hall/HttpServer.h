#pragma once
// The hall's HTTP/1.1 server: one event loop over a few threads, so a connection costs memory,
// not a thread. It enforces what a public server must (deadlines for the head and the body, a
// minimum rate, limits on the head and the body, a cap on connections per address) and hands
// whole requests to the handlers, the ones that may wait on the database on a pool of their own.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "hall/HttpMessage.h"
#include "hall/Metrics.h"

namespace orvanta::hall {

struct HttpLimits {
    std::chrono::milliseconds HeadTime{10'000};  // from a connection's first byte to its whole head
    std::chrono::milliseconds IdleTime{5'000};   // a keep-alive connection waiting for its next request
    std::size_t MinBytesPerSecond = 4096;        // a body's, and a reader's, least rate after the first 10 s
    std::size_t MaxHeadBytes = std::size_t{16} * 1024;
    std::size_t MaxHeaders = 100;
    std::size_t MaxBodyBytes = std::size_t{2} * 1024 * 1024;
    int MaxConnectionsPerAddress = 64;  // 0: no cap
};

struct HttpHandlers {
    // Called with the head alone (Body empty), before the body is read or `100 Continue` sent:
    // an answer now refuses the request (the body is never read).
    std::function<std::optional<HttpResponse>(const HttpRequest&)> Head;
    // Tried first, on the event loop, so it must never wait: an answer, or nothing when the
    // request needs what may wait (the database). Absent: every request goes to Serve.
    std::function<std::optional<HttpResponse>(const HttpRequest&)> ServeNow;
    // Runs on the blocking pool and may wait.
    std::function<HttpResponse(const HttpRequest&)> Serve;
    // The client's address from the peer's and what it forwarded.
    std::function<std::string(const std::string& peer, const std::optional<std::string>& forwardedFor)> ClientOf;
    // The peer is never capped (a trusted proxy carries many clients).
    std::function<bool(const std::string& peer)> Uncapped;
    // Once an answer is sent or given up: for the log and the metrics. route is a fixed name.
    std::function<void(const HttpRequest&, const HttpResponse&, double seconds)> Done;
};

class HttpServer {
public:
    // threads: the event loop's; blockingThreads: the pool that runs handlers that wait.
    HttpServer(HttpLimits limits, HttpHandlers handlers, int threads, int blockingThreads, Metrics* metrics);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // ADDR:PORT; false with error set when it cannot be bound.
    bool Listen(const std::string& address, std::string& error);
    // Serves on the threads until Stop; returns at once.
    void Start();
    // Stops accepting, closes every connection, and returns once the threads have ended.
    void Stop();

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace orvanta::hall
