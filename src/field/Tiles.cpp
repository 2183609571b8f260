#include "field/Tiles.h"

#include "field/GridCell.h"
#include "field/LevelMaps.h"

namespace orvanta {

namespace {

// The build counts its cells in the death-cycle counter, so building a table also leaves
// that counter at 0 (a level start, or the end of a level-end countdown).
void FillTileTable(Game& g, TileTableType& table, int level) {
    const LevelMap& map = LevelMapOf(level);
    g.DeathCycles = 0;
    for (int row = 0; row < FieldRows; ++row) {
        for (int col = 0; col < FieldCols; ++col) {
            Tile& tile = table[static_cast<std::size_t>(g.DeathCycles)];
            tile.X = static_cast<std::int16_t>(CellLeft(col));
            tile.Y = static_cast<std::int16_t>(CellTop(row));
            tile.Wall = map[static_cast<std::size_t>(row * FieldCols + col)];
            ++g.DeathCycles;
        }
    }
    g.DeathCycles = 0;
}

}  // namespace

void BuildTileTable(Game& g) { FillTileTable(g, g.TileTable, g.Level); }

void BuildNextTileTable(Game& g) { FillTileTable(g, g.NextTileTable, g.Level + 1); }

}  // namespace orvanta
