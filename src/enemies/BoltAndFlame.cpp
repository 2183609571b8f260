#include <string>

#include "enemies/PowerEffects.h"
#include "field/GridCell.h"
#include "field/Sprite.h"
#include "game/Game.h"

namespace orvanta {

namespace {

constexpr double BoltSpeed = 4.0;
constexpr int FlameSize = CellSize / 2;
constexpr int FlameCount = 4;
constexpr int FlamePace = 10;
constexpr int FlameFrames = 2;

// Rows of the powers' sheet.
constexpr int BoltSheetRow = 1;
constexpr int FireSheetRow = 2;

bool IsSideways(Direction dir) { return dir == Direction::Left || dir == Direction::Right; }

// Before the dragon has ever walked its Dir is empty; the bolt then flies the way it faces.
void SetUpBolt(Game& g) {
    object& bolt = g.Bolt;
    g.PowerItem.SetUp = 1;
    bolt.X = g.Dragon.X;
    bolt.Y = g.Dragon.Y;
    bolt.Speed = BoltSpeed;
    const Direction heading = IsSideways(g.Dragon.Dir) ? g.Dragon.Dir : g.Dragon.Facing;
    if (IsSideways(heading)) bolt.Dir = heading;
}

void SetUpFlame(Game& g) {
    object& flame = g.Flame;
    g.PowerItem.SetUp = 1;
    flame.X = g.PowerItem.X;
    flame.Y = g.PowerItem.Y + CellSize / 2;
    StoreGridCell(flame, flame.X, flame.Y, CellSize);
}

void AnimateFlame(object& flame) {
    if (flame.AnimTimer == FlamePace) {
        flame.AnimTimer = 0;
        if (++flame.Frame >= FlameFrames) flame.Frame = 0;
    }
    flame.AnimTimer += 1;
}

}  // namespace

// The bolt crosses walls along the dragon's row and ends one step after leaving the field.
void RunLightning(Game& g) {
    object& bolt = g.Bolt;
    if (!g.PowerItem.SetUp) SetUpBolt(g);
    g.Sounds.Lightning.PlaySample();
    StoreGridCell(bolt, bolt.X, bolt.Y, CellSize);
    if (bolt.X < CellSize || bolt.X > FieldCols * CellSize) EndPower(g);
    if (bolt.Dir == Direction::Right)
        bolt.X += bolt.Speed;
    else if (bolt.Dir == Direction::Left)
        bolt.X -= bolt.Speed;
    const int column = bolt.Dir == Direction::Left ? 1 : 0;
    DrawSprite(g.BackBuffer(), g.Pictures.Powers, bolt.X, bolt.Y, SheetCell(column, BoltSheetRow, CellSize, CellSize));
}

// Four small flames over the lower half of the item's cell and the cell to its right.
void RunFire(Game& g) {
    object& flame = g.Flame;
    if (!g.PowerItem.SetUp) SetUpFlame(g);
    g.Sounds.Fire.PlaySample();
    const NDX_Rect source = SheetCell(flame.Frame, FireSheetRow, CellSize, CellSize);
    for (int i = 0; i < FlameCount; ++i)
        g.BackBuffer().StretchBlit(g.Pictures.Powers, source,
                                   {WholePixel(flame.X + FlameSize * i), WholePixel(flame.Y),
                                    WholePixel(flame.X + FlameSize * (i + 1)), WholePixel(flame.Y + FlameSize)});
    AnimateFlame(flame);
}

}  // namespace orvanta
