// The headless runner and start-up, run as the real binary: the state file, input scripts,
// screenshots, file errors at start-up, and bad command lines.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "BmpPictures.h"
#include "FieldDrawing.h"
#include "Harness.h"
#include "kit/KeyCodes.h"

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

    // Level 1 stands ready: its walls, the dragon at its start, and the enemies in row 1 at the
    // columns that the seed's numbers after the music's pick give, monsters first.
    EXPECT_EQ(start["Level"], 1);
    EXPECT_EQ(start["Walls"], nlohmann::json(FirstLevelWalls));
    EXPECT_EQ(start["Dragon"]["X"], 40.0);
    EXPECT_EQ(start["Dragon"]["Y"], 520.0);
    const auto columnsOf = [&](const char* list) {
        std::vector<double> xs;
        for (const auto& e : start[list]) {
            EXPECT_EQ(e["Y"], 80.0);
            xs.push_back(e["X"]);
        }
        return xs;
    };
    EXPECT_EQ(columnsOf("MonsterList"), (std::vector<double>{440, 400, 520, 480, 640, 400}));
    EXPECT_EQ(columnsOf("KillerList"), (std::vector<double>{440, 480, 560, 640}));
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
    EXPECT_EQ(r.Stderr, "Cannot open file data/help.dat\norvanta: data/help.dat: no such file\n");
    EXPECT_EQ(r[0]["PassList"].size(), 1u);
    EXPECT_EQ(r[0]["ScoreTable"].size(), 10u);
    EXPECT_EQ(r[0]["music"].size(), 2u);
    EXPECT_EQ(r[1]["IntroActive"], 1);
}

// Each is reported by name with the reason; the starting tables take their places, the folder
// standing in for the scores kept beside.
TEST(StartUp, EachUnreadableDataFileIsReportedByName) {
    DataDir dir;
    fs::remove(dir.Data("pass.txt"));
    fs::remove(dir.Data("scores.sco"));
    fs::create_directory(dir.Data("scores.sco"));  // a folder in its place
    const auto r = RunGame(dir, "", {"--frames", "1"});
    ASSERT_EQ(r.ExitCode, 0);
    EXPECT_EQ(r.Stderr,
              "Cannot open file data/pass.txt\norvanta: data/pass.txt: no such file\n"
              "The starting list of level codes takes its place.\n"
              "Cannot open file data/scores.sco\norvanta: data/scores.sco: is a folder\n"
              "data/scores.sco could not be used: it is kept as data/scores.sco.damaged, and the starting high-score "
              "table takes its place.\n");
    EXPECT_EQ(r[0]["PassList"].size(), 1u);
    EXPECT_EQ(r[0]["ScoreTable"].size(), 10u);
    EXPECT_TRUE(fs::is_directory(dir.Data("scores.sco.damaged")));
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

// The frame after a new game's first shows level 1 from its tile pictures: in an empty cell of
// the floor row the background tile, and below it the wall tile, each pixel as a 16-bit display
// holds it.
TEST(HeadlessOutputs, AScreenshotShowsItsFrameAndTheStateListsTheFramesDraws) {
    DataDir dir;
    const int frame = FramesToMenu + 3;
    const fs::path shot = dir.Path() / "shot.bmp";
    const auto r = RunGame(
        dir, SkipIntro().Click(FramesToMenu + 2, 300, 100).Text(),
        {"--frames", std::to_string(frame), "--draws", "--screenshot", std::to_string(frame) + ":" + shot.string()});
    ASSERT_EQ(r.ExitCode, 0) << r.Stderr;
    ASSERT_EQ(r[frame]["GameActive"], 1);
    EXPECT_FALSE(r[frame]["draws"].empty());
    EXPECT_FALSE(r[frame - 1]["draws"].empty());
    ASSERT_EQ(fs::file_size(shot), 54u + 800u * 600u * 3u);

    const Picture screen = LoadPicture(shot.string());
    const Picture background = LoadPicture((dir.Path() / "images" / "fon.bmp").string());
    const Picture wall = LoadPicture((dir.Path() / "images" / "wall.bmp").string());
    ASSERT_EQ(screen.width, 800);
    ASSERT_GE(background.width, 40);
    ASSERT_GE(wall.width, 40);
    int wrong = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            wrong += To565(screen.At(400 + x, 520 + y)) != To565(background.At(x, y));  // cell (10, 12)
            wrong += To565(screen.At(400 + x, 560 + y)) != To565(wall.At(x, y));        // cell (10, 13)
        }
    EXPECT_EQ(wrong, 0);
}

