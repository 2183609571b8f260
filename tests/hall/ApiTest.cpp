// orvanta-hall over real HTTP on 127.0.0.1, the same cases against an SQLite file and a
// throwaway PostgreSQL cluster.

#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <map>
#include <regex>

#include <nlohmann/json.hpp>

#include "HallApiFixture.h"
#include "hall/Judge.h"

namespace orvanta::test {
namespace {

// Runs the hall as a process of its own and talks to it from outside: games are posted over HTTP,
// verdicts are polled for, and the table, metrics, log and exit code are read back. The
// parameterised cases run once for each database the fixture offers, while the last test works on
// the PostgreSQL cluster directly. Halls started one after another in a case share its database,
// so a later one finds what an earlier one stored. That is what the restart cases rest on, and why
// each further hall gets a log file of its own.
HALL_DATABASES(HallApi);

TEST_P(HallApi, GenuineGameIsAcceptedRankedListedOnceAndModerated) {
    const int metricsPort = FreePort();
    auto hall = Start({"--workers", "2", "--metrics", "127.0.0.1:" + std::to_string(metricsPort)});
    const RecordedRun& run = PlayedGame();
    const std::int64_t score = ScoreTyped(run, "RA");
    hall::Submission s = run.Game;
    s.ClaimedScore = score;
    // The verdict is later expected to carry "RA", the name typed in the recorded game, so this
    // submitted name must not be what the table shows.
    s.Name = "PLAYER";

    // The claim is no part of a submission's identity: the one with a claim too high is cut
    // a little later, so it is a submission of its own.
    hall::Submission greedy = s;
    greedy.Frames += 30;
    greedy.ClaimedScore = score + 500;
    // With two workers either game may be judged first. The greedy one must be refused for its
    // claim in both orders, never as a duplicate of the accepted one.
    const std::string refusedId = Post(*hall, Body(greedy));
    const std::string id = Post(*hall, Body(s));
    ASSERT_FALSE(id.empty());
    EXPECT_EQ(Post(*hall, Body(s)), id) << "the same submission again gets the first id";

    const json status = Judged(*hall, id);
    EXPECT_EQ(status["status"], "accepted") << status.dump();
    EXPECT_EQ(status["score"], score);
    // Score, level, name and frames in the status come from the replay, so they show that the game
    // was really played through.
    EXPECT_EQ(status["level"], 2);
    EXPECT_EQ(status["name"], "RA");
    EXPECT_EQ(status["rank"], 1);
    EXPECT_GT(status["frames"].get<int>(), 1000);

    const json refused = Judged(*hall, refusedId);
    EXPECT_EQ(refused["status"], "refused");
    EXPECT_EQ(refused["reason"], "the replay ends at " + hall::WithThousands(score) + " points, not the " +
                                     hall::WithThousands(score + 500) + " claimed");
    // Indexing a const json with a missing key is undefined, so a refused game has to carry "rank"
    // with the value null rather than leave it out.
    EXPECT_EQ(refused["rank"], nullptr);

    // The same game cut later is another submission but not another place in the table.
    hall::Submission later = s;
    // Sixty frames, where the greedy copy took thirty, keep this cut apart from both earlier
    // submissions; otherwise the post would get an old id back and test nothing new.
    later.Frames += 60;
    const json again = Judged(*hall, Post(*hall, Body(later)));
    EXPECT_EQ(again["status"], "refused");
    EXPECT_EQ(again["reason"], "the same game was accepted before, as " + id);

    const json top = Get(*hall, "/api/top?n=5&since=24h");
    // Three submissions of one game are stored by now: one accepted, one refused for its claim and
    // one refused as a duplicate. The table may show the accepted one alone.
    ASSERT_EQ(top["games"].size(), 1u) << top.dump();
    EXPECT_EQ(top["games"][0]["id"], id);
    EXPECT_EQ(top["games"][0]["score"], score);
    // regex_match has to cover the whole string, so fractions of a second or an offset in place of
    // the Z fail too.
    EXPECT_TRUE(std::regex_match(top["games"][0]["at"].get<std::string>(),
                                 std::regex("20[0-9]{2}-[01][0-9]-[0-3][0-9]T[0-2][0-9]:[0-5][0-9]:[0-5][0-9]Z")));

    // What comes back must be enough to replay the game again: the recording is plain text, while
    // pass and scores are bytes and travel as Base64.
    const json recording = Get(*hall, "/api/games/" + id + "/recording");
    EXPECT_EQ(recording["recording"], s.Recording);
    EXPECT_EQ(recording["frames"], s.Frames);
    EXPECT_EQ(recording["pass"], hall::Base64Encode(s.Pass));
    EXPECT_EQ(recording["scores"], hall::Base64Encode(s.Scores));
    EXPECT_EQ(recording["settings"]["music"], "on");
    EXPECT_EQ(recording["version"], ORVANTA_VERSION);

    httplib::Client metrics("127.0.0.1", metricsPort);
    auto text = metrics.Get("/metrics");
    ASSERT_TRUE(text);
    // The newline in the pattern ends the number; without it a count of 10 would pass for 1.
    EXPECT_NE(text->body.find("orvanta_hall_verifications_total{outcome=\"accepted\"} 1\n"), std::string::npos)
        << text->body;
    // Four posts were answered 202: the greedy one, the game, the same game again, and the later
    // cut. A repeated submission is therefore counted as a request although it makes no new game.
    EXPECT_NE(text->body.find("orvanta_hall_requests_total{status=\"202\"} 4\n"), std::string::npos) << text->body;
    EXPECT_NE(text->body.find("orvanta_hall_queue_length 0\n"), std::string::npos) << text->body;

    // The command works on the same database while the hall is running, so the next request for
    // the table must already see the change without a restart.
    ASSERT_EQ(RunHallCommand({"--db", db_, "--hide", id}), 0);
    EXPECT_TRUE(Get(*hall, "/api/top")["games"].empty());
    EXPECT_EQ(Get(*hall, "/api/games/" + id)["status"], "accepted") << "a hidden game's record stays";
    // Exit code 2 tells an id the database does not know from a change that was made, which gives
    // 0.
    EXPECT_EQ(RunHallCommand({"--db", db_, "--hide", "0123456789abcdef"}), 2);
    ASSERT_EQ(RunHallCommand({"--db", db_, "--unhide", id}), 0);
    EXPECT_EQ(Get(*hall, "/api/top")["games"].size(), 1u);
    EXPECT_EQ(hall->Stop(SIGTERM), 0);
}

TEST_P(HallApi, HostileRequestsAreRefusedAndTheHallGoesOn) {
    // All the cases below come from one address, so a rate limit would answer some of them 429
    // before their own fault was looked at.
    auto hall = Start({"--workers", "1", "--rate", "0"});
    const json good = Body(MenuOnly(300));
    // Changes one field in a copy of a good body, so that a refusal can be blamed on that field.
    auto with = [&](const char* key, json value) {
        json body = good;
        body[key] = std::move(value);
        return body.dump();
    };
    // Two short lines that reach frame 3,000,000: the body is tiny, so it is the span of frames
    // that must be refused, not the size.
    std::string longRecording = "1 key 57 down\n3000000 key 57 up\n";
    struct Case {
        const char* What;
        std::string Body;
        int Status;
    };
    // The first body is 2,097,153 bytes, one past the limit, and gets 413; the others are small
    // enough to be read and get 400 for what they hold.
    const std::vector<Case> cases = {
        {"over 2 MB", std::string(2 * 1024 * 1024 + 1, ' '), 413},
        {"malformed JSON", "{\"version\": ", 400},
        {"not an object", "[1, 2]", 400},
        {"no recording",
         [&] {
             json b = good;
             b.erase("recording");
             return b.dump();
         }(),
         400},
        {"frames as a string", with("frames", "600"), 400},
        {"frames negative", with("frames", -5), 400},
        {"recording as a number", with("recording", 5), 400},
        {"pass not base64", with("pass", "%%%"), 400},
        {"settings as a string", with("settings", "music off"), 400},
        {"music neither on nor off", with("settings", {{"music", "loud"}}), 400},
        {"SQL in the name", with("name", "x'); DROP TABLE games; --"), 400},
        {"control characters in the name", with("name", "\x1b[31mA\x01"), 400},
        {"a name too long", with("name", "ABCDEFGHIJK"), 400},
        {"claimed score as a string", with("claimed", {{"score", "lots"}}), 400},
        {"a recording of 3,000,000 frames", with("recording", longRecording), 400},
        {"frames past 2,000,000", with("frames", 3'000'000), 400},
        {"a malformed recording", with("recording", "1 key 57 sideways\n"), 400},
    };
    for (const auto& c : cases) {
        auto res = hall->Http().Post("/api/games", c.Body, "application/json");
        ASSERT_TRUE(res) << c.What;
        EXPECT_EQ(res->status, c.Status) << c.What << ": " << res->body;
        // Parsing without exceptions gives a discarded value for a body that is not JSON;
        // contains() is then false and the case fails with its name.
        const json answer = json::parse(res->body, nullptr, false);
        EXPECT_TRUE(answer.contains("error")) << c.What << ": " << res->body;
    }
    // Both ends of the range for n are tried just outside, 0 and 101; the request with n=100
    // further down shows that the upper end itself is taken.
    for (const char* path :
         {"/api/top?n=0", "/api/top?n=101", "/api/top?n=ten", "/api/top?since=5y", "/api/top?since=-1h"})
        EXPECT_TRUE(Get(*hall, path, 400).contains("error")) << path;
    EXPECT_TRUE(Get(*hall, "/api/games/0123456789abcdef", 404).contains("error"));
    // Decoded, the id reads x' OR 1=1. It must be looked up as plain text and be as unknown as the
    // well-formed id above.
    EXPECT_TRUE(Get(*hall, "/api/games/x'%20OR%201=1", 404).contains("error"));

    // Accepted for verification, refused with a reason: a version of its own, a game that never ends.
    const std::string odd = Post(*hall, json::parse(with("version", "9.9\x01")));
    const std::string endless = Post(*hall, good);
    // The control character comes back in the reason unchanged, so it has to survive both the
    // database and the JSON answer.
    EXPECT_EQ(Judged(*hall, odd)["reason"],
              "the game was recorded with version 9.9\x01; this hall replays version " ORVANTA_VERSION);
    EXPECT_EQ(Judged(*hall, endless)["reason"], "no game ends in the replay's 300 frames");
    EXPECT_TRUE(Get(*hall, "/api/top?n=100")["games"].empty());
    EXPECT_EQ(hall->Stop(SIGTERM), 0);
}

TEST_P(HallApi, RateLimitAndFullQueueAnswer429And503) {
    {
        // No workers, so nothing leaves the queue during the test and its length depends on the
        // posts alone.
        auto hall = Start({"--workers", "0", "--rate", "3", "--queue", "2"});
        // Refused bodies count against the rate as well: three answers of 400 use up the allowance
        // and the fourth post gets 429.
        for (int i = 0; i < 3; ++i) Post(*hall, "{}", 400);
        Post(*hall, "{}", 429);
        // Behind a trusted proxy only: the forwarded address is its own client.
        httplib::Headers forwarded{{"X-Forwarded-For", "198.51.100.7"}};
        // This hall was not told to trust a proxy, so the header is ignored and the request still
        // counts for the address that has used up its three.
        auto res = hall->Http().Post("/api/games", forwarded, "{}", "application/json");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 429);
    }
    // The first hall refused everything it was sent, so this one starts with an empty queue on the
    // same database.
    auto hall = Start({"--workers", "0", "--rate", "0", "--queue", "2", "--trust-proxy"}, "second.log");
    httplib::Headers forwarded{{"X-Forwarded-For", "198.51.100.7"}};
    // Runs of 300 and 301 frames are two different submissions and fill the queue of two.
    for (int i = 0; i < 2; ++i) Post(*hall, Body(MenuOnly(300 + i)));
    const json full =
        json::parse(hall->Http().Post("/api/games", Body(MenuOnly(310)).dump(), "application/json")->body);
    EXPECT_EQ(full["error"], "the hall is busy; try again later");
    Post(*hall, Body(MenuOnly(311)), 503);
    // The same submission as the first of the two. A known game must be recognised before the full
    // queue is considered, or a client asking again would get 503 for a game the hall already
    // holds.
    EXPECT_EQ(Post(*hall, Body(MenuOnly(300))).size(), 16u) << "a game already queued still gets its id";
}

// The longest replay the hall takes: games ended with Esc a short way into play, one after
// another up to frame 2,000,000 (every frame at the menu between them counts for the next).
hall::Submission ShortGamesToTheEnd() {
    // Each line is a frame number and an event. The mouse is placed once, at frame 190, and stays
    // there for every later button press.
    std::string script = "102 key 57 down\n103 key 57 up\n190 mouse 300 100\n";
    const auto press = [&](std::int64_t frame, const char* what) {
        // An input goes down on one frame and up on the next, as in "191 button down" and "192
        // button up".
        script += std::to_string(frame) + " " + what + " down\n" + std::to_string(frame + 1) + " " + what + " up\n";
    };
    // A game takes 1,050 frames: the first starts at 191, is left at 1,191, returns to the menu at
    // 1,216, and the next starts at 1,241. The condition leaves out a game that would not fit
    // whole, so the last of the 1,904 starts at 1,998,341.
    for (std::int64_t start = 191; start + 1'050 < 2'000'000; start += 1'050) {
        press(start, "button");         // new game
        press(start + 1'000, "key 1");  // Esc: the table
        press(start + 1'025, "key 1");  // Esc: the menu
    }
    // The menu run supplies the other fields and the length; the recording alone is replaced.
    hall::Submission s = MenuOnly(2'000'000);
    s.Recording = script;
    return s;
}

TEST_P(HallApi, PendingGameOutlivesAKillAndSigtermHandsItBack) {
    // Long enough to be caught in the middle. The budget is for sanitizer builds, which replay
    // many times slower.
    const hall::Submission s = ShortGamesToTheEnd();
    const std::vector<std::string> options{"--workers", "1", "--budget", "3600"};
    std::string id;
    {
        auto hall = Start(options);
        id = Post(*hall, Body(s));
        // Waiting for this line makes sure that the kill falls after a worker has taken the game,
        // not while it is still queued.
        ASSERT_TRUE(WaitFor([&] { return hall->Log().find("verifying " + id) != std::string::npos; })) << hall->Log();
        // SIGKILL cannot be caught, so the hall has no chance to tidy up; the game must be
        // recoverable from the database as it stands.
        hall->Stop(SIGKILL);
    }
    {
        auto hall = Start(options, "second.log");
        // The taken game must not be lost or stuck with the dead hall's worker: it still reads as
        // pending, and the next wait shows it being taken up again.
        EXPECT_EQ(Get(*hall, "/api/games/" + id)["status"], "pending");
        ASSERT_TRUE(WaitFor([&] { return hall->Log().find("verifying " + id) != std::string::npos; })) << hall->Log();
        EXPECT_EQ(hall->Stop(SIGTERM), 0) << hall->Log();
        // On SIGTERM the worker gives up the replay without a verdict, so the third hall can judge
        // the game from the start.
        EXPECT_NE(hall->Log().find("verify " + id + " handed_back"), std::string::npos) << hall->Log();
    }
    auto hall = Start(options, "third.log");
    // This time the replay runs through all 2,000,000 frames, hence the long wait.
    const json status = Judged(*hall, id, std::chrono::seconds(900));
    EXPECT_EQ(status["status"], "accepted") << status["reason"];
    EXPECT_EQ(status["ending"], "esc");
}

TEST(HallOnPostgres, TwoHallsVerifyEveryGameOnce) {
    if (!Cluster().Available()) GTEST_SKIP() << Cluster().Why();
    Cluster().Reset();
    std::string pattern = (fs::temp_directory_path() / "orvanta-hall-test-XXXXXX").string();
    // mkdtemp writes the final name into the string it is given, so the path is taken from it
    // afterwards.
    ASSERT_TRUE(::mkdtemp(pattern.data()));
    const fs::path dir = pattern;
    {
        // Two halls with two workers each make four competitors for the same queue.
        HallProcess first(Cluster().Url(), {"--workers", "2", "--rate", "0"}, dir / "first.log");
        HallProcess second(Cluster().Url(), {"--workers", "2", "--rate", "0"}, dir / "second.log");
        std::vector<std::string> ids;
        for (int i = 0; i < 12; ++i) {
            HallProcess& to = i % 2 ? second : first;
            auto res = to.Http().Post("/api/games", Body(MenuOnly(300 + i)).dump(), "application/json");
            ASSERT_TRUE(res && res->status == 202);
            ids.push_back(json::parse(res->body)["id"]);
        }
        for (const auto& id : ids) {
            json status;
            // The first hall is asked about every game, including the six posted to the second,
            // since the state lives in the shared database.
            ASSERT_TRUE(WaitFor([&] {
                status = json::parse(first.Http().Get("/api/games/" + id)->body);
                return status["status"] != "pending";
            })) << first.Log()
                << second.Log();
            // The runs never leave the menu, so there is no game to accept.
            EXPECT_EQ(status["status"], "refused");
        }
        // A verdict is logged just after it is stored: the logs are whole once both halls are gone.
        EXPECT_EQ(first.Stop(SIGTERM), 0);
        EXPECT_EQ(second.Stop(SIGTERM), 0);
        const std::string logs = first.Log() + second.Log();
        for (const auto& id : ids) {
            std::size_t count = 0;
            // The space after "verify" keeps the "verifying" lines, written when a replay starts,
            // out of the count.
            for (auto at = logs.find("verify " + id); at != std::string::npos; at = logs.find("verify " + id, at + 1))
                ++count;
            EXPECT_EQ(count, 1u) << id << " verified " << count << " times";
        }
    }
    // With an error code, a folder that cannot be removed does not fail the test by throwing.
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
}  // namespace orvanta::test
