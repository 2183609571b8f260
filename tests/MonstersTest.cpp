// Monsters: spawning, the walk decisions, jumps, ledges, wrapping, traps, flights and the pass
// itself, on hand-made playfields.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "EnemiesFixture.h"
#include "enemies/Enemies.h"

namespace orvanta::test {
namespace {

using MonstersField = EnemyField;

// Every new enemy takes one number for its column and starts falling from row 1; a level start
// empties both lists and takes six numbers for the monsters, then four for the killers.
TEST_F(MonstersField, EnemiesSpawnInRowOneAtRandomColumnsMonstersFirst) {
    // Each case lists the columns expected after its call. The two spawn functions append, so the
    // enemy already in each list stays in front as -1. ResetLevel empties the lists first, so its
    // expected values hold no -1.
    struct Case {
        const char* Name;
        void (*Spawn)(Game&);
        std::vector<double> MonsterXs, KillerXs;  // -1: the enemy listed before
    };
    const Case cases[] = {
        {"SpawnMonster", SpawnMonster, {-1, 280}, {-1}},
        {"SpawnKiller", SpawnKiller, {-1}, {-1, 280}},
        {"ResetLevel", ResetLevel, {280, 240, 440, 440, 240, 160}, {360, 240, 400, 640}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        g.MonsterList.Clear();
        g.KillerList.Clear();
        Monsters oldMonster;
        oldMonster.X = -1;
        g.MonsterList.Append(oldMonster);
        MonstersKiller oldKiller;
        oldKiller.X = -1;
        g.KillerList.Append(oldKiller);
        // Reseeding for every case makes the first number the same each time. It gives 280 to
        // SpawnMonster, to SpawnKiller and to the first monster of ResetLevel, whose killers use
        // the numbers after the six monsters.
        g.Rand.SetState(12345);
        c.Spawn(g);

        std::vector<double> monsterXs, killerXs;
        // Generic because monsters and killers are different types with the same spawn fields. The
        // hand-made enemy at -1 is skipped, since it never went through a spawn.
        auto expectNew = [](const auto& e) {
            if (e.X < 0) return;
            EXPECT_EQ(e.Y, 80.0);
            EXPECT_TRUE(e.Airborne);
            EXPECT_EQ(e.Dir, Direction::Down);
            EXPECT_EQ(e.Facing, Direction::Left);
            EXPECT_EQ(e.Speed, 2.0);
            EXPECT_FALSE(e.Trapped || e.Dead || e.FlightStarted);
        };
        for (std::size_t i = 0; i < g.MonsterList.Count(); ++i) {
            monsterXs.push_back(g.MonsterList[i].X);
            expectNew(g.MonsterList[i]);
        }
        for (std::size_t i = 0; i < g.KillerList.Count(); ++i) {
            killerXs.push_back(g.KillerList[i].X);
            expectNew(g.KillerList[i]);
        }
        EXPECT_EQ(monsterXs, c.MonsterXs);
        EXPECT_EQ(killerXs, c.KillerXs);
        // Counts only the enemies that took a number, leaving out the -1 entry. The draws expected
        // are therefore 1 for either spawn function and 6 + 4 = 10 for ResetLevel; an extra draw
        // would shift every later random choice.
        const auto spawned = [](const std::vector<double>& xs) {
            return std::count_if(xs.begin(), xs.end(), [](double x) { return x >= 0; });
        };
        EXPECT_EQ(DrawsSince(12345, g), spawned(c.MonsterXs) + spawned(c.KillerXs));
    }
}

// Runs one spawn from each of 1000 generator states and compares sets. Equality checks both
// directions: no column outside 2 to 17 turns up, and none of the sixteen is missing.
TEST_F(MonstersField, SpawnColumnsAreTwoToSeventeenAndEachOfThemComesUp) {
    std::set<double> xs;
    for (std::uint32_t state = 0; state < 1000; ++state) {
        g.MonsterList.Clear();
        g.Rand.SetState(state);
        SpawnMonster(g);
        ASSERT_EQ(g.MonsterList.Count(), 1u);
        xs.insert(g.MonsterList[0].X);
    }
    std::set<double> columns;
    for (int col = 2; col <= 17; ++col) columns.insert(CellX(col));
    EXPECT_EQ(xs, columns);
}

TEST_F(MonstersField, SpawnFallsTwoPixelsAFrameAndLandsFlushOnTheFirstWallBelow) {
    struct Case {
        int Col;
        double LandingY;  // top of the row above the first wall in that column
    };
    // The columns step inwards so that each one meets its first wall at a different height, which
    // covers long and short falls.
    for (const Case c :
         {Case{2, CellY(10)}, Case{3, CellY(8)}, Case{4, CellY(6)}, Case{6, CellY(4)}, Case{8, CellY(2)}}) {
        SCOPED_TRACE(c.Col);
        g.MonsterList.Clear();
        SpawnMonster(g);
        ASSERT_EQ(g.MonsterList.Count(), 1u);
        Monsters& m = g.MonsterList[0];
        // The spawn picks a random column, so it is overwritten here to put the fall above the
        // wall this case is about. Height, speed and the airborne state stay as the spawn left
        // them.
        m.X = CellX(c.Col);
        int frames = 0;
        double lowest = m.Y;
        while (m.Airborne && frames < 300) {
            const double before = m.Y;
            UpdateMonsters(g);
            ++frames;
            if (m.Airborne) {
                EXPECT_EQ(m.Y, before + 2.0);
            }
            // Tracks the deepest point of the fall, so that a monster which sank into the wall and
            // was then pushed back up would fail, even though its final height is right.
            lowest = std::max(lowest, m.Y);
        }
        EXPECT_EQ(m.Y, c.LandingY);
        EXPECT_EQ(lowest, c.LandingY);
        // Falling takes half as many frames as there are pixels, and one more frame finds the wall
        // and ends the fall. A landing 40 pixels below the start would take 20 + 1 = 21 frames.
        EXPECT_EQ(frames, static_cast<int>(c.LandingY - 80) / 2 + 1);
        // A timer of 0 means that the next frame on the ground draws a new decision.
        EXPECT_EQ(m.WalkTimer, 0);
    }
}

TEST_F(MonstersField, DrawsANewDecisionEveryHundredFramesAndOnlyThen) {
    SetWalls(OpenBox);
    Monsters m = Standing(CellX(9), CellY(12), 0);
    // Standing gives a monster that is already one frame into its decision. Setting the timer to 0
    // makes the first draw fall in frame 1, and the next ones in 101 and 201.
    m.WalkTimer = 0;
    g.MonsterList.Append(m);
    g.Rand.SetState(99);
    std::vector<int> drawFrames;
    for (int frame = 1; frame <= 300; ++frame) {
        // A draw is recognised by the generator's state changing across the update, so any use of
        // a random number counts here, not only the walk decision.
        const std::uint32_t before = g.Rand.State();
        UpdateMonsters(g);
        if (g.Rand.State() != before) drawFrames.push_back(frame);
    }
    EXPECT_EQ(drawFrames, (std::vector<int>{1, 101, 201}));
}

TEST_F(MonstersField, AWalkerStopsFlushAtAWallAndStandsThereForTheRestOfItsDecision) {
    SetWalls(OpenBox);
    g.MonsterList.Append(Standing(CellX(3), CellY(12), 1));
    const Monsters& m = g.MonsterList[0];
    // Stops at 98 because the timer starts at 1 and a new decision is drawn once a hundred frames
    // are used up; a later frame could send the monster elsewhere.
    for (int frame = 1; frame <= 98; ++frame) {
        UpdateMonsters(g);
        // The monster moves two pixels a frame until it is flush with column 1. The maximum then
        // holds the expected position there, since column 0 is wall.
        EXPECT_EQ(m.X, std::max(CellX(1), CellX(3) - 2.0 * frame)) << frame;
    }
    EXPECT_EQ(m.Dir, Direction::Left);
}

// A monster turns to the dragon on its row only when it does not walk: its walk sets its way
// again after the turn.
TEST_F(MonstersField, OnlyAMonsterThatCannotWalkTurnsToFaceTheDragonOnItsRow) {
    struct Case {
        const char* Name;
        double X, XAfter;
        Direction Dir;
        int PictureTop;  // 0: the left-facing row of level 1, 40: the right-facing one
    };
    const Case cases[] = {
        {"held at the wall on its left", CellX(1), CellX(1), Direction::Right, 40},
        {"walking left in the open", CellX(10), CellX(10) - 100, Direction::Left, 0},
    };
    SetWalls(OpenBox);
    // The dragon stands to the right of both monsters while their decision is to walk left, so the
    // turn towards it and the walk pull in opposite directions.
    PlaceDragon(CellX(15), CellY(12));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        g.MonsterList.Clear();
        draws.clear();
        g.MonsterList.Append(Standing(c.X, CellY(12), 1));
        // Fifty frames stay within one decision. At two pixels each they take the free walker 100
        // pixels left, while the blocked one does not move, even though it now faces the open
        // side.
        for (int frame = 0; frame < 50; ++frame) UpdateMonsters(g);
        ASSERT_EQ(g.MonsterList.Count(), 1u);
        const Monsters& m = g.MonsterList[0];
        EXPECT_EQ(m.X, c.XAfter);
        EXPECT_EQ(m.Dir, c.Dir);
        EXPECT_EQ(m.Facing, c.Dir);
        const auto monsterDraws = DrawsOf("images/monsters.bmp");
        ASSERT_EQ(monsterDraws.size(), 50u);
        EXPECT_EQ(monsterDraws.back().Source.Top, c.PictureTop);
    }
}

// The monster stands right under the middle of a platform in row 11. With one solid row, row 10
// above it is free and the jump ends there; with rows 10 and 11 both solid, the monster ends where
// it began.
TEST_F(MonstersField, AJumpRisesThroughAOneCellPlatformAndLandsOnItButNotThroughTwoCells) {
    struct Case {
        int Thickness;
        double EndY;
    };
    for (const Case c : {Case{1, CellY(10)}, Case{2, CellY(12)}}) {
        SCOPED_TRACE(c.Thickness);
        std::vector<std::string> walls = OpenBox;
        walls[11] = "X....XXX...........X";
        if (c.Thickness == 2) walls[10] = walls[11];
        SetWalls(walls);
        g.MonsterList.Clear();
        g.MonsterList.Append(Standing(CellX(6), CellY(12), 0));
        const Monsters& m = g.MonsterList[0];
        double highest = m.Y;
        std::vector<int> drawFrames;
        // Frame 61 is the first one after the landing, where the new decision is drawn. For the
        // thick platform the same 61 frames are too few to finish a decision, so no draw is
        // expected at all.
        for (int frame = 1; frame <= 61; ++frame) {
            const std::uint32_t before = g.Rand.State();
            UpdateMonsters(g);
            if (g.Rand.State() != before) drawFrames.push_back(frame);
            highest = std::min(highest, m.Y);
            if (c.Thickness == 1 && frame < 50) {
                // The rise lasts 49 frames at two pixels each, which gives the 98 pixels checked
                // below. That is higher than the landing place, so the monster comes down onto the
                // platform from above.
                EXPECT_EQ(m.Y, CellY(12) - 2.0 * frame);
            }
            if (frame == 59) {
                EXPECT_TRUE(m.Airborne || c.Thickness == 2);
            }
            if (frame == 60) {
                EXPECT_FALSE(m.Airborne);
                EXPECT_EQ(m.Y, c.EndY);
                EXPECT_EQ(m.X, CellX(6));
            }
        }
        if (c.Thickness == 1) {
            EXPECT_EQ(highest, CellY(12) - 98.0);
            EXPECT_EQ(drawFrames, std::vector<int>{61});  // the landing starts a new decision
        } else {
            EXPECT_TRUE(drawFrames.empty());
        }
    }
}

// Falling any earlier would drag the monster's body through the platform's edge, so the fall must
// wait until its left side is exactly at column 14. From there it drops straight down, although
// its decision is still to walk right.
TEST_F(MonstersField, AWalkerFallsOffALedgeOnlyOnceFlushWithTheFreeCell) {
    // On the first level's platform in row 5 (columns 6 to 13), walking right.
    g.MonsterList.Append(Standing(CellX(12), CellY(4), 2, Direction::Right));
    const Monsters& m = g.MonsterList[0];
    double xWhenFalling = -1;
    for (int frame = 0; frame < 80 && xWhenFalling < 0; ++frame) {
        UpdateMonsters(g);
        if (m.Airborne) xWhenFalling = m.X;
    }
    EXPECT_EQ(xWhenFalling, CellX(14));
    for (int frame = 0; frame < 60 && m.Airborne; ++frame) UpdateMonsters(g);
    EXPECT_FALSE(m.Airborne);
    EXPECT_EQ(m.X, CellX(14));
    EXPECT_EQ(m.Y, CellY(6));  // on the platform of row 7
}

TEST_F(MonstersField, AMonsterFallingThroughABottomGapComesBackThroughTheTopGap) {
    std::vector<std::string> walls = OpenBox;
    walls[0] = "XXXXXXXXX.XXXXXXXXXX";
    // The gaps are in the same column because wrapping changes only the height; X stays at column
    // 9 throughout. The platform put in row 3 gives the monster a place to land after it
    // re-enters.
    walls[13] = walls[0];
    walls[3] = "X........X.........X";
    SetWalls(walls);
    Monsters m = Standing(CellX(9), CellY(12), 0, Direction::Down);
    m.Airborne = true;
    g.MonsterList.Append(m);
    const Monsters& falling = g.MonsterList[0];
    double lowest = 0;
    bool wrapped = false;
    // Being off the ground no longer is not enough to stop: the loop ends only after the monster
    // has been seen at height 0 and has then landed. The limit of 200 ends the test if either
    // never happens.
    for (int frame = 0; frame < 200 && !(wrapped && !falling.Airborne); ++frame) {
        UpdateMonsters(g);
        lowest = std::max(lowest, falling.Y);
        if (falling.Y == 0) wrapped = true;
    }
    EXPECT_TRUE(wrapped);
    EXPECT_EQ(lowest, 640.0);
    EXPECT_FALSE(falling.Airborne);
    EXPECT_EQ(falling.X, CellX(9));
    EXPECT_EQ(falling.Y, CellY(2));  // on the platform in row 3
}

TEST_F(MonstersField, TouchingTheDragonKillsItUnlessItIsAlreadyDying) {
    for (const bool dying : {false, true}) {
        SCOPED_TRACE(dying);
        Sounds().clear();
        g.MonsterList.Clear();
        PlaceDragon(CellX(6), CellY(12));
        g.Dragon.Dying = dying;
        // A new death sets the picture frame back to 0, so starting from 3 shows whether the touch
        // restarted a death already under way.
        g.Dragon.Frame = 3;
        g.MonsterList.Append(Standing(CellX(6), CellY(12), 0));
        UpdateMonsters(g);
        EXPECT_TRUE(g.Dragon.Dying);
        EXPECT_EQ(g.Dragon.Frame, dying ? 3 : 0);
        EXPECT_EQ(Sounds(), dying ? std::vector<std::string>{} : std::vector<std::string>{"sounds/death.wav"});
    }
}

TEST_F(MonstersField, ARunningPowerKillsAMonsterInItsCellWhichFliesOffAtOnce) {
    // The monster stands in cell (6, 11): 226.
    struct Case {
        const char* Name;
        int Type;
        bool Active;
        int Catches;
    };
    const Case cases[] = {
        {"two water segments drawn in its cell", 0, true, 2},
        {"the bolt", 1, true, 1},
        {"the flame's right half", 2, true, 1},
        {"a flame two cells away", 2, true, 0},
        {"no power running", 1, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Sounds().clear();
        draws.clear();
        g.MonsterList.Clear();
        g.PowerItem.Active = c.Active;
        g.PowerItem.SpriteRow = c.Type;
        // Parks all segments in cell (1, 1), away from the monster, before two of them are put on
        // it. Cells are numbered as row * 20 + column, so 12 * 20 + 6 = 246 and the row above is
        // 226.
        g.WaterStream.fill({1, 1, 1});
        g.WaterStream[2] = g.WaterStream[5] = {6, 12, 4};  // flows on cell 246, drawn in 226
        g.Bolt.Cell = c.Type == 1 ? 226 : 0;
        // The flame covers its own cell and the one to the right: 225 reaches 226, while 224 ends
        // at 225. Water stays on the monster in every case and the flame reaches it in the bolt
        // case too, so the counts also show that only the running power catches.
        g.Flame.Cell = c.Catches ? 225 : 224;
        g.MonsterList.Append(Standing(CellX(6), CellY(11), 0));
        UpdateMonsters(g);
        ASSERT_EQ(g.MonsterList.Count(), 1u);
        const Monsters& m = g.MonsterList[0];
        EXPECT_EQ(std::count(Sounds().begin(), Sounds().end(), "sounds/catch.wav"), c.Catches);
        EXPECT_EQ(m.Dead, c.Catches > 0);
        if (c.Catches) {
            EXPECT_TRUE(m.FlightStarted);
            // The flight's diagonal is random, so only the size of the first step is checked: four
            // pixels each way, taken in the same frame as the catch.
            EXPECT_EQ(std::abs(m.X - CellX(6)), 4.0);
            EXPECT_EQ(std::abs(m.Y - CellY(11)), 4.0);
            EXPECT_EQ(DrawsOf("images/monsters.bmp").size(), 2u);  // walking, then flying
        }
    }
}

TEST_F(MonstersField, ATrappedMonsterFloatsUpHalfAPixelAFrameAndEscapesAtEighty) {
    SetLevel(5);
    // The decision to walk left is there to show that a trapped monster ignores it: X is unchanged
    // at the end.
    Monsters m = Standing(CellX(6), 100.0, 1);
    m.Trapped = true;
    g.MonsterList.Append(m);
    const Monsters& t = g.MonsterList[0];
    // From 100, thirty-nine steps of half a pixel give 80.5, still trapped. The fortieth reaches
    // 80.0 exactly, and the monster is freed alive.
    for (int frame = 1; frame <= 39; ++frame) UpdateMonsters(g);
    EXPECT_EQ(t.Y, 80.5);
    EXPECT_TRUE(t.Trapped);
    EXPECT_TRUE(Sounds().empty());
    UpdateMonsters(g);
    EXPECT_EQ(t.Y, 80.0);
    EXPECT_FALSE(t.Trapped);
    EXPECT_FALSE(t.Dead);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"sounds/bubbleBurst.wav"});
    EXPECT_EQ(t.X, CellX(6));
    // Forty frames of the in-bubble picture, from the level group's left-facing row.
    const auto bubbles = DrawsOf("images/monsters.bmp");
    ASSERT_EQ(bubbles.size(), 40u);
    EXPECT_EQ(bubbles.back().Source, (NDX_Rect{240, 80, 280, 120}));
    EXPECT_EQ(bubbles.back().Target.Top, 80);
}

TEST_F(MonstersField, TheDragonBurstsATrappedMonsterEvenWhileDyingWithoutBeingHurt) {
    struct Case {
        double Y;
        std::vector<std::string> Sounds;
    };
    // In the second case half a pixel of rise brings the monster to 80, so it escapes first and
    // the dragon then catches it in the same pass. The order of the two sounds shows this.
    const Case cases[] = {
        {CellY(6), {"sounds/catch.wav"}},
        {80.5, {"sounds/bubbleBurst.wav", "sounds/catch.wav"}},  // reaches the top in the same frame
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Y);
        Sounds().clear();
        g.MonsterList.Clear();
        g.BonusList.Clear();
        PlaceDragon(CellX(6), c.Y);
        g.Dragon.Dying = 1;
        g.Dragon.Frame = 3;
        Monsters m = Standing(CellX(6), c.Y, 0);
        m.Trapped = true;
        g.MonsterList.Append(m);
        g.Rand.SetState(5);  // the next number heads the flight up-left
        UpdateMonsters(g);
        ASSERT_EQ(g.MonsterList.Count(), 1u);
        const Monsters& dead = g.MonsterList[0];
        EXPECT_EQ(Sounds(), c.Sounds);
        EXPECT_TRUE(dead.Dead);
        EXPECT_FALSE(dead.Trapped);
        EXPECT_EQ(g.Dragon.Frame, 3);
        EXPECT_EQ(dead.Choice, 3);
        EXPECT_EQ(dead.Speed, 4.0);
    }
}