using Snapshot = std::map<std::string, std::string>;

// Every file under the folder with its bytes, to see that nothing was written.
Snapshot FilesIn(const DataDir& dir) {
    Snapshot files;
    for (const auto& entry : fs::recursive_directory_iterator(dir.Path())) {
        const std::string relative = fs::relative(entry.path(), dir.Path()).string();
        if (relative != "err.txt" && !entry.is_symlink())
            files[relative] = entry.is_directory() ? "<folder>" : dir.ReadFile(relative);
    }
    return files;
}

// The files made, changed or removed since, by name.
std::string Changes(const Snapshot& before, const Snapshot& after) {
    std::string changes;
    for (const auto& [name, bytes] : after)
        if (!before.count(name) || before.at(name) != bytes) changes += name + " ";
    for (const auto& [name, bytes] : before)
        if (!after.count(name)) changes += name + " ";
    return changes;
}

// The null back end (no window, sound or input device) runs the same game: every state line,
// draws included, and the pictures of the menu and of play are the desktop build's. A window
// it cannot give.
TEST(NullBackEnd, RunsHeadlessRunsAsTheDesktopBuildDoesAndRefusesAWindow) {
    const int menu = FramesToMenu + 1, play = FramesToMenu + 200;
    const std::string script = SkipIntro()
                                   .Click(FramesToMenu + 2, 300, 100)
                                   .Press(FramesToMenu + 60, KeyRight, 40)
                                   .Press(play - 20, KeySpace)
                                   .Text();
    auto run = [&](const DataDir& dir, const std::string& binary) {
        return RunGame(dir, script,
                       {"--frames", std::to_string(play), "--seed", "1765000000", "--draws", "--screenshot",
                        std::to_string(menu) + ":" + (dir.Path() / "menu.bmp").string(), "--screenshot",
                        std::to_string(play) + ":" + (dir.Path() / "play.bmp").string()},
                       "", binary);
    };
    DataDir desktopDir, nullDir;
    const auto desktop = run(desktopDir, GameBinary());
    const auto null = run(nullDir, NullGameBinary());
    ASSERT_EQ(desktop.ExitCode, 0) << desktop.Stderr;
    ASSERT_EQ(null.ExitCode, 0) << null.Stderr;
    EXPECT_EQ(null.Stderr, desktop.Stderr);
    ASSERT_EQ(null.Frames.size(), desktop.Frames.size());
    for (std::size_t k = 0; k < desktop.Frames.size(); ++k) ASSERT_EQ(null[k], desktop[k]) << "frame " << k;
    EXPECT_EQ(desktop[play]["GameActive"], 1);
    for (const char* shot : {"menu.bmp", "play.bmp"})
        EXPECT_TRUE(nullDir.ReadFile(shot) == desktopDir.ReadFile(shot)) << shot << " differs";

    const std::string err = (nullDir.Path() / "window.txt").string();
    const int status = std::system((NullGameBinary() + " --data-dir " + nullDir.Path().string() + " 2>" + err).c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_NE(nullDir.ReadFile("window.txt").find("cannot open a window"), std::string::npos)
        << nullDir.ReadFile("window.txt");
}

// Each case names the files it uses inside the scratch folder with a leading '@'. Where an
// output's file would be made, an earlier or later mistake must stop the run before it is.
TEST(BadCommandLines, ExitWithCode2AndOneLineAndWriteNothing) {
    DataDir dir;
    dir.WriteFile("bad.txt", "1 key 57 down\n2 wiggle\n");
    dir.WriteFile("good.txt", "1 key 57 down\n");
    dir.WriteFile("old-state.jsonl", "an earlier run's state\n");
    const struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"--headless", "--frames", "0"}, "--frames"},
        {{"--headless", "--frames"}, "--frames"},
        {{"--headless", "--frames", "ten"}, "--frames"},
        {{"--headless", "--frames", "12x"}, "--frames"},
        {{"--headless", "--frames", "2147483648"}, "--frames"},
        {{"--headless", "--seed", "-1"}, "--seed"},
        {{"--headless", "--seed", "4294967296"}, "--seed"},
        {{"--headless", "--seed"}, "--seed"},
        {{"--headless", "--level", "99"}, "--level"},
        {{"--headless", "--level", "41"}, "--level"},
        {{"--headless", "--level", "0"}, "--level"},
        {{"--headless", "--level", "1.5"}, "--level"},
        {{"--headless", "--level"}, "--level"},
        {{"--headless", "--input", "@missing.txt"}, "missing.txt"},
        {{"--headless", "--input", "@bad.txt"}, "line 2"},
        {{"--headless", "--input"}, "--input"},
        {{"--headless", "--input", ""}, "--input"},
        {{"--headless", "--state", "@no-such-folder/s.jsonl"}, "state file"},
        {{"--headless", "--state", "@"}, "state file"},
        {{"--headless", "--state"}, "--state"},
        {{"--headless", "--screenshot", "5:@no-such-folder/a.bmp"}, "screenshot"},
        {{"--headless", "--screenshot", "5"}, "--screenshot"},
        {{"--headless", "--screenshot", "five:@a.bmp"}, "--screenshot"},
        {{"--headless", "--screenshot", "5:"}, "--screenshot"},
        {{"--headless", "--screenshot"}, "--screenshot"},
        {{"--headless", "--data-dir", "@no-such-folder"}, "data folder"},
        {{"--headless", "--data-dir"}, "--data-dir"},
        {{"--data-dir"}, "--data-dir"},
        {{"--headless", "--record"}, "--record"},
        {{"--headless", "--record", "@no-such-folder/r.txt"}, "recording"},
        {{"--replay"}, "--replay"},
        {{"--replay", "@missing.txt"}, "missing.txt"},
        {{"--replay", "@bad.txt"}, "line 2"},
        {{"--headless", "--replay", "@good.txt"}, "--replay"},
        {{"--record", "@no-such-folder/r.txt"}, "recording"},
        {{"--headless", "--draws"}, "--draws"},
        {{"--headless", "--windowed"}, "--windowed"},
        {{"--windowed", "--headless"}, "--windowed"},
        {{"--frames", "5"}, "--headless"},
        {{"--level", "3"}, "--headless"},
        {{"--headless", "--fast"}, "--fast"},
        {{"--scale"}, "--scale"},
        {{"--scale", "blurry"}, "--scale"},
        {{"--headless", "--scale", "smooth"}, "--scale"},
        {{"--settings"}, "--settings"},
        {{"--settings", "@no-such-folder/s.cfg"}, "settings file"},
        {{"--headless", "--settings", "@no-such-folder/s.cfg"}, "settings file"},
        {{"--headless", "--settings", "@"}, "settings file"},
        {{"--bogus"}, "--bogus"},
        // Outputs that would be made before a later mistake is found.
        {{"--headless", "--state", "@old-state.jsonl", "--record", "@no-such-folder/r.txt"}, "recording"},
        {{"--headless", "--screenshot", "5:@shot.bmp", "--state", "@no-such-folder/s.jsonl"}, "state file"},
        {{"--headless", "--record", "@r.txt", "--state", "@s.jsonl", "--data-dir", "@no-such-folder"}, "data folder"},
        {{"--record", "@r.txt", "--data-dir", "@no-such-folder"}, "data folder"},
    };
    const Snapshot before = FilesIn(dir);
    for (const auto& c : cases) {
        // The data folder is the scratch folder, so a run that went ahead would write there.
        std::string command = "timeout 60 " + GameBinary();
        if (std::find(c.args.begin(), c.args.end(), "--data-dir") == c.args.end())
            command += " --data-dir '" + dir.Path().string() + "'";
        for (std::string a : c.args) {
            if (const auto at = a.find('@'); at != std::string::npos)
                a = a.substr(0, at) + (dir.Path() / a.substr(at + 1)).string();
            command += " '" + a + "'";
        }
        command += " 2>'" + (dir.Path() / "err.txt").string() + "'";
        const int status = std::system(command.c_str());
        EXPECT_EQ(WEXITSTATUS(status), 2) << command;
        const std::string message = dir.ReadFile("err.txt");
        EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << command << "\n" << message;
        EXPECT_NE(message.find(c.says), std::string::npos) << command << "\n" << message;
        EXPECT_EQ(Changes(before, FilesIn(dir)), "") << command;
    }
}

}  // namespace
}  // namespace orvanta::test
