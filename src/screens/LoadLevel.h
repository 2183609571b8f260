#pragma once
// The load-level screen: the list of levels, a preview of the one pointed at, and loading it.

namespace orvanta {

struct Game;

void LoadLevelFrame(Game& game);

}  // namespace orvanta
