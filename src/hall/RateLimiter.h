#pragma once
// At most N submissions a minute from one client address.

#include <chrono>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

namespace orvanta::hall {

class RateLimiter {
public:
    explicit RateLimiter(int perMinute) : perMinute_(perMinute) {}
    // True when the client may submit now (and counts it); always true with a limit of 0.
    bool Allow(const std::string& client, std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now());

private:
    int perMinute_;
    std::mutex mutex_;
    std::unordered_map<std::string, std::deque<std::chrono::steady_clock::time_point>> recent_;
};

}  // namespace orvanta::hall
