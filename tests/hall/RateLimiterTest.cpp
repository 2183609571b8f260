// The submission limit per client: N in any minute, the time until the next may pass, many
// clients at once and many threads on one.

#include "hall/RateLimiter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace orvanta::hall {
namespace {

using namespace std::chrono_literals;
using Clock = RateLimiter::Clock;

// A fixed start, so that every time in a test is written as an offset from it.
const Clock::time_point T0 = Clock::time_point(1000h);

std::string Address(int i) {
    return "10." + std::to_string(i >> 16 & 255) + "." + std::to_string(i >> 8 & 255) + "." + std::to_string(i & 255);
}

TEST(RateLimiter, AllowsNAMinutePerClientAndZeroMeansNoLimit) {
    RateLimiter limiter(3);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(limiter.Allow("a", T0 + i * 1s)) << i;
    EXPECT_FALSE(limiter.Allow("a", T0 + 3s));
    EXPECT_FALSE(limiter.Allow("a", T0 + 4s));  // a refused one is not counted, and still refused
    EXPECT_TRUE(limiter.Allow("b", T0 + 4s));   // each client has its own count
    EXPECT_TRUE(limiter.Allow("::1", T0 + 4s));

    RateLimiter unlimited(0);
    for (int i = 0; i < 10'000; ++i) ASSERT_TRUE(unlimited.Allow("a", T0)) << i;
    EXPECT_EQ(unlimited.RetryAfter("a", T0), 0s);
}

struct Step {
    Clock::duration at;
    bool allowed;
    std::chrono::seconds retryAfter;  // asked after the request
};

TEST(RateLimiter, TheMinuteSlidesWithEachRequest) {
    // A limit of 3 with requests at 0, 10 and 20 s: the next passes as each of them turns a minute
    // old, never earlier; Retry-After says when, rounded up to a whole second.
    const std::vector<Step> steps = {
        {0s, true, 0s},    {10s, true, 0s},        {20s, true, 40s},
        {30s, false, 30s}, {59'999ms, false, 1s},  {60s, true, 10s},  // the one at 0 has expired: 10, 20 and 60 now
        {60s, false, 10s}, {69'500ms, false, 1s},  {70s, true, 10s},
        {80s, true, 40s},  {119'999ms, false, 1s}, {200s, true, 0s},  // all long gone: a fresh minute
        {200s, true, 0s},  {200s, true, 60s},      {200s, false, 60s},
    };
    RateLimiter limiter(3);
    for (const Step& s : steps) {
        const auto at = std::chrono::duration_cast<std::chrono::milliseconds>(s.at).count();
        EXPECT_EQ(limiter.Allow("client", T0 + s.at), s.allowed) << "at " << at << " ms";
        EXPECT_EQ(limiter.RetryAfter("client", T0 + s.at), s.retryAfter) << "at " << at << " ms";
    }
}

TEST(RateLimiter, RetryAfterCountsNothingAndKnowsNoStranger) {
    RateLimiter limiter(1);
    EXPECT_EQ(limiter.RetryAfter("stranger", T0), 0s);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(limiter.RetryAfter("a", T0), 0s);
    EXPECT_TRUE(limiter.Allow("a", T0 + 500ms));
    EXPECT_EQ(limiter.RetryAfter("a", T0 + 1s), 60s);  // 59.5 s, rounded up
    EXPECT_EQ(limiter.RetryAfter("a", T0 + 60s), 1s);
    EXPECT_EQ(limiter.RetryAfter("a", T0 + 60'500ms), 0s);
    EXPECT_TRUE(limiter.Allow("a", T0 + 60'500ms));
}

TEST(RateLimiter, ARequestTimedBeforeOneCountedIsTakenAsThatOne) {
    // Threads read the clock before the lock: an older time arriving late must not let a
    // client pass early nor disorder what is remembered.
    RateLimiter limiter(1);
    EXPECT_TRUE(limiter.Allow("a", T0 + 100s));
    EXPECT_FALSE(limiter.Allow("a", T0 + 30s));
    EXPECT_FALSE(limiter.Allow("a", T0 + 159s));
    EXPECT_EQ(limiter.RetryAfter("a", T0), 1s);  // from 159 s, the latest seen
    EXPECT_TRUE(limiter.Allow("a", T0 + 160s));
}

TEST(RateLimiter, ClientsAreRememberedAcrossTheMinutesTheyNeed) {
    // Requests spread over several minutes, so that each client's record has been carried from one
    // minute's map to the next: every one is still refused until its own minute is over.
    RateLimiter limiter(2);
    for (int i = 0; i < 5000; ++i) ASSERT_TRUE(limiter.Allow(Address(i), T0 + 50s)) << i;
    for (int i = 0; i < 5000; ++i) ASSERT_TRUE(limiter.Allow(Address(i), T0 + 100s)) << i;
    for (int i = 0; i < 5000; ++i) ASSERT_FALSE(limiter.Allow(Address(i), T0 + 109s)) << i;
    for (int i = 0; i < 5000; ++i) ASSERT_EQ(limiter.RetryAfter(Address(i), T0 + 109s), 1s) << i;
    // At 110 s the first request of each is a minute old; one more passes, then none.
    for (int i = 0; i < 5000; ++i) ASSERT_TRUE(limiter.Allow(Address(i), T0 + 110s)) << i;
    for (int i = 0; i < 5000; ++i) ASSERT_FALSE(limiter.Allow(Address(i), T0 + 159s)) << i;
    for (int i = 0; i < 5000; ++i) ASSERT_TRUE(limiter.Allow(Address(i), T0 + 400s)) << i;
}

TEST(RateLimiter, AFloodOfNewAddressesNeitherFailsNorFreesAClientThatKeepsComing) {
    // Room for one client per shard and minute: each new address starts a new generation early,
    // yet a client seen in between is carried along each time and stays limited.
    RateLimiter limiter(1, 32);
    ASSERT_TRUE(limiter.Allow("steady", T0));
    for (int i = 0; i < 20'000; ++i) {
        ASSERT_TRUE(limiter.Allow(Address(i), T0 + 1s)) << i;
        ASSERT_FALSE(limiter.Allow("steady", T0 + 1s)) << i;
    }
    EXPECT_EQ(limiter.RetryAfter("steady", T0 + 1s), 59s);
}

TEST(RateLimiter, ThreadsOnOneClientGetExactlyTheLimit) {
    RateLimiter limiter(1000);
    std::atomic<int> allowed{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 500; ++i) {
                if (limiter.Allow("shared", T0 + std::chrono::milliseconds(i))) ++allowed;
                limiter.Allow(Address(t * 1000 + i), T0);  // other shards busy meanwhile
            }
        });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(allowed.load(), 1000);
    EXPECT_FALSE(limiter.Allow("shared", T0 + 59s));
}

}  // namespace
}  // namespace orvanta::hall
