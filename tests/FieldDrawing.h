#pragma once
// Playfields drawn as text for the tests: rows of 20 characters, 'X' a wall, '.' free.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/Game.h"

namespace orvanta::test {

// Walls only around the edge.
inline const std::vector<std::string> OpenBox = {
    "XXXXXXXXXXXXXXXXXXXX", "X..................X", "X..................X", "X..................X",
    "X..................X", "X..................X", "X..................X", "X..................X",
    "X..................X", "X..................X", "X..................X", "X..................X",
    "X..................X", "XXXXXXXXXXXXXXXXXXXX",
};

// The first level's walls.
inline const std::vector<std::string> FirstLevelWalls = {
    "XXXXXXXXXXXXXXXXXXXX", "X..................X", "X..................X", "X.......XXXX.......X",
    "X..................X", "X.....XXXXXXXX.....X", "X..................X", "X...XXXXX..XXXXX...X",
    "X..................X", "X..XXXXXXXXXXXXXX..X", "X..................X", "X.XXXXXXXXXXXXXXXX.X",
    "X..................X", "XXXXXXXXXXXXXXXXXXXX",
};

// Fills the table with positions as the tile-table build writes them; rows left out are free.
inline void DrawTileTable(TileTableType& table, const std::vector<std::string>& rows) {
    for (int row = 0; row < FieldRows; ++row)
        for (int col = 0; col < FieldCols; ++col) {
            Tile& t = table[static_cast<std::size_t>(row * FieldCols + col)];
            t.X = static_cast<std::int16_t>(col * CellSize);
            t.Y = static_cast<std::int16_t>(FieldTop + row * CellSize);
            const bool drawn = row < static_cast<int>(rows.size());
            t.Wall = drawn && rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] == 'X' ? 1 : 0;
        }
}

}  // namespace orvanta::test
