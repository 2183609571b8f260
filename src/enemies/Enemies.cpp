#include "enemies/Enemies.h"

#include "enemies/Bonuses.h"
#include "enemies/Bullets.h"
#include "enemies/KillDragon.h"
#include "enemies/Powers.h"
#include "field/GridCell.h"
#include "field/Sprite.h"
#include "field/Tiles.h"
#include "game/Game.h"

namespace orvanta {

namespace {

constexpr int MonsterWalkPhase = 100;
constexpr double WalkSpeed = 2.0;
constexpr double FlightSpeed = 4.0;
constexpr double BubbleRise = 0.5;
constexpr double BubbleTop = 2 * CellSize;
constexpr int AnimationPace = 10;
constexpr int WalkFrames = 6;

enum Choice { JumpOrStand = 0, WalkLeft = 1, WalkRight = 2 };

// Flight directions by Choice once dead: up-right, down-right, down-left, up-left.
struct Heading {
    int X, Y;
};
constexpr Heading FlightHeadings[4] = {{1, -1}, {1, 1}, {-1, 1}, {-1, -1}};

template <typename Enemy>
void DrawFrom(Game& g, const NDX_Surface& sheet, const Enemy& e, NDX_Rect source) {
    DrawSprite(g.BackBuffer(), sheet, e.X, e.Y, source);
}

template <typename Enemy>
void Spawn(Game& g, ObjectList<Enemy>& list) {
    Enemy e;
    e.X = RandomEntryX(g);
    e.Y = EntryY;
    e.Speed = WalkSpeed;
    e.Dir = Direction::Down;
    e.Facing = Direction::Left;
    e.Airborne = true;
    list.Append(std::move(e));
}

template <typename Enemy>
void TakePowerHits(Game& g, Enemy& e) {
    // Every water segment on the cell is a hit of its own, and each one is heard.
    for (int hits = PowerHitsOn(g, e.Cell); hits > 0; --hits) {
        e.Dead = true;
        g.Sounds.Catch.PlaySample();
    }
}

template <typename Enemy>
void FaceDragon(const Game& g, Enemy& e) {
    if (e.Airborne || e.Row != g.Dragon.Row) return;
    if (e.Col < g.Dragon.Col)
        e.Dir = Direction::Right;
    else if (e.Col > g.Dragon.Col)
        e.Dir = Direction::Left;
}

// The 100-frame decisions. The wall tests run every frame, so a walker stops flush at a wall
// and stands there until its decision runs out.
template <typename Enemy>
void DecideAndWalk(Game& g, Enemy& e) {
    if (e.Airborne) return;
    if (e.WalkTimer == 0) e.Choice = g.Rand.Next() % 3;
    const auto& table = g.TileTable;
    const int cellX = CellLeft(e.Col);
    switch (e.Choice) {
        case JumpOrStand:
            if (IsWall(table, e.Cell - FieldCols) && !IsWall(table, e.Cell - 2 * FieldCols) && e.Row > 1 && e.Col > 0 &&
                e.Col < FieldCols) {
                e.Airborne = true;
                e.Dir = Direction::Up;
            }
            break;
        case WalkLeft:
            if (!IsWall(table, e.Cell - 1) || e.X > cellX) {
                e.Moving = true;
                e.Dir = Direction::Left;
            }
            break;
        case WalkRight:
            if (!IsWall(table, e.Cell + 1) || e.X < cellX) {
                e.Moving = true;
                e.Dir = Direction::Right;
            }
            break;
    }
    if (e.WalkTimer < MonsterWalkPhase) {
        if (e.Moving) e.X += e.Dir == Direction::Left ? -e.Speed : e.Speed;
        ++e.WalkTimer;
    }
    if (e.WalkTimer >= MonsterWalkPhase) e.WalkTimer = 0;
    e.Moving = false;
}

// A jump rises through the one-cell platform above and lands on it; landing needs the top of
// the row to be reached within one step.
template <typename Enemy>
void JumpAndFall(const Game& g, Enemy& e) {
    if (!e.Airborne) return;
    if (e.ClimbTimer < ClimbSteps && e.Dir == Direction::Up) {
        e.Y -= e.Speed;
        ++e.ClimbTimer;
    }
    if (e.ClimbTimer >= ClimbSteps && e.Dir == Direction::Up) e.Dir = Direction::Down;
    if (e.Dir != Direction::Down) return;
    const bool wallBelow = IsWall(g.TileTable, e.Cell + FieldCols);
    if (!wallBelow) e.Y += e.Speed;
    if (wallBelow && e.Y - CellTop(e.Row) <= e.Speed) {
        e.Airborne = false;
        e.ClimbTimer = 0;
        e.WalkTimer = 0;
    }
}

template <typename Enemy>
void WalkOffLedge(const Game& g, Enemy& e) {
    if (!IsWall(g.TileTable, e.Cell + FieldCols) && e.X == CellLeft(e.Col) && !e.Airborne) {
        e.Airborne = true;
        e.Dir = Direction::Down;
    }
}

// Out through a gap in the bottom wall, in again through the gap above it.
template <typename Enemy>
void WrapToTop(Enemy& e) {
    if (e.Row > FieldRows) e.Y = 0;
}

template <typename Enemy>
void DrawWalker(Game& g, const NDX_Surface& sheet, const object& kind, Enemy& e) {
    const int leftRow = kind.SpriteRow;
    const int rightRow = kind.SpriteRow + 1;
    NDX_Rect source = SheetCell(kind, 0, e.Facing == Direction::Right ? rightRow : leftRow);
    if (e.Dir == Direction::Left) {
        e.Facing = Direction::Left;
        source = SheetCell(kind, e.Frame, leftRow);
    } else if (e.Dir == Direction::Right) {
        e.Facing = Direction::Right;
        source = SheetCell(kind, e.Frame, rightRow);
    }
    DrawFrom(g, sheet, e, source);
}

template <typename Enemy>
void FloatInBubble(Game& g, const NDX_Surface& sheet, const object& kind, Enemy& e) {
    if (e.Y > BubbleTop) e.Y -= BubbleRise;
    if (e.Y <= BubbleTop) {
        g.Sounds.BubbleBurst.PlaySample();
        e.Trapped = false;
    }
    // The dragon bursts the bubble even while it is dying.
    if (e.Cell == g.Dragon.Cell) {
        g.Sounds.Catch.PlaySample();
        e.Trapped = false;
        e.Dead = true;
    }
    DrawFrom(g, sheet, e, SheetCell(kind, kind.FrameCount - 1, kind.SpriteRow));
}

template <typename Enemy>
void FlyOff(Game& g, ObjectList<Enemy>& list, const NDX_Surface& sheet, const object& kind, Enemy& e) {
    if (!e.FlightStarted) {
        e.Choice = g.Rand.Next() % 4;
        e.Speed = FlightSpeed;
        e.FlightStarted = true;
    }
    const Heading heading = FlightHeadings[e.Choice];
    e.X += heading.X * e.Speed;
    e.Y += heading.Y * e.Speed;
    // Judged on the cell taken at the start of the frame; the list keeps the object until
    // the pass is over, so it is still drawn below.
    if (e.Col < 0 || e.Col > FieldCols || e.Row < 0 || e.Row > FieldRows) {
        list.Remove(&e);
        DropBonus(g);
    }
    DrawFrom(g, sheet, e, SheetCell(kind, 0, kind.SpriteRow));
}

template <typename Enemy>
void AnimateWalkers(ObjectList<Enemy>& list, object& kind) {
    if (kind.AnimTimer == AnimationPace) {
        list.ForEachOnce([](Enemy& e) {
            if (++e.Frame >= WalkFrames) e.Frame = 0;
        });
        kind.AnimTimer = 0;
    }
    kind.AnimTimer += 1;
}

// The one pass both enemy kinds share. afterDrawn runs for an enemy that was free at the start
// of its update, right after its walking picture is drawn.
template <typename Enemy, typename AfterDrawn>
void UpdateEnemies(Game& g, ObjectList<Enemy>& list, object& kind, const NDX_Surface& sheet, AfterDrawn afterDrawn) {
    list.ForEachOnce([&](Enemy& e) {
        StoreGridCell(e, e.X, e.Y, kind.Width);
        if (!e.Trapped && !e.Dead) {
            TakePowerHits(g, e);
            if (e.Cell == g.Dragon.Cell && !g.Dragon.Dying) KillDragon(g);
            FaceDragon(g, e);
            DecideAndWalk(g, e);
            JumpAndFall(g, e);
            WalkOffLedge(g, e);
            WrapToTop(e);
            DrawWalker(g, sheet, kind, e);
            afterDrawn(g, e);
        }
        if (e.Trapped) FloatInBubble(g, sheet, kind, e);
        if (e.Dead) FlyOff(g, list, sheet, kind, e);
    });
    AnimateWalkers(list, kind);
}

// A free killer rolls for a shot along its walking direction, then runs the bullet pass.
void ShootAndMoveBullets(Game& g, MonstersKiller& killer) {
    killer.Moving = false;
    killer.FireRoll = g.Rand.Next() % 256;
    if (killer.FireRoll == 0 && (killer.Dir == Direction::Left || killer.Dir == Direction::Right))
        FireBullet(g, killer);
    UpdateBullets(g);
}

}  // namespace

void SpawnMonster(Game& g) { Spawn(g, g.MonsterList); }

void SpawnKiller(Game& g) { Spawn(g, g.KillerList); }

void UpdateMonsters(Game& g) {
    UpdateEnemies(g, g.MonsterList, g.MonsterKind, g.Pictures.Monsters, [](Game&, Monsters&) {});
}

void UpdateKillers(Game& g) {
    UpdateEnemies(g, g.KillerList, g.KillerKind, g.Pictures.MonstersKiller, ShootAndMoveBullets);
}

}  // namespace orvanta
