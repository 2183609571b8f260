// Monster killers and their bullets: the killers' sheet, the shot roll after each free killer,
// the bullet pass run once per free killer, the band and the hits on the dragon.

#include <gtest/gtest.h>

#include "EnemiesFixture.h"
#include "enemies/Bullets.h"
#include "enemies/Enemies.h"

namespace orvanta::test {
namespace {

// A generator state whose next number is a multiple of 256: the next free killer shoots.
std::uint32_t StateBeforeAShot() {
    for (std::uint32_t s = 1;; ++s) {
        Random r;
        r.SetState(s);
        if (r.Next() % 256 == 0) return s;
    }
}

class Killers : public EnemyField {
protected:
    Killers() {
        SetWalls(OpenBox);
        SetLevel(4);
    }
    MonstersKiller& AddKiller(double x, double y, int choice, Direction dir) {
        return g.KillerList.Append(Standing<MonstersKiller>(x, y, choice, std::move(dir)));
    }
    Bullets& AddBullet(double x, double y, Direction dir) {
        MonstersKiller k;
        k.X = dir == Direction::Left ? x + 40 : x - 40;
        k.Y = y;
        k.Dir = std::move(dir);
        FireBullet(g, k);
        return g.BulletList[g.BulletList.Count() - 1];
    }
};

TEST_F(Killers, AreDrawnFromTheKillersSheetInTheRowsOfTheirLevel) {
    struct Case {
        int Level;
        int RightFacingTop;  // rows 0 and 1 of the sheet for level 4, 18 and 19 for level 40
    };
    for (const Case c : {Case{4, 40}, Case{40, 760}}) {
        SCOPED_TRACE(c.Level);
        SetLevel(c.Level);
        draws.clear();
        AddKiller(CellX(5), CellY(12), 2, Direction::Right);
        UpdateKillers(g);
        const auto pictures = DrawsOf("images/monstersKiller.bmp");
        ASSERT_EQ(pictures.size(), 1u);
        EXPECT_EQ(pictures[0].Source, (NDX_Rect{0, c.RightFacingTop, 40, c.RightFacingTop + 40}));
        EXPECT_TRUE(DrawsOf("images/monsters.bmp").empty());
    }
}

TEST_F(Killers, EachFreeKillerRollsForAShotRightAfterItsOwnDecision) {
    g.Rand.SetState(777);
    MonstersKiller& first = AddKiller(CellX(3), CellY(12), 0, Direction::Down);
    first.WalkTimer = 0;  // draws a decision first
    MonstersKiller& trapped = AddKiller(CellX(8), CellY(12), 0, Direction::Down);
    trapped.Trapped = true;
    MonstersKiller& third = AddKiller(CellX(12), CellY(12), 0, Direction::Down);
    const std::uint32_t before = g.Rand.State();
    UpdateKillers(g);
    // From state 777 the next three numbers give the decision 2, then the rolls 202 and 164.
    EXPECT_EQ(DrawsSince(before, g), 3);
    EXPECT_EQ(first.Choice, 2);
    EXPECT_EQ(first.FireRoll, 202);
    EXPECT_EQ(third.FireRoll, 164);
}

TEST_F(Killers, AKillerShootsOnARollOfZeroOnlyWhileHeadingLeftOrRight) {
    struct Case {
        double X;
        Direction Dir;
        std::size_t BulletsLeft;
        std::vector<int> BulletDrawsAt;
    };
    const Case cases[] = {
        {CellX(18), Direction::Right, 1, {761}},  // starts a cell ahead and moves in the same pass
        {CellX(1), Direction::Left, 0, {0}},      // starts outside the band: removed, drawn once
        {CellX(9), Direction::Down, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(DirectionName(c.Dir));
        g.KillerList.Clear();
        g.BulletList.Clear();
        draws.clear();
        g.Rand.SetState(StateBeforeAShot());
        // Held at the side walls by its own decision, or standing after a landing.
        AddKiller(c.X, CellY(12), c.Dir == Direction::Down ? 0 : (c.Dir == Direction::Left ? 1 : 2), c.Dir);
        UpdateKillers(g);
        ASSERT_EQ(g.KillerList.Count(), 1u);
        EXPECT_EQ(g.KillerList[0].FireRoll, 0);
        EXPECT_EQ(g.BulletList.Count(), c.BulletsLeft);
        std::vector<int> drawnAt;
        for (const auto& d : DrawsOf("images/bullet.bmp")) {
            drawnAt.push_back(d.Target.Left);
            EXPECT_EQ(d.Target.Top, static_cast<int>(CellY(12)));
        }
        EXPECT_EQ(drawnAt, c.BulletDrawsAt);
    }
}

TEST_F(Killers, BulletsMoveAndShowOncePerFreeKillerInAFrame) {
    for (const int free : {0, 1, 2, 4}) {
        SCOPED_TRACE(free);
        g.KillerList.Clear();
        g.BulletList.Clear();
        draws.clear();
        for (int k = 0; k < 4; ++k) AddKiller(CellX(2 + 4 * k), CellY(12), 0, Direction::Down).Trapped = k >= free;
        const Bullets& b = AddBullet(400, CellY(5), Direction::Right);
        UpdateKillers(g);
        UpdateKillers(g);
        EXPECT_EQ(b.X, 400.0 + 2 * free);
        EXPECT_EQ(DrawsOf("images/bullet.bmp").size(), static_cast<std::size_t>(2 * free));
    }
}

TEST_F(Killers, ABulletKillsTheDragonEvenWhileDyingAndThePassGoesOnToTheNextBullet) {
    for (const bool dying : {false, true}) {
        SCOPED_TRACE(dying);
        g.BulletList.Clear();
        Sounds().clear();
        draws.clear();
        PlaceDragon(CellX(6), CellY(8));
        g.Dragon.Dying = dying;
        g.Dragon.Frame = 3;
        AddBullet(CellX(6), CellY(8), Direction::Right);  // fired from the next cell to the left
        const Bullets& other = AddBullet(300, CellY(2), Direction::Left);
        UpdateBullets(g);
        EXPECT_TRUE(g.Dragon.Dying);
        EXPECT_EQ(g.Dragon.Frame, 0);
        EXPECT_EQ(Sounds(), std::vector<std::string>{"sounds/death.wav"});
        ASSERT_EQ(g.BulletList.Count(), 1u);
        EXPECT_EQ(&g.BulletList[0], &other);
        EXPECT_EQ(other.X, 299.0);
        // The hitting bullet is still drawn, one step on.
        const auto shown = DrawsOf("images/bullet.bmp");
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[0].Target.Left, 241);
    }
}

TEST_F(Killers, ABulletLeavesTheBandInThePassThatTakesItToTheScreenEdge) {
    const Bullets& b = AddBullet(760, CellY(3), Direction::Right);
    for (int pass = 1; pass <= 39; ++pass) UpdateBullets(g);
    EXPECT_EQ(b.X, 799.0);
    ASSERT_EQ(g.BulletList.Count(), 1u);
    draws.clear();
    UpdateBullets(g);
    EXPECT_TRUE(g.BulletList.Empty());
    const auto shown = DrawsOf("images/bullet.bmp");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].Target.Left, 800);
}

}  // namespace
}  // namespace orvanta::test
