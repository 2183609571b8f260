// orvanta --replay FILE in a window: the window's keys seek, step, change the speed and pause
// the recorded game, Esc ends the run, and the player's own table and settings stay as they were.
// On SDL's dummy video driver unless SDL_VIDEODRIVER names another (x11 under xvfb-run).

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "DataFileBytes.h"
#include "Harness.h"
#include "SdlEvents.h"
#include "app/CommandLine.h"
#include "app/GameRun.h"
#include "app/PageExports.h"
#include "app/WatchPlayer.h"

namespace orvanta {
namespace {

using namespace sdl_events;

namespace fs = std::filesystem;

const fs::path Frames = fs::path(ORVANTA_SOURCE_DIR) / "bench" / "frames";
// bench/frames/play.txt: a won level, the scroll to level 2, play there, Esc and a name entered.
constexpr int LastFrame = 5420;

class ReplayWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }

    void SetUp() override {
        // The game recorded headless, from the low table, which its name entry changes.
        const std::string low = test::ReadBytes(Frames / "low-scores.sco");
        dir_.WriteFile("data/scores.sco", low);
        recording_ = (dir_.Path() / "recording.txt").string();
        headless_ = test::RunGame(dir_, test::ReadBytes(Frames / "play.txt"),
                                  {"--frames", std::to_string(LastFrame), "--record", recording_});
        ASSERT_EQ(headless_.ExitCode, 0) << headless_.Stderr;
        ASSERT_NE(dir_.ReadFile("data/scores.sco"), low) << "the recorded game enters no name in the table";
        // The player's own files, which watching must leave alone.
        dir_.WriteFile("data/scores.sco", low);
        dir_.WriteFile("orvanta.cfg", "music = on\nscale = smooth\n");
    }

    // One turn of the run after the event: the window takes it and the player acts on it.
    static void Turn(GameRun& run) { ASSERT_TRUE(run.Step()); }

    test::DataDir dir_;
    std::string recording_;
    test::HeadlessResult headless_;
};

TEST_F(ReplayWindow, ItsKeysSeekStepPauseAndChangeTheSpeed) {
    Options o;
    o.Windowed = true;
    o.Replay = recording_;
    o.DataDir = dir_.Path().string();
    o.SettingsFile = (dir_.Path() / "orvanta.cfg").string();
    const std::string table = dir_.ReadFile("data/scores.sco"), settings = dir_.ReadFile("orvanta.cfg");
    StartedRun started = StartInWindow(o);
    ASSERT_TRUE(started.Run) << "exit code " << started.ExitCode;
    GameRun& run = *started.Run;

    // A recording does not say where it ends: it plays on past its last event, as the hall's replay.
    const int last = orvanta_watch_last_frame();
    ASSERT_GE(last, LastFrame);
    ASSERT_EQ(orvanta_watch_frame(), 0);
    EXPECT_EQ(orvanta_watch_paused(-1), 0) << "a replay opens playing";
    int firstLevelStart = -1;
    for (int k = 0; k <= LastFrame && firstLevelStart < 0; ++k)
        if (headless_[k]["GameActive"] == 1) firstLevelStart = k;
    ASSERT_GT(firstLevelStart, 0);

    struct Case {
        const char* what;
        std::function<void()> send;
        std::function<int(int)> frameAfter;  // from the frame before
    };
    const Case cases[] = {
        {"Space pauses", [] { Tap(SDL_SCANCODE_SPACE); }, [](int at) { return at; }},
        {"End", [] { Tap(SDL_SCANCODE_END); }, [&](int) { return last; }},
        {"Home", [] { Tap(SDL_SCANCODE_HOME); }, [](int) { return 0; }},
        {"Right: the first level's start", [] { Tap(SDL_SCANCODE_RIGHT); }, [&](int) { return firstLevelStart; }},
        {"full stop", [] { Type("."); }, [](int at) { return at + 1; }},
        {"full stop again", [] { Type("."); }, [](int at) { return at + 1; }},
        {"comma", [] { Type(","); }, [](int at) { return at - 1; }},
        {"Left: back to the level's start", [] { Tap(SDL_SCANCODE_LEFT); }, [&](int) { return firstLevelStart; }},
        {"Left again: the start, before any mark", [] { Tap(SDL_SCANCODE_LEFT); }, [](int) { return 0; }},
    };
    for (const Case& c : cases) {
        const int before = orvanta_watch_frame();
        c.send();
        Turn(run);
        EXPECT_EQ(orvanta_watch_frame(), c.frameAfter(before)) << c.what;
        EXPECT_EQ(orvanta_watch_paused(-1), 1) << c.what << ": seeks and steps leave the player paused";
    }

    // > and < step through the speeds; playing at one runs that many frames a turn.
    for (const auto& [key, quarters] :
         {std::pair{">", 8}, {">", 16}, {"<", 8}, {"<", 4}, {"<", 2}, {">", 4}, {">", 8}}) {
        Type(key);
        Turn(run);
        EXPECT_EQ(orvanta_watch_speed(0), quarters) << key;
    }
    Tap(SDL_SCANCODE_SPACE);
    Turn(run);
    ASSERT_EQ(orvanta_watch_paused(-1), 0);
    const int from = orvanta_watch_frame();
    for (int i = 0; i < 10; ++i) Turn(run);
    EXPECT_EQ(orvanta_watch_frame(), from + 20) << "ten turns at 2x";

    // Esc ends the run; the player's files are as they were.
    Tap(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(run.Step());
    EXPECT_EQ(run.Finish(), 0);
    started.Run.reset();
    EXPECT_EQ(orvanta_watch_frame(), -1);
    EXPECT_EQ(dir_.ReadFile("data/scores.sco"), table);
    EXPECT_EQ(dir_.ReadFile("orvanta.cfg"), settings);
}

}  // namespace
}  // namespace orvanta
