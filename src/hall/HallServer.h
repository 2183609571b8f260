#pragma once
// The hall's HTTP side: the API, the site, and /metrics on an address of its own.

#include <memory>
#include <optional>
#include <string>

#include "hall/HallOptions.h"
#include "hall/HttpServer.h"
#include "hall/Metrics.h"
#include "hall/RateLimiter.h"
#include "hall/StaticSite.h"
#include "hall/StorePool.h"
#include "hall/TrustedProxies.h"
#include "hall/Verifier.h"

namespace orvanta::hall {

inline constexpr std::size_t MaxBodyBytes = std::size_t{2} * 1024 * 1024;

class HallServer {
public:
    // db: the database as given (a file made absolute); site: absolute or empty.
    HallServer(const HallOptions& options, const std::string& db, const std::string& site, Verifier& verifier,
               Metrics& metrics);
    ~HallServer();

    // Binds the addresses; false with error set when one cannot be bound or an option is wrong.
    bool Bind(std::string& error);
    // Serves on the server's own threads until Stop; returns at once.
    void Start();
    void Stop();

private:
    std::optional<HttpResponse> Head(const HttpRequest& request);
    std::optional<HttpResponse> ServeNow(const HttpRequest& request);
    HttpResponse Serve(const HttpRequest& request);
    HttpResponse ServeFile(const HttpRequest& request);
    // The API's reads, on a connection given to them.
    HttpResponse ServeRead(const HttpRequest& request, Store& store);
    // The submissions answered without a writer; nothing for a new game.
    std::optional<HttpResponse> PostNow(const HttpRequest& request);
    HttpResponse PostGame(const HttpRequest& request);
    HttpResponse Top(const HttpRequest& request, Store& store);
    HttpResponse MetricsPage();
    void Done(const HttpRequest& request, const HttpResponse& response, double seconds);

    HallOptions options_;
    Verifier& verifier_;
    Metrics& metrics_;
    RateLimiter rate_;
    TrustedProxies proxies_;
    std::optional<StaticSite> site_;
    // Reads never wait behind submissions for a connection.
    StorePool pool_, writePool_;
    // Last: destroyed first, so no request runs on what is gone.
    std::unique_ptr<HttpServer> api_, metricsServer_;
};

}  // namespace orvanta::hall
