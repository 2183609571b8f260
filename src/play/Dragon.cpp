#include "play/Dragon.h"

#include <algorithm>

#include "field/GridCell.h"
#include "field/Sprite.h"
#include "game/Game.h"
#include "play/Playfield.h"
#include "progress/LevelCodes.h"

namespace orvanta {

namespace {

constexpr int LevelEndDelay = 1000;
constexpr int WalkFrameTime = 8;
constexpr int DeathFrameTime = 10;
constexpr int AnimationFrames = 5;
constexpr int DeathCyclesPerLife = 3;

// The dragon's cell and its neighbours as this frame's tests see them.
struct Surroundings {
    const TileTableType& Table;
    GridCell At;

    bool Free(int offset) const { return !IsWall(Table, At.Cell + offset); }
    bool LeftFree() const { return Free(-1); }
    bool RightFree() const { return Free(+1); }
    bool BelowFree() const { return Free(FieldCols); }
    bool BelowLeftFree() const { return Free(FieldCols - 1); }
    bool BelowRightFree() const { return Free(FieldCols + 1); }
    bool AboveLeftFree() const { return Free(-FieldCols - 1); }
    bool AboveRightFree() const { return Free(-FieldCols + 1); }
    bool AboveBlockedTwice() const { return !Free(-FieldCols) && !Free(-2 * FieldCols); }

