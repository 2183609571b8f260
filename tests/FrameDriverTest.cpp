// The frame driver: the quit block, the main loop as one call, Esc during play, the lock steps
// and the killer levels.

#include <gtest/gtest.h>

#include <set>

#include "InGameFolder.h"
#include "app/Form1.h"
#include "app/FrameDriver.h"
#include "app/ScriptPlayer.h"
#include "game/Game.h"
#include "game/InputLock.h"
#include "kit/InputScript.h"
#include "play/PlayBlock.h"

namespace orvanta {
namespace {

// The number of steps, counted from the set that zeroed the counter, at which the lock clears.
int StepsUntilClear(void (*step)(Game&)) {
    Game g;
    g.InputLock = 1;
    g.InputLockCounter = 0;
    for (int n = 1; n <= 100; ++n) {
        step(g);
        if (!g.InputLock) return n;
    }
    return -1;
}

TEST(LockStep, TestFirstClearsAtThe22ndStepAndCountFirstAtThe21st) {
    EXPECT_EQ(StepsUntilClear(LockStepTestFirst), 22);
    EXPECT_EQ(StepsUntilClear(LockStepCountFirst), 21);
}

TEST(LockStep, CounterRunsWhetherOrNotTheLockIsSet) {
    Game g;
    for (int i = 0; i < 5; ++i) LockStepTestFirst(g);
    EXPECT_EQ(g.InputLockCounter, 5);
    // A lock set without zeroing the counter clears sooner.
    g.InputLockCounter = 20;
    g.InputLock = 1;
    LockStepTestFirst(g);  // 20 is not above 20
    EXPECT_TRUE(g.InputLock);
    LockStepTestFirst(g);
    EXPECT_FALSE(g.InputLock);
    EXPECT_EQ(g.InputLockCounter, 1);
}

TEST(KillerLevels, AreEveryFourthLevelUpTo40) {
    const std::set<int> killerLevels = {4, 8, 12, 16, 20, 24, 28, 32, 36, 40};
    for (int level = 0; level <= 44; ++level) EXPECT_EQ(IsKillerLevel(level), killerLevels.count(level) == 1) << level;
}

TEST(QuitBlock, ClosesTheMusicAndEndsTheLoopAfterTheFrame) {
    Game g;
    g.IntroActive = 0;
    g.QuitRequested = 1;
    RunFrame(g);
    EXPECT_EQ(g.Running, 0);
    EXPECT_EQ(g.Music.CommandLog, (std::vector<std::string>{"CloseMusic"}));
}

// FormPaint passes until the game has quit, and always runs one frame: a quit asked before it
// still ends only after that frame.
TEST(MainLoop, FormPaintPassesUntilTheGameQuitsAndRunsOneFrameAtLeast) {
    struct Case {
        const char* Name;
        const char* Script;
        bool QuitBefore;
        int Frames;
    };
    const Case cases[] = {
        {"Esc held through the zoom quits once the title stands", "2 key 1 down\n", false, 102},
        {"a quit asked before the loop", "", true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        test::InGameFolder folder;
        auto parsed = ParseInputScript(c.Script);
        ASSERT_EQ(parsed.Error, "");
        ScriptPlayer player(std::move(parsed.Script));
        Game g;
        g.Files = folder.Files();
        FormSetup setup;
        setup.Script = &player;
        TForm1 form(g, nullptr, setup);
        form.FormCreate();
        g.QuitRequested = c.QuitBefore ? 1 : 0;
        form.FormPaint();
        EXPECT_EQ(form.Frame(), c.Frames);
        EXPECT_EQ(g.Running, 0);
        EXPECT_EQ(g.QuitRequested, 1);
        form.FormDestroy();
    }
}

TEST(PlayBlock, EscHandsOverToTheScoresScreenWithTheLockSet) {
    Game g;
    g.IntroActive = 0;
    g.GameActive = 1;
    g.Input.SetKey(KeyEsc, true);
    RunFrame(g);
    EXPECT_EQ(g.GameActive, 0);
    EXPECT_EQ(g.ScoresActive, 1);
    EXPECT_EQ(g.InputLock, 1);
    EXPECT_EQ(g.InputLockCounter, 1);  // zeroed, then the play block's own lock step
}

}  // namespace
}  // namespace orvanta
