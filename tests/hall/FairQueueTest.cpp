// The hall's queue is fair between client addresses, and each address has a daily share: the
// Store in this process, and orvanta-hall over HTTP with games sent from several 127.0.0.x
// addresses, against SQLite and PostgreSQL.

#include <gtest/gtest.h>

#include <map>
#include <regex>

#include "HallApiFixture.h"
#include "RawClient.h"
#include "hall/Store.h"

namespace orvanta::test {
namespace {

class HallFairQueue : public HallApi {
protected:
    // A distinct small submission for every n (the store neither parses nor replays it).
    static hall::Submission Small(int n, std::size_t recordingBytes = 0) {
        hall::Submission s = MenuOnly(300 + n);
        s.Recording = std::string(recordingBytes, '#');
        return s;
    }

    // Takes `most` pending games (all when -1); the clients they came from, in the order taken.
    static std::vector<std::string> Take(hall::Store& store, const std::map<std::string, std::string>& clientOf,
                                         int most = -1) {
        std::vector<std::string> order;
        for (; most != 0; --most) {
            auto game = store.TakePending();
            if (!game) break;
            order.push_back(clientOf.at(game->Id));
            store.Finish(*game, hall::Verdict{}, hall::NowMicros(), true);
        }
        return order;
    }
};
HALL_DATABASES(HallFairQueue);

TEST_P(HallFairQueue, PendingGamesAreTakenOneClientAtATime) {
    hall::Store store(db_);
    std::map<std::string, std::string> clientOf;  // id -> client
    int n = 0;
    const auto add = [&](const std::string& client) {
        const hall::AddResult added = store.Add(Small(n++), client);
        ASSERT_TRUE(added.New);
        clientOf[added.Id] = client;
    };
    using Clients = std::vector<std::string>;
    for (const char* client : {"a", "a", "a", "a", "b", "b", "c"}) add(client);
    EXPECT_EQ(Take(store, clientOf, 2), (Clients{"a", "b"}));
    // A newcomer waits for the turn being served, not behind every game of "a".
    add("d");
    EXPECT_EQ(Take(store, clientOf), (Clients{"c", "d", "a", "b", "a", "a"}));

    // Once the first turn is served, a newcomer does not go ahead of the second.
    for (const char* client : {"e", "e", "e", "f"}) add(client);
    EXPECT_EQ(Take(store, clientOf, 2), (Clients{"e", "f"}));
    add("g");
    EXPECT_EQ(Take(store, clientOf), (Clients{"e", "g", "e"}));
}

TEST_P(HallFairQueue, EachAddressStoresAtMostItsDailyShare) {
    hall::Store store(db_);
    for (int i = 0; i < hall::MaxGamesADay; ++i) ASSERT_TRUE(store.Add(Small(i), "127.0.0.2").New) << i;
    const hall::AddResult over = store.Add(Small(1000), "127.0.0.2");
    EXPECT_FALSE(over.New);
    EXPECT_TRUE(over.Id.empty());
    EXPECT_EQ(over.Refused, "this address has sent 200 games in 24 hours, the most the hall takes; try again later");
    EXPECT_GT(over.RetryAfterSeconds, 86'000);
    EXPECT_LE(over.RetryAfterSeconds, 86'400);
    const hall::AddResult again = store.Add(Small(7), "127.0.0.2");
    EXPECT_TRUE(again.Refused.empty()) << "a game stored before still gets its id";
    EXPECT_EQ(again.Id.size(), 16u);
    EXPECT_TRUE(store.Add(Small(1000), "127.0.0.3").New) << "another address has its own share";

    // Bytes: ten games of 2,000,000 bytes fit in 20 MB, an eleventh does not; a small one still does.
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(store.Add(Small(2000 + i, 2'000'000), "127.0.0.4").New) << i;
    EXPECT_EQ(store.Add(Small(2010, 2'000'000), "127.0.0.4").Refused,
              "this address has sent 20 MB of games in 24 hours, the most the hall takes; try again later");
    EXPECT_TRUE(store.Add(Small(2011, 900'000), "127.0.0.4").New);
}

// A submission from `from` over a connection of its own; the answer.
std::string PostFrom(int port, const std::string& from, const json& body) {
    RawClient client(port, from);
    EXPECT_TRUE(client.Connected()) << from;
    const std::string text = body.dump();
    client.Send("POST /api/games HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\nContent-Length: " +
                std::to_string(text.size()) + "\r\nConnection: close\r\n\r\n" + text);
    return client.ReadAnswer().value_or("");
}

std::string IdIn(const std::string& answer) {
    const json body = json::parse(BodyOf(answer), nullptr, false);
    EXPECT_EQ(StatusOf(answer), 202) << answer;
    return body.is_object() && body.contains("id") ? body["id"].get<std::string>() : std::string();
}

// The ids in the order the hall's log says it began verifying them.
std::vector<std::string> TakenOrder(const std::string& log) {
    static const std::regex verifying("verifying ([0-9a-f]+)");
    std::vector<std::string> ids;
    for (std::sregex_iterator it(log.begin(), log.end(), verifying), end; it != end; ++it) ids.push_back((*it)[1]);
    return ids;
}

// 40 games of the menu left idle from 18 addresses are queued, then an honest game from a new
// address: it waits for at most one game of each of them, not for all 40.
TEST_P(HallFairQueue, HonestGameFromANewAddressIsJudgedWhileIdleOnesWait) {
    constexpr int Crafted = 40, Addresses = 18, Workers = 2;
    // Recorded first: the crafted games are replayed as soon as they are queued.
    hall::Submission honest = PlayedGame().Game;
    honest.ClaimedScore = ScoreTyped(PlayedGame(), "RA");
    std::vector<std::string> crafted;
    {
        // Queued all at once: a hall that only serves takes them, and one with workers starts.
        auto queueing = Start({"--workers", "0"}, "queueing.log");
        for (int i = 0; i < Crafted; ++i) {
            const std::string from = "127.0.0." + std::to_string(2 + i % Addresses);
            crafted.push_back(IdIn(PostFrom(queueing->Port(), from, Body(MenuOnly(2'000'000 - i)))));
            ASSERT_FALSE(crafted.back().empty());
        }
    }
    auto hall = Start({"--workers", std::to_string(Workers)});
    const std::string id = IdIn(PostFrom(hall->Port(), "127.0.0.100", Body(honest)));
    ASSERT_FALSE(id.empty());
    // Taken by the time it was queued (a take not yet logged is one of the workers').
    const std::size_t takenBefore = TakenOrder(hall->Log()).size() + Workers;

    EXPECT_EQ(Judged(*hall, id)["status"], "accepted") << hall->Log();
    for (const auto& c : crafted)
        EXPECT_EQ(Judged(*hall, c)["reason"],
                  "the recording spends 216001 frames outside play before its game (at most 216000)");
    const std::vector<std::string> order = TakenOrder(hall->Log());
    ASSERT_EQ(order.size(), static_cast<std::size_t>(Crafted + 1)) << hall->Log();
    const auto at = static_cast<std::size_t>(std::find(order.begin(), order.end(), id) - order.begin());
    EXPECT_LE(at, takenBefore + Addresses) << "the honest game waited behind more than one game of each address";
    const auto after = static_cast<int>(order.size() - 1 - at);
    EXPECT_GE(after, Crafted - static_cast<int>(takenBefore) - Addresses) << "crafted games still waited";
}

// Over HTTP the share of the day answers 429 with the reason and when to try again.
TEST_P(HallFairQueue, AddressPastItsShareIsAnswered429) {
    {
        hall::Store store(db_);
        for (int i = 0; i < hall::MaxGamesADay; ++i) ASSERT_TRUE(store.Add(Small(i), "127.0.0.5").New);
    }
    auto hall = Start({"--workers", "0", "--rate", "0"});
    const std::string answer = PostFrom(hall->Port(), "127.0.0.5", Body(MenuOnly(5000)));
    EXPECT_EQ(StatusOf(answer), 429) << answer;
    EXPECT_EQ(json::parse(BodyOf(answer), nullptr, false)["error"],
              "this address has sent 200 games in 24 hours, the most the hall takes; try again later");
    const std::string retry = HeaderOf(answer, "Retry-After");
    ASSERT_FALSE(retry.empty()) << answer;
    EXPECT_GT(std::stoll(retry), 86'000);
    EXPECT_FALSE(IdIn(PostFrom(hall->Port(), "127.0.0.6", Body(MenuOnly(5000)))).empty());
}

}  // namespace
}  // namespace orvanta::test