    // Screen position of the dragon's own cell; a cell off the field (while wrapping) has
    // no entry, so it is placed where the grid would put it.
    bool OnField() const { return At.Cell >= 0 && At.Cell < FieldCells; }
    double CellX() const { return OnField() ? Table[static_cast<std::size_t>(At.Cell)].X : CellLeft(At.Col); }
    double CellY() const { return OnField() ? Table[static_cast<std::size_t>(At.Cell)].Y : CellTop(At.Row); }
};

struct HeldKeys {
    bool Left, Right, Up, Space;
};

HeldKeys ReadKeys(const Game& g) {
    return {g.KeyHeld(KeyLeft), g.KeyHeld(KeyRight), g.KeyHeld(KeyUp), g.KeyHeld(KeySpace)};
}

// Fallen out through a gap, above or below the field, no wall stands beside the dragon: the
// first and last columns hold it instead, so it cannot leave the picture sideways.
bool OutsideField(const object& d) { return d.Y < FieldTop || d.Y + d.Height > FieldTop + FieldRows * CellSize; }
constexpr double FirstColumnX = FieldLeft, LastColumnX = FieldLeft + (FieldCols - 1) * CellSize;

void TakeSideStep(object& d, bool leftAllowed, bool rightAllowed) {
    if (OutsideField(d)) {
        leftAllowed = leftAllowed && d.X > FirstColumnX;
        rightAllowed = rightAllowed && d.X < LastColumnX;
    }
    if (leftAllowed) {
        d.Moving = 1;
        d.Dir = Direction::Left;
    }
    // Right is tested after left, so with both allowed the dragon goes right.
    if (rightAllowed) {
        d.Moving = 1;
        d.Dir = Direction::Right;
    }
    if (!d.Moving) return;
    if (d.Dir == Direction::Left) d.X -= d.Speed;
    if (d.Dir == Direction::Right) d.X += d.Speed;
    if (OutsideField(d)) d.X = std::clamp(d.X, FirstColumnX, LastColumnX);
}

// On the ground the dragon may still close the gap to a wall until it stands flush with it.
void Walk(object& d, const Surroundings& s, const HeldKeys& keys) {
    TakeSideStep(d, keys.Left && (s.LeftFree() || s.CellX() < d.X), keys.Right && (s.RightFree() || s.CellX() > d.X));
}

// In the air the body may overlap the row below, so the cells below the sides count too.
void Steer(object& d, const Surroundings& s, const HeldKeys& keys) {
    if (!(d.Col > 0 && d.Row < FieldRows - 1)) return;
    TakeSideStep(d, keys.Left && (s.LeftFree() || s.CellX() < d.X || s.BelowLeftFree()),
                 keys.Right && (s.RightFree() || s.BelowRightFree() || s.CellX() > d.X));
}

void StartJumps(object& d, const Surroundings& s, const HeldKeys& keys) {
    const bool inJumpRange = d.Row > 1 && d.Col > 0 && d.Col < FieldCols;
    if (keys.Up && !keys.Left && !keys.Right && inJumpRange && !d.Airborne && !s.AboveBlockedTwice()) {
        d.Airborne = 1;
        d.VertDir = Direction::Up;
    }
    if (keys.Left && keys.Up && inJumpRange && s.LeftFree() && s.AboveLeftFree() && !d.Airborne) {
        d.SideJump = 1;
        d.VertDir = Direction::Up;
    }
    if (keys.Right && keys.Up && inJumpRange && s.RightFree() && s.AboveRightFree() && !d.Airborne) {
        d.SideJump = 1;
        d.VertDir = Direction::Up;
    }
}

// Steps of 2 from even positions reach a row's top exactly, which is the only place to land.
void RiseAndFall(object& d, const Surroundings& s) {
    if (!d.Airborne && !d.SideJump) return;
    if (d.ClimbTimer < ClimbSteps && d.VertDir == Direction::Up) {
        d.Y -= d.Speed;
        d.ClimbTimer += 1;
    }
    if (d.ClimbTimer >= ClimbSteps && d.VertDir == Direction::Up) d.VertDir = Direction::Down;
    if (d.VertDir != Direction::Down) return;
    if (s.BelowFree() || s.CellY() < d.Y) d.Y += d.Speed;
    if (!s.BelowFree() && d.Y - s.CellY() <= d.Speed) {
        d.Y = s.CellY();
        d.Airborne = 0;
        d.SideJump = 0;
        d.ClimbTimer = 0;
    }
}

void WalkOff(object& d, const Surroundings& s) {
    if (s.BelowFree() && !d.Airborne && !d.SideJump) {
        d.Airborne = 1;
        d.VertDir = Direction::Down;
    }
}

// Fallen out through a gap in the bottom wall: back in through the same column at the top.
void Wrap(object& d) {
    if (d.Row > FieldRows) d.Y = 0;
}

void BlowBubble(Game& g) {
    const object& d = g.Dragon;
    Bubbles b;
    const double side = d.Facing == Direction::Left ? -1.0 : 1.0;
    b.X = d.X + side * CellSize;
    b.Y = d.Y;
    b.DirX = side;
    b.DirY = 0.0;
    b.FlightTimer = 0.0;
    b.Speed = 2.0;
    g.BubbleList.Append(b);
}

// Every second accepted press blows; the lock makes a held Space one press per lock period.
void Blow(Game& g, const HeldKeys& keys) {
    if (!keys.Space || g.InputLock) return;
    g.InputLock = 1;
    object& d = g.Dragon;
    if (d.FireCount == 1) {
        d.FireCount = 0;
        BlowBubble(g);
    } else {
        d.FireCount += 1;
    }
}

void DrawDragon(Game& g) {
    object& d = g.Dragon;
    NDX_Rect source = d.Facing == Direction::Left ? SheetCell(d, 1, 1) : SheetCell(d, 0, 0);
    if (d.Moving && d.Dir == Direction::Left) {
        d.Facing = Direction::Left;
        source = SheetCell(d, d.Frame, 1);
    }
    if (d.Moving && d.Dir == Direction::Right) {
        d.Facing = Direction::Right;
        source = SheetCell(d, d.Frame, 0);
    }
    if (d.Dying) source = SheetCell(d, d.Frame, 2);
    DrawSprite(g.BackBuffer(), g.Pictures.Dragon, d.X, d.Y, source);
    d.Moving = 0;
}

// The walking frames run also while the dragon stands; a death plays its five pictures
// three times before the life is taken and the level starts again.
void Animate(Game& g) {
    object& d = g.Dragon;
    if (!d.Dying) {
        if (d.AnimTimer >= WalkFrameTime) {
            d.Frame += 1;
            d.AnimTimer = 0;
        }
        if (d.Frame == AnimationFrames) {
            d.Frame = 0;
            d.AnimTimer = 0;
        }
    } else {
        if (d.AnimTimer >= DeathFrameTime) {
            d.Frame += 1;
            d.AnimTimer = 0;
        }
        if (d.Frame == AnimationFrames) {
            g.DeathCycles += 1;
            d.Frame = 0;
        }
        if (g.DeathCycles == DeathCyclesPerLife) {
            g.Lives -= 1;
            g.DeathCycles = 0;
            ResetLevel(g);
        }
    }
    d.AnimTimer += 1;
}

// Runs only while a list is empty: on either kind of level the unused kind never leaves
// its list, so an empty list means the last active enemy is gone.
void CountDownLevelEnd(Game& g) {
    if (!g.MonsterList.Empty() && !g.KillerList.Empty()) return;
    if (g.Level <= LevelCount) g.LevelCleared = 1;
    if (!g.LevelCleared) return;
    if (g.LevelEndTimer < LevelEndDelay) g.LevelEndTimer += 1;
    if (g.LevelEndTimer < LevelEndDelay) return;
    if (g.Level >= LevelCount) {
        g.GameActive = 0;
        g.BannerActive = 1;
        g.GameWon = 1;
    }
    OpenNextLevel(g);
    g.LevelEndTimer = 0;
    g.LevelCleared = 0;
    g.LevelScrolling = 1;
    if (g.Level < LevelCount) BuildNextTileTable(g);
}

void EndGameWhenNoLivesLeft(Game& g) {
    if (g.Lives != -1) return;
    g.GameActive = 0;
    g.GameWon = 0;
    g.BannerActive = 1;
    g.GameOver = 1;
}

}  // namespace

void UpdateDragon(Game& g) {
    object& d = g.Dragon;
    const Surroundings s{g.TileTable, StoreGridCell(d, d.X, d.Y, CellSize)};
    // A dying dragon stays where it was hit.
    if (!d.Dying) {
        const HeldKeys keys = ReadKeys(g);
        if (!d.Airborne && !d.SideJump)
            Walk(d, s, keys);
        else
            Steer(d, s, keys);
        StartJumps(d, s, keys);
        RiseAndFall(d, s);
        WalkOff(d, s);
        Wrap(d);
        Blow(g, keys);
    }
    DrawDragon(g);
    Animate(g);
    CountDownLevelEnd(g);
    EndGameWhenNoLivesLeft(g);
}

}  // namespace orvanta
