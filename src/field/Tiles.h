#pragma once
// The cell table every wall test reads, built from a level's map, and where things enter it.

#include "game/Game.h"

namespace orvanta {

void BuildTileTable(Game& game);
void BuildNextTileTable(Game& game);

// Tile column of a level's background and wall pictures: levels 21 to 40 repeat 1 to 20.
inline int TileStyle(int level) { return (level - 1) % 20; }

// Where enemies and bonuses enter: two cells down, in a random column clear of the side walls.
// Draws one random number.
constexpr double EntryY = 2 * CellSize;
inline double RandomEntryX(Game& g) { return CellSize * (g.Rand.Next() % (FieldCols - 4)) + 2 * CellSize; }

// A cell outside the field counts as free.
inline bool IsWall(const TileTableType& table, int cell) {
    return cell >= 0 && cell < FieldCells && table[static_cast<std::size_t>(cell)].Wall == 1;
}

}  // namespace orvanta
