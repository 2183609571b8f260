// The desktop game and a real orvanta-hall on 127.0.0.1: a finished headless game is sent and
// accepted, no hall set means no socket at all, --submit's verdicts and errors, and a game kept
// while the hall was down is sent at the next start.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "../DataFileBytes.h"
#include "../Harness.h"
#include "HallProcess.h"
#include "Recordings.h"
#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#include "app/PageExports.h"
#include "game/GameCodes.h"
#include "hall/Digest.h"

namespace orvanta::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// ExitCode stays -1 when the command did not exit normally, so a test that expects 0, 1 or 2 fails
// then too.
struct Ran {
    int ExitCode = -1;
    std::string Out, Err;
};

// Single quotes keep the shell from splitting or expanding a path; s must hold no single quote of
// its own.
std::string Quote(const std::string& s) { return "'" + s + "'"; }

// The game's program with these arguments (after an optional wrapper), its output caught.
Ran RunProgram(const DataDir& dir, const std::vector<std::string>& args, const std::string& wrapper = "") {
    std::string command = wrapper + " " + Quote(GameBinary());
    for (const auto& a : args) command.append(" ").append(Quote(a));
    const fs::path out = dir.Path() / "out.txt", err = dir.Path() / "err.txt";
    command += " >" + Quote(out.string()) + " 2>" + Quote(err.string());
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, dir.ReadFile("out.txt"), dir.ReadFile("err.txt")};
}

// With the error_code form a folder that does not exist gives an empty list instead of an
// exception, so a game that kept nothing needs no hall-pending folder.
std::vector<fs::path> Kept(const DataDir& dir) {
    std::vector<fs::path> kept;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir.Data("hall-pending"), ec)) kept.push_back(e.path());
    return kept;
}

// Each test gets a fresh dir_ for the hall's database and log, while the player's files live in a
// DataDir of the test's own. The hall is a local of the test body, so its process is gone before
// TearDown deletes the database under it.
class DesktopHall : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "orvanta-desk-hall-XXXXXX").string();
        // mkdtemp writes the real name over the X's in place, so pattern must be a writable string
        // and is a usable path only after this call.
        ASSERT_TRUE(::mkdtemp(pattern.data()));
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::unique_ptr<HallProcess> StartHall() {
        return std::make_unique<HallProcess>((dir_ / "hall.db").string(), std::vector<std::string>{},
                                             dir_ / "hall.log");
    }
    // A player's folder whose settings name the hall at that address.
    static void SetHall(const DataDir& game, const std::string& address) {
        // The whole file is replaced, so a second call moves the same player to another hall.
        game.WriteFile("settings.cfg", "hall = " + address + "\nhall_name = desk\n");
    }
    // Plays the level-1 game the hall's tests record (won, Esc on level 2, RA typed) to its
    // name entry closed.
    static Ran PlayFinishedGame(const DataDir& game, std::vector<std::string> more = {}) {
        // Score file, script and frame count match those of PlayedGame(), so both runs should come
        // to the same result.
        game.WriteFile("data/scores.sco", BenchFile("low-scores.sco"));
        game.WriteFile("input.txt", BenchScript("play.txt"));
        std::vector<std::string> args = {"--headless",
                                         "--data-dir",
                                         game.Path().string(),
                                         "--input",
                                         (game.Path() / "input.txt").string(),
                                         "--settings",
                                         (game.Path() / "settings.cfg").string(),
                                         "--frames",
                                         "5420"};
        args.insert(args.end(), more.begin(), more.end());
        return RunProgram(game, args);
    }
    // The hall's table once it holds a game, or empty when none came.
    static json TopGames(HallProcess& hall) {
        // Lives outside the lambda so that the last answer is still there after the wait.
        // WaitFor's result is not looked at: on a timeout the caller's size check fails and prints
        // the hall's log.
        json top;
        WaitFor([&] {
            auto res = hall.Http().Get("/api/top?n=5");
            // Parsing without exceptions turns a malformed body into a value that is no object,
            // which simply means another poll.
            top = res && res->status == 200 ? json::parse(res->body, nullptr, false) : json();
            // The type is checked first because looking up a key in an array or a string would
            // throw; a missing "games" counts as empty.
            return top.is_object() && !top["games"].empty();
        });
        return top.is_object() ? top["games"] : json::array();
    }

    fs::path dir_;
};