TEST_F(MonstersField, ADeadMonsterLeavesTheFieldOnceItsRowIsAboveTheTopAndABonusDropsAtARandomColumn) {
    Monsters m = Standing(CellX(9), 60.0, 0);
    // With the flight marked as started, its direction and speed are not drawn again, so they are
    // set by hand here.
    m.Dead = m.FlightStarted = true;
    m.Choice = 3;  // up-left
    m.Speed = 4.0;
    g.MonsterList.Append(m);
    // Fifteen steps of four pixels bring the monster from 60 to exactly 0, where it still counts
    // as on the field. The sixteenth takes it to -4 and removes it.
    for (int frame = 1; frame <= 15; ++frame) UpdateMonsters(g);
    ASSERT_EQ(g.MonsterList.Count(), 1u);
    EXPECT_EQ(g.MonsterList[0].Y, 0.0);
    EXPECT_EQ(g.MonsterList[0].X, CellX(9) - 60.0);
    EXPECT_TRUE(g.BonusList.Empty());

    draws.clear();
    g.Rand.SetState(777);  // the next number gives column 9
    UpdateMonsters(g);
    EXPECT_TRUE(g.MonsterList.Empty());
    // Still drawn in the frame it leaves, one more step on.
    const auto last = DrawsOf("images/monsters.bmp");
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(last[0].Target.Top, -4);
    EXPECT_EQ(last[0].Source, (NDX_Rect{0, 0, 40, 40}));
    ASSERT_EQ(g.BonusList.Count(), 1u);
    // Column 9 comes from the generator and not from the monster, which started there but has
    // since drifted more than 60 pixels to the left.
    EXPECT_EQ(g.BonusList[0].X, CellX(9));
    EXPECT_EQ(g.BonusList[0].Y, 80.0);
    EXPECT_TRUE(g.BonusList[0].Alive);
}

