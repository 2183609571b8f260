/*
 * Keeps the times of each client's allowed submissions in a sliding one-minute window.
 */
#include "hall/RateLimiter.h"

namespace orvanta::hall {

namespace {
constexpr std::size_t ForgetAbove = 10'000;  // clients remembered before the quiet ones are dropped
}

bool RateLimiter::Allow(const std::string& client, std::chrono::steady_clock::time_point now) {
    if (perMinute_ <= 0) return true;
    const auto window = std::chrono::minutes(1);
    std::lock_guard lock(mutex_);
    // Clients whose newest time has left the window carry no information, so dropping them changes
    // no answer.
    if (recent_.size() > ForgetAbove)
        std::erase_if(recent_,
                      [&](const auto& entry) { return entry.second.empty() || now - entry.second.back() >= window; });
    auto& times = recent_[client];
    while (!times.empty() && now - times.front() >= window) times.pop_front();
    // Refused tries are not recorded, so they do not lengthen the wait.
    if (static_cast<int>(times.size()) >= perMinute_) return false;
    times.push_back(now);
    return true;
}

}  // namespace orvanta::hall
