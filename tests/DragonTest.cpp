// The dragon frame by frame: walking, jumping, falling, wrapping, blowing, dying, and the
// level-end and game-end tests.

#include <gtest/gtest.h>

#include "InGameFolder.h"
#include "PlayFixture.h"
#include "field/LevelMaps.h"
#include "play/Dragon.h"

namespace orvanta::test {
namespace {

constexpr double StartX = 40, FloorY = 520;

class DragonTest : public PlayFixture {
protected:
    // Frames until the dragon stands again (0 if it never left the ground within the limit).
    int FramesUntilLanded(int limit) {
        bool wasInAir = false;
        for (int frame = 1; frame <= limit; ++frame) {
            Step();
            const bool inAir = g.Dragon.Airborne || g.Dragon.SideJump;
            if (wasInAir && !inAir) return frame;
            wasInAir = inAir;
        }
        return 0;
    }

    // One enemy of each kind in row 1, so that neither list is empty: the monster walled into
    // the top-right cell, where it can neither walk, jump nor fall; the killer, which an
    // ordinary level never moves, further along the row.
    void ParkEnemies() {
        SetWall(17, 1);
        SetWall(18, 2);
        Monsters m;
        m.X = 720;
        m.Y = 80;
        g.MonsterList.Append(m);
        MonstersKiller k;
        k.X = 600;
        k.Y = 80;
        g.KillerList.Append(k);
    }
};

// ---- Walking ----

struct WalkCase {
    const char* Name;
    double X;
    bool Left, Right;
    int BlockCol;  // a one-cell wall on the floor row, or 0 for none
    int Frames;
    double ExpectedX;
};

TEST_F(DragonTest, WalkingStopsFlushWithWalls) {
    const WalkCase cases[] = {
        {"closes the gap to the left wall", 50, true, false, 0, 10, 40},
        {"flush with the left wall stays", 40, true, false, 0, 5, 40},
        {"stops at the right wall", 700, false, true, 0, 30, 720},
        {"stops before a block on its right", 40, false, true, 5, 100, 160},
        {"stops past a block on its left", 300, true, false, 5, 100, 240},
        {"both keys on open floor go right", 200, true, true, 0, 3, 206},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        DrawField(OpenBox);
        if (c.BlockCol) SetWall(c.BlockCol, 12);
        PlaceDragon(c.X, FloorY);
        Hold(KeyLeft, c.Left);
        Hold(KeyRight, c.Right);
        Step(c.Frames);
        EXPECT_EQ(g.Dragon.X, c.ExpectedX);
        EXPECT_EQ(g.Dragon.Y, FloorY);
        EXPECT_FALSE(g.Dragon.Airborne);
    }
}

TEST_F(DragonTest, ARightPressLeavesTheLeftWallAtOnce) {
    Hold(KeyLeft);
    Step(3);
    ASSERT_EQ(g.Dragon.X, StartX);
    Hold(KeyLeft, false);
    Hold(KeyRight);
    Step();
    EXPECT_EQ(g.Dragon.X, StartX + 2);
}

TEST_F(DragonTest, PictureFollowsTheWalkAndTheDeath) {
    g.Dragon.Frame = 3;
    g.Dragon.AnimTimer = 0;
    PlaceDragon(200, FloorY);
    Hold(KeyLeft);
    StepLogged();
    ASSERT_EQ(DrawsOf(g.Pictures.Dragon).size(), 1u);
    EXPECT_EQ(DrawsOf(g.Pictures.Dragon)[0].Source, (NDX_Rect{120, 40, 160, 80}));
    EXPECT_EQ(DrawsOf(g.Pictures.Dragon)[0].Target, (NDX_Rect{198, 520, 238, 560}));
    EXPECT_EQ(g.Dragon.Facing, Direction::Left);

    Hold(KeyLeft, false);
    StepLogged();
    EXPECT_EQ(DrawsOf(g.Pictures.Dragon)[0].Source, (NDX_Rect{40, 40, 80, 80}));  // standing, facing left

    g.Dragon.Dying = 1;
    g.Dragon.Frame = 2;
    StepLogged();
    EXPECT_EQ(DrawsOf(g.Pictures.Dragon)[0].Source, (NDX_Rect{80, 80, 120, 120}));
}

TEST_F(DragonTest, WalkingFramesChangeEveryEightFramesAlsoWhenStanding) {
    g.Dragon.Frame = 0;
    g.Dragon.AnimTimer = 0;
    std::vector<int> frames;
    for (int i = 0; i < 45; ++i) {
        Step();
        frames.push_back(g.Dragon.Frame);
    }
    // Changes in the 9th, 17th, ... step; after frame 4 comes frame 0.
    EXPECT_EQ(frames[7], 0);
    EXPECT_EQ(frames[8], 1);
    EXPECT_EQ(frames[16], 2);
    EXPECT_EQ(frames[32], 4);
    EXPECT_EQ(frames[40], 0);
}

// ---- Jumping and falling ----

struct JumpCase {
    const char* Name;
    std::vector<int> WallRows;  // walls in the dragon's column above it
    int LandingFrame;           // 0: the dragon never leaves the floor
    double LandedY;
};

TEST_F(DragonTest, StraightJumpsUnderPlatforms) {
    const JumpCase cases[] = {
        {"under free cells it falls back", {}, 100, FloorY},
        {"through a one-cell platform onto it", {11}, 60, 440},
        {"not under a two-cell platform", {10, 11}, 0, FloorY},
        {"through a platform it overlaps at the top", {10}, 100, FloorY},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        DrawField(OpenBox);
        for (int row : c.WallRows) SetWall(5, row);
        PlaceDragon(200, FloorY);
        Hold(KeyUp);
        Step();
        Hold(KeyUp, false);
        const bool jumped = g.Dragon.Airborne;
        const int landing = jumped ? 1 + FramesUntilLanded(200) : 0;
        EXPECT_EQ(landing, c.LandingFrame);
        EXPECT_EQ(g.Dragon.Y, c.LandedY);
        EXPECT_EQ(g.Dragon.ClimbTimer, 0);
        EXPECT_EQ(g.Dragon.VertDir, Direction::Down);
    }
}

TEST_F(DragonTest, AJumpRisesFiftyStepsThenTurns) {
    PlaceDragon(200, FloorY);
    Hold(KeyUp);
    Step();
    Hold(KeyUp, false);
    Step(48);
    EXPECT_EQ(g.Dragon.Y, 422);
    EXPECT_EQ(g.Dragon.ClimbTimer, 49);
    EXPECT_EQ(g.Dragon.VertDir, Direction::Up);
    // The 50th step up turns the jump, and the fall begins in the same frame.
    Step();
    EXPECT_EQ(g.Dragon.ClimbTimer, 50);
    EXPECT_EQ(g.Dragon.VertDir, Direction::Down);
    EXPECT_EQ(g.Dragon.Y, 422);
    Step();
    EXPECT_EQ(g.Dragon.Y, 424);
}

struct SideJumpCase {
    const char* Name;
    double X;
    int Key;
    bool Jumps;
    double XAfterOneFrame;
};

TEST_F(DragonTest, SidewaysJumpsNeedTheSideAndTheCellAboveItFree) {
    const SideJumpCase cases[] = {
        {"right on open floor", 200, KeyRight, true, 202},
        {"left on open floor", 200, KeyLeft, true, 198},
        {"left beside the wall walks on instead", 56, KeyLeft, false, 54},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        PlaceDragon(c.X, FloorY);
        g.Dragon.SideJump = 0;
        Hold(c.Key);
        Hold(KeyUp);
        Step();
        Hold(c.Key, false);
        Hold(KeyUp, false);
        EXPECT_EQ(bool(g.Dragon.SideJump), c.Jumps);
        EXPECT_FALSE(g.Dragon.Airborne);
        EXPECT_EQ(g.Dragon.X, c.XAfterOneFrame);
        EXPECT_EQ(g.Dragon.Y, c.Jumps ? FloorY - 2 : FloorY);
        FramesUntilLanded(200);
    }
}

TEST_F(DragonTest, ASidewaysJumpIsSteeredOntoAPlatform) {
    // A ledge two cells right of the dragon, one row up.
    for (int col = 7; col <= 10; ++col) SetWall(col, 11);
    PlaceDragon(200, FloorY);
    Hold(KeyRight);
    Hold(KeyUp);
    Step();
    Hold(KeyUp, false);
    // Steered right in every frame, also past the ledge's side while rising beside it.
    EXPECT_EQ(1 + FramesUntilLanded(200), 60);
    EXPECT_EQ(g.Dragon.Y, 440);
    EXPECT_EQ(g.Dragon.X, 320);
}

TEST_F(DragonTest, WalkingOffALedgeFallsWithoutAKey) {
    for (int col = 1; col <= 8; ++col) SetWall(col, 11);
    PlaceDragon(320, 440);
    Hold(KeyRight);
    int frame = 0;
    while (!g.Dragon.Airborne && frame < 50) {
        Step();
        ++frame;
    }
    Hold(KeyRight, false);
    // It goes over the edge once its centre is past the platform.
    EXPECT_EQ(g.Dragon.X, 342);
    EXPECT_EQ(g.Dragon.VertDir, Direction::Down);
    EXPECT_EQ(FramesUntilLanded(100), 41);
    EXPECT_EQ(g.Dragon.Y, FloorY);
    EXPECT_EQ(g.Dragon.X, 342);
}

// Out through a gap in the bottom wall, in again through the gap above it, onto the first
// platform below: on a drawn field, and on level 9 walked into from the start.
struct GapFallCase {
    const char* Name;
    int Level;  // 0: the drawn field
    double StartX;
    int RightHeld;   // frames, from the first
    int OutOfSight;  // the frame that ends at Y 640 in row 14; the next wraps to Y 0, row 15
    int Landed;
    double LandedX, LandedY;
};

TEST_F(DragonTest, FallingOutThroughABottomGapComesBackThroughTheTop) {
    const GapFallCase cases[] = {
        // Walks off into the gap in frame 1 and falls 2 pixels a frame from frame 2.
        {"drawn gap under a platform in row 6", 0, 360, 0, 61, 183, 360, 240},
        // 150 steps of 2 pixels put its centre over the gap; it lands on the platform of row 3.
        {"level 9 from the start", 9, StartX, 150, 211, 273, 340, 120},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        g.Level = c.Level ? c.Level : 1;
        ResetLevel(g);
        g.MonsterList.Clear();
        g.KillerList.Clear();
        if (c.Level) {
            BuildTileTable(g);
        } else {
            DrawField(OpenBox);
            SetWall(9, 0, false);
            SetWall(9, 13, false);
            for (int col = 8; col <= 11; ++col) SetWall(col, 6);
        }
        PlaceDragon(c.StartX, FloorY);
        std::vector<object> frames{g.Dragon};
        for (int frame = 1; frame <= c.Landed; ++frame) {
            Hold(KeyRight, frame <= c.RightHeld);
            Step();
            frames.push_back(g.Dragon);
        }
        Hold(KeyRight, false);
        EXPECT_EQ(frames[static_cast<std::size_t>(c.OutOfSight)].Y, 640);
        EXPECT_EQ(frames[static_cast<std::size_t>(c.OutOfSight)].Row, 14);
        EXPECT_EQ(frames[static_cast<std::size_t>(c.OutOfSight) + 1].Y, 0);
        EXPECT_EQ(frames[static_cast<std::size_t>(c.OutOfSight) + 1].Row, 15);
        EXPECT_TRUE(frames[static_cast<std::size_t>(c.Landed) - 1].Airborne);
        EXPECT_FALSE(g.Dragon.Airborne);
        EXPECT_EQ(g.Dragon.X, c.LandedX);
        EXPECT_EQ(g.Dragon.Y, c.LandedY);
        EXPECT_EQ(g.Lives, 3);
    }
}

TEST_F(DragonTest, SteeringInTheAirStopsAboveTheBottomRow) {
    for (int col : {9, 10}) {
        SetWall(col, 0, false);
        SetWall(col, 13, false);
    }
    struct Case {
        double Y, ExpectedX;
    };
    for (const Case c : {Case{558, 372}, Case{560, 370}}) {
        SCOPED_TRACE(c.Y);
        PlaceDragon(370, c.Y);
        g.Dragon.Airborne = 1;
        g.Dragon.VertDir = Direction::Down;
        Hold(KeyRight);
        Step();
        EXPECT_EQ(g.Dragon.X, c.ExpectedX);
        EXPECT_EQ(g.Dragon.Y, c.Y + 2);
    }
}

// ---- Blowing ----

TEST_F(DragonTest, HeldSpaceBlowsOnEverySecondAcceptedPress) {
    PlaceDragon(200, FloorY);
    Hold(KeySpace);
    std::vector<int> blown;
    std::size_t bubbles = 0;
    for (int frame = 1; frame <= 90; ++frame) {
        Step();
        if (g.BubbleList.Count() != bubbles) blown.push_back(frame);
        bubbles = g.BubbleList.Count();
    }
    // Presses are accepted in frames 1, 23, 44, 65 and 86: the lock clears every 21 steps.
    EXPECT_EQ(blown, (std::vector<int>{23, 65}));
    EXPECT_EQ(g.Dragon.FireCount, 1);
}

TEST_F(DragonTest, PressesWhileTheLockIsSetAreIgnored) {
    g.InputLock = 1;
    g.InputLockCounter = 0;
    g.Dragon.FireCount = 1;
    Hold(KeySpace);
    Step(5);
    EXPECT_EQ(g.BubbleList.Count(), 0u);
    EXPECT_EQ(g.Dragon.FireCount, 1);
}

struct BlowCase {
    Direction Facing;
    double BubbleX, DirX;
};

TEST_F(DragonTest, ABubbleIsBlownBesideTheDragonEvenIntoAWall) {
    const BlowCase cases[] = {{Direction::Right, 80, 1.0}, {Direction::Left, 0, -1.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(DirectionName(c.Facing));
        g.BubbleList.Clear();
        g.InputLock = 0;
        PlaceDragon(StartX, FloorY);
        g.Dragon.Facing = c.Facing;
        g.Dragon.FireCount = 1;
        Hold(KeySpace);
        g.Input.PollInput();
        UpdateDragon(g);
        Hold(KeySpace, false);
        ASSERT_EQ(g.BubbleList.Count(), 1u);
        const Bubbles& b = g.BubbleList[0];
        EXPECT_EQ(b.X, c.BubbleX);
        EXPECT_EQ(b.Y, FloorY);
        EXPECT_EQ(b.DirX, c.DirX);
        EXPECT_EQ(b.DirY, 0.0);
        EXPECT_EQ(b.FlightTimer, 0.0);
        EXPECT_EQ(b.Speed, 2.0);
        EXPECT_EQ(b.Dir, Direction::None);
        EXPECT_EQ(g.Dragon.FireCount, 0);
        EXPECT_TRUE(g.InputLock);
    }
}

// ---- Death and game over ----

// Killed with the animation clock at 0, the life goes in the 151st frame: three cycles of
// five pictures, ten frames each.
constexpr int DeathFrames = 151;

void Kill(Game& g) {
    g.Dragon.Dying = 1;
    g.Dragon.Frame = 0;
    g.Dragon.AnimTimer = 0;
}

TEST_F(DragonTest, ADyingDragonHangsWhereItWasHitThenTheLevelRestarts) {
    ParkEnemies();
    PlaceDragon(300, 300);
    g.Dragon.Airborne = 1;
    g.Dragon.VertDir = Direction::Up;
    g.Dragon.ClimbTimer = 10;
    g.BubbleList.Append(Bubbles{500, 300, 1, 0, 0, 2, Direction::None});
    g.Lives = 2;
    g.Score = 700;
    Kill(g);
    Hold(KeyRight);
    Hold(KeySpace);
    Step(DeathFrames - 1);
    EXPECT_EQ(g.Dragon.X, 300);
    EXPECT_EQ(g.Dragon.Y, 300);
    EXPECT_TRUE(g.Dragon.Dying);
    EXPECT_EQ(g.DeathCycles, 2);
    EXPECT_EQ(g.Lives, 2);
    EXPECT_EQ(g.Dragon.FireCount, 0);

    Step();
    EXPECT_EQ(g.Lives, 1);
    EXPECT_EQ(g.Score, 700);
    EXPECT_FALSE(g.Dragon.Dying);
    EXPECT_EQ(g.DeathCycles, 0);
    EXPECT_EQ(g.Dragon.X, StartX);
    EXPECT_EQ(g.Dragon.Y, FloorY);
    EXPECT_EQ(g.BubbleList.Count(), 0u);
    EXPECT_TRUE(g.GameActive);
    EXPECT_FALSE(g.BannerActive);
}

TEST_F(DragonTest, TheDeathThatTakesTheLastLifeEndsTheGameInTheSameFrame) {
    g.Lives = 0;
    g.GameWon = 1;
    Kill(g);
    Step(DeathFrames - 1);
    EXPECT_TRUE(g.GameActive);
    Step();
    EXPECT_EQ(g.Lives, -1);
    EXPECT_FALSE(g.GameActive);
    EXPECT_TRUE(g.BannerActive);
    EXPECT_TRUE(g.GameOver);
    EXPECT_FALSE(g.GameWon);
    EXPECT_EQ(g.Dragon.X, StartX);  // the level was restarted first
}

// ---- Level end ----

TEST_F(DragonTest, TheCountdownRunsOnlyWhileAListIsEmpty) {
    ParkEnemies();
    Step(10);
    EXPECT_FALSE(g.LevelCleared);
    EXPECT_EQ(g.LevelEndTimer, 0);
    g.KillerList.Clear();  // either list will do
    Step(10);
    EXPECT_TRUE(g.LevelCleared);
    EXPECT_EQ(g.LevelEndTimer, 10);
}

TEST_F(DragonTest, TheCountdownEndsAfter1000FramesAndStartsTheScroll) {
    InGameFolder folder;  // a finished level writes its code file
    g.Files = folder.Files();
    g.Level = 6;
    g.DeathCycles = 2;
    Step(999);
    EXPECT_EQ(g.LevelEndTimer, 999);
    EXPECT_FALSE(g.LevelScrolling);
    Step();
    EXPECT_EQ(g.LevelEndTimer, 0);
    EXPECT_FALSE(g.LevelCleared);
    EXPECT_TRUE(g.LevelScrolling);
    EXPECT_EQ(g.DeathCycles, 0);
    for (int cell = 0; cell < FieldCells; ++cell)
        ASSERT_EQ(g.NextTileTable[static_cast<std::size_t>(cell)].Wall, LevelMapOf(7)[static_cast<std::size_t>(cell)]);
    // The scroll's 80 frames count on toward the next level's countdown.
    Step(80);
    EXPECT_EQ(g.Level, 6);
    EXPECT_EQ(g.LevelEndTimer, 80);
    Step();
    EXPECT_EQ(g.Level, 7);
    EXPECT_FALSE(g.LevelScrolling);
}

TEST_F(DragonTest, TheCountdownKeepsItsPlaceAcrossADeath) {
    InGameFolder folder;  // a finished level writes its code file
    g.Files = folder.Files();
    Step(400);
    Kill(g);
    Step(DeathFrames - 1);
    EXPECT_EQ(g.LevelEndTimer, 550);
    Step();
    EXPECT_FALSE(g.Dragon.Dying);
    EXPECT_TRUE(g.LevelCleared);
    // The restart has refilled both lists, so its own frame does not count.
    ASSERT_FALSE(g.MonsterList.Empty() || g.KillerList.Empty());
    const int afterDeath = g.LevelEndTimer;
    EXPECT_EQ(afterDeath, 550);

    // Fresh enemies pause the count; once they are gone it goes on from where it stood.
    g.MonsterList.Clear();
    g.KillerList.Clear();
    ParkEnemies();
    Step(50);
    EXPECT_EQ(g.LevelEndTimer, afterDeath);
    g.MonsterList.Clear();
    Step(1000 - afterDeath - 1);
    EXPECT_FALSE(g.LevelScrolling);
    Step();
    EXPECT_TRUE(g.LevelScrolling);
}

// The level change at the end of the scroll restarts the level, and a restart ends a death
// without taking a life.
TEST_F(DragonTest, ADeathStillPlayingWhenTheNextLevelScrollsInCostsNoLife) {
    InGameFolder folder;  // a finished level writes its code file
    g.Files = folder.Files();
    g.LevelEndTimer = 999;
    g.LevelCleared = 1;
    g.Lives = 2;
    Step();
    ASSERT_TRUE(g.LevelScrolling);
    Kill(g);  // it would take the life 151 frames on
    Step(80);
    EXPECT_EQ(g.Level, 1);
    EXPECT_TRUE(g.Dragon.Dying);
    Step();
    EXPECT_EQ(g.Level, 2);
    EXPECT_FALSE(g.Dragon.Dying);
    EXPECT_EQ(g.Dragon.X, StartX);
    Step(DeathFrames);
    EXPECT_EQ(g.Lives, 2);
    EXPECT_FALSE(g.Dragon.Dying);
    EXPECT_TRUE(g.GameActive);
}

TEST_F(DragonTest, TheLastLevelsCountdownWinsTheGame) {
    InGameFolder folder;  // a finished level writes its code file
    g.Files = folder.Files();
    g.Level = LevelCount;
    g.LevelEndTimer = 999;
    g.LevelCleared = 1;
    Step();  // would throw if it asked for a map of level 41
    EXPECT_FALSE(g.GameActive);
    EXPECT_TRUE(g.BannerActive);
    EXPECT_TRUE(g.GameWon);
    EXPECT_FALSE(g.GameOver);
    EXPECT_TRUE(g.LevelScrolling);
    EXPECT_EQ(g.LevelEndTimer, 0);
}

}  // namespace
}  // namespace orvanta::test
