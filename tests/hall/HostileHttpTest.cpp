// orvanta-hall's HTTP server against requests and clients no browser sends: each is answered
// with its true status at once or dropped, and nobody else waits for them.

#include <gtest/gtest.h>

#include <signal.h>

#include <fstream>
#include <memory>
#include <vector>

#include "HallProcess.h"
#include "RawClient.h"
#include "hall/Digest.h"

namespace orvanta::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class HallHttp : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "orvanta-hall-http-XXXXXX").string();
        ASSERT_TRUE(::mkdtemp(pattern.data()));
        dir_ = pattern;
        // A site of one page and one larger file: the ranges are asked of that.
        fs::create_directories(dir_ / "site");
        std::ofstream(dir_ / "site" / "index.html") << "<!DOCTYPE html><title>hall</title>";
        std::ofstream(dir_ / "site" / "orvanta.data", std::ios::binary) << std::string(3 * 1024 * 1024, 'd');
    }
    void TearDown() override {
        hall_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    HallProcess& Start(std::vector<std::string> args = {}) {
        // The test's own options come last, so they win.
        args.insert(args.begin(), {"--workers", "0", "--rate", "0", "--site", (dir_ / "site").string()});
        hall_ = std::make_unique<HallProcess>((dir_ / "hall.db").string(), args, dir_ / "hall.log");
        return *hall_;
    }
    // One request on a connection of its own; the answer, empty when none came.
    std::string Ask(const std::string& request, const std::string& from = "127.0.0.1", bool halfClose = false) {
        RawClient client(hall_->Port(), from);
        EXPECT_TRUE(client.Connected()) << "cannot connect from " << from;
        client.Send(request);
        if (halfClose) client.ShutdownWrite();
        return client.ReadAnswer(10s).value_or("");
    }
    // A fresh request from an address of its own is answered while the others hold their connections.
    void ExpectAFreshClientServed(const std::string& from) {
        const std::string answer = Ask("GET /api/top HTTP/1.1\r\nHost: hall\r\n\r\n", from);
        EXPECT_EQ(StatusOf(answer), 200) << answer << "\n" << hall_->Log();
        EXPECT_EQ(BodyOf(answer), "{\"games\":[]}");
    }

    fs::path dir_;
    std::unique_ptr<HallProcess> hall_;
};

std::string Headers(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "X-Filler-" + std::to_string(i) + ": x\r\n";
    return text;
}

std::string ManyRanges(int count) {
    // Every range the whole file: an 8 KB head asking for the file thousands of times over.
    std::string ranges = "bytes=0-";
    for (int i = 1; i < count; ++i) ranges += ",0-";
    return ranges;
}

