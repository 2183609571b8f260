// A finished game the hall would not replay, for its time outside play around it, is not sent
// by the desktop nor offered to the page; the player is told why.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include <nlohmann/json.hpp>

#include "../Harness.h"
#include "HallProcess.h"
#include "Recordings.h"
#include "app/CommandLine.h"
#include "app/GameWatcher.h"
#include "app/HallReporter.h"
#include "app/HeadlessRunner.h"
#include "app/InputRecorder.h"
#include "app/PageExports.h"
#include "game/Game.h"

namespace orvanta::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

bool NothingKept(const DataDir& dir) {
    std::error_code ec;
    return fs::is_empty(dir.Data("hall-pending"), ec) || ec;
}

// bench/frames/play.txt with the name typed into the table a minute later: its play closes
// with Esc at frame 5150, and the table is entered past the minute after.
TEST(UnsentGame, PageAndDesktopHoldBackAGameTheHallWouldRefuse) {
    DataDir game;
    // A hall that is not there: the desktop would keep the game to send it later.
    game.WriteFile("settings.cfg", "hall = http://127.0.0.1:" + std::to_string(FreePort()) + "\n");
    game.WriteFile("data/scores.sco", BenchFile("low-scores.sco"));
    game.WriteFile("input.txt", Shifted(BenchScript("play.txt"), 5200, 3'600));
    Options o;
    o.Headless = true;
    o.DataDir = game.Path().string();
    o.InputFile = (game.Path() / "input.txt").string();
    o.SettingsFile = (game.Path() / "settings.cfg").string();
    o.Frames = 5420 + 3'600;
    testing::internal::CaptureStderr();
    StartedRun started = StartHeadless(o);
    ASSERT_TRUE(started.Run);
    while (started.Run->Step()) {
    }
    EXPECT_EQ(started.Run->Finish(), 0);
    const std::string err = testing::internal::GetCapturedStderr();

    ASSERT_EQ(orvanta_games_finished(), 1);
    const json last = json::parse(orvanta_last_game());
    EXPECT_EQ(last["startLevel"], 1);
    EXPECT_EQ(last["name"], "RA");
    const std::string told = "the recording spends 3[6-9][0-9]{2} frames after its game ends \\(at most 3600\\)";
    EXPECT_TRUE(std::regex_match(std::string(orvanta_submission_problem()), std::regex(told)))
        << orvanta_submission_problem();
    EXPECT_STREQ(orvanta_submission("EMBER"), "") << "the page gets nothing to send";
    EXPECT_TRUE(NothingKept(game)) << err;
    EXPECT_TRUE(std::regex_search(err, std::regex("the game is not sent to the hall: " + told))) << err;
    started.Run.reset();
}

// The line at the foot of the high-score screen, for each limit; games within both go on to be
// kept for sending.
TEST(UnsentGame, DesktopSaysWhichLimitAtTheFootOfTheTable) {
    struct Case {
        std::int64_t Before, Ended, Finished;  // frames outside play before; play closed; name entered
        std::string Line;                      // "": kept to be sent (and told whatever comes of it)
    };
    const std::vector<Case> cases = {
        {MaxFramesBeforeGame + 1, 300'000, 300'100, "HALL: NOT SENT, OVER AN HOUR OUTSIDE PLAY BEFORE THE GAME"},
        {1'000, 5'000, 5'000 + MaxFramesAfterGame, "HALL: NOT SENT, OVER A MINUTE AT THE TABLE AFTER THE GAME"},
        {MaxFramesBeforeGame, 300'000, 300'000 + MaxFramesAfterGame - 1, ""},
    };
    for (const auto& c : cases) {
        DataDir dir;
        const std::string pending = dir.Data("hall-pending").string();
        Game g;
        GameWatcher watcher;
        std::int64_t frame = 0;
        const auto run = [&](std::int64_t until) {
            while (frame < until) watcher.AfterFrame(g, ++frame);
        };
        run(c.Before);
        g.GameActive = 1;
        run(c.Ended - 1);
        g.GameActive = 0;
        g.ScoresActive = g.ScorePlaced = g.NameEntryActive = 1;
        run(c.Finished - 1);
        g.NameEntryActive = 0;
        run(c.Finished);
        ASSERT_EQ(watcher.FinishedCount(), 1);
        ASSERT_EQ(watcher.LastFinished()->FramesOutsideBefore, c.Before);

        InputRecorder recorder;
        recorder.KeepInMemory();
        RecordingHead head;
        head.Version = RecordingVersion();
        recorder.Head(head);
        testing::internal::CaptureStderr();
        {
            HallReporter reporter("http://127.0.0.1:" + std::to_string(FreePort()), "", pending);
            reporter.AfterFrame(g, watcher, recorder);
            if (c.Line.empty())
                EXPECT_EQ(g.HallLine.find("NOT SENT"), std::string::npos) << g.HallLine;
            else
                EXPECT_EQ(g.HallLine, c.Line) << c.Before << " " << c.Finished;
            EXPECT_EQ(NothingKept(dir), !c.Line.empty()) << c.Before << " " << c.Finished;
        }
        testing::internal::GetCapturedStderr();
    }
}

}  // namespace
}  // namespace orvanta::test
