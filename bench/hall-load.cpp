// 50 clients submit 1,000 games to a running orvanta-hall and read its table meanwhile: the
// latencies of GET /api/top while verifications run, and whether every game was judged once.
//   build/bench/hall_load_bench PORT DATA_DIR SOURCE_DIR [CLIENTS] [GAMES]
// bench/hall-load.sh starts the hall and runs this.

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "BenchFiles.h"
#include "hall/Digest.h"
#include "hall/Judge.h"

using nlohmann::json;
using Clock = std::chrono::steady_clock;

using namespace orvanta::bench;

namespace {

// Takes the list by value, so the sort leaves the caller's order alone. The rank is p times the
// count, rounded down and held to the last index: of 1,000 times, 0.5 picks index 500, 0.99 picks
// 990, and 1.0 would pick 1,000 but gets 999, the slowest. An empty list gives 0.
double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: hall_load_bench PORT DATA_DIR SOURCE_DIR [CLIENTS] [GAMES]\n");
        return 2;
    }
    const int port = std::atoi(argv[1]);
    const std::string data = argv[2], source = argv[3];
    const int clients = argc > 4 ? std::atoi(argv[4]) : 50, games = argc > 5 ? std::atoi(argv[5]) : 1000;
    // One genuine game cut at a different frame each time: a thousand submissions, one game.
    json base = {{"version", orvanta::hall::HallGameVersion()},
                 {"recording", ReadAll(source + "/bench/frames/play.txt")},
                 {"pass", orvanta::hall::Base64Encode(ReadAll(data + "/data/pass.txt"))},
                 {"scores", orvanta::hall::Base64Encode(ReadAll(source + "/bench/frames/low-scores.sco"))}};

    // Guards ids, topMs and postMs while the clients run; failures and allJudged are atomic
    // because they are used without it.
    std::mutex mutex;
    std::vector<double> topMs, postMs;
    std::vector<std::string> ids;
    std::atomic<int> failures{0};
    std::atomic<bool> allJudged{false};
    const auto started = Clock::now();
    // Gives back what the call returned, with its milliseconds. Whatever the lambda does is timed,
    // so a POST's figure includes writing its JSON out.
    auto timed = [](auto&& call) {
        const auto t = Clock::now();
        auto res = call();
        return std::make_pair(std::move(res), std::chrono::duration<double, std::milli>(Clock::now() - t).count());
    };
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c)
        threads.emplace_back([&, c] {
            httplib::Client http("127.0.0.1", port);
            http.set_keep_alive(true);
            http.set_tcp_nodelay(true);  // as browsers send: a body never waits for the head's acknowledgement
            http.set_read_timeout(60);
            std::vector<double> myTop, myPost;
            // The games are dealt out in strides, so no two clients send the same number: with 50
            // clients and 1,000 games, client 0 sends 0, 50 and so on to 950, twenty in all.
            for (int g = c; g < games; g += clients) {
                json body = base;
                // The one field that differs between submissions, 5420 to 6419 for 1,000 games;
                // the exit test wants a separate id for each.
                body["frames"] = 5420 + g;
                auto [res, ms] = timed([&] { return http.Post("/api/games", body.dump(), "application/json"); });
                myPost.push_back(ms);
                // A 202 brings an id but no verdict, which is asked for later by that id. A failed
                // POST keeps its time in the figures but adds no id and skips the table read.
                if (!res || res->status != 202) {
                    std::fprintf(stderr, "POST failed: %s\n",
                                 res ? (std::to_string(res->status) + " " + res->body).c_str()
                                     : httplib::to_string(res.error()).c_str());
                    ++failures;
                    continue;
                }
                {
                    std::lock_guard lock(mutex);
                    ids.push_back(json::parse(res->body)["id"]);
                }
                auto [top, topTime] = timed([&] { return http.Get("/api/top?n=20"); });
                if (!top || top->status != 200) ++failures;
                myTop.push_back(topTime);
            }
            // Go on reading the table while the hall verifies.
            while (!allJudged) {
                auto [top, topTime] = timed([&] { return http.Get("/api/top?n=20"); });
                if (!top || top->status != 200) ++failures;
                myTop.push_back(topTime);
                // With 50 clients this pause holds the reading to at most 1,000 requests a second.
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            // Each client keeps its times to itself until here, so that recording them never makes
            // one client wait for another.
            std::lock_guard lock(mutex);
            topMs.insert(topMs.end(), myTop.begin(), myTop.end());
            postMs.insert(postMs.end(), myPost.begin(), myPost.end());
        });

    // The clients read on until every game is judged.
    httplib::Client watcher("127.0.0.1", port);
    while (true) {
        // The sleep comes before the lock is taken: slept under it, the wait would keep clients
        // from adding their ids.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        std::lock_guard lock(mutex);
        if (ids.size() + static_cast<std::size_t>(failures) >= static_cast<std::size_t>(games)) break;
    }
    std::set<std::string> distinct;
    {
        std::lock_guard lock(mutex);
        distinct.insert(ids.begin(), ids.end());
    }
    int accepted = 0, refused = 0, pending = 0;
    std::set<std::string> waiting = distinct;
    while (!waiting.empty()) {
        for (auto it = waiting.begin(); it != waiting.end();) {
            // A failed request counts as an empty status, so its id stays in the set and is asked
            // for again next round.
            auto res = watcher.Get("/api/games/" + *it);
            const std::string status = res ? json::parse(res->body).value("status", "") : "";
            if (status == "accepted" || status == "refused") {
                (status == "accepted" ? accepted : refused) += 1;
                it = waiting.erase(it);
            } else {
                ++it;
            }
        }
        if (!waiting.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    // Has to come before the joins, since each client reads the table until this is set. After
    // them the lists are read without the lock, as no client is left to change them.
    allJudged = true;
    for (auto& t : threads) t.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    auto top = watcher.Get("/api/top?n=100");
    const std::size_t listed = top ? json::parse(top->body)["games"].size() : 0;
    std::printf("%d clients, %d submissions, %zu distinct ids, %d failed requests, %.1f s in all\n", clients, games,
                distinct.size(), failures.load(), seconds);
    std::printf("judged: %d accepted, %d refused (the same game again), %d pending; the table lists %zu\n", accepted,
                refused, pending, listed);
    std::printf("GET /api/top: %zu reads, p50 %.2f ms, p99 %.2f ms, max %.2f ms\n", topMs.size(),
                Percentile(topMs, 0.5), Percentile(topMs, 0.99), Percentile(topMs, 1.0));
    std::printf("POST /api/games: p50 %.2f ms, p99 %.2f ms\n", Percentile(postMs, 0.5), Percentile(postMs, 0.99));
    // Of 1,000 submissions exactly one may be accepted, and the table may list only one game. A
    // table that already held another game fails this, so the hall has to start with an empty one.
    return accepted == 1 && listed == 1 && distinct.size() == static_cast<std::size_t>(games) && failures == 0 ? 0 : 1;
}
