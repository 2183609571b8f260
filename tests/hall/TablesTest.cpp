// The tables players compare in, over HTTP on SQLite and PostgreSQL: all time, this week and
// today, the games around one, a player's games, a game's ranks, and the games without points
// that stay out of every table.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <sstream>

#include <nlohmann/json.hpp>

#include "../DataFileBytes.h"
#include "../Harness.h"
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

// The level-1 game of the hall's tests with Esc pressed at `frame`: none of its points before
// frame 2642, 450 from there and 850 from 2702. It has finished 600 frames later.
std::string ScriptEndedAt(int frame) {
    std::istringstream in(BenchScript("play.txt"));
    std::string script;
    for (std::string line; std::getline(in, line);)
        if (std::stoi(line) < frame) script += line + "\n";
    // Every key let go first, so the Esc is the only one held.
    for (const int key : {57, 200, 203, 205}) script += std::to_string(frame) + " key " + std::to_string(key) + " up\n";
    return script + std::to_string(frame + 1) + " key 1 down\n" + std::to_string(frame + 2) + " key 1 up\n";
}

const hall::Submission& EndedAt(int frame) {
    static std::map<int, hall::Submission> made;
    if (auto it = made.find(frame); it != made.end()) return it->second;
    return made[frame] = Record({.Script = ScriptEndedAt(frame), .Frames = frame + 600, .Scores = HighTable()}).Game;
}

hall::Submission Named(const hall::Submission& game, const std::string& name) {
    hall::Submission s = game;
    s.Name = name;
    return s;
}

struct Ran {
    int ExitCode = -1;
    std::string Out, Err;
};

// The game's program in that folder, with a settings file naming that hall (none when empty).
Ran RunProgram(const DataDir& dir, const std::string& hall, const std::vector<std::string>& args) {
    dir.WriteFile("settings.cfg", hall.empty() ? "music = on\n" : "hall = " + hall + "\n");
    // Built by appending: gcc 12 at -O3 takes the concatenations for overlapping copies.
    std::string command;
    const auto quoted = [&](const std::string& text) { command.append(1, '\'').append(text).append(1, '\''); };
    quoted(GameBinary());
    command.append(" --settings ");
    quoted((dir.Path() / "settings.cfg").string());
    for (const auto& a : args) {
        command.append(" ");
        quoted(a);
    }
    command.append(" >");
    quoted((dir.Path() / "out.txt").string());
    command.append(" 2>");
    quoted((dir.Path() / "err.txt").string());
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, dir.ReadFile("out.txt"), dir.ReadFile("err.txt")};
}

Ran Top(const std::string& hall, std::vector<std::string> args) {
    DataDir dir;
    args.insert(args.begin(), "--top");
    return RunProgram(dir, hall, args);
}

