// The power item and the three powers: the drop, pickup and expiry, the water stream's path,
// the bolt's flight and end, the fire, and the time limit carried over between powers.

#include <gtest/gtest.h>

#include <utility>

#include "EnemiesFixture.h"
#include "enemies/Powers.h"
#include "play/Playfield.h"

namespace orvanta::test {
namespace {

class Powers : public EnemyField {
protected:
    // An item of the given type lying at (x, y), last seen in the dragon's cell: taken next pass.
    void ItemUnderTheDragon(int type, double x, double y) {
        PlaceDragon(x, y);
        g.PowerItem.Present = 1;
        g.PowerItem.SpriteRow = type;
        g.PowerItem.X = x;
        g.PowerItem.Y = y;
        g.PowerItem.Col = g.Dragon.Col;
        g.PowerItem.Row = g.Dragon.Row;
    }
    // Runs passes until the power stops; the number of passes it ran in.
    int RunPower(int limit = 2000) {
        int frames = 0;
        do {
            UpdatePowers(g);
            ++frames;
        } while (g.PowerItem.Active && frames < limit);
        return frames;
    }
};

TEST_F(Powers, AnItemDropsInAfterFiveHundredEmptyFramesWithItsTypeThenItsColumnDrawn) {
    g.Rand.SetState(31337);  // the next two numbers give water, then column 13
    for (int frame = 1; frame <= 501; ++frame) UpdatePowers(g);
    EXPECT_FALSE(g.PowerItem.Present);
    EXPECT_EQ(g.PowerItem.Timer, 501);
    draws.clear();
    UpdatePowers(g);
    const object& item = g.PowerItem;
    ASSERT_TRUE(item.Present);
    EXPECT_EQ(item.SpriteRow, WaterPower);
    EXPECT_EQ(item.X, CellX(13));
    EXPECT_EQ(item.Y, 81.0);  // placed at 80 and already one pixel down
    EXPECT_EQ(item.Timer, 0);
    EXPECT_EQ(item.PresenceTimer, 1);
    const auto pictures = DrawsOf("images/bonuses.bmp");
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0].Source, (NDX_Rect{0, 0, 40, 40}));
    EXPECT_EQ(pictures[0].Target.Top, 81);
}

TEST_F(Powers, AnItemDroppingRightAboveTheDragonIsTakenInItsFirstFrame) {
    g.PowerItem.Timer = 501;
    g.Rand.SetState(2024);  // the next two numbers give fire, then column 12
    PlaceDragon(CellX(12), CellY(2));
    UpdatePowers(g);
    EXPECT_TRUE(g.PowerItem.Active);
    EXPECT_FALSE(g.PowerItem.Present);
    EXPECT_EQ(g.PowerItem.SpriteRow, FirePower);
    EXPECT_EQ(g.PowerItem.PowerTimer, 1);
    ASSERT_FALSE(Sounds().empty());
    EXPECT_EQ(Sounds().front(), "sounds/bonus.wav");
    EXPECT_EQ(DrawsOf("images/bonuses.bmp").size(), 1u);
}

TEST_F(Powers, TheItemAfterAQuickPickupStaysOnlyForWhatIsLeftOfItsTime) {
    ItemUnderTheDragon(FirePower, CellX(7), CellY(2));
    g.PowerItem.PresenceTimer = 300;
    EXPECT_EQ(RunPower(), 501);
    // Out of every item's reach from now on.
    PlaceDragon(CellX(0), CellY(12));
    int waited = 0;
    while (!g.PowerItem.Present && waited < 1000) {
        UpdatePowers(g);
        ++waited;
    }
    EXPECT_EQ(waited, 502);
    // The taken item had counted 301 frames; the next one is gone 700 frames after it drops in.
    int frames = 0;
    while (g.PowerItem.Present && frames < 2000) {
        UpdatePowers(g);
        ++frames;
    }
    EXPECT_EQ(frames, 700);
    EXPECT_EQ(g.PowerItem.PresenceTimer, 0);
}