TEST_F(DesktopHall, FinishedHeadlessGameIsSentAndAccepted) {
    auto hall = StartHall();
    DataDir game;
    // The port is known only once the hall runs, so the settings are written after StartHall().
    SetHall(game, "http://127.0.0.1:" + std::to_string(hall->Port()));
    const Ran ran = PlayFinishedGame(game);
    ASSERT_EQ(ran.ExitCode, 0) << ran.Err;

    const json top = TopGames(*hall);
    // Up to five games are asked for, so one sent twice and listed twice would show here as 2.
    ASSERT_EQ(top.size(), 1u) << hall->Log();
    EXPECT_EQ(top[0]["name"], "RA");
    EXPECT_EQ(top[0]["level"], 2);
    EXPECT_GT(top[0]["score"].get<int>(), 0);
    EXPECT_TRUE(Kept(game).empty()) << "a game the hall took is not kept";
}

// Without a hall the game opens no socket at all, with a settings file or without one.
TEST_F(DesktopHall, NoHallSetMeansNoSocket) {
    DataDir game;
    game.WriteFile("settings.cfg", "music = on\n");
    game.WriteFile("input.txt", BenchScript("play.txt"));
    const std::string trace = (game.Path() / "trace.txt").string();
    // -f follows threads and child processes too, so a socket opened outside the main thread is
    // also seen. -o keeps the trace out of the game's own error output.
    const std::string strace = "strace -f -qq -e trace=network -o " + Quote(trace);
    // Tracing can be forbidden, or strace not installed; a harmless --version run finds that out,
    // and the test is then skipped instead of failing.
    const Ran probe = RunProgram(game, {"--version"}, strace);
    if (probe.ExitCode != 0) GTEST_SKIP() << "strace cannot trace here: " << probe.Err;

    for (const bool withSettings : {true, false}) {
        std::vector<std::string> args = {
            "--headless", "--data-dir", game.Path().string(), "--input", (game.Path() / "input.txt").string(),
            "--frames",   "5420"};
        if (withSettings) args.insert(args.end(), {"--settings", (game.Path() / "settings.cfg").string()});
        const Ran ran = RunProgram(game, args, strace);
        // strace passes on the exit status of the program it traces, so this checks the game
        // itself.
        ASSERT_EQ(ran.ExitCode, 0) << ran.Err;
        const std::string calls = game.ReadFile("trace.txt");
        // strace starts its output file afresh for each run, so calls holds this round alone. The
        // bracket in the search keeps socketpair( from matching.
        EXPECT_EQ(calls.find("socket("), std::string::npos) << "with settings: " << withSettings << "\n" << calls;
        EXPECT_TRUE(Kept(game).empty());
    }
}

