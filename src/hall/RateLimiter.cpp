#include "hall/RateLimiter.h"

#include <algorithm>
#include <functional>

namespace orvanta::hall {

namespace {

constexpr RateLimiter::Clock::rep Minute =
    std::chrono::duration_cast<RateLimiter::Clock::duration>(std::chrono::minutes(1)).count();

}  // namespace

RateLimiter::RateLimiter(int perMinute, std::size_t remembered)
    : perMinute_(perMinute), rememberedPerShard_(std::max<std::size_t>(1, remembered / ShardCount / 2)) {}

RateLimiter::Shard& RateLimiter::ShardOf(const std::string& client) {
    // The top bits: the maps inside a shard pick their buckets with the low ones.
    const std::size_t hash = std::hash<std::string>{}(client);
    return shards_[(hash >> (sizeof(std::size_t) * 8 - 4)) % ShardCount];
}

RateLimiter::Clock::rep RateLimiter::Advance(Shard& shard, Clock::time_point when, Dropped& dropped) {
    // Threads read the clock before they take the lock: a time a little older than one already
    // counted is taken as that one, so each record stays in order.
    const Clock::rep now = std::max(shard.Latest, when.time_since_epoch().count());
    shard.Latest = now;
    if (!shard.Used) {
        shard.Used = true;
        shard.Started = now;
    }
    if (now - shard.Started >= Minute) NextGeneration(shard, now, dropped);
    return now;
}

void RateLimiter::NextGeneration(Shard& shard, Clock::rep now, Dropped& dropped) {
    dropped.First.swap(shard.Previous);
    if (now - shard.Started >= 2 * Minute)
        dropped.Second.swap(shard.Current);  // its clients too were last seen a minute ago
    else
        shard.Previous.swap(shard.Current);
    shard.Started = now;
}

RateLimiter::Recent& RateLimiter::Touch(Shard& shard, const std::string& client, Clock::rep now,
                                        Dropped& dropped) const {
    auto it = shard.Current.find(client);
    if (it == shard.Current.end()) {
        if (auto node = shard.Previous.extract(client)) {
            it = shard.Current.insert(std::move(node)).position;
        } else {
            // A flood of new addresses starts the next generation early, so memory stays
            // bounded; the clients forgotten then get a fresh minute, the price of never
            // scanning them. Those that keep coming are carried over each time.
            if (shard.Current.size() >= rememberedPerShard_) NextGeneration(shard, now, dropped);
            it = shard.Current.try_emplace(client).first;
        }
    }
    Recent& recent = it->second;
    while (recent.First < recent.Times.size() && now - recent.Times[recent.First] >= Minute) ++recent.First;
    if (recent.First > 0 && recent.First * 2 >= recent.Times.size()) {
        recent.Times.erase(recent.Times.begin(), recent.Times.begin() + static_cast<std::ptrdiff_t>(recent.First));
        recent.First = 0;
    }
    return recent;
}

bool RateLimiter::Allow(const std::string& client, Clock::time_point when) {
    if (perMinute_ <= 0) return true;
    Shard& shard = ShardOf(client);
    Dropped dropped;  // declared before the lock, so freed after it is let go
    std::lock_guard lock(shard.Mutex);
    const Clock::rep now = Advance(shard, when, dropped);
    Recent& recent = Touch(shard, client, now, dropped);
    if (recent.Times.size() - recent.First >= static_cast<std::size_t>(perMinute_)) return false;
    recent.Times.push_back(now);
    return true;
}

std::chrono::seconds RateLimiter::RetryAfter(const std::string& client, Clock::time_point when) {
    if (perMinute_ <= 0) return std::chrono::seconds(0);
    Shard& shard = ShardOf(client);
    Dropped dropped;
    std::lock_guard lock(shard.Mutex);
    const Clock::rep now = Advance(shard, when, dropped);
    const Recent* recent = nullptr;
    for (const Clients* clients : {&shard.Current, &shard.Previous})
        if (auto it = clients->find(client); it != clients->end() && !recent) recent = &it->second;
    if (!recent) return std::chrono::seconds(0);
    const auto live = std::upper_bound(recent->Times.begin() + static_cast<std::ptrdiff_t>(recent->First),
                                       recent->Times.end(), now - Minute);
    const auto passed = recent->Times.end() - live;
    // One more passes once all but perMinute - 1 of them have expired.
    if (passed < perMinute_) return std::chrono::seconds(0);
    const Clock::rep wait = *(live + (passed - perMinute_)) + Minute - now;
    return std::chrono::ceil<std::chrono::seconds>(Clock::duration(wait));
}

}  // namespace orvanta::hall
