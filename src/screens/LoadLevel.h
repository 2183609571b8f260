#pragma once
// The load-level screen: the list of levels, a preview of the one pointed at, and loading it.

#include <span>

#include "kit/NdxWindow.h"

namespace orvanta {

struct Game;

void LoadLevelFrame(Game& game);
// A point inside each entry's box and each scroll arrow, for the keys that move the pointer:
// the entries top to bottom, the arrow below them, then the one above (so that going down
// from the last arrow comes round to the first entry).
std::span<const NDX_Point> LoadLevelItemPoints();

}  // namespace orvanta