TEST_F(DesktopHall, SubmitPrintsVerdictsAndErrors) {
    auto hall = StartHall();
    DataDir game;
    const std::string good = PlayedGame().Game.Recording;
    game.WriteFile("good.txt", good);
    // Forged: the events after frame 3000 left out, so the game it claims never ends.
    std::string forged;
    std::istringstream in(good);
    for (std::string line; std::getline(in, line);)
        if (line.empty() || line[0] == '#' || std::stoll(line) < 3000) forged += line + "\n";
    game.WriteFile("forged.txt", forged);
    game.WriteFile("headless.txt", BenchScript("play.txt"));
    // The run recorded on for two minutes after the game, as a player who stays on the menu
    // before quitting leaves it: sent cut at the game's end, as the game itself sends it.
    std::int64_t lastEvent = 0;
    std::istringstream lines(good);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line[0] != '#') lastEvent = std::stoll(line);
    game.WriteFile("lingered.txt", good + std::to_string(lastEvent + 7200) + " key 30 down\n" +
                                       std::to_string(lastEvent + 7201) + " key 30 up\n");
    const auto submit = [&](const std::string& file) {
        return RunProgram(
            game, {"--submit", (game.Path() / file).string(), "--settings", (game.Path() / "settings.cfg").string()});
    };

    SetHall(game, "http://127.0.0.1:" + std::to_string(hall->Port()));
    const Ran accepted = submit("good.txt");
    EXPECT_EQ(accepted.ExitCode, 0) << accepted.Err << hall->Log();
    EXPECT_EQ(accepted.Out.rfind(
                  "accepted: " + std::to_string(ScoreTyped(PlayedGame(), "RA")) + " points, level 2, rank 1", 0),
              0u)
        << accepted.Out;

    const Ran lingered = submit("lingered.txt");
    EXPECT_EQ(lingered.ExitCode, 0) << lingered.Out << lingered.Err << hall->Log();
    EXPECT_EQ(lingered.Out.rfind("accepted: ", 0), 0u) << lingered.Out;

    const Ran refused = submit("forged.txt");
    EXPECT_EQ(refused.ExitCode, 1) << refused.Err;
    EXPECT_EQ(refused.Out.rfind("refused: ", 0), 0u) << refused.Out;
    EXPECT_GT(refused.Out.size(), std::string("refused: \n").size()) << "the reason is printed";

    const Ran headless = submit("headless.txt");
    EXPECT_EQ(headless.ExitCode, 2);
    EXPECT_NE(headless.Err.find("no head lines"), std::string::npos) << headless.Err;

    SetHall(game, "http://127.0.0.1:" + std::to_string(FreePort()));
    const Ran unreachable = submit("good.txt");
    EXPECT_EQ(unreachable.ExitCode, 2);
    EXPECT_NE(unreachable.Err.find("cannot be reached"), std::string::npos) << unreachable.Err;
    EXPECT_TRUE(unreachable.Out.empty()) << unreachable.Out;

    game.WriteFile("settings.cfg", "music = on\n");
    const Ran noHall = submit("good.txt");
    EXPECT_EQ(noHall.ExitCode, 2);
    EXPECT_NE(noHall.Err.find("no hall is set"), std::string::npos) << noHall.Err;
}

TEST_F(DesktopHall, GameKeptWhileHallIsDownIsSentAtNextStart) {
    DataDir game;
    SetHall(game, "http://127.0.0.1:" + std::to_string(FreePort()));
    const Ran down = PlayFinishedGame(game);
    // A hall that is down must not turn a finished game into a failed run.
    ASSERT_EQ(down.ExitCode, 0) << down.Err;
    ASSERT_EQ(Kept(game).size(), 1u) << down.Err;
    EXPECT_NE(down.Err.find("sent again later"), std::string::npos) << down.Err;

    auto hall = StartHall();
    // The new hall has a port of its own, so the kept game has to go to the address set now, not
    // to the one it was first meant for.
    SetHall(game, "http://127.0.0.1:" + std::to_string(hall->Port()));
    // Ten frames without an input script finish no game, so an entry in the hall's table can only
    // be the kept one.
    const Ran next = RunProgram(game, {"--headless", "--data-dir", game.Path().string(), "--settings",
                                       (game.Path() / "settings.cfg").string(), "--frames", "10"});
    ASSERT_EQ(next.ExitCode, 0) << next.Err;
    // Checked as soon as the program has ended: the kept file must be gone by then, not some time
    // later.
    EXPECT_TRUE(Kept(game).empty()) << next.Err;
    const json top = TopGames(*hall);
    ASSERT_EQ(top.size(), 1u) << hall->Log();
    EXPECT_EQ(top[0]["name"], "RA");
}

