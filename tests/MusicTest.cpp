// The music: picked from the calendar time at every start, restarted every 12002 frames while
// it is on, and switched on and off in the options screen.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/FrameDriver.h"
#include "game/Game.h"
#include "game/InputLock.h"
#include "game/Music.h"
#include "play/PlayBlock.h"

namespace orvanta {
namespace {

using Commands = std::vector<std::string>;
const Commands Pick{"SetMusicFile music/1.mid", "PlayMusic"};

// The runtime's generator seeded with the time (one number thrown away), then the track draw.
std::uint32_t StateAfterPick(std::uint32_t seed) {
    std::uint32_t state = seed;
    for (int draw = 0; draw < 2; ++draw) state = state * 22695477u + 1u;
    return state;
}

TEST(PickMusic, SeedsTheGeneratorFromTheCalendarTimeAndPlaysTrackOne) {
    for (std::int64_t now : {std::int64_t{0}, std::int64_t{1765000000}}) {
        Game g;
        g.CalendarTime = [now] { return now; };
        PickMusic(g);
        EXPECT_EQ(g.Rand.State(), StateAfterPick(static_cast<std::uint32_t>(now))) << now;
        EXPECT_EQ(g.Music.CommandLog, Pick);
    }
}

// The calendar time as the headless runner gives it: one second later every 60 frames.
class MusicOverFrames : public ::testing::Test {
protected:
    MusicOverFrames() {
        g.IntroActive = 0;
        g.CalendarTime = [this] { return std::int64_t{5000} + frame / 60; };
    }

    // Runs frames and returns the music commands of the last one.
    Commands Run(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            g.Music.CommandLog.clear();
            ++frame;
            RunFrame(g);
        }
        return g.Music.CommandLog;
    }

    void PressSpace() {
        g.Input.SetKey(KeySpace, true);
        Run();
        g.Input.SetKey(KeySpace, false);
    }

    Game g;
    int frame = 0;
};

TEST_F(MusicOverFrames, RestartEvery12002FramesReseedsFromTheTimeOfThatFrame) {
    std::vector<int> picks;
    for (int k = 1; k <= 3 * 12002; ++k) {
        if (Run().empty()) continue;
        picks.push_back(frame);
        EXPECT_EQ(g.Music.CommandLog, Pick);
        EXPECT_EQ(g.Rand.State(), StateAfterPick(static_cast<std::uint32_t>(5000 + frame / 60))) << "frame " << frame;
        EXPECT_EQ(g.MusicFrames, 0);
    }
    EXPECT_EQ(picks, (std::vector<int>{12002, 24004, 36006}));
}

TEST_F(MusicOverFrames, SwitchedOffItIsNeverPickedAndSwitchedOnLateItRestartsAtOnce) {
    g.OptionsActive = 1;
    PressSpace();
    EXPECT_EQ(g.Music.CommandLog, Commands{"StopMusic"});
    EXPECT_EQ(g.MusicOn, 0);

    for (int k = 0; k < 13000; ++k) ASSERT_TRUE(Run().empty()) << "frame " << frame;
    EXPECT_EQ(g.MusicFrames, 13001);

    PressSpace();
    EXPECT_EQ(g.Music.CommandLog, Commands{"ReplayMusic"});
    EXPECT_EQ(Run(), Pick);
    EXPECT_EQ(g.MusicFrames, 0);
}

TEST_F(MusicOverFrames, QuickOffAndOnReplaysTheSameFileWithoutResettingTheCount) {
    g.OptionsActive = 1;
    Run(100);
    PressSpace();
    Run(30);  // the switch waits for the lock
    PressSpace();
    EXPECT_EQ(g.Music.CommandLog, Commands{"ReplayMusic"});
    EXPECT_EQ(g.MusicOn, 1);
    EXPECT_EQ(g.MusicFrames, 132);
}

}  // namespace
}  // namespace orvanta
