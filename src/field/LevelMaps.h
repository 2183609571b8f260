#pragma once
// The 40 built-in wall maps, one per level.

#include <array>
#include <cstdint>

#include "game/Constants.h"

namespace orvanta {

// Row-major, index = row * FieldCols + col; 1 is a wall, 0 is free.
using LevelMap = std::array<std::int16_t, FieldCells>;

// The map of level 1..LevelCount; throws std::out_of_range for any other number.
const LevelMap& LevelMapOf(int level);

}  // namespace orvanta