// What the page reads through its exports, asked of a run in this process: a hall that cannot
// be reached makes the run record in memory as the page's does.
TEST_F(DesktopHall, ExportsDescribeTheFinishedGameAndItsSubmission) {
    DataDir game;
    SetHall(game, "http://127.0.0.1:" + std::to_string(FreePort()));
    game.WriteFile("data/scores.sco", BenchFile("low-scores.sco"));
    game.WriteFile("input.txt", BenchScript("play.txt"));
    // The same options as PlayFinishedGame() passes on the command line, but run in this process,
    // since the exports can only read a run that lives beside them.
    Options o;
    o.Headless = true;
    o.DataDir = game.Path().string();
    o.InputFile = (game.Path() / "input.txt").string();
    o.SettingsFile = (game.Path() / "settings.cfg").string();
    o.Frames = 5420;
    StartedRun started = StartHeadless(o);
    ASSERT_TRUE(started.Run);
    EXPECT_EQ(orvanta_games_finished(), 0);
    // EXPECT_STREQ tells a null pointer from "", so before a game has finished the exports must
    // return an empty string, not null.
    EXPECT_STREQ(orvanta_last_game(), "");
    EXPECT_STREQ(orvanta_submission("EMBER"), "");
    while (started.Run->Step()) {
    }

    EXPECT_EQ(orvanta_games_finished(), 1);
    const json last = json::parse(orvanta_last_game());
    EXPECT_EQ(last["startLevel"], 1);
    // The expected score comes from a separate process playing the same script, so this also holds
    // the game to being repeatable.
    EXPECT_EQ(last["score"], ScoreTyped(PlayedGame(), "RA"));
    EXPECT_EQ(last["level"], 2);
    EXPECT_EQ(last["ending"], "esc");
    EXPECT_EQ(last["name"], "RA");
    const std::string recording = orvanta_recording();
    // The settings file has no music line here, so "music on" is the default.
    EXPECT_EQ(recording.rfind("# orvanta recording\n# version " ORVANTA_VERSION "\n# music on\n", 0), 0u);
    const json body = json::parse(orvanta_submission("ember"));
    EXPECT_EQ(body["frames"], last["finishFrame"]);
    // The name was passed in lower case and must come out in capitals.
    EXPECT_EQ(body["name"], "EMBER");
    EXPECT_EQ(body["claimed"], (json{{"score", last["score"]}, {"level", 2}}));
    // RA has been written into the score table by now, yet the submission must carry the score
    // file as it stood at the start.
    EXPECT_EQ(body["scores"], hall::Base64Encode(BenchFile("low-scores.sco")));
    // Only the first 200 characters are compared, so the two texts may differ further on.
    EXPECT_EQ(body["recording"].get<std::string>().rfind(recording.substr(0, 200), 0), 0u);
    EXPECT_EQ(started.Run->Finish(), 0);
    // Destroying the run must also clear what the exports show, as the next line checks.
    started.Run.reset();
    EXPECT_EQ(orvanta_games_finished(), 0) << "an ended run is no longer shown";
}

// A game started from a loaded level is not the hall's: the page gets no submission for it.
TEST_F(DesktopHall, NoSubmissionForAGameStartedFromALoadedLevel) {
    const LoadedLevelGame loaded = GameFromALoadedLevel();
    DataDir game;
    game.WriteFile("data/pass.txt", loaded.Pass);
    game.WriteFile("input.txt", loaded.Script);
    Options o;
    o.Headless = true;
    o.DataDir = game.Path().string();
    o.InputFile = (game.Path() / "input.txt").string();
    o.Frames = loaded.Frames;
    StartedRun started = StartHeadless(o);
    ASSERT_TRUE(started.Run);
    while (started.Run->Step()) {
    }
    // Stops here unless a game has finished; otherwise the empty submission below could just mean
    // that the game was still being played.
    ASSERT_EQ(orvanta_games_finished(), 1);
    EXPECT_EQ(json::parse(orvanta_last_game())["startLevel"], 5);
    EXPECT_STREQ(orvanta_submission("EMBER"), "");
    EXPECT_EQ(started.Run->Finish(), 0);
}

}  // namespace
}  // namespace orvanta::test
