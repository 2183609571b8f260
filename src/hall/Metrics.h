#pragma once
// The hall's counters, served in Prometheus' text format.

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace orvanta::hall {

class Metrics {
public:
    // delta: +1 when a connection opens, -1 when it closes.
    void CountConnection(int delta) { connections_ += delta; }
    void RequestBegan() { ++inFlight_; }
    // route: a fixed name ("api_games_post", "site", ...), never the path a client sent.
    void RequestEnded(const std::string& route, int status, double seconds);
    // outcome: "accepted", "refused", "duplicate", "handed_back", "failed"
    void CountVerification(const std::string& outcome, double seconds);
    void SetDatabaseUp(bool up) { databaseUp_ = up; }
    bool DatabaseUp() const { return databaseUp_; }
    // queueLength: below 0 when it could not be read (then left out).
    std::string Text(std::int64_t queueLength) const;

    static constexpr std::array<double, 12> LatencyBuckets{0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025,
                                                           0.05,   0.1,   0.25,   0.5,   1,    5};

private:
    struct Latency {
        std::array<std::uint64_t, LatencyBuckets.size()> Below{};
        std::uint64_t Count = 0;
        double Sum = 0;
    };
    std::atomic<std::int64_t> connections_{0}, inFlight_{0};
    std::atomic<bool> databaseUp_{true};
    mutable std::mutex mutex_;
    std::map<int, std::uint64_t> requests_;
    std::map<std::string, Latency> latency_;
    std::map<std::string, std::uint64_t> verifications_;
    double verificationSeconds_ = 0;
    std::uint64_t verificationCount_ = 0;
};

}  // namespace orvanta::hall