TEST_F(Powers, ThePowerTimeLimitCountsOnFromWhereTheLastPowerLeftIt) {
    for (const auto& [start, frames] : {std::pair{0, 501}, std::pair{150, 351}}) {
        SCOPED_TRACE(start);
        ItemUnderTheDragon(FirePower, CellX(7), CellY(12));
        g.PowerItem.PowerTimer = start;
        EXPECT_EQ(RunPower(), frames);
        EXPECT_EQ(g.PowerItem.PowerTimer, 0);
        EXPECT_FALSE(g.PowerItem.SetUp);
    }
}

// A generator state after which the eight set-up draws come, then a landing that turns right,
// then one that turns left.
std::uint32_t StateTurningRightThenLeft() {
    for (std::uint32_t s = 1;; ++s) {
        Random r;
        r.SetState(s);
        for (int i = 0; i < 8; ++i) r.Next();
        const bool right = r.Next() % 2 == 1;
        const bool left = r.Next() % 2 == 0;
        if (right && left) return s;
    }
}

TEST_F(Powers, TheWaterStreamFallsFromAboveTheDragonRunsAlongAPlatformFallsAndRunsOffTheField) {
    std::vector<std::string> walls = OpenBox;
    walls[8] = "X....XXXXXX........X";  // platform under columns 5 to 10
    SetWalls(walls);
    ItemUnderTheDragon(WaterPower, CellX(7), CellY(7));
    g.Rand.SetState(StateTurningRightThenLeft());

    UpdatePowers(g);
    const auto first = DrawsOf("images/powers.bmp");
    ASSERT_EQ(first.size(), 8u);
    for (const auto& d : first) EXPECT_EQ(d.Target, (NDX_Rect{280, 280, 320, 320}));  // one cell above

    std::vector<std::pair<int, int>> heads;
    std::vector<int> advanceFrames;
    int endFrame = 0;
    for (int frame = 2; frame <= 300 && !endFrame; ++frame) {
        const WaterSegment before = g.WaterStream[0];
        UpdatePowers(g);
        const WaterSegment& head = g.WaterStream[0];
        if (head.Col != before.Col || head.Row != before.Row) {
            advanceFrames.push_back(frame);
            heads.emplace_back(head.Col, head.Row);
            EXPECT_EQ(g.WaterStream[1].Col, head.Col);  // segment 1 repeats the new head
        }
        if (!g.PowerItem.Active) endFrame = frame;
    }
    ASSERT_GE(heads.size(), 21u);
    std::vector<std::pair<int, int>> expected = {{7, 8},  {8, 8},   {9, 8},   {10, 8},  {11, 8},
                                                 {11, 9}, {11, 10}, {11, 11}, {11, 12}, {11, 13}};
    for (int col = 10; col >= 0; --col) expected.emplace_back(col, 13);
    EXPECT_EQ(std::vector(heads.begin(), heads.begin() + 21), expected);
    EXPECT_EQ(advanceFrames[0], 6);
    EXPECT_EQ(advanceFrames[1], 12);
    // It ends at the first advance whose last segment already stands in column 0.
    EXPECT_EQ(endFrame, 6 * 28);
    EXPECT_EQ(g.PowerItem.PowerTimer, 0);
    EXPECT_FALSE(g.PowerItem.SetUp);
}

TEST_F(Powers, TheBoltFliesFromTheDragonAlongItsRowAndEndsOneStepOutsideTheField) {
    struct Case {
        Direction Dir;
        Direction Facing;
        double StartX;
        int Step;
        int Frames;
        int PictureLeft;
    };
    const Case cases[] = {
        {Direction::Right, Direction::Left, 680, 4, 32, 0},  // ends in the frame after X passes 800
        {Direction::Left, Direction::Right, 120, -4, 22, 40},
        {Direction::None, Direction::Left, 120, -4, 22, 40},  // the dragon has not walked yet: the way it faces
        {Direction::None, Direction::Right, 680, 4, 32, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(DirectionName(c.Dir)) + "/" + std::string(DirectionName(c.Facing)));
        draws.clear();
        ItemUnderTheDragon(LightningPower, c.StartX, CellY(12));
        g.Dragon.Dir = c.Dir;
        g.Dragon.Facing = c.Facing;
        g.PowerItem.PowerTimer = 0;
        UpdatePowers(g);
        EXPECT_EQ(g.Bolt.Cell, g.Dragon.Cell);
        EXPECT_EQ(g.Bolt.X, c.StartX + c.Step);
        EXPECT_EQ(1 + RunPower(), c.Frames);
        EXPECT_EQ(g.PowerItem.PowerTimer, c.Frames);  // left for the next power to count on
        const auto bolts = DrawsOf("images/powers.bmp");
        ASSERT_EQ(bolts.size(), static_cast<std::size_t>(c.Frames));
        EXPECT_EQ(bolts.back().Source, (NDX_Rect{c.PictureLeft, 40, c.PictureLeft + 40, 80}));
        EXPECT_EQ(bolts.back().Target.Left, static_cast<int>(c.StartX) + c.Step * c.Frames);
        EXPECT_EQ(bolts.back().Target.Top, static_cast<int>(CellY(12)));
    }
}