// The rows --top printed after its title and its columns' heads, as their words.
std::vector<std::vector<std::string>> Rows(const std::string& out) {
    std::istringstream in(out);
    std::vector<std::vector<std::string>> rows;
    std::string line;
    for (int skip = 0; skip < 2 && std::getline(in, line); ++skip) {
    }
    while (std::getline(in, line)) {
        std::istringstream words(line);
        rows.emplace_back(std::istream_iterator<std::string>(words), std::istream_iterator<std::string>());
    }
    return rows;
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

TEST_P(HallTables, TopCommandPrintsTheTableAsked) {
    auto hall = Start({"--workers", "1", "--rate", "0"});
    const std::string address = "http://127.0.0.1:" + std::to_string(hall->Port());
    const Ran empty = Top(address, {});
    EXPECT_EQ(empty.ExitCode, 0) << empty.Err;
    EXPECT_EQ(empty.Out, "The hall of fame, all time\nNo verified games yet.\n");

    const std::string best = Post(*hall, Body(Named(EndedAt(2720), "EMBER")));
    const std::string old = Post(*hall, Body(Named(EndedAt(2760), "ASH")));
    const std::string next = Post(*hall, Body(Named(EndedAt(2650), "MOSS")));
    std::map<std::string, json> status;
    for (const auto& id : {best, old, next}) ASSERT_EQ((status[id] = Judged(*hall, id))["status"], "accepted");
    // Of the two equal scores the older is above; today it is out.
    JudgedAgo(old, 72);
    auto row = [&](int rank, const std::string& id) {
        return std::vector<std::string>{std::to_string(rank), status[id]["name"], status[id]["score"].dump(),
                                        status[id]["level"].dump(), id};
    };

    const Ran all = Top(address, {});
    ASSERT_EQ(all.ExitCode, 0) << all.Err;
    EXPECT_EQ(all.Out.substr(0, all.Out.find('\n')), "The hall of fame, all time");
    EXPECT_EQ(Rows(all.Out), (std::vector<std::vector<std::string>>{row(1, old), row(2, best), row(3, next)}));
    const Ran today = Top(address, {"--since", "24h", "--count", "1"});
    ASSERT_EQ(today.ExitCode, 0) << today.Err;
    EXPECT_EQ(today.Out.substr(0, today.Out.find('\n')), "The hall of fame, today (the last 24 hours)");
    EXPECT_EQ(Rows(today.Out), (std::vector<std::vector<std::string>>{row(1, best)}));
    const Ran week = Top(address, {"--since", "7d"});
    EXPECT_EQ(Rows(week.Out), (std::vector<std::vector<std::string>>{row(1, old), row(2, best), row(3, next)}));

    struct Case {
        std::string Hall;
        std::vector<std::string> Args;
        int ExitCode;
        std::string Said;  // the start of its one line, on stdout for a refusal and on stderr else
    };
    const std::vector<Case> cases = {
        {address + "/elsewhere", {}, 1, "refused: no such page"},
        {"http://127.0.0.1:" + std::to_string(FreePort()), {}, 2, "orvanta: the hall http://127.0.0.1:"},
        {"", {}, 2, "orvanta: no hall is set: add \"hall = URL\" to the settings file"},
        {address, {"--since", "5y"}, 2, "orvanta: --since needs 24h or 7d"},
        {address, {"--count", "0"}, 2, "orvanta: --count needs a whole number from 1 to 100"},
        {address, {"--count", "101"}, 2, "orvanta: --count needs a whole number from 1 to 100"},
        {address, {"--headless"}, 2, "orvanta: --top prints the hall's table and plays nothing"},
    };
    for (const auto& c : cases) {
        const Ran ran = Top(c.Hall, c.Args);
        EXPECT_EQ(ran.ExitCode, c.ExitCode) << c.Said << "\n" << ran.Out << ran.Err;
        const std::string& said = c.ExitCode == 1 ? ran.Out : ran.Err;
        EXPECT_EQ(said.rfind(c.Said, 0), 0u) << said;
        EXPECT_TRUE((c.ExitCode == 1 ? ran.Err : ran.Out).empty()) << ran.Out << ran.Err;
    }
    EXPECT_EQ(hall->Stop(SIGTERM), 0);
}

// The desktop game tells a game without points at the foot of its table instead of sending it;
// the game with points beside it shows that the hall would have heard of one sent.
TEST_P(HallTables, DesktopGameWithoutPointsIsNotSent) {
    auto hall = Start({"--workers", "1", "--rate", "0"});
    const std::string address = "http://127.0.0.1:" + std::to_string(hall->Port());
    for (const int frame : {700, 2720}) {
        DataDir game;
        game.WriteFile("data/scores.sco", HighTable());
        game.WriteFile("input.txt", ScriptEndedAt(frame));
        const Ran ran = RunProgram(game, address,
                                   {"--headless", "--data-dir", game.Path().string(), "--input",
                                    (game.Path() / "input.txt").string(), "--frames", std::to_string(frame + 600)});
        EXPECT_EQ(ran.ExitCode, 0) << ran.Err;
        EXPECT_FALSE(fs::exists(game.Data("hall-pending")) && !fs::is_empty(game.Data("hall-pending")))
            << "a game is kept to be sent again";
    }
    // The game with points is sent before its program ends; the hall logs it once answered.
    ASSERT_TRUE(WaitFor([&] { return hall->Log().find("POST /api/games 202") != std::string::npos; })) << hall->Log();
    EXPECT_EQ(hall->Log().find("POST /api/games"), hall->Log().rfind("POST /api/games")) << hall->Log();
    EXPECT_EQ(hall->Stop(SIGTERM), 0);
}

}  // namespace
}  // namespace orvanta::test
