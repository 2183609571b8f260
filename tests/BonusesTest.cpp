// Bonuses: the drop at a random column, the kind fixed in the first pass, the fall, the pickup.

#include <gtest/gtest.h>

#include "EnemiesFixture.h"
#include "enemies/Bonuses.h"

namespace orvanta::test {
namespace {

using BonusField = EnemyField;

TEST_F(BonusField, EachDropTakesAColumnAndEachBonusItsKindInItsFirstPassInListOrder) {
    // From state 4242 the next four numbers give columns 5 and 13, then kinds 4 and 7.
    g.Rand.SetState(4242);
    // Both drops come before any update, so the two columns use up the first two random numbers
    // and the kinds get the next two.
    DropBonus(g);
    DropBonus(g);
    ASSERT_EQ(g.BonusList.Count(), 2u);
    EXPECT_EQ(g.BonusList[0].X, CellX(5));
    EXPECT_EQ(g.BonusList[1].X, CellX(13));
    EXPECT_EQ(g.BonusList[0].Y, 80.0);
    EXPECT_FALSE(g.BonusList[0].KindChosen);

    UpdateBonuses(g);
    EXPECT_EQ(g.BonusList[0].Kind, 4);
    EXPECT_EQ(g.BonusList[1].Kind, 7);
    const auto pictures = DrawsOf("images/bonuses.bmp");
    ASSERT_EQ(pictures.size(), 2u);
    // The picture's left edge is the kind times 40: 4 gives 160 and 7 gives 280.
    EXPECT_EQ(pictures[0].Source, (NDX_Rect{160, 40, 200, 80}));
    EXPECT_EQ(pictures[1].Source, (NDX_Rect{280, 40, 320, 80}));

    // Later passes must take no random numbers; an extra draw would shift every number that
    // follows for the rest of the game.
    const std::uint32_t before = g.Rand.State();
    for (int frame = 0; frame < 5; ++frame) UpdateBonuses(g);
    EXPECT_EQ(DrawsSince(before, g), 0);
    EXPECT_EQ(g.BonusList[0].Kind, 4);
}

TEST_F(BonusField, ABonusFallsAPixelAFrameAndRestsFlushOnTheFirstWall) {
    DropBonus(g);
    ASSERT_EQ(g.BonusList.Count(), 1u);
    Bonuses& b = g.BonusList[0];
    // Overwrites the random column, so that the wall below is known.
    b.X = CellX(8);  // the first level's platform in row 3 lies under columns 8 to 11
    for (int frame = 1; frame <= 40; ++frame) {
        UpdateBonuses(g);
        EXPECT_EQ(b.Y, 80.0 + frame);
    }
    // The 40 frames above brought it from 80 to 120, the top of row 2; these extra frames must not
    // move it into the wall in row 3.
    for (int frame = 0; frame < 20; ++frame) UpdateBonuses(g);
    EXPECT_EQ(b.Y, CellY(2));
}

TEST_F(BonusField, ABonusFallingThroughABottomGapKeepsFallingOutOfSight) {
    std::vector<std::string> walls = FirstLevelWalls;
    // Opens column 9 in every row, the floor included, so nothing can stop the fall.
    for (auto& row : walls) row[9] = '.';
    SetWalls(walls);
    DropBonus(g);
    ASSERT_EQ(g.BonusList.Count(), 1u);
    Bonuses& b = g.BonusList[0];
    b.X = CellX(9);
    for (int frame = 0; frame < 700; ++frame) UpdateBonuses(g);
    // 80 + 700 frames of one pixel; the bonus is neither stopped nor removed on the way.
    EXPECT_EQ(b.Y, 780.0);
    EXPECT_TRUE(b.Alive);
}

TEST_F(BonusField, TheDragonCollectsEveryBonusInItsCellOnceEvenWhileDying) {
    PlaceDragon(CellX(5), CellY(12));
    g.Dragon.Dying = 1;
    for (const int kind : {0, 9}) {
        Bonuses b;
        b.X = CellX(5);
        b.Y = CellY(12);
        b.Speed = 1.0;
        // With the kind marked as chosen, the first pass keeps the one set here instead of drawing
        // a random one.
        b.Alive = b.KindChosen = true;
        b.Kind = kind;
        g.BonusList.Append(b);
    }
    g.Score = 1000;
    UpdateBonuses(g);
    // Kind 0 is worth 50 and kind 9 is worth 500, and both are taken in the same pass.
    EXPECT_EQ(g.Score, 1000 + 50 + 500);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"sounds/bonus.wav", "sounds/bonus.wav"}));
    EXPECT_EQ(DrawsOf("images/bonuses.bmp").size(), 2u);  // still shown in the frame they are taken
    // A collected bonus stays in the list with Alive cleared, so the count does not tell how many
    // are still in play.
    EXPECT_EQ(g.BonusList.Count(), 2u);
    EXPECT_FALSE(g.BonusList[0].Alive);

    draws.clear();
    // The dragon still stands in the cell, so a second pass shows that a taken bonus neither
    // scores nor draws again.
    UpdateBonuses(g);
    EXPECT_EQ(g.Score, 1550);
    EXPECT_TRUE(DrawsOf("images/bonuses.bmp").empty());
}

}  // namespace
}  // namespace orvanta::test