TEST_F(MonstersField, APassThatRemovesMonstersStillUpdatesEveryOtherMonsterOnce) {
    SetWalls(OpenBox);
    auto leaving = [](double x) {
        Monsters m = Standing(x, -2.0, 0);
        m.Dead = m.FlightStarted = true;
        m.Speed = 4.0;
        return m;
    };
    // Monsters that leave alternate with walkers, so each removal moves a walker into the freed
    // place. Stepping on past that place would miss the walker; handling it twice would move it
    // four pixels and bring its timer to 3.
    g.MonsterList.Append(leaving(CellX(3)));
    g.MonsterList.Append(Standing(CellX(5), CellY(12), 1));
    g.MonsterList.Append(leaving(CellX(7)));
    g.MonsterList.Append(Standing(CellX(9), CellY(12), 2, Direction::Right));
    UpdateMonsters(g);
    ASSERT_EQ(g.MonsterList.Count(), 2u);
    EXPECT_EQ(g.BonusList.Count(), 2u);
    EXPECT_EQ(g.MonsterList[0].X, CellX(5) - 2.0);
    EXPECT_EQ(g.MonsterList[1].X, CellX(9) + 2.0);
    EXPECT_EQ(g.MonsterList[0].WalkTimer, 2);
    EXPECT_EQ(g.MonsterList[1].WalkTimer, 2);
    // One picture for each of the four monsters, including the two that are removed during this
    // pass.
    EXPECT_EQ(DrawsOf("images/monsters.bmp").size(), 4u);
}

TEST_F(MonstersField, AllMonstersChangeTheirWalkingFrameTogetherEveryTenFrames) {
    SetWalls(OpenBox);
    g.MonsterList.Append(Standing(CellX(3), CellY(12), 0));
    g.MonsterList.Append(Standing(CellX(9), CellY(12), 0));
    std::vector<int> changes;
    for (int frame = 1; frame <= 61; ++frame) {
        const int before = g.MonsterList[0].Frame;
        UpdateMonsters(g);
        // Compared after every update, so the two monsters may not differ even for a single frame.
        EXPECT_EQ(g.MonsterList[1].Frame, g.MonsterList[0].Frame);
        if (g.MonsterList[0].Frame != before) changes.push_back(frame);
    }
    EXPECT_EQ(changes, (std::vector<int>{11, 21, 31, 41, 51, 61}));
    // The sixth change, in frame 61, brings the walking picture round to 0 again.
    EXPECT_EQ(g.MonsterList[0].Frame, 0);
}

}  // namespace
}  // namespace orvanta::test