TEST_F(HallHttp, HostileHeadsAreAnsweredAtOnceWithTheirTrueStatus) {
    Start();
    const std::string post = "POST /api/games HTTP/1.1\r\nHost: hall\r\n";
    struct Case {
        const char* What;
        std::string Request;
        int Status;
        std::string BodyHas;
    };
    const std::vector<Case> cases = {
        {"150 headers", "GET / HTTP/1.1\r\nHost: hall\r\n" + Headers(150) + "\r\n", 431, "more than 100 headers"},
        {"a 20 KB head", "GET / HTTP/1.1\r\nHost: hall\r\nX-Big: " + std::string(20'000, 'a') + "\r\n\r\n", 431,
         "larger than 16 KB"},
        {"a negative length", post + "Content-Length: -1\r\n\r\n", 400, "not a length"},
        {"a length that is no number", post + "Content-Length: 12ab\r\n\r\n", 400, "not a length"},
        {"a length of 10^12", post + "Content-Length: 1000000000000\r\n\r\n", 413, "larger than 2 MB"},
        {"3 MB announced with Expect", post + "Content-Length: 3000000\r\nExpect: 100-continue\r\n\r\n", 413,
         "larger than 2 MB"},
        {"12 KB of form data",
         post + "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 12000\r\n\r\n" +
             std::string(12'000, 'a'),
         400, "the body must be a JSON object"},
        {"a NUL in the path", "GET /index.html%00.js HTTP/1.1\r\nHost: hall\r\n\r\n", 400, "cannot be served"},
        {"a control byte in the path", "GET /index%0d.html HTTP/1.1\r\nHost: hall\r\n\r\n", 400, "cannot be served"},
        {"a broken escape in the path", "GET /index%zz.html HTTP/1.1\r\nHost: hall\r\n\r\n", 400, "cannot be served"},
        {"a method no route has", "DELETE /api/top HTTP/1.1\r\nHost: hall\r\n\r\n", 405, "only GET"},
        {"a garbled request line", "GET\x01 / HTTP/1.1\r\n\r\n", 400, "cannot be read"},
    };
    for (const auto& c : cases) {
        const std::string answer = Ask(c.Request);
        EXPECT_EQ(StatusOf(answer), c.Status) << c.What << ":\n" << answer;
        EXPECT_NE(BodyOf(answer).find(c.BodyHas), std::string::npos) << c.What << ":\n" << answer;
        EXPECT_EQ(answer.find("100 Continue"), std::string::npos) << c.What << " was told to send its body";
    }

    // A body that will be taken is asked for; one that will not never is.
    RawClient expecting(hall_->Port());
    expecting.Send(post + "Content-Length: 2\r\nExpect: 100-continue\r\n\r\n");
    EXPECT_EQ(StatusOf(expecting.ReadAnswer(10s).value_or("")), 100);
    expecting.Send("{}");
    EXPECT_EQ(StatusOf(expecting.ReadAnswer(10s).value_or("")), 400);

    // A complete request followed by a half-close is answered.
    const std::string halfClosed = Ask("GET /api/top HTTP/1.1\r\nHost: hall\r\n\r\n", "127.0.0.1", true);
    EXPECT_EQ(StatusOf(halfClosed), 200) << halfClosed;

    // 2,700 overlapping ranges cost nothing: the whole file once, or one range.
    const std::string bomb = Ask("GET /orvanta.data HTTP/1.1\r\nHost: hall\r\nRange: " + ManyRanges(2700) + "\r\n\r\n");
    EXPECT_TRUE(StatusOf(bomb) == 200 || StatusOf(bomb) == 416) << bomb.substr(0, 300);
    if (StatusOf(bomb) == 200) {
        EXPECT_EQ(BodyOf(bomb).size(), 3u * 1024 * 1024);
    }
    ExpectAFreshClientServed("127.0.0.1");
    EXPECT_EQ(hall_->Stop(SIGTERM), 0) << hall_->Log();
}

TEST_F(HallHttp, SlowAndIdleClientsNeitherLockOthersOutNorStayForever) {
    Start({"--threads", "2"});
    // Hundreds of connections from a few addresses, each under the per-address cap: half send a
    // head a byte at a time and stop, half send nothing at all.
    std::vector<std::unique_ptr<RawClient>> slow;
    for (int address = 2; address <= 7; ++address)
        for (int i = 0; i < 50; ++i) {
            auto client = std::make_unique<RawClient>(hall_->Port(), "127.0.0." + std::to_string(address));
            ASSERT_TRUE(client->Connected());
            if (i % 2) client->Send("GET / HTTP/1.1\r\nHost: ha");
            slow.push_back(std::move(client));
        }
    ExpectAFreshClientServed("127.0.0.9");
    // A slow body does not hold anyone either.
    RawClient slowBody(hall_->Port(), "127.0.0.8");
    slowBody.Send("POST /api/games HTTP/1.1\r\nHost: hall\r\nContent-Length: 100000\r\n\r\n{");
    ExpectAFreshClientServed("127.0.0.10");

    // A head that trickles in never outlives its deadline, however steadily it comes.
    RawClient trickle(hall_->Port(), "127.0.0.11");
    trickle.Send("GET / HTTP/1.1\r\n");
    bool closed = false;
    const auto until = std::chrono::steady_clock::now() + 40s;
    while (!closed && std::chrono::steady_clock::now() < until) {
        closed = !trickle.Send("X") || trickle.ClosedWithin(500ms);
    }
    EXPECT_TRUE(closed) << "a head sent a byte every half second was never cut off";
    // By then the idle and slow connections have been let go as well.
    int stillOpen = 0;
    for (auto& client : slow)
        if (!client->ClosedWithin(30s)) ++stillOpen;
    EXPECT_EQ(stillOpen, 0) << "connections that sent no whole head were kept";
    EXPECT_TRUE(slowBody.ClosedWithin(30s)) << "a body that stopped was kept";

    // A kept-alive connection that asks nothing more is closed after a few seconds.
    RawClient keptAlive(hall_->Port(), "127.0.0.12");
    keptAlive.Send("GET /api/top HTTP/1.1\r\nHost: hall\r\n\r\n");
    EXPECT_EQ(StatusOf(keptAlive.ReadAnswer(10s).value_or("")), 200);
    EXPECT_TRUE(keptAlive.ClosedWithin(30s)) << "an idle keep-alive connection stayed open";
    EXPECT_EQ(hall_->Stop(SIGTERM), 0) << hall_->Log();
}

TEST_F(HallHttp, OneAddressHoldsAtMostItsCapAndSigtermEndsEveryConnection) {
    Start({"--max-connections-per-address", "20"});
    std::vector<std::unique_ptr<RawClient>> held;
    for (int i = 0; i < 20; ++i) {
        held.push_back(std::make_unique<RawClient>(hall_->Port(), "127.0.0.20"));
        // Answered requests prove the connection was taken before the next is opened.
        held.back()->Send("GET /api/top HTTP/1.1\r\nHost: hall\r\n\r\n");
        ASSERT_EQ(StatusOf(held.back()->ReadAnswer(10s).value_or("")), 200) << i;
    }
    const std::string refused = Ask("GET /api/top HTTP/1.1\r\nHost: hall\r\n\r\n", "127.0.0.20");
    EXPECT_EQ(StatusOf(refused), 503) << refused;
    EXPECT_FALSE(HeaderOf(refused, "Retry-After").empty()) << refused;
    ExpectAFreshClientServed("127.0.0.21");
    held.pop_back();  // a closed connection frees its place
    EXPECT_TRUE(
        WaitFor([&] { return StatusOf(Ask("GET /api/top HTTP/1.1\r\nHost: hall\r\n\r\n", "127.0.0.20")) == 200; }, 30s))
        << hall_->Log();

    // SIGTERM with connections open: every one is closed and the hall exits cleanly.
    for (int i = 0; i < 100; ++i) {
        held.push_back(std::make_unique<RawClient>(hall_->Port(), "127.0.0." + std::to_string(30 + i % 10)));
        held.back()->Send("GET / HTTP/1.1\r\n");
    }
    EXPECT_EQ(hall_->Stop(SIGTERM), 0) << hall_->Log();
    for (auto& client : held) EXPECT_TRUE(client->ClosedWithin(10s));
}

TEST_F(HallHttp, OnlyTrustedProxiesNameTheirClients) {
    Start({"--rate", "1", "--trusted-proxy", "127.0.0.5", "--max-connections-per-address", "4"});
    auto post = [&](const std::string& from, const std::string& forwardedFor) {
        const std::string head = "POST /api/games HTTP/1.1\r\nHost: hall\r\nContent-Length: 2\r\n" +
                                 (forwardedFor.empty() ? "" : "X-Forwarded-For: " + forwardedFor + "\r\n");
        const std::string answer = Ask(head + "\r\n{}", from);
        if (StatusOf(answer) == 429) {
            EXPECT_FALSE(HeaderOf(answer, "Retry-After").empty()) << answer;
        }
        return StatusOf(answer);
    };
    // A client that is no proxy names whom it likes, and is counted as itself all the same.
    EXPECT_EQ(post("127.0.0.9", "198.51.100.1"), 400);
    EXPECT_EQ(post("127.0.0.9", "198.51.100.2"), 429);
    // A trusted proxy's clients are counted apart, by the last address it did not add itself;
    // what a client wrote before it is not believed.
    EXPECT_EQ(post("127.0.0.5", "203.0.113.1"), 400);
    EXPECT_EQ(post("127.0.0.5", "198.51.100.3, 203.0.113.1"), 429);
    EXPECT_EQ(post("127.0.0.5", "203.0.113.2"), 400);
    // The documented proxy's address is trusted beside the ones named.
    EXPECT_EQ(post("127.0.0.1", "203.0.113.3"), 400);
    EXPECT_EQ(post("127.0.0.1", "203.0.113.4"), 400);
    // The cap on connections is per client address, and a proxy carries many.
    std::vector<std::unique_ptr<RawClient>> held;
    for (int i = 0; i < 10; ++i) {
        held.push_back(std::make_unique<RawClient>(hall_->Port(), "127.0.0.5"));
        held.back()->Send("GET /api/top HTTP/1.1\r\nHost: hall\r\n\r\n");
        EXPECT_EQ(StatusOf(held.back()->ReadAnswer(10s).value_or("")), 200) << "the proxy's connection " << i;
    }
}

}  // namespace
}  // namespace orvanta::test