TEST_F(Powers, TheFireBurnsFourSmallFlamesAtTheItemsCurrentHeightOverTwoCells) {
    SetWalls(OpenBox);
    ItemUnderTheDragon(FirePower, CellX(7), 310);  // still falling
    UpdatePowers(g);
    EXPECT_EQ(g.Flame.X, 280.0);
    EXPECT_EQ(g.Flame.Y, 331.0);  // it fell one more pixel before the fire was set up
    EXPECT_EQ(g.Flame.Cell, 7 * 20 + 7);
    const auto flames = DrawsOf("images/powers.bmp");
    ASSERT_EQ(flames.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(flames[static_cast<std::size_t>(i)].Target, (NDX_Rect{280 + 20 * i, 331, 300 + 20 * i, 351}));
        EXPECT_EQ(flames[static_cast<std::size_t>(i)].Source, (NDX_Rect{0, 80, 40, 120}));
    }
    // The two pictures take turns every ten frames.
    std::vector<int> pictureByFrame;
    for (int frame = 2; frame <= 32; ++frame) {
        draws.clear();
        UpdatePowers(g);
        const auto shown = DrawsOf("images/powers.bmp");
        ASSERT_FALSE(shown.empty()) << "frame " << frame;
        pictureByFrame.push_back(shown.front().Source.Left / 40);
    }
    EXPECT_EQ(pictureByFrame[11 - 2], 0);
    EXPECT_EQ(pictureByFrame[12 - 2], 1);
    EXPECT_EQ(pictureByFrame[21 - 2], 1);
    EXPECT_EQ(pictureByFrame[22 - 2], 0);
    EXPECT_EQ(pictureByFrame[32 - 2], 1);
    EXPECT_EQ(g.Flame.Y, 331.0);
}

TEST_F(Powers, ALevelRestartEndsARunningPowerKeepsItsClocksAndTheNextItemSetsItsPowerUpAfresh) {
    SetWalls(OpenBox);
    ItemUnderTheDragon(WaterPower, CellX(7), CellY(12));
    for (int frame = 0; frame < 20; ++frame) UpdatePowers(g);
    ASSERT_TRUE(g.PowerItem.Active);
    const object before = g.PowerItem;

    ResetLevel(g);
    EXPECT_FALSE(g.PowerItem.Active || g.PowerItem.Present || g.PowerItem.SetUp);
    EXPECT_EQ(g.PowerItem.PowerTimer, before.PowerTimer);
    EXPECT_EQ(g.PowerItem.PresenceTimer, before.PresenceTimer);
    draws.clear();
    UpdatePowers(g);
    EXPECT_TRUE(DrawsOf("images/powers.bmp").empty());
    EXPECT_EQ(g.PowerItem.Timer, before.Timer + 1);  // the water's step count goes on toward the next item

    // The next stream starts on its own item's cell, not where the last one stopped.
    ItemUnderTheDragon(WaterPower, CellX(12), CellY(10));
    UpdatePowers(g);
    ASSERT_TRUE(g.PowerItem.Active);
    for (const WaterSegment& s : g.WaterStream) EXPECT_EQ(std::pair(int{s.Col}, int{s.Row}), std::pair(12, 10));
    EXPECT_EQ(g.PowerItem.PowerTimer, before.PowerTimer + 1);
}

}  // namespace
}  // namespace orvanta::test
