#include "enemies/Catcher.h"

#include <cstdlib>

#include "enemies/KillDragon.h"
#include "field/GridCell.h"
#include "field/Sprite.h"
#include "game/Game.h"

namespace orvanta {

namespace {

constexpr int CatcherDelay = 6480;
constexpr double CatcherSpeed = 0.8;

// Straight at the dragon: the larger distance gets the full speed, the other its share of it.
// On equal distances the ratios stay as they were.
void AimAtDragon(object& c, const object& dragon) {
    c.DistX = std::abs(WholePixel(c.X - dragon.X));
    c.DistY = std::abs(WholePixel(c.Y - dragon.Y));
    if (c.DistX > c.DistY) {
        c.RatioX = 1.0;
        c.RatioY = c.DistY / c.DistX;
    } else if (c.DistY > c.DistX) {
        c.RatioY = 1.0;
        c.RatioX = c.DistX / c.DistY;
    }
    if (c.X < dragon.X) {
        c.StepX = 1;
        c.Dir = Direction::Right;
    } else if (c.X > dragon.X) {
        c.StepX = -1;
        c.Dir = Direction::Left;
    }
    if (c.Y < dragon.Y)
        c.StepY = 1;
    else if (c.Y > dragon.Y)
        c.StepY = -1;
}

}  // namespace

// The catcher flies through walls and ignores everything but the dragon. A level restart does
// not call it off: only its entry time starts over.
void UpdateCatcher(Game& g) {
    object& c = g.Catcher;
    if (c.Timer == CatcherDelay) {
        c.Active = 1;
        c.X = CellSize;
        c.Y = 2 * CellSize;
        c.Speed = CatcherSpeed;
        c.Dir = Direction::Right;
    }
    if (c.Active) {
        // The catcher is monster-sized.
        StoreGridCell(c, c.X, c.Y, g.MonsterKind.Width);
        if (c.Cell == g.Dragon.Cell && !g.Dragon.Dying) {
            c.Active = 0;
            KillDragon(g);
        }
        AimAtDragon(c, g.Dragon);
        c.X += c.StepX * c.Speed * c.RatioX;
        c.Y += c.StepY * c.Speed * c.RatioY;
        const int column = c.Dir == Direction::Left ? 0 : 1;
        DrawSprite(g.BackBuffer(), g.Pictures.MonsterCatcher, c.X, c.Y, SheetCell(g.MonsterKind, column, 0));
    }
    ++c.Timer;
}

}  // namespace orvanta
