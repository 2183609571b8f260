#include "enemies/Powers.h"

#include "enemies/Bonuses.h"
#include "enemies/PowerEffects.h"
#include "field/GridCell.h"
#include "field/Sprite.h"
#include "field/Tiles.h"
#include "game/Game.h"

namespace orvanta {

namespace {

constexpr int PowerInterval = 500;
constexpr int PowerItemLife = 1000;
constexpr int PowerDuration = 500;
constexpr int PowerTypes = 3;
constexpr int ItemStartRow = 2;
constexpr double ItemFallSpeed = 1.0;

void DropItem(Game& g) {
    object& item = g.PowerItem;
    item.Present = 1;
    item.Timer = 0;
    item.SpriteRow = g.Rand.Next() % PowerTypes;
    item.Col = g.Rand.Next() % (FieldCols - 2) + 1;
    // Row 2 until the item's first move: an item right above the dragon is taken at once.
    item.Row = ItemStartRow;
    item.X = item.Col * CellSize;
    item.Y = item.Row * CellSize;
}

void UpdateItem(Game& g) {
    object& item = g.PowerItem;
    if (item.Col == g.Dragon.Col && item.Row == g.Dragon.Row) {
        g.Sounds.Bonus.PlaySample();
        item.Active = 1;
        item.Present = 0;
    }
    StoreGridCell(item, item.X, item.Y, CellSize);
    if (!IsWall(g.TileTable, item.Cell + FieldCols)) item.Y += ItemFallSpeed;
    DrawSprite(g.BackBuffer(), g.Pictures.Bonuses, item.X, item.Y, SheetCell(item, item.SpriteRow, 0));
}

void RunPower(Game& g) {
    ++g.PowerItem.PowerTimer;
    switch (g.PowerItem.SpriteRow) {
        case WaterPower: RunWater(g); break;
        case LightningPower: RunLightning(g); break;
        case FirePower: RunFire(g); break;
    }
}

}  // namespace

void EndPower(Game& g) {
    g.PowerItem.Active = 0;
    g.PowerItem.SetUp = 0;
}

// PresenceTimer is reset only when an item expires, so an item that follows a quick pickup
// stays for less time. PowerTimer likewise carries over whatever an early end left in it.
void UpdatePowers(Game& g) {
    object& item = g.PowerItem;
    if (item.Timer > PowerInterval) DropItem(g);
    if (item.PresenceTimer > PowerItemLife) {
        item.Present = 0;
        item.PresenceTimer = 0;
    }
    if (!item.Active) {
        if (!item.Present)
            ++item.Timer;
        else
            ++item.PresenceTimer;
    }
    if (item.Present) UpdateItem(g);
    if (item.Active) RunPower(g);
    if (item.PowerTimer > PowerDuration && item.Active) {
        item.PowerTimer = 0;
        EndPower(g);
    }
    UpdateBonuses(g);
}

int PowerHitsOn(const Game& g, int cell) {
    if (!g.PowerItem.Active) return 0;
    switch (g.PowerItem.SpriteRow) {
        case WaterPower: {
            int hits = 0;
            // A segment burns the cell it is drawn in, one row above the cell it flows on.
            for (const WaterSegment& s : g.WaterStream)
                if (cell == s.Row * FieldCols + s.Col - FieldCols) ++hits;
            return hits;
        }
        case LightningPower: return cell == g.Bolt.Cell ? 1 : 0;
        case FirePower: return cell == g.Flame.Cell || cell == g.Flame.Cell + 1 ? 1 : 0;
    }
    return 0;
}

}  // namespace orvanta
