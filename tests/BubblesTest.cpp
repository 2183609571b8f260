// Bubbles: flight, floating, bursting, trapping both kinds of enemy, and removal during a pass.

#include <gtest/gtest.h>

#include "PlayFixture.h"
#include "play/Bubbles.h"

namespace orvanta::test {
namespace {

class BubblesTest : public PlayFixture {
protected:
    BubblesTest() { g.Dragon.Cell = -1000; }  // out of every bubble's way unless a test says so

    Bubbles& Blow(double x, double y, double dirX) {
        return g.BubbleList.Append(Bubbles{x, y, dirX, 0.0, 0.0, 2.0, Direction::None});
    }

    Monsters& AddMonster(double x, double y) {
        Monsters m;
        m.X = x;
        m.Y = y;
        return g.MonsterList.Append(m);
    }

    MonstersKiller& AddKiller(double x, double y) {
        MonstersKiller k;
        k.X = x;
        k.Y = y;
        return g.KillerList.Append(k);
    }

    int Bursts() const {
        int n = 0;
        for (const auto& name : g.SoundDevice.PlayLog) n += name == g.Sounds.BubbleBurst.Name();
        return n;
    }

    void Update() {
        drawLog.clear();
        g.BackBuffer().DrawLog = &drawLog;
        UpdateBubbles(g);
        g.BackBuffer().DrawLog = nullptr;
    }
};

TEST_F(BubblesTest, FliesFiftyStepsThenFloatsUpAndBurstsUnderTheTop) {
    Blow(80, 520, 1.0);
    for (int i = 0; i < 49; ++i) Update();
    ASSERT_EQ(g.BubbleList.Count(), 1u);
    EXPECT_EQ(g.BubbleList[0].X, 178);
    EXPECT_EQ(g.BubbleList[0].Dir, Direction::None);
    // The 50th step turns it, and it takes its first half pixel up in the same frame.
    Update();
    ASSERT_EQ(g.BubbleList.Count(), 1u);
    const Bubbles& b = g.BubbleList[0];
    EXPECT_EQ(b.X, 180);
    EXPECT_EQ(b.Y, 519.5);
    EXPECT_EQ(b.Dir, Direction::Up);
    EXPECT_EQ(b.DirX, 0.0);
    EXPECT_EQ(b.DirY, -1.0);
    EXPECT_EQ(b.Speed, 0.5);
    // 960 half-pixel steps up to Y 40; the last one bursts it, and it is still drawn then.
    for (int i = 0; i < 958; ++i) Update();
    ASSERT_EQ(g.BubbleList.Count(), 1u);
    EXPECT_EQ(g.BubbleList[0].Y, 40.5);
    EXPECT_EQ(Bursts(), 0);
    Update();
    EXPECT_EQ(g.BubbleList.Count(), 0u);
    EXPECT_EQ(Bursts(), 1);
    ASSERT_EQ(DrawsOf(g.Pictures.Bubble).size(), 1u);
    EXPECT_EQ(DrawsOf(g.Pictures.Bubble)[0].Target.Top, 40);
}

TEST_F(BubblesTest, FliesThroughWalls) {
    SetWall(3, 12);
    Blow(80, 520, 1.0);
    for (int i = 0; i < 30; ++i) Update();
    ASSERT_EQ(g.BubbleList.Count(), 1u);
    EXPECT_EQ(g.BubbleList[0].X, 140);
}

struct TrapCase {
    const char* Name;
    double BubbleX;
    double MonsterX, MonsterY;
    bool AlreadyTrapped, Dead, Floating;
    bool Traps;
};

// The bubble's column is taken at its left edge, the monster's at its centre.
TEST_F(BubblesTest, TrapsAFreeMonsterInItsCell) {
    const TrapCase cases[] = {
        {"same cell", 80, 80, 520, false, false, false, true},
        {"monster's centre in the bubble's column", 100, 60, 520, false, false, false, true},
        {"monster's left edge alone in the column", 80, 100, 520, false, false, false, false},
        {"bubble's centre alone in the column", 100, 101, 520, false, false, false, false},
        {"another row", 80, 80, 480, false, false, false, false},
        {"already trapped", 80, 80, 520, true, false, false, false},
        {"dead", 80, 80, 520, false, true, false, false},
        {"floating bubble", 80, 80, 520, false, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        g.BubbleList.Clear();
        g.MonsterList.Clear();
        g.SoundDevice.PlayLog.clear();
        Bubbles& b = Blow(c.BubbleX, 520, 1.0);
        if (c.Floating) {
            b.Dir = Direction::Up;
            b.DirX = 0;
            b.DirY = -1;
            b.Speed = 0.5;
        }
        Monsters& m = AddMonster(c.MonsterX, c.MonsterY);
        m.Trapped = c.AlreadyTrapped;
        m.Dead = c.Dead;
        Update();
        EXPECT_EQ(m.Trapped, c.Traps || c.AlreadyTrapped);
        EXPECT_EQ(g.BubbleList.Count(), c.Traps ? 0u : 1u);
        EXPECT_EQ(Bursts(), c.Traps ? 1 : 0);
        EXPECT_EQ(DrawsOf(g.Pictures.Bubble).size(), 1u);  // drawn in its last frame too
    }
}

TEST_F(BubblesTest, OneBubbleTrapsEveryFreeEnemyOfBothKindsInItsCell) {
    Monsters& first = AddMonster(80, 520);
    Monsters& second = AddMonster(82, 524);
    Monsters& elsewhere = AddMonster(400, 520);
    MonstersKiller& killer = AddKiller(78, 520);
    Blow(80, 520, 1.0);
    Update();
    EXPECT_TRUE(first.Trapped);
    EXPECT_TRUE(second.Trapped);
    EXPECT_FALSE(elsewhere.Trapped);
    EXPECT_TRUE(killer.Trapped);
    EXPECT_EQ(g.BubbleList.Count(), 0u);
    EXPECT_EQ(Bursts(), 3);
    // The cells of the last enemy of each kind tested are left in the kinds' records.
    EXPECT_EQ(g.MonsterKind.Col, 10);
    EXPECT_EQ(g.KillerKind.Cell, 12 * FieldCols + 2);
}

TEST_F(BubblesTest, AnUnseenKillerInRowOneTrapsALowFlyingBubble) {
    MonstersKiller& parked = AddKiller(120, 80);
    Blow(120, 80, 1.0);
    Update();
    EXPECT_TRUE(parked.Trapped);
    EXPECT_EQ(g.BubbleList.Count(), 0u);
}

TEST_F(BubblesTest, TheDragonBurstsOnlyFloatingBubbles) {
    g.Dragon.Cell = 12 * FieldCols + 2;
    Bubbles& flying = Blow(80, 520, 1.0);
    Update();
    EXPECT_EQ(g.BubbleList.Count(), 1u);
    flying.Dir = Direction::Up;
    flying.X = 80;
    Update();
    EXPECT_EQ(g.BubbleList.Count(), 0u);
    EXPECT_EQ(Bursts(), 1);
}

TEST_F(BubblesTest, TheBubbleAfterARemovedOneIsStillMovedAndDrawn) {
    AddMonster(80, 520);
    Blow(80, 520, 1.0);
    Blow(200, 400, -1.0);
    Blow(300, 300, 1.0);
    Update();
    ASSERT_EQ(g.BubbleList.Count(), 2u);
    EXPECT_EQ(g.BubbleList[0].X, 198);
    EXPECT_EQ(g.BubbleList[1].X, 302);
    EXPECT_EQ(DrawsOf(g.Pictures.Bubble).size(), 3u);
}

TEST_F(BubblesTest, BlownAndTrappingInTheFrameOfTheBlow) {
    // Blown right from the start place, the bubble starts in column 2 and traps there at once.
    Monsters& m = AddMonster(70, 520);
    g.Dragon.FireCount = 1;
    Hold(KeySpace);
    Step();
    EXPECT_TRUE(m.Trapped);
    EXPECT_EQ(g.BubbleList.Count(), 0u);
}

}  // namespace
}  // namespace orvanta::test
