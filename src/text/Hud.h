#pragma once
// The heads-up display along the top of play: the level, the lives left and the score.

namespace orvanta {

struct Game;

void DrawHud(Game& game);

}  // namespace orvanta
