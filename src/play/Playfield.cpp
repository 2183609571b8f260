#include "play/Playfield.h"

#include "enemies/Enemies.h"
#include "field/GridCell.h"
#include "field/Sprite.h"
#include "field/Tiles.h"

namespace orvanta {

namespace {

constexpr double ScrollStep = 10.0;

// One level's background (15 rows, down over the HUD strip) and walls, shifted by shiftX.
void DrawLevel(Game& g, const TileTableType& table, int level, double shiftX) {
    if (g.BackBuffer().Unseen()) return;
    const NDX_Rect source = SheetCell(TileStyle(level), 0, CellSize, CellSize);
    for (int row = 0; row <= FieldRows; ++row)
        for (int col = 0; col < FieldCols; ++col)
            g.BackBuffer().Blit(g.Pictures.Fon, WholePixel(col * CellSize + shiftX), row * CellSize, source);
    for (const Tile& tile : table)
        if (tile.Wall == 1) g.BackBuffer().Blit(g.Pictures.Wall, WholePixel(tile.X + shiftX), tile.Y, source);
}

void PlaceDragonAtStart(object& d) {
    d.X = CellSize;
    d.Y = (FieldRows - 1) * CellSize;
    d.Width = CellSize;
    d.Height = CellSize;
    d.Speed = 2.0;
    d.Facing = Direction::Right;
    d.Moving = 0;
    d.VertDir = Direction::Down;
    d.Dying = 0;
}

void SetEnemyKind(object& kind, int count) {
    kind.Width = CellSize;
    kind.Height = CellSize;
    kind.Count = count;
    kind.FrameCount = 7;
}

}  // namespace

// The order matters: the spawns draw the level's random numbers, monsters first.
void ResetLevel(Game& g) {
    g.LevelScrolling = 0;
    g.ScorePlaced = 0;
    g.PlayerName.clear();
    g.BannerSoundPlayed = 0;
    g.PowerItem.Active = 0;
    g.PowerItem.Present = 0;
    g.PowerItem.SetUp = 0;
    g.Playfield.X = 0.0;
    g.Playfield.Y = 0.0;
    PlaceDragonAtStart(g.Dragon);
    SetEnemyKind(g.MonsterKind, 6);
    SetEnemyKind(g.KillerKind, 4);
    g.Catcher.Timer = 0;
    g.PowerItem.Width = CellSize;
    g.PowerItem.Height = CellSize;
    g.MonsterKind.SpriteRow = (g.Level / KillerLevelStep) * 2;
    g.KillerKind.SpriteRow = g.MonsterKind.SpriteRow - 2;
    g.MonsterList.Clear();
    for (int i = 0; i < g.MonsterKind.Count; ++i) SpawnMonster(g);
    g.KillerList.Clear();
    for (int i = 0; i < g.KillerKind.Count; ++i) SpawnKiller(g);
    g.BubbleList.Clear();
    g.BulletList.Clear();
    g.BonusList.Clear();
}

// During the level scroll the finished level slides out to the right while the next one
// follows from the left, 10 pixels a frame; the frame drawn at 800 is the last.
void DrawPlayfield(Game& g) {
    DrawLevel(g, g.TileTable, g.Level, g.Playfield.X);
    if (!g.LevelScrolling) return;
    DrawLevel(g, g.NextTileTable, g.Level + 1, g.Playfield.X - ScreenWidth);
    if (ScreenWidth > g.Playfield.X) {
        g.Playfield.X += ScrollStep;
    } else {
        g.Level += 1;
        ResetLevel(g);
        BuildTileTable(g);
    }
}

}  // namespace orvanta
