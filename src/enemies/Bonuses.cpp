#include "enemies/Bonuses.h"

#include "field/GridCell.h"
#include "field/Sprite.h"
#include "field/Tiles.h"
#include "game/Game.h"

namespace orvanta {

namespace {

constexpr int BonusKinds = 10;
constexpr int BonusPoints = 50;
constexpr double BonusFallSpeed = 1.0;
constexpr int BonusSheetRow = 1;

}  // namespace

// The column is random: a bonus never drops where its enemy left the field.
void DropBonus(Game& g) {
    Bonuses b;
    b.X = RandomEntryX(g);
    b.Y = EntryY;
    b.Speed = BonusFallSpeed;
    b.Alive = true;
    g.BonusList.Append(b);
}

// Collected bonuses stay listed, unseen, until the level restarts.
void UpdateBonuses(Game& g) {
    g.BonusList.ForEachOnce([&](Bonuses& b) {
        if (!b.Alive) return;
        StoreGridCell(b, b.X, b.Y, CellSize);
        if (!IsWall(g.TileTable, b.Cell + FieldCols)) b.Y += b.Speed;
        if (!b.KindChosen) {
            b.Kind = g.Rand.Next() % BonusKinds;
            b.KindChosen = true;
        }
        DrawSprite(g.BackBuffer(), g.Pictures.Bonuses, b.X, b.Y, SheetCell(g.PowerItem, b.Kind, BonusSheetRow));
        // The dragon's cell is the one of the previous frame: this pass runs before the dragon moves.
        if (b.Col == g.Dragon.Col && b.Row == g.Dragon.Row) {
            g.Sounds.Bonus.PlaySample();
            g.Score += (b.Kind + 1) * BonusPoints;
            b.Alive = false;
        }
    });
}

}  // namespace orvanta
