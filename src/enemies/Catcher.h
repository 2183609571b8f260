#pragma once
// The monster catcher: a while into the level it enters and flies straight at the dragon,
// through walls, and kills it when it reaches the dragon's cell.

namespace orvanta {

struct Game;

void UpdateCatcher(Game& game);

}  // namespace orvanta
