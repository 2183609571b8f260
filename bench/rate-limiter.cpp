// The submission limiter's cost per request: every request from one address, and each from a new
// one of 1,000,000, on several threads at once. Prints requests a second for each.
//   build/bench/rate_limiter_bench [THREADS]    (default: the number of cores)

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "hall/RateLimiter.h"

using orvanta::hall::RateLimiter;

namespace {

constexpr int Addresses = 1'000'000;

// Each thread asks for its share of the list, the clock read per request as the hall does.
double RequestsPerSecond(RateLimiter& limiter, const std::vector<std::string>& clients, int threads) {
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> workers;
    const std::size_t share = clients.size() / static_cast<std::size_t>(threads);
    unsigned allowed = 0;
    std::vector<unsigned> counts(static_cast<std::size_t>(threads));
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            const std::size_t from = share * static_cast<std::size_t>(t);
            for (std::size_t i = from; i < from + share; ++i)
                counts[static_cast<std::size_t>(t)] += limiter.Allow(clients[i]);
        });
    for (auto& w : workers) w.join();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    for (unsigned c : counts) allowed += c;
    if (allowed == 0) std::fputs("rate limiter bench: nothing passed\n", stderr);
    return static_cast<double>(share * static_cast<std::size_t>(threads)) / took.count();
}

}  // namespace

int main(int argc, char** argv) {
    const int threads = argc > 1 ? std::atoi(argv[1]) : static_cast<int>(std::thread::hardware_concurrency());
    if (threads < 1) {
        std::fputs("usage: rate_limiter_bench [THREADS]\n", stderr);
        return 2;
    }
    std::vector<std::string> many;
    many.reserve(Addresses);
    for (int i = 0; i < Addresses; ++i)
        many.push_back("2001:db8::" + std::to_string(i >> 16) + ":" + std::to_string(i & 0xFFFF));
    const std::vector<std::string> one(Addresses, "203.0.113.7");

    RateLimiter sameAddress(10), newAddresses(10);
    std::printf("threads %d, limit 10 a minute\n", threads);
    std::printf("1 address:          %12.0f requests/s\n", RequestsPerSecond(sameAddress, one, threads));
    std::printf("1,000,000 addresses: %11.0f requests/s\n", RequestsPerSecond(newAddresses, many, threads));
    // Once more with the maps full: the second pass finds every address remembered.
    std::printf("the same again:      %11.0f requests/s\n", RequestsPerSecond(newAddresses, many, threads));
    return 0;
}
