#pragma once
// The hall's counters, served in Prometheus' text format. What every request counts is kept in
// atomics, so the request threads never wait for each other here.

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace orvanta::hall {

class Metrics {
public:
    // The routes a request counts under: fixed names, never the path a client sent.
    static constexpr std::array<std::string_view, 8> Routes{"api_games_post", "api_game",  "api_recording", "api_top",
                                                            "api_other",      "hall_json", "metrics",       "site"};
    static constexpr std::array<double, 12> LatencyBuckets{0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025,
                                                           0.05,   0.1,   0.25,   0.5,   1,    5};

    // delta: +1 when a connection opens, -1 when it closes.
    void CountConnection(int delta) { connections_ += delta; }
    void RequestBegan() { ++inFlight_; }
    // route: one of Routes (another counts as "api_other").
    void RequestEnded(std::string_view route, int status, double seconds);
    // outcome: "accepted", "refused", "duplicate", "handed_back", "failed"
    void CountVerification(const std::string& outcome, double seconds);
    void SetDatabaseUp(bool up) { databaseUp_ = up; }
    bool DatabaseUp() const { return databaseUp_; }
    // queueLength: below 0 when it could not be read (then left out).
    std::string Text(std::int64_t queueLength) const;

private:
    struct Latency {
        std::array<std::atomic<std::uint64_t>, LatencyBuckets.size()> Below{};
        std::atomic<std::uint64_t> Count{0}, Micros{0};
    };
    std::atomic<std::int64_t> connections_{0}, inFlight_{0};
    std::atomic<bool> databaseUp_{true};
    std::array<std::atomic<std::uint64_t>, 600> requests_{};  // by status
    std::array<Latency, Routes.size()> latency_{};
    mutable std::mutex mutex_;
    std::map<std::string, std::uint64_t> verifications_;
    double verificationSeconds_ = 0;
    std::uint64_t verificationCount_ = 0;
};

}  // namespace orvanta::hall
