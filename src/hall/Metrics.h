#pragma once
// The hall's counters, served in Prometheus' text format.

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace orvanta::hall {

class Metrics {
public:
    void CountRequest(int status);
    // outcome: "accepted", "refused", "handed_back", "failed"
    void CountVerification(const std::string& outcome, double seconds);
    std::string Text(std::int64_t queueLength) const;

private:
    mutable std::mutex mutex_;
    std::map<int, std::uint64_t> requests_;
    std::map<std::string, std::uint64_t> verifications_;
    double verificationSeconds_ = 0;
    std::uint64_t verificationCount_ = 0;
};

}  // namespace orvanta::hall
