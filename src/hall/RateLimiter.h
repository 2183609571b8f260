#pragma once
// At most N submissions a minute from one client address, at a cost per request that does not
// grow with the number of addresses seen.

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace orvanta::hall {

class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;
    // Clients remembered at once across the shards, beyond which the oldest are forgotten early.
    static constexpr std::size_t DefaultRemembered = 1'000'000;

    // perMinute 0: no limit.
    explicit RateLimiter(int perMinute, std::size_t remembered = DefaultRemembered);

    // True when the client may submit now (and counts it): fewer than N passed in the minute
    // before now. Always true with a limit of 0.
    bool Allow(const std::string& client, Clock::time_point now = Clock::now());
    // How long until Allow would pass for the client (zero when it would now), in whole seconds
    // rounded up. Counts nothing.
    std::chrono::seconds RetryAfter(const std::string& client, Clock::time_point now = Clock::now());

private:
    // A client's passed requests of the last minute, oldest first, from First on.
    struct Recent {
        std::vector<Clock::rep> Times;
        std::size_t First = 0;
    };
    using Clients = std::unordered_map<std::string, Recent>;
    // Clients seen in this generation, and those last seen in the one before. A generation
    // lasts a minute (less only under a flood of new addresses), so what the one before the
    // last held has expired: dropping it forgets clients without looking at them. A cache line
    // each, so that threads on different shards do not share one.
    struct alignas(64) Shard {
        std::mutex Mutex;
        Clients Current, Previous;
        Clock::rep Started = 0;  // when Current began
        Clock::rep Latest = 0;   // the latest time seen, so that times only go forward
        bool Used = false;
    };
    static constexpr std::size_t ShardCount = 16;

    // Maps taken out of a shard, freed once its lock is let go.
    struct Dropped {
        Clients First, Second;
    };

    Shard& ShardOf(const std::string& client);
    // The shard's time for a request at when, and a new generation begun when one is due.
    static Clock::rep Advance(Shard& shard, Clock::time_point when, Dropped& dropped);
    static void NextGeneration(Shard& shard, Clock::rep now, Dropped& dropped);
    // The client's record, moved into Current (or made there), its expired times gone.
    Recent& Touch(Shard& shard, const std::string& client, Clock::rep now, Dropped& dropped) const;

    int perMinute_;
    std::size_t rememberedPerShard_;
    std::array<Shard, ShardCount> shards_;
};

}  // namespace orvanta::hall
