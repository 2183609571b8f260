// The tables players compare in, over HTTP on SQLite and PostgreSQL: all time, this week and
// today, the games around one, a player's games, a game's ranks, and the games without points
// that stay out of every table.

#include <gtest/gtest.h>

#include <sstream>

#include <nlohmann/json.hpp>

#include "../DataFileBytes.h"
#include "HallApiFixture.h"
#include "game/GameCodes.h"
#include "hall/Sql.h"

namespace orvanta::test {
namespace {

// A table no score of these games takes a place in: the hall takes the name sent.
std::string HighTable() {
    std::vector<std::string> entries;
    for (int i = 0; i < 10; ++i) entries.push_back("TOP|" + std::to_string(9'000'000 - i));
    return ScoreFileBytes(entries);
}

// The level-1 game of the hall's tests with Esc pressed at `frame`: later frames, more points.
const hall::Submission& EndedAt(int frame) {
    static std::map<int, hall::Submission> made;
    if (auto it = made.find(frame); it != made.end()) return it->second;
    std::istringstream in(BenchScript("play.txt"));
    std::string script;
    for (std::string line; std::getline(in, line);)
        if (std::stoi(line) < frame) script += line + "\n";
    // Every key let go first, so the Esc is the only one held.
    for (const int key : {57, 200, 203, 205}) script += std::to_string(frame) + " key " + std::to_string(key) + " up\n";
    script += std::to_string(frame + 1) + " key 1 down\n" + std::to_string(frame + 2) + " key 1 up\n";
    return made[frame] = Record({.Script = script, .Frames = frame + 600, .Scores = HighTable()}).Game;
}

hall::Submission Named(const hall::Submission& game, const std::string& name) {
    hall::Submission s = game;
    s.Name = name;
    return s;
}

class HallTables : public HallApi {
protected:
    // Moves the game's acceptance back in time, as if it had been judged that long ago.
    void JudgedAgo(const std::string& id, std::int64_t hours) {
        auto db = hall::OpenDatabase(db_);
        db->Run("UPDATE games SET judged_at = judged_at - ? WHERE id = ?", {hours * 3600 * 1'000'000, id});
    }
    // The ids of a table's games, best first, each checked to hold the rank of its place.
    static std::vector<std::string> Ids(const json& table, std::int64_t firstRank = 1) {
        std::vector<std::string> ids;
        for (const auto& g : table["games"]) {
            EXPECT_EQ(g["rank"], firstRank + static_cast<std::int64_t>(ids.size())) << table.dump();
            ids.push_back(g["id"]);
        }
        return ids;
    }
};

HALL_DATABASES(HallTables);

TEST_P(HallTables, TodayWeekAllTimeAroundAndPlayers) {
    auto hall = Start({"--workers", "1", "--rate", "0"});
    // Two games of each score, judged in the order sent: of two equal scores the one judged
    // first is above, and neither best first nor latest first is the order sent.
    const std::string c = Post(*hall, Body(Named(EndedAt(2760), "EMBER")));
    const std::string a = Post(*hall, Body(Named(EndedAt(2650), "EMBER")));
    const std::string d = Post(*hall, Body(Named(EndedAt(2720), "ASH")));
    const std::string b = Post(*hall, Body(Named(EndedAt(2670), "ASH")));
    const std::string zero = Post(*hall, Body(Named(EndedAt(700), "EMBER")));
    std::map<std::string, std::int64_t> score;
    for (const auto& id : {c, a, d, b}) {
        const json status = Judged(*hall, id);
        ASSERT_EQ(status["status"], "accepted") << status.dump();
        score[id] = status["score"];
    }
    ASSERT_TRUE(score[b] > 0 && score[a] == score[b] && score[c] == score[d] && score[c] > score[a])
        << "two scores, two games each: " << score[c] << " " << score[d] << " " << score[a] << " " << score[b];
    const json refused = Judged(*hall, zero);
    EXPECT_EQ(refused["status"], "refused");
    EXPECT_EQ(refused["reason"], "a game without points does not enter the table");
    EXPECT_EQ(refused["score"], 0) << "what the replay found is kept with the refusal";

    EXPECT_EQ(Ids(Get(*hall, "/api/top")), (std::vector<std::string>{c, d, a, b}));
    const json around = Get(*hall, "/api/top?around=" + d + "&n=1");
    EXPECT_EQ(Ids(around), (std::vector<std::string>{c, d, a}));
    EXPECT_EQ(around["rank"], 2);
    EXPECT_EQ(around["games"][1]["name"], "ASH");
    EXPECT_EQ(around["games"][1]["score"], score[d]);
    EXPECT_EQ(Ids(Get(*hall, "/api/top?around=" + a + "&n=1"), 2), (std::vector<std::string>{d, a, b}));
    EXPECT_EQ(Ids(Get(*hall, "/api/top?around=" + c + "&n=2")), (std::vector<std::string>{c, d, a}));
    EXPECT_EQ(Ids(Get(*hall, "/api/top?around=" + b + "&n=100")), (std::vector<std::string>{c, d, a, b}));

    const json ember = Get(*hall, "/api/players/ember");
    EXPECT_EQ(ember["name"], "EMBER");
    EXPECT_EQ(ember["count"], 2);
    ASSERT_EQ(ember["games"].size(), 2u) << ember.dump();
    EXPECT_EQ(ember["games"][0]["id"], c);
    EXPECT_EQ(ember["games"][0]["rank"], 1);
    EXPECT_EQ(ember["games"][1]["id"], a);
    EXPECT_EQ(ember["games"][1]["rank"], 3);
    ASSERT_EQ(ember["latest"].size(), 2u);
    EXPECT_EQ(ember["latest"][0]["id"], a) << "judged last";
    EXPECT_EQ(ember["latest"][1]["id"], c);
    const json ash = Get(*hall, "/api/players/ASH?n=1");
    ASSERT_EQ(ash["games"].size(), 1u);
    EXPECT_EQ(ash["games"][0]["id"], d);
    EXPECT_EQ(ash["latest"][0]["id"], b);
    EXPECT_EQ(ash["count"], 2);

    // d three days ago, a ten: today, this week and all time differ, and d, now judged before
    // c, is above it.
    JudgedAgo(d, 72);
    JudgedAgo(a, 240);
    EXPECT_EQ(Ids(Get(*hall, "/api/top")), (std::vector<std::string>{d, c, a, b}));
    EXPECT_EQ(Ids(Get(*hall, "/api/top?since=7d")), (std::vector<std::string>{d, c, b}));
    EXPECT_EQ(Ids(Get(*hall, "/api/top?since=24h")), (std::vector<std::string>{c, b}));
    EXPECT_EQ(Ids(Get(*hall, "/api/top?around=" + b + "&n=5&since=24h")), (std::vector<std::string>{c, b}));
    EXPECT_EQ(Get(*hall, "/api/top?around=" + a + "&since=7d", 404)["error"], "the game is not in this table");
    const std::map<std::string, std::pair<json, json>> ranks = {
        {d, {1, 1}}, {c, {2, 2}}, {a, {3, nullptr}}, {b, {4, 3}}};
    for (const auto& [id, rank] : ranks) {
        const json status = Get(*hall, "/api/games/" + id);
        EXPECT_EQ(status["rank"], rank.first) << status.dump();
        EXPECT_EQ(status["rank_week"], rank.second) << status.dump();
    }
    EXPECT_EQ(Get(*hall, "/api/players/ASH")["latest"][0]["id"], b);

    // A game without points that an older hall accepted keeps its record and stays out.
    hall::OpenDatabase(db_)->Run("UPDATE games SET status = 'accepted', reason = NULL WHERE id = ?", {zero});
    const json legacy = Get(*hall, "/api/games/" + zero);
    EXPECT_EQ(legacy["status"], "accepted");
    EXPECT_EQ(legacy["score"], 0);
    EXPECT_EQ(legacy["rank"], nullptr);
    EXPECT_EQ(legacy["rank_week"], nullptr);
    EXPECT_EQ(Ids(Get(*hall, "/api/top")), (std::vector<std::string>{d, c, a, b}));
    EXPECT_EQ(Ids(Get(*hall, "/api/top?since=24h")), (std::vector<std::string>{c, b}));
    EXPECT_EQ(Get(*hall, "/api/top?around=" + zero, 404)["error"], "the game is not in this table");
    EXPECT_EQ(Get(*hall, "/api/players/EMBER")["count"], 2);
    EXPECT_EQ(Get(*hall, "/api/games/" + b)["rank_week"], 3) << "a game without points is counted above none";
    EXPECT_EQ(hall->Stop(SIGTERM), 0);
}

TEST_P(HallTables, HostileAndWrongAsksAreRefused) {
    auto hall = Start({"--workers", "1", "--rate", "0"});
    const std::string id = Post(*hall, Body(Named(EndedAt(2720), "EMBER")));
    ASSERT_EQ(Judged(*hall, id)["status"], "accepted");
    const std::string pending = Post(*hall, Body(MenuOnly(2'000'000)));
    struct Case {
        std::string Path;
        int Status;
        const char* Error;
    };
    const std::string longName(10 * 1024, 'A');
    const std::vector<Case> cases = {
        {"/api/players/", 404, "no such player"},
        {"/api/players/NOBODY", 404, "no such player"},
        {"/api/players/EMBER%27%20OR%20%271%27=%271", 404, "no such player"},
        {"/api/players/EMBER%27;%20DROP%20TABLE%20games;--", 404, "no such player"},
        {"/api/players/%5C%5D%5E_%60", 404, "no such player"},
        {"/api/players/" + longName, 404, "no such player"},
        {"/api/players/EMBERS", 404, "no such player"},
        {"/api/players/EMBER/games", 404, "no such player"},
        {"/api/players/EMBER?n=0", 400, "n must be a whole number from 1 to 100"},
        {"/api/players/EMBER?n=101", 400, "n must be a whole number from 1 to 100"},
        {"/api/players/EMBER?n=1%20OR%201=1", 400, "n must be a whole number from 1 to 100"},
        {"/api/top?around=0123456789abcdef", 404, "no such game"},
        {"/api/top?around=x%27%20OR%201=1", 404, "no such game"},
        {"/api/top?around=", 404, "no such game"},
        {"/api/top?around=" + std::string(65, 'a'), 404, "no such game"},
        {"/api/top?around=%00", 404, "no such game"},
        {"/api/top?around=" + pending, 404, "the game is not in this table"},
        {"/api/top?around=" + id + "&n=0", 400, "n must be a whole number from 1 to 100"},
        {"/api/top?around=" + id + "&since=5y", 400, "since must be hours or days, as 24h or 7d"},
    };
    for (const auto& c : cases) EXPECT_EQ(Get(*hall, c.Path, c.Status)["error"], c.Error) << c.Path;
    // A control byte in the path never reaches a route.
    for (const char* path : {"/api/players/EM%01BER", "/api/players/%1b%5b31m"})
        EXPECT_TRUE(Get(*hall, path, 400).contains("error")) << path;

    // None of it changed the table.
    const json top = Get(*hall, "/api/top");
    ASSERT_EQ(top["games"].size(), 1u) << top.dump();
    EXPECT_EQ(top["games"][0]["id"], id);
    EXPECT_EQ(Get(*hall, "/api/players/EMBER")["games"][0]["id"], id);
    EXPECT_EQ(hall->Stop(SIGTERM), 0);
}

}  // namespace
}  // namespace orvanta::test
