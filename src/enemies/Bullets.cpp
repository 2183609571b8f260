/*
 * Starts bullets one cell beside their killer, then moves, draws and retires them. The update pass
 * is run by each free killer in its turn, so with two free killers a bullet moves 2 pixels a
 * frame.
 */
#include "enemies/Bullets.h"

#include "enemies/KillDragon.h"
#include "field/GridCell.h"
#include "field/Sprite.h"
#include "game/Game.h"

namespace orvanta {

namespace {

constexpr double BulletSpeed = 1.0;
// Bullets live strictly between these two x positions.
constexpr double BandLeft = CellSize;
constexpr double BandRight = ScreenWidth;

}  // namespace

void FireBullet(Game& g, const MonstersKiller& killer) {
    Bullets b;
    b.Dir = killer.Dir;
    b.X = killer.Dir == Direction::Left ? killer.X - CellSize : killer.X + CellSize;
    b.Y = killer.Y;
    b.Speed = BulletSpeed;
    g.BulletList.Append(b);
}

void UpdateBullets(Game& g) {
    const NDX_Surface& picture = g.Pictures.Bullet;
    g.BulletList.ForEachOnce([&](Bullets& b) {
        StoreGridCell(b, b.X, b.Y, CellSize);
        // Hits even a dying dragon, which starts its death picture over.
        if (b.Cell == g.Dragon.Cell) {
            // The list keeps a removed bullet until the pass ends, so b stays usable below.
            g.BulletList.Remove(&b);
            KillDragon(g);
        }
        if (b.Dir == Direction::Left && b.X > BandLeft) b.X -= b.Speed;
        if (b.Dir == Direction::Right && b.X < BandRight) b.X += b.Speed;
        // A bullet fired left from X = 2 * CellSize starts on BandLeft and goes in its first pass,
        // drawn once.
        if (b.X <= BandLeft || b.X >= BandRight) g.BulletList.Remove(&b);
        DrawSprite(g.BackBuffer(), picture, b.X, b.Y, picture.Bounds());
    });
}

}  // namespace orvanta
