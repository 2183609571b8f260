#pragma once
// The hall's HTTP side: the API, the site, and /metrics on an address of its own.

#include <memory>
#include <string>

#include "hall/HallOptions.h"
#include "hall/Metrics.h"
#include "hall/RateLimiter.h"
#include "hall/StorePool.h"
#include "hall/Verifier.h"

namespace httplib {
class Server;
}

namespace orvanta::hall {

inline constexpr std::size_t MaxBodyBytes = std::size_t{2} * 1024 * 1024;

class HallServer {
public:
    // db: the database as given (a file made absolute); site: absolute or empty.
    HallServer(const HallOptions& options, const std::string& db, const std::string& site, Verifier& verifier,
               Metrics& metrics);
    ~HallServer();

    // Binds the addresses; false with error set when one cannot be bound.
    bool Bind(std::string& error);
    // Serves until Stop (blocks: call from a thread of its own).
    void ServeApi();
    void ServeMetrics();
    void Stop();
    bool HasMetrics() const { return metricsServer_ != nullptr; }

private:
    void Route();
    std::string ClientOf(const void* request) const;

    HallOptions options_;
    std::string site_;
    Verifier& verifier_;
    Metrics& metrics_;
    RateLimiter rate_;
    // Reads never wait behind submissions for a connection.
    StorePool pool_, writePool_;
    std::unique_ptr<httplib::Server> api_, metricsServer_;
    int apiSocket_ = -1;  // the API's listening socket once made
};

}  // namespace orvanta::hall
