// The headless runner and start-up, run as the real binary: the state file, input scripts,
// file errors at start-up, and bad command lines.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <filesystem>

#include "Harness.h"

namespace orvanta::test {
namespace {

namespace fs = std::filesystem;

TEST(StartUp, StartsTheMusicAndTheIntroAndPreparesLevelOne) {
    DataDir dir;
    const auto r = RunGame(dir, "", {"--frames", "2", "--seed", "1765000000"});
    ASSERT_EQ(r.ExitCode, 0) << r.Stderr;
    ASSERT_EQ(r.Frames.size(), 3u);
    const auto& start = r[0];
    EXPECT_EQ(start["frame"], 0);
    EXPECT_EQ(start["music"], nlohmann::json::array({"SetMusicFile music/1.mid", "PlayMusic"}));
    EXPECT_EQ(start["IntroActive"], 1);
    EXPECT_EQ(start["Running"], 1);
    EXPECT_EQ(start["PassList"].size(), 1u);
    EXPECT_EQ(start["ScoreTable"].size(), 10u);
    EXPECT_EQ(r[2]["frame"], 2);
    EXPECT_EQ(r[2]["MusicFrames"], 2);
    EXPECT_EQ(r.Stderr, "");
}

TEST(StartUp, SameSeedAndInputGiveTheSameRun) {
    DataDir dir;
    const std::string script = SkipIntro().Click(200, 300, 100).Press(260, 57, 30).Text();
    const auto a = RunGame(dir, script, {"--frames", "400", "--seed", "42"});
    const auto b = RunGame(dir, script, {"--frames", "400", "--seed", "42"});
    ASSERT_EQ(a.ExitCode, 0);
    EXPECT_EQ(a.Frames, b.Frames);
    const auto c = RunGame(dir, script, {"--frames", "400", "--seed", "43"});
    EXPECT_NE(a[400]["RandState"], c[400]["RandState"]);
}

// A missing help file is reported, and the level codes and scores are read all the same, so
// the next completed level cannot write the player's progress away.
TEST(StartUp, MissingHelpFileIsReportedAndTheOtherFilesAreStillRead) {
    DataDir dir;
    fs::remove(dir.Data("help.dat"));
    const auto r = RunGame(dir, "", {"--frames", "1"});
    ASSERT_EQ(r.ExitCode, 0);
    EXPECT_EQ(r.Stderr, "Cannot open file data/help.dat\n");
    EXPECT_EQ(r[0]["PassList"].size(), 1u);
    EXPECT_EQ(r[0]["ScoreTable"].size(), 10u);
    EXPECT_EQ(r[0]["music"].size(), 2u);
    EXPECT_EQ(r[1]["IntroActive"], 1);
}

TEST(StartUp, EachUnreadableDataFileIsReportedByName) {
    DataDir dir;
    fs::remove(dir.Data("pass.txt"));
    fs::remove(dir.Data("scores.sco"));
    fs::create_directory(dir.Data("scores.sco"));  // a folder in its place
    const auto r = RunGame(dir, "", {"--frames", "1"});
    ASSERT_EQ(r.ExitCode, 0);
    EXPECT_EQ(r.Stderr, "Cannot open file data/pass.txt\nCannot open file data/scores.sco\n");
    EXPECT_TRUE(r[0]["PassList"].empty());
}

TEST(InputScripts, KeysReachPollInputInTheirFrameAndPointerMovesBeforeIt) {
    DataDir dir;
    // Esc is read only once the zoom (101 frames) is over: held from frame 150, the game
    // quits in frame 150.
    const auto r = RunGame(dir, Script().Mouse(3, 123, 45).Key(150, 1, true).Text(), {"--frames", "400"});
    ASSERT_EQ(r.ExitCode, 0);
    EXPECT_EQ(r[2]["MouseX"], 0.0);
    EXPECT_EQ(r[3]["MouseX"], 123.0);
    EXPECT_EQ(r[3]["MouseY"], 45.0);
    ASSERT_EQ(r.Frames.size(), 151u);
    EXPECT_EQ(r[150]["Running"], 0);
    EXPECT_EQ(r[150]["music"], nlohmann::json::array({"CloseMusic"}));
}

TEST(InputScripts, ClockLinesReplaceTheSeedForPickMusic) {
    DataDir dir;
    const auto seeded = RunGame(dir, "", {"--frames", "1", "--seed", "777"});
    const auto clocked = RunGame(dir, Script().Clock(0, 777).Text(), {"--frames", "1", "--seed", "5"});
    EXPECT_EQ(seeded[0]["RandState"], clocked[0]["RandState"]);
}

TEST(HeadlessOutputs, ScreenshotsAndDrawsAreWritten) {
    DataDir dir;
    const fs::path shot = dir.Path() / "shot.bmp";
    const auto r = RunGame(dir, "", {"--frames", "60", "--draws", "--screenshot", "60:" + shot.string()});
    ASSERT_EQ(r.ExitCode, 0);
    EXPECT_TRUE(r[60].contains("draws"));
    ASSERT_TRUE(fs::exists(shot));
    EXPECT_EQ(fs::file_size(shot), 54u + 800u * 600u * 3u);
}

TEST(BadCommandLines, ExitWithCode2AndOneLineAndWriteNothing) {
    DataDir dir;
    const std::string before = dir.ReadFile("data/pass.txt");
    dir.WriteFile("bad.txt", "1 key 57 down\n2 wiggle\n");
    const struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"--frames", "0"}, "--frames"},
        {{"--level", "99"}, "--level"},
        {{"--input", (dir.Path() / "missing.txt").string()}, "missing.txt"},
        {{"--input", (dir.Path() / "bad.txt").string()}, "line 2"},
        {{"--state", (dir.Path() / "no-such-folder" / "s.jsonl").string()}, "state file"},
        {{"--screenshot", "5:" + (dir.Path() / "no-such-folder" / "a.bmp").string()}, "screenshot"},
        {{"--data-dir", (dir.Path() / "no-such-folder").string()}, "data folder"},
    };
    for (const auto& c : cases) {
        std::string command = GameBinary() + " --headless";
        for (const auto& a : c.args) command += " '" + a + "'";
        const fs::path err = dir.Path() / "err.txt";
        command += " 2>'" + err.string() + "'";
        const int status = std::system(command.c_str());
        EXPECT_EQ(WEXITSTATUS(status), 2) << command;
        const std::string message = dir.ReadFile("err.txt");
        EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
    }
    EXPECT_EQ(dir.ReadFile("data/pass.txt"), before);
}

}  // namespace
}  // namespace orvanta::test
