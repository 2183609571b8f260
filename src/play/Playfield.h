#pragma once
// The level start, and the drawing of the playfield and of the scroll to the next level.

#include "field/Tiles.h"

namespace orvanta {

void ResetLevel(Game& game);
void DrawPlayfield(Game& game);

}  // namespace orvanta
