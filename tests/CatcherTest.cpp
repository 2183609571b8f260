// The monster catcher: its entry, the chase through walls, the ratios, the kill.

#include <gtest/gtest.h>

#include "EnemiesFixture.h"
#include "enemies/Catcher.h"
#include "play/Playfield.h"

namespace orvanta::test {
namespace {

using CatcherField = EnemyField;

TEST_F(CatcherField, EntersAfter6480FramesAtTheTopLeftFacingRightAndMovesAtOnce) {
    PlaceDragon(CellX(10), CellY(6));
    for (int frame = 1; frame <= 6480; ++frame) UpdateCatcher(g);
    EXPECT_FALSE(g.Catcher.Active);
    EXPECT_TRUE(draws.empty());
    UpdateCatcher(g);
    EXPECT_TRUE(g.Catcher.Active);
    EXPECT_GT(g.Catcher.X, 40.0);
    EXPECT_GT(g.Catcher.Y, 80.0);
    const auto shown = DrawsOf("images/monsterCatcher.bmp");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].Target.Left, 40);
    EXPECT_EQ(shown[0].Target.Top, 80);
    EXPECT_EQ(shown[0].Source, (NDX_Rect{40, 0, 80, 40}));
    // Once it has caught the dragon it stays away until the next level start.
    int chase = 0;
    while (g.Catcher.Active && chase < 2000) {
        UpdateCatcher(g);
        ++chase;
    }
    ASSERT_TRUE(g.Dragon.Dying);
    for (int frame = 0; frame < 7000; ++frame) {
        UpdateCatcher(g);
        ASSERT_FALSE(g.Catcher.Active) << frame;
    }
}

TEST_F(CatcherField, DropsStraightDownThroughWallsOntoADragonBelowAndKillsIt) {
    PlaceDragon(CellX(1), CellY(12));
    g.Catcher.Timer = 6480;
    int frames = 0;
    while (g.Catcher.Active || frames == 0) {
        UpdateCatcher(g);
        ++frames;
        ASSERT_EQ(g.Catcher.X, 40.0);
        ASSERT_EQ(g.Catcher.RatioX, 0.0);
        if (frames == 100) {
            EXPECT_NEAR(g.Catcher.Y, 80.0 + 80.0, 1e-9);
        }
        ASSERT_LT(frames, 1000);
    }
    // Caught once its row reaches the dragon's, after 550 steps of 0.8 pixels; the step of that
    // frame still follows, up or down by the rounding of the sum.
    EXPECT_EQ(frames, 551);
    EXPECT_NEAR(g.Catcher.Y, 520.0, 0.81);
    EXPECT_TRUE(g.Dragon.Dying);
    EXPECT_EQ(g.Dragon.Frame, 0);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"sounds/death.wav"});
    // The catcher is gone until the next level start's count reaches the delay again.
    draws.clear();
    UpdateCatcher(g);
    EXPECT_TRUE(DrawsOf("images/monsterCatcher.bmp").empty());
}

TEST_F(CatcherField, PassesOverADyingDragonAndChasesOn) {
    PlaceDragon(CellX(5), CellY(5));
    g.Dragon.Dying = 1;
    g.Dragon.Frame = 2;
    g.Catcher.Active = 1;
    g.Catcher.Speed = 0.8;
    g.Catcher.X = CellX(5);
    g.Catcher.Y = CellY(5) - 10;
    for (int frame = 0; frame < 30; ++frame) UpdateCatcher(g);
    EXPECT_TRUE(g.Catcher.Active);
    EXPECT_EQ(g.Dragon.Frame, 2);
    EXPECT_TRUE(Sounds().empty());
}

TEST_F(CatcherField, MovesAlongTheLargerDistanceAndKeepsItsRatiosOnEqualDistances) {
    struct Case {
        double DragonX, DragonY;
        double StepX, StepY;
        Direction Dir;
    };
    // The catcher starts at (200, 200) having last flown with ratios 1 and 0.5.
    const Case cases[] = {
        {600, 400, 0.8, 0.4, Direction::Right},   // 400 across, 200 down
        {100, 0, -0.4, -0.8, Direction::Left},    // 100 across, 200 up
        {300, 300, 0.8, 0.4, Direction::Right},   // equal: the ratios stay
        {199.5, 300, 0.0, 0.8, Direction::Left},  // less than a whole pixel across counts as none
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.DragonX);
        PlaceDragon(c.DragonX, c.DragonY);
        object& catcher = g.Catcher;
        catcher.Active = 1;
        catcher.Speed = 0.8;
        catcher.X = catcher.Y = 200;
        catcher.RatioX = 1.0;
        catcher.RatioY = 0.5;
        catcher.Timer = 0;
        UpdateCatcher(g);
        EXPECT_NEAR(catcher.X - 200, c.StepX, 1e-12);
        EXPECT_NEAR(catcher.Y - 200, c.StepY, 1e-12);
        EXPECT_EQ(catcher.Dir, c.Dir);
    }
}

TEST_F(CatcherField, ALevelRestartLeavesAChaseRunningAndOnlyStartsItsEntryTimeOver) {
    object& catcher = g.Catcher;
    catcher.Active = 1;
    catcher.Speed = 0.8;
    catcher.X = 500;
    catcher.Y = 400;
    catcher.Timer = 7000;
    ResetLevel(g);
    EXPECT_TRUE(catcher.Active);
    EXPECT_EQ(catcher.X, 500.0);
    EXPECT_EQ(catcher.Y, 400.0);
    EXPECT_EQ(catcher.Timer, 0);

    // A dying dragon, so the chase cannot end before the entry time comes round again.
    PlaceDragon(CellX(18), CellY(12));
    g.Dragon.Dying = 1;
    for (int frame = 0; frame < 6480; ++frame) UpdateCatcher(g);
    ASSERT_TRUE(catcher.Active);
    EXPECT_GT(catcher.X, 700.0);  // it went on from where it was
    draws.clear();
    UpdateCatcher(g);
    const auto shown = DrawsOf("images/monsterCatcher.bmp");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].Target.Left, 40);
    EXPECT_EQ(shown[0].Target.Top, 80);
}

}  // namespace
}  // namespace orvanta::test
